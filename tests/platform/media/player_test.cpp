// The player on clips made by ffmpeg: opening, refusing, states, seeking,
// frame steps and the current frame. Sound is checked in sound_test.cpp.

#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <memory>

#include "platform/media/media_player.h"
#include "platform/media/rate_filters.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::test {
namespace {

using media::MediaPlayer;
using media::PlayerState;

// One clip the open test expects to read; `path` is a function, so the clip is made or reused when
// the loop calls it, and `duration` is in seconds.
struct GoodFile {
  const char* name;
  QString (*path)();
  double duration;
  QSize video;  // empty: sound only
};

// Opening alone, before any play, must leave the player Stopped at 0 with the clip's streams
// known, and for video it must already deliver a first frame.
TEST(MediaPlayerOpen, ReadsDurationStreamsAndShowsTheFirstFrame) {
  const GoodFile files[] = {
      {"counter.mkv", &clips::counter, 3.0, {160, 120}},
      {"pattern.mp4", &clips::patternMp4, 3.0, {320, 240}},
      {"pattern.avi", &clips::patternAvi, 3.0, {320, 240}},
      {"tone.wav", &clips::toneWav, 2.0, {}},
  };
  for (const GoodFile& f : files) {
    SCOPED_TRACE(f.name);
    MediaPlayer player;
    QSignalSpy frames(&player, &MediaPlayer::frameReady);
    ASSERT_TRUE(player.open(f.path())) << player.errorString().toStdString();
    EXPECT_EQ(player.state(), PlayerState::Stopped);
    EXPECT_NEAR(player.duration(), f.duration, 0.05);
    // A default QSize is invalid, so the sound-only WAV must report no video and the other clips
    // must report video.
    EXPECT_EQ(player.hasVideo(), f.video.isValid());
    // Every clip in the table carries sound, the video ones included.
    EXPECT_TRUE(player.hasAudio());
    EXPECT_EQ(player.videoSize(), f.video);
    EXPECT_DOUBLE_EQ(player.position(), 0.0);
    if (f.video.isValid()) {
      // No play was called: the first frame comes from opening, delivered through the event loop
      // that waitUntil runs.
      ASSERT_TRUE(waitUntil([&] { return frames.count() > 0; }));
      // Both the signalled frame and currentFrame carry the clip's own size, not a scaled one.
      EXPECT_EQ(frames.last().at(0).value<QImage>().size(), f.video);
      EXPECT_EQ(player.currentFrame().size(), f.video);
    }
  }
}

// Every name here must fail to open with a message, leave the player Closed, and make later
// commands do nothing.
TEST(MediaPlayerOpen, RefusesWhatIsNotALocalMediaFile) {
  TempRoot root;
  root.write("empty.mp4", {});
  // 4096 repeated bytes with no container structure.
  root.write("noise.mp4", QByteArray(4096, '\x5a'));
  root.write("text.avi", "This is not a video, only text that ends here.\n");
  QFile whole(clips::patternMp4());
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  // Its index is at the end: without it nothing can be found.
  root.write("truncated.mp4", whole.read(whole.size() / 2));
  // A folder with a media file's name, so the extension alone cannot pass.
  QDir().mkpath(root.file("folder.mp4"));
  // A real, playable clip: the entries that wrap it show that refusal comes from the prefix or
  // scheme, not from the content.
  const QString existing = clips::counter();

  const QString names[] = {
      root.file("missing.mp4"),
      root.file("empty.mp4"),
      root.file("noise.mp4"),
      root.file("text.avi"),
      root.file("truncated.mp4"),
      root.file("folder.mp4"),
      QString(),
      "http://127.0.0.1:9/clip.mp4",
      "concat:" + existing + "|" + existing,
      "file:" + existing,  // even a real file: no prefix reaches FFmpeg
      "pipe:0",
      "subfile,,start,0,end,0,,:" + existing,
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    MediaPlayer player;
    QSignalSpy states(&player, &MediaPlayer::stateChanged);
    EXPECT_FALSE(player.open(name));
    EXPECT_FALSE(player.errorString().isEmpty());
    EXPECT_EQ(player.state(), PlayerState::Closed);
    EXPECT_EQ(player.duration(), 0.0);
    // Commands on a closed player do nothing.
    player.play();
    player.seek(1.0);
    player.stepForward();
    EXPECT_EQ(player.state(), PlayerState::Closed);
    // Queued signals are delivered here; neither the failed open nor the ignored commands may have
    // sent any.
    QCoreApplication::processEvents();
    EXPECT_EQ(states.count(), 0);
  }
}

// faststart moves the index to the front, so cutting at 60% keeps it; unlike truncated.mp4 above,
// the player must play the data there is, finish normally and report no error.
TEST(MediaPlayerOpen, AFileCutShortAfterItsIndexPlaysToWhereItEnds) {
  TempRoot root;
  const QString whole = root.file("faststart.mp4");
  // -c copy repacks the streams without coding them again, so only the layout changes.
  ASSERT_TRUE(runFfmpeg({"-i", clips::patternMp4(), "-c", "copy", "-movflags", "+faststart", whole}));
  QFile f(whole);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  root.write("cut.mp4", f.read(f.size() * 6 / 10));

  MediaPlayer player;
  QSignalSpy finished(&player, &MediaPlayer::finished);
  QSignalSpy errors(&player, &MediaPlayer::errorOccurred);
  ASSERT_TRUE(player.open(root.file("cut.mp4"))) << player.errorString().toStdString();
  player.play();
  // The cut file still declares 3 s; finished must come anyway once the data runs out.
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  EXPECT_EQ(errors.count(), 0);
}

// State changes must come as queued signals, one per transition, in the order of the calls.
TEST(MediaPlayerStates, ReportsEachChangeQueuedAndInOrder) {
  MediaPlayer player;
  std::vector<std::pair<PlayerState, PlayerState>> seen;
  QObject::connect(&player, &MediaPlayer::stateChanged,
                   [&](PlayerState from, PlayerState to) { seen.emplace_back(from, to); });
  ASSERT_TRUE(player.open(clips::counter()));
  player.play();
  player.pause();
  player.play();
  player.stop();
  EXPECT_TRUE(seen.empty()) << "signals arrive through the event loop, not inside the calls";
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  // close adds the sixth transition, Stopped to Closed.
  player.close();
  // waitUntil runs the event loop, which delivers the queued signals.
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 6; }));
  const std::vector<std::pair<PlayerState, PlayerState>> expected = {
      {PlayerState::Closed, PlayerState::Stopped},  {PlayerState::Stopped, PlayerState::Playing},
      {PlayerState::Playing, PlayerState::Paused},  {PlayerState::Paused, PlayerState::Playing},
      {PlayerState::Playing, PlayerState::Stopped}, {PlayerState::Stopped, PlayerState::Closed},
  };
  EXPECT_EQ(seen, expected);
}

