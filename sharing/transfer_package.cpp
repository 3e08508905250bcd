/*
 * Builds and receives the zip packages that carry an album, play list or slide show between
 * copies. Building fills a fresh transfer table from the catalog or show tables, one row per media
 * file, and writes the table plus the files to the archive. Receiving saves the incoming bytes to
 * disk; importing then lists and extracts the archive into a temporary staging folder. Importing
 * loads and checks every table row before anything changes. Only after that does it move the files
 * into Pictures and merge the rows into the live tables. Entry names are kept unique without
 * regard to case on both sides.
 */
#include "sharing/transfer_package.h"

#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "platform/zip/safe_extract.h"
#include "platform/zip/zip_archive.h"
#include "slideshow/show_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace lv::sharing {
namespace {

using dataset::Table;
using dataset::View;

// Caps on an archive's entry count and on its total unpacked size (4 GiB). They are passed to both
// the listing and the extraction of a received package.
constexpr qint64 kMaxEntries = 10000;
constexpr qint64 kMaxPackageBytes = qint64(4) * 1024 * 1024 * 1024;

// Columns copied one by one between catalog rows and transfer rows, in both directions. Building
// and importing albums share the list, so a column added here travels both ways.
const QStringList kAlbumFields = {"RecordType", "Name",     "Description", "Path",     "LinkName",
                                  "Priority",   "Type",     "SearchWord",  "Comments", "LastUpdated"};
const QStringList kShowFields = {"Name", "Path", "TranTime", "TranEffect", "Type", "LastUpdated"};

// The part of `path` after its last delimiter, trimmed.
QString bareName(const QString& path) {
  // Only '/' counts as a delimiter. With none, lastIndexOf gives -1 and mid(0) keeps the whole
  // string; "C:/pics/a.jpg " gives "a.jpg".
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
}

// `name`, or name-2.ext, name-3.ext ... when `taken` (compared without case,
// as archive readers on other systems do) already has it; adds the result.
QString uniqueName(const QString& name, QSet<QString>& taken) {
  // A dot at index 0 is not taken as an extension, so ".cfg" gets base ".cfg" and empty ext.
  // Example: with "a.jpg" taken, "A.JPG" is tried as "A-2.JPG", then "A-3.JPG", and so on until
  // its lower case is free.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString ext = dot > 0 ? name.mid(dot) : QString();
  QString candidate = name;
  for (int n = 2; taken.contains(candidate.toLower()); ++n)
    candidate = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ext);
  taken.insert(candidate.toLower());
  return candidate;
}

// A name from outside that may stand for an album, a show or a file row.
bool isPlainRowName(const QString& name) {
  // Rejects empty or blank names, either slash, and ".." anywhere in the name, so a row name can
  // never step out of the folder it is joined to.
  return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

// A file name must also pass the zip layer's own entry-name check in bare mode, the same mode the
// extraction uses.
bool isPlainFileName(const QString& name) {
  return isPlainRowName(name) && zip::isSafeEntryName(name, zip::EntryNames::Bare);
}

// Stops at the first column that cannot be set and leaves setValue's message in `error`; later
// columns stay as they were.
bool copyFields(const View& from, View& to, const QStringList& fields, QString* error) {
  for (const QString& f : fields)
    if (!to.setValue(f, from.value(f), error)) return false;
  return true;
}

// Sizes are compared first, then 1 MiB chunks. If either file cannot be opened the answer is
// false, so placeFiles treats the file as different and picks another name.
bool sameFile(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
    return false;
  while (!fa.atEnd())
    if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
  return true;
}

PackageResult fail(const QString& error) { return PackageResult{false, error, {}}; }

// Writes the table beside its archive and the archive: the table first.
PackageResult writeTransferZip(const QString& archivePath, const QString& tablePath,
                               std::vector<zip::ArchiveEntry> files) {
  // Inserting at the front makes the table the archive's first entry, stored under its own file
  // name.
  files.insert(files.begin(), zip::ArchiveEntry{tablePath, QFileInfo(tablePath).fileName()});
  const zip::WriteResult w = zip::writeArchive(archivePath, files);
  if (!w.ok) return fail(w.error);
  return PackageResult{true, {}, archivePath};
}

// Opens a fresh transfer table at `path` (an old one is removed first).
std::unique_ptr<Table> freshTable(const QString& path, const dataset::Schema& schema, QString* error) {
  // The old file is removed so that open() starts an empty table. On failure, `error` holds the
  // reason and the caller gets null.
  QFile::remove(path);
  auto table = std::make_unique<Table>(schema);
  if (!table->open(path, error)) return nullptr;
  return table;
}

}  // namespace

