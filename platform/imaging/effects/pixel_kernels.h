// Building blocks of the effects: row-parallel loops over premultiplied
// ARGB32 scanlines, running-sum blurs and bilinear inverse-map warps.
#pragma once

#include "platform/imaging/picture_memory.h"

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace lv::imaging::effects {

// Converts to premultiplied ARGB32: always a detached copy, so that bands of
// rows may be written from several threads without a racing detach.
QImage toPremultiplied(const QImage& image);

// Calls body(y0, y1) on bands of rows [0, rows), split across cores when the
// work is large enough. body must only write rows of its own band.
void parallelRows(int rows, long long pixelsPerRow, const std::function<void(int, int)>& body);

// Box blur with integer radius (window 2r+1), edges clamped; one horizontal
// and one vertical running-sum pass. Cost per pixel does not depend on r.
QImage boxBlur(const QImage& image, int radius);
QImage boxBlur(const QImage& image, int radiusX, int radiusY);
// Gaussian blur of standard deviation sigma (pixels) from three box passes.
QImage gaussianBlur(const QImage& image, double sigma);

// Float view of one premultiplied pixel (0..1).
struct Px {
  float r = 0, g = 0, b = 0, a = 0;
};
inline Px unpack(QRgb p) {
  constexpr float k = 1.0f / 255.0f;
  return {qRed(p) * k, qGreen(p) * k, qBlue(p) * k, qAlpha(p) * k};
}
inline int to8(float v) {
  // Rounds to nearest without a library call; NaN becomes 0.
  const float x = v * 255.0f + 0.5f;
  return x >= 1.0f ? (x < 255.0f ? int(x) : 255) : 0;
}
// Packs premultiplied values, keeping every colour channel <= alpha.
inline QRgb pack(Px p) {
  const int a = to8(p.a);
  return qRgba(std::min(to8(p.r), a), std::min(to8(p.g), a), std::min(to8(p.b), a), a);
}
inline Px lerp(Px x, Px y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}
// Straight (un-premultiplied) colour of a premultiplied pixel; alpha kept.
inline Px straight(Px p) {
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}
inline Px premultiply(Px s) {
  const float r = std::clamp(s.r, 0.f, 1.f), g = std::clamp(s.g, 0.f, 1.f),
              b = std::clamp(s.b, 0.f, 1.f), a = std::clamp(s.a, 0.f, 1.f);
  return {r * a, g * a, b * a, a};
}
inline float luma(Px p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

// Bilinear sample at pixel coordinate (x, y) where pixel centres sit at +0.5.
// Clamped: the nearest edge pixel outside. Transparent: zero outside.
QRgb sampleClamped(const QImage& img, float x, float y);
QRgb sampleTransparent(const QImage& img, float x, float y);

// A new picture of `size` whose rows are written by row(y, line), split
// across cores; `pixelCost` is the work per row, for the split.
template <class F>
QImage renderRows(QSize size, long long pixelCost, F row) {
  QImage out = newPicture(size);
  if (out.isNull()) return out;
  // Row addresses taken once here: scanLine() on each thread would check
  // for a detach every call.
  uchar* bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  parallelRows(size.height(), pixelCost, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) row(y, reinterpret_cast<QRgb*>(bits + y * stride));
  });
  return out;
}

// Applies f(Px) -> Px to every pixel, row-parallel.
template <class F>
QImage mapPixels(const QImage& src, F f) {
  if (src.isNull()) return QImage();
  const QImage in = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // shared when it is already
  const int w = in.width();
  return renderRows(in.size(), w, [&](int y, QRgb* line) {
    const auto* from = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) line[x] = pack(f(unpack(from[x])));
  });
}

// Builds an image of `src`'s size where each output pixel centre (x, y) takes
// the source sample at map(x, y) (a pair of floats in pixel coordinates).
template <class F>
QImage warp(const QImage& src, F map, bool transparentOutside = false) {
  const int w = src.width();
  return renderRows(src.size(), w * 4, [&](int y, QRgb* line) {
    for (int x = 0; x < w; ++x) {
      const auto [sx, sy] = map(x + 0.5f, y + 0.5f);
      line[x] = transparentOutside ? sampleTransparent(src, sx, sy) : sampleClamped(src, sx, sy);
    }
  });
}

// Deterministic hash of (x, y, seed) to [0, 1).
inline float hash01(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return float(h >> 8) * (1.0f / 16777216.0f);
}
// Smooth value noise in [0, 1) with unit cells.
float valueNoise(float x, float y, int seed);

}  // namespace lv::imaging::effects