// At the end the player rests there in Stopped; play then starts from the beginning, and stop goes
// back to frame 0.
TEST(MediaPlayerStates, StopReturnsToTheStartAndPlayAfterTheEndStartsAgain) {
  MediaPlayer player;
  QSignalSpy finished(&player, &MediaPlayer::finished);
  ASSERT_TRUE(player.open(clips::counter()));
  // At 4x the 3 s clip takes about 0.75 s of wall time.
  ASSERT_TRUE(player.setRate(4.0));
  player.play();
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  EXPECT_DOUBLE_EQ(player.position(), player.duration());
  // The last frame: 3 s at 10 fps gives frames 0 to 29.
  EXPECT_EQ(counterFrame(player.currentFrame()), 29);

  std::vector<int> shown;
  // Connected only now, so only frames of the second run are counted.
  QObject::connect(&player, &MediaPlayer::frameReady,
                   [&](const QImage& frame, double) { shown.push_back(counterFrame(frame)); });
  player.play();  // from the start again
  ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
  // A frame or two may pass before one is received, hence up to 2 rather than exactly 0.
  EXPECT_LE(shown.front(), 2);
  player.stop();
  // Frame 0 comes back asynchronously after stop, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return counterFrame(player.currentFrame()) == 0; }));
  EXPECT_DOUBLE_EQ(player.position(), 0.0);
}

// A play count of 2 must play the clip twice and then finish; 0 must loop without ever finishing.
TEST(MediaPlayerStates, PlayCountRepeatsTheFileThatManyTimesAndZeroEndlessly) {
  for (int count : {2, 0}) {
    SCOPED_TRACE(count);
    MediaPlayer player;
    int restarts = 0, last = -1;  // a frame earlier than the one before
    QObject::connect(&player, &MediaPlayer::frameReady, [&](const QImage& frame, double) {
      const int n = counterFrame(frame);
      // A number below the previous one means playback went back to the start; with count 2 that
      // happens once, so restarts must be 1.
      if (n < last) ++restarts;
      last = n;
    });
    QSignalSpy finished(&player, &MediaPlayer::finished);
    ASSERT_TRUE(player.open(clips::counter()));
    player.setPlayCount(count);
    ASSERT_TRUE(player.setRate(4.0));
    player.play();
    if (count > 0) {
      ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 20000));
      EXPECT_EQ(restarts, count - 1);
      EXPECT_EQ(player.state(), PlayerState::Stopped);
    } else {
      // Two wraps prove more than one repeat; finished must not have come, and the player must
      // still be playing.
      ASSERT_TRUE(waitUntil([&] { return restarts >= 2; }, 20000));
      EXPECT_EQ(finished.count(), 0);
      EXPECT_TRUE(player.isPlaying());
    }
  }
}

