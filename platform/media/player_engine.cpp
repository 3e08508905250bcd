/*
 * Runs playback of one file on its own engine thread. Public calls only queue commands under
 * mutex_ and wake that thread, which runs them in order; while playing, it takes playOnce turns
 * between them. Each turn writes pending sound, reads the clock, presents frames that are due, and
 * reads one more packet when sound or picture runs short. Packets pass through the decoders, the
 * rate filter graphs and pullVideo/pullAudio, which give each frame and sample block a file time.
 * seekTo resets all of this state. Other threads read the newest frame under frameMutex_ and the
 * position through the atomic position_.
 */
#include "platform/media/player_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/media/frame_image.h"
#include "platform/media/rate_filters.h"
#include "platform/media/sdl_audio.h"

namespace lv::media {

namespace {
// playOnce reads more packets while less sound than this is buffered, and its sleep ends once the
// buffer falls to half of it.
constexpr double kAudioAhead = 0.25;  // seconds of sound kept buffered
constexpr size_t kVideoAhead = 3;     // frames decoded ahead
// Checked only before a packet is read; a full queue loses its oldest frame, not the new one.
constexpr size_t kVideoMax = 12;      // beyond this, the oldest frame is dropped
constexpr double kIdle = 0.02;        // longest sleep of the playback loop, seconds

// pullAudio reads filtered output as interleaved int16 from data[0], so this graph must end in
// packed s16.
const char* const kAudioFormat = "aformat=sample_fmts=s16:channel_layouts=stereo:sample_rates=48000";
}  // namespace

PlayerEngine::PlayerEngine(InputPtr input, Callbacks callbacks)
    : callbacks_(std::move(callbacks)), input_(std::move(input)) {
  // Reused for every read: decoded_ takes decoder output and filtered_ takes the audio graph's
  // output, each unreferenced after use.
  packet_ = makePacket();
  decoded_ = makeFrame();
  filtered_ = makeFrame();
}

PlayerEngine::~PlayerEngine() {
  if (thread_.joinable()) {
    {
      // Dropping queued commands before Quit makes the thread stop after the command in progress,
      // without running a seek or play that is still waiting.
      std::lock_guard lock(mutex_);
      commands_.clear();
      commands_.push_back({Op::Quit});
    }
    wake_.notify_all();
    thread_.join();
  }
  // Also reached when start() failed and no thread ever ran.
  audio_.stop();
}

bool PlayerEngine::start(QString* error, uint64_t serial) {
  AVFormatContext* fc = input_.get();
  videoIndex_ = av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoIndex_ >= 0 && (fc->streams[videoIndex_]->disposition & AV_DISPOSITION_ATTACHED_PIC))
    videoIndex_ = -1;  // cover art of a music file
  audioIndex_ = av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // av_find_best_stream returns a negative error code when nothing fits; -1 is the value the rest
  // of the engine tests for.
  if (videoIndex_ < 0) videoIndex_ = -1;
  if (audioIndex_ < 0) audioIndex_ = -1;

  QString problem;
  if (videoIndex_ >= 0) {
    // Paced playback wakes the decoder for every frame, and FFmpeg's frame
    // threads then cost about 40 % more CPU than one thread (measured on
    // 1080p30 H.264, bench/media). One thread decodes up to 1080p60 with
    // ease; larger or faster video gets FFmpeg's own choice of threads.
    const AVCodecParameters* par = fc->streams[videoIndex_]->codecpar;
    const AVRational fps = av_guess_frame_rate(fc, fc->streams[videoIndex_], nullptr);
    const double pixelRate = double(par->width) * par->height * (fps.num > 0 && fps.den > 0 ? av_q2d(fps) : 30.0);
    // Worked threshold: 1920*1080*60 is 124,416,000 pixels per second. 1080p60 is not above it and
    // keeps one thread, while 2160p30 (248,832,000) gets 0, so FFmpeg chooses. An unknown frame
    // rate counts as 30.
    const int threads = pixelRate > 1920.0 * 1080.0 * 60.0 ? 0 : 1;
    videoDecoder_ = openDecoder(fc->streams[videoIndex_], threads, &problem);
    // A stream whose decoder cannot open is dropped and the file plays from the other one; problem
    // keeps the failure text for when neither opens.
    if (!videoDecoder_) videoIndex_ = -1;
  }
  if (audioIndex_ >= 0) {
    audioDecoder_ = openDecoder(fc->streams[audioIndex_], 1, &problem);
    if (!audioDecoder_) audioIndex_ = -1;
  }
  if (videoIndex_ < 0 && audioIndex_ < 0) {
    *error = problem.isEmpty() ? QStringLiteral("nothing in the file can be played") : problem;
    return false;
  }

