#pragma once
// The tab's player: FFmpeg through MediaPlayer for audio and video, the MIDI
// player for ".mid" and ".rmi" files (which have no position, duration,
// speed or frames). Reports the end of either through finished().

#include "media/player_port.h"
#include "platform/media/media_player.h"
#include "platform/media/midi_player.h"

#include <QObject>

namespace lv::multimedia {

class EnginePlayer : public QObject, public PlayerPort {
  Q_OBJECT
 public:
  explicit EnginePlayer(QObject* parent = nullptr);

  media::MediaPlayer& media() { return media_; }
  bool isMidi() const { return midi_.isOpen(); }

  bool open(const QString& path) override;
  QString errorString() const override { return error_; }
  void close() override;
  bool isOpen() const override;
  void play() override;
  void pause() override;
  bool isPlaying() const override;
  double position() const override;
  double duration() const override;
  void seek(double seconds) override;
  void setRate(double rate) override;
  void setVolume(double volume);  // 0 .. 1
  double volume() const { return media_.volume(); }

 signals:
  void finished();

 private:
  media::MediaPlayer media_;
  media::MidiPlayer midi_;
  QString error_;
};

}  // namespace lv::multimedia
