#pragma once
// The decoding side of MediaPlayer: one thread per open file that reads
// packets, decodes both streams, runs them through the rate filters
// (video: <setpts text>,format=bgra; audio: <atempo text>,aformat to the
// device's 48 kHz stereo s16) and presents video frames when the clock
// reaches them. The clock is the sound being played (AudioOutput), or the
// wall clock scaled by the rate for a file without sound (and after its
// sound has ended). Every time the engine reports is the file's own time in
// seconds from its start, whatever the rate.
//
// Commands are queued and run in order on the engine's thread; results come
// back through the callbacks, called on that thread (MediaPlayer turns them
// into queued signals).

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/media/audio_output.h"
#include "platform/media/ffmpeg.h"
#include "platform/media/filter_graph.h"

namespace lv::media {

class PlayerEngine {
 public:
  struct Callbacks {
    std::function<void()> frameReady;                        // latestFrame() changed
    std::function<void(double position, uint64_t serial)> settled;  // a seek or step is done
    std::function<void(uint64_t serial)> ended;              // the end was reached
    std::function<void(const QString&)> error;               // a non-fatal problem
  };

  PlayerEngine(InputPtr input, Callbacks callbacks);
  ~PlayerEngine();
  PlayerEngine(const PlayerEngine&) = delete;
  PlayerEngine& operator=(const PlayerEngine&) = delete;

  // Opens decoders and filters and starts the thread, which shows the first
  // frame. False with `error` set when the file cannot be decoded.
  // `serial` is reported with the settling of that first seek.
  bool start(QString* error, uint64_t serial);

  double duration() const { return duration_; }
  bool hasVideo() const { return videoIndex_ >= 0; }
  bool hasAudio() const { return audioIndex_ >= 0; }
  QSize videoSize() const { return videoSize_; }
  double frameDuration() const { return frameDuration_; }

  // Commands. `serial` comes back with settled()/ended().
  void play();
  void pause();
  void seek(double seconds, uint64_t serial);
  void step(int direction, uint64_t serial);  // +1 or -1 frame, while paused
  void setRate(double rate, uint64_t serial);
  void setVolume(double volume) { audio_.setVolume(volume); }
  void setMuted(bool muted) { audio_.setMuted(muted); }

  double position() const { return position_.load(); }
  void setPosition(double seconds) { position_ = seconds; }
  // The newest frame presented, and its time.
  QImage latestFrame(double* time = nullptr) const;

 private:
  enum class Op { Play, Pause, Seek, Step, Rate, Quit };
  struct Command {
    Op op;
    double value = 0;
    uint64_t serial = 0;
  };
  struct VideoItem {
    FramePtr frame;
    double time;
  };

  void post(Command c);
  void run();
  void runCommand(const Command& c);
  bool configureGraphs(QString* error);
  void playOnce();  // one turn of the playback loop
  double clockNow();
  void anchorWallClock(double fileTime);

  void seekTo(double seconds, bool showFrame);
  void showNextFrame();
  bool readPacket();  // false once everything is decoded and flushed
  void finishStreams();
  void receiveVideo();
  void receiveAudio();
  void pullVideo();
  void pullAudio();
  void writePendingAudio();
  void present(VideoItem item);

  Callbacks callbacks_;
  InputPtr input_;
  int videoIndex_ = -1, audioIndex_ = -1;
  CodecPtr videoDecoder_, audioDecoder_;
  FilterGraph videoGraph_, audioGraph_;
  AudioOutput audio_;
  double duration_ = 0, startTime_ = 0, frameDuration_ = 1.0 / 25;
  QSize videoSize_;

  // Engine thread state.
  double rate_ = 1.0;
  bool playing_ = false;
  bool endReported_ = false;
  bool demuxEnded_ = false, videoEnded_ = false, audioEnded_ = false;
  bool skipAudio_ = false;     // stepping: sound is not decoded
  bool audioStale_ = false;    // sound buffered does not match the picture
  bool soundless_ = false;     // no device could be opened
  double discardBefore_ = 0;   // after a seek: earlier frames are not shown
  double lastVideoTime_ = -1;  // of the newest frame decoded
  double shownTime_ = 0;       // of the frame on show
  std::deque<VideoItem> videoQueue_;
  VideoItem fallback_;         // last frame dropped before discardBefore_
  std::vector<int16_t> pendingAudio_;
  double pendingTime_ = 0;
  bool audioTimeKnown_ = false;
  double nextAudioTime_ = 0;
  double wallFile_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  uint64_t seekSerial_ = 0;
  PacketPtr packet_;
  FramePtr decoded_, filtered_;

  std::atomic<double> position_{0};
  mutable std::mutex frameMutex_;
  QImage latest_;
  double latestTime_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Command> commands_;
  std::thread thread_;
};

}  // namespace lv::media
