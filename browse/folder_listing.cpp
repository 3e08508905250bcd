/*
 * Lists the picture files directly in one folder as absolute paths. Names are read without stat
 * calls and filtered by their upper-case extension against the type tables. They are sorted
 * case-insensitively with a case-sensitive tie-break, then joined to the folder's absolute path.
 */
#include "browse/folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/file_types.h"

namespace lv::browse {

QStringList listPictureFiles(const QString& folder, const core::FileTypeTables& types) {
  if (folder.isEmpty()) return {};
  const QDir dir(folder);
  if (!dir.exists()) return {};
  // Names only here: the type check needs no stat call per file.
  QStringList names = dir.entryList(
      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const QString& name) {
                               return !core::IsListedPictureType(types, core::UpperFileExt(name));
                             }),
              names.end());
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Names equal apart from case, such as "a.JPG" and "A.jpg", fall back to a case-sensitive
    // order, so the same set of names always sorts the same way.
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
  });
  const QString base = QDir(dir.absolutePath()).absolutePath();
  QStringList paths;
  paths.reserve(names.size());
  for (const QString& name : names) paths << base + QLatin1Char('/') + name;
  return paths;
}

}  // namespace lv::browse
