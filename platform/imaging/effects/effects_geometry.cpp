// Distortions (inverse maps with bilinear sampling), geometry and tiling.
#include "platform/imaging/effects/effects_ops.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <utility>

namespace lv::imaging::effects::ops {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Reads a number parameter by its Latin-1 name.
double n(const Effect& e, const char* name) { return e.number(QString::fromLatin1(name)); }
QPointF centreOf(const Effect& e) { return e.point(QStringLiteral("Center")); }
// At least 1, so divisions by it stay finite for an empty picture.
float shortSide(const QImage& img) { return float(std::max(1, std::min(img.width(), img.height()))); }

// Radial inverse map: for a point at (stretched) distance r from the centre,
// scale(r) says how far out its source lies (1 = unchanged).
template <class Scale>
QImage radialWarp(const QImage& img, QPointF c, float aspect, Scale scale) {
  // Horizontal distance is divided by aspect before measuring r and multiplied back after, so the
  // effect area is an ellipse; scale 0.5 shows the source halfway to the centre, a two-fold
  // magnification.
  const float cx = float(c.x()), cy = float(c.y());
  return warp(img, [&](float x, float y) {
    const float dx = (x - cx) / aspect, dy = y - cy;
    const float k = scale(std::hypot(dx, dy));
    return std::pair{cx + dx * k * aspect, cy + dy * k};
  });
}
}  // namespace

QImage swirlWarp(const QImage& img, QPointF c, float strength, float aspect, float bands) {
  // The swirl covers a circle of half the short side; points outside keep their own position.
  const float radius = 0.5f * shortSide(img);
  const float cx = float(c.x()), cy = float(c.y());
  return warp(img, [&](float x, float y) {
    const float dx = (x - cx) / aspect, dy = y - cy;
    const float r = std::hypot(dx, dy) / radius;
    if (r >= 1.f) return std::pair{x, y};
    // The angle is largest at the centre and falls quadratically to 0 at the rim: strength 10 at r
    // 0.5 gives 1 × 0.25 = 0.25 radians.
    float ang = strength * 0.1f * (1.f - r) * (1.f - r);
    // With bands the angle changes sign in rings; Swirl passes 0 to switch this off.
    if (bands > 0.f) ang *= std::cos(r * bands * kPi);
    const float cs = std::cos(ang), sn = std::sin(ang);
    return std::pair{cx + (dx * cs - dy * sn) * aspect, cy + dx * sn + dy * cs};
  });
}

QImage rippleWarp(const QImage& img, QPointF c, float amplitude, float frequency, float phase,
                  float aspect) {
  const float side = shortSide(img);
  // Amplitude 1 moves the source radius by up to 5% of the short side.
  const float amp = amplitude * 0.05f * side;
  return radialWarp(img, c, aspect, [&](float r) {
    // Near the centre the scale is fixed at 1, so the division by r stays away from zero.
    if (r < 1e-3f) return 1.f;
    const float rr = r + amp * std::sin(frequency * r / side * 2.f + phase);
    // The source radius is kept non-negative so it never passes through the centre, then divided
    // by r to become a scale.
    return std::max(0.f, rr) / r;
  });
}

QImage waveWarp(const QImage& img, float amplitude, float frequency, float phase) {
  const float side = shortSide(img);
  // Amplitude 1 shifts rows by up to 10% of the short side; Frequency 1 gives half a cycle per
  // short side of height.
  const float amp = amplitude * 0.1f * side;
  return warp(img, [&](float x, float y) {
    return std::pair{x + amp * std::sin(frequency * y / side * kPi + phase), y};
  });
}

QImage Swirl(const Effect& e) {
  return swirlWarp(input(e), centreOf(e), float(n(e, "SpiralStrength")), float(n(e, "AspectRatio")), 0.f);
}

QImage BandedSwirl(const Effect& e) {
  return swirlWarp(input(e), centreOf(e), float(n(e, "SpiralStrength")), float(n(e, "AspectRatio")),
                   float(n(e, "Bands")));
}

