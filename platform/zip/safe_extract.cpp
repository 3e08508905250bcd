/*
 * Extracts a zip archive in three passes. The first checks every entry named in the central
 * directory: name, kind, duplicates and what already stands at its place. The second inflates each
 * file into a hidden staging folder under the destination, counting the real bytes against the
 * stated sizes and the cap. The third makes the folders and renames the staged files into place. A
 * refusal in the first pass, or a failure in the second, returns before anything is placed, and
 * the staging folder is removed in either case.
 */
#include "platform/zip/safe_extract.h"

#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_handle.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lv::zip {
namespace {

// One entry that passed the checks. `index` is its position in the archive, which is also the
// libzip index and the staged file's name.
struct Planned {
  zip_uint64_t index = 0;
  QString name;       // as the archive names it
  QStringList steps;  // the path under the destination
  bool folder = false;
  qint64 size = 0;    // as stated
};

// Returns an empty string when the entry may be extracted, otherwise the reason it is refused. The
// name is checked first, so an unsafe link reports its name; folders are refused only in the bare
// mode.
QString why(const EntryInfo& e, EntryNames mode) {
  if (!isSafeEntryName(e.name, mode)) return QStringLiteral("not a plain name inside the folder");
  switch (e.kind) {
    case EntryKind::Link: return QStringLiteral("a link");
    case EntryKind::Other: return QStringLiteral("neither a file nor a folder");
    case EntryKind::Folder:
      if (mode == EntryNames::Bare) return QStringLiteral("a folder");
      break;
    case EntryKind::File: break;
  }
  if (e.encrypted) return QStringLiteral("encrypted");
  if (!e.methodSupported) return QStringLiteral("packed with a method this program cannot read");
  return {};
}

// lstat() as a file type, 0 when nothing is there; -1 when it cannot be told.
int typeAt(const QString& path) {
  struct stat st {};
  // S_IFMT keeps only the type bits, so the result compares directly against S_IFDIR and S_IFREG;
  // lstat reports a link as itself rather than its target.
  if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return int(st.st_mode & S_IFMT);
  return errno == ENOENT ? 0 : -1;
}

// Whether the entry can be placed at `steps` under `base` without passing
// through (or replacing) a link or anything that is not of its kind.
bool placeIsFree(const QString& base, const QStringList& steps, bool folder) {
  // Walks the steps from the top. The first missing step ends the walk with success, because
  // everything below it will be created fresh by makeFolders and open(O_EXCL).
  QString path = base;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    path += '/' + steps[i];
    const int type = typeAt(path);
    if (type == 0) return true;  // nothing there: the rest is made fresh
    const bool last = i == steps.size() - 1;
    // Every step before the last must be a real folder. The last step must be a folder for a
    // folder entry and a regular file for a file entry, which then gets replaced.
    if (!last || folder) {
      if (type != S_IFDIR) return false;
    } else if (type != S_IFREG) {
      return false;
    }
  }
  return true;
}

// Makes each folder of `steps` under `base`, refusing to pass through
// anything that is not a real folder (a link in particular).
bool makeFolders(const QString& base, const QStringList& steps) {
  // Existing real folders are passed through. Anything else that is present, or a mkdir that
  // fails, stops the walk with false. Folders made before the failure stay in place.
  QString path = base;
  for (const QString& step : steps) {
    path += '/' + step;
    const int type = typeAt(path);
    if (type == S_IFDIR) continue;
    if (type != 0 || ::mkdir(QFile::encodeName(path).constData(), 0777) != 0) return false;
  }
  return true;
}

