/*
 * Helpers for imaging tests. They draw small synthetic images with known pixel patterns, measure
 * how far two images differ, and hand-build encoded files (JPEG with an injected orientation tag,
 * PNG, TGA, PSD, WMF) whose headers say chosen things. Encoding goes through either Qt's writers
 * or Magick++. The byte builders patch or emit raw headers directly, so a decoder meets exactly
 * the sizes and fields the test asks for, including ones that disagree with the data that follows.
 */
#include "tests/platform/imaging/imaging_test_util.h"

#include <Magick++.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

namespace lv::imaging::test {

QImage gradient(QSize size, bool withAlpha) {
  QImage img(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The divisors are clamped to at least 1 so that a 1-pixel-wide or 1-pixel-high image doesn't
  // divide by zero. For 8 wide, w is 7 and x = 7 reaches red 255.
  const int w = std::max(1, size.width() - 1), h = std::max(1, size.height() - 1);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      img.setPixel(x, y,
                   qRgba(255 * x / w, 255 * y / h, 255 - 255 * (x + y) / (w + h),
                         withAlpha ? 64 + 191 * x / w : 255));
  return img;
}

QImage fourColours(QSize size) {
  static const QRgb colours[4] = {qRgb(200, 30, 30), qRgb(30, 160, 60), qRgb(20, 40, 220),
                                  qRgb(250, 240, 40)};
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      img.setPixel(x, y, colours[(x * 2 / size.width()) + 2 * (y * 2 / size.height())]);
  return img;
}

QImage greyRamp(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      // The grey level wraps every 256. For example, x = 40 and y = 10 gives 310 % 256 = 54.
      const int g = (x * 7 + y * 3) % 256;
      img.setPixel(x, y, qRgb(g, g, g));
    }
  return img;
}

QImage blackAndWhite(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      img.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  return img;
}

QImage withTransparency(QSize size) {
  QImage img(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      // Three vertical bands: opaque, half transparent (128) and fully transparent. The red term
      // parses as (x*3) % 200.
      const int column = x * 3 / size.width();
      const int alpha = column == 0 ? 255 : column == 1 ? 128 : 0;
      img.setPixel(x, y, qRgba(40 + x * 3 % 200, 90, 200 - y % 100, alpha));
    }
  return img;
}

namespace {
bool sameSize(const QImage& a, const QImage& b) { return !a.isNull() && a.size() == b.size(); }
QImage premultiplied(const QImage& i) {
  return i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

int maxChannelDifference(const QImage& a, const QImage& b) {
  // Returns -1 when a is null or the sizes differ, so callers can tell "not comparable" from a
  // real difference.
  if (!sameSize(a, b)) return -1;
  // Comparing premultiplied pixels makes colour hidden under zero alpha count as equal.
  const QImage pa = premultiplied(a), pb = premultiplied(b);
  int worst = 0;
  for (int y = 0; y < pa.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
    for (int x = 0; x < pa.width(); ++x) {
      // Returns the single largest absolute difference over all four channels of all pixels, in
      // 0..255.
      worst = std::max(
          {worst, std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
           std::abs(qBlue(la[x]) - qBlue(lb[x])), std::abs(qAlpha(la[x]) - qAlpha(lb[x]))});
    }
  }
  return worst;
}

double meanChannelDifference(const QImage& a, const QImage& b) {
  if (!sameSize(a, b)) return -1;
  const QImage pa = premultiplied(a), pb = premultiplied(b);
  double sum = 0;
  for (int y = 0; y < pa.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
    for (int x = 0; x < pa.width(); ++x)
      sum += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x])) +
             std::abs(qBlue(la[x]) - qBlue(lb[x])) + std::abs(qAlpha(la[x]) - qAlpha(lb[x]));
  }
  // Averages over every channel of every pixel. On a 2×2 image where one red value differs by 4,
  // the result is 4 / 16 = 0.25.
  return sum / (4.0 * double(pa.width()) * double(pa.height()));
}

QByteArray encodeWithQt(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves the writer at its default.
  if (quality >= 0) writer.setQuality(quality);
  // On a failed write the result is an empty array, not a partial buffer.
  if (!writer.write(image)) return {};
  return bytes;
}

