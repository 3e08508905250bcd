// Stylising effects: sepia, pixelate, sharpen, relief, outlines, glows.
#include "platform/imaging/effects/effects_ops.h"

#include <cmath>
#include <vector>

namespace lv::imaging::effects::ops {

namespace {
// Converts the Latin-1 literal to a QString for Effect::number. Every numeric parameter read in
// this file goes through it.
double n(const Effect& e, const char* name) { return e.number(QString::fromLatin1(name)); }

// Luminance of every pixel (straight colour, so edges of transparent areas do
// not read as dark outlines), row-major.
std::vector<float> lumaPlane(const QImage& img) {
  const int w = img.width(), h = img.height();
  // The size is computed in size_t so that w*h cannot overflow int on large pictures.
  std::vector<float> out(size_t(w) * h);
  // Each band from parallelRows owns whole rows of out, so the threads write disjoint slots
  // without locking.
  parallelRows(h, w, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = luma(straight(unpack(line[x])));
    }
  });
  return out;
}

// Sobel gradient magnitude of the plane, taps `step` pixels apart, edges clamped.
std::vector<float> edgePlane(const std::vector<float>& l, int w, int h, int step) {
  std::vector<float> out(l.size());
  // Clamping repeats the border value for taps that fall outside the plane. This assumes w and h
  // are at least 1.
  auto at = [&](int x, int y) { return l[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
  parallelRows(h, w, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        const int s = step;
        // The horizontal Sobel term is the right column minus the left column, weighted 1,2,1. For
        // a step from luma 0 to 1 between the columns, gx is 4 and gy is 0.
        const float gx = (at(x + s, y - s) + 2 * at(x + s, y) + at(x + s, y + s)) -
                         (at(x - s, y - s) + 2 * at(x - s, y) + at(x - s, y + s));
        const float gy = (at(x - s, y + s) + 2 * at(x, y + s) + at(x + s, y + s)) -
                         (at(x - s, y - s) + 2 * at(x, y - s) + at(x + s, y - s));
        // Dividing by 4 scales that full 0-to-1 step to a magnitude of 1, which the thresholds in
        // Toon, PaperSketch and PencilStroke assume.
        out[size_t(y) * w + x] = std::sqrt(gx * gx + gy * gy) / 4.f;
      }
  });
  return out;
}
}  // namespace

QImage Sepia(const Effect& e) {
  const float amount = float(n(e, "Amount"));
  return mapPixels(input(e), [&](Px p) {
    // The classic sepia matrix; it is linear, so premultiplied values work.
    const Px s{0.393f * p.r + 0.769f * p.g + 0.189f * p.b, 0.349f * p.r + 0.686f * p.g + 0.168f * p.b,
               0.272f * p.r + 0.534f * p.g + 0.131f * p.b, p.a};
    // The matrix rows sum above 1; for example, an opaque white red channel becomes 1.351. Capping
    // each channel at alpha keeps the pixel a valid premultiplied value. Amount then lerps from
    // the original (0) to full sepia (1).
    Px o = lerp(p, {std::min(s.r, p.a), std::min(s.g, p.a), std::min(s.b, p.a), p.a}, amount);
    return o;
  });
}

