#pragma once
// Packages of an album, play list or slide show, as they travel to another
// copy over the local network or by mail: a zip archive whose first entry is
// a transfer table ("Transfer.cds" for an album or play list, "Transfer2.cds"
// for a slide show) and which then holds the media files under bare names.
//
// Building writes the table and the archive beside the catalog (ROOTPATH).
// Receiving unpacks into the "Pictures" working folder and merges the rows
// into the catalog or the slide-show tables. A received package is checked
// whole before anything in "Pictures" or a table changes: only plain entry
// names, only the tables the archive holds, rows of the right kinds whose
// names are plain and whose files are in the archive. Imports match album
// headers by (kind, Name) and file rows by (kind, Path), so a second import
// of the same package updates what the first made; a received file never
// replaces a different file of the same name in "Pictures" (it gets a name
// of its own, "-2", "-3" ..., carried into its row).

#include "platform/dataset/table.h"

#include <QString>
#include <QStringList>

namespace lv::sharing {

inline const QString kAlbumArchive = QStringLiteral("Transfer.Zip");
inline const QString kShowArchive = QStringLiteral("Transfer2.Zip");
inline const QString kPicturesFolder = QStringLiteral("Pictures");

struct PackageResult {
  bool ok = false;
  QString error;    // names the file or archive at fault
  QString archive;  // the archive written
};

// The album or play list `album` of kind 'A', 'V' or 'M': "Transfer.cds"
// (its header, then its files in catalog order) and "Transfer.Zip" in
// `rootPath`. For a mobile receiver the files are stored as "PA" + album +
// Name with the extension "jpg".
PackageResult buildAlbumPackage(dataset::Table& catalog, const QString& rootPath, QChar kindLetter,
                                const QString& album, bool mobile);

// The slide show `show`: "Transfer2.cds" (its pictures, then its sounds) and
// "Transfer2.Zip" in `rootPath`.
PackageResult buildSlideShowPackage(dataset::Table& pictures, dataset::Table& sounds,
                                    const QString& rootPath, const QString& show, bool mobile);

// Removes this copy's outgoing package files from `rootPath`, then writes
// `bytes` (a received package) to `saveFolder`/Transfer.Zip, replacing it
// only when complete. False with a message naming the file on failure.
bool saveReceivedPackage(QIODevice& bytes, const QString& rootPath, const QString& saveFolder,
                         QString* error);

struct ImportResult {
  bool ok = false;
  QString error;
  bool albums = false;      // the package held an album or play list
  QString album;            // its name
  bool slideShow = false;   // the package held a slide show
  QString show;             // its name
  QStringList files;        // files placed in "Pictures", as the rows name them
};

struct ImportTables {
  dataset::Table& catalog;
  dataset::Table& pictures;
  dataset::Table& sounds;
};

// Checks the package at `archivePath`, unpacks it into `rootPath`/Pictures
// and imports its tables (ImportTransferAlbums, ImportTransferSlideShows).
// A refused package changes nothing; the message names the archive.
ImportResult importPackage(const QString& archivePath, const QString& rootPath, ImportTables tables);

// The name a package stores a file under for a mobile receiver: "PA" + the
// album or show + `name` with its extension replaced by "jpg".
QString mobileEntryName(const QString& owner, const QString& name);

}  // namespace lv::sharing
