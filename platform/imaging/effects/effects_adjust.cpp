// Blurs, colour operations, colour adjustments, blends and generators.
#include "platform/imaging/effects/effects_ops.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace lv::imaging::effects::ops {

// Every operation reads its source from the "Input" parameter, which Effect::picture hands back as
// premultiplied ARGB32, or null when unset.
QImage input(const Effect& e) { return e.picture(QStringLiteral("Input")); }
// The "Target" picture is scaled to the given size, normally Input's, so both can be combined
// pixel by pixel; an unset target comes back transparent.
QImage target(const Effect& e, QSize size) { return fitPicture(e.picture(QStringLiteral("Target")), size); }
// One hundredth of the shorter side, never below 0.01, so size parameters act as percentages of
// the picture: an 800x600 picture gives 6 px per unit, and BlurAmount 5 means 30 px.
float unit(const QImage& img) { return std::max(0.01f, std::min(img.width(), img.height()) / 100.0f); }
// QColor channels are straight, so they are premultiplied here before they meet premultiplied
// pixels.
Px colourPx(const QColor& c) {
  return premultiply({float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())});
}

namespace {
double n(const Effect& e, const char* name) { return e.number(QString::fromLatin1(name)); }

// Saturation change around the luminance of each pixel.
Px saturatePx(Px p, float amount) {
  // Amount 1 keeps the pixel, 0 gives the grey of its luminance, and above 1 pushes channels away
  // from it: r 0.8 with l 0.5 and amount 2 gives 1.1, so callers must clamp.
  const float l = luma(p);
  return {l + (p.r - l) * amount, l + (p.g - l) * amount, l + (p.b - l) * amount, p.a};
}
}  // namespace

QImage saturate(const QImage& img, float amount) {
  return mapPixels(img, [amount](Px p) {
    Px s = saturatePx(p, amount);
    // A premultiplied channel may not exceed alpha, so each channel is clamped to [0, a].
    s.r = std::clamp(s.r, 0.f, p.a);
    s.g = std::clamp(s.g, 0.f, p.a);
    s.b = std::clamp(s.b, 0.f, p.a);
    return s;
  });
}

// ---- Blur

QImage BoxBlur(const Effect& e) {
  const QImage in = input(e);
  // The radius is rounded to whole pixels, so amounts under half a pixel give radius 0.
  return boxBlur(in, int(std::lround(n(e, "BlurAmount") * unit(in))));
}

QImage GaussianBlur(const Effect& e) {
  const QImage in = input(e);
  return gaussianBlur(in, n(e, "BlurAmount") * unit(in));
}

QImage DirectionalBlur(const Effect& e) {
  const QImage in = input(e);
  // len is the half-length of the streak in pixels; samples run from -len to +len along the angle.
  const float len = float(n(e, "BlurAmount")) * unit(in);
  // Under half a pixel the streak would cover no neighbour, so the input is returned as it is.
  if (len < 0.5f) return in;
  const float ang = float(n(e, "Angle")) * std::numbers::pi_v<float> / 180.f;
  const float dx = std::cos(ang), dy = std::sin(ang);
  // About two samples per pixel of streak: len 10 gives 21 taps; len 100 would give 201 and is
  // capped at 64.
  const int taps = std::clamp(int(std::ceil(2 * len)) + 1, 3, 64);
  const int w = in.width();
  return renderRows(in.size(), w * taps, [&](int y, QRgb* line) {
    for (int x = 0; x < w; ++x) {
      Px s;
      for (int i = 0; i < taps; ++i) {
        // t steps evenly from -len at i = 0 to +len at i = taps - 1, which needs taps of at least
        // 2.
        const float t = -len + 2 * len * i / (taps - 1);
        const Px p = unpack(sampleClamped(in, x + 0.5f + t * dx, y + 0.5f + t * dy));
        s = {s.r + p.r, s.g + p.g, s.b + p.b, s.a + p.a};
      }
      // Averaging premultiplied values weights each sample's colour by its alpha, so transparent
      // samples add no colour.
      line[x] = pack({s.r / taps, s.g / taps, s.b / taps, s.a / taps});
    }
  });
}