TEST(MediaPlayerStates, ClosingOrDestroyingWhileBusyEndsCleanly) {
  // At each moment the decoder may be in the middle of something else.
  for (int delayMs : {0, 1, 5, 30}) {
    SCOPED_TRACE(delayMs);
    auto player = std::make_unique<MediaPlayer>();
    QSignalSpy frames(player.get(), &MediaPlayer::frameReady);
    ASSERT_TRUE(player->open(clips::patternMp4()));
    player->play();
    // A seek and a rate change queued right after play keep the decoder busy when close comes.
    player->seek(1.0);
    player->setRate(0.5);
    QThread::msleep(delayMs);
    player->close();
    EXPECT_EQ(player->state(), PlayerState::Closed);
    // After close there is no current frame, even if one was just decoded.
    EXPECT_TRUE(player->currentFrame().isNull());
    const int seen = frames.count();
    // Anything the decoder queued before close is delivered here, and frames.count must not grow.
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), seen) << "nothing arrives from a closed file";
    // Open again at once, then destroy while it plays.
    ASSERT_TRUE(player->open(clips::counter()));
    player->play();
    QThread::msleep(delayMs);
    // Destroyed while playing after each delay; the events it left queued then run without a
    // player, and nothing further is checked.
    player.reset();
    QCoreApplication::processEvents();
  }
}

// With no audio to follow, the player paces frames by the clock; at 4x the 3 s clip plays in about
// 0.75 s.
TEST(MediaPlayerStates, AFileWithoutSoundPlaysOnTheWallClock) {
  TempRoot root;
  // -an drops the sound, and -c copy keeps the video as it is.
  ASSERT_TRUE(runFfmpeg({"-i", clips::counter(), "-an", "-c", "copy", root.file("silent.mkv")}));
  MediaPlayer player;
  std::vector<int> shown;
  int mislabelled = 0;
  QObject::connect(&player, &MediaPlayer::frameReady, [&](const QImage& frame, double time) {
    shown.push_back(counterFrame(frame));
    // At 10 fps a frame's time multiplied by 10 and rounded gives its number, e.g. 1.3 s gives 13,
    // so each frame must carry its own file time.
    if (shown.back() != int(std::lround(time * 10))) ++mislabelled;
  });
  QSignalSpy finished(&player, &MediaPlayer::finished);
  ASSERT_TRUE(player.open(root.file("silent.mkv")));
  EXPECT_FALSE(player.hasAudio());
  ASSERT_TRUE(player.setRate(4.0));
  player.play();
  ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
  EXPECT_GE(shown.size(), 5u) << "frames arrive all along (the newest when the receiver lags)";
  // The last frame, 29, is shown, and the position rests at the duration in file time rather than
  // wall time.
  EXPECT_EQ(shown.back(), 29);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(mislabelled, 0);
  EXPECT_DOUBLE_EQ(player.position(), player.duration());
}

// Seeks while not playing must show the frame at the target and settle the position on it.
TEST(MediaPlayerSeek, PausedSeeksShowTheFrameAtThatTime) {
  MediaPlayer player;
  ASSERT_TRUE(player.open(clips::counter()));
  // Each case gives the target, the frame expected and that frame's time: 2.27 lies between 2.2
  // and 2.3 and goes to the nearer one, frame 23, and 99 is held at the last frame's 2.9.
  const struct {
    double to;
    int frame;
    double position;
  } cases[] = {
      {1.0, 10, 1.0},  {2.27, 23, 2.3},  // between frames: the nearest one
      {0.0, 0, 0.0},   {-5.0, 0, 0.0},   // before the start: the start
      {1.52, 15, 1.5}, {99.0, 29, 2.9},  // past the end: the last frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const double at = waitSettled(player, [&] { player.seek(c.to); });
    // 0.051 is just over half a 0.1 s frame, so a neighbouring frame would fail.
    EXPECT_NEAR(at, c.position, 0.051);
    EXPECT_NEAR(player.position(), c.position, 0.051);
    EXPECT_EQ(counterFrame(player.currentFrame()), c.frame);
  }
  // seekToEnd gives the last frame and seekToStart the first.
  waitSettled(player, [&] { player.seekToEnd(); });
  EXPECT_EQ(counterFrame(player.currentFrame()), 29);
  waitSettled(player, [&] { player.seekToStart(); });
  EXPECT_EQ(counterFrame(player.currentFrame()), 0);
}

