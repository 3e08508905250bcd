#include "platform/zip/safe_extract.h"

#include <QDir>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lv::zip {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

enum class Kind { File, Folder, Refused };

Kind entryKind(zip_t* z, zip_uint64_t index, const QString& name) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX) {
    const mode_t mode = mode_t(attributes >> 16);
    if (mode != 0) {
      if (S_ISDIR(mode)) return Kind::Folder;
      if (!S_ISREG(mode)) return Kind::Refused;  // link, device, pipe, socket
    }
  }
  return name.endsWith('/') ? Kind::Folder : Kind::File;
}

// Makes each folder of `relative` (a safe name) under `base`, refusing to
// pass through anything that is not a real folder (a link in particular).
bool makeFolders(const QString& base, const QStringList& steps) {
  QString path = base;
  for (const QString& step : steps) {
    path += '/' + step;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (errno != ENOENT || ::mkdir(native.constData(), 0777) != 0) return false;
  }
  return true;
}

}  // namespace

bool isSafeEntryName(const QString& entryName) {
  if (entryName.isEmpty() || entryName.startsWith('/') || entryName.contains(QChar(0)))
    return false;
  for (const QString& step : entryName.split('/', Qt::SkipEmptyParts))
    if (step == "..") return false;
  return true;
}

ExtractResult extractAll(const QString& archivePath, const QString& destination,
                         const ExtractLimits& limits) {
  ExtractResult result;
  int err = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(
      zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &err));
  if (!z) {
    result.error = QStringLiteral("Cannot read the archive %1").arg(archivePath);
    return result;
  }
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || count > limits.maxEntries) {
    result.error = QStringLiteral("The archive %1 holds too many entries").arg(archivePath);
    return result;
  }
  if (!QDir().mkpath(destination)) {
    result.error = QStringLiteral("Cannot make the folder %1").arg(destination);
    return result;
  }
  const QString base = QDir(destination).absolutePath();
  qint64 total = 0;
  std::unique_ptr<char[]> buffer(new char[1 << 16]);

  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    const char* raw = zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    const Kind kind = entryKind(z.get(), i, name);
    if (kind == Kind::Refused || !isSafeEntryName(name)) {
      result.refused << name;
      continue;
    }
    QStringList steps;
    for (const QString& s : name.split('/', Qt::SkipEmptyParts))
      if (s != ".") steps << s;
    if (steps.isEmpty()) continue;
    if (kind == Kind::Folder) {
      if (!makeFolders(base, steps)) result.refused << name;
      continue;
    }
    const QString fileName = steps.takeLast();
    if (!makeFolders(base, steps)) {
      result.refused << name;
      continue;
    }
    const QString relative = (steps.isEmpty() ? QString() : steps.join('/') + '/') + fileName;
    const QByteArray target = QFile::encodeName(base + '/' + relative);

    std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(z.get(), i, 0));
    if (!in) {
      result.error = QStringLiteral("Cannot read %1 from the archive").arg(name);
      return result;
    }
    // O_NOFOLLOW: a link planted at the target name is not written through.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0) {
      result.refused << name;
      continue;
    }
    bool failed = false;
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer.get(), 1 << 16);
      if (n == 0) break;
      if (n < 0) {
        result.error = QStringLiteral("The archive entry %1 is damaged").arg(name);
        failed = true;
        break;
      }
      total += n;
      if (total > limits.maxTotalBytes) {
        result.error = QStringLiteral("The archive %1 unpacks to more than %2 bytes")
                           .arg(archivePath)
                           .arg(limits.maxTotalBytes);
        failed = true;
        break;
      }
      if (::write(fd, buffer.get(), size_t(n)) != n) {
        result.error = QStringLiteral("Cannot write %1").arg(QFile::decodeName(target));
        failed = true;
        break;
      }
    }
    ::close(fd);
    if (failed) {
      ::unlink(target.constData());  // no half-written file stays behind
      return result;
    }
    result.written << relative;
  }
  result.ok = true;
  return result;
}

}  // namespace lv::zip