QImage RadialBlur(const Effect& e) {
  const QImage in = input(e);
  const QPointF c = e.point(QStringLiteral("Center"));
  const float amount = float(n(e, "BlurAmount"));
  if (amount <= 0.f) return in;
  const float cx = float(c.x()), cy = float(c.y());
  // far is the distance from Center to the farthest corner: for 200x100 and Center (50,50) it is
  // hypot(150, 50) ≈ 158.1.
  const float far = std::hypot(float(std::max(cx, in.width() - cx)), float(std::max(cy, in.height() - cy)));
  // Roughly one sample per pixel on the longest streak: far 158.1 with amount 0.2 gives ceil(31.6)
  // + 1 = 33 taps.
  const int taps = std::clamp(int(std::ceil(far * amount)) + 1, 2, 64);
  const int w = in.width();
  return renderRows(in.size(), w * taps, [&](int y, QRgb* line) {
    for (int x = 0; x < w; ++x) {
      const float vx = x + 0.5f - cx, vy = y + 0.5f - cy;
      Px s;
      for (int i = 0; i < taps; ++i) {
        // k falls from 1 to 1 - amount, so samples lie between the pixel and the centre; amount 1
        // reaches the centre itself.
        const float k = 1.f - amount * i / (taps - 1);
        const Px p = unpack(sampleClamped(in, cx + vx * k, cy + vy * k));
        s = {s.r + p.r, s.g + p.g, s.b + p.b, s.a + p.a};
      }
      line[x] = pack({s.r / taps, s.g / taps, s.b / taps, s.a / taps});
    }
  });
}

// ---- Color

QImage ColorKeyAlpha(const Effect& e) {
  // The key and each pixel are compared as straight colour, so a pixel's alpha does not change
  // whether it matches.
  const Px key = straight(colourPx(e.colour(QStringLiteral("ColorKey"))));
  const float tol = float(n(e, "Tolerance"));
  return mapPixels(input(e), [&](Px p) {
    const Px s = straight(p);
    // d is the root-mean-square channel difference: key (0,1,0) against (0.1,0.9,0.1) gives
    // sqrt(0.03/3) = 0.1, so Tolerance 0.2 clears that pixel.
    const float d = std::sqrt(((s.r - key.r) * (s.r - key.r) + (s.g - key.g) * (s.g - key.g) +
                               (s.b - key.b) * (s.b - key.b)) / 3.f);
    return d < tol ? Px{} : p;
  });
}

QImage Invert(const Effect& e) {
  const QImage src = input(e).convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  const int w = src.width();
  return renderRows(src.size(), w, [&](int y, QRgb* line) {
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const int a = qAlpha(from[x]);
      // a - c equals (1 - straight c) * a, so the inversion works on premultiplied data directly;
      // alpha 128 with red 32 gives red 96.
      line[x] = qRgba(a - qRed(from[x]), a - qGreen(from[x]), a - qBlue(from[x]), a);
    }
  });
}

QImage MaskToAlpha(const Effect& e) {
  return mapPixels(input(e), [](Px p) {
    const Px s = straight(p);
    // The new alpha is the straight luminance times the old alpha: white keeps its alpha, black
    // becomes transparent.
    return premultiply({s.r, s.g, s.b, luma(s) * p.a});
  });
}

QImage Monochrome(const Effect& e) {
  const Px tint = straight(colourPx(e.colour(QStringLiteral("Color"))));
  return mapPixels(input(e), [&](Px p) {
    const float l = luma(p);  // premultiplied luminance
    // Premultiplied luminance already carries alpha, so multiplying by the straight tint yields a
    // premultiplied result.
    return Px{l * tint.r, l * tint.g, l * tint.b, p.a};
  });
}

// ---- Color Adjust

QImage Contrast(const Effect& e) {
  const float b = float(n(e, "Brightness")), c = float(n(e, "Contrast"));
  return mapPixels(input(e), [&](Px p) {
    const Px s = straight(p);
    // Contrast scales around mid grey, then Brightness shifts: with Contrast 2 and Brightness 0,
    // 0.75 becomes 1.0 and 0.25 becomes 0.
    auto f = [&](float v) { return (v - 0.5f) * c + 0.5f + b; };
    return premultiply({f(s.r), f(s.g), f(s.b), s.a});
  });
}

