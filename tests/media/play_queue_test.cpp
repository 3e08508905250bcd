// The media tab's play list, loop and speed rules on a fake player (no
// decoding), and the album show's schedule.
#include "media/album_show.h"
#include "media/play_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace lv::multimedia;

namespace {

// Files "open" when they have a duration; others fail like a missing file.
class FakePlayer : public PlayerPort {
 public:
  std::map<QString, double> durations;
  QStringList opened;  // every successful open, in order
  QString file;        // open now
  bool playing = false;
  double pos = 0, rate = 1;
  std::vector<double> seeks;

  bool open(const QString& path) override {
    close();
    if (!durations.count(path)) {
      error = "\"" + path + "\" cannot be played: No such file or directory";
      return false;
    }
    file = path;
    pos = 0;
    rate = 1;
    opened << path;
    return true;
  }
  QString errorString() const override { return error; }
  void close() override {
    file.clear();
    playing = false;
  }
  bool isOpen() const override { return !file.isEmpty(); }
  void play() override { playing = isOpen(); }
  void pause() override { playing = false; }
  bool isPlaying() const override { return playing; }
  double position() const override { return pos; }
  double duration() const override { return isOpen() ? durations.at(file) : 0; }
  void seek(double s) override {
    seeks.push_back(s);
    pos = s;
  }
  void setRate(double r) override { rate = r; }
  QString error;
};

QStringList files(const QString& stem, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("/m/%1%2.mp3").arg(stem).arg(i, 3, 10, QChar('0'));
  return out;
}

struct Fixture {
  lv::core::AppState state;
  FakePlayer player;
  PlayQueue queue{state, player};
  QStringList started, errors;
  Fixture() {
    queue.onStarted = [this](const QString& path, const QString& error) {
      started << path;
      if (!error.isEmpty()) errors << error;
    };
  }
  void know(const QStringList& paths, double seconds = 10) {
    for (const QString& p : paths) player.durations[p] = seconds;
  }
  // Puts the playing file at `fraction` of its duration.
  void at(double fraction) { player.pos = player.duration() * fraction; }
};

// One event of a run: the playing file's place, then a Timer2 tick or the
// player's end report.
struct Event {
  double fraction;
  bool endReport = false;
};

struct ListCase {
  const char* name;
  int files;
  bool loop;
  std::vector<Event> events;
  std::vector<int> played;  // the files opened, by number
};

TEST(PlayQueue, AdvanceAndLoopTable) {
  const std::vector<ListCase> cases = {
      {"one file loops at 99.5 %", 1, true, {{0.995}}, {0, 0}},
      {"one file does not loop at 99.4 %", 1, true, {{0.994}}, {0}},
      {"one file without Loop stays", 1, false, {{1.0}, {1.0}}, {0}},
      {"three files in order, Loop starts over", 3, true, {{1.0}, {1.0}, {1.0}, {0.5}}, {0, 1, 2, 0}},
      {"three files without Loop stop", 3, false, {{1.0}, {1.0}, {1.0}, {1.0}}, {0, 1, 2}},
      {"a tick before the end moves nothing", 3, false, {{0.5}, {0.99}}, {0}},
      {"the end report advances between ticks", 3, false, {{0.3, true}, {0.2, true}}, {0, 1, 2}},
      {"Loop after the last file's end report", 2, true, {{1.0, true}, {1.0, true}}, {0, 1, 0}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const QStringList list = files("f", c.files);
    f.know(list);
    f.queue.setList(list);
    for (const Event& e : c.events) {
      f.at(e.fraction);
      if (e.endReport)
        f.queue.ended(c.loop);
      else
        f.queue.tick(c.loop);
    }
    QStringList expected;
    for (int i : c.played) expected << list.at(i);
    EXPECT_EQ(f.player.opened, expected);
    EXPECT_EQ(f.started, expected);  // every start went through PlayFile
    EXPECT_TRUE(f.player.playing);
  }
}

TEST(PlayQueue, ListStartsFromEmptyEachTime) {
  Fixture f;
  const QStringList longer = files("long", 5), shorter = files("short", 2);
  f.know(longer + shorter);
  f.queue.setList(longer);
  f.at(1.0);
  f.queue.tick(false);
  f.queue.setList(shorter);
  EXPECT_EQ(f.state.MEDIA_ARR, shorter);
  EXPECT_EQ(f.state.MEDIA_CTN, 1);
  EXPECT_EQ(f.state.MPLAY_CTN, 0);
  EXPECT_EQ(f.state.CURRENT_PATH, shorter.at(0));
  for (int i = 0; i < 6; ++i) {
    f.at(1.0);
    f.queue.tick(false);
  }
  EXPECT_EQ(f.player.opened.mid(2), shorter);  // no file of the longer list comes back

  // An empty list plays nothing, even with Loop, and leaves no file open.
  f.queue.setList({});
  EXPECT_FALSE(f.player.isOpen());
  f.queue.tick(true);
  f.queue.ended(true);
  EXPECT_EQ(f.player.opened.size(), 4);
  EXPECT_TRUE(f.state.MEDIA_ARR.isEmpty());
}

TEST(PlayQueue, LongListPlaysThrough) {
  Fixture f;
  const QStringList list = files("x", 250);
  f.know(list);
  f.queue.setList(list);
  for (int i = 0; i < 260; ++i) f.queue.ended(false);
  EXPECT_EQ(f.player.opened, list);
  EXPECT_EQ(f.state.MPLAY_CTN, 249);
  EXPECT_TRUE(f.state.PLYLSTLOOP_FLG);
}

TEST(PlayQueue, FilesThatCannotBePlayedAreNamedAndPassedOver) {
  Fixture f;
  const QStringList list = {"/m/a.mp3", "/m/missing.mp3", "/m/c.mp3"};
  f.know({list.at(0), list.at(2)});
  f.queue.setList(list);
  f.queue.ended(false);
  EXPECT_EQ(f.player.opened, QStringList({list.at(0), list.at(2)}));
  ASSERT_EQ(f.errors.size(), 1);
  EXPECT_TRUE(f.errors.at(0).contains("missing.mp3"));

  // A list whose first file is missing goes on at once; with Loop, a list
  // of files that all fail stops after one round.
  Fixture g;
  g.know({list.at(2)});
  g.queue.setList({list.at(1), list.at(2)});
  EXPECT_EQ(g.player.opened, QStringList{list.at(2)});
  Fixture h;
  h.queue.setList({list.at(1), "/m/gone.mp3"});
  h.queue.tick(true);
  EXPECT_EQ(h.errors.size(), 4);
  EXPECT_TRUE(h.player.opened.isEmpty());
}

TEST(PlayQueue, FileFromAnotherTabReplacesTheList) {
  Fixture f;
  const QStringList list = files("l", 3);
  f.know(list + QStringList{"/v/one.mp4"});
  f.state.PLAY_MLIST_FLG = true;
  f.queue.setList(list);
  f.state.CURRENT_PATH = "/p/photo.jpg";
  f.queue.playOne("/v/one.mp4");
  EXPECT_FALSE(f.state.PLAY_MLIST_FLG);
  EXPECT_EQ(f.state.CURRENT_PATH, "/p/photo.jpg");
  f.at(1.0);
  f.queue.tick(true);  // loops the file itself, not the old list
  EXPECT_EQ(f.player.opened.mid(1), QStringList({"/v/one.mp4", "/v/one.mp4"}));
}

TEST(PlayQueue, SpeedKeepsThePositionAndTheSliderReachesItsEnd) {
  Fixture f;
  f.know({"/v/minute.mp4"}, 60);
  f.queue.PlayFile("/v/minute.mp4");
  f.player.pos = 20;
  f.queue.setSpeed(Speed::Slower);
  EXPECT_EQ(f.player.rate, 0.5);
  ASSERT_FALSE(f.player.seeks.empty());
  EXPECT_EQ(f.player.seeks.back(), 20);
  EXPECT_EQ(sliderMaximum(60, f.queue.speed()), 120);
  EXPECT_EQ(sliderValue(20, f.queue.speed()), 40);
  EXPECT_EQ(sliderSeconds(120, f.queue.speed()), 60);
  f.queue.setSpeed(Speed::Faster);
  EXPECT_EQ(f.player.rate, 2.0);
  EXPECT_EQ(sliderMaximum(60, f.queue.speed()), 30);
  EXPECT_EQ(sliderSeconds(15, f.queue.speed()), 30);
  // The end test uses the file's own time at every speed.
  f.player.pos = 59.7;
  f.queue.tick(true);
  EXPECT_EQ(f.player.opened.size(), 2);
  EXPECT_EQ(f.queue.speed(), Speed::Normal);  // a new start is at normal speed
  EXPECT_EQ(f.player.rate, 1.0);
}

TEST(AlbumShow, TimesAndSchedule) {
  EXPECT_EQ(showSeconds("3 Seconds"), 3);
  EXPECT_EQ(showSeconds("30 Seconds"), 30);
  EXPECT_EQ(showInterval(showSeconds("30 Seconds")), 32000);
  EXPECT_EQ(showSeconds(""), 0);

  AlbumShow show;
  EXPECT_TRUE(show.next().to.isEmpty());
  show.start({"/p/1.png", "/p/2.png"});
  const AlbumShow::Step a = show.next(), b = show.next(), c = show.next();
  EXPECT_EQ(a.from, "/p/1.png");
  EXPECT_EQ(a.to, "/p/1.png");
  EXPECT_EQ(b.from, "/p/1.png");
  EXPECT_EQ(b.to, "/p/2.png");
  EXPECT_EQ(c.from, "/p/2.png");
  EXPECT_EQ(c.to, "/p/1.png");  // back to the first after the last
}

}  // namespace
