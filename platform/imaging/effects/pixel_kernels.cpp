#include "platform/imaging/effects/pixel_kernels.h"

#include "platform/imaging/picture_memory.h"

#include <cstring>
#include <thread>
#include <vector>

namespace lv::imaging::effects {

QImage toPremultiplied(const QImage& image) {
  if (image.isNull()) return QImage();
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.detach();
    return out;
  }
  // An own copy, in pooled memory.
  QImage out = newPicture(image.size());
  if (out.isNull()) return out;
  const qsizetype rowBytes = qsizetype(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) std::memcpy(out.scanLine(y), image.constScanLine(y), size_t(rowBytes));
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
    mid = newPicture(src.size());
    uchar* midBits = mid.bits();  // taken once: scanLine() on each thread would check for a detach
    const qsizetype midStride = mid.bytesPerLine();
    parallelRows(h, 2LL * w * qsizetype(rx.size()), [&](int y0, int y1) {
      std::vector<QRgb> a(static_cast<size_t>(w)), b(static_cast<size_t>(w));
      for (int y = y0; y < y1; ++y)
        passes(rx, reinterpret_cast<const QRgb*>(src.constScanLine(y)),
               reinterpret_cast<QRgb*>(midBits + y * midStride), a.data(), b.data(), w);
    });
  }
  if (ry.empty()) return mid;
  QImage out = newPicture(src.size());
  uchar* outBits = out.bits();
  const qsizetype outStride = out.bytesPerLine();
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
        QRgb* row = reinterpret_cast<QRgb*>(outBits + y * outStride) + bx;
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

// Small sigmas: a sampled Gaussian kernel in 8-bit fixed point (weights sum
// to 256, so 16-bit sums never overflow), one pass per axis, both passes for
// a row done at once: the column pass for row y goes into a small padded line
// that the row pass reads straight away, so the picture is read once and
// written once and no intermediate picture exists. Each byte is a channel of
// its own; the kernel is symmetric, so taps at equal distance are added
// before their one multiply.

// o[j] = (128 + sum over t <= 2r of w[min(t, 2r - t)] * src[t][j]) >> 8 for
// j < n, where `w` holds the weights from the outer tap to the middle one.
// Written with explicit vectors of `Lanes` 16-bit sums: the sums of a run of
// bytes stay in registers while every tap is added. Inlined into callers
// built for a given instruction set.
template <int Lanes>
struct Vectors;
template <>
struct Vectors<8> {
  typedef uint8_t Bytes __attribute__((vector_size(8)));
  typedef uint16_t Sums __attribute__((vector_size(16)));
};
template <>
struct Vectors<16> {
  typedef uint8_t Bytes __attribute__((vector_size(16)));
  typedef uint16_t Sums __attribute__((vector_size(32)));
};

template <int Lanes>
[[gnu::always_inline]] inline void convolveLineWith(const uchar* const* src, int r, const uint16_t* w, int n,
                                                   uchar* o) {
  using Bytes = typename Vectors<Lanes>::Bytes;
  using Sums = typename Vectors<Lanes>::Sums;
  constexpr int kVectors = 4, kRun = kVectors * Lanes;
  constexpr int kMaxRadius = 15;
  Sums weight[kMaxRadius + 1];
  for (int t = 0; t <= r; ++t) weight[t] = Sums{} + w[t];
  const Sums half = Sums{} + 128;
  int j0 = 0;
  for (; j0 + kRun <= n; j0 += kRun) {
    Sums acc[kVectors];
    for (int v = 0; v < kVectors; ++v) {
      Bytes m;
      std::memcpy(&m, src[r] + j0 + v * Lanes, sizeof m);
      acc[v] = half + weight[r] * __builtin_convertvector(m, Sums);
    }
    for (int t = 0; t < r; ++t) {
      const uchar* a = src[t] + j0;
      const uchar* b = src[2 * r - t] + j0;
      for (int v = 0; v < kVectors; ++v) {
        Bytes x, y;
        std::memcpy(&x, a + v * Lanes, sizeof x);
        std::memcpy(&y, b + v * Lanes, sizeof y);
        acc[v] += weight[t] * (__builtin_convertvector(x, Sums) + __builtin_convertvector(y, Sums));
      }
    }
    for (int v = 0; v < kVectors; ++v) {
      const Bytes bytes = __builtin_convertvector(acc[v] >> 8, Bytes);
      std::memcpy(o + j0 + v * Lanes, &bytes, sizeof bytes);
    }
  }
  for (; j0 < n; ++j0) {
    unsigned sum = 128 + w[r] * src[r][j0];
    for (int t = 0; t < r; ++t) sum += w[t] * (src[t][j0] + src[2 * r - t][j0]);
    o[j0] = uchar(sum >> 8);
  }
}