QByteArray encodeWithMagick(const QImage& image, const char* coder,
                            const std::function<void(Magick::Image&)>& setup) {
  // Initialisation is repeated on every call, so callers need no separate setup step.
  Magick::InitializeMagick(nullptr);
  // ARGB32 lies in memory as B, G, R, A on little-endian hosts, which matches the "BGRA" map given
  // to the Magick image.
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  Magick::Image m(std::size_t(src.width()), std::size_t(src.height()), "BGRA", Magick::CharPixel,
                  src.constBits());
  // An input without alpha is marked opaque, so the coder doesn't write an alpha channel.
  if (!image.hasAlphaChannel()) m.matte(false);
  m.depth(8);
  // The optional callback can set coder options on the image before it is written.
  if (setup) setup(m);
  Magick::Blob blob;
  m.write(&blob, coder);
  return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
  // A big-endian TIFF block holding one IFD with a single Orientation entry. It comes to 8 + 2 +
  // 12 + 4 = 26 bytes.
  QByteArray tiff;
  tiff += QByteArray("MM\0*", 4);
  tiff += QByteArray("\0\0\0\x08", 4);                // first IFD right after the header
  tiff += QByteArray("\0\x01", 2);                    // one entry
  tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, count 1
  tiff += char(0);
  // The SHORT value sits in the first two bytes of the four-byte value field. Only the low byte is
  // written, so orientation must fit in 0..255.
  tiff += char(orientation);
  tiff += QByteArray(2, '\0');
  tiff += QByteArray(4, '\0');  // no next IFD
  QByteArray app1("\xff\xe1", 2);
  // The APP1 length counts its own two bytes, the six-byte Exif tag and the TIFF block: 2 + 6 + 26
  // = 34.
  const int length = 2 + 6 + int(tiff.size());
  app1 += char(length >> 8);
  app1 += char(length & 0xff);
  app1 += QByteArray("Exif\0\0", 6);
  app1 += tiff;
  return jpeg.left(2) + app1 + jpeg.mid(2);  // right after SOI
}

