#pragma once
// Writing and listing zip archives.
//
// An archive is written from (file, entry name) pairs: every entry
// deflated, names stored as UTF-8. The archive appears under its name only
// once it is complete (libzip writes a temporary file beside it and renames
// it into place), so a failure leaves no archive, or the older one as it was.

#include <QString>

#include <vector>

namespace lv::zip {

struct ArchiveEntry {
  QString source;  // the file whose bytes are stored
  QString name;    // the entry's name inside the archive ("a/b.jpg")
};

struct WriteResult {
  bool ok = false;
  QString error;  // names the archive, and the file when one is at fault
};

// Writes `entries` in order to `archivePath`, replacing a file of that name.
// Every source must be a readable regular file and every name distinct and
// non-empty; otherwise nothing is written.
WriteResult writeArchive(const QString& archivePath, const std::vector<ArchiveEntry>& entries);

enum class EntryKind { File, Folder, Link, Other };

struct EntryInfo {
  QString name;
  qint64 size = 0;            // unpacked size, as the archive states it
  qint64 compressedSize = 0;  // as the archive states it
  EntryKind kind = EntryKind::File;
  bool encrypted = false;
  bool methodSupported = true;  // the compression method can be read here
};

struct ListResult {
  bool ok = false;
  QString error;
  std::vector<EntryInfo> entries;  // in the archive's order
};

// The entries of `archivePath` as its central directory lists them. An
// archive with more than `maxEntries` entries is refused before its entries
// are looked at.
ListResult listArchive(const QString& archivePath, qint64 maxEntries = 65535);

}  // namespace lv::zip
