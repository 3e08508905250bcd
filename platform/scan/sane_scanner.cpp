/*
 * Lists SANE scanners and scans one image from a listed device into a `QImage`. Each public call
 * takes one global lock and starts and ends SANE around itself through a `Session`, so calls never
 * overlap. A scan starts frames until the backend marks the last one. Each frame goes into the
 * buffer of its colour plane (an RGB frame, a grey frame and a red frame all use the first). Once
 * reading ends, every pixel is converted to 8-bit RGB.
 */
#include "platform/scan/sane_scanner.h"

#include <sane/sane.h>

#include <mutex>
#include <vector>

namespace lv::scan {
namespace {

// Held for the whole of each public call, because each call runs its own `sane_init`/`sane_exit`
// pair.
std::mutex g_sane;

// SANE initialised for one call.
class Session {
 public:
  Session() { status_ = sane_init(nullptr, nullptr); }
  ~Session() {
    // Exit is called only after a successful init, so a failed init is never matched by an exit.
    if (status_ == SANE_STATUS_GOOD) sane_exit();
  }
  bool ok() const { return status_ == SANE_STATUS_GOOD; }
  SANE_Status status() const { return status_; }

 private:
  SANE_Status status_;
};

QString text(SANE_Status s) { return QString::fromLocal8Bit(sane_strstatus(s)); }

// Reads one frame of `p.bytes_per_line * lines` bytes (lines may be -1:
// unknown, read to the end).
bool readFrame(SANE_Handle h, const SANE_Parameters& p, const std::atomic<bool>* cancel,
               qint64 maxBytes, QByteArray& out, ScanResult& r) {
  // Reads in 64 KiB chunks and appends them to `out` until the backend reports end of file.
  std::vector<SANE_Byte> buf(64 * 1024);
  for (;;) {
    // The flag is checked before each read, so a cancel takes effect within one chunk.
    if (cancel && cancel->load()) {
      sane_cancel(h);
      r.cancelled = true;
      return false;
    }
    SANE_Int len = 0;
    const SANE_Status s = sane_read(h, buf.data(), SANE_Int(buf.size()), &len);
    if (s == SANE_STATUS_EOF) return true;
    if (s == SANE_STATUS_CANCELLED) {
      r.cancelled = true;
      return false;
    }
    if (s != SANE_STATUS_GOOD) {
      r.error = "Scanning failed: " + text(s);
      return false;
    }
    out.append(reinterpret_cast<const char*>(buf.data()), len);
    // Checked after the append, so the buffer can exceed the limit by up to one chunk before the
    // scan is cancelled.
    if (out.size() > maxBytes) {
      sane_cancel(h);
      r.error = QStringLiteral("The scanned image is too large");
      return false;
    }
  }
  Q_UNUSED(p);
}

// One sample of a line as 8 bits.
int sample(const uchar* line, int x, int depth) {
  switch (depth) {
    // Bits are read from the most significant bit down: x = 9 reads byte 1 and shifts it right by
    // 6.
    case 1: return (line[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // 1 is black
    case 16: return line[2 * x + 1];  // host order: little endian here, high byte second
    default: return line[x];
  }
}

}  // namespace

DeviceList listDevices() {
  std::lock_guard lock(g_sane);
  DeviceList out;
  Session session;
  if (!session.ok()) {
    out.error = "Cannot start SANE: " + text(session.status());
    return out;
  }
  const SANE_Device** list = nullptr;
  // Passing SANE_FALSE for local-only asks for network devices as well as local ones.
  const SANE_Status s = sane_get_devices(&list, SANE_FALSE);
  if (s != SANE_STATUS_GOOD) {
    out.error = "Cannot list scanners: " + text(s);
    return out;
  }
  for (int i = 0; list && list[i]; ++i) {
    const SANE_Device* d = list[i];
    // Each entry is the device name, plus a label made of vendor, model and that same name in
    // parentheses.
    out.devices.push_back({QString::fromLocal8Bit(d->name),
                           QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLocal8Bit(d->vendor),
                                    QString::fromLocal8Bit(d->model),
                                    QString::fromLocal8Bit(d->name))});
  }
  return out;
}

ScanResult scanImage(const QString& device, const std::atomic<bool>* cancel, qint64 maxPixels) {
  std::lock_guard lock(g_sane);
  ScanResult r;
  Session session;
  if (!session.ok()) {
    r.error = "Cannot start SANE: " + text(session.status());
    return r;
  }
  // SANE opens some other device for a name it does not know: only a listed
  // device is opened.
  const SANE_Device** list = nullptr;
  bool listed = false;
  // If listing fails, `listed` stays false and the scan is refused.
  if (sane_get_devices(&list, SANE_FALSE) == SANE_STATUS_GOOD)
    for (int i = 0; list && list[i] && !listed; ++i)
      listed = QString::fromLocal8Bit(list[i]->name) == device;
  if (!listed) {
    r.error = "No such scanner or camera: " + device;
    return r;
  }
  SANE_Handle h = nullptr;
  SANE_Status s = sane_open(device.toLocal8Bit().constData(), &h);
  if (s != SANE_STATUS_GOOD) {
    r.error = "Cannot open " + device + ": " + text(s);
    return r;
  }
  // Declared after a successful open, so every return below cancels and closes the handle.
  struct Closer {
    SANE_Handle h;
    ~Closer() {
      sane_cancel(h);
      sane_close(h);
    }
  } closer{h};

  QByteArray planes[3];
  SANE_Parameters p{};
  // Stays true once any single-colour frame has been seen, so the pixel loop reads separate
  // planes.
  bool rgbPlanes = false;
  for (;;) {
    s = sane_start(h);
    if (s == SANE_STATUS_CANCELLED) {
      r.cancelled = true;
      return r;
    }
    if (s != SANE_STATUS_GOOD) {
      r.error = "Cannot start the scan: " + text(s);
      return r;
    }
    s = sane_get_parameters(h, &p);
    if (s != SANE_STATUS_GOOD) {
      r.error = "Cannot read the scan size: " + text(s);
      return r;
    }
    if (p.pixels_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
      r.error = QStringLiteral("Unsupported scan format (depth %1)").arg(p.depth);
      return r;
    }
    // Grey, RGB and red frames all land in plane 0; green and blue frames use planes 1 and 2.
    int plane = 0;
    if (p.format == SANE_FRAME_GREEN) plane = 1;
    if (p.format == SANE_FRAME_BLUE) plane = 2;
    rgbPlanes = rgbPlanes || p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN ||
                p.format == SANE_FRAME_BLUE;
    // The byte limit scales with samples per pixel and bytes per sample: 1,000,000 pixels of
    // 16-bit RGB allow 6,000,000 bytes.
    const qint64 maxBytes = maxPixels * (p.format == SANE_FRAME_RGB ? 3 : 1) * (p.depth == 16 ? 2 : 1);
    if (!readFrame(h, p, cancel, maxBytes, planes[plane], r)) return r;
    if (p.last_frame) break;
  }

  const int width = p.pixels_per_line;
  const int bpl = p.bytes_per_line;
  // The number of lines comes from the bytes actually read, not from the parameters, so a frame of
  // unknown length works. 3,000 bytes at 1,000 bytes per line gives 3 lines, and a partial last
  // line is dropped.
  const int height = bpl > 0 ? int(planes[0].size() / bpl) : 0;
  if (height <= 0 || qint64(width) * height > maxPixels) {
    r.error = QStringLiteral("The scanner delivered no image");
    return r;
  }
  QImage img(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* l0 = reinterpret_cast<const uchar*>(planes[0].constData()) + qint64(y) * bpl;
    for (int x = 0; x < width; ++x) {
      if (p.format == SANE_FRAME_RGB) {
        // Each 16-bit pixel takes 6 bytes, and bytes 1, 3 and 5 are the ones `sample` uses for
        // 16-bit depth.
        const int step = p.depth == 16 ? 6 : 3;
        const uchar* px = l0 + x * step;
        out[x] = p.depth == 16 ? qRgb(px[1], px[3], px[5]) : qRgb(px[0], px[1], px[2]);
      } else if (rgbPlanes) {
        auto at = [&](int plane) {
          const QByteArray& a = planes[plane];
          // A plane shorter than plane 0 gives 0 for each row it lacks.
          if (a.size() < qint64(y + 1) * bpl) return 0;
          return sample(reinterpret_cast<const uchar*>(a.constData()) + qint64(y) * bpl, x, p.depth);
        };
        out[x] = qRgb(at(0), at(1), at(2));
      } else {
        const int v = sample(l0, x, p.depth);
        out[x] = qRgb(v, v, v);
      }
    }
  }
  r.image = std::move(img);
  return r;
}

}  // namespace lv::scan