  // startTime_ is subtracted from every decoded timestamp, so reported times begin at 0. For
  // example, a start_time of 1400000 is 1.4 s.
  startTime_ = fc->start_time != AV_NOPTS_VALUE ? double(fc->start_time) / AV_TIME_BASE : 0.0;
  if (fc->duration != AV_NOPTS_VALUE && fc->duration > 0) {
    duration_ = double(fc->duration) / AV_TIME_BASE;
  } else {
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
      const AVStream* s = fc->streams[i];
      if (s->duration != AV_NOPTS_VALUE)
        duration_ = std::max(duration_, toSeconds(s->duration, s->time_base));
    }
  }
  if (videoIndex_ >= 0) {
    AVStream* s = fc->streams[videoIndex_];
    const AVRational rate = av_guess_frame_rate(fc, s, nullptr);
    // Otherwise frameDuration_ keeps its default of 1/25 s. At 30000/1001 fps it is about 0.0334
    // s.
    if (rate.num > 0 && rate.den > 0) frameDuration_ = av_q2d(av_inv_q(rate));
    videoSize_ = QSize(videoDecoder_->width, videoDecoder_->height);
  }
  if (!configureGraphs(error)) return false;

  // Only the streams we play are demuxed.
  for (unsigned i = 0; i < fc->nb_streams; ++i)
    if (int(i) != videoIndex_ && int(i) != audioIndex_) fc->streams[i]->discard = AVDISCARD_ALL;

  // The thread starts before the first command. That Seek runs with showFrame true, because
  // playing_ is still false, so it presents the first frame and returns serial through settled().
  thread_ = std::thread([this] { run(); });
  post({Op::Seek, 0.0, serial});  // shows the first frame
  return true;
}

// Run again on every seek, because rate_ is written into both filter texts.
bool PlayerEngine::configureGraphs(QString* error) {
  AVFormatContext* fc = input_.get();
  if (videoIndex_ >= 0 &&
      !videoGraph_.configureVideo(videoDecoder_.get(), fc->streams[videoIndex_],
                                  videoRateFilter(rate_) + QStringLiteral(",format=bgra"), error))
    return false;
  if (audioIndex_ >= 0 &&
      !audioGraph_.configureAudio(audioDecoder_.get(), fc->streams[audioIndex_]->time_base,
                                  audioRateFilter(rate_) + QLatin1Char(',') +
                                      QLatin1String(kAudioFormat),
                                  error))
    return false;
  return true;
}

// --- commands -------------------------------------------------------------

void PlayerEngine::post(Command c) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(c);
  }
  // Notified after the lock is released, so the woken thread does not block straight away on
  // mutex_.
  wake_.notify_all();
}

void PlayerEngine::play() { post({Op::Play}); }
void PlayerEngine::pause() { post({Op::Pause}); }
void PlayerEngine::seek(double seconds, uint64_t serial) {
  // Set at once, so position() reports the target before the thread reaches the seek; seekTo
  // clamps the value again.
  position_ = std::clamp(seconds, 0.0, duration_);
  post({Op::Seek, seconds, serial});
}
void PlayerEngine::step(int direction, uint64_t serial) {
  post({Op::Step, double(direction), serial});
}
void PlayerEngine::setRate(double rate, uint64_t serial) { post({Op::Rate, rate, serial}); }

QImage PlayerEngine::latestFrame(double* time) const {
  std::lock_guard lock(frameMutex_);
  if (time) *time = latestTime_;
  return latest_;
}

