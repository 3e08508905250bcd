/*
 * Drives a PlayerEngine that decodes on a thread of its own and turns its callbacks into queued
 * calls on the player's thread. Each seek, step and rate command carries a serial number, so
 * settle and end reports from commands that a newer one has replaced are dropped. A shared flag
 * merges bursts of decoded frames into one pending onFrame call. setState starts and stops a 100
 * ms timer that reports the position while playing. open() keeps a new engine only after it has
 * started.
 */
#include "platform/media/media_player.h"

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

#include "platform/media/local_media.h"
#include "platform/media/player_engine.h"
#include "platform/media/rate_filters.h"

namespace lv::media {

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {
  qRegisterMetaType<lv::media::PlayerState>();
  tick_.setInterval(100);
  connect(&tick_, &QTimer::timeout, this, [this] { emit positionChanged(position()); });
}

// engine_ is declared first, so it would otherwise be destroyed last; resetting it here destroys
// it before tick_ and framePosted_.
MediaPlayer::~MediaPlayer() { engine_.reset(); }

bool MediaPlayer::open(const QString& path) {
  close();
  error_.clear();
  InputPtr input = openLocalMedia(path, &error_);
  if (!input) return false;

  // The callback holds its own copy of this pointer, so the flag outlives any reopen that replaces
  // framePosted_.
  auto posted = std::make_shared<std::atomic<bool>>(false);
  PlayerEngine::Callbacks callbacks;
  // Called on the decoder thread: everything goes through the event loop.
  callbacks.frameReady = [this, posted] {
    // exchange() returns the old value: only the first frame since the last onFrame posts a call,
    // and onFrame fetches whichever frame is newest by then.
    if (!posted->exchange(true))
      QMetaObject::invokeMethod(this, [this] { onFrame(); }, Qt::QueuedConnection);
  };
  callbacks.settled = [this](double position, uint64_t serial) {
    QMetaObject::invokeMethod(
        this, [this, position, serial] { onSettled(position, serial); }, Qt::QueuedConnection);
  };
  callbacks.ended = [this](uint64_t serial) {
    QMetaObject::invokeMethod(this, [this, serial] { onEnded(serial); }, Qt::QueuedConnection);
  };
  callbacks.error = [this](const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { emit errorOccurred(message); }, Qt::QueuedConnection);
  };
  auto engine = std::make_unique<PlayerEngine>(std::move(input), std::move(callbacks));
  framePosted_ = posted;
  // Both serials start equal, so an end report from the first run passes onEnded's check; for
  // example serial_ 5 becomes 6 for both.
  serial_ = seekSerial_ = serial_ + 1;
  QString error;
  // On failure the engine is a local and is destroyed here; engine_ stays null from close().
  if (!engine->start(&error, serial_)) {
    error_ = QStringLiteral("\"%1\" cannot be played: %2").arg(path, error);
    return false;
  }
  engine_ = std::move(engine);
  source_ = path;
  rate_ = 1.0;
  plays_ = 0;
  atEnd_ = false;
  selectionStart_ = 0;
  selectionEnd_ = engine_->duration();
  // Volume and mute carry over from file to file; rate and play progress do not.
  engine_->setVolume(volume_);
  engine_->setMuted(muted_);
  setState(PlayerState::Stopped);
  return true;
}

void MediaPlayer::close() {
  if (!engine_) return;
  tick_.stop();
  engine_.reset();
  source_.clear();
  setState(PlayerState::Closed);
}

void MediaPlayer::setState(PlayerState s) {
  const PlayerState previous = state_;
  if (previous == s) return;
  state_ = s;
  if (s == PlayerState::Playing)
    tick_.start();
  else
    tick_.stop();
  // Queued even on the player's thread, so listeners get the change after the current call
  // returns, with the previous state captured now.
  QMetaObject::invokeMethod(
      this, [this, previous, s] { emit stateChanged(previous, s); }, Qt::QueuedConnection);
}

void MediaPlayer::play() {
  if (!engine_ || state_ == PlayerState::Playing) return;
  // Playing after the end restarts from 0 with a fresh play count.
  if (atEnd_) {
    atEnd_ = false;
    plays_ = 0;
    engine_->seek(0, seekSerial_ = ++serial_);
  }
  engine_->play();
  setState(PlayerState::Playing);
}

void MediaPlayer::pause() {
  if (!engine_ || state_ != PlayerState::Playing) return;
  engine_->pause();
  setState(PlayerState::Paused);
}