QImage Bands(const Effect& e) {
  const QImage in = input(e);
  const float density = float(n(e, "BandDensity")), intensity = float(n(e, "BandIntensity"));
  const float h = float(in.height());
  const QImage src = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  const int w = src.width();
  return renderRows(src.size(), w, [&](int y, QRgb* line) {
    // wave runs 0..1 once per 1/density of the height; Density 2 with Intensity 0.5 gives two
    // darkest stripes at k 0.5.
    const float wave = 0.5f * (1.f + std::sin((y + 0.5f) / h * density * 2.f * kPi));
    const float k = 1.f - intensity * wave;
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const Px p = unpack(from[x]);
      // Only colour is scaled, so alpha stays as it was.
      line[x] = pack({p.r * k, p.g * k, p.b * k, p.a});
    }
  });
}

QImage Magnify(const Effect& e) {
  const QImage in = input(e);
  // Inside the disc the source is sampled at 1/mag of the distance, enlarging it mag times with a
  // hard edge.
  const float radius = float(n(e, "Radius")) * shortSide(in), mag = float(n(e, "Magnification"));
  return radialWarp(in, centreOf(e), float(n(e, "AspectRatio")),
                    [&](float r) { return r < radius ? 1.f / mag : 1.f; });
}

QImage SmoothMagnify(const Effect& e) {
  const QImage in = input(e);
  const float inner = float(n(e, "InnerRadius")) * shortSide(in);
  // Outer is kept just above inner so the blend below never divides by zero.
  const float outer = std::max(inner + 1e-3f, float(n(e, "OuterRadius")) * shortSide(in));
  const float mag = float(n(e, "Magnification"));
  return radialWarp(in, centreOf(e), float(n(e, "AspectRatio")), [&](float r) {
    if (r <= inner) return 1.f / mag;
    if (r >= outer) return 1.f;
    float t = (r - inner) / (outer - inner);
    // A smoothstep eases the scale from 1/mag at the inner radius to 1 at the outer one.
    t = t * t * (3.f - 2.f * t);
    return 1.f / mag + (1.f - 1.f / mag) * t;
  });
}

QImage Pinch(const Effect& e) {
  const QImage in = input(e);
  const float radius = std::max(1e-3f, float(n(e, "Radius")) * shortSide(in));
  const float strength = float(n(e, "Strength"));
  return radialWarp(in, centreOf(e), float(n(e, "AspectRatio")), [&](float r) {
    if (r >= radius) return 1.f;
    const float t = 1.f - r / radius;
    // The scale is 1 + strength at the centre and 1 at the radius: strength 1 at half the radius
    // gives 1.25.
    return 1.f + strength * t * t;
  });
}

QImage Ripple(const Effect& e) {
  return rippleWarp(input(e), centreOf(e), float(n(e, "Amplitude")), float(n(e, "Frequency")),
                    float(n(e, "Phase")), float(n(e, "AspectRatio")));
}

QImage Wave(const Effect& e) {
  return waveWarp(input(e), float(n(e, "Amplitude")), float(n(e, "Frequency")), float(n(e, "Phase")));
}

QImage Wrap(const Effect& e) {
  const QImage in = input(e);
  const float amount = float(n(e, "Amount"));
  const float half = in.width() / 2.f;
  // Seen from the front, a point at angle phi on the cylinder lies at sin(phi).
  QImage warped = warp(in, [&](float x, float y) {
    const float u = std::clamp((x - half) / half, -1.f, 1.f);
    // Amount blends a flat map with the cylinder's arcsine: u 0.5 and amount 1 sample at
    // asin(0.5)/(pi/2) = 1/3.
    const float src = u + (std::asin(u) / (kPi / 2) - u) * amount;
    return std::pair{half + src * half, y};
  });
  const int w = warped.width();
  parallelRows(warped.height(), w, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      auto* line = reinterpret_cast<QRgb*>(warped.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const float u = std::clamp((x + 0.5f - half) / half, -1.f, 1.f);
        // Shading falls from 1 at the middle to 1 - 0.6 × amount at the sides, 0.4 when amount is
        // 1.
        const float k = 1.f - amount * 0.6f * (1.f - std::sqrt(1.f - u * u));
        const Px p = unpack(line[x]);
        line[x] = pack({p.r * k, p.g * k, p.b * k, p.a});
      }
    }
  });
  return warped;
}

