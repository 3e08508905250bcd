/*
 * Reads and writes PNG thumbnails in a shared folder, one file per source file named by the MD5
 * hex of its file URI, under a size folder or a failure folder. Lookups pass covers(), which
 * rejects files inside the folder itself, then readSmallFile() and readValid(). A PNG is accepted
 * only if it is whole, fits the size's edge, and its URI, mtime and size texts match the current
 * FileStamp. Writes build the same texts, splice them after the header with encode(), create
 * missing folders and replace the target through a temporary file. Every member function is const,
 * and the object holds only the two folder strings set at construction.
 */
#include "browse/shared_thumbnails.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cerrno>

namespace lv::browse {

namespace {

constexpr const char* kFailFolder = "fail/lumivault-7.9";
constexpr const char* kSoftware = "Lumivault 7.9";
// No thumbnail comes near this; anything larger under a thumbnail's name is
// not one.
constexpr qint64 kMaxThumbnailBytes = 4 << 20;

const char* folderOf(SharedThumbnails::Size size) {
  return size == SharedThumbnails::Size::Large ? "large" : "normal";
}

qint64 mtimeSeconds(const FileStamp& stamp) {
  // Whole seconds rounded down, also for negative times: -1500 ms gives (-1500 - 999) / 1000 = -2,
  // where plain division would give -1; 1999 ms gives 1.
  return stamp.modifiedMs >= 0 ? stamp.modifiedMs / 1000 : (stamp.modifiedMs - 999) / 1000;
}

QByteArray readSmallFile(const QString& path) {
  // Not through a link: the folder is shared, what is in it is not trusted.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // Missing files, links and anything else that cannot be opened give an empty array, which
  // readValid() rejects as not a PNG.
  if (fd < 0) return {};
  QByteArray bytes;
  struct stat st {};
  // Only a regular, non-empty file of at most 4 MiB is read; O_NONBLOCK keeps a FIFO under this
  // name from blocking the open, and S_ISREG then skips it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxThumbnailBytes) {
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
      // An interrupted read is retried; end of file or an error stops with what was read so far.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    // A short read leaves a cut file, which endsLikePng() then rejects.
    bytes.resize(got);
  }
  ::close(fd);
  return bytes;
}

// A complete PNG ends with its end chunk; a cut one does not.
bool endsLikePng(const QByteArray& bytes) {
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  static const QByteArray end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return bytes.startsWith(signature) && bytes.endsWith(end);
}

// Whether the PNG in `bytes` describes `uri` as `stamp` has it (at most
// `edge` px), with its picture.
std::optional<SharedThumbnails::Found> readValid(const QByteArray& bytes, const QByteArray& uri,
                                                 const FileStamp& stamp, int edge) {
  if (!endsLikePng(bytes)) return std::nullopt;
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  // The format is fixed to PNG, so these bytes are never handed to another format's decoder.
  reader.setAutoDetectImageFormat(false);
  const QSize stored = reader.size();
  // The header's size is checked before decoding, so a file claiming huge dimensions is dropped
  // without allocating its picture; for Normal, a 129x10 PNG already fails.
  if (!stored.isValid() || stored.isEmpty() || stored.width() > edge || stored.height() > edge) return std::nullopt;
  SharedThumbnails::Found found;
  // The texts are read from the picture: the reader's own text() splits keys
  // at their first ':'.
  if (!reader.read(&found.image) || found.image.size() != stored) return std::nullopt;
  const QImage& image = found.image;
  // Each text must match what store() writes: the URI byte for byte and the mtime in whole
  // seconds.
  if (image.text(QStringLiteral("Thumb::URI")).toUtf8() != uri) return std::nullopt;
  if (image.text(QStringLiteral("Thumb::MTime")) != QString::number(mtimeSeconds(stamp))) return std::nullopt;
  const QString size = image.text(QStringLiteral("Thumb::Size"));
  // A thumbnail without a size text is accepted; one with a different size is not.
  if (!size.isEmpty() && size != QString::number(stamp.size)) return std::nullopt;
  const QSize original(image.text(QStringLiteral("Thumb::Image::Width")).toInt(),
                       image.text(QStringLiteral("Thumb::Image::Height")).toInt());
  // toInt() gives 0 for a missing or bad text, so the original size is kept only when both values
  // are positive.
  if (!original.isEmpty()) found.original = original;
  return found;
}

quint32 crcOf(const QByteArray& bytes) {
  // zlib's CRC-32 from its initial value, the check value a PNG chunk carries.
  return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

void appendBigEndian(QByteArray& out, quint32 v) {
  out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A tEXt chunk: Latin-1 key, a zero byte, Latin-1 text.
QByteArray textChunk(const QByteArray& key, const QByteArray& text) {
  const QByteArray body = QByteArray("tEXt") + key + '\0' + text;
  QByteArray chunk;
  // The length field counts the data only: key "Thumb::URI" (10 bytes), the zero byte and a
  // 20-byte URI give a 35-byte body and a length of 31. The CRC covers both type and data.
  appendBigEndian(chunk, quint32(body.size() - 4));
  chunk += body;
  appendBigEndian(chunk, crcOf(body));
  return chunk;
}

// The picture as PNG with the text chunks right after the header, where
// readers look for them before the picture data.
QByteArray encode(const QImage& image, const QList<std::pair<QByteArray, QByteArray>>& texts) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return {};
  // 33 bytes: 8 of signature, then IHDR's 4-byte length, 4-byte type, 13 bytes of data and 4 of
  // CRC.
  constexpr qsizetype kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature and the IHDR chunk
  // The chunk type sits after the signature and the length, at offset 12; when IHDR is not first,
  // nothing is returned rather than a file with misplaced chunks.
  if (png.size() <= kHeaderEnd || png.mid(12, 4) != "IHDR") return {};
  QByteArray chunks;
  for (const auto& [key, text] : texts) chunks += textChunk(key, text);
  png.insert(kHeaderEnd, chunks);
  return png;
}

// The folder and any missing parents, private to the user.
bool makeFolder(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  const QString parent = QFileInfo(path).absolutePath();
  // Stops at the root, whose parent is itself, and when any parent cannot be made.
  if (parent == path || !makeFolder(parent)) return false;
  // EEXIST covers another thread or program making the folder meanwhile, and the final isDir()
  // rejects a plain file of that name. The umask can narrow 0700 further, and folders that already
  // exist keep their own mode.
  if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST) return QFileInfo(path).isDir();
  return false;
}

}  // namespace

