#pragma once
// The picture files of one folder, as the thumbnail list shows them.

#include <QString>
#include <QStringList>

namespace lv::core {
struct FileTypeTables;
}

namespace lv::browse {

// Absolute paths of the files directly in `folder` (no sub-folders; hidden
// files included) whose upper-case extension is one of the thumbnail types of
// `types` (FILETYPE_ARR). A name without "." has no extension and is never
// listed. Sorted by file name (case-insensitive, then case-sensitive), so the
// display does not depend on the order the file system returns. A folder that
// does not exist or cannot be read gives an empty list.
QStringList listPictureFiles(const QString& folder, const core::FileTypeTables& types);

}  // namespace lv::browse
