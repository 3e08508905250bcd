// Transitions from "Input" to "Target" driven by "Progress" (0 to 100).
// Progress 0 and 100 are answered by Effect::output itself (exactly Input,
// exactly the fitted Target); these functions handle everything between.
#include "platform/imaging/effects/effects_ops.h"

#include <QTransform>

#include <cmath>
#include <limits>
#include <vector>
#include <numbers>
#include <utility>

namespace lv::imaging::effects::ops {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Reads a numeric parameter by its Latin-1 name; every transition below goes through it.
double n(const Effect& e, const char* name) { return e.number(QString::fromLatin1(name)); }
// Maps the 0..100 Progress to 0..1 and clamps it, so 150 gives 1 and -10 gives 0.
float progress(const Effect& e) { return std::clamp(float(n(e, "Progress")) / 100.f, 0.f, 1.f); }
// Smoothstep: clamps t, then eases both ends, e.g. t = 0.25 gives 0.0625 × 2.5 = 0.15625 and t =
// 0.5 gives 0.5.
float smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// out = lerp(a, b, m(x, y)) with m in [0, 1].
template <class Mask>
QImage maskBlend(const QImage& a, const QImage& b, Mask m) {
  const int w = a.width();
  // Rows of b are read with a's width and height, so callers pass two pictures of one size; pairOf
  // asks for Target at Input's size for this.
  return renderRows(a.size(), w, [&](int y, QRgb* line) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const float t = m(x, y);
      // Mask values at or past the ends copy the source pixel bit for bit; only the values in
      // between go through the float round trip.
      line[x] = t <= 0.f ? la[x] : t >= 1.f ? lb[x] : pack(lerp(unpack(la[x]), unpack(lb[x]), t));
    }
  });
}

QImage blend(const QImage& a, const QImage& b, float t) {
  // A cross-fade: the same mask value for every pixel.
  return maskBlend(a, b, [t](int, int) { return t; });
}

// The transition inputs: Input, Target fitted to Input's size, and progress in 0..1.
struct Pair {
  QImage in, tg;
  float p;
};
Pair pairOf(const Effect& e) {
  Pair r;
  r.in = input(e);
  // Target is fetched at Input's size so each per-pixel loop can index both pictures with the same
  // coordinates.
  r.tg = target(e, r.in.size());
  r.p = progress(e);
  return r;
}

// Distance from a point to the nearest point of the picture (0 inside), so
// a centre outside the picture starts growing at its edge.
float nearestDistance(float cx, float cy, float w, float h) {
  // Example: centre (-30, 40) on a 100×100 picture gives hypot(30, 0) = 30; any centre inside
  // gives 0.
  return std::hypot(std::max({0.f, -cx, cx - w}), std::max({0.f, -cy, cy - h}));
}

// Soft step: 1 when v < edge - fuzz/2 .. 0 when v > edge + fuzz/2.
float softBelow(float v, float edge, float fuzz) {
  // With no fuzz the mask is a hard step, which also avoids dividing by a zero width.
  if (fuzz <= 1e-6f) return v < edge ? 1.f : 0.f;
  // At v = edge this is 1 - smooth(0.5) = 0.5; it reaches 1 at edge - fuzz/2 and 0 at edge +
  // fuzz/2.
  return 1.f - smooth((v - edge) / fuzz + 0.5f);
}
}  // namespace

QImage FadeTransition(const Effect& e) {
  const Pair s = pairOf(e);
  return blend(s.in, s.tg, s.p);
}

QImage DissolveTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const int seed = int(n(e, "RandomSeed"));
  // Each pixel has a fixed hash for the seed, so once progress passes it the pixel stays on
  // Target; about a fraction p of pixels has switched.
  return maskBlend(s.in, s.tg, [&](int x, int y) { return hash01(x, y, seed) < s.p ? 1.f : 0.f; });
}

