// The run of a show without a window: which picture arrives when and how,
// when sounds start, and when the show ends, on a fake clock and a fake sound.
#include "slideshow/show_run.h"

#include "platform/imaging/effects/effect_registry.h"

#include <gtest/gtest.h>

#include <map>

using namespace lv::slideshow;

namespace {

// Sounds of known lengths on a clock the test moves.
class FakeSound : public SoundPort {
 public:
  explicit FakeSound(const qint64& now) : now_(now) {}
  std::map<QString, qint64> lengths;  // ms; a file not listed cannot be played
  QStringList started;
  int stops = 0;

  void play(const QString& path) override {
    started << path;
    current_ = path;
    startedAt_ = now_;
    playing_ = lengths.count(path) > 0;
  }
  void stop() override {
    ++stops;
    playing_ = false;
  }
  bool isPlaying() const override { return playing_ && !atEnd(); }
  bool ended() const override { return !current_.isEmpty() && (!lengths.count(current_) || atEnd()); }

 private:
  bool atEnd() const { return lengths.count(current_) && now_ - startedAt_ >= lengths.at(current_); }
  const qint64& now_;
  QString current_;
  qint64 startedAt_ = 0;
  bool playing_ = false;
};

QString transition() { return lv::imaging::effects::availableEffectNames("Transition").first(); }

// Runs a show to its end on the fake clock and tells what arrived when.
struct Timeline {
  struct Arrival {
    qint64 at;
    QString picture;  // what is on show once the step is carried out
    bool animated;
  };
  std::vector<Arrival> arrivals;
  std::vector<qint64> intervals;  // ms, start first
  qint64 closedAt = -1;
  QStringList unreadable;
};

class ShowRunTest : public ::testing::Test {
 protected:
  FakeSound sound{now};
  std::map<QString, PictureState> pictureStates;  // paths not listed are Ready
  qint64 now = 0;

