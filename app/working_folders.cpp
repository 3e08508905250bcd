/*
 * Makes sure each working folder exists under the root and collects the names it could not provide
 * instead of stopping at the first one.
 */
#include "app/working_folders.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lv::app {

QStringList workingFolderNames() {
  return {"Styles", "SlideShow", "Favorites", "EMailAttm", "Temp", "Pictures", "Bmps"};
}

QStringList ensureWorkingFolders(const QString& root) {
  QStringList failed;
  const fs::path base = fs::path(root.toStdString());
  for (const QString& name : workingFolderNames()) {
    // Temp is made by the shared temp-folder helper, not here.
    if (name == "Temp") {
      if (!files::makeTempFolder(root)) failed << name;
      continue;
    }
    const fs::path dir = base / name.toStdString();
    std::error_code ec;
    const auto st = fs::symlink_status(dir, ec);
    // An existing entry passes only if it resolves to a directory, so a link to a folder is
    // accepted and a plain file is reported.
    if (fs::exists(st)) {
      if (!fs::is_directory(fs::status(dir, ec))) failed << name;
      continue;
    }
    if (!fs::create_directory(dir, ec) || ec) failed << name;
  }
  return failed;
}

}  // namespace lv::app