QImage BlindTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // The blind count is rounded to a whole number.
  const float blinds = float(std::lround(n(e, "NumberOfBlinds")));
  const float bh = float(s.in.height()) / blinds;
  return maskBlend(s.in, s.tg, [&](int, int y) {
    // Position inside the pixel's blind, 0..1. Example: height 100 with 4 blinds gives bh = 25; y
    // = 30 gives 30.5 / 25 = 1.22, so 0.22, and that row turns once p > 0.22.
    const float local = std::fmod((y + 0.5f) / bh, 1.f);
    return local < s.p ? 1.f : 0.f;
  });
}

QImage CircleTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float cx = float(c.x()), cy = float(c.y()), w = float(s.in.width()), h = float(s.in.height());
  // Distance from the centre to the farthest picture corner, for a centre inside or outside the
  // picture.
  const float far = std::hypot(std::max(std::abs(cx), std::abs(w - cx)), std::max(std::abs(cy), std::abs(h - cy)));
  const float fuzz = float(n(e, "Fuzzy")) * far;
  const float near = nearestDistance(cx, cy, w, h);
  // The soft band lies between radius - fuzz and radius. At p = 0 the radius is near, so no pixel
  // centre is inside; at p = 1 it is far + fuzz, so every pixel is fully Target.
  const float radius = near + s.p * (far - near + fuzz);
  return maskBlend(s.in, s.tg, [&](int x, int y) {
    return softBelow(std::hypot(x + 0.5f - cx, y + 0.5f - cy), radius - fuzz / 2, fuzz);
  });
}

QImage LineTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // Angle is given in degrees.
  const float ang = float(n(e, "Angle")) * kPi / 180.f;
  const float dx = std::cos(ang), dy = std::sin(ang), w = float(s.in.width()), h = float(s.in.height());
  // Position along the direction, 0 at the first corner reached, 1 at the last.
  const float lo = std::min(0.f, dx * w) + std::min(0.f, dy * h);
  // lo and hi are the smallest and largest projections of the picture's corners onto the
  // direction. Angle 0 on a 200 wide picture gives 0 and 200; angle 180 gives -200 and 0.
  const float hi = std::max(0.f, dx * w) + std::max(0.f, dy * h);
  // The floor keeps the division finite for an empty picture.
  const float span = std::max(1e-3f, hi - lo);
  const float fuzz = float(n(e, "Fuzzy"));
  // Here fuzz is a fraction of the span, and the edge runs from 0 to 1 + fuzz, so at p = 1 every v
  // below 1 is fully Target.
  const float edge = s.p * (1.f + fuzz);
  return maskBlend(s.in, s.tg, [&](int x, int y) {
    const float v = ((x + 0.5f) * dx + (y + 0.5f) * dy - lo) / span;
    return softBelow(v, edge - fuzz / 2, fuzz);
  });
}

QImage ShapeTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float cx = float(c.x()), cy = float(c.y());
  // The number of star points is rounded.
  const float points = float(std::lround(n(e, "Points")));
  const int w = s.in.width(), h = s.in.height();
  // Star-shaped distance: the radius varies between 0.5 and 1 with the angle.
  std::vector<float> v(size_t(w) * h);
  // Distances are computed once, on one thread, because their smallest and largest values are
  // needed before any mask value.
  float lo = std::numeric_limits<float>::max(), hi = 0.f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // The factor swings between 0.5 and 1. With 5 points, the direction 0° gives 1 and 36° gives
      // 0.5, which doubles the distance so those pixels are reached later.
      const float star = 0.75f + 0.25f * std::cos(points * std::atan2(dy, dx));
      const float d = std::hypot(dx, dy) / star;
      v[size_t(y) * w + x] = d;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  // The star grows from the nearest pixel to past the farthest one.
  const float fuzz = float(n(e, "Fuzzy")) * (hi - lo + 1.f);
  // The size grows from lo to hi + fuzz + 1, so the pixel at the largest distance lies fully
  // inside at p = 1.
  const float size = lo + s.p * (hi - lo + fuzz + 1.f);
  return maskBlend(s.in, s.tg, [&](int x, int y) {
    return softBelow(v[size_t(y) * w + x], size - fuzz / 2, fuzz);
  });
}