// Inflates entry `p` into `target`; false with `*error` set when the entry
// is damaged, larger than it states or pushes `*total` past the cap.
bool unpack(zip_t* z, const Planned& p, const QByteArray& target, qint64* total,
            const ExtractLimits& limits, const QString& archive, QString* error) {
  // Builds the "damaged" message and returns false, so a failing check can set `ok` or return in
  // one expression.
  auto damaged = [&](const QString& how) {
    *error = QStringLiteral("The archive %1 is damaged: the entry \"%2\" %3").arg(archive, p.name, how);
    return false;
  };
  detail::EntryPtr in(zip_fopen_index(z, p.index, 0));
  if (!in) return damaged(QStringLiteral("cannot be read (%1)").arg(zip_strerror(z)));
  // O_EXCL and O_NOFOLLOW make the open fail if anything, a link included, already exists at the
  // staging name.
  const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = QStringLiteral("Cannot unpack the archive %1 into its folder: %2")
                 .arg(archive, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  qint64 written = 0;
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_fread(in.get(), buffer.get(), 1 << 16);
    if (n == 0) break;
    if (n < 0) {
      ok = damaged(QStringLiteral("does not read back (%1)").arg(zip_file_strerror(in.get())));
      break;
    }
    // `written` counts this entry and `*total` counts the whole archive. Both checks run before
    // the chunk is written, so no byte beyond the stated size or the cap reaches disk.
    written += n;
    *total += n;
    if (written > p.size) {
      ok = damaged(QStringLiteral("unpacks to more than the %1 bytes it states").arg(p.size));
      break;
    }
    if (*total > limits.maxTotalBytes) {
      *error = QStringLiteral("The archive %1 unpacks to more than %2 bytes (at the entry \"%3\")")
                   .arg(archive)
                   .arg(limits.maxTotalBytes)
                   .arg(p.name);
      ok = false;
      break;
    }
    if (::write(fd, buffer.get(), size_t(n)) != n) {
      *error = QStringLiteral("Cannot unpack the entry \"%1\" of the archive %2: the disk refused it")
                   .arg(p.name, archive);
      ok = false;
      break;
    }
  }
  // A failed close is reported only when nothing failed before it, so the first error message
  // stands.
  if (::close(fd) != 0 && ok) {
    *error = QStringLiteral("Cannot unpack the entry \"%1\" of the archive %2").arg(p.name, archive);
    ok = false;
  }
  if (!ok) return false;
  // The size and CRC checks run only after the entry was read to its end. release() hands the
  // handle to zip_fclose, whose nonzero result reports the checksum mismatch, so the EntryCloser
  // does not close it again.
  if (written != p.size) return damaged(QStringLiteral("is shorter than it states"));
  if (zip_fclose(in.release()) != 0) return damaged(QStringLiteral("fails its check sum"));
  return true;
}

}  // namespace

bool isSafeEntryName(const QString& entryName, EntryNames mode) {
  // A NUL would cut the name short at the system call; a leading '/' makes it absolute.
  if (entryName.isEmpty() || entryName.startsWith('/') || entryName.contains(QChar(0)))
    return false;
  if (mode == EntryNames::Bare)
    return !entryName.startsWith('.') && !entryName.contains('/') && !entryName.contains('\\') &&
           !entryName.contains(':');
  // SkipEmptyParts lets "a//b" and a trailing '/' through. "." steps are accepted here and dropped
  // later by extractAll.
  for (const QString& step : entryName.split('/', Qt::SkipEmptyParts))
    if (step == "..") return false;
  return true;
}

