#pragma once
// What the play-list logic asks of a player. The tab hands it the FFmpeg
// player (MIDI files through the MIDI player); the tests hand it a fake.
// Times are seconds of the file's own time line at every speed.

#include <QString>

namespace lv::multimedia {

class PlayerPort {
 public:
  virtual ~PlayerPort() = default;
  // Closes what is open, then opens `path`; false with errorString() set.
  virtual bool open(const QString& path) = 0;
  virtual QString errorString() const = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual bool isPlaying() const = 0;
  virtual double position() const = 0;
  virtual double duration() const = 0;  // 0 when unknown (MIDI) or closed
  virtual void seek(double seconds) = 0;
  // 1 normal, 0.5 slower (twice as long), 2 faster.
  virtual void setRate(double rate) = 0;
};

}  // namespace lv::multimedia
