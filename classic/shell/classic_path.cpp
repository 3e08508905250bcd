/*
 * Joins and splits the program's own paths, treating only "/" as a separator.
 */
#include "classic/shell/classic_path.h"

namespace lv::classic {

QString ClassicPath::join(const QString& folder, const QString& name) {
  QString rel = name;
  rel.replace('\\', '/');
  while (rel.startsWith('/')) rel.remove(0, 1);
  QString base = folder;
  while (base.size() > 1 && base.endsWith('/')) base.chop(1);
  if (rel.isEmpty()) return base;
  if (base.isEmpty()) return rel;
  // A root folder "/" gets no second slash.
  return base == "/" ? base + rel : base + '/' + rel;
}

QString ClassicPath::folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QString();
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// With no "/" the index is -1, so the whole path is returned.
QString ClassicPath::nameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

}  // namespace lv::classic
