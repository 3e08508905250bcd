#pragma once
// The sound of a running show through the program's media engine: wav, mp3
// and wma through the player, mid and rmi through the MIDI player. Without
// a sound device the engine plays silently; a file it cannot open counts as
// played to its end, so the show moves on to the next one.

#include "platform/media/media_player.h"
#include "platform/media/midi_player.h"
#include "slideshow/show_run.h"

namespace lv::slideshow {

class ShowSound : public SoundPort {
 public:
  ShowSound();
  ~ShowSound() override;

  void play(const QString& path) override;
  void stop() override;
  bool isPlaying() const override;
  bool ended() const override { return ended_; }

  // The file last given to play() (for tests and the caption).
  QString current() const { return current_; }

 private:
  media::MediaPlayer player_;
  media::MidiPlayer midi_;
  QString current_;
  bool ended_ = false;
};

}  // namespace lv::slideshow