QImage BloodTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const int seed = int(n(e, "RandomSeed"));
  const float h = float(s.in.height()), w = float(s.in.width());
  // k is how much drip lengths differ between columns.
  constexpr float k = 0.6f;
  // The rim height is 0 at both ends and 0.03 of the height at p = 0.5.
  const float edge = 0.03f * std::sin(kPi * s.p);
  return maskBlend(s.in, s.tg, [&](int x, int y) -> float {
    // Drip length per column from smooth noise, so neighbouring columns run together.
    const float c = valueNoise((x + 0.5f) / std::max(1.f, w) * 24.f, 0.5f, seed);
    // At p = 0 the front is at most 0, so nothing is covered; at p = 1 it is 1.6 - 0.6c > 1, so
    // everything is. Example: c = 0.5 and p = 0.5 give 0.8 - 0.3 = 0.5, the top half of that
    // column.
    const float front = s.p * (1.f + k) - k * c;
    const float v = (y + 0.5f) / h;
    if (v < front - edge) return 1.f;
    if (v < front) return 0.5f;  // the dark rim of the drip
    return 0.f;
  });
}

QImage DropTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const int seed = int(n(e, "RandomSeed"));
  const float w = float(s.in.width()), h = float(s.in.height());
  // DropCount drops fit across the width. Example: width 800 and 10 drops give 80-pixel cells.
  const float cell = std::max(1.f, w / float(std::lround(n(e, "DropCount"))));
  return maskBlend(s.in, s.tg, [&](int x, int y) {
    const int gx = int((x + 0.5f) / cell), gy = int((y + 0.5f) / cell);
    float m = 0.f;
    // The mask is the largest soft disc among the drops of the pixel's cell and its eight
    // neighbours.
    for (int j = gy - 1; j <= gy + 1; ++j)
      for (int i = gx - 1; i <= gx + 1; ++i) {
        // Each drop's centre is placed at random inside its cell; the seed offsets +1 and +2 give
        // values independent of the x offset.
        const float dx = (i + hash01(i, j, seed)) * cell, dy = (j + hash01(i, j, seed + 1)) * cell;
        const float start = hash01(i, j, seed + 2) * 0.6f;
        // A drop waits until p reaches its start (0 to 0.6), then grows linearly to full size at p
        // = 1. Example: start 0.3 and p = 0.65 give 0.5.
        const float grow = std::clamp((s.p - start) / (1.f - start), 0.f, 1.f);
        const float radius = grow * cell * 1.5f;
        const float d = std::hypot(x + 0.5f - dx, y + 0.5f - dy);
        // The disc has a 2-pixel soft edge, from radius - 2 (fully Target) to radius (none).
        m = std::max(m, softBelow(d, radius - 1.f, 2.f));
      }
    (void)h;
    return m;
  });
}

QImage BrightTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // First half: Input brightens to white; second half: white settles on Target.
  const bool first = s.p < 0.5f;
  const QImage& src = first ? s.in : s.tg;
  // t climbs 0 to 1 over the first half on Input, then falls 1 to 0 on Target; e.g. p = 0.75 gives
  // 0.5.
  const float t = first ? s.p * 2.f : (1.f - s.p) * 2.f;
  return mapPixels(src, [t](Px p) {
    // Each premultiplied channel moves toward alpha, which is white at that opacity, so channels
    // never exceed alpha.
    return Px{p.r + (p.a - p.r) * t, p.g + (p.a - p.g) * t, p.b + (p.a - p.b) * t, p.a};
  });
}

QImage SaturateTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // The factor passed to saturate is 1 at both ends and 4 at p = 0.5, while the blend itself is
  // eased.
  return saturate(blend(s.in, s.tg, smooth(s.p)), 1.f + 3.f * std::sin(kPi * s.p));
}

