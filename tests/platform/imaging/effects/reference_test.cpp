// Effects checked against an independent computation of what they mean.
#include "effects_test_util.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/effects/pixel_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lv::imaging::effects {
namespace {

using testing::maxDiff;
using testing::pattern;

// Runs the named effect on in with the given numbers and an optional target; each setNumber must
// report success, so a misspelt parameter name fails the test.
QImage run(const char* name, const QImage& in, std::initializer_list<std::pair<const char*, double>> numbers = {},
           const QImage& target = QImage()) {
  auto e = createEffect(name);
  EXPECT_NE(e, nullptr) << name;
  // An unknown name gives a null picture, which the callers' size and pixel checks then reject.
  if (!e) return QImage();
  e->setPicture("Input", in);
  if (!target.isNull()) e->setPicture("Target", target);
  for (const auto& [k, v] : numbers) EXPECT_TRUE(e->setNumber(k, v)) << name << " " << k;
  return e->output();
}

// Reads the stored 32-bit value straight from the scan line; x and y must lie inside the picture,
// which must use a 32-bit format.
QRgb at(const QImage& img, int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]; }
// Rounds to the nearest integer and keeps it in 0..255, e.g. 255.6 gives 255 and -0.4 gives 0.
int clamp8(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

class ReferenceInvert : public ::testing::TestWithParam<QSize> {};

TEST_P(ReferenceInvert, EachChannelBecomesAlphaMinusItself) {
  const QImage in = pattern(GetParam().width(), GetParam().height(), 1, true);
  const QImage out = run("Invert", in);
  ASSERT_EQ(out.size(), in.size());
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      const QRgb p = at(in, x, y), q = at(out, x, y);
      ASSERT_EQ(qAlpha(q), qAlpha(p));
      // On premultiplied pixels inverting a channel gives alpha minus the channel, e.g. alpha 128
      // with red 100 gives 28, and alpha itself is kept.
      ASSERT_EQ(qRed(q), qAlpha(p) - qRed(p));
      ASSERT_EQ(qGreen(q), qAlpha(p) - qGreen(p));
      ASSERT_EQ(qBlue(q), qAlpha(p) - qBlue(p));
    }
  EXPECT_EQ(run("Invert", out), in);  // twice is the identity
}

// The large size is split into bands of rows across threads.
INSTANTIATE_TEST_SUITE_P(Sizes, ReferenceInvert, ::testing::Values(QSize(23, 17), QSize(401, 257)));

class ReferenceSepia : public ::testing::TestWithParam<double> {};

TEST_P(ReferenceSepia, MixesWithTheSepiaMatrix) {
  const double amount = GetParam();
  const QImage in = pattern(21, 13, 2);
  const QImage out = run("Sepia", in, {{"Amount", amount}});
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      const QRgb p = at(in, x, y), q = at(out, x, y);
      const double r = qRed(p), g = qGreen(p), b = qBlue(p);
      // Each sepia channel is capped at 255, then the output moves that fraction of the way from
      // the original channel towards it, so amount 0 keeps the input.
      const double sr = std::min(255.0, 0.393 * r + 0.769 * g + 0.189 * b);
      const double sg = std::min(255.0, 0.349 * r + 0.686 * g + 0.168 * b);
      const double sb = std::min(255.0, 0.272 * r + 0.534 * g + 0.131 * b);
      ASSERT_NEAR(qRed(q), r + (sr - r) * amount, 1.0) << x << "," << y;
      ASSERT_NEAR(qGreen(q), g + (sg - g) * amount, 1.0) << x << "," << y;
      ASSERT_NEAR(qBlue(q), b + (sb - b) * amount, 1.0) << x << "," << y;
      // pattern without varied alpha is opaque, so alpha must stay 255.
      ASSERT_EQ(qAlpha(q), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, ReferenceSepia, ::testing::Values(0.0, 0.25, 0.5, 1.0));

struct ContrastRow {
  double brightness, contrast;
};
class ReferenceContrast : public ::testing::TestWithParam<ContrastRow> {};

TEST_P(ReferenceContrast, LinearAroundMidGrey) {
  const auto [b, c] = GetParam();
  const QImage in = pattern(19, 11, 3);
  const QImage out = run("Contrast", in, {{"Brightness", b}, {"Contrast", c}});
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      const QRgb p = at(in, x, y), q = at(out, x, y);
      // In 0..1 units the channel is scaled around 0.5 by contrast, then shifted by brightness;
      // e.g. contrast 1.5 on 200 gives (0.784 - 0.5) * 1.5 + 0.5 = 0.927, which is 236.
      auto f = [&](int v) { return clamp8(((v / 255.0 - 0.5) * c + 0.5 + b) * 255.0); };
      ASSERT_NEAR(qRed(q), f(qRed(p)), 1);
      ASSERT_NEAR(qGreen(q), f(qGreen(p)), 1);
      ASSERT_NEAR(qBlue(q), f(qBlue(p)), 1);
    }
}