namespace {
// The bitwise CRC-32 that PNG chunks carry, taken over the bytes given. The mask term subtracts to
// all ones when the low bit is set and to zero when it is clear.
quint32 crc32(const char* data, qsizetype n) {
  quint32 c = 0xffffffffu;
  for (qsizetype i = 0; i < n; ++i) {
    c ^= quint8(data[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}
}  // namespace

QByteArray pngClaimingSize(QSize claimed) {
  // A real 8×8 PNG whose IHDR width and height are then overwritten.
  QByteArray png = encodeWithQt(gradient(QSize(8, 8)), "png");
  // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
  qToBigEndian<quint32>(quint32(claimed.width()), png.data() + 16);
  qToBigEndian<quint32>(quint32(claimed.height()), png.data() + 20);
  // The CRC covers the type and the 13 data bytes, 17 bytes from offset 12, so the header passes
  // its check while still claiming the wrong size.
  qToBigEndian<quint32>(crc32(png.constData() + 12, 17), png.data() + 29);
  return png;
}

QByteArray png16WithKeyColour(const std::vector<std::vector<QRgba64>>& rows, QRgba64 key) {
  // Builds one PNG chunk: the big-endian data length, then type plus data, then the CRC of type
  // plus data.
  auto chunk = [](const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body.constData(), body.size()), crc.data());
    return out + crc;
  };
  auto be16 = [](QByteArray& out, quint16 v) {
    out += char(v >> 8);
    out += char(v & 0xff);
  };
  // The width comes from the first row. Every row must be that long, or the pixel data won't match
  // IHDR.
  const int h = int(rows.size()), w = h > 0 ? int(rows[0].size()) : 0;
  QByteArray ihdr(13, '\0');
  qToBigEndian<quint32>(quint32(w), ihdr.data());
  qToBigEndian<quint32>(quint32(h), ihdr.data() + 4);
  ihdr[8] = 16;  // bits per sample
  ihdr[9] = 2;   // RGB, no alpha channel
  // The key colour's 16-bit red, green and blue, marking that exact colour as transparent.
  QByteArray trns;
  be16(trns, key.red());
  be16(trns, key.green());
  be16(trns, key.blue());
  QByteArray raw;
  for (const auto& row : rows) {
    raw += '\0';  // no filter
    for (const QRgba64& p : row) {
      be16(raw, p.red());
      be16(raw, p.green());
      be16(raw, p.blue());
    }
  }
  // qCompress puts a four-byte length before a zlib stream, and IDAT needs only the stream.
  const QByteArray zlib = qCompress(raw).mid(4);  // without Qt's length prefix
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("tRNS", trns) +
         chunk("IDAT", zlib) + chunk("IEND", {});
}

QByteArray tgaClaimingSize(QSize claimed) {
  QByteArray tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  // Width and height are truncated to 16 bits, as the TGA header only has room for that.
  qToLittleEndian<quint16>(quint16(claimed.width()), tga.data() + 12);
  qToLittleEndian<quint16>(quint16(claimed.height()), tga.data() + 14);
  tga[16] = 24;
  tga[17] = 0x20;  // top-left origin
  // 300 bytes of pixels, enough for 100 pixels at 24 bits, far short of any large claimed size.
  tga += QByteArray(300, '\x7f');
  return tga;
}

QByteArray psdClaimingSize(QSize claimed) {
  QByteArray psd("8BPS", 4);
  psd += QByteArray("\0\x01", 2);  // version 1
  psd += QByteArray(6, '\0');
  psd += QByteArray("\0\x03", 2);  // channels
  char be[4];
  // PSD stores height before width, both big-endian.
  qToBigEndian<quint32>(quint32(claimed.height()), be);
  psd += QByteArray(be, 4);
  qToBigEndian<quint32>(quint32(claimed.width()), be);
  psd += QByteArray(be, 4);
  psd += QByteArray("\0\x08\0\x03", 4);  // 8 bits, RGB
  psd += QByteArray(12, '\0');           // no mode data, resources or layers
  psd += QByteArray(2, '\0');            // raw data follows (it does not)
  return psd;
}

QByteArray solidWmf(int w, int h, QRgb colour) {
  QByteArray out;
  auto u16 = [&](int v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
  };
  auto u32 = [&](quint32 v) {
    u16(int(v & 0xffff));
    u16(int(v >> 16));
  };
  // Placeable header: key, handle, frame, units per inch, reserved, checksum.
  u32(0x9ac6cdd7u);
  u16(0);
  u16(0), u16(0), u16(w), u16(h);
  u16(96);
  u32(0);
  quint16 sum = 0;
  // The placeable-header checksum is the XOR of its first ten little-endian 16-bit words, that is,
  // all 20 bytes written so far.
  for (int i = 0; i < 20; i += 2) sum ^= quint16(quint8(out[i]) | quint8(out[i + 1]) << 8);
  u16(sum);
  // Records after the 9-word header, in words.
  const quint32 words = 9 + 5 + 5 + 7 + 4 + 7 + 3;
  // The header's fields, in order: type, header size 9, version, total words, one object, largest
  // record 7 words, and an unused word.
  u16(1), u16(9), u16(0x0300), u32(words), u16(1), u32(7), u16(0);
  u32(5), u16(0x020b), u16(0), u16(0);  // SetWindowOrg
  u32(5), u16(0x020c), u16(h), u16(w);  // SetWindowExt
  // The colour is packed with red in the low byte, then green, then blue.
  const quint32 ref =
      quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16;
  u32(7), u16(0x02fc), u16(0), u32(ref), u16(0);        // CreateBrushIndirect, solid
  u32(4), u16(0x012d), u16(0);                          // SelectObject 0
  // The Rectangle parameters are bottom, right, top, left, covering the whole window extent set
  // above.
  u32(7), u16(0x041b), u16(h), u16(w), u16(0), u16(0);  // Rectangle
  u32(3), u16(0);                                       // end of file
  return out;
}

QStringList folderEntries(const QString& folder) {
  QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

}  // namespace lv::imaging::test
