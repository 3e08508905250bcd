/*
 * Copies through QSaveFile, which writes to a temporary file and replaces the target only on
 * commit, so a failed copy leaves the old target untouched. A move first tries a rename and falls
 * back to a copy followed by deleting the source.
 */
#include "classic/shell/file_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace lv::classic {
namespace {

bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  // canonicalFilePath is empty for a missing file, so a missing target is treated as different
  // before the two paths are compared.
  if (!fb.exists()) return false;
  return fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

bool CopyFileOver(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) return false;
  if (sameFile(source, target)) return true;
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // Copies in chunks of 1 MiB.
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(buffer.data(), buffer.size());
    if (n < 0) return false;  // the save file is discarded
    if (n == 0) break;
    if (out.write(buffer.constData(), n) != n) return false;
  }
  // commit replaces the target only when every read and write succeeded.
  return out.commit();
}

bool MoveFileOver(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) return false;
  if (sameFile(source, target)) return true;
  // Same file system: one step that replaces the target.
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
    return true;
  // Across file systems the rename fails, so the file is copied, and the source is removed only
  // after the copy committed; if that removal fails, false is returned although the target already
  // holds the copy.
  return CopyFileOver(source, target) && QFile::remove(source);
}

}  // namespace lv::classic