// Contrast 0 flattens every channel to 128 (0.5 * 255 = 127.5, rounded up), and brightness 1
// pushes every channel to 255.
INSTANTIATE_TEST_SUITE_P(Settings, ReferenceContrast,
                         ::testing::Values(ContrastRow{0, 1.5}, ContrastRow{0.2, 1}, ContrastRow{-0.3, 0.5},
                                           ContrastRow{0.1, 2}, ContrastRow{0, 0}, ContrastRow{1, 1}));

TEST(ReferenceNeutral, NeutralAdjustmentsAreTheIdentity) {
  const QImage in = pattern(25, 14, 4, true);
  // The adjustments are allowed 1 of rounding on a picture with varied alpha, while Swirl and
  // Sharpen at zero strength must give the picture back exactly.
  EXPECT_LE(maxDiff(run("Contrast", in, {{"Brightness", 0}, {"Contrast", 1}}), in), 1);
  EXPECT_LE(maxDiff(run("HueAdjust", in, {{"Hue", 0}}), in), 1);
  EXPECT_EQ(run("Swirl", pattern(25, 14, 4), {{"SpiralStrength", 0}}), pattern(25, 14, 4));
  EXPECT_EQ(run("Sharpen", pattern(25, 14, 4), {{"Amount", 0}}), pattern(25, 14, 4));
}

// YIQ chroma of an opaque pixel: hue rotation turns (I, Q) by Hue * 180
// degrees and keeps Y and the chroma length.
struct Yiq {
  double y, i, q;
};
// YIQ coordinates of a pixel, computed from its channels scaled to 0..1.
Yiq yiq(QRgb p) {
  const double r = qRed(p) / 255.0, g = qGreen(p) / 255.0, b = qBlue(p) / 255.0;
  return {0.299 * r + 0.587 * g + 0.114 * b, 0.596 * r - 0.274 * g - 0.322 * b, 0.211 * r - 0.523 * g + 0.312 * b};
}

class ReferenceHue : public ::testing::TestWithParam<double> {};

TEST_P(ReferenceHue, RotatesChromaKeepsLuma) {
  const double hue = GetParam();
  // Muted colours, so the rotated colour stays inside the RGB cube.
  QImage in(16, 16, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) in.setPixel(x, y, qRgb(100 + 4 * x, 160 - 3 * y, 110 + 2 * ((x * y) % 16)));
  const QImage out = run("HueAdjust", in, {{"Hue", hue}});
  int checked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Yiq a = yiq(at(in, x, y)), b = yiq(at(out, x, y));
      ASSERT_NEAR(b.y, a.y, 0.01);
      const double ca = std::hypot(a.i, a.q), cb = std::hypot(b.i, b.q);
      ASSERT_NEAR(cb, ca, 0.015);
      // Near-grey pixels have too little chroma for a stable angle, so they only get the luma and
      // length checks.
      if (ca < 0.06) continue;
      double turn = std::atan2(b.q, b.i) - std::atan2(a.q, a.i);
      const double want = hue * std::numbers::pi;
      // remainder wraps the difference into -π..π, so a turn of 350 degrees checked against a
      // wanted -10 still counts as a match.
      double err = std::remainder(turn - want, 2 * std::numbers::pi);
      ASSERT_NEAR(err, 0.0, 0.12) << x << "," << y;
      ++checked;
    }
  // At least 50 of the 256 pixels must have had enough chroma for the angle check.
  EXPECT_GT(checked, 50);
}

// Hue 1 and -1 both mean 180 degrees, reached from either side.
INSTANTIATE_TEST_SUITE_P(Angles, ReferenceHue, ::testing::Values(0.25, -0.5, 1.0, -1.0, 0.1));

struct PixelateRow {
  int w, h;
  double count;
  int block;
};
class ReferencePixelate : public ::testing::TestWithParam<PixelateRow> {};

