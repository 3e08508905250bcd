// The show's sound through the program's media engine, written to a file by
// SDL's disk driver: the sounds of a show play one after the other.
#include "slideshow/show_run.h"
#include "slideshow/show_sound.h"

#include "tests/platform/media/media_fixtures.h"
#include "tests/support/wait.h"

using namespace lv;
using namespace lv::slideshow;

namespace {

TEST(ShowSoundEngine, TwoWavRowsPlayInTurn) {
  lv::test::TempRoot root;
  const QString a = root.file("a.wav"), b = root.file("b.wav");
  for (const auto& [path, hz] : {std::pair{a, 440}, std::pair{b, 880}})
    ASSERT_TRUE(lv::test::runFfmpeg({"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=0.5").arg(hz),
                                     path}));
  {
    // Each file opens a sound device of its own: each is written to its own recording.
    auto recording = std::make_unique<lv::test::SoundRecording>(root.file("a.raw"));
    ShowSound sound;
    ShowRows rows;
    rows.sounds = {a, b};
    ShowRun run(rows, ShowRun::Kind::Flat, sound, [](const QString&) { return PictureState::Missing; });
    run.start();
    EXPECT_EQ(sound.current(), a);
    EXPECT_TRUE(sound.isPlaying());
    run.tick();  // still playing: nothing new starts
    EXPECT_EQ(sound.current(), a);
    ASSERT_TRUE(lv::test::waitUntil([&] { return sound.ended(); }, 10000));
    recording.reset();  // before the next one points the devices elsewhere
    recording = std::make_unique<lv::test::SoundRecording>(root.file("b.raw"));
    run.tick();
    EXPECT_EQ(sound.current(), b);
    EXPECT_EQ(run.mediaCount(), 2);
    EXPECT_FALSE(run.closeFlag());  // not while b plays
    ASSERT_TRUE(lv::test::waitUntil([&] { return sound.ended(); }, 10000));
    EXPECT_FALSE(sound.isPlaying());
    run.tick();
    EXPECT_TRUE(run.tick().close);
  }
  const struct {
    const char* file;
    double hz;
  } heard[] = {{"a.raw", 440}, {"b.raw", 880}};
  for (const auto& h : heard) {
    SCOPED_TRACE(h.file);
    const lv::test::Recording r = lv::test::readRecording(root.file(h.file));
    EXPECT_NEAR(r.toneSeconds(), 0.5, 0.08);
    EXPECT_NEAR(r.toneFrequency(), h.hz, h.hz * 0.03);
  }
}

TEST(ShowSoundEngine, AFileThatCannotBeOpenedCountsAsEnded) {
  lv::test::TempRoot root;
  ASSERT_TRUE(root.write("noise.mp3", "not a sound"));
  ShowSound sound;
  for (const QString& path : {root.file("noise.mp3"), root.file("missing.wav"), root.file("gone.mid")}) {
    sound.play(path);
    EXPECT_TRUE(sound.ended()) << path.toStdString();
    EXPECT_FALSE(sound.isPlaying());
  }
}

}  // namespace
