#include "platform/imaging/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lv::imaging {
namespace {

QString errnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The process umask, read without changing it (umask(2) would race with
// other threads creating files).
mode_t currentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));  // reports a size of 0: read it whole
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return mode_t(mask & 0777);
      }
    }
  }
  return 022;
}

bool writeAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, std::size_t(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

void syncFolder(const QByteArray& folder) {
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);  // makes the rename itself durable; best effort
  ::close(dir);
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };

  QString target = path;
  const QFileInfo link(path);
  if (link.isSymLink()) {
    // Replace the file the link leads to, not the link.
    target = link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
  }
  const QFileInfo info(target);
  const QByteArray targetName = QFile::encodeName(target);
  const QByteArray folder = QFile::encodeName(info.absolutePath());

  struct stat existing {};
  const bool replacing = ::stat(targetName.constData(), &existing) == 0;
  if (replacing && !S_ISREG(existing.st_mode)) return fail(QStringLiteral("not a regular file"));

  QByteArray tempName = folder + "/." + QFile::encodeName(info.fileName()) + ".tmp-XXXXXX";
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return fail(errnoText(errno));

  auto abandon = [&](int code) {
    ::close(fd);
    ::unlink(tempName.constData());
    return fail(errnoText(code));
  };

  mode_t mode = replacing ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
  if (!writeAll(fd, bytes.constData(), bytes.size())) return abandon(errno);
  if (replacing && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
    // Only root may give a file away; otherwise the new file is ours, and
    // set-id bits of someone else's file are not carried over to it.
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) mode &= 0777;
  }
  if (::fchmod(fd, mode) != 0) return abandon(errno);
  if (::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tempName.constData());
    return fail(errnoText(code));
  }
  if (::rename(tempName.constData(), targetName.constData()) != 0) {
    const int code = errno;
    ::unlink(tempName.constData());
    return fail(errnoText(code));
  }
  syncFolder(folder);
  return true;
}

}  // namespace lv::imaging
