/*
 * Builds picture files for the browse tests in memory: plain images, their bytes encoded through
 * Qt's writer, a PNG assembled chunk by chunk whose header claims a size its data cannot fill, and
 * a JPEG carrying an EXIF segment with an orientation and an embedded preview. The PNG and EXIF
 * builders write their own big-endian and little-endian fields byte by byte. Each PNG chunk is a
 * length, a type, the data, then a checksum over type and data from the local crc32. shiftModified
 * moves a file's modification time, so anything stamped with the old time stops matching.
 */
#include "tests/browse/browse_fixtures.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <array>

namespace lv::browse::test {
namespace {

// A table-driven reflected CRC, with the table built once on first use; PNG readers check one over
// each chunk's type and data.
quint32 crc32(const QByteArray& bytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Writes the most significant byte first, as PNG lengths and sizes are stored.
void appendBigEndian(QByteArray& out, quint32 v) {
  out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The length counts the data only, while the checksum covers the four type bytes and the data
// together.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendBigEndian(out, quint32(data.size()));
  const QByteArray body = QByteArray(type, 4) + data;
  out.append(body);
  appendBigEndian(out, crc32(body));
}

}  // namespace

// The band covers the middle third of the rows at 1/1.5 brightness; in a 40x30 picture that is
// rows 10 to 19.
QImage picture(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QPainter p(&image);
  p.fillRect(QRect(0, size.height() / 3, size.width(), size.height() / 3), colour.darker(150));
  return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves the writer's default in place.
  if (quality >= 0) writer.setQuality(quality);
  writer.write(image);
  return bytes;
}

QByteArray pngClaimingSize(QSize claimed) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr;
  appendBigEndian(ihdr, quint32(claimed.width()));
  appendBigEndian(ihdr, quint32(claimed.height()));
  ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
  appendChunk(png, "IHDR", ihdr);
  // A zlib stream of one empty stored block: far too little data for the size.
  appendChunk(png, "IDAT", QByteArray("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11));
  appendChunk(png, "IEND", {});
  return png;
}

QByteArray jpegWithPreview(const QImage& photo, const QImage& preview, int orientation, int exifBytes) {
  const QByteArray main = encoded(photo, "jpeg", 90);
  const QByteArray small = encoded(preview, "jpeg", 90);
  // Little-endian TIFF: header, IFD0 (orientation), IFD1 (JPEG preview).
  QByteArray tiff;
  auto u16 = [&](int v) { tiff.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  auto u32 = [&](quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
  auto entry = [&](int tag, int type, quint32 value) {
    u16(tag), u16(type), u32(1);
    // Type 3 values are 16-bit and padded out to the 4-byte value field; other types fill the
    // field.
    if (type == 3) u16(int(value)), u16(0); else u32(value);
  };
  tiff.append("II");
  u16(42), u32(8);
  // IFD1 follows the 8-byte header, IFD0's 2-byte count, its one 12-byte entry and its 4-byte next
  // pointer: 8 + 2 + 12 + 4 = 26.
  const quint32 ifd1 = 8 + 2 + 12 + 4;
  u16(1), entry(0x0112, 3, quint32(orientation)), u32(ifd1);
  // The preview bytes start after IFD1's count, its three entries and its zero next pointer: 26 +
  // 2 + 36 + 4 = 68. The two 4-byte entries record that offset and the preview's length.
  const quint32 data = ifd1 + 2 + 3 * 12 + 4;
  u16(3), entry(0x0103, 3, 6), entry(0x0201, 4, data), entry(0x0202, 4, quint32(small.size())), u32(0);
  tiff += small;
  // Cutting at 30 ends inside IFD1's entries; cutting at 100 ends inside the preview bytes.
  if (exifBytes > 0) tiff.truncate(exifBytes);
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  // The segment length counts its own two bytes, is written big-endian, and matches the payload
  // after any cut.
  segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
  // The segment is inserted right after the JPEG's first two bytes, so it comes before all of the
  // photo's own segments.
  return main.left(2) + segment + payload + main.mid(2);
}

bool shiftModified(const QString& path, int seconds) {
  QFile f(path);
  // Fails when the file cannot be opened for writing; otherwise the new time is the current
  // modification time plus the given seconds.
  if (!f.open(QIODevice::ReadWrite)) return false;
  const QDateTime now = QFileInfo(path).lastModified();
  return f.setFileTime(now.addSecs(seconds), QFileDevice::FileModificationTime);
}

}  // namespace lv::browse::test
