#pragma once
// The sound of one player: a ring buffer of 48 kHz stereo 16-bit samples
// that SDL's audio thread drains, with volume and mute applied as it copies.
// Every block written carries the file time of its first sample and how much
// file time one sample stands for (1/48000 times the playback rate), so the
// file time of the sample being played is known at any moment: that is the
// player's clock.
//
// The device is open only while sound is running (start .. stop), so a
// paused player holds no device.

#include <SDL.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace lv::media {

class AudioOutput {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kDeviceSamples = 960;  // 20 ms; whole milliseconds suit the dummy driver

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device (dummy driver as fallback) and lets it play.
  bool start(QString* error);
  // Closes the device; buffered samples stay.
  void stop();
  bool isRunning() const { return device_ != 0; }

  // Appends interleaved stereo frames; returns how many fitted.
  int write(const int16_t* frames, int count, double fileTime, double fileTimePerFrame);
  // Drops everything buffered (after a seek).
  void clear();

  int freeFrames() const;
  double bufferedSeconds() const;  // of output time
  bool isEmpty() const;
  // File time of the next frame to be played; empty when nothing was written
  // since the last clear().
  std::optional<double> clock() const;

  void setVolume(double volume);  // 0..1
  void setMuted(bool muted);

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int len);
  void fill(int16_t* out, int frames);

  struct Marker {
    uint64_t frame;  // index of the first frame of the block since clear()
    double fileTime;
    double perFrame;
  };

  SDL_AudioDeviceID device_ = 0;
  mutable std::mutex mutex_;
  std::vector<int16_t> ring_;  // capacity_ frames
  int capacity_;
  uint64_t written_ = 0;   // frames written since clear()
  uint64_t consumed_ = 0;  // frames played since clear()
  std::deque<Marker> markers_;
  std::atomic<int> gain_{65536};  // 16.16 fixed point
  std::atomic<bool> muted_{false};
};

}  // namespace lv::media
