#pragma once
// Media clips made for the tests with the ffmpeg command-line tool, sound
// captured through SDL's disk driver, and helpers to wait on the player.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/media/media_player.h"
#include "tests/support/temp_root.h"

namespace lv::test {

// Clips, each made once per test process in a folder of its own and reused.
namespace clips {
// 3 s, 10 fps, 160x120, lossless (FFV1 + FLAC in Matroska): frame N is
// grey N*8, the sound a 440 Hz sine at 1/8 of full scale.
QString counter();
// 2 s of a 440 Hz sine only, 44.1 kHz mono WAV (its channel layout unnamed).
QString toneWav();
// 3 s, 30 fps, 320x240 test pattern with a 440 Hz tone, H.264 + AAC in MP4,
// a key frame every second, index at the end of the file.
QString patternMp4();
// 2 s, 25 fps, 320x240 of one colour (0x2080e0), H.264 + AAC in MP4.
QString colourMp4();
// The same pattern and tone in AVI: MPEG-4 Visual and MP3.
QString patternAvi();
}  // namespace clips

// Runs ffmpeg with `args` (after "-y -loglevel error"); false on failure.
bool runFfmpeg(const QStringList& args);

// The mean grey of a frame's centre (a counter clip frame N gives N*8).
int centreGrey(const QImage& frame);
// The frame number shown by a counter clip frame.
int counterFrame(const QImage& frame);

// Sound written by SDL's disk driver: 48 kHz, stereo, 16-bit.
struct Recording {
  std::vector<int16_t> left;  // first channel
  // Samples that are not silence: runs of 8 or more exact zeros (the device
  // before the first sound, and while it waits for more) are left out.
  std::vector<int16_t> tone() const;
  double toneSeconds() const;
  double toneFrequency() const;  // from zero crossings of tone()
  int peak() const;
};
Recording readRecording(const QString& path);

// While it exists, sound devices opened write to `path` (SDL's disk
// driver); afterwards to a file in the clips' folder again. (A device
// that cannot create its file would make SDL fall back to its silent
// driver for the rest of the process.)
class SoundRecording {
 public:
  explicit SoundRecording(const QString& path);
  ~SoundRecording();
  SoundRecording(const SoundRecording&) = delete;
  SoundRecording& operator=(const SoundRecording&) = delete;
};

// Waits for the player to report a finished seek, step or rate change.
// Returns the settled position, or NaN on time-out.
double waitSettled(media::MediaPlayer& player, const std::function<void()>& command,
                   int ms = 10000);

}  // namespace lv::test
