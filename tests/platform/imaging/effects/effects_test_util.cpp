/*
 * Helpers shared by the effect tests: pattern builds a repeatable premultiplied picture from a
 * seed, maxDiff gives the largest channel gap between two pictures, and validPremultiplied checks
 * that no colour channel is above alpha. pattern draws its noise from a shift-and-xor generator,
 * so equal arguments always give equal pictures.
 */
#include "effects_test_util.h"

#include <algorithm>
#include <cstdlib>

namespace lv::imaging::effects::testing {

QImage pattern(int w, int h, int seed, bool varyAlpha) {
  QImage img(w, h, QImage::Format_ARGB32);
  // The seed is mixed into a fixed starting state, so each seed gives its own repeatable noise.
  unsigned state = 2166136261u ^ unsigned(seed) * 16777619u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return int(state % 256);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Smooth gradients plus noise, so both edges and flat areas exist.
      const int r = (x * 255 / std::max(1, w - 1) + next() / 4) % 256;
      const int g = (y * 255 / std::max(1, h - 1) + next() / 4) % 256;
      const int b = ((x + y) * 7 + next()) % 256;
      // Alpha stays within 40..255, so no pixel is fully transparent.
      const int a = varyAlpha ? 40 + next() * 215 / 255 : 255;
      img.setPixel(x, y, qRgba(r, g, b, a));
    }
  // Converting premultiplies each channel, e.g. red 200 at alpha 128 becomes about 100.
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int maxDiff(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  // Both are premultiplied first, so pictures that differ only in format compare by their values.
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int d = 0;
  for (int y = 0; y < pa.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
    for (int x = 0; x < pa.width(); ++x) {
      d = std::max({d, std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                    std::abs(qBlue(la[x]) - qBlue(lb[x])), std::abs(qAlpha(la[x]) - qAlpha(lb[x]))});
    }
  }
  return d;
}

bool validPremultiplied(const QImage& img) {
  if (img.format() != QImage::Format_ARGB32_Premultiplied) return false;
  for (int y = 0; y < img.height(); ++y) {
    const auto* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int a = qAlpha(l[x]);
      if (qRed(l[x]) > a || qGreen(l[x]) > a || qBlue(l[x]) > a) return false;
    }
  }
  return true;
}

}  // namespace lv::imaging::effects::testing