// Example: owner "Trips/Sea" and name "C:/x/beach.png" give "PATrips_Seabeach.jpg". The extension
// is cut at the last dot of the bare name, so ".png" alone leaves nothing but "PA" + owner +
// ".jpg".
QString mobileEntryName(const QString& owner, const QString& name) {
  QString plainOwner = owner;
  plainOwner.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  const QString bare = bareName(name);
  const qsizetype dot = bare.lastIndexOf(QLatin1Char('.'));
  return QStringLiteral("PA") + plainOwner + (dot >= 0 ? bare.left(dot) : bare) + QStringLiteral(".jpg");
}

// The header row is copied only when (header kind, album) is found. The album's file rows follow
// in RecordType;LinkName order, and each file's entry name is made unique before its row is
// posted.
PackageResult buildAlbumPackage(Table& catalog, const QString& rootPath, QChar kindLetter,
                                const QString& album, bool mobile) {
  QString error;
  const QString tablePath = QDir(rootPath).filePath(catalog::kTransferFile);
  auto transfer = freshTable(tablePath, catalog::catalogSchema(), &error);
  if (!transfer) return fail(error);
  View out(*transfer);
  // Rows are posted under this bulk handle and committed only after the last one. An early failure
  // returns before the commit is reached.
  auto bulk = transfer->bulk();
  View src(catalog);
  if (src.locate(QStringLiteral("RecordType;Name"), {catalog::headerKind(kindLetter), album})) {
    if (!out.append() || !copyFields(src, out, kAlbumFields, &error) || !out.post(&error)) return fail(error);
  }
  src.setOrder(QStringLiteral("RecordType;LinkName"));
  src.setFilter(dataset::filterText({{"RecordType", catalog::fileKind(kindLetter)}, {"LinkName", album}}));
  std::vector<zip::ArchiveEntry> files;
  // The table's own name is taken from the start, so no media file can be stored under it.
  QSet<QString> taken{catalog::kTransferFile.toLower()};
  for (src.first(); !src.eof(); src.next()) {
    const QString path = src.text("Path");
    const QString entry =
        uniqueName(mobile ? mobileEntryName(album, src.text("Name")) : bareName(path), taken);
    if (!out.append() || !copyFields(src, out, kAlbumFields, &error)) return fail(error);
    // The receiver finds each file by the row's name: it is the entry's.
    if (!mobile && !out.setValue("Name", entry, &error)) return fail(error);
    if (!out.post(&error)) return fail(error);
    // Each archive entry pairs the file's full catalog path with its unique entry name.
    files.push_back({path, entry});
  }
  if (!bulk.commit(&error)) return fail(error);
  return writeTransferZip(QDir(rootPath).filePath(kAlbumArchive), tablePath, std::move(files));
}

// Picture rows come first with Path rewritten to the entry name; sound rows follow in the same
// table. Sound files always keep their bare names, even for a mobile receiver.
PackageResult buildSlideShowPackage(Table& pictures, Table& sounds, const QString& rootPath,
                                    const QString& show, bool mobile) {
  QString error;
  const QString tablePath = QDir(rootPath).filePath(catalog::kTransfer2File);
  auto transfer = freshTable(tablePath, catalog::slideShowPictureSchema(), &error);
  if (!transfer) return fail(error);
  View out(*transfer);
  auto bulk = transfer->bulk();
  std::vector<zip::ArchiveEntry> files;
  QSet<QString> taken{catalog::kTransfer2File.toLower()};
  View pics(pictures);
  pics.setFilter(dataset::filterText({{"Name", show}}));
  for (pics.first(); !pics.eof(); pics.next()) {
    const QString path = pics.text("Path");
    const QString entry = uniqueName(mobile ? mobileEntryName(show, path) : bareName(path), taken);
    if (!out.append() || !copyFields(pics, out, kShowFields, &error) ||
        !out.setValue("Path", entry, &error) || !out.post(&error))
      return fail(error);
    files.push_back({path, entry});
  }
  View snd(sounds);
  snd.setFilter(dataset::filterText({{"Name", show}}));
  for (snd.first(); !snd.eof(); snd.next()) {
    const QString path = snd.text("Path");
    const QString entry = uniqueName(bareName(path), taken);
    // A sound row carries its type and stamp where a picture row has its
    // time and transition.
    if (!out.append() || !out.setValue("Name", snd.value("Name"), &error) ||
        !out.setValue("Path", entry, &error) || !out.setValue("TranTime", snd.value("Type"), &error) ||
        !out.setValue("TranEffect", snd.value("LastUpdated"), &error) || !out.post(&error))
      return fail(error);
    files.push_back({path, entry});
  }
  if (!bulk.commit(&error)) return fail(error);
  return writeTransferZip(QDir(rootPath).filePath(kShowArchive), tablePath, std::move(files));
}