void PlayerEngine::run() {
  for (;;) {
    Command c;
    {
      std::unique_lock lock(mutex_);
      // While playing, an empty queue never blocks: playOnce turns alternate with checks of the
      // queue. When paused, the thread sleeps on wake_ until post() adds a command.
      if (commands_.empty()) {
        if (playing_) {
          // A turn of playback; it returns soon, commands are checked between.
          lock.unlock();
          playOnce();
          continue;
        }
        wake_.wait(lock, [this] { return !commands_.empty(); });
      }
      c = commands_.front();
      commands_.pop_front();
    }
    // Quit never reaches runCommand. Leaving the loop stops sound and frees SDL's per-thread state
    // before the thread ends.
    if (c.op == Op::Quit) break;
    runCommand(c);
  }
  audio_.stop();
  releaseSdlThreadState();
}

void PlayerEngine::runCommand(const Command& c) {
  switch (c.op) {
    case Op::Play:
      if (playing_) break;
      // After forward steps, which skip sound, or after the end was reported, Play seeks first. It
      // seeks to 0 after the end, so the file restarts; otherwise it seeks to the frame on show,
      // so sound matches the picture. No frame is shown, because playback presents frames itself.
      if (audioStale_ || endReported_) seekTo(endReported_ ? 0.0 : shownTime_, false);
      if (audioIndex_ >= 0 && !soundless_) {
        QString error;
        if (!audio_.start(&error)) {
          // From then on the engine stays soundless and runs on the wall clock; the failure is
          // reported as a non-fatal error.
          soundless_ = true;
          callbacks_.error(error);
        }
      }
      playing_ = true;
      anchorWallClock(position_.load());
      break;
    case Op::Pause:
      if (!playing_) break;
      // The clock is read while it still runs, so a later Play resumes from what was last heard or
      // shown.
      position_ = std::clamp(clockNow(), 0.0, duration_);
      playing_ = false;
      audio_.stop();
      break;
    case Op::Seek:
      // ended() reports this serial, tying the end to the latest seek.
      seekSerial_ = c.serial;
      seekTo(c.value, !playing_);
      callbacks_.settled(position_.load(), c.serial);
      break;
    case Op::Step:
      // Refused while playing or without video, but settled() still answers the serial.
      if (playing_ || videoIndex_ < 0) {
        callbacks_.settled(position_.load(), c.serial);
        break;
      }
      if (c.value > 0) {
        // A forward step decodes pictures only. skipAudio_ keeps audio packets from the decoder,
        // and audioStale_ makes the next Play seek to realign the sound.
        skipAudio_ = true;
        audioStale_ = true;
        showNextFrame();
      } else {
        // Back to the frame before the one on show (the first one stays).
        seekTo(std::max(0.0, shownTime_ - frameDuration_), true);
      }
      callbacks_.settled(position_.load(), c.serial);
      break;
    case Op::Rate: {
      // Read before rate_ changes, since clockNow scales wall time by the old rate.
      const double at = playing_ ? clockNow() : position_.load();
      rate_ = c.value;
      // Rebuilds the filters at the new rate; paused, the frame on show is
      // shown again, so the next step goes on from it.
      seekTo(at, !playing_);
      callbacks_.settled(position_.load(), c.serial);
      break;
    }
    case Op::Quit:
      break;
  }
}

// --- clock ----------------------------------------------------------------

void PlayerEngine::anchorWallClock(double fileTime) {
  wallFile_ = fileTime;
  wallStart_ = std::chrono::steady_clock::now();
}