QImage SlideTransition(const Effect& e) {
  const Pair s = pairOf(e);
  QPointF d = e.point(QStringLiteral("Direction"));
  // A zero direction means "to the right", which also keeps len from being 0.
  if (d.isNull()) d = QPointF(1, 0);
  const float w = float(s.in.width()), h = float(s.in.height());
  const float len = std::hypot(float(d.x()), float(d.y()));
  const float dx = float(d.x()) / len, dy = float(d.y()) / len;
  // Travel so that Input just leaves along the direction.
  const float travel = std::abs(dx) * w + std::abs(dy) * h;
  const float ox = dx * travel * s.p, oy = dy * travel * s.p;
  const int iw = s.in.width();
  return renderRows(s.in.size(), iw, [&](int y, QRgb* line) {
    for (int x = 0; x < iw; ++x) {
      // Inverse mapping: the output pixel shows the Input point the offset behind it.
      const float ix = x + 0.5f - ox, iy = y + 0.5f - oy;
      if (ix >= 0 && iy >= 0 && ix < w && iy < h) {
        line[x] = sampleClamped(s.in, ix, iy);
      } else {
        // Target sits one full travel behind Input and follows it in. Example: direction (1, 0), w
        // = 400, p = 0.5, x = 100 gives ix = -99.5, so Target is sampled at 300.5.
        line[x] = sampleClamped(s.tg, ix + dx * travel, iy + dy * travel);
      }
    }
  });
}

QImage SwipeTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // An optional picture for the back of the turned page.
  const QImage backSet = e.picture(QStringLiteral("Back"));
  const QPointF corner = e.point(QStringLiteral("CornerPoint")), mouse = e.point(QStringLiteral("MousePoint"));
  float dx = float(mouse.x() - corner.x()), dy = float(mouse.y() - corner.y());
  // When the two points coincide, the page turns diagonally.
  if (std::hypot(dx, dy) < 1e-3f) dx = dy = 1.f;
  const float len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  const float cx = float(corner.x()), cy = float(corner.y()), w = float(s.in.width()), h = float(s.in.height());
  float qmax = 0.f;
  for (const auto& [px, py] : {std::pair{0.f, 0.f}, {w, 0.f}, {0.f, h}, {w, h}})
    qmax = std::max(qmax, (px - cx) * dx + (py - cy) * dy);
  // The fold moves from 0 to just past qmax, so at p = 1 every pixel lies in the lifted part.
  const float fold = s.p * (qmax + 1.f);
  const float deep = float(n(e, "Deep")) / 100.f;
  const QImage back = backSet.isNull() ? QImage() : fitPicture(backSet, s.in.size());
  const int iw = s.in.width();
  return renderRows(s.in.size(), iw, [&](int y, QRgb* line) {
    const auto* li = reinterpret_cast<const QRgb*>(s.in.constScanLine(y));
    const auto* lt = reinterpret_cast<const QRgb*>(s.tg.constScanLine(y));
    for (int x = 0; x < iw; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float q = (px - cx) * dx + (py - cy) * dy;
      if (q < fold) {
        line[x] = lt[x];  // the page is lifted here: the next picture shows
        continue;
      }
      // Beyond twice the fold's distance the turned flap does not reach, so Input shows.
      if (q > 2.f * fold) {
        line[x] = li[x];
        continue;
      }
      // The turned flap: the mirror of the lifted part, seen from behind.
      const float mx = px - 2.f * (q - fold) * dx, my = py - 2.f * (q - fold) * dy;
      // The flap pixel shows the lifted point mirrored across the fold. Example: fold 100 and q =
      // 130 give a point with q = 70. A mirror point outside the picture leaves Input showing.
      if (mx < 0 || my < 0 || mx >= w || my >= h) {
        line[x] = li[x];
        continue;
      }
      // The flap is darkest at the fold and clear at its far edge. Example: Deep 50 gives 0.7 at
      // the fold; the floor keeps the division finite when the fold is near 0.
      const float shade = 1.f - deep * 0.6f * (1.f - (q - fold) / std::max(1e-3f, fold));
      Px f;
      if (!back.isNull()) {
        f = unpack(sampleClamped(back, mx, my));
      } else {
        // No back picture: the paper's back, the picture faintly through it.
        const Px through = unpack(sampleClamped(s.in, mx, my));
        // The paper's back is 85 % white at the pixel's alpha plus 15 % of the picture's colour.
        f = {0.85f * through.a + 0.15f * through.r, 0.85f * through.a + 0.15f * through.g,
             0.85f * through.a + 0.15f * through.b, through.a};
      }
      // Only the colour channels are shaded, so they stay at or below alpha.
      line[x] = pack({f.r * shade, f.g * shade, f.b * shade, f.a});
    }
  });
}