// Clears both outgoing archives and both transfer tables from `rootPath`, then streams `bytes`
// into `saveFolder`/Transfer.Zip through QSaveFile. The file appears only on commit; any failure
// cancels it and leaves the earlier file in place.
bool saveReceivedPackage(QIODevice& bytes, const QString& rootPath, const QString& saveFolder,
                         QString* error) {
  const QDir root(rootPath);
  for (const QString& name : {kAlbumArchive, kShowArchive, catalog::kTransferFile, catalog::kTransfer2File})
    QFile::remove(root.filePath(name));
  QDir().mkpath(saveFolder);
  QSaveFile file(QDir(saveFolder).filePath(kAlbumArchive));
  bool ok = file.open(QIODevice::WriteOnly);
  while (ok && !bytes.atEnd()) {
    const QByteArray chunk = bytes.read(1 << 20);
    // An empty read before atEnd() counts as a failure; it also stops the loop from spinning on a
    // device that returns nothing.
    ok = !chunk.isEmpty() && file.write(chunk) == chunk.size();
  }
  if (ok && file.commit()) return true;
  if (error) *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
  file.cancelWriting();
  return false;
}

namespace {

struct Staged {
  QString stagingDir;
  QHash<QString, QString> placed;  // entry name -> name in Pictures
};

// The result has ok false, and its message names the archive in front of the reason.
ImportResult refuse(const QString& archive, const QString& why) {
  ImportResult r;
  r.error = QStringLiteral("The package %1 was not added: %2").arg(archive, why);
  return r;
}

// Checks the album rows; empty when they may be imported.
QString checkAlbumRows(Table& rows, const QSet<QString>& entries, QString* album) {
  View v(rows);
  v.first();
  if (v.eof()) return QStringLiteral("its album table is empty");
  const QString header = v.text("RecordType");
  if (!catalog::isHeaderKind(header)) return QStringLiteral("its first row is not an album");
  *album = v.text("Name");
  if (!isPlainRowName(*album)) return QStringLiteral("the album name \"%1\" is not a plain name").arg(*album);
  const QString fileKind = catalog::fileKind(catalog::kindLetter(header));
  for (v.next(); !v.eof(); v.next()) {
    const QString name = v.text("Name");
    if (v.text("RecordType") != fileKind || v.text("LinkName") != *album)
      return QStringLiteral("a row is not a file of the album");
    if (!isPlainFileName(name)) return QStringLiteral("the file name \"%1\" is not a plain name").arg(name);
    if (!entries.contains(name)) return QStringLiteral("it does not hold the file \"%1\"").arg(name);
  }
  return {};
}

// Unlike albums, every row, the first included, is a file row. Each must carry the show's trimmed
// name and a Path that is a plain file name held in the archive.
QString checkShowRows(Table& rows, const QSet<QString>& entries, QString* show) {
  View v(rows);
  v.first();
  if (v.eof()) return QStringLiteral("its slide-show table is empty");
  *show = v.text("Name").trimmed();
  if (!isPlainRowName(*show)) return QStringLiteral("the slide-show name \"%1\" is not a plain name").arg(*show);
  for (; !v.eof(); v.next()) {
    const QString path = v.text("Path").trimmed();
    if (v.text("Name").trimmed() != *show) return QStringLiteral("its rows belong to more than one slide show");
    if (!isPlainFileName(path)) return QStringLiteral("the file name \"%1\" is not a plain name").arg(path);
    if (!entries.contains(path)) return QStringLiteral("it does not hold the file \"%1\"").arg(path);
  }
  return {};
}

// Moves each named file from the staging folder into `pictures`. A file of
// that name already there with the same bytes is taken as it is; one with
// other bytes keeps its place, and the new one goes under the first free
// name (or the first one holding the same bytes: a second import) of
// name-2.ext, name-3.ext ...
bool placeFiles(const QStringList& names, const QString& staging, const QString& pictures,
                QHash<QString, QString>* placed, QString* error) {
  // Lower-cased targets given out in this call, so two sources differing only in case never end up
  // on one target.
  QSet<QString> used;  // names given out by this import
  const QDir dir(pictures);
  for (const QString& name : names) {
    // A name listed twice, for example by both tables, is placed once; its first target is reused.
    if (placed->contains(name)) continue;
    const QString source = QDir(staging).filePath(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString target = name;
    // A target is taken when this import has not given it out and it either is absent or holds the
    // same bytes. Example: Pictures has a different "a.jpg" and an identical "a-2.jpg"; the loop
    // stops at "a-2.jpg".
    for (int n = 2; used.contains(target.toLower()) ||
                    (QFileInfo::exists(dir.filePath(target)) && !sameFile(source, dir.filePath(target)));
         ++n)
      target = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ext);
    used.insert(target.toLower());
    // An existing target can only hold the same bytes here, so nothing moves and the staged copy
    // goes away with the staging folder.
    if (!QFileInfo::exists(dir.filePath(target)) && !QFile::rename(source, dir.filePath(target))) {
      *error = QStringLiteral("Cannot place %1 in %2").arg(target, pictures);
      return false;
    }
    placed->insert(name, target);
  }
  return true;
}

// Headers are matched by (kind, Name) and file rows by (kind, Path), where Path is the placed file
// in Pictures. A found row is edited, otherwise one is appended, so a repeat import updates the
// rows the first one made. Everything is committed at the end.
bool importAlbumRows(Table& rows, Table& catalogTable, const QString& pictures,
                     const QHash<QString, QString>& placed, QString* error) {
  auto bulk = catalogTable.bulk();
  View in(rows), cat(catalogTable);
  for (in.first(); !in.eof(); in.next()) {
    const QString kind = in.text("RecordType");
    const bool header = catalog::isHeaderKind(kind);
    // A file row's Name becomes the name placeFiles gave it, which may carry a "-2" suffix.
    const QString name = header ? in.text("Name") : placed.value(in.text("Name"));
    const QString path = QDir(pictures).filePath(name);
    // Path length is checked before a row is located or edited, so a long path fails before that
    // row is touched.
    if (!catalogTable.fits("Path", path)) {
      *error = catalog::pathTooLongMessage(path);
      return false;
    }
    const bool found = header ? cat.locate(QStringLiteral("RecordType;Name"), {kind, name})
                              : cat.locate(QStringLiteral("RecordType;Path"), {kind, path});
    if (!(found ? cat.edit() : cat.append()) || !copyFields(in, cat, kAlbumFields, error) ||
        !cat.setValue("Name", name, error) || !cat.setValue("Path", path, error) ||
        !cat.post(error))
      return false;
  }
  return bulk.commit(error);
}

// Each row goes to the sound or the picture table by its placed path and is matched on (Name,
// Path). For sounds, TranTime and TranEffect are read back as Type and LastUpdated, the reverse of
// buildSlideShowPackage.
bool importShowRows(Table& rows, Table& pictureTable, Table& soundTable, const QString& pictures,
                    const QHash<QString, QString>& placed, QString* error) {
  auto pictureBulk = pictureTable.bulk();
  auto soundBulk = soundTable.bulk();
  View in(rows), pics(pictureTable), snds(soundTable);
  for (in.first(); !in.eof(); in.next()) {
    const QString name = in.text("Name").trimmed();
    const QString path = QDir(pictures).filePath(placed.value(in.text("Path").trimmed()));
    const bool sound = slideshow::isShowSound(path);
    View& out = sound ? snds : pics;
    if (!out.table()->fits("Path", path)) {
      *error = catalog::pathTooLongMessage(path);
      return false;
    }
    const bool found = out.locate(QStringLiteral("Name;Path"), {name, path});
    if (!(found ? out.edit() : out.append()) || !out.setValue("Name", name, error) ||
        !out.setValue("Path", path, error))
      return false;
    const bool ok = sound ? out.setValue("Type", in.value("TranTime"), error) &&
                                out.setValue("LastUpdated", in.value("TranEffect"), error)
                          : out.setValue("TranTime", in.value("TranTime"), error) &&
                                out.setValue("TranEffect", in.value("TranEffect"), error) &&
                                out.setValue("Type", in.value("Type"), error) &&
                                out.setValue("LastUpdated", in.value("LastUpdated"), error);
    if (!ok || !out.post(error)) return false;
  }
  // The picture table is committed first; if that fails, the sound commit is not attempted.
  return pictureBulk.commit(error) && soundBulk.commit(error);
}

}  // namespace

