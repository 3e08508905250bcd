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

// One running-sum pass over a line of n pixels (edges repeat), `in` to `out`
// (which must not overlap).
void boxLine(const QRgb* in, QRgb* out, int n, int r) {
  if (r <= 0) {
    std::copy(in, in + n, out);
    return;
  }
  // Byte-wise over the four channels: the order of channels in memory does
  // not matter, each is summed on its own.
  const auto* p = reinterpret_cast<const uint8_t*>(in);
  auto* o = reinterpret_cast<uint8_t*>(out);
  const Divider div(uint32_t(2 * r + 1));
  uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (int i = -r; i <= r; ++i) {
    const uint8_t* q = p + 4 * std::clamp(i, 0, n - 1);
    s0 += q[0], s1 += q[1], s2 += q[2], s3 += q[3];
  }
  auto step = [&](int x, int hi, int lo) {
    uint8_t* d = o + 4 * x;
    d[0] = uint8_t(div(s0)), d[1] = uint8_t(div(s1)), d[2] = uint8_t(div(s2)), d[3] = uint8_t(div(s3));
    const uint8_t* a = p + 4 * hi;
    const uint8_t* b = p + 4 * lo;
    s0 += a[0] - b[0], s1 += a[1] - b[1], s2 += a[2] - b[2], s3 += a[3] - b[3];
  };
  // Edges clamp; the middle needs no checks.
  const int midStart = std::min(r, n), midEnd = std::max(midStart, n - r - 1);
  int x = 0;
  for (; x < midStart; ++x) step(x, std::min(x + r + 1, n - 1), 0);
  for (; x < midEnd; ++x) step(x, x + r + 1, x - r);
  for (; x < n; ++x) step(x, n - 1, std::max(x - r, 0));
}

// Running-sum passes along each line, all in a cache-sized scratch: rows
// first (radii `rx` in turn), then columns (radii `ry`) gathered in bands of
// contiguous lines. Two sweeps over the picture whatever the pass count.
QImage boxPasses(const QImage& src, const std::vector<int>& rx, const std::vector<int>& ry) {
  const int w = src.width(), h = src.height();
  // in -> out through the scratch lines a and b; in and out may be the same.
  auto passes = [](const std::vector<int>& radii, const QRgb* in, QRgb* out, QRgb* a, QRgb* b, int n) {
    const QRgb* from = in;
    for (size_t k = 0; k < radii.size(); ++k) {
      QRgb* to = k + 1 == radii.size() ? (from == out ? (from == a ? b : a) : out) : (from == a ? b : a);
      boxLine(from, to, n, radii[k]);
      from = to;
    }
    if (from != out) std::copy(from, from + n, out);
  };
  QImage mid = src;
  if (!rx.empty()) {
    mid = QImage(src.size(), QImage::Format_ARGB32_Premultiplied);
    parallelRows(h, 2LL * w * qsizetype(rx.size()), [&](int y0, int y1) {
      std::vector<QRgb> a(static_cast<size_t>(w)), b(static_cast<size_t>(w));
      for (int y = y0; y < y1; ++y)
        passes(rx, reinterpret_cast<const QRgb*>(src.constScanLine(y)), reinterpret_cast<QRgb*>(mid.scanLine(y)),
               a.data(), b.data(), w);
    });
  }
  if (ry.empty()) return mid;
  QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
  parallelRows(w, 2LL * h * qsizetype(ry.size()), [&](int x0, int x1) {
    constexpr int kBand = 16;
    std::vector<QRgb> band(static_cast<size_t>(kBand) * h), a(static_cast<size_t>(h)), b(static_cast<size_t>(h));
    for (int bx = x0; bx < x1; bx += kBand) {
      const int cols = std::min(kBand, x1 - bx);
      for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mid.constScanLine(y)) + bx;
        for (int c = 0; c < cols; ++c) band[size_t(c) * h + y] = row[c];
      }
      for (int c = 0; c < cols; ++c) {
        QRgb* col = band.data() + size_t(c) * h;
        passes(ry, col, col, a.data(), b.data(), h);
      }
      for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y)) + bx;
        for (int c = 0; c < cols; ++c) row[c] = band[size_t(c) * h + y];
      }
    }
  });
  return out;
}

}  // namespace

QImage boxBlur(const QImage& image, int radiusX, int radiusY) {
  // Only read, so a shared (not detached) conversion is enough.
  const QImage src = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (src.isNull() || src.width() == 0 || src.height() == 0) return src;
  std::vector<int> rx, ry;
  if (radiusX > 0) rx.push_back(radiusX);
  if (radiusY > 0) ry.push_back(radiusY);
  return boxPasses(src, rx, ry);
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
  std::vector<int> radii;
  for (int i = 0; i < n; ++i) radii.push_back(((i < m ? wl : wu) - 1) / 2);
  out = boxPasses(out, radii, radii);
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
