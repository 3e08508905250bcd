/*
 * Tests for EffectController, which picks an effect by name, holds its parameters by index,
 * applies it to a picture and previews it on a reduced copy. Each test creates a controller and
 * calls choose() first. It then reads record() to find parameter indices by name, sets values, and
 * calls apply() or preview(). applyCount() tallies every run of the effect, including the runs
 * made for previews.
 */
#include "editor/effect_controller.h"

#include <gtest/gtest.h>

#include <QPainter>

using lv::editor::EffectController;
namespace fx = lv::imaging::effects;

namespace {

// A blue picture with 8-pixel yellow stripes every 16 columns, so a swirl or a scaled preview has
// structure to compare.
QImage pattern(QSize size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  p.fillRect(img.rect(), QColor(20, 40, 200));
  for (int x = 0; x < size.width(); x += 16) p.fillRect(x, 0, 8, size.height(), QColor(230, 200, 30));
  return img;
}

// A linear search of the record's parameters by name; -1 when absent, which the ASSERT_GE checks
// then stop on.
int indexOf(const fx::EffectRec& rec, const QString& name) {
  for (int i = 0; i < int(rec.params.size()); ++i)
    if (rec.params[std::size_t(i)].name == name) return i;
  return -1;
}

}  // namespace

TEST(EffectControllerTest, ChooseAppliesWithDefaultsAndUnknownNamesLeaveNoEffect) {
  EffectController c;
  EXPECT_FALSE(c.choose("NoSuchEffect"));
  EXPECT_FALSE(c.active());
  // Before any successful choose(), apply() returns a null image rather than a copy of its input.
  EXPECT_TRUE(c.apply(pattern({32, 24}), {}).isNull());

  ASSERT_TRUE(c.choose("Invert"));
  const QImage input = pattern({32, 24});
  const QImage out = c.apply(input, input);
  ASSERT_EQ(out.size(), input.size());
  const QColor in = input.pixelColor(3, 3), inv = out.pixelColor(3, 3);
  // Invert is expected per channel as 255 minus the input value, e.g. yellow (230, 200, 30)
  // becomes (25, 55, 225).
  EXPECT_EQ(inv, QColor(255 - in.red(), 255 - in.green(), 255 - in.blue()));
}

TEST(EffectControllerTest, ParametersByIndexAreSetOnlyForTheirKind) {
  EffectController c;
  ASSERT_TRUE(c.choose("Swirl"));
  const fx::EffectRec& rec = *c.record();
  const int centre = indexOf(rec, "Center"), strength = indexOf(rec, "SpiralStrength");
  ASSERT_GE(centre, 0);
  ASSERT_GE(strength, 0);
  EXPECT_EQ(c.point(centre), QPointF(150, 150));
  c.setPoint(centre, {10, 20});
  c.setNumber(centre, 5);    // wrong kind: ignored
  c.setPoint(strength, {1, 1});  // wrong kind: ignored
  c.setNumber(99, 1);        // out of range: ignored
  EXPECT_EQ(c.point(centre), QPointF(10, 20));
  // Still Swirl's default of 10, because the setPoint call on this number parameter was ignored.
  EXPECT_DOUBLE_EQ(c.number(strength), 10);
  c.setNumber(strength, 500);  // clamped to the range
  EXPECT_DOUBLE_EQ(c.number(strength), 70);
}

TEST(EffectControllerTest, PreviewWorksOnAFittedCopyAndKeepsFullSizePoints) {
  EffectController c;
  ASSERT_TRUE(c.choose("Swirl"));
  const int centre = indexOf(*c.record(), "Center");
  const QImage input = pattern({400, 200});
  c.setPoint(centre, {200, 100});
  // A 400 x 200 picture fitted into a 100 x 100 box keeps its aspect: the scale is 0.25, giving
  // 100 x 50.
  const QImage small = c.preview(input, input, {100, 100});
  EXPECT_EQ(small.size(), QSize(100, 50));
  // The centre is scaled only for the preview run; the caller's full-size value comes back
  // unchanged.
  EXPECT_EQ(c.point(centre), QPointF(200, 100));  // put back after the preview
  // The preview looks like the full result scaled down: the swirl stays centred.
  const QImage full = c.apply(input, input).scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double diff = 0;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) {
      const QColor a = small.pixelColor(x, y), b = full.pixelColor(x, y);
      diff += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
  // The mean absolute channel difference over all pixels; 30 of 255 leaves room for scaling and
  // filtering differences.
  const double meanDiff = diff / (3.0 * small.width() * small.height());
  EXPECT_LT(meanDiff, 30.0);
  // A box larger than the picture computes at full size.
  EXPECT_EQ(c.preview(input, input, {1000, 1000}).size(), input.size());
  // Three runs: the small preview, the full apply, and the full-size preview.
  EXPECT_EQ(c.applyCount(), 3);
}