// Order matters: list the archive, extract it to staging, load and check the tables, and only then
// place files and merge rows. A refusal before placeFiles leaves Pictures and the tables
// untouched.
ImportResult importPackage(const QString& archivePath, const QString& rootPath, ImportTables tables) {
  const zip::ListResult list = zip::listArchive(archivePath, kMaxEntries);
  if (!list.ok) return refuse(archivePath, list.error);
  QSet<QString> entries;
  for (const zip::EntryInfo& e : list.entries) entries.insert(e.name);
  const bool hasAlbum = entries.contains(catalog::kTransferFile);
  const bool hasShow = entries.contains(catalog::kTransfer2File);
  if (!hasAlbum && !hasShow) return refuse(archivePath, QStringLiteral("it holds no transfer table"));

  const QString pictures = QDir(rootPath).filePath(kPicturesFolder);
  QDir().mkpath(pictures);
  // The staging folder lies inside `rootPath` and is deleted when `staging` leaves scope, on every
  // return path. Staged files that placeFiles did not move go with it.
  QTemporaryDir staging(QDir(rootPath).filePath(QStringLiteral(".lv-package-XXXXXX")));
  if (!staging.isValid()) return refuse(archivePath, staging.errorString());
  zip::ExtractLimits limits;
  limits.maxEntries = kMaxEntries;
  limits.maxTotalBytes = kMaxPackageBytes;
  // Bare names only: entries carry no folders, matching the plain names the row checks expect.
  limits.names = zip::EntryNames::Bare;
  const zip::ExtractResult x = zip::extractAll(archivePath, staging.path(), limits);
  if (!x.ok) return refuse(archivePath, x.error);

  ImportResult result;
  QString error;
  std::unique_ptr<Table> albumRows, showRows;
  QStringList files;
  if (hasAlbum) {
    albumRows = Table::loadForeign(QDir(staging.path()).filePath(catalog::kTransferFile),
                                   catalog::catalogSchema(), &error);
    if (!albumRows) return refuse(archivePath, error);
    const QString why = checkAlbumRows(*albumRows, entries, &result.album);
    if (!why.isEmpty()) return refuse(archivePath, why);
    View v(*albumRows);
    // Skips the header row; only the file rows name files.
    for (v.first(), v.next(); !v.eof(); v.next()) files.append(v.text("Name"));
    result.albums = true;
  }
  if (hasShow) {
    showRows = Table::loadForeign(QDir(staging.path()).filePath(catalog::kTransfer2File),
                                  catalog::slideShowPictureSchema(), &error);
    if (!showRows) return refuse(archivePath, error);
    const QString why = checkShowRows(*showRows, entries, &result.show);
    if (!why.isEmpty()) return refuse(archivePath, why);
    View v(*showRows);
    // All slide-show rows name files, the first included.
    for (v.first(); !v.eof(); v.next()) files.append(v.text("Path").trimmed());
    result.slideShow = true;
  }

  // Checked: from here on the package changes "Pictures" and the tables.
  QHash<QString, QString> placed;
  if (!placeFiles(files, staging.path(), pictures, &placed, &error)) return refuse(archivePath, error);
  // Any older copy of each transfer table in Pictures is removed; a table is moved in only when
  // this archive held it.
  for (const QString& table : {catalog::kTransferFile, catalog::kTransfer2File}) {
    QFile::remove(QDir(pictures).filePath(table));
    if (entries.contains(table))
      QFile::rename(QDir(staging.path()).filePath(table), QDir(pictures).filePath(table));
  }
  if (albumRows && !importAlbumRows(*albumRows, tables.catalog, pictures, placed, &error))
    return refuse(archivePath, error);
  if (showRows && !importShowRows(*showRows, tables.pictures, tables.sounds, pictures, placed, &error))
    return refuse(archivePath, error);
  // Files follow table order, albums before shows, mapped to their placed names. A file named by
  // both tables is listed once.
  for (const QString& f : files) result.files.append(placed.value(f));
  result.files.removeDuplicates();
  result.ok = true;
  return result;
}

}  // namespace lv::sharing
