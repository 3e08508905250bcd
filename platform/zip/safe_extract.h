#pragma once
// Extracting a zip archive into a folder without letting the archive choose
// where anything lands. Archives come from mail, downloads and other peers,
// so every entry is checked before a byte is written:
//   - absolute names and names with a ".." step are refused;
//   - links, devices, pipes and sockets are refused (only files and folders
//     are made);
//   - nothing is written through a link that already exists under the
//     destination;
//   - the number of entries and the unpacked size are capped (counted on the
//     bytes really read, not on what the archive claims).
// A "\" in an entry name is an ordinary character, as on every Linux file
// system. Refused entries are skipped and reported; the others are extracted.

#include <QString>
#include <QStringList>

namespace lv::zip {

struct ExtractLimits {
  qint64 maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;  // all entries together
  qint64 maxEntries = 65535;
};

struct ExtractResult {
  bool ok = false;       // the archive was read to the end within the limits
  QString error;         // why not, when !ok
  QStringList written;   // files written, relative to the destination
  QStringList refused;   // entry names refused by the checks above
};

// Is `entryName` a name that may be created under a destination folder? It
// must be relative, non-empty, and free of ".." steps and NUL characters.
bool isSafeEntryName(const QString& entryName);

// Extracts every acceptable entry of `archivePath` into `destination`, which
// is created when missing. Existing files of the same name are replaced.
ExtractResult extractAll(const QString& archivePath, const QString& destination,
                         const ExtractLimits& limits = {});

}  // namespace lv::zip