QImage HueAdjust(const Effect& e) {
  // The parameter is in half turns: Hue 0.5 rotates the chroma by 90 degrees, Hue 1 by 180.
  const float ang = float(n(e, "Hue")) * std::numbers::pi_v<float>;
  const float cs = std::cos(ang), sn = std::sin(ang);
  return mapPixels(input(e), [&](Px p) {
    // Rotate the chroma (I, Q) of YIQ; Y is kept. Linear, so premultiplied works.
    const float y = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    const float i = 0.595716f * p.r - 0.274453f * p.g - 0.321263f * p.b;
    const float q = 0.211456f * p.r - 0.522591f * p.g + 0.311135f * p.b;
    const float i2 = i * cs - q * sn, q2 = i * sn + q * cs;
    Px o{y + 0.9563f * i2 + 0.6210f * q2, y - 0.2721f * i2 - 0.6474f * q2,
         y - 1.1070f * i2 + 1.7046f * q2, p.a};
    // The rotation can leave the colour cube, so channels are clamped back to [0, a].
    o.r = std::clamp(o.r, 0.f, p.a);
    o.g = std::clamp(o.g, 0.f, p.a);
    o.b = std::clamp(o.b, 0.f, p.a);
    return o;
  });
}

namespace {
// Shared by Bloom and Gloom: a pass picks the bright (or dark) parts, they are
// blurred and combined with the picture.
QImage glowCombine(const Effect& e, bool dark) {
  const QImage in = input(e);
  // Capped below 1 so the division by 1 - thr further down cannot be by zero.
  const float thr = std::min(float(n(e, "Threshold")), 0.999f);
  const char* iName = dark ? "GloomIntensity" : "BloomIntensity";
  const char* sName = dark ? "GloomSaturation" : "BloomSaturation";
  const float gi = float(n(e, iName)), bi = float(n(e, "BaseIntensity"));
  const float gs = float(n(e, sName)), bs = float(n(e, "BaseSaturation"));
  QImage pass = mapPixels(in, [&](Px p) {
    // Each channel becomes how far it lies above the threshold, rescaled to 0..1: thr 0.25 and v
    // 0.625 give 0.5; for Gloom the channel is inverted first, so dark parts pass.
    auto f = [&](float v) {
      const float x = dark ? 1.f - v : v;
      return std::clamp((x - thr) / (1.f - thr), 0.f, 1.f);
    };
    const Px s = straight(p);
    return premultiply({f(s.r), f(s.g), f(s.b), s.a});
  });
  // The selected parts are spread by a fixed two units to form the glow.
  pass = gaussianBlur(pass, 2.0 * unit(in));
  const QImage src = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  const int w = src.width();
  return renderRows(src.size(), w, [&](int y, QRgb* line) {
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    const auto* gl = reinterpret_cast<const QRgb*>(pass.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const Px base = straight(unpack(from[x]));
      const Px g = straight(unpack(gl[x]));
      Px gsat = saturatePx(g, gs), bsat = saturatePx(base, bs);
      auto mix = [&](float b, float gv) {
        b = std::clamp(b, 0.f, 1.f) * bi;
        gv = std::clamp(gv, 0.f, 1.f) * gi;
        // Bloom screens the glow over the base (b 0.5, g 0.5 gives 0.75); Gloom only darkens it
        // (the same values give 0.25).
        return dark ? b * (1.f - gv) : b * (1.f - gv) + gv;
      };
      // The result keeps the base pixel's alpha; the glow's alpha is not used.
      line[x] = pack(premultiply({mix(bsat.r, gsat.r), mix(bsat.g, gsat.g), mix(bsat.b, gsat.b), base.a}));
    }
  });
}
}  // namespace

QImage Bloom(const Effect& e) { return glowCombine(e, false); }
QImage Gloom(const Effect& e) { return glowCombine(e, true); }

// ---- Composite

QImage NormalBlend(const Effect& e) {
  QImage out = toPremultiplied(input(e));  // own copy: rows are written in parallel
  // Source-over from the origin draws the fitted target on top of the input.
  const QImage t = target(e, out.size());
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(0, 0, t);
  painter.end();
  return out;
}

// ---- Generator

QImage Fill(const Effect& e) {
  // Only Input's size is used; its pixels are ignored.
  QImage out = newPicture(input(e).size());
  out.fill(pack(colourPx(e.colour(QStringLiteral("Color")))));
  return out;
}

QImage FillRGB(const Effect& e) {
  QImage out = newPicture(input(e).size());
  // The four numbers are taken as straight colour and premultiplied before filling.
  out.fill(pack(premultiply({float(n(e, "Red")), float(n(e, "Green")), float(n(e, "Blue")),
                             float(n(e, "Alpha"))})));
  return out;
}

}  // namespace lv::imaging::effects::ops