QImage pixelateBlocks(const QImage& img, int block) {
  // toPremultiplied returns a copy of its own, so the blocks below are averaged and overwritten in
  // place without touching img.
  QImage out = toPremultiplied(img);
  // Block sizes below 1 act as 1. A size of 1 returns the copy unchanged.
  block = std::max(1, block);
  if (block == 1 || out.isNull()) return out;
  const int w = out.width(), h = out.height();
  // Ceiling division: h=10 with block=4 gives 3 block rows, and the last one is 2 pixels tall.
  const int rowsOfBlocks = (h + block - 1) / block;
  // The work is split by block rows, not pixel rows, so no block straddles two threads. Each block
  // is read in full before it is overwritten.
  parallelRows(rowsOfBlocks, static_cast<long long>(w) * block, [&](int b0, int b1) {
    for (int by = b0; by < b1; ++by) {
      const int y0 = by * block, y1 = std::min(h, y0 + block);
      for (int x0 = 0; x0 < w; x0 += block) {
        const int x1 = std::min(w, x0 + block);
        uint64_t s[4] = {0, 0, 0, 0};
        for (int y = y0; y < y1; ++y) {
          const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
          for (int x = x0; x < x1; ++x) {
            s[0] += qRed(line[x]);
            s[1] += qGreen(line[x]);
            s[2] += qBlue(line[x]);
            s[3] += qAlpha(line[x]);
          }
        }
        // Right and bottom blocks can be partial, so the count comes from the clamped bounds; a
        // 2x4 remnant counts 8. Adding half rounds each average to nearest. Averaging
        // premultiplied channels keeps every channel at or below the averaged alpha.
        const uint64_t cnt = uint64_t(x1 - x0) * uint64_t(y1 - y0), half = cnt / 2;
        const QRgb avg = qRgba(int((s[0] + half) / cnt), int((s[1] + half) / cnt),
                               int((s[2] + half) / cnt), int((s[3] + half) / cnt));
        for (int y = y0; y < y1; ++y) {
          auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
          for (int x = x0; x < x1; ++x) line[x] = avg;
        }
      }
    }
  });
  return out;
}

QImage Pixelate(const Effect& e) {
  const QImage in = input(e);
  // BlockCount is the number of blocks across the width, at least 1. Width 1000 with count 30
  // gives ceil(33.3) = 34-pixel blocks, which is 30 blocks with a final one 14 wide.
  const double count = std::max(1.0, n(e, "BlockCount"));
  return pixelateBlocks(in, int(std::ceil(in.width() / count)));
}

QImage Sharpen(const Effect& e) {
  const QImage in = input(e);
  const float amount = float(n(e, "Amount"));
  // The blur sigma scales with the picture through unit(), with a floor of 0.5 px.
  const QImage blurred = gaussianBlur(in, std::max(0.5, n(e, "Radius") * unit(in) * 0.5));
  const QImage src = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  const int w = src.width();
  return renderRows(src.size(), w, [&](int y, QRgb* line) {
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    const auto* bl = reinterpret_cast<const QRgb*>(blurred.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const Px p = unpack(from[x]), b = unpack(bl[x]);
      // This is an unsharp mask: v=0.6, bv=0.5, amount 1 gives 0.7. Clamping to [0, alpha] keeps
      // the result validly premultiplied.
      auto f = [&](float v, float bv) { return std::clamp(v + amount * (v - bv), 0.f, p.a); };
      line[x] = pack({f(p.r, b.r), f(p.g, b.g), f(p.b, b.b), p.a});
    }
  });
}

QImage Emboss(const Effect& e) {
  const QImage in = input(e);
  const int w = in.width(), h = in.height();
  const float amount = float(n(e, "Amount"));
  // The offset is in pixels, derived from Width and the picture size, and is at least 1.
  const int off = std::max(1, int(std::lround(n(e, "Width") * unit(in) * 0.2)));
  const auto l = lumaPlane(in);
  auto at = [&](int x, int y) { return l[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // Flat areas give mid-grey 0.5. The luma difference along the diagonal pushes it up or down;
      // amount 1 with a difference of 0.1 gives 0.9.
      const float g = std::clamp(0.5f + amount * 4.f * (at(x + off, y + off) - at(x - off, y - off)), 0.f, 1.f);
      const float a = qAlpha(src[x]) / 255.f;
      // Colour is discarded. The grey is premultiplied by the source alpha, so transparency
      // survives.
      line[x] = pack({g * a, g * a, g * a, a});
    }
  });
}