QString SharedThumbnails::defaultFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, and the home-based path is used instead.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg) + QStringLiteral("/thumbnails");
  const QString home = qEnvironmentVariable("HOME");
  if (home.isEmpty() || !QDir::isAbsolutePath(home)) return {};
  return QDir::cleanPath(home) + QStringLiteral("/.cache/thumbnails");
}

int SharedThumbnails::edge(Size size) { return size == Size::Large ? 256 : 128; }

std::optional<SharedThumbnails::Size> SharedThumbnails::sizeFor(QSize box) {
  if (!box.isValid() || box.isEmpty()) return std::nullopt;
  const int longest = std::max(box.width(), box.height());
  // The smallest size that fills the box: 100x128 gives Normal, 200x150 gives Large, and 300x10
  // gives none.
  if (longest <= edge(Size::Normal)) return Size::Normal;
  if (longest <= edge(Size::Large)) return Size::Large;
  return std::nullopt;
}

QByteArray SharedThumbnails::uriOf(const QString& path) {
  const QByteArray local = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  return QByteArrayLiteral("file://") + local.toPercentEncoding("!$&'()*+,-./:=@_~");
}

// folder_ is absolute and cleaned; realFolder_ is its link-resolved path, empty when the folder
// does not exist yet.
SharedThumbnails::SharedThumbnails(const QString& folder)
    : folder_(folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      realFolder_(folder_.isEmpty() ? QString() : QFileInfo(folder_).canonicalFilePath()) {}

QString SharedThumbnails::thumbnailPath(const QString& file, Size size) const {
  const QByteArray name = QCryptographicHash::hash(uriOf(file), QCryptographicHash::Md5).toHex();
  return folder_ + QLatin1Char('/') + QLatin1String(folderOf(size)) + QLatin1Char('/') + QLatin1String(name) +
         QStringLiteral(".png");
}

QString SharedThumbnails::failurePath(const QString& file) const {
  const QByteArray name = QCryptographicHash::hash(uriOf(file), QCryptographicHash::Md5).toHex();
  return folder_ + QLatin1Char('/') + QLatin1String(kFailFolder) + QLatin1Char('/') + QLatin1String(name) +
         QStringLiteral(".png");
}

bool SharedThumbnails::covers(const QString& file) const {
  if (!enabled()) return false;
  const QString inside = folder_ + QLatin1Char('/');
  // The trailing '/' keeps a sibling such as "thumbnails2" from matching "thumbnails".
  if (QFileInfo(file).absoluteFilePath().startsWith(inside)) return false;
  // Also through links, either way round.
  const QString realFolder = realFolder_.isEmpty() ? QFileInfo(folder_).canonicalFilePath() : realFolder_;
  if (realFolder.isEmpty()) return true;  // not made yet: nothing is inside
  const QString real = QFileInfo(file).canonicalFilePath();
  // A file whose real path cannot be resolved counts as covered, since the lexical check already
  // placed it outside; otherwise its real path must not lie under the real folder.
  return real.isEmpty() || !real.startsWith(realFolder + QLatin1Char('/'));
}

SharedThumbnails::Found SharedThumbnails::find(const QString& file, const FileStamp& stamp, Size size) const {
  if (!covers(file)) return {};
  // Any failure along the way (no file, not a whole PNG, wrong texts) gives a Found with a null
  // image.
  return readValid(readSmallFile(thumbnailPath(file, size)), uriOf(file), stamp, edge(size)).value_or(Found());
}

bool SharedThumbnails::failed(const QString& file, const FileStamp& stamp) const {
  if (!covers(file)) return false;
  // The failure mark is 1x1, so the Normal edge always admits it, and its stamp texts make it
  // stale once the file changes.
  return readValid(readSmallFile(failurePath(file)), uriOf(file), stamp, edge(Size::Normal)).has_value();
}

namespace {

// Writes `bytes` as `target` through a temporary file in the same folder.
// No flush to disk: a thumbnail lost in a crash is simply made again, and a
// cut one is recognised as such.
bool replaceFile(const QString& target, const QByteArray& bytes) {
  const QString folder = QFileInfo(target).absolutePath();
  // The temporary file lives in the target's own folder, so rename() stays on one file system and
  // replaces the target in one step.
  QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.lumivault-XXXXXX"));
  // mkostemp() rewrites the X's in temp in place, so temp then holds the real name that rename()
  // and unlink() use.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  for (qsizetype done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, so the loop cannot spin forever.
    ok = n > 0;
    if (ok) done += n;
  }
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
  // Any failure, including a failing close(), removes the temporary file.
  if (!ok) ::unlink(temp.constData());
  return ok;
}

}  // namespace