void MediaPlayer::stop() {
  if (!engine_) return;
  engine_->pause();
  atEnd_ = false;
  plays_ = 0;
  engine_->seek(0, seekSerial_ = ++serial_);
  setState(PlayerState::Stopped);
}

void MediaPlayer::seek(double seconds) {
  if (!engine_) return;
  atEnd_ = false;
  engine_->seek(seconds, seekSerial_ = ++serial_);
}

void MediaPlayer::stepForward() {
  if (!engine_ || state_ == PlayerState::Playing) return;
  // Steps take a new serial_ but leave seekSerial_, so end reports stay tied to the newest seek.
  engine_->step(+1, ++serial_);
}

void MediaPlayer::stepBackward() {
  if (!engine_ || state_ == PlayerState::Playing) return;
  atEnd_ = false;
  engine_->step(-1, ++serial_);
}

double MediaPlayer::position() const { return engine_ ? engine_->position() : 0.0; }
double MediaPlayer::duration() const { return engine_ ? engine_->duration() : 0.0; }
bool MediaPlayer::hasVideo() const { return engine_ && engine_->hasVideo(); }
bool MediaPlayer::hasAudio() const { return engine_ && engine_->hasAudio(); }
QSize MediaPlayer::videoSize() const { return engine_ ? engine_->videoSize() : QSize(); }
double MediaPlayer::frameDuration() const { return engine_ ? engine_->frameDuration() : 0.0; }

bool MediaPlayer::setRate(double rate) {
  if (!isSupportedRate(rate)) return false;
  // rate_ is stored even with no engine, though open() sets it back to 1.0.
  rate = std::clamp(rate, kMinRate, kMaxRate);
  if (rate == rate_) return true;
  rate_ = rate;
  if (engine_) engine_->setRate(rate, ++serial_);
  return true;
}

void MediaPlayer::setVolume(double volume) {
  // NaN and infinities become 0 before clamping.
  volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
  if (engine_) engine_->setVolume(volume_);
}

void MediaPlayer::setMuted(bool muted) {
  muted_ = muted;
  if (engine_) engine_->setMuted(muted);
}

double MediaPlayer::volumeFromHundredthsDb(int hundredths) {
  if (hundredths <= -10000) return 0.0;
  // Positive values count as 0, giving 1.0; -2000 gives 10^-1 = 0.1, -600 about 0.501.
  return std::pow(10.0, std::min(hundredths, 0) / 2000.0);
}

int MediaPlayer::hundredthsDbFromVolume(double volume) {
  // The negated test also catches NaN; 0.5 gives lround(2000 × -0.301) = -602.
  if (!(volume > 0)) return -10000;
  return std::clamp(int(std::lround(2000.0 * std::log10(std::min(volume, 1.0)))), -10000, 0);
}

void MediaPlayer::setSelection(double start, double end) {
  // Only the lower bounds are enforced; the end may lie past the duration.
  selectionStart_ = std::max(0.0, start);
  selectionEnd_ = std::max(selectionStart_, end);
}

QImage MediaPlayer::currentFrame() const { return engine_ ? engine_->latestFrame() : QImage(); }

void MediaPlayer::onFrame() {
  // The flag is cleared first so a frame decoded while this runs posts another call.
  if (framePosted_) framePosted_->store(false);
  if (!engine_) return;
  double time = 0;
  const QImage frame = engine_->latestFrame(&time);
  if (!frame.isNull()) emit frameReady(frame, time);
}

void MediaPlayer::onSettled(double position, uint64_t serial) {
  if (!engine_ || serial != serial_) return;  // a newer command follows
  emit positionSettled(position);
  emit positionChanged(position);
}

void MediaPlayer::onEnded(uint64_t serial) {
  // End reports from before a later seek, or arriving while not playing, are ignored.
  if (!engine_ || serial != seekSerial_ || state_ != PlayerState::Playing) return;
  ++plays_;
  // With playCount_ 3, plays_ 1 and 2 loop back to 0; at 3 playback stops.
  if (playCount_ == 0 || plays_ < playCount_) {
    engine_->seek(0, seekSerial_ = ++serial_);
    engine_->play();
    return;
  }
  // atEnd_ makes the next play() restart from 0.
  atEnd_ = true;
  setState(PlayerState::Stopped);
  emit positionChanged(position());
  emit finished();
}

}  // namespace lv::media