QImage Toon(const Effect& e) {
  const QImage in = input(e);
  const int w = in.width(), h = in.height();
  const float levels = float(std::lround(n(e, "Levels")));
  const auto edges = edgePlane(lumaPlane(in), w, h, 1);
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const Px s = straight(unpack(src[x]));
      // The value is snapped to `levels` evenly spaced steps. With levels 4, 0.4 becomes
      // round(1.2)/3 = 1/3.
      auto q = [&](float v) { return std::round(v * (levels - 1.f)) / (levels - 1.f); };
      // Ink starts at edge strength 0.15 and reaches full black at 0.4.
      const float ink = std::clamp((edges[size_t(y) * w + x] - 0.15f) * 4.f, 0.f, 1.f);
      const float k = 1.f - ink;
      // Quantising and inking work on straight colour, so the result is premultiplied again before
      // packing.
      line[x] = pack(premultiply({q(s.r) * k, q(s.g) * k, q(s.b) * k, s.a}));
    }
  });
}

QImage PaperSketch(const Effect& e) {
  const QImage in = input(e);
  const int w = in.width(), h = in.height();
  // A larger BrushSize widens the Sobel tap spacing, giving broader outlines.
  const int step = std::max(1, int(std::lround(n(e, "BrushSize") * unit(in) * 0.15)));
  const auto l = lumaPlane(in);
  const auto edges = edgePlane(l, w, h, step);
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      const float grain = 0.96f + 0.04f * hash01(x, y, 7);
      // An edge strength of 0.4 or more darkens the paper to 0.15. Weaker edges darken it
      // proportionally.
      const float pencil = 1.f - std::clamp(edges[i] * 2.5f, 0.f, 1.f) * 0.85f;
      // Shade keeps only a faint trace of the picture's luma, between 0.85 and 1.
      const float shade = 0.85f + 0.15f * l[i];
      const float v = pencil * shade * grain;
      // Lowering green and blue slightly gives the paper a warm tint.
      line[x] = pack(premultiply({v * 0.99f, v * 0.97f, v * 0.92f, qAlpha(src[x]) / 255.f}));
    }
  });
}

QImage PencilStroke(const Effect& e) {
  const QImage in = input(e);
  const int w = in.width(), h = in.height();
  // Hatch spacing in pixels grows with BrushSize and is never below 2.
  const float spacing = std::max(2.f, float(n(e, "BrushSize")) * unit(in) * 0.3f + 2.f);
  const auto l = lumaPlane(in);
  const auto edges = edgePlane(l, w, h, 1);
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      const float dark = 1.f - l[i];
      // Two hatching directions; the second appears only in deep shadow.
      const float t1 = std::fmod(float(x + y), spacing) / spacing;
      // x - y can be as low as -(h-1). Adding 4h keeps the argument positive, so fmod yields a
      // fraction in [0,1).
      const float t2 = std::fmod(float(x - y + 4 * h), spacing) / spacing;
      float v = 1.f;
      // A stripe covers the fraction dark*0.8 of each period. At dark 0.5, 40% of each period is
      // darkened.
      if (t1 < dark * 0.8f) v -= 0.45f;
      // The crossing hatch covers (dark-0.5)*1.2 of its period, which reaches 60% at full black.
      if (dark > 0.5f && t2 < (dark - 0.5f) * 1.2f) v -= 0.35f;
      // Edges add up to 0.5 of extra darkening on top of the hatching.
      v -= std::clamp(edges[i] * 2.f, 0.f, 1.f) * 0.5f;
      v = std::clamp(v, 0.f, 1.f);
      line[x] = pack(premultiply({v, v, v, qAlpha(src[x]) / 255.f}));
    }
  });
}