double PlayerEngine::clockNow() {
  // Sound drives the clock only while there is sound left to hear. Once audio has ended and
  // drained, the wall clock continues from the last audio time anchored, because every audio
  // reading re-anchors it.
  const bool soundRuns = audioIndex_ >= 0 && !soundless_ && !skipAudio_ &&
                         !(audioEnded_ && pendingAudio_.empty() && audio_.isEmpty());
  if (soundRuns) {
    if (auto t = audio_.clock()) {
      anchorWallClock(*t);
      return *t;
    }
    // Nothing written yet since the last seek: the clock waits for sound.
    anchorWallClock(wallFile_);
    return wallFile_;
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  // For example, anchored at 10 s, 2 s of wall time at rate 0.5 gives 11 s.
  return wallFile_ + elapsed * rate_;
}

// --- playback -------------------------------------------------------------

void PlayerEngine::playOnce() {
  // Writing first lets the audio clock advance before it is read.
  writePendingAudio();
  const double now = clockNow();
  position_ = std::clamp(now, 0.0, duration_);

  // When two frames are due at once, the older is dropped unshown, so a late loop catches up
  // instead of showing every frame.
  while (!videoQueue_.empty() && videoQueue_.front().time <= now) {
    if (videoQueue_.size() > 1 && videoQueue_[1].time <= now) {
      videoQueue_.pop_front();  // late: the next one is due as well
      continue;
    }
    VideoItem item = std::move(videoQueue_.front());
    videoQueue_.pop_front();
    present(std::move(item));
  }

  const bool soundWanted = audioIndex_ >= 0 && !soundless_ && !audioEnded_ &&
                           pendingAudio_.empty() && audio_.bufferedSeconds() < kAudioAhead;
  const bool pictureWanted = videoIndex_ >= 0 && !videoEnded_ && videoQueue_.size() < kVideoAhead;
  // At most one packet per turn; returning lets the next turn check commands and timing again.
  if (!demuxEnded_ && (soundWanted || pictureWanted)) {
    if (videoQueue_.size() >= kVideoMax) videoQueue_.pop_front();
    readPacket();
    return;
  }
  // After end of input, decoders and graphs are drained once; finishStreams then sets both ended
  // flags.
  if (demuxEnded_ && !(videoEnded_ && audioEnded_)) finishStreams();

  const bool soundDone = audioIndex_ < 0 || (audioEnded_ && pendingAudio_.empty() &&
                                             (soundless_ || audio_.isEmpty()));
  const bool pictureDone = videoIndex_ < 0 || (videoEnded_ && videoQueue_.empty());
  if (soundDone && pictureDone && demuxEnded_) {
    // On the wall clock, the last frame stays for its own duration and
    // unheard sound still takes its time.
    const bool wallClock = audioIndex_ < 0 || soundless_;
    // For example, with 0.04 s frames and the last frame shown at 9.96 s of a 10 s file, the end
    // comes when the wall clock reaches 10.0 s.
    if (wallClock && now < std::min(duration_, videoIndex_ >= 0 ? shownTime_ + frameDuration_
                                                                : duration_)) {
      // fall through to the wait below
    } else {
      playing_ = false;
      audio_.stop();
      position_ = duration_;
      // Makes the next Play start again from 0.
      endReported_ = true;
      callbacks_.ended(seekSerial_);
      return;
    }
  }

  // Sleep until the next frame is due or the sound needs more, or a
  // command arrives.
  double sleep = kIdle;
  // Divided by rate_ because file time runs rate_ times faster than wall time: a frame 0.04 s
  // ahead at rate 2 is due in 0.02 s.
  if (!videoQueue_.empty()) sleep = std::min(sleep, (videoQueue_.front().time - now) / rate_);
  if (audioIndex_ >= 0 && !soundless_ && !audioEnded_)
    sleep = std::min(sleep, audio_.bufferedSeconds() - kAudioAhead / 2);
  if (sleep <= 0.0005) return;
  std::unique_lock lock(mutex_);
  // A posted command wakes the wait early.
  wake_.wait_for(lock, std::chrono::duration<double>(sleep), [this] { return !commands_.empty(); });
}

void PlayerEngine::present(VideoItem item) {
  shownTime_ = item.time;
  // Converted outside the lock, so readers of latestFrame() wait only for the swap.
  QImage image = imageFromBgraFrame(item.frame.get());
  {
    std::lock_guard lock(frameMutex_);
    latest_ = std::move(image);
    latestTime_ = item.time;
  }
  callbacks_.frameReady();
}

void PlayerEngine::seekTo(double seconds, bool showFrame) {
  // Non-finite targets become 0, then the target is clamped to the file: 12.5 s in a 10 s file
  // seeks to 10 s.
  seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, duration_);
  AVFormatContext* fc = input_.get();
  // For example, 3.0 s with a 1.4 s start is 4400000 in AV_TIME_BASE units.
  const int64_t ts = int64_t(std::llround((seconds + startTime_) * AV_TIME_BASE));
  // Any position up to ts is accepted. If that seek fails, a backward av_seek_frame is tried.
  if (avformat_seek_file(fc, -1, INT64_MIN, ts, ts, 0) < 0)
    av_seek_frame(fc, -1, ts, AVSEEK_FLAG_BACKWARD);
  // Flushing keeps frames from before the seek from coming out after it.
  if (videoDecoder_) avcodec_flush_buffers(videoDecoder_.get());
  if (audioDecoder_) avcodec_flush_buffers(audioDecoder_.get());
  QString error;
  if (!configureGraphs(&error)) callbacks_.error(error);
  videoQueue_.clear();
  fallback_ = {};
  audio_.clear();
  pendingAudio_.clear();
  audioTimeKnown_ = false;
  demuxEnded_ = false;
  videoEnded_ = videoIndex_ < 0;
  audioEnded_ = audioIndex_ < 0;
  endReported_ = false;
  skipAudio_ = false;
  audioStale_ = false;
  // The seek can land before the target, so frames and sound decoded before it are dropped by
  // pullVideo and receiveAudio.
  discardBefore_ = seconds;
  lastVideoTime_ = -1;
  shownTime_ = seconds;
  position_ = seconds;
  anchorWallClock(seconds);
  if (showFrame && videoIndex_ >= 0) showNextFrame();
}

