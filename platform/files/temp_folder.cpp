/*
 * Creates and empties the program's Temp folder under a given root, with a marker file as the
 * proof that makeTempFolder created it. clearTempFolder works only on a real folder, not a link,
 * that holds that marker, and deletes only the files and links directly inside it.
 */
#include "platform/files/temp_folder.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lv::files {

bool makeTempFolder(const QString& root) {
  const fs::path dir = fs::path(root.toStdString()) / "Temp";
  std::error_code ec;
  const auto st = fs::symlink_status(dir, ec);
  // Something is already there: it is accepted only if it resolves to a folder, and no marker is
  // added, so clearTempFolder will leave it alone.
  if (fs::exists(st)) return fs::is_directory(fs::status(dir, ec));
  if (!fs::create_directory(dir, ec) || ec) return false;
  // Only a Temp made here is ever emptied at close.
  QFile marker(QString::fromStdString((dir / kTempMarker.toStdString()).string()));
  return marker.open(QIODevice::WriteOnly);
}

int clearTempFolder(const QString& root) {
  const fs::path dir = fs::path(root.toStdString()) / "Temp";
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return 0;  // missing, or a link
  if (!fs::is_regular_file(fs::symlink_status(dir / kTempMarker.toStdString(), ec))) return 0;
  int deleted = 0;
  // Any iterator or status error ends the loop quietly, and the count reached so far is returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto st = it->symlink_status(ec);
    if (ec) break;
    if (it->path().filename() == kTempMarker.toStdString()) continue;
    if (fs::is_directory(st)) continue;  // sub-folders stay
    if (fs::is_regular_file(st) || fs::is_symlink(st)) {
      std::error_code rm;
      if (fs::remove(it->path(), rm)) ++deleted;
    }
  }
  return deleted;
}

}  // namespace lv::files
