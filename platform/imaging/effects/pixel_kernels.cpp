#include "platform/imaging/effects/pixel_kernels.h"

#include <thread>
#include <vector>

namespace lv::imaging::effects {

QImage toPremultiplied(const QImage& image) {
  if (image.isNull()) return QImage();
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  out.detach();
  return out;
}

void parallelRows(int rows, long long pixelsPerRow, const std::function<void(int, int)>& body) {
  if (rows <= 0) return;
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const long long work = rows * std::max(1LL, pixelsPerRow);
  int bands = int(std::min<long long>({hw, 8LL, rows, work / 32768 + 1}));
  if (bands <= 1) {
    body(0, rows);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(bands - 1);
  for (int i = 1; i < bands; ++i) {
    const int y0 = int(1LL * rows * i / bands), y1 = int(1LL * rows * (i + 1) / bands);
    threads.emplace_back([&body, y0, y1] { body(y0, y1); });
  }
  body(0, int(1LL * rows / bands));
  for (auto& t : threads) t.join();
}

namespace {

// Division of a window sum by the window size n as a multiply and shift:
// exact rounding for the window sizes used here (n < 4096).
struct Divider {
  explicit Divider(uint32_t n) : mul(((uint64_t(1) << 32) + n - 1) / n), half(n / 2) {}
  uint32_t operator()(uint32_t sum) const { return uint32_t((uint64_t(sum + half) * mul) >> 32); }
  uint64_t mul;
  uint32_t half;
};

// One horizontal running-sum pass over rows [y0, y1).
void boxRows(const QImage& src, QImage& dst, int r, int y0, int y1) {
  const int w = src.width();
  const Divider div(uint32_t(2 * r + 1));
  for (int y = y0; y < y1; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
    uint32_t s[4] = {0, 0, 0, 0};
    auto add = [&](QRgb p, int sign) {
      s[0] += uint32_t(sign * qBlue(p));
      s[1] += uint32_t(sign * qGreen(p));
      s[2] += uint32_t(sign * qRed(p));
      s[3] += uint32_t(sign * qAlpha(p));
    };
    for (int i = -r; i <= r; ++i) add(in[std::clamp(i, 0, w - 1)], 1);
    for (int x = 0; x < w; ++x) {
      out[x] = qRgba(div(s[2]), div(s[1]), div(s[0]), div(s[3]));
      add(in[std::min(x + r + 1, w - 1)], 1);
      add(in[std::max(x - r, 0)], -1);
    }
  }
}

// One vertical running-sum pass over columns [x0, x1), row by row.
void boxColumns(const QImage& src, QImage& dst, int r, int x0, int x1) {
  const int h = src.height(), cols = x1 - x0;
  const Divider div(uint32_t(2 * r + 1));
  std::vector<uint32_t> s(size_t(cols) * 4, 0);
  auto row = [&](int y) { return reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(y, 0, h - 1))) + x0; };
  auto add = [&](const QRgb* p, int sign) {
    for (int i = 0; i < cols; ++i) {
      s[4 * i + 0] += uint32_t(sign * qBlue(p[i]));
      s[4 * i + 1] += uint32_t(sign * qGreen(p[i]));
      s[4 * i + 2] += uint32_t(sign * qRed(p[i]));
      s[4 * i + 3] += uint32_t(sign * qAlpha(p[i]));
    }
  };
  for (int i = -r; i <= r; ++i) add(row(i), 1);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y)) + x0;
    for (int i = 0; i < cols; ++i)
      out[i] = qRgba(div(s[4 * i + 2]), div(s[4 * i + 1]), div(s[4 * i + 0]), div(s[4 * i + 3]));
    add(row(y + r + 1), 1);
    add(row(y - r), -1);
  }
}

}  // namespace

QImage boxBlur(const QImage& image, int radiusX, int radiusY) {
  // Only read, so a shared (not detached) conversion is enough.
  const QImage src = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (src.isNull() || src.width() == 0 || src.height() == 0) return src;
  radiusX = std::max(0, radiusX);
  radiusY = std::max(0, radiusY);
  QImage tmp = src;
  if (radiusX > 0) {
    tmp = QImage(src.size(), QImage::Format_ARGB32_Premultiplied);
    parallelRows(src.height(), src.width(), [&](int y0, int y1) { boxRows(src, tmp, radiusX, y0, y1); });
  }
  if (radiusY == 0) return tmp;
  QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
  // Columns are split into bands; each band walks all rows.
  parallelRows(src.width(), src.height(), [&](int x0, int x1) { boxColumns(tmp, out, radiusY, x0, x1); });
  return out;
}

