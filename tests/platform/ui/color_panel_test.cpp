/*
 * Drives ColorPanel with synthetic mouse clicks and drags on its square, hue strip and opacity
 * strip, and reads back the colour. The square's horizontal axis runs from white to full colour
 * and its vertical axis from bright to black. colorChanged fires only when the colour really
 * changes, and setColor with a grey keeps the hue already chosen.
 */
#include "platform/ui/color_panel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using lv::ui::ColorPanel;

namespace {

// Maps fractions to a pixel inside r, using width − 1 so that 1.0 lands on the last pixel and not
// one past it. For example, left 10 and width 100 give x = 109 for fx = 1.
QPoint fraction(const QRect& r, double fx, double fy) {
  return {r.left() + int(std::lround(fx * (r.width() - 1))), r.top() + int(std::lround(fy * (r.height() - 1)))};
}

}  // namespace

TEST(ColorPanelTest, PressesInTheSquareAndStripsSetTheColour) {
  ColorPanel panel;
  panel.resize(170, 120);
  EXPECT_EQ(panel.color(), QColor(Qt::white));
  QSignalSpy changed(&panel, &ColorPanel::colorChanged);
  // Each step clicks one part at a fraction of it, then checks every channel within 2, since
  // positions are rounded to whole pixels.
  struct Step {
    const char* what;
    int part;  // 0 square, 1 hue strip, 2 opacity strip
    double fx, fy;
    QRgb expected;
  } steps[] = {
      {"top right at hue 0", 0, 1, 0, qRgba(255, 0, 0, 255)},
      {"bottom left", 0, 0, 1, qRgba(0, 0, 0, 255)},
      {"top left", 0, 0, 0, qRgba(255, 255, 255, 255)},
      {"hue a third down keeps the white", 1, 0.5, 1.0 / 3, qRgba(255, 255, 255, 255)},
      {"then top right is green", 0, 1, 0, qRgba(0, 255, 0, 255)},
      {"opacity at the bottom", 2, 0.5, 1, qRgba(0, 255, 0, 0)},
      {"opacity halfway", 2, 0.5, 0.5, qRgba(0, 255, 0, 128)},
  };
  // Counts the signals expected so far. The hue click on white changes no channel, so it adds
  // nothing and the spy must agree.
  int signals_ = 0;
  for (const Step& s : steps) {
    const QRect r = s.part == 0 ? panel.quadRect() : s.part == 1 ? panel.hueRect() : panel.alphaRect();
    const QRgb before = panel.color().rgba();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, fraction(r, s.fx, s.fy));
    const QColor c = panel.color();
    EXPECT_NEAR(qRed(c.rgba()), qRed(s.expected), 2) << s.what;
    EXPECT_NEAR(qGreen(c.rgba()), qGreen(s.expected), 2) << s.what;
    EXPECT_NEAR(qBlue(c.rgba()), qBlue(s.expected), 2) << s.what;
    EXPECT_NEAR(qAlpha(c.rgba()), qAlpha(s.expected), 2) << s.what;
    if (c.rgba() != before) ++signals_;
    EXPECT_EQ(changed.size(), signals_) << s.what;  // a signal for each real change only
  }
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_EQ(changed.last().at(0).value<QColor>(), panel.color());

  // A press beside the parts, or with another button, changes nothing.
  const QColor kept = panel.color();
  // Three pixels left of the hue strip falls in the gap between the parts.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.hueRect().left() - 3, 5));
  QTest::mouseClick(&panel, Qt::RightButton, {}, fraction(panel.quadRect(), 0, 1));
  EXPECT_EQ(panel.color(), kept);
}

TEST(ColorPanelTest, DragFollowsThePointerAndSetColorKeepsTheHueOfGreys) {
  ColorPanel panel;
  panel.resize(170, 120);
  const QRect q = panel.quadRect();
  panel.setColor(QColor(0, 0, 255));
  EXPECT_EQ(panel.color(), QColor(0, 0, 255));
  QTest::mousePress(&panel, Qt::LeftButton, {}, fraction(q, 1, 0));
  // Built by hand so that the move carries a held left button; it lands 30 pixels beyond the
  // square's bottom-left corner.
  QMouseEvent move(QEvent::MouseMove, QPointF(fraction(q, 0, 1)) + QPointF(-30, 30), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panel, &move);  // beyond the square: held at its corner
  EXPECT_EQ(panel.color(), QColor(Qt::black));
  QTest::mouseRelease(&panel, Qt::LeftButton, {}, fraction(q, 0, 1));

  // Grey has no hue of its own: the panel's blue stays for the next pick.
  panel.setColor(QColor(128, 128, 128));
  EXPECT_EQ(panel.color(), QColor(128, 128, 128));
  QTest::mouseClick(&panel, Qt::LeftButton, {}, fraction(q, 1, 0));
  EXPECT_EQ(panel.color(), QColor(0, 0, 255));
  QSignalSpy changed(&panel, &ColorPanel::colorChanged);
  // Setting the colour it already has emits nothing.
  panel.setColor(QColor(0, 0, 255));
  EXPECT_TRUE(changed.isEmpty());
}
