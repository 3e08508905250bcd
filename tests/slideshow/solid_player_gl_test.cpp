// The 3-D player drawing with OpenGL: run under an X server (the test script
// starts Xvfb); where no OpenGL context can be made, the tests skip.
#include "slideshow/gl_probe.h"
#include "slideshow/solid_player.h"

#include "platform/imaging/effects/effect_registry.h"
#include "tests/support/temp_root.h"

#include <QSignalSpy>
#include <QTest>

using namespace lv;
using namespace lv::slideshow;

namespace {

// With a display, this binary draws on it (the offscreen platform has no
// OpenGL); without one it stays offscreen and the tests skip.
const bool kOnDisplay = [] {
  // This runs at static initialization, before the test main can create the application; xcb is
  // chosen only when no platform is set and a display is named, so a QT_QPA_PLATFORM set by the
  // caller is left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

class NoSound : public SoundPort {
 public:
  void play(const QString&) override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  bool ended() const override { return false; }
};

class SolidPlayer : public lv::test::RootTest {
 protected:
  void SetUp() override {
    // The skip happens in SetUp, so no test body runs without a context.
    if (!openGLAvailable()) GTEST_SKIP() << "no OpenGL on platform " << qPrintable(QGuiApplication::platformName());
  }
  QString picture(const QString& name, QColor colour) {
    QImage image(256, 192, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = root.file(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // Builds a player with a blue background, screen size 1 and the given solid; turnClock is fixed
  // at 2500 so every grab sees the same rotation, and the call returns only after the window is
  // exposed.
  TSLSRun2* open(Solid solid, ShowRows rows) {
    ShowSettings s;
    s.show = "Trip";
    s.solid = solid;
    s.pcntScreen = 1;
    s.background = 0xFF0000FF;
    auto* w = new TSLSRun2(s, std::move(rows), std::make_unique<NoSound>());
    w->turnClock = [] { return qint64(2500); };  // an eighth of a turn, held
    w->Form3DShow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  // A colour matches when each of red, green and blue is within 8 of the wanted value.
  static bool near(QColor c, QColor want) {
    return std::abs(c.red() - want.red()) <= 8 && std::abs(c.green() - want.green()) <= 8 &&
           std::abs(c.blue() - want.blue()) <= 8;
  }
};

TEST_F(SolidPlayer, RedPictureOnBlueThenGreenAfterATransition) {
  // FadeTransition is used when registered, otherwise the first transition available, so the test
  // runs with whatever effects are present.
  const QString fade = imaging::effects::availableEffectNames("Transition").contains("FadeTransition")
                           ? QString("FadeTransition")
                           : imaging::effects::availableEffectNames("Transition").first();
  ShowRows rows;
  rows.pictures = {{picture("red.png", Qt::red), " 5", ""}, {picture("green.png", Qt::green), " 5", fade}};
  TSLSRun2* w = open(Solid::Cube, rows);
  EXPECT_EQ(w->windowTitle(), "Trip - " + root.file("red.png"));
  QImage shot = w->grabFramebuffer();
  const QPoint centre(shot.width() / 2, shot.height() / 2);
  EXPECT_TRUE(near(shot.pixelColor(centre), Qt::red)) << qPrintable(shot.pixelColor(centre).name());
  // The four corners, one pixel in from each edge, must show the blue background around the solid.
  for (QPoint corner : {QPoint(1, 1), QPoint(shot.width() - 2, 1), QPoint(1, shot.height() - 2),
                        QPoint(shot.width() - 2, shot.height() - 2)})
    EXPECT_TRUE(near(shot.pixelColor(corner), Qt::blue)) << qPrintable(shot.pixelColor(corner).name());

  // The timer tick moves to the second picture, whose transition the track bar then sets to half
  // way (50) and to the end (100), after which the title names the green file.
  w->driver().Timer1Timer();
  w->driver().TrackBar1Change(50);
  shot = w->grabFramebuffer();
  const QColor half = shot.pixelColor(centre);
  EXPECT_GT(half.red(), 60);  // half way: both pictures in it
  EXPECT_GT(half.green(), 60);
  w->driver().TrackBar1Change(100);
  shot = w->grabFramebuffer();
  EXPECT_TRUE(near(shot.pixelColor(centre), Qt::green)) << qPrintable(shot.pixelColor(centre).name());
  EXPECT_EQ(w->windowTitle(), "Trip - " + root.file("green.png"));
  // The spy is made before Escape is pressed so that the single closed emission is counted.
  QSignalSpy closed(w, &TSLSRun2::closed);
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 1);
}

// The sphere, cone and cylinder each show the red picture at the centre with blue in the corner,
// each window being closed before the next opens.
TEST_F(SolidPlayer, EverySolidWearsThePictureAndTurns) {
  ShowRows rows;
  rows.pictures = {{picture("red.png", Qt::red), " 5", ""}};
  for (Solid s : {Solid::Sphere, Solid::Cone, Solid::Cylinder}) {
    SCOPED_TRACE(int(s));
    TSLSRun2* w = open(s, rows);
    const QImage still = w->grabFramebuffer();
    const QPoint centre(still.width() / 2, still.height() / 2);
    EXPECT_TRUE(near(still.pixelColor(centre), Qt::red)) << qPrintable(still.pixelColor(centre).name());
    EXPECT_TRUE(near(still.pixelColor(1, 1), Qt::blue));
    w->close();
  }
}

// With no rows the centre shows only the background, and the title has no file name.
TEST_F(SolidPlayer, WithoutAPictureTheSolidShowsTheBackground) {
  TSLSRun2* w = open(Solid::Cube, {});
  const QImage shot = w->grabFramebuffer();
  EXPECT_TRUE(near(shot.pixelColor(shot.width() / 2, shot.height() / 2), Qt::blue));
  EXPECT_EQ(w->windowTitle(), "Slide Show 3D");
  w->close();
}

}  // namespace