// ---- Warp and blend: lerp(warp(Input, p), warp(Target, 1 - p), p)

QImage SwirlTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float k = float(n(e, "TwistAmount"));
  // The twist on Input grows from 0 to k, while Target starts twisted by -k and unwinds to 0, so
  // each picture is unwarped at its own end.
  return blend(swirlWarp(s.in, c, k * s.p, 1.f, 0.f), swirlWarp(s.tg, c, -k * (1.f - s.p), 1.f, 0.f),
               smooth(s.p));
}

QImage BandedSwirlTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float k = float(n(e, "TwistAmount")), bands = float(n(e, "Frequency"));
  return blend(swirlWarp(s.in, c, k * s.p, 1.f, bands), swirlWarp(s.tg, c, -k * (1.f - s.p), 1.f, bands),
               smooth(s.p));
}

QImage RippleTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float f = float(n(e, "Frequency")), a = float(n(e, "Amplitude"));
  // Two full turns of phase over the transition; Input's amplitude grows while Target's shrinks.
  const float phase = s.p * 4.f * kPi;
  return blend(rippleWarp(s.in, c, a * s.p, f, phase, 1.f), rippleWarp(s.tg, c, a * (1.f - s.p), f, phase, 1.f),
               smooth(s.p));
}

QImage WaveTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const float f = float(n(e, "Frequency")), a = float(n(e, "Amplitude"));
  // One full turn of phase.
  const float phase = s.p * 2.f * kPi;
  return blend(waveWarp(s.in, a * s.p, f, phase), waveWarp(s.tg, a * (1.f - s.p), f, phase), smooth(s.p));
}

namespace {
// Displacement field warp: d(x, y) returns the offset in pixels scaled by k.
template <class Field>
QImage displace(const QImage& img, float k, Field field) {
  return warp(img, [&](float x, float y) {
    const auto [ox, oy] = field(x, y);
    // The output point (x, y) takes the source sample at (x, y) plus k times the field, with the
    // edges clamped.
    return std::pair{x + ox * k, y + oy * k};
  });
}
}  // namespace

QImage WaterTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // Frequency and amplitude scale with the shorter side, so the look does not depend on
  // resolution. Example: side 500 and Amplitude 1 give a 25-pixel amplitude.
  const float side = float(std::max(1, std::min(s.in.width(), s.in.height())));
  const float f = float(n(e, "Frequency")) / side, amp = float(n(e, "Amplitude")) * 0.05f * side;
  const float t = s.p * 2.f * kPi;
  auto field = [&](float x, float y) {
    return std::pair{std::sin(y * f * 1.3f + t) + 0.5f * std::sin((x + y) * f * 0.7f + 2.f * t),
                     std::cos(x * f + t) + 0.5f * std::cos((x - y) * f * 0.9f - t)};
  };
  // The same amplitude goes to both pictures: 0 at the ends and full at p = 0.5.
  const float bell = std::sin(kPi * s.p);
  return blend(displace(s.in, amp * bell, field), displace(s.tg, amp * bell, field), smooth(s.p));
}

QImage WiggleTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const float side = float(std::max(1, std::min(s.in.width(), s.in.height())));
  const float f = float(n(e, "Frequency")), amp = float(n(e, "Amplitude")) * 0.08f * side;
  // Three full turns of phase; the field's second component runs at 0.7 of that speed.
  const float t = s.p * 6.f * kPi;
  auto field = [&](float x, float y) {
    return std::pair{std::sin(y / side * f * kPi + t), std::sin(x / side * f * kPi + t * 0.7f)};
  };
  return blend(displace(s.in, amp * s.p, field), displace(s.tg, amp * (1.f - s.p), field), smooth(s.p));
}

