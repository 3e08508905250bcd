/*
 * Tests the editor's geometry helpers: rotation and rotated sizes, flips, fitting a picture
 * centred into a box with transparent bands, reading a leading integer from a size field, and
 * keeping width and height coupled to the picture's aspect. corners() and solid() build small
 * inputs whose pixels show where each part ends up.
 */
#include "editor/geometry.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace lv::editor;

namespace {

// 2 x 2 with four different corners.
QImage corners() {
  // Four distinct corner colours, so the corner each colour reaches shows which transform was
  // applied.
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixelColor(0, 0, Qt::red);
  img.setPixelColor(1, 0, Qt::green);
  img.setPixelColor(0, 1, Qt::blue);
  img.setPixelColor(1, 1, Qt::yellow);
  return img;
}

QImage solid(QSize s) {
  QImage img(s, QImage::Format_ARGB32);
  img.fill(Qt::red);
  return img;
}

}  // namespace

TEST(Geometry, RotationSizes) {
  // Quarter turns swap the sides. At 45 degrees a 100 x 50 box needs (100 + 50) x cos 45 = 106.07,
  // cut to 106 on both sides.
  struct Case { double deg; QSize size; } cases[] = {
      {0, {100, 50}}, {90, {50, 100}}, {180, {100, 50}}, {270, {50, 100}},
      {360, {100, 50}}, {45, {106, 106}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rotatedSize({100, 50}, c.deg), c.size) << c.deg;
    EXPECT_EQ(rotatePicture(solid({100, 50}), c.deg).size(), c.size) << c.deg;
  }
  const QImage r45 = rotatePicture(solid({100, 50}), 45);
  EXPECT_EQ(qAlpha(r45.pixel(0, 0)), 0);                       // a transparent corner
  EXPECT_EQ(r45.pixelColor(53, 53).red(), 255);                // the picture in the middle
  // A null picture stays null instead of becoming an empty rotated canvas.
  EXPECT_TRUE(rotatePicture(QImage(), 30).isNull());
}

TEST(Geometry, QuarterTurnIsClockwise) {
  const QImage r = rotatePicture(corners(), 90);
  ASSERT_EQ(r.size(), QSize(2, 2));
  EXPECT_EQ(r.pixelColor(1, 0), QColor(Qt::red));   // top-left went to top-right
  EXPECT_EQ(r.pixelColor(0, 0), QColor(Qt::blue));  // bottom-left went to top-left
}

TEST(Geometry, FlipBothWays) {
  // false mirrors left to right, true mirrors top to bottom.
  const QImage lr = flipPicture(corners(), false);
  EXPECT_EQ(lr.pixelColor(0, 0), QColor(Qt::green));
  EXPECT_EQ(lr.pixelColor(0, 1), QColor(Qt::yellow));
  const QImage tb = flipPicture(corners(), true);
  EXPECT_EQ(tb.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(tb.pixelColor(1, 0), QColor(Qt::yellow));
}

TEST(Geometry, FitIntoSizeKeepsTheWholePictureCentred) {
  // 640 x 480 into 200 x 200 scales by 200 / 640 = 0.3125 to 200 x 150, leaving (200 - 150) / 2 =
  // 25 transparent rows above and below, so rows 25 to 174 are picture.
  const QImage a = fitIntoSize(solid({640, 480}), 200, 200);
  ASSERT_EQ(a.size(), QSize(200, 200));
  EXPECT_EQ(qAlpha(a.pixel(100, 24)), 0);     // the 25-row band above
  EXPECT_EQ(qAlpha(a.pixel(100, 25)), 255);   // the picture, 150 rows high
  EXPECT_EQ(qAlpha(a.pixel(100, 174)), 255);
  EXPECT_EQ(qAlpha(a.pixel(100, 175)), 0);    // the band below
  // 100 x 50 scales up by 4 to 400 x 200, with 100-row bands, so rows 100 to 299 are picture.
  const QImage b = fitIntoSize(solid({100, 50}), 400, 400);
  EXPECT_EQ(qAlpha(b.pixel(200, 99)), 0);
  EXPECT_EQ(qAlpha(b.pixel(200, 100)), 255);  // scaled up to 400 x 200, centred
  EXPECT_EQ(qAlpha(b.pixel(200, 299)), 255);
  EXPECT_EQ(qAlpha(b.pixel(200, 300)), 0);
  // A zero or negative side, or a box too large, gives a null image.
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 100000}})
    EXPECT_TRUE(fitIntoSize(solid({10, 10}), w, h).isNull()) << w << "x" << h;
}

TEST(Geometry, SizeFieldsAndCoupling) {
  struct Text { const char* text; int value; } texts[] = {
      {"480", 480}, {"12ab", 12}, {"", 0}, {"ab", 0}, {" 7 ", 7}, {"99999999999999", 1000000000}};
  for (const auto& t : texts) EXPECT_EQ(leadingInt(t.text), t.value) << t.text;
  EXPECT_EQ(coupledWidth(480, 640, 480), 640);
  // The other side follows the aspect: 300 x 640 / 480 = 400 and 400 x 480 / 640 = 300.
  EXPECT_EQ(coupledWidth(300, 640, 480), 400);
  EXPECT_EQ(coupledHeight(400, 640, 480), 300);
  // A zero picture side means there is nothing to couple to, and -1 is returned.
  EXPECT_EQ(coupledWidth(300, 0, 480), -1);  // no picture: no coupling
  EXPECT_EQ(coupledHeight(300, 640, 0), -1);
}