// A step back must reproduce the exact picture seen going forward, also on H.264 with B-frames,
// where frames depend on others.
TEST(MediaPlayerSeek, FrameStepsMoveOneFrameAndBackGivesTheSameFrame) {
  const struct {
    const char* name;
    QString (*path)();
  } files[] = {{"lossless", &clips::counter}, {"H.264 with B-frames", &clips::patternMp4}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    MediaPlayer player;
    ASSERT_TRUE(player.open(f.path()));
    // One frame's time: 0.1 s for the counter clip, 1/30 s for the pattern.
    const double step = player.frameDuration();
    // The NaN check right after stops the case if the seek never settles.
    const double start = waitSettled(player, [&] { player.seek(1.5); });
    ASSERT_FALSE(std::isnan(start));
    const QImage atStart = player.currentFrame();

    // Each step moves the position by exactly one frame, to within 1 ms.
    EXPECT_NEAR(waitSettled(player, [&] { player.stepForward(); }), start + step, 1e-3);
    const QImage next = player.currentFrame();
    EXPECT_NEAR(waitSettled(player, [&] { player.stepForward(); }), start + 2 * step, 1e-3);
    const QImage second = player.currentFrame();
    // Successive frames differ, so the equalities below compare real content.
    EXPECT_NE(next, second);

    EXPECT_NEAR(waitSettled(player, [&] { player.stepBackward(); }), start + step, 1e-3);
    // QImage equality compares pixels, so stepping back must give exactly the frame seen going
    // forward.
    EXPECT_EQ(player.currentFrame(), next);
    EXPECT_NEAR(waitSettled(player, [&] { player.stepBackward(); }), start, 1e-3);
    EXPECT_EQ(player.currentFrame(), atStart);
    EXPECT_NEAR(waitSettled(player, [&] { player.stepForward(); }), start + step, 1e-3);
    EXPECT_EQ(player.currentFrame(), next);
  }
}

// Steps past either end are held: back from frame 0 stays at 0, and forward from 2.9 stays at
// frame 29.
TEST(MediaPlayerSeek, StepsStopAtTheFirstAndLastFrame) {
  MediaPlayer player;
  ASSERT_TRUE(player.open(clips::counter()));
  waitSettled(player, [&] { player.seekToStart(); });
  EXPECT_DOUBLE_EQ(waitSettled(player, [&] { player.stepBackward(); }), 0.0);
  EXPECT_EQ(counterFrame(player.currentFrame()), 0);
  waitSettled(player, [&] { player.seek(2.9); });
  waitSettled(player, [&] { player.stepForward(); });
  EXPECT_EQ(counterFrame(player.currentFrame()), 29);
}

