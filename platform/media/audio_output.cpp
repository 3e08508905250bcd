/*
 * A fixed-size ring of 16-bit frames is filled by write() and drained by SDL's audio callback
 * through fill(), with one mutex guarding the counters and markers. written_ and consumed_ only
 * grow; their difference is the buffered frame count, and each count modulo capacity_ is a ring
 * slot. Markers tie a frame count to a file time and a per-frame step, so clock() can give the
 * file time of the frame now played. Volume is applied on output as a gain where 65536 means
 * unchanged.
 */
#include "platform/media/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/sdl_audio.h"

namespace lv::media {

// Capacity is in frames; the ring holds kChannels samples per frame.
AudioOutput::AudioOutput() : capacity_(kRate / 2) {  // half a second
  ring_.resize(size_t(capacity_) * kChannels);
}

AudioOutput::~AudioOutput() { stop(); }

bool AudioOutput::start(QString* error) {
  if (device_ != 0) return true;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kDeviceSamples;
  wanted.callback = &AudioOutput::callback;
  wanted.userdata = this;
  device_ = openSdlAudioDevice(wanted, error);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::stop() {
  if (device_ == 0) return;
  closeSdlAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
}

void AudioOutput::clear() {
  std::lock_guard lock(mutex_);
  // Only the counters and markers reset; old ring contents are simply overwritten later.
  written_ = consumed_ = 0;
  markers_.clear();
}

int AudioOutput::freeFrames() const {
  std::lock_guard lock(mutex_);
  return capacity_ - int(written_ - consumed_);
}

double AudioOutput::bufferedSeconds() const {
  std::lock_guard lock(mutex_);
  return double(written_ - consumed_) / kRate;
}

bool AudioOutput::isEmpty() const {
  std::lock_guard lock(mutex_);
  return written_ == consumed_;
}

// Takes at most the free room and returns how many frames it took; the caller must offer the rest
// again.
int AudioOutput::write(const int16_t* frames, int count, double fileTime, double perFrame) {
  std::lock_guard lock(mutex_);
  const int room = capacity_ - int(written_ - consumed_);
  const int n = std::min(count, room);
  if (n <= 0) return 0;
  // A block that continues the previous one needs no marker of its own.
  bool continues = false;
  if (!markers_.empty()) {
    const Marker& m = markers_.back();
    const double expected = m.fileTime + double(written_ - m.frame) * m.perFrame;
    // The block continues the last marker when the step matches and fileTime lies within half a
    // frame of the time extrapolated to written_; otherwise a new marker starts at written_.
    continues = m.perFrame == perFrame && std::abs(expected - fileTime) < 0.5 / kRate;
  }
  if (!continues) markers_.push_back({written_, fileTime, perFrame});
  for (int i = 0; i < n; ++i) {
    const size_t at = size_t((written_ + uint64_t(i)) % uint64_t(capacity_)) * kChannels;
    ring_[at] = frames[i * kChannels];
    ring_[at + 1] = frames[i * kChannels + 1];
  }
  written_ += uint64_t(n);
  return n;
}

std::optional<double> AudioOutput::clock() const {
  std::lock_guard lock(mutex_);
  if (markers_.empty()) return std::nullopt;
  const Marker* m = &markers_.front();
  // Uses the last marker at or before the play position and extrapolates from it; with no marker
  // there is no clock.
  for (const Marker& k : markers_)
    if (k.frame <= consumed_) m = &k;
  return m->fileTime + double(consumed_ - m->frame) * m->perFrame;
}

void AudioOutput::setVolume(double volume) {
  // Example: volume 0.5 gives gain 32768, so sample 1000 plays as (1000 * 32768) >> 16 = 500.
  gain_ = int(std::lround(std::clamp(volume, 0.0, 1.0) * 65536.0));
}

void AudioOutput::setMuted(bool muted) { muted_ = muted; }

void SDLCALL AudioOutput::callback(void* self, Uint8* stream, int len) {
  static_cast<AudioOutput*>(self)->fill(reinterpret_cast<int16_t*>(stream),
                                        len / int(kChannels * sizeof(int16_t)));
}

void AudioOutput::fill(int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  const int available = int(written_ - consumed_);
  const int n = std::min(frames, available);
  const int gain = muted_ ? 0 : gain_.load();
  for (int i = 0; i < n; ++i) {
    const size_t at = size_t((consumed_ + uint64_t(i)) % uint64_t(capacity_)) * kChannels;
    for (int c = 0; c < kChannels; ++c) {
      const int v = gain == 65536 ? ring_[at + size_t(c)] : (ring_[at + size_t(c)] * gain) >> 16;
      out[i * kChannels + c] = int16_t(v);
    }
  }
  // On underrun the frames not filled are silence.
  std::memset(out + size_t(n) * kChannels, 0, size_t(frames - n) * kChannels * sizeof(int16_t));
  consumed_ += uint64_t(n);
  // Markers wholly behind the play position are no longer needed.
  while (markers_.size() > 1 && markers_[1].frame <= consumed_) markers_.pop_front();
}

}  // namespace lv::media