TEST_P(ReferencePixelate, BlocksHoldTheirAverage) {
  const auto [w, h, count, block] = GetParam();
  const QImage in = pattern(w, h, 5, true);
  // block is the side of each square the table expects for that BlockCount, e.g. 40 wide with
  // count 8 gives 5; a smaller last block at the right or bottom edge averages only the pixels it
  // holds.
  const QImage out = run("Pixelate", in, {{"BlockCount", count}});
  ASSERT_EQ(out.size(), in.size());
  for (int by = 0; by < h; by += block)
    for (int bx = 0; bx < w; bx += block) {
      long long s[4] = {0, 0, 0, 0}, n = 0;
      for (int y = by; y < std::min(h, by + block); ++y)
        for (int x = bx; x < std::min(w, bx + block); ++x, ++n) {
          const QRgb p = at(in, x, y);
          s[0] += qRed(p), s[1] += qGreen(p), s[2] += qBlue(p), s[3] += qAlpha(p);
        }
      for (int y = by; y < std::min(h, by + block); ++y)
        for (int x = bx; x < std::min(w, bx + block); ++x) {
          const QRgb q = at(out, x, y);
          // Within half a step, plus a tiny margin for the floating-point average, so the mean
          // must be rounded to the nearest value.
          ASSERT_NEAR(qRed(q), double(s[0]) / n, 0.5 + 1e-9) << bx << "," << by;
          ASSERT_NEAR(qGreen(q), double(s[1]) / n, 0.5 + 1e-9);
          ASSERT_NEAR(qBlue(q), double(s[2]) / n, 0.5 + 1e-9);
          ASSERT_NEAR(qAlpha(q), double(s[3]) / n, 0.5 + 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReferencePixelate,
                         ::testing::Values(PixelateRow{40, 31, 8, 5}, PixelateRow{40, 31, 3, 14},
                                           PixelateRow{40, 31, 1, 40}, PixelateRow{7, 5, 1000, 1},
                                           PixelateRow{50, 20, 25, 2}));

// Direct 2-D convolution with a sampled Gaussian, edges clamped.
QImage directGaussian(const QImage& in, double sigma) {
  // The kernel reaches 4 sigma each way, e.g. sigma 1.5 gives radius 6 and 13 weights.
  const int r = int(std::ceil(4 * sigma));
  std::vector<double> k(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-i * i / (2 * sigma * sigma));
  // The weights are normalised to sum to 1, so a flat picture stays flat.
  for (double& v : k) v /= sum;
  QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
  const int w = in.width(), h = in.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
          const QRgb p = at(in, std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
          // The 2-D weight is the product of the column and row weights, because a Gaussian splits
          // into the two directions.
          const double kk = k[i + r] * k[j + r];
          c[0] += kk * qRed(p), c[1] += kk * qGreen(p), c[2] += kk * qBlue(p), c[3] += kk * qAlpha(p);
        }
      out.setPixel(x, y, qRgba(clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), clamp8(c[3])));
    }
  return out;
}

class ReferenceGaussian : public ::testing::TestWithParam<double> {};

TEST_P(ReferenceGaussian, CloseToDirectConvolution) {
  const double sigma = GetParam();
  const QImage in = pattern(72, 60, 6, true);
  // gaussianBlur from the pixel kernels is checked against the slow direct sum.
  const QImage fast = gaussianBlur(in, sigma), slow = directGaussian(in, sigma);
  ASSERT_EQ(fast.size(), in.size());
  // Compare away from the border, where both see the same neighbourhood.
  const int m = int(std::ceil(3 * sigma));
  double total = 0;
  int worst = 0, count = 0;
  for (int y = m; y < in.height() - m; ++y)
    for (int x = m; x < in.width() - m; ++x) {
      const QRgb a = at(fast, x, y), b = at(slow, x, y);
      for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)}) {
        worst = std::max(worst, std::abs(d));
        total += std::abs(d);
        ++count;
      }
    }
  ASSERT_GT(count, 0);
  // At most 4 in any channel and under 1 on average, so an approximation of the Gaussian can still
  // pass.
  EXPECT_LE(worst, 4) << "sigma " << sigma;
  EXPECT_LE(total / count, 1.0) << "sigma " << sigma;
  // And it does blur: the result is far from the noisy input.
  EXPECT_GT(maxDiff(fast, in), 20);
}