QImage boxBlur(const QImage& image, int radius) { return boxBlur(image, radius, radius); }

namespace {
// Small sigmas: a sampled Gaussian kernel (at most 17 taps), one pass per axis.
QImage smallGaussian(const QImage& src, double sigma) {
  const int r = std::max(1, int(std::ceil(4.0 * sigma)));
  std::vector<float> k(size_t(2 * r + 1));
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = float(std::exp(-i * i / (2.0 * sigma * sigma)));
  for (float& v : k) v /= sum;
  const int w = src.width(), h = src.height();
  auto pass = [&](const QImage& in, bool horizontal) {
    QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
    parallelRows(h, w * (2 * r + 1), [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
          Px acc;
          for (int i = -r; i <= r; ++i) {
            const int sx = horizontal ? std::clamp(x + i, 0, w - 1) : x;
            const int sy = horizontal ? y : std::clamp(y + i, 0, h - 1);
            const Px p = unpack(reinterpret_cast<const QRgb*>(in.constScanLine(sy))[sx]);
            const float kk = k[size_t(i + r)];
            acc = {acc.r + kk * p.r, acc.g + kk * p.g, acc.b + kk * p.b, acc.a + kk * p.a};
          }
          line[x] = pack(acc);
        }
      }
    });
    return out;
  };
  return pass(pass(src, true), false);
}
}  // namespace

QImage gaussianBlur(const QImage& image, double sigma) {
  QImage out = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (out.isNull() || sigma <= 0.0) return out;
  if (sigma < 2.0) return smallGaussian(out, sigma);
  // Three boxes whose combined variance matches sigma^2: widths wl or wl+2.
  constexpr int n = 3;
  const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
  int wl = int(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  wl = std::max(wl, 1);
  const int wu = wl + 2;
  const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
  const int m = int(std::lround(mIdeal));
  for (int i = 0; i < n; ++i) {
    const int width = i < m ? wl : wu;
    out = boxBlur(out, (width - 1) / 2);
  }
  return out;
}

namespace {
inline QRgb bilinear(const QImage& img, float x, float y, bool clampEdges) {
  const int w = img.width(), h = img.height();
  if (w == 0 || h == 0) return 0;
  x -= 0.5f;
  y -= 0.5f;
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  if (clampEdges) {
    x = std::clamp(x, 0.0f, float(w - 1));
    y = std::clamp(y, 0.0f, float(h - 1));
  } else if (x <= -1.0f || y <= -1.0f || x >= float(w) || y >= float(h)) {
    return 0;
  }
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int xx, int yy) -> QRgb {
    if (xx < 0 || yy < 0 || xx >= w || yy >= h) {
      if (!clampEdges) return 0;
      xx = std::clamp(xx, 0, w - 1);
      yy = std::clamp(yy, 0, h - 1);
    }
    return reinterpret_cast<const QRgb*>(img.constScanLine(yy))[xx];
  };
  const Px a = unpack(at(x0, y0)), b = unpack(at(x0 + 1, y0)), c = unpack(at(x0, y0 + 1)),
           d = unpack(at(x0 + 1, y0 + 1));
  return pack(lerp(lerp(a, b, fx), lerp(c, d, fx), fy));
}
}  // namespace

QRgb sampleClamped(const QImage& img, float x, float y) { return bilinear(img, x, y, true); }
QRgb sampleTransparent(const QImage& img, float x, float y) { return bilinear(img, x, y, false); }

float valueNoise(float x, float y, int seed) {
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  const int x0 = int(fx0), y0 = int(fy0);
  float tx = x - fx0, ty = y - fy0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = hash01(x0, y0, seed), b = hash01(x0 + 1, y0, seed), c = hash01(x0, y0 + 1, seed),
              d = hash01(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace lv::imaging::effects