namespace {
QImage crumple(const Effect& e, bool rotate) {
  const Pair s = pairOf(e);
  const int seed = int(n(e, "RandomSeed"));
  const float side = float(std::max(1, std::min(s.in.width(), s.in.height())));
  // There are 8 noise cells across the shorter side, and the amplitude is 0.12 of that side per
  // unit of Amount.
  const float amp = float(n(e, "Amount")) * 0.12f * side, scale = 8.f / side;
  auto field = [&](float x, float y) {
    // Noise in [0, 1) is mapped to [-1, 1), so a displacement has no bias in one direction.
    return std::pair{(valueNoise(x * scale, y * scale, seed) - 0.5f) * 2.f,
                     (valueNoise(x * scale, y * scale, seed + 17) - 0.5f) * 2.f};
  };
  QImage a = displace(s.in, amp * s.p, field), b = displace(s.tg, amp * (1.f - s.p), field);
  if (rotate) {
    const float cx = s.in.width() / 2.f, cy = s.in.height() / 2.f;
    auto turn = [&](const QImage& img, float deg) {
      QTransform inv;
      inv.translate(cx, cy);
      // inv maps output points back to the source, so it rotates by -deg about the centre.
      inv.rotate(-deg);
      inv.translate(-cx, -cy);
      return warp(img, [&](float x, float y) {
        const QPointF q = inv.map(QPointF(x, y));
        return std::pair{float(q.x()), float(q.y())};
      });
    };
    a = turn(a, 180.f * s.p);
    // Input turns from 0 to 180°, while Target starts at -180° and ends upright.
    b = turn(b, -180.f * (1.f - s.p));
  }
  return blend(a, b, smooth(s.p));
}
}  // namespace

QImage CrumpleTransition(const Effect& e) { return crumple(e, false); }
QImage RotateCrumpleTransition(const Effect& e) { return crumple(e, true); }

QImage MagnifyTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float cx = float(c.x()), cy = float(c.y()), m = float(n(e, "Magnification"));
  auto zoom = [&](const QImage& img, float z) {
    // The output point samples the source z times closer to the centre, which enlarges the picture
    // z times.
    return warp(img, [&](float x, float y) { return std::pair{cx + (x - cx) / z, cy + (y - cy) / z}; });
  };
  // Input zooms from 1 to the magnification while Target zooms from it back to 1.
  return blend(zoom(s.in, 1.f + (m - 1.f) * s.p), zoom(s.tg, 1.f + (m - 1.f) * (1.f - s.p)), smooth(s.p));
}

QImage PixelateTransition(const Effect& e) {
  const Pair s = pairOf(e);
  const float fewest = float(n(e, "BlockCount"));
  // The largest block makes BlockCount blocks across the width; it is at least 1 pixel.
  const float largest = std::max(1.f, s.in.width() / fewest);
  // Blocks grow to their largest at the middle, then shrink on Target.
  const float t = 1.f - std::abs(2.f * s.p - 1.f);
  // Example: width 1000 with BlockCount 20 gives largest 50; at p = 0.25, t = 0.5 gives 1 + 49 ×
  // 0.5 = 25.5, rounded to 26.
  const int block = std::max(1, int(std::lround(1.f + (largest - 1.f) * t)));
  // The switch to Target happens between p = 0.4 and 0.6, while the blocks are near their largest.
  const float mix = std::clamp((s.p - 0.4f) / 0.2f, 0.f, 1.f);
  return blend(pixelateBlocks(s.in, block), pixelateBlocks(s.tg, block), mix);
}

QImage BlurTransition(const Effect& e) {
  const Pair s = pairOf(e);
  // A tent, 0 at both ends and 1 at p = 0.5, scales BlurAmount × unit(Input).
  const float sigma = float(n(e, "BlurAmount")) * unit(s.in) * (1.f - std::abs(2.f * s.p - 1.f));
  return blend(gaussianBlur(s.in, sigma), gaussianBlur(s.tg, sigma), smooth(s.p));
}

}  // namespace lv::imaging::effects::ops