INSTANTIATE_TEST_SUITE_P(Sigmas, ReferenceGaussian, ::testing::Values(0.8, 1.5, 3.0, 6.0));

class ReferenceBox : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceBox, EqualsTheWindowMean) {
  const int r = GetParam();
  const QImage in = pattern(29, 23, 7, true);
  // Radius r averages a (2r + 1)-wide square with clamped edges: r = 0 must return the input, and
  // r = 40 reaches past the whole 29x23 picture.
  const QImage out = boxBlur(in, r);
  const int w = in.width(), h = in.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
          const QRgb p = at(in, std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
          c[0] += qRed(p), c[1] += qGreen(p), c[2] += qBlue(p), c[3] += qAlpha(p);
        }
      const double n = double(2 * r + 1) * (2 * r + 1);
      const QRgb q = at(out, x, y);
      ASSERT_NEAR(qRed(q), c[0] / n, 1.0) << x << "," << y;
      ASSERT_NEAR(qGreen(q), c[1] / n, 1.0);
      ASSERT_NEAR(qBlue(q), c[2] / n, 1.0);
      ASSERT_NEAR(qAlpha(q), c[3] / n, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, ReferenceBox, ::testing::Values(0, 1, 3, 10, 40));

// Variance of the green channel only, which falls as blurring smooths out the noise.
double variance(const QImage& img) {
  double s = 0, s2 = 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double v = qGreen(at(img, x, y));
      s += v, s2 += v * v, ++n;
    }
  // The mean of the squares minus the square of the mean.
  return s2 / n - (s / n) * (s / n);
}

TEST(ReferenceBlur, VarianceFallsAsBlurGrows) {
  const QImage in = pattern(200, 150, 8);
  for (const char* name : {"BoxBlur", "GaussianBlur"}) {
    double last = variance(in);
    for (double amount : {0.5, 1.0, 3.0, 10.0}) {
      const double v = variance(run(name, in, {{"BlurAmount", amount}}));
      // Each larger amount must lower the variance again, for both blurs.
      EXPECT_LT(v, last) << name << " " << amount;
      last = v;
    }
  }
}

struct CropRow {
  QPointF a, b;
  QRect expected;  // empty: no picture left
};
class ReferenceCrop : public ::testing::TestWithParam<CropRow> {};

TEST_P(ReferenceCrop, KeepsTheRectangle) {
  const auto& row = GetParam();
  const QImage in = pattern(40, 31, 9, true);
  auto e = createEffect("Crop");
  e->setPicture("Input", in);
  e->setPoint("LeftTop", row.a);
  e->setPoint("RightBottom", row.b);
  const QImage out = e->output();
  // An empty expected rectangle means the corners lie outside the picture or have zero width, and
  // the effect must give a null picture.
  if (row.expected.isEmpty()) {
    EXPECT_TRUE(out.isNull());
  } else {
    EXPECT_EQ(out, in.copy(row.expected));
  }
}

// Corners in any order give the same rectangle, and corners past the picture are cut to it, e.g.
// (30,20) to (100,100) keeps x 30..39 and y 20..30.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ReferenceCrop,
    ::testing::Values(CropRow{{0, 0}, {150, 150}, QRect(0, 0, 40, 31)},
                      CropRow{{5, 3}, {20, 17}, QRect(5, 3, 15, 14)},
                      CropRow{{20, 17}, {5, 3}, QRect(5, 3, 15, 14)},
                      CropRow{{20, 3}, {5, 17}, QRect(5, 3, 15, 14)},
                      CropRow{{30, 20}, {100, 100}, QRect(30, 20, 10, 11)},
                      CropRow{{50, 50}, {60, 60}, QRect()}, CropRow{{7, 7}, {7, 30}, QRect()}));

TEST(ReferenceGenerators, FillWithTheColour) {
  const QImage in = pattern(6, 4, 10);
  auto e = createEffect("Fill");
  e->setPicture("Input", in);
  e->setColour("Color", QColor(10, 200, 30));
  const QImage out = e->output();
  ASSERT_EQ(out.size(), in.size());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(at(out, x, y), qRgb(10, 200, 30));
  // Numbers in 0..1 scale to 0..255 and the colour is premultiplied by alpha: alpha 0.5 gives 128,
  // red 1 gives 128 and green 0.5 gives 64.
  const QImage rgb = run("FillRGB", in, {{"Red", 1}, {"Green", 0.5}, {"Blue", 0}, {"Alpha", 0.5}});
  EXPECT_EQ(at(rgb, 3, 2), qRgba(128, 64, 0, 128));
}

