// What the player sends to the sound device, captured through SDL's disk
// driver: the tone, its pitch and length at each rate, volume and mute; and
// playback without any usable sound device.

#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/media/media_player.h"
#include "platform/media/sdl_audio.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::test {
namespace {

using media::MediaPlayer;

// Plays `path` to its end at `rate` and returns what was heard.
Recording playThrough(const TempRoot& root, const QString& path, double rate, double volume = 1.0,
                      bool muted = false) {
  const QString raw = root.file("sound.raw");
  SoundRecording recording(raw);
  MediaPlayer player;
  QSignalSpy finished(&player, &MediaPlayer::finished);
  EXPECT_TRUE(player.open(path)) << player.errorString().toStdString();
  EXPECT_TRUE(player.setRate(rate));
  player.setVolume(volume);
  player.setMuted(muted);
  player.play();
  EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }, 30000));
  EXPECT_DOUBLE_EQ(player.position(), player.duration()) << "the end is held in file time";
  player.close();  // the device writes its last buffer
  return readRecording(raw);
}

TEST(MediaSound, ToneKeepsItsPitchAndItsLengthFollowsTheRate) {
  const struct {
    const char* name;
    QString (*path)();
    double seconds;
  } files[] = {{"FLAC in Matroska with video", &clips::counter, 3.0},
               {"AAC in MP4 with video", &clips::patternMp4, 3.0},
               {"mono WAV, unnamed layout", &clips::toneWav, 2.0}};
  const double rates[] = {1.0, 2.0, 0.5, 0.25, 4.0};
  TempRoot root;
  for (const auto& f : files) {
    for (double rate : rates) {
      if (f.path != &clips::counter && rate != 1.0 && rate != 2.0 && rate != 0.5) continue;
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(rate));
      const Recording heard = playThrough(root, f.path(), rate);
      const double expected = f.seconds / rate;
      EXPECT_NEAR(heard.toneSeconds(), expected, std::max(0.02 * expected, 0.07));
      EXPECT_NEAR(heard.toneFrequency(), 440.0, 5.0);
    }
  }
}

TEST(MediaSound, VolumeScalesAndMuteSilences) {
  TempRoot root;
  const int full = playThrough(root, clips::toneWav(), 1.0).peak();
  // lavfi's sine is at 1/8 of full scale; mono goes to both sides at -3 dB.
  EXPECT_NEAR(full, 32767 / 8 / std::sqrt(2.0), 100);
  EXPECT_NEAR(playThrough(root, clips::toneWav(), 1.0, 0.5).peak(), full / 2, 0.05 * full);
  EXPECT_NEAR(playThrough(root, clips::toneWav(), 1.0, 0.1).peak(), full / 10, 0.05 * full);
  const Recording muted = playThrough(root, clips::toneWav(), 1.0, 1.0, true);
  EXPECT_GT(muted.left.size(), 48000u) << "the device ran";
  EXPECT_EQ(muted.peak(), 0);
}

// At real-time pace, each frame is shown when the sound reaches its time:
// when it arrives, the player's clock (the sound being played) is close to
// the frame's own time, at every rate. Frame times are file times.
TEST(MediaSound, PictureKeepsToTheSoundAtEachRate) {
  TempRoot root;
  const QByteArray delay = qgetenv("SDL_DISKAUDIODELAY");
  qputenv("SDL_DISKAUDIODELAY", "20");  // 20 ms per 20 ms buffer: real time
  for (double rate : {2.0, 0.5}) {
    SCOPED_TRACE(rate);
    SoundRecording recording(root.file("sync.raw"));
    MediaPlayer player;
    ASSERT_TRUE(player.open(clips::counter()));
    ASSERT_TRUE(player.setRate(rate));
    waitSettled(player, [&] { player.seek(2.0); });
    std::vector<double> offsets;
    int mislabelled = 0;
    QObject::connect(&player, &MediaPlayer::frameReady, [&](const QImage& frame, double time) {
      if (!player.isPlaying()) return;
      offsets.push_back(std::abs(player.position() - time));
      if (counterFrame(frame) != int(std::lround(time * 10))) ++mislabelled;
    });
    QSignalSpy finished(&player, &MediaPlayer::finished);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
    ASSERT_GE(offsets.size(), 4u) << "frames of the 10 arrive all along";
    EXPECT_EQ(mislabelled, 0);
    std::sort(offsets.begin(), offsets.end());
    EXPECT_LT(offsets[offsets.size() / 2], 0.12) << "median distance of picture and sound";
  }
  qputenv("SDL_DISKAUDIODELAY", delay);
}

// Without a sound device the default driver fails to open; playback must go
// on, silent, through SDL's dummy driver. Run in a child process, since it
// switches SDL's driver for the rest of the process.
TEST(MediaSoundDeathTest, PlaysSilentlyWhenNoSoundDeviceOpens) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "sndio", 1);  // initialises here, cannot open a device
        MediaPlayer player;
        QSignalSpy finished(&player, &MediaPlayer::finished);
        if (!player.open(clips::toneWav())) std::exit(2);
        player.setRate(4.0);
        player.play();
        const bool done = waitUntil([&] { return finished.count() == 1; }, 20000);
        const bool dummy = media::sdlAudioDriver() == QLatin1String("dummy");
        std::exit(done && dummy ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lv::test