  PictureProbe probe() {
    return [this](const QString& p) {
      auto it = pictureStates.find(p);
      return it == pictureStates.end() ? PictureState::Ready : it->second;
    };
  }
  Timeline play(ShowRows rows, ShowRun::Kind kind, int maxTicks = 50) {
    Timeline t;
    ShowRun run(std::move(rows), kind, sound, probe());
    QString onShow;
    auto take = [&](const PlayerStep& s) {
      t.unreadable += s.unreadable;
      if (s.close) {
        t.closedAt = now;
        return false;
      }
      if (s.show) onShow = *s.show;
      const bool animated = !s.transition.isEmpty();
      if (animated) onShow = s.target;
      t.arrivals.push_back({now, onShow, animated});
      t.intervals.push_back(s.intervalMs);
      now += s.intervalMs;
      return true;
    };
    if (!take(run.start())) return t;
    for (int i = 0; i < maxTicks && take(run.tick()); ++i) {
    }
    return t;
  }
  static ShowRows pictures(std::initializer_list<ShowPicture> list) {
    ShowRows r;
    r.pictures = list;
    return r;
  }
};

TEST_F(ShowRunTest, ThreePicturesOfFiveSecondsStayTheirTimeAndThenTheShowCloses) {
  const ShowRows rows = pictures({{"1.jpg", " 5", transition()}, {"2.jpg", " 5", transition()}, {"3.jpg", " 5", ""}});
  const Timeline flat = play(rows, ShowRun::Kind::Flat);
  EXPECT_EQ(flat.intervals, (std::vector<qint64>{9000, 8000, 8000, 8000}));
  ASSERT_EQ(flat.arrivals.size(), 4u);
  EXPECT_EQ(flat.arrivals[0].picture, "1.jpg");
  EXPECT_EQ(flat.arrivals[1].picture, "2.jpg");
  EXPECT_TRUE(flat.arrivals[1].animated);
  EXPECT_EQ(flat.arrivals[2].picture, "3.jpg");
  EXPECT_FALSE(flat.arrivals[2].animated);  // no transition: at once
  EXPECT_EQ(flat.arrivals[3].picture, "3.jpg");  // the extra tick repeats the last
  EXPECT_EQ(flat.closedAt, 33000);

  now = 0;
  const Timeline solid = play(rows, ShowRun::Kind::Solid);
  EXPECT_EQ(solid.intervals, (std::vector<qint64>{10000, 8000, 8000, 8000}));
  EXPECT_EQ(solid.closedAt, 34000);
}

TEST_F(ShowRunTest, PicturesCycleWhileMusicPlaysAndTheShowClosesOneTickAfterItsEnd) {
  sound.lengths["song.mp3"] = 60000;
  ShowRows rows = pictures({{"1.jpg", " 5", ""}, {"2.jpg", " 5", ""}});
  rows.sounds = {"song.mp3"};
  const Timeline t = play(rows, ShowRun::Kind::Flat);
  QStringList seen;
  for (const auto& a : t.arrivals) seen << a.picture;
  EXPECT_EQ(seen, QStringList({"1.jpg", "2.jpg", "1.jpg", "2.jpg", "1.jpg", "2.jpg", "1.jpg", "2.jpg", "2.jpg"}));
  // The song ends at 60 s; the tick at 65 s runs past the last picture, the next closes.
  EXPECT_EQ(t.arrivals.back().at, 65000);
  EXPECT_EQ(t.closedAt, 73000);
  EXPECT_EQ(sound.started, QStringList{"song.mp3"});
}

TEST_F(ShowRunTest, ASecondSoundStartsOnlyAfterTheFirstHasEnded) {
  sound.lengths["a.wav"] = 12000;
  sound.lengths["b.mid"] = 10000;
  ShowRows rows = pictures({{"1.jpg", " 5", ""}});
  rows.sounds = {"a.wav", "b.mid"};
  ShowRun run(rows, ShowRun::Kind::Flat, sound, probe());
  run.start();
  EXPECT_EQ(sound.started, QStringList{"a.wav"});
  EXPECT_EQ(run.mediaCount(), 1);
  now = 9000;
  run.tick();
  EXPECT_EQ(sound.started, QStringList{"a.wav"});  // still playing
  now = 17000;
  run.tick();
  EXPECT_EQ(sound.started, QStringList({"a.wav", "b.mid"}));
  EXPECT_EQ(run.mediaCount(), 2);
  EXPECT_FALSE(run.closeFlag());  // the picture cycles while b.mid plays
  now = 28000;  // b.mid has ended: past the last picture, the end
  run.tick();
  EXPECT_TRUE(run.closeFlag());
  now = 36000;
  EXPECT_TRUE(run.tick().close);
}

TEST_F(ShowRunTest, ASoundThatCannotBePlayedCountsAsEnded) {
  ShowRows rows = pictures({{"1.jpg", " 3", ""}});
  rows.sounds = {"broken.wma", "also.wav"};
  ShowRun run(rows, ShowRun::Kind::Flat, sound, probe());
  run.start();
  run.tick();  // the first is over at once: the second starts
  EXPECT_EQ(sound.started, QStringList({"broken.wma", "also.wav"}));
  EXPECT_TRUE(run.closeFlag());
  EXPECT_TRUE(run.tick().close);
}

TEST_F(ShowRunTest, AnEmptyShowClosesAtALaterTickUnlessMusicPlays) {
  const Timeline silent = play({}, ShowRun::Kind::Flat);
  EXPECT_TRUE(silent.arrivals.front().picture.isEmpty());
  EXPECT_GE(silent.closedAt, 0);
  EXPECT_LE(silent.arrivals.size(), 2u);

  now = 0;
  sound.lengths["song.mp3"] = 5000;
  ShowRows music;
  music.sounds = {"song.mp3"};
  const Timeline t = play(music, ShowRun::Kind::Solid);
  EXPECT_GE(t.closedAt, 5000);  // not before the music is over
  EXPECT_LE(t.closedAt, 5000 + 2 * t.intervals.back());
}

TEST_F(ShowRunTest, PicturesThatCannotBeShownAreSkippedAndNamedOnce) {
  pictureStates["gone.jpg"] = PictureState::Missing;
  pictureStates["bad.jpg"] = PictureState::Unreadable;
  sound.lengths["song.mp3"] = 40000;
  ShowRows rows = pictures({{"1.jpg", " 5", transition()}, {"bad.jpg", " 5", transition()},
                            {"gone.jpg", " 5", transition()}});
  rows.sounds = {"song.mp3"};
  const Timeline t = play(rows, ShowRun::Kind::Flat);
  for (const auto& a : t.arrivals) {
    EXPECT_EQ(a.picture, "1.jpg") << "at " << a.at;  // the one picture that can be shown stays
  }
  EXPECT_GT(t.arrivals.size(), 4u);  // it went round more than once while the song played
  EXPECT_EQ(t.unreadable, QStringList{"bad.jpg"});
}

TEST_F(ShowRunTest, ABlankTimePlaysFiveSecondsAndAnUnknownEffectArrivesAtOnce) {
  const Timeline t = play(pictures({{"1.jpg", " ", ""}, {"2.jpg", "", "No Such Effect"}, {"3.jpg", "12", ""}}),
                          ShowRun::Kind::Flat);
  EXPECT_EQ(t.intervals, (std::vector<qint64>{9000, 8000, 15000, 15000}));
  EXPECT_EQ(t.arrivals[1].picture, "2.jpg");
  EXPECT_FALSE(t.arrivals[1].animated);
  EXPECT_EQ(ShowRun::transitionNamed(" " + transition() + " "), transition());
  EXPECT_EQ(ShowRun::transitionNamed("BoxBlur"), "");  // an effect, but not a transition
}

TEST_F(ShowRunTest, EscapeAlwaysClosesOtherKeysAndClicksOnlyAtTheEnd) {
  ShowRun run(pictures({{"1.jpg", " 5", ""}}), ShowRun::Kind::Flat, sound, probe());
  run.start();
  EXPECT_TRUE(run.closesOnKey(Qt::Key_Escape));
  EXPECT_FALSE(run.closesOnKey(Qt::Key_Space));
  EXPECT_FALSE(run.closesOnClick());
  run.tick();  // past the only picture
  EXPECT_TRUE(run.closesOnKey(Qt::Key_Space));
  EXPECT_TRUE(run.closesOnClick());
}

}  // namespace