TEST(ReferenceBlend, NormalBlendDrawsTargetOver) {
  const QImage in = pattern(12, 8, 11), t = pattern(12, 8, 12);
  EXPECT_EQ(run("NormalBlend", in, {}, t), t);  // opaque target covers everything
  QImage clear(12, 8, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  // A fully transparent target leaves the input as it was.
  EXPECT_EQ(run("NormalBlend", in, {}, clear), in);
}

TEST(ReferenceColour, MonochromeIsLuminanceTimesColour) {
  const QImage in = pattern(15, 9, 13);
  auto e = createEffect("Monochrome");
  e->setPicture("Input", in);
  e->setColour("Color", QColor(255, 128, 0));
  const QImage out = e->output();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 15; ++x) {
      const QRgb p = at(in, x, y), q = at(out, x, y);
      // Luma weighted 0.299, 0.587 and 0.114, then scaled by each colour channel over 255: green
      // 128 gives about half the luma and blue 0 gives 0.
      const double l = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
      ASSERT_NEAR(qRed(q), l, 1.0);
      ASSERT_NEAR(qGreen(q), l * 128 / 255.0, 1.0);
      ASSERT_EQ(qBlue(q), 0);
    }
}

TEST(ReferenceColour, ColorKeyRemovesOnlyNearColours) {
  QImage in(4, 1, QImage::Format_ARGB32_Premultiplied);
  in.setPixel(0, 0, qRgb(0, 255, 0));
  in.setPixel(1, 0, qRgb(20, 240, 10));
  in.setPixel(2, 0, qRgb(255, 0, 0));
  in.setPixel(3, 0, qRgb(0, 0, 0));
  // At tolerance 0.3 pure green and the nearby (20,240,10) become transparent, while red and black
  // stay fully opaque.
  const QImage out = run("ColorKeyAlpha", in, {{"Tolerance", 0.3}});
  EXPECT_EQ(qAlpha(at(out, 0, 0)), 0);
  EXPECT_EQ(qAlpha(at(out, 1, 0)), 0);
  EXPECT_EQ(at(out, 2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(at(out, 3, 0), qRgb(0, 0, 0));
}

TEST(ReferenceTransitions, FadeHalfwayIsTheMean) {
  const QImage a = pattern(20, 10, 14), b = pattern(20, 10, 15);
  const QImage out = run("FadeTransition", a, {{"Progress", 50}}, b);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const QRgb p = at(a, x, y), q = at(b, x, y), o = at(out, x, y);
      // Progress 50 weights both pictures equally, so each channel is their mean within 1.
      ASSERT_NEAR(qRed(o), (qRed(p) + qRed(q)) / 2.0, 1.0);
      ASSERT_NEAR(qBlue(o), (qBlue(p) + qBlue(q)) / 2.0, 1.0);
    }
}

class ReferenceDissolve : public ::testing::TestWithParam<double> {};

TEST_P(ReferenceDissolve, ShareOfChangedPixelsFollowsProgress) {
  const double p = GetParam();
  // b = a shares a's pixels until a.fill gives a its own copy, so the two fills end up as separate
  // black and white pictures.
  QImage a(100, 100, QImage::Format_ARGB32_Premultiplied), b = a;
  a.fill(qRgb(0, 0, 0));
  b.fill(qRgb(255, 255, 255));
  const QImage out = run("DissolveTransition", a, {{"Progress", p}}, b);
  int changed = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) changed += at(out, x, y) == qRgb(255, 255, 255);
  // The share of white pixels must follow progress within 3 points, e.g. 30 gives about 3000 of
  // the 10000.
  EXPECT_NEAR(changed / 10000.0, p / 100.0, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Progress, ReferenceDissolve, ::testing::Values(10.0, 30.0, 50.0, 90.0));

TEST(ReferenceTransitions, BlindsRevealTheSameShareInEveryBlind) {
  QImage a(10, 50, QImage::Format_ARGB32_Premultiplied), b = a;
  a.fill(qRgb(0, 0, 0));
  b.fill(qRgb(255, 255, 255));
  // 50 rows make 5 blinds of 10 rows, and progress 40 shows the target in the top 4 rows of each
  // blind.
  const QImage out = run("BlindTransition", a, {{"Progress", 40}, {"NumberOfBlinds", 5}}, b);
  for (int blind = 0; blind < 5; ++blind)
    for (int row = 0; row < 10; ++row)
      EXPECT_EQ(at(out, 3, blind * 10 + row), row < 4 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << blind << "," << row;
}

}  // namespace
}  // namespace lv::imaging::effects