// ---- Geometry

namespace {
QImage transformed(const QImage& in, const QTransform& forward) {
  bool invertible = false;
  // warp needs the source point for each output pixel, so the forward transform is inverted; a
  // singular one, such as a zero scale, yields a transparent picture of Input's size.
  const QTransform inv = forward.inverted(&invertible);
  if (!invertible) {
    QImage out = newPicture(in.size());
    out.fill(Qt::transparent);
    return out;
  }
  return warp(
      in,
      [&](float x, float y) {
        const QPointF s = inv.map(QPointF(x, y));
        return std::pair{float(s.x()), float(s.y())};
      },
      true);
}
}  // namespace

QImage AffineTransform(const Effect& e) {
  const QPointF c = centreOf(e);
  QTransform t;
  // A point is shifted by -Center, scaled, rotated by Rotation degrees, then shifted back, so both
  // act about Center.
  t.translate(c.x(), c.y());
  t.rotate(n(e, "Rotation"));
  t.scale(n(e, "ScaleX"), n(e, "ScaleY"));
  t.translate(-c.x(), -c.y());
  return transformed(input(e), t);
}

QImage Crop(const Effect& e) {
  const QImage in = input(e);
  const QPointF a = e.point(QStringLiteral("LeftTop")), b = e.point(QStringLiteral("RightBottom"));
  // Min and max let the corners come in either order; QRect's bottom-right is inclusive, so
  // (10.4,20) and (50,60) give a 40x40 rectangle, then clipped to the picture.
  const QRect r = QRect(QPoint(int(std::lround(std::min(a.x(), b.x()))), int(std::lround(std::min(a.y(), b.y())))),
                        QPoint(int(std::lround(std::max(a.x(), b.x()))) - 1,
                               int(std::lround(std::max(a.y(), b.y()))) - 1))
                      .intersected(in.rect());
  // An empty rectangle gives a null picture, not one of Input's size.
  if (r.isEmpty()) return QImage();
  return in.copy(r);
}

QImage PerspectiveTransform(const Effect& e) {
  const QImage in = input(e);
  QPolygonF from, to;
  from << QPointF(0, 0) << QPointF(in.width(), 0) << QPointF(in.width(), in.height())
       << QPointF(0, in.height());
  to << e.point(QStringLiteral("TopLeft")) << e.point(QStringLiteral("TopRight"))
     << e.point(QStringLiteral("BottomRight")) << e.point(QStringLiteral("BottomLeft"));
  QTransform t;
  // The picture's corners go to the four points; a quad Qt cannot map yields a transparent
  // picture.
  if (!QTransform::quadToQuad(from, to, t)) {
    QImage out = newPicture(in.size());
    out.fill(Qt::transparent);
    return out;
  }
  return transformed(in, t);
}

// ---- Tiles

QImage Tiler(const Effect& e) {
  const QImage in = input(e);
  const int nx = std::max(1, int(std::lround(n(e, "HorizontalTileCount"))));
  const int ny = std::max(1, int(std::lround(n(e, "VerticalTileCount"))));
  // Ceiling division makes the tiles cover the width: 100 px in 3 tiles gives 34 px each.
  const int tw = std::max(1, (in.width() + nx - 1) / nx), th = std::max(1, (in.height() + ny - 1) / ny);
  const QImage tile = fitPicture(in, QSize(tw, th));
  // Offsets are fractions of a tile: 0.5 with a 34 px tile gives 17.
  const int ox = int(std::lround(n(e, "HorizontalOffset") * tw)) % tw;
  const int oy = int(std::lround(n(e, "VerticalOffset") * th)) % th;
  const int w = in.width();
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* src = reinterpret_cast<const QRgb*>(tile.constScanLine((y + oy) % th));
    // Pixels repeat with the tile's period, so the last tile may be cut at the picture's edge.
    for (int x = 0; x < w; ++x) line[x] = src[(x + ox) % tw];
  });
}

}  // namespace lv::imaging::effects::ops
