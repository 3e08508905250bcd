// The flat player window on the offscreen platform: opening, pictures and
// framed transitions, the exit button, keys and clicks, closing.
#include "slideshow/flat_player.h"

#include "platform/imaging/effects/effect_registry.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace lv;
using namespace lv::slideshow;

namespace {

// A fake sound that records stop calls in a counter the fixture owns, so the count can still be
// read after the window that owns this object has gone. Because ended is always false, a show
// never ends through its sound.
class CountingSound : public SoundPort {
 public:
  explicit CountingSound(int* stops) : stops_(stops) {}
  void play(const QString&) override { playing_ = true; }
  void stop() override {
    ++*stops_;
    playing_ = false;
  }
  bool isPlaying() const override { return playing_; }
  bool ended() const override { return false; }

 private:
  int* stops_;
  bool playing_ = false;
};

class FlatPlayer : public lv::test::RootTest {
 protected:
  // Saves a single-colour image of the given size under the root and returns its path.
  QString picture(const QString& name, QColor colour, QSize size = QSize(160, 120)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = root.file(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // A player of `rows` on top of `parent_`, shown and started.
  TSSRun1* open(ShowRows rows, ShowSettings settings = {}) {
    settings.show = "Trip";
    auto* w = new TSSRun1(settings, std::move(rows), std::make_unique<CountingSound>(&stops), &parent_);
    closed = std::make_unique<QSignalSpy>(w, &TSSRun1::closed);
    destroyed = std::make_unique<QSignalSpy>(w, &QObject::destroyed);
    w->FormShow();
    return w;
  }
  // Members are destroyed in reverse order, so the spies go before parent_, and parent_ then
  // deletes any window still under it.
  QWidget parent_;
  int stops = 0;
  std::unique_ptr<QSignalSpy> closed, destroyed;
};

TEST_F(FlatPlayer, EscapeClosesAtOnceStopsTheSoundAndReleasesTheWindow) {
  ShowRows rows;
  rows.pictures = {{picture("a.png", Qt::red), " 5", ""}};
  rows.sounds = {"song.mp3"};
  TSSRun1* w = open(rows);
  EXPECT_EQ(w->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->driver().sound().isPlaying());
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(closed->count(), 1);
  EXPECT_GE(stops, 1);
  // Destruction is waited for rather than checked at once, since destroyed need not be sent during
  // the key press itself.
  EXPECT_TRUE(lv::test::waitUntil([&] { return destroyed->count() == 1; }));
}

TEST_F(FlatPlayer, OtherKeysAndClicksCloseOnlyAfterTheEnd) {
  ShowRows rows;
  rows.pictures = {{picture("a.png", Qt::red), " 5", ""}};
  TSSRun1* w = open(rows);
  QTest::keyClick(w, Qt::Key_Space);
  w->Image1Click();
  EXPECT_EQ(closed->count(), 0);
  EXPECT_TRUE(w->isVisible());
  // Calling the timer handler directly moves past the only picture, which is the end of the show.
  w->driver().Timer1Timer();  // past the only picture: the end
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_EQ(closed->count(), 1);
}

TEST_F(FlatPlayer, TheExitButtonSitsBottomRightAndEndsTheShow) {
  ShowSettings s;
  s.pcntScreen = 0;
  TSSRun1* w = open({}, s);
  // The button is 28 by 28 and sits 35 pixels in from the right and bottom. After the resize, 500
  // − 35 = 465 and 300 − 35 = 265.
  EXPECT_EQ(w->ExitBtn->pos(), QPoint(w->width() - 35, w->height() - 35));
  EXPECT_EQ(w->ExitBtn->size(), QSize(28, 28));
  w->resize(500, 300);
  EXPECT_EQ(w->ExitBtn->pos(), QPoint(465, 265));
  QTest::mouseClick(w->ExitBtn, Qt::LeftButton);
  EXPECT_EQ(closed->count(), 1);
}

// Both pictures are larger than the window. Only the second has a transition, and the frame
// settings are checked on it alone.
TEST_F(FlatPlayer, PicturesArriveFittedAndTransitionsCarryTheFrames) {
  const QString transition = imaging::effects::availableEffectNames("Transition").first();
  ShowRows rows;
  rows.pictures = {{picture("a.png", Qt::red, QSize(1600, 1200)), " 5", ""},
                   {picture("b.png", Qt::blue, QSize(1600, 1200)), " 5", transition}};
  ShowSettings s;
  s.pcntScreen = 1;
  s.outerWidth = 6;
  s.innerWidth = 2;
  s.outerColour = 0xFF00FF00;
  s.background = 0xFF102030;
  TSSRun1* w = open(rows, s);
  // Decoded to the window's size at most, not the file's.
  const QImage first = w->picture();
  ASSERT_FALSE(first.isNull());
  EXPECT_LE(first.width(), w->width());
  EXPECT_LE(first.height(), w->height());
  EXPECT_EQ(first.pixel(first.width() / 2, first.height() / 2), 0xFFFF0000u);
  // The first picture has no transition, so even its corner is still plain red.
  EXPECT_EQ(first.pixel(1, 1), 0xFFFF0000u);  // no frames without a transition

  w->driver().Timer1Timer();
  // With the track value set to 100, the centre shows the blue second picture and x = 1 shows the
  // green outer frame.
  w->driver().TrackBar1Change(100);
  const QImage last = w->picture();
  EXPECT_EQ(last.pixel(last.width() / 2, last.height() / 2), 0xFF0000FFu);
  EXPECT_EQ(last.pixel(1, last.height() / 2), 0xFF00FF00u);  // the outer frame

  // The window paints the gradient from the show's colour down to white, and the picture fitted.
  const QImage shot = w->grab().toImage();
  EXPECT_EQ(shot.pixelColor(w->width() / 2, w->height() / 2).rgb(), 0xFF0000FFu);
  // Each double-click moves the fit on: first to OwnSize, then to Stretch.
  w->Image1DblClick();  // own size: larger than the window, so it still covers the centre
  EXPECT_EQ(w->fit(), PictureFit::OwnSize);
  w->Image1DblClick();
  EXPECT_EQ(w->fit(), PictureFit::Stretch);
  w->close();
}

TEST_F(FlatPlayer, TheBackgroundIsAGradientFromTheShowColourToWhite) {
  ShowSettings s;
  s.background = 0xFF0000FF;
  TSSRun1* w = open({}, s);
  const QImage shot = w->grab().toImage();
  // The top row must be nearly pure blue and the bottom row nearly white.
  const QColor top = shot.pixelColor(10, 0), bottom = shot.pixelColor(10, shot.height() - 1);
  EXPECT_LE(top.red(), 5);
  EXPECT_GE(top.blue(), 250);
  EXPECT_GE(bottom.red(), 250);
  EXPECT_GE(bottom.green(), 250);
  w->close();
}

}  // namespace