void PlayerEngine::showNextFrame() {
  while (videoQueue_.empty() && !videoEnded_) readPacket();
  if (videoQueue_.empty()) return;  // at the end: the last frame stays
  VideoItem item = std::move(videoQueue_.front());
  videoQueue_.pop_front();
  position_ = std::clamp(item.time, 0.0, duration_);
  present(std::move(item));
}

// --- decoding -------------------------------------------------------------

bool PlayerEngine::readPacket() {
  if (demuxEnded_) {
    finishStreams();
    return false;
  }
  AVPacket* pkt = packet_.get();
  const int rc = av_read_frame(input_.get(), pkt);
  // Not the end: the caller simply reads again later.
  if (rc == AVERROR(EAGAIN)) return true;
  // Any other error counts as end of input.
  if (rc < 0) {
    demuxEnded_ = true;
    finishStreams();
    return false;
  }
  if (pkt->stream_index == videoIndex_) {
    if (avcodec_send_packet(videoDecoder_.get(), pkt) >= 0) receiveVideo();
  } else if (pkt->stream_index == audioIndex_ && !skipAudio_) {
    if (avcodec_send_packet(audioDecoder_.get(), pkt) >= 0) receiveAudio();
  }
  av_packet_unref(pkt);
  return true;
}

void PlayerEngine::finishStreams() {
  if (!videoEnded_) {
    // A null packet drains the decoder, and a null frame drains the graph.
    avcodec_send_packet(videoDecoder_.get(), nullptr);
    receiveVideo();
    videoGraph_.push(nullptr);
    pullVideo();
    // If every flushed frame fell before discardBefore_, as after a seek near the end, the last of
    // them is still shown.
    if (videoQueue_.empty() && fallback_.frame) videoQueue_.push_back(std::move(fallback_));
    videoEnded_ = true;
  }
  if (!audioEnded_) {
    if (!skipAudio_) {
      avcodec_send_packet(audioDecoder_.get(), nullptr);
      receiveAudio();
      audioGraph_.push(nullptr);
      pullAudio();
    }
    audioEnded_ = true;
  }
}

void PlayerEngine::receiveVideo() {
  AVFrame* f = decoded_.get();
  while (avcodec_receive_frame(videoDecoder_.get(), f) == 0) {
    // A failed push is treated as a change of size or format. The frame is pushed once more into a
    // new graph and unreferenced either way.
    if (videoGraph_.push(f) < 0) {
      // The stream changed size or format: a new graph for the new frames.
      QString error;
      if (videoGraph_.configureVideo(videoDecoder_.get(), input_->streams[videoIndex_],
                                     videoRateFilter(rate_) + QStringLiteral(",format=bgra"),
                                     &error))
        videoGraph_.push(f);
    }
    av_frame_unref(f);
    pullVideo();
  }
}

