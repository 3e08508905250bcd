#include "platform/imaging/embedded_thumbnail.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace lv::imaging {

namespace {

// The EXIF block sits in the first segments; 64 KB is its largest size, and
// what comes before the frame header rarely goes far beyond.
constexpr std::size_t kHeadBytes = 192 * 1024;

using Bytes = std::span<const unsigned char>;

unsigned be16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }

struct JpegHead {
  Bytes exif;  // the TIFF structure inside the EXIF segment
  QSize size;  // from the frame header
};

// Walks the segments before the picture data for the EXIF block and the
// frame size. Stops at anything that does not look right.
JpegHead scanJpeg(Bytes data) {
  JpegHead head;
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return head;
  std::size_t pos = 2;
  while (pos + 4 <= data.size()) {
    if (data[pos] != 0xFF) break;
    const unsigned marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // picture data or the end
    const unsigned length = be16(&data[pos + 2]);
    if (length < 2) break;
    const std::size_t start = pos + 4, size = length - 2;
    const bool whole = start + size <= data.size();
    if (marker == 0xE1 && whole && head.exif.empty() && size > 6 && std::memcmp(&data[start], "Exif\0\0", 6) == 0)
      head.exif = data.subspan(start + 6, size - 6);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (start + 5 <= data.size()) head.size = QSize(int(be16(&data[start + 3])), int(be16(&data[start + 1])));
      break;
    }
    if (!whole) break;
    pos = start + size;
  }
  return head;
}

// Bounds-checked reading of the TIFF structure in either byte order.
class Tiff {
 public:
  explicit Tiff(Bytes data) : d_(data) {
    if (d_.size() < 8) return;
    if (d_[0] == 'I' && d_[1] == 'I') little_ = true;
    else if (d_[0] != 'M' || d_[1] != 'M') return;
    valid_ = u16(2) == 42;
  }
  bool valid() const { return valid_; }
  std::optional<unsigned> u16(std::size_t at) const {
    if (at + 2 > d_.size()) return std::nullopt;
    return little_ ? unsigned(d_[at]) | unsigned(d_[at + 1]) << 8 : be16(&d_[at]);
  }
  std::optional<quint32> u32(std::size_t at) const {
    if (at + 4 > d_.size()) return std::nullopt;
    const auto a = *u16(at), b = *u16(at + 2);
    return little_ ? quint32(b) << 16 | a : quint32(a) << 16 | b;
  }
  Bytes bytes(std::size_t at, std::size_t size) const {
    return at <= d_.size() && size <= d_.size() - at ? d_.subspan(at, size) : Bytes();
  }
  // Calls entry(tag, value) for each SHORT or LONG entry of the directory at
  // `offset` that holds one value; returns the next directory's offset (0
  // for none or on damage).
  template <class F>
  quint32 directory(quint32 offset, F entry) const {
    const auto count = u16(offset);
    if (!count || *count > 512) return 0;
    for (unsigned i = 0; i < *count; ++i) {
      const std::size_t e = offset + 2 + 12 * std::size_t(i);
      const auto tag = u16(e), type = u16(e + 2);
      const auto n = u32(e + 4), value = u32(e + 8);
      if (!tag || !type || !n || !value) return 0;
      if (*n != 1) continue;
      if (*type == 3) entry(*tag, quint32(*u16(e + 8)));
      else if (*type == 4) entry(*tag, *value);
    }
    return u32(offset + 2 + 12 * std::size_t(*count)).value_or(0);
  }

 private:
  Bytes d_;
  bool little_ = false;
  bool valid_ = false;
};

QSize fitted(QSize size, QSize box) {
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The start of a JPEG file; nothing for other files.
std::vector<unsigned char> readHead(const QString& path) {
  std::vector<unsigned char> head;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return head;
  unsigned char start[2] = {};
  if (::pread(fd, start, 2, 0) != 2 || start[0] != 0xFF || start[1] != 0xD8) {
    ::close(fd);
    return head;
  }
  head.resize(kHeadBytes);
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, off_t(got));
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  head.resize(got);
  return head;
}

}  // namespace

QImage applyOrientation(const QImage& image, int orientation) {
  const QTransform quarter = QTransform().rotate(90);
  switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.mirrored(false, true).transformed(quarter);
    case 6: return image.transformed(quarter);
    case 7: return image.mirrored(true, false).transformed(quarter);
    case 8: return image.mirrored(true, true).transformed(quarter);
    default: return image;
  }
}

EmbeddedThumbnail readEmbeddedThumbnail(const QString& path, QSize box) {
  EmbeddedThumbnail result;
  if (!box.isValid() || box.isEmpty()) return result;
  const std::vector<unsigned char> head = readHead(path);
  const JpegHead jpeg = scanJpeg(head);
  const Tiff tiff(jpeg.exif);
  if (!tiff.valid() || !jpeg.size.isValid() || jpeg.size.isEmpty()) return result;

  int orientation = 1;
  const quint32 first = tiff.u32(4).value_or(0);
  const quint32 second = first ? tiff.directory(first, [&](unsigned tag, quint32 v) {
    if (tag == 0x0112 && v >= 1 && v <= 8) orientation = int(v);
  }) : 0;
  if (second == 0 || second == first) return result;
  quint32 offset = 0, length = 0, compression = 6;
  tiff.directory(second, [&](unsigned tag, quint32 v) {
    if (tag == 0x0201) offset = v;
    else if (tag == 0x0202) length = v;
    else if (tag == 0x0103) compression = v;
  });
  const Bytes preview = tiff.bytes(offset, length);
  if (compression != 6 || preview.size() < 4 || preview[0] != 0xFF || preview[1] != 0xD8) return result;

  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(preview.data()), qsizetype(preview.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);  // the photo's orientation holds for its preview
  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return result;

  // A preview of another shape has borders added; one smaller than the
  // thumbnail would be blurred.
  const double photoShape = double(jpeg.size.width()) / jpeg.size.height();
  const double previewShape = double(stored.width()) / stored.height();
  if (std::abs(previewShape - photoShape) > 0.02 * photoShape) return result;
  const QSize target = fitted(jpeg.size, orientation >= 5 ? box.transposed() : box);
  if (stored.width() < target.width() || stored.height() < target.height()) return result;

  QImage image;
  if (!reader.read(&image) || image.size() != stored) return result;
  if (image.size() != target) image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  result.image = applyOrientation(image, orientation);
  result.fullSize = orientation >= 5 ? jpeg.size.transposed() : jpeg.size;
  return result;
}

}  // namespace lv::imaging