QImage ReflectionFilter(const Effect& e) {
  const QImage in = input(e);
  const int w = in.width(), h = in.height();
  const float length = float(n(e, "Length")), opacity = float(n(e, "Opacity"));
  // The picture is squeezed into the top; the rest shows its mirror image.
  const int top = std::clamp(int(std::lround(h / (1.f + length))), 1, h);
  const QImage squeezed = fitPicture(in, QSize(w, top));
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    if (y < top) {
      const auto* src = reinterpret_cast<const QRgb*>(squeezed.constScanLine(y));
      std::copy(src, src + w, line);
      return;
    }
    const int m = y - top;  // distance below the mirror line
    // Row top-1 is mirrored first. Rows further down than the squeezed picture is tall keep
    // repeating row 0.
    const int sy = top - 1 - std::min(m, top - 1);
    // The fade falls linearly from opacity at the mirror line to 0 at the bottom. With h=300,
    // top=200 and m=50, the result is opacity*0.5. max(1, …) avoids dividing by zero when top
    // equals h.
    const float fade = opacity * (1.f - float(m) / std::max(1, h - top));
    const auto* src = reinterpret_cast<const QRgb*>(squeezed.constScanLine(sy));
    for (int x = 0; x < w; ++x) {
      const Px p = unpack(src[x]);
      // Scaling all four premultiplied channels by one factor fades the pixel and keeps it valid.
      line[x] = pack({p.r * fade, p.g * fade, p.b * fade, p.a * fade});
    }
  });
}

namespace {
// Glow: a blurred, tinted copy of the picture's light, added in screen mode.
// Inside: the glow rises from the picture's edges (its border and the edges of
// its transparent areas) inward.
QImage glow(const Effect& e, bool inner) {
  const QImage in = input(e);
  const Px tint = straight(colourPx(e.colour(QStringLiteral("Color"))));
  // The glow radius grows with BlurAmount and the picture size, with a floor of 0.5.
  const double sigma = std::max(0.5, n(e, "BlurAmount") * unit(in) * 2.0);
  const int w = in.width(), h = in.height();
  QImage source;
  if (inner) {
    // Outside-ness: 1 beyond the border and where transparent; blurred with a
    // transparent margin so the border counts as an edge.
    const int pad = int(std::ceil(3 * sigma)) + 1;
    QImage mask(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    mask.fill(qRgba(255, 255, 255, 255));
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
      auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y + pad)) + pad;
      for (int x = 0; x < w; ++x) {
        // Opaque pixels become 0 (inside) and transparent ones 255. The mask is grey, so any one
        // channel carries the value.
        const int v = 255 - qAlpha(src[x]);
        line[x] = qRgba(v, v, v, 255);
      }
    }
    // Cropping at the padding offset returns the blurred mask to the picture's own size and
    // position.
    source = gaussianBlur(mask, sigma).copy(pad, pad, w, h);
  } else {
    source = gaussianBlur(in, sigma);
  }
  const QImage src = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  return renderRows(src.size(), w, [&](int y, QRgb* line) {
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    const auto* gl = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const Px p = unpack(from[x]), g = unpack(gl[x]);
      Px layer;
      if (inner) {
        // Doubling makes the glow full strength halfway across an edge. Multiplying by the pixel
        // alpha keeps the glow inside the picture, and a zero layer alpha leaves the picture's
        // alpha unchanged.
        const float k = std::clamp(qRed(gl[x]) / 255.f * 2.f, 0.f, 1.f) * p.a * tint.a;
        layer = {tint.r * k, tint.g * k, tint.b * k, 0.f};
      } else {
        const float k = luma(g) * tint.a;
        // The outer layer has alpha from the blurred picture, so the glow spreads into transparent
        // surroundings. Its colour is weighted by the blurred light's luma.
        layer = {tint.r * k, tint.g * k, tint.b * k, g.a * tint.a};
      }
      // Screen: a + b - a*b on every premultiplied channel.
      line[x] = pack({p.r + layer.r - p.r * layer.r, p.g + layer.g - p.g * layer.g,
                      p.b + layer.b - p.b * layer.b, p.a + layer.a - p.a * layer.a});
    }
  });
}
}  // namespace

// The outer and inner variants share glow(); the flag chooses which source is blurred and how the
// tinted layer is weighted.
QImage GlowFilter(const Effect& e) { return glow(e, false); }
QImage InnerGlowFilter(const Effect& e) { return glow(e, true); }

}  // namespace lv::imaging::effects::ops
