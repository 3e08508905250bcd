#pragma once
// Plays one local audio or video file: FFmpeg decodes on a thread of its
// own, SDL2 plays the sound, video frames arrive as QImages through
// frameReady (connect a VideoView). All signals are queued: they arrive
// through the event loop of the player's thread, never from the decoder.
//
// Times are seconds of the file's own time line, whatever the rate.
// Commands return at once; seeks and frame steps finish on the decoder
// thread and report through positionSettled().
//
// States follow PlayerState: open() gives Stopped, play() Playing, pause()
// Paused, stop() Stopped at the start, the end of the file Stopped at the
// end (after the play count is used up), close() Closed.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/media/player_state.h"

namespace lv::media {

class PlayerEngine;

class MediaPlayer : public QObject {
  Q_OBJECT
 public:
  explicit MediaPlayer(QObject* parent = nullptr);
  ~MediaPlayer() override;

  // Closes what is open, then opens `path` (a local file; names with a
  // protocol prefix are refused). False with errorString() set on failure.
  bool open(const QString& path);
  void close();
  QString source() const { return source_; }
  QString errorString() const { return error_; }

  PlayerState state() const { return state_; }
  bool isPlaying() const { return state_ == PlayerState::Playing; }
  bool isPaused() const { return state_ == PlayerState::Paused; }

  void play();
  void pause();
  void stop();  // pause and back to the start
  void seek(double seconds);
  void seekToStart() { seek(0); }
  void seekToEnd() { seek(duration()); }
  // One frame forward or back; only while not playing.
  void stepForward();
  void stepBackward();

  double position() const;
  double duration() const;
  bool hasVideo() const;
  bool hasAudio() const;
  QSize videoSize() const;
  double frameDuration() const;  // seconds per frame (video)

  // 0.25 .. 4; false (and no change) outside that range.
  bool setRate(double rate);
  double rate() const { return rate_; }

  void setVolume(double volume);  // 0 .. 1
  double volume() const { return volume_; }
  void setMuted(bool muted);
  bool isMuted() const { return muted_; }
  // Volume in hundredths of a decibel (-10000 is silence, 0 full).
  static double volumeFromHundredthsDb(int hundredths);
  static int hundredthsDbFromVolume(double volume);

  // How many times a file plays through; 0 repeats it endlessly.
  void setPlayCount(int count) { playCount_ = std::max(0, count); }
  int playCount() const { return playCount_; }

  // Selection marks for the converter (default: the whole file).
  void markSelectionStart() { selectionStart_ = position(); }
  void markSelectionEnd() { selectionEnd_ = position(); }
  void setSelection(double start, double end);
  double selectionStart() const { return selectionStart_; }
  double selectionEnd() const { return selectionEnd_; }

  // The frame on show (null for sound-only files or before the first frame).
  QImage currentFrame() const;

 signals:
  void stateChanged(lv::media::PlayerState previous, lv::media::PlayerState current);
  void frameReady(const QImage& frame, double position);
  // Every 100 ms while playing, and after every seek, step or rate change.
  void positionChanged(double position);
  // A seek, step or rate change has been carried out; `position` is where
  // the player now is.
  void positionSettled(double position);
  // The end was reached and the play count is used up.
  void finished();
  void errorOccurred(const QString& message);

 private:
  void setState(PlayerState s);
  void onFrame();
  void onSettled(double position, uint64_t serial);
  void onEnded(uint64_t serial);

  std::unique_ptr<PlayerEngine> engine_;
  PlayerState state_ = PlayerState::Closed;
  QString source_, error_;
  double rate_ = 1.0;
  double volume_ = 1.0;
  bool muted_ = false;
  int playCount_ = 1;
  int plays_ = 0;
  bool atEnd_ = false;
  double selectionStart_ = 0, selectionEnd_ = 0;
  uint64_t serial_ = 0;      // of the newest seek/step/rate command
  uint64_t seekSerial_ = 0;  // of the newest seek
  std::shared_ptr<std::atomic<bool>> framePosted_;
  QTimer tick_;
};

}  // namespace lv::media