namespace lv::imaging::effects {
namespace {

TEST(ReferenceWarps, SwirlLeavesConcentricRingsInPlace) {
  // Colour depends only on the distance to the centre, so turning about the
  // centre changes nothing but bilinear rounding; a checkerboard does change.
  QImage rings(61, 61, QImage::Format_ARGB32_Premultiplied), checks = rings;
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 61; ++x) {
      // Distance from the middle of each pixel to the centre (30.5,30.5), the same point the Swirl
      // is given below.
      const double d = std::hypot(x + 0.5 - 30.5, y + 0.5 - 30.5);
      const int v = clamp8(127.5 + 127.5 * std::cos(d * 0.5));
      rings.setPixel(x, y, qRgb(v, 255 - v, 128));
      // Squares 6 pixels wide, so turning them about the centre moves hard black and white edges.
      checks.setPixel(x, y, ((x / 6 + y / 6) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  for (auto* img : {&rings, &checks}) {
    auto e = createEffect("Swirl");
    e->setPicture("Input", *img);
    e->setPoint("Center", {30.5, 30.5});
    e->setNumber("AspectRatio", 1);
    e->setNumber("SpiralStrength", 40);
    const QImage out = e->output();
    if (img == &rings) {
      EXPECT_LE(maxDiff(out, rings), 12);  // only interpolation between samples
    } else {
      // A difference above 200 means black and white changed places somewhere in the checkerboard.
      EXPECT_GT(maxDiff(out, checks), 200);
    }
  }
}

TEST(ReferenceWarps, MagnifyEnlargesAroundTheCentre) {
  const QImage in = pattern(80, 60, 20);
  auto e = createEffect("Magnify");
  e->setPicture("Input", in);
  e->setPoint("Center", {40, 30});
  e->setNumber("Radius", 0.5);
  e->setNumber("Magnification", 2);
  e->setNumber("AspectRatio", 1);
  const QImage out = e->output();
  // Pixel (40 + 2k) in the lens shows the source at (40 + k): centres at
  // 40.5 + 2k map to 40 + (0.5 + 2k) / 2 = 40.25 + k, between two pixels.
  for (int k = -5; k <= 5; ++k) {
    const QRgb o = at(out, 40 + 2 * k, 30);
    const QRgb a = at(in, 39 + k, 29), b = at(in, 40 + k, 29), c = at(in, 39 + k, 30), d = at(in, 40 + k, 30);
    const double want = (0.25 * 0.25 * qRed(a) + 0.75 * 0.25 * qRed(b) + 0.25 * 0.75 * qRed(c) +
                         0.75 * 0.75 * qRed(d));
    EXPECT_NEAR(qRed(o), want, 1.0) << k;
  }
  EXPECT_EQ(at(out, 0, 0), at(in, 0, 0));  // outside the lens: untouched
}

TEST(ReferenceGeometry, TilerRepeatsTheShrunkPicture) {
  const QImage in = pattern(40, 32, 21);
  const QImage out = run("Tiler", in, {{"HorizontalTileCount", 4}, {"VerticalTileCount", 4}});
  // Four tiles of 10x8 fill the 40x32 output exactly, and each must equal the whole input fitted
  // to a quarter of its width and height.
  const QImage tile = fitPicture(in, QSize(10, 8));
  for (int ty = 0; ty < 4; ++ty)
    for (int tx = 0; tx < 4; ++tx) EXPECT_EQ(out.copy(tx * 10, ty * 8, 10, 8), tile) << tx << "," << ty;
}

TEST(ReferenceTransitions, SlideHalfwayShowsBothHalves) {
  const QImage a = pattern(40, 20, 22), b = pattern(40, 20, 23);
  const QImage out = run("SlideTransition", a, {{"Progress", 50}}, b);
  // Halfway, the input has moved right by half its width, and the target's right half fills the
  // freed left side.
  EXPECT_EQ(out.copy(20, 0, 20, 20), a.copy(0, 0, 20, 20));
  EXPECT_EQ(out.copy(0, 0, 20, 20), b.copy(20, 0, 20, 20));
}

}  // namespace
}  // namespace lv::imaging::effects
