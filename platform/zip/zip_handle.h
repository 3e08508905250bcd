#pragma once
// Internal to lv_zip: libzip handles that close themselves, and opening an
// archive with an error text that names it.

#include <QFile>
#include <QString>

#include <zip.h>

#include <memory>

namespace lv::zip::detail {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// libzip's text for an error code.
inline QString errorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

// Opens `path` with `flags`; on failure null and `*error` names the archive.
inline ArchivePtr openArchive(const QString& path, int flags, QString* error) {
  int code = 0;
  ArchivePtr z(zip_open(QFile::encodeName(path).constData(), flags, &code));
  if (!z && error)
    *error = QStringLiteral("Cannot read the archive %1: %2").arg(path, errorText(code));
  return z;
}

}  // namespace lv::zip::detail