void PlayerEngine::pullVideo() {
  const AVRational tb = videoGraph_.outputTimeBase();
  for (;;) {
    FramePtr out = makeFrame();
    if (videoGraph_.pull(out.get()) < 0) break;
    // setpts scaled times by 1/rate, and multiplying by rate_ restores file time. At rate 2, a
    // frame at 10 s comes out at 5 s and maps back to 10 s.
    double t = toSeconds(out->pts, tb) * rate_ - startTime_;
    // Frames without a timestamp follow the previous frame by one frameDuration_, or land at the
    // seek target.
    if (!std::isfinite(t)) t = lastVideoTime_ < 0 ? discardBefore_ : lastVideoTime_ + frameDuration_;
    lastVideoTime_ = t;
    // Half a frame of tolerance: at 25 fps, a frame 0.019 s before the target is queued and one
    // 0.021 s before goes to fallback_.
    if (t < discardBefore_ - frameDuration_ / 2) {
      fallback_ = VideoItem{std::move(out), t};
      continue;
    }
    // Cleared by any queued frame, so fallback_ survives only if no frame reached the target.
    fallback_ = {};
    videoQueue_.push_back(VideoItem{std::move(out), t});
  }
}

void PlayerEngine::receiveAudio() {
  AVFrame* f = decoded_.get();
  const AVRational tb = input_->streams[audioIndex_]->time_base;
  while (avcodec_receive_frame(audioDecoder_.get(), f) == 0) {
    const double begin = toSeconds(f->best_effort_timestamp, tb) - startTime_;
    const double end = begin + double(f->nb_samples) / std::max(1, f->sample_rate);
    // A frame that crosses the target is kept whole. For example, with a target of 5 s, 1024
    // samples at 48 kHz from 4.99 s end near 5.011 s and pass.
    if (!std::isfinite(begin) || end > discardBefore_ + 1e-6) audioGraph_.push(f);
    av_frame_unref(f);
    pullAudio();
  }
}

void PlayerEngine::pullAudio() {
  AVFrame* out = filtered_.get();
  const AVRational tb = audioGraph_.outputTimeBase();
  while (audioGraph_.pull(out) == 0) {
    if (!audioTimeKnown_) {
      // atempo keeps the first input time on its first output; the rest
      // follows from the sample count.
      const double t = toSeconds(out->pts, tb) - startTime_;
      nextAudioTime_ = std::isfinite(t) ? t : discardBefore_;
      audioTimeKnown_ = true;
    }
    // pendingTime_ is the file time of the first pending sample, set only when the buffer was
    // empty.
    if (pendingAudio_.empty()) pendingTime_ = nextAudioTime_;
    const int16_t* samples = reinterpret_cast<const int16_t*>(out->data[0]);
    pendingAudio_.insert(pendingAudio_.end(), samples,
                         samples + size_t(out->nb_samples) * AudioOutput::kChannels);
    // Each output sample stands for rate_/kRate of file time, so kRate samples at rate 2 advance 2
    // s.
    nextAudioTime_ += double(out->nb_samples) * rate_ / AudioOutput::kRate;
    av_frame_unref(out);
  }
  // Whatever the device does not take now waits for the next playOnce turn.
  writePendingAudio();
}

void PlayerEngine::writePendingAudio() {
  if (pendingAudio_.empty()) return;
  const int frames = int(pendingAudio_.size() / AudioOutput::kChannels);
  const double perFrame = rate_ / AudioOutput::kRate;
  if (soundless_) {
    pendingAudio_.clear();  // nowhere to play it; the wall clock runs
    return;
  }
  // Only the n sample frames written are removed, and pendingTime_ moves by their duration.
  const int n = audio_.write(pendingAudio_.data(), frames, pendingTime_, perFrame);
  pendingAudio_.erase(pendingAudio_.begin(),
                      pendingAudio_.begin() + ptrdiff_t(n) * AudioOutput::kChannels);
  pendingTime_ += n * perFrame;
}

}  // namespace lv::media