ExtractResult extractAll(const QString& archivePath, const QString& destination,
                         const ExtractLimits& limits) {
  ExtractResult result;
  const ListResult list = listArchive(archivePath, limits.maxEntries);
  if (!list.ok) {
    result.error = list.error;
    return result;
  }
  const QString base = QDir(destination).absolutePath();

  // 1. The whole directory is checked before anything is written.
  std::vector<Planned> plan;
  QSet<QString> seen;
  qint64 stated = 0;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const EntryInfo& e = list.entries[i];
    // Dropping "." steps before building the key makes "a/./b" and "a/b", or "x/" and "x", count
    // as the same name.
    Planned p{zip_uint64_t(i), e.name, {}, e.kind == EntryKind::Folder, e.size};
    for (const QString& s : e.name.split('/', Qt::SkipEmptyParts))
      if (s != ".") p.steps << s;
    QString reason = why(e, limits.names);
    // A folder whose steps are all "." (such as "./") is allowed, but it is not planned, since the
    // destination itself stands for it.
    if (reason.isEmpty() && p.steps.isEmpty() && !p.folder) reason = QStringLiteral("an empty name");
    const QString key = p.steps.join('/');
    if (reason.isEmpty() && !p.steps.isEmpty() && seen.contains(key))
      reason = QStringLiteral("a second entry of the same name");
    if (reason.isEmpty() && !placeIsFree(base, p.steps, p.folder))
      reason = QStringLiteral("in a place under %1 taken by a link or by another kind of entry").arg(base);
    // Checking continues after a refusal so that `refused` lists every bad entry, while `error`
    // names only the first.
    if (!reason.isEmpty()) {
      if (result.refused.isEmpty())
        result.error = QStringLiteral("The archive %1 is refused: the entry \"%2\" is %3")
                           .arg(archivePath, e.name, reason);
      result.refused << e.name;
      continue;
    }
    seen.insert(key);
    if (!p.folder) stated += e.size;
    if (!p.steps.isEmpty()) plan.push_back(std::move(p));
  }
  if (!result.refused.isEmpty()) return result;
  // This is the cap on stated sizes; unpack checks the same cap again on the bytes actually
  // inflated.
  if (stated > limits.maxTotalBytes) {
    result.error = QStringLiteral("The archive %1 unpacks to %2 bytes, more than %3")
                       .arg(archivePath)
                       .arg(stated)
                       .arg(limits.maxTotalBytes);
    return result;
  }

  // 2. Every file is unpacked into a staging folder and checked.
  // ZIP_CHECKCONS: the local headers must agree with the central directory
  // (names and sizes an archive states twice, differently, are caught here).
  detail::ArchivePtr z = detail::openArchive(archivePath, ZIP_RDONLY | ZIP_CHECKCONS, &result.error);
  if (!z) return result;
  // Noted before mkpath so that a failure removes the destination only if this call created it.
  // rmdir removes only an empty folder.
  const bool madeBase = typeAt(base) == 0;
  if (!QDir().mkpath(base)) {
    result.error = QStringLiteral("Cannot make the folder %1").arg(base);
    return result;
  }
  auto undoBase = [&] {
    if (madeBase) QDir().rmdir(base);
  };
  {
    // The staging folder lies inside the destination, so the later rename stays on one file
    // system. QTemporaryDir removes it, with any leftovers, when this block ends.
    QTemporaryDir staging(base + QStringLiteral("/.lv-unpack-XXXXXX"));
    if (!staging.isValid()) {
      result.error = QStringLiteral("Cannot unpack the archive %1 into %2").arg(archivePath, base);
      undoBase();
      return result;
    }
    qint64 total = 0;
    for (const Planned& p : plan) {
      if (p.folder) continue;
      const QByteArray staged = QFile::encodeName(staging.filePath(QString::number(p.index)));
      if (!unpack(z.get(), p, staged, &total, limits, archivePath, &result.error)) {
        // The staging folder goes first, so that undoBase's rmdir finds the new destination empty.
        staging.remove();
        undoBase();
        return result;
      }
    }

    // 3. The archive read back whole: the files go into place.
    for (const Planned& p : plan) {
      // For a folder entry every step is a folder; for a file entry every step but its own name
      // is.
      const QStringList folders = p.folder ? p.steps : p.steps.mid(0, p.steps.size() - 1);
      if (!makeFolders(base, folders)) {
        result.error = QStringLiteral("Cannot make the folders of \"%1\" from the archive %2 under %3")
                           .arg(p.name, archivePath, base);
        return result;
      }
      if (p.folder) continue;
      const QString relative = p.steps.join('/');
      const QByteArray from = QFile::encodeName(staging.filePath(QString::number(p.index)));
      const QByteArray to = QFile::encodeName(base + '/' + relative);
      // The type is checked again just before the rename, since placeIsFree ran before anything
      // was made. A regular file at the target is replaced by rename.
      if (typeAt(base + '/' + relative) > 0 && typeAt(base + '/' + relative) != S_IFREG) {
        result.error = QStringLiteral("The entry \"%1\" of the archive %2 was not placed: %3 is no longer a file")
                           .arg(p.name, archivePath, base + '/' + relative);
        return result;
      }
      if (std::rename(from.constData(), to.constData()) != 0) {
        result.error = QStringLiteral("Cannot place the entry \"%1\" of the archive %2 at %3")
                           .arg(p.name, archivePath, base + '/' + relative);
        return result;
      }
      result.written << relative;
    }
  }
  result.ok = true;
  return result;
}

}  // namespace lv::zip