// The seek to 1.0 shows frame 10 and two steps make it 12; playing on must begin near 12, not at
// 10.
TEST(MediaPlayerSeek, PlayingOnAfterStepsContinuesFromTheFrameShown) {
  MediaPlayer player;
  ASSERT_TRUE(player.open(clips::counter()));
  waitSettled(player, [&] { player.seek(1.0); });
  waitSettled(player, [&] { player.stepForward(); });
  waitSettled(player, [&] { player.stepForward(); });
  std::vector<int> shown;
  QObject::connect(&player, &MediaPlayer::frameReady,
                   [&](const QImage& frame, double) { shown.push_back(counterFrame(frame)); });
  player.play();
  ASSERT_TRUE(waitUntil([&] { return shown.size() >= 3; }));
  player.pause();
  // 12 to 14 allows one or two frames to pass before the first is received.
  EXPECT_GE(shown.front(), 12);
  EXPECT_LE(shown.front(), 14);
  // Frames shown while playing only go forward.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

// The colour clip is one colour throughout, so corners and centre must all be near 0x20, 0x80,
// 0xe0.
TEST(MediaPlayerCapture, CurrentFrameHasTheClipsSizeAndColour) {
  MediaPlayer player;
  ASSERT_TRUE(player.open(clips::colourMp4()));
  waitSettled(player, [&] { player.seek(1.0); });
  const QImage frame = player.currentFrame();
  ASSERT_EQ(frame.size(), QSize(320, 240));
  for (QPoint p : {QPoint(5, 5), QPoint(160, 120), QPoint(314, 234)}) {
    const QColor c = frame.pixelColor(p);
    // A margin of 6 per channel allows for lossy coding and the conversion to RGB.
    EXPECT_NEAR(c.red(), 0x20, 6);
    EXPECT_NEAR(c.green(), 0x80, 6);
    EXPECT_NEAR(c.blue(), 0xe0, 6);
  }
  // The picture stays valid after the player moved on or closed.
  const QImage kept = frame.copy();
  player.close();
  // The frame taken before close still equals its copy afterwards.
  EXPECT_EQ(frame, kept);
  EXPECT_TRUE(player.currentFrame().isNull());
}

// setRate accepts 0.25 to 4 only; values outside that range, zero, negative values and NaN are
// refused and leave the rate at 1.
TEST(MediaPlayerRate, AcceptsQuarterToFourTimesWithTheFilterTexts) {
  MediaPlayer player;
  for (double bad : {0.2, 4.5, 0.0, -1.0, std::nan("")}) EXPECT_FALSE(player.setRate(bad)) << bad;
  EXPECT_DOUBLE_EQ(player.rate(), 1.0);
  // The video filter scales timestamps by 1/rate. Audio gets one atempo, except at 0.25, which is
  // built as two atempo=0.5 since 0.5 × 0.5 = 0.25. For 0.75, 1/0.75 is written 1.33333.
  const struct {
    double rate;
    const char* video;
    const char* audio;
  } cases[] = {
      {1.0, "setpts=1.0*PTS", "atempo=1.0"},  {0.5, "setpts=2.0*PTS", "atempo=0.5"},
      {2.0, "setpts=0.5*PTS", "atempo=2.0"},  {0.25, "setpts=4.0*PTS", "atempo=0.5,atempo=0.5"},
      {4.0, "setpts=0.25*PTS", "atempo=4.0"}, {0.75, "setpts=1.33333*PTS", "atempo=0.75"},
  };
  // setRate works before any file is opened.
  for (const auto& c : cases) {
    EXPECT_TRUE(player.setRate(c.rate));
    // The filter texts come from free functions and are checked next to the rate that produces
    // them.
    EXPECT_EQ(media::videoRateFilter(c.rate), QString::fromLatin1(c.video));
    EXPECT_EQ(media::audioRateFilter(c.rate), QString::fromLatin1(c.audio));
  }
}

// Paused at 1.2 s, each rate change must keep frame 12 and the position in file time rather than
// scale it.
TEST(MediaPlayerRate, ChangingTheRateKeepsThePositionInFileTime) {
  MediaPlayer player;
  ASSERT_TRUE(player.open(clips::counter()));
  waitSettled(player, [&] { player.seek(1.2); });
  for (double rate : {0.25, 4.0, 0.5, 1.0}) {
    SCOPED_TRACE(rate);
    EXPECT_NEAR(waitSettled(player, [&] { player.setRate(rate); }), 1.2, 0.051);
    EXPECT_EQ(counterFrame(player.currentFrame()), 12);
  }
  // Steps go on from the frame shown.
  waitSettled(player, [&] { player.stepForward(); });
  EXPECT_EQ(counterFrame(player.currentFrame()), 13);
}

// Hundredths of a decibel give gain 10^(h/2000): -600 (−6 dB) gives 0.501 and -2000 gives 0.1.
// Values of -10000 and below come within 1e-3 of silence, and positive values are held at 1.
TEST(MediaPlayerVolume, HundredthsOfADecibelMapToGain) {
  const struct {
    int hundredths;
    double volume;
  } cases[] = {{0, 1.0}, {-600, 0.501}, {-2000, 0.1}, {-10000, 0.0}, {-20000, 0.0}, {500, 1.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(MediaPlayer::volumeFromHundredthsDb(c.hundredths), c.volume, 1e-3) << c.hundredths;
  }
  // Converting back gives the same whole number for each of these, down to -9000.
  for (int h : {0, -600, -2000, -9000})
    EXPECT_EQ(MediaPlayer::hundredthsDbFromVolume(MediaPlayer::volumeFromHundredthsDb(h)), h);
  // Zero gain maps to the floor, -10000, since no finite decibel value gives 0.
  EXPECT_EQ(MediaPlayer::hundredthsDbFromVolume(0.0), -10000);
}

}  // namespace
}  // namespace lv::test