bool SharedThumbnails::store(const QString& file, const FileStamp& stamp, Size size, const QImage& thumbnail,
                             QSize original) const {
  if (!covers(file) || thumbnail.isNull()) return false;
  const int e = edge(size);
  QImage image = thumbnail;
  // Only scaled down, keeping the aspect ratio: 400x300 for Large becomes 256x192.
  if (image.width() > e || image.height() > e) image = image.scaled(e, e, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QList<std::pair<QByteArray, QByteArray>> texts{
      {"Thumb::URI", uriOf(file)},
      {"Thumb::MTime", QByteArray::number(mtimeSeconds(stamp))},
      {"Thumb::Size", QByteArray::number(stamp.size)},
      {"Software", kSoftware},
  };
  // The original size is written only when known; readValid() reads it back into Found::original.
  if (original.isValid()) {
    texts.append({"Thumb::Image::Width", QByteArray::number(original.width())});
    texts.append({"Thumb::Image::Height", QByteArray::number(original.height())});
  }
  const QByteArray png = encode(image, texts);
  const QString target = thumbnailPath(file, size);
  // Nothing is written when encoding failed, and folders are made only just before the write.
  return !png.isEmpty() && makeFolder(QFileInfo(target).absolutePath()) && replaceFile(target, png);
}

bool SharedThumbnails::storeFailure(const QString& file, const FileStamp& stamp) const {
  if (!covers(file)) return false;
  // A 1x1 transparent picture marks the failure; only its texts matter to failed().
  QImage mark(1, 1, QImage::Format_ARGB32);
  mark.fill(Qt::transparent);
  const QByteArray png = encode(mark, {{"Thumb::URI", uriOf(file)},
                                       {"Thumb::MTime", QByteArray::number(mtimeSeconds(stamp))},
                                       {"Thumb::Size", QByteArray::number(stamp.size)},
                                       {"Software", kSoftware}});
  const QString target = failurePath(file);
  return !png.isEmpty() && makeFolder(QFileInfo(target).absolutePath()) && replaceFile(target, png);
}

}  // namespace lv::browse
