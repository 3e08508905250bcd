#pragma once
// Extracting a zip archive into a folder without letting the archive choose
// where anything lands. Archives come from mail, downloads and other peers,
// so the whole directory is checked before a byte is written, and one bad
// entry refuses the archive:
//   - absolute names, names with a ".." step, empty names and duplicates
//     (after "." steps are dropped) are refused;
//   - links, devices, pipes, sockets, encrypted entries and compression
//     methods this build cannot read are refused;
//   - nothing is written through a link: a name whose place under the
//     destination is taken by a link (or a folder step by a file) is refused;
//   - the number of entries and the unpacked size are capped, on what the
//     directory states and again on the bytes really inflated.
// Every entry is unpacked into a hidden staging folder inside the
// destination and checked (its CRC, its stated size); only when the whole
// archive has read back are the files renamed into place. A refused or
// damaged archive therefore leaves the destination as it was.
// In the relative mode a "\" is an ordinary character, as on every Linux
// file system; the bare-name mode (packages, whose entries are plain files)
// also refuses "/", "\", ":" and a leading ".".

#include <QString>
#include <QStringList>

namespace lv::zip {

enum class EntryNames {
  Relative,  // folders inside the destination (a user's own archive)
  Bare,      // plain file names only
};

struct ExtractLimits {
  qint64 maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;  // all entries together
  qint64 maxEntries = 65535;
  EntryNames names = EntryNames::Relative;
};

struct ExtractResult {
  bool ok = false;       // the whole archive was extracted
  QString error;         // why not, naming the archive and the entry, when !ok
  QStringList written;   // files written, relative to the destination
  QStringList refused;   // entry names refused by the checks above
};

// Is `entryName` a name that may be created under a destination folder? It
// must be relative, non-empty, and free of ".." steps and NUL characters;
// in the bare mode also a plain name as described above.
bool isSafeEntryName(const QString& entryName, EntryNames mode = EntryNames::Relative);

// Extracts `archivePath` into `destination` (created when missing), or
// nothing at all. Existing files of the same name are replaced.
ExtractResult extractAll(const QString& archivePath, const QString& destination,
                         const ExtractLimits& limits = {});

}  // namespace lv::zip