void convolveLineBase(const uchar* const* src, int r, const uint16_t* w, int n, uchar* o) {
  convolveLineWith<8>(src, r, w, n, o);
}

[[gnu::target("avx2")]] void convolveLineAvx2(const uchar* const* src, int r, const uint16_t* w, int n, uchar* o) {
  convolveLineWith<16>(src, r, w, n, o);
}

using ConvolveLine = void (*)(const uchar* const*, int, const uint16_t*, int, uchar*);

ConvolveLine bestConvolveLine() {
  static const ConvolveLine best = __builtin_cpu_supports("avx2") ? convolveLineAvx2 : convolveLineBase;
  return best;
}

QImage smallGaussian(const QImage& src, double sigma) {
  const int r = std::max(1, int(std::ceil(3.0 * sigma)));
  const int taps = 2 * r + 1;
  std::vector<double> exact(static_cast<size_t>(taps));
  double total = 0;
  for (int i = -r; i <= r; ++i) total += exact[size_t(i + r)] = std::exp(-i * i / (2.0 * sigma * sigma));
  std::vector<uint16_t> w(static_cast<size_t>(r + 1));  // outer tap first, the middle one last
  int given = 0;
  for (int i = 0; i <= r; ++i) {
    w[size_t(i)] = uint16_t(std::lround(exact[size_t(i)] / total * 256));
    given += (i < r ? 2 : 1) * w[size_t(i)];
  }
  w[size_t(r)] = uint16_t(w[size_t(r)] + 256 - given);  // the rounding rest on the middle tap
  const ConvolveLine convolveLine = bestConvolveLine();

  const int width = src.width(), h = src.height(), n = 4 * width;
  const uchar* in = src.constBits();
  const qsizetype inStride = src.bytesPerLine();
  QImage out = newPicture(src.size());
  if (out.isNull()) return out;
  uchar* outBits = out.bits();
  const qsizetype outStride = out.bytesPerLine();
  parallelRows(h, 4LL * width * r, [&](int y0, int y1) {
    // The column-blurred row, with r pixels repeated at each end.
    std::vector<uchar> padded(static_cast<size_t>(4 * (width + 2 * r)));
    uchar* line = padded.data() + 4 * r;
    std::vector<const uchar*> rows(static_cast<size_t>(taps)), shifted(static_cast<size_t>(taps));
    for (int t = 0; t < taps; ++t) shifted[size_t(t)] = padded.data() + 4 * t;
    for (int y = y0; y < y1; ++y) {
      for (int t = 0; t < taps; ++t) rows[size_t(t)] = in + std::clamp(y + t - r, 0, h - 1) * inStride;
      convolveLine(rows.data(), r, w.data(), n, line);
      for (int i = 0; i < r; ++i) {
        std::copy_n(line, 4, padded.data() + 4 * i);
        std::copy_n(line + 4 * (width - 1), 4, line + 4 * (width + i));
      }
      convolveLine(shifted.data(), r, w.data(), n, outBits + y * outStride);
    }
  });
  return out;
}

}  // namespace

QImage gaussianBlur(const QImage& image, double sigma) {
  QImage out = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (out.isNull() || sigma <= 0.0) return out;
  if (sigma < 3.0) return smallGaussian(out, sigma);  // up to here the direct kernel is the faster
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
