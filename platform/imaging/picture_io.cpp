/*
 * Loads and saves pictures through Qt's readers and writers or through the ImageMagick wrapper,
 * choosing between them per picture type. readPicture opens the file itself without blocking,
 * checks that it is a non-empty regular file, and detects its type from the extension and the
 * first 64 bytes. It then hands the open descriptor to readWithQt or readWithMagick, which fill
 * one LoadResult and stop at the first error. writePicture picks the type by extension alone,
 * drops or flattens alpha as the format needs, and encodes into memory before writing any file.
 * Each public entry calls initialize first, and its setup runs once per process.
 */
#include "platform/imaging/picture_io.h"

#include "platform/imaging/picture_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/imaging/atomic_write.h"
#include "platform/imaging/magick_codec.h"
#include "platform/imaging/picture_types.h"

namespace lv::imaging {

using detail::Codec;
using detail::PictureType;

namespace {

// Files read whole for ImageMagick are capped; no picture under the pixel
// limit needs more.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The product is 64-bit because 50000 x 50000 is 2.5e9 pixels, beyond the range of int.
qint64 pixelCount(QSize s) { return qint64(s.width()) * qint64(s.height()); }

// The limit is shown in megapixels with up to four significant digits, so 200,000,000 prints as
// 200.
QString tooLargeMessage(const QString& path, QSize size, qint64 maxPixels) {
  return QStringLiteral(
             "The picture \"%1\" is too large to open (%2 x %3 pixels; at most %4 "
             "megapixels can be opened).")
      .arg(shown(path))
      .arg(size.width())
      .arg(size.height())
      .arg(double(maxPixels) / 1e6, 0, 'g', 4);
}

QString damagedMessage(const QString& path, const QString& reason) {
  QString text = QStringLiteral(
                     "The picture file \"%1\" cannot be read: it is damaged or not a "
                     "picture of its type")
                     .arg(shown(path));
  // Qt's readers say "Unknown error" when they know no reason.
  if (!reason.isEmpty() && reason != QLatin1String("Unknown error")) text += QStringLiteral(" (%1)").arg(reason);
  return text + QLatin1Char('.');
}

// " .png" becomes "PNG", the same upper case that fileExtension returns.
QString normalisedExtension(const QString& ext) {
  QString e = ext.trimmed();
  if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
  return e.toUpper();
}

// Only shrinks. An invalid box, or a picture already inside it, comes back unchanged; 4000x3000
// into a 400x400 box becomes 400x300.
QImage fitInto(const QImage& image, QSize box) {
  if (!box.isValid() || (image.width() <= box.width() && image.height() <= box.height()))
    return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void readWithQt(QIODevice* device, const PictureType& type, const QString& path,
                const LoadOptions& options, qint64 maxPixels, LoadResult& result) {
  QImageReader reader(device, type.qtFormat);
  reader.setAutoDetectImageFormat(false);  // only the decoder chosen above
  reader.setAutoTransform(options.autoTransform);

  // Decoders that report a size let the pixel limit and the scaled size be settled from the header
  // alone; the others are checked after a full decode further down.
  const bool knowsSize = reader.supportsOption(QImageIOHandler::Size);
  QSize stored;
  if (knowsSize) {
    stored = reader.size();  // the header only
    if (!stored.isValid()) {
      result.error = LoadError::Damaged;
      result.message = damagedMessage(path, reader.errorString());
      return;
    }
    result.fullSize = stored;
    if (pixelCount(stored) > maxPixels) {
      result.error = LoadError::TooLarge;
      result.message = tooLargeMessage(path, stored, maxPixels);
      return;
    }
    if (options.box.isValid()) {
      // Example: a 4000x3000 photo tagged to turn 90 degrees, with box 300x400. The box becomes
      // 400x300, the decode is 400x300, and after turning it fits 300x400.
      QSize box = options.box;
      if (options.autoTransform &&
          (reader.transformation() & QImageIOHandler::TransformationRotate90))
        box.transpose();  // the scaled size applies before the rotation
      if (stored.width() > box.width() || stored.height() > box.height())
        reader.setScaledSize(stored.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
  }

  // Straight into reused memory where the decoder's picture is known ahead.
  QImage image;
  const QSize target = reader.scaledSize().isValid() ? reader.scaledSize() : stored;
  const QImage::Format format = reader.imageFormat();
  // Memory is set up ahead only when the size is known and the decoder reports a 32-bit-per-pixel
  // format; otherwise the reader allocates its own.
  if (knowsSize && target.isValid() && format != QImage::Format_Invalid &&
      QImage::toPixelFormat(format).bitsPerPixel() == 32)
    image = newPicture(target, format);
  // Any failed read counts as a null picture, whatever the read left in image.
  if (!reader.read(&image)) image = QImage();
  if (image.isNull()) {
    result.error = LoadError::Damaged;
    result.message = damagedMessage(path, reader.errorString());
    return;
  }
  if (!knowsSize) {
    // Such decoders are bounded by Qt's allocation limit alone.
    result.fullSize = image.size();
    if (pixelCount(image.size()) > maxPixels) {
      result.error = LoadError::TooLarge;
      result.message = tooLargeMessage(path, image.size(), maxPixels);
      return;
    }
    // The picture is scaled only after the limit check, so fullSize holds the decoded size.
    image = fitInto(image, options.box);
  }
  result.image = std::move(image);
}

void readWithMagick(int fd, qint64 fileSize, const PictureType& type, const QString& path,
                    const LoadOptions& options, qint64 maxPixels, LoadResult& result) {
  // fileSize is positive here, because readPicture refuses empty files before this point.
  if (fileSize > kMaxFileBytes) {
    result.error = LoadError::TooLarge;
    result.message =
        QStringLiteral("The picture file \"%1\" is too large to open.").arg(shown(path));
    return;
  }
  detail::MallocBuffer buffer;
  buffer.data.reset(std::malloc(std::size_t(fileSize)));
  // A failed allocation is reported as too large, not as a read error.
  if (!buffer.data) {
    result.error = LoadError::TooLarge;
    result.message =
        QStringLiteral("The picture file \"%1\" is too large to open.").arg(shown(path));
    return;
  }
  auto* bytes = static_cast<char*>(buffer.data.get());
  qint64 done = 0;
  while (done < fileSize) {
    // pread at explicit offsets leaves the shared file position alone. EINTR is retried, and 0
    // bytes before fileSize means the file shrank after fstat.
    const ssize_t n = ::pread(fd, bytes + done, std::size_t(fileSize - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      result.error = LoadError::CannotOpen;
      result.message =
          QStringLiteral("The picture file \"%1\" cannot be read (%2).")
              .arg(shown(path), n < 0 ? errnoText(errno) : QStringLiteral("it shrank"));
      return;
    }
    done += n;
  }
  buffer.size = std::size_t(fileSize);

  detail::MagickDecoded decoded =
      detail::magickDecode(std::move(buffer), type.magickCoder, maxPixels, options.box,
                           options.autoTransform && type.carriesOrientation);
  // fullSize is kept whenever the header was read, even when decoding later fails or is refused.
  if (decoded.size.isValid()) result.fullSize = decoded.size;
  switch (decoded.status) {
    case detail::MagickDecoded::Status::Ok:
      result.image = std::move(decoded.image);
      return;
    case detail::MagickDecoded::Status::TooLarge:
      result.error = LoadError::TooLarge;
      // Without a known size, the message falls back to the decoder's reason.
      result.message = decoded.size.isValid()
                           ? tooLargeMessage(path, decoded.size, maxPixels)
                           : QStringLiteral("The picture \"%1\" is too large to open (%2).")
                                 .arg(shown(path), decoded.reason);
      return;
    case detail::MagickDecoded::Status::Failed:
      result.error = LoadError::Damaged;
      result.message = damagedMessage(path, decoded.reason);
      return;
  }
}

// A 16-bit RGB PNG with a transparent colour (a tRNS chunk): Qt's reader
// mistakes its expanded rows and garbles the picture, ImageMagick reads it
// right. Only the chunks before the picture data are looked at.
bool isRgb16WithKeyColour(int fd) {
  // The 8-byte signature, then the first chunk's length and type, then 13 bytes of IHDR data. Byte
  // 24 is the bit depth and byte 25 the colour type, where 2 means RGB without alpha.
  unsigned char ihdr[8 + 8 + 13];
  if (::pread(fd, ihdr, sizeof ihdr, 0) != ssize_t(sizeof ihdr)) return false;
  if (std::memcmp(ihdr + 12, "IHDR", 4) != 0 || ihdr[24] != 16 || ihdr[25] != 2) return false;
  // Walks the chunks from just after the signature. Each chunk is 4 length bytes, 4 type bytes,
  // the data and a 4-byte CRC, hence the 12 added to the length. The walk stops at tRNS, at the
  // first IDAT, at a length above 2^31-1, at a short read, or after 1000 chunks.
  off_t at = 8;
  for (int chunks = 0; chunks < 1000; ++chunks) {
    unsigned char head[8];
    if (::pread(fd, head, sizeof head, at) != ssize_t(sizeof head)) return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    if (std::memcmp(head + 4, "tRNS", 4) == 0) return true;
    if (std::memcmp(head + 4, "IDAT", 4) == 0 || length > 0x7fffffffu) return false;
    at += off_t(12) + off_t(length);
  }
  return false;
}

bool isOpaque(const QImage& image) {
  // Premultiplied ARGB32 is scanned as it is, since qAlpha reads the same either way; any other
  // format is converted first. The scan stops at the first pixel that is not fully opaque.
  const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied ||
                              image.format() == QImage::Format_ARGB32
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// Formats without transparency: composite over white rather than let the
// encoder drop the alpha channel (which turns transparent parts black).
QImage overWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  // A null result is returned as it is, and writePicture reports it as lack of memory.
  if (out.isNull()) return out;
  // The dots-per-metre values are copied so the saved file keeps its resolution.
  out.setDotsPerMeterX(image.dotsPerMeterX());
  out.setDotsPerMeterY(image.dotsPerMeterY());
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(0, 0, image);
  return out;
}

}  // namespace

void initialize() {
  static std::once_flag once;
  // call_once runs the setup once even when many threads arrive together; later calls only check
  // the flag.
  std::call_once(once, [] {
    QImageReader::setAllocationLimit(kQtAllocationLimitMB);
    detail::ensureMagick();
  });
}

QString fileExtension(const QString& path) {
  // Only the file name counts, so a dot in a folder name is ignored. "a.b/photo.tar.jpg" gives
  // "JPG", and "name." gives an empty string.
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString unknownExtensionMessage(const QString& ext) {
  return QStringLiteral("Unknown picture file extension (.%1)")
      .arg(normalisedExtension(ext).toLower());
}

LoadResult readPicture(const QString& path, const LoadOptions& options) {
  initialize();
  LoadResult result;
  // Returns a copy of result with the image cleared, keeping any type already set.
  auto fail = [&](LoadError error, const QString& message) {
    result.error = error;
    result.message = message;
    result.image = QImage();
    return result;
  };
  // Zero or a negative value becomes 1, which refuses every picture; values above kMaxPixels
  // become kMaxPixels.
  const qint64 maxPixels = std::clamp<qint64>(options.maxPixels, 1, kMaxPixels);

  if (path.isEmpty())
    return fail(LoadError::NotFound, QStringLiteral("No picture file was named."));
  // Non-blocking, so that a pipe or device under a picture's name cannot hang us.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR)
      return fail(LoadError::NotFound,
                  QStringLiteral("The picture file \"%1\" does not exist.").arg(shown(path)));
    return fail(LoadError::CannotOpen,
                QStringLiteral("The picture file \"%1\" cannot be opened (%2).")
                    .arg(shown(path), errnoText(code)));
  }
  QFile file;
  // From here the QFile owns fd and closes it on every return; only this failed hand-over closes
  // it directly.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return fail(LoadError::CannotOpen,
                QStringLiteral("The picture file \"%1\" cannot be opened.").arg(shown(path)));
  }

  struct stat st {};
  // fstat works on the open descriptor, so it checks the very file that will be read rather than
  // looking up the name again.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return fail(LoadError::NotAFile,
                QStringLiteral("\"%1\" is not a picture file.").arg(shown(path)));
  if (st.st_size == 0)
    return fail(LoadError::Empty,
                QStringLiteral("The picture file \"%1\" is empty.").arg(shown(path)));

  unsigned char head[64];
  // A file shorter than 64 bytes gives a short read, and only the bytes actually read are passed
  // on.
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  if (got < 0)
    return fail(LoadError::CannotOpen,
                QStringLiteral("The picture file \"%1\" cannot be read (%2).")
                    .arg(shown(path), errnoText(errno)));

  const PictureType* type = detail::detectType(
      fileExtension(path), std::span<const unsigned char>(head, std::size_t(got)));
  const Codec codec = type ? detail::readCodec(*type) : Codec::None;
  if (codec == Codec::None)
    return fail(
        LoadError::UnknownType,
        QStringLiteral("The file \"%1\" is not a picture type that can be read.").arg(shown(path)));
  // The type is recorded before decoding, so a failed load still reports it.
  result.type = QString::fromLatin1(type->name);

  // A 16-bit RGB PNG with a key colour goes to ImageMagick even though Qt handles PNG.
  if (codec == Codec::Qt && !(std::strcmp(type->name, "PNG") == 0 && isRgb16WithKeyColour(fd)))
    readWithQt(&file, *type, path, options, maxPixels, result);
  else
    readWithMagick(fd, qint64(st.st_size), *type, path, options, maxPixels, result);
  // The readers set only the error and the message on failure; this line makes the image null on
  // every failing path.
  if (result.error != LoadError::None) result.image = QImage();
  return result;
}

QImage loadPicture(const QString& path, QString* error, const LoadOptions& options) {
  LoadResult result = readPicture(path, options);
  // On success, the caller's error is set to the empty message.
  if (error) *error = result.message;
  return result.image;
}

QImage loadScaled(const QString& path, QSize box, QString* error) {
  LoadOptions options;
  options.box = box;
  return loadPicture(path, error, options);
}

SaveResult writePicture(const QImage& image, const QString& path, int jpegQuality) {
  initialize();
  const QString ext = fileExtension(path);
  const PictureType* type = detail::typeForExtension(ext);
  const Codec codec = type ? detail::writeCodec(*type) : Codec::None;
  // The type check comes before the null check, so a bad extension is reported even for a null
  // image. No file has been touched yet.
  if (codec == Codec::None) return {SaveError::UnknownType, unknownExtensionMessage(ext)};
  if (image.isNull())
    return {SaveError::NoPicture,
            QStringLiteral("There is no picture to save as \"%1\".").arg(shown(path))};

  QImage source = image;
  // A picture whose alpha channel is fully opaque everywhere is saved as RGB32, without the
  // channel.
  if (source.hasAlphaChannel() && isOpaque(source))
    source = source.convertToFormat(QImage::Format_RGB32);  // no needless alpha channel
  if (!type->keepsAlpha && source.hasAlphaChannel()) source = overWhite(source);
  QByteArray bytes;
  QString reason;
  bool encoded = false;
  // Conversion or overWhite gives a null image when memory runs out.
  if (source.isNull()) {
    reason = QStringLiteral("not enough memory");
  } else if (codec == Codec::Qt) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, type->qtFormat);
    // Quality is capped at 100, and a negative value leaves the writer's default.
    if (std::strcmp(type->name, "JPEG") == 0 && jpegQuality >= 0)
      writer.setQuality(std::min(jpegQuality, 100));
    if (std::strcmp(type->name, "TIFF") == 0) writer.setCompression(1);  // LZW
    encoded = writer.write(source);
    if (!encoded) reason = writer.errorString();
  } else {
    encoded = detail::magickEncode(source, type->magickCoder, &bytes, &reason);
  }
  // An encoder that reports success but produces no bytes still counts as failed.
  if (!encoded || bytes.isEmpty()) {
    return {SaveError::EncodeFailed,
            QStringLiteral("The picture cannot be saved as \"%1\" (%2).").arg(shown(path), reason)};
  }
  // Only fully encoded bytes reach this write, so an encoding failure never touches the target.
  if (!writeFileAtomically(path, bytes, &reason)) {
    return {SaveError::WriteFailed,
            QStringLiteral("The picture cannot be saved as \"%1\" (%2).").arg(shown(path), reason)};
  }
  return {};
}

bool savePicture(const QImage& image, const QString& path, int jpegQuality, QString* error) {
  const SaveResult result = writePicture(image, path, jpegQuality);
  // On success, the caller's error is set to the empty message.
  if (error) *error = result.message;
  return result.ok();
}

bool canRead(const QString& ext) {
  initialize();
  // Accepts any case, with or without a leading dot.
  const PictureType* type = detail::typeForExtension(normalisedExtension(ext));
  return type && detail::readCodec(*type) != Codec::None;
}

bool canWrite(const QString& ext) {
  initialize();
  const PictureType* type = detail::typeForExtension(normalisedExtension(ext));
  return type && detail::writeCodec(*type) != Codec::None;
}

QStringList readableExtensions() {
  QStringList list;
  // Keeps the order of the known extensions, dropping those with no codec here.
  for (const char* ext : detail::knownExtensions())
    if (canRead(QLatin1String(ext))) list << QLatin1String(ext);
  return list;
}

QStringList writableExtensions() {
  QStringList list;
  for (const char* ext : detail::knownExtensions())
    if (canWrite(QLatin1String(ext))) list << QLatin1String(ext);
  return list;
}

}  // namespace lv::imaging
