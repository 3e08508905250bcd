// Album and slide-show packages: building, receiving, importing twice, and
// hostile packages that must change nothing.
#include "sharing/transfer_package.h"

#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "platform/zip/zip_archive.h"
#include "tests/support/temp_root.h"

#include <QBuffer>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace lv::sharing {
namespace {

using dataset::Table;
using dataset::View;

// A sender's or receiver's working folder with its open tables.
struct Side {
  // Each Side has its own temporary root, so a sender and a receiver built in one test share no
  // files or tables.
  test::TempRoot root;
  Table catalog{catalog::catalogSchema()};
  Table pictures{catalog::slideShowPictureSchema()};
  Table sounds{catalog::slideShowSoundSchema()};

  // The folders are made before the three tables inside them are opened. EXPECT is used rather
  // than ASSERT, because gtest's fatal assertions cannot be used in a constructor.
  Side() {
    QDir().mkpath(root.file("Favorites"));
    QDir().mkpath(root.file("SlideShow"));
    EXPECT_TRUE(catalog.open(root.file("Favorites/Favorites.cds")));
    EXPECT_TRUE(pictures.open(root.file("SlideShow/SlideShows.cds")));
    EXPECT_TRUE(sounds.open(root.file("SlideShow/SlideShowsAUD.cds")));
  }
  // The tables are bundled in catalog, pictures, sounds order, which is the form importPackage
  // takes for the receiver's side.
  ImportTables tables() { return {catalog, pictures, sounds}; }

  // Each row is appended through a fresh View, every field is set by name, and the row is posted;
  // the first failing step ends the test.
  void addRow(Table& t, const std::vector<std::pair<QString, QString>>& fields) {
    View v(t);
    ASSERT_TRUE(v.append());
    for (const auto& [f, value] : fields) ASSERT_TRUE(v.setValue(f, value));
    ASSERT_TRUE(v.post());
  }
  // The header row has RecordType " A" (with a leading space) and an empty LinkName. Each file
  // then gets a "DA" row that names the album in LinkName, keeps the bare file name in Name and
  // the full path in Path. Its Comments field, "seen " plus that path, is what later tests use to
  // match a received file back to its source.
  void addAlbum(const QString& album, const QStringList& files) {
    addRow(catalog, {{"RecordType", " A"}, {"Name", album}, {"Description", album + " trip"}, {"LinkName", ""}});
    for (const QString& f : files)
      addRow(catalog, {{"RecordType", "DA"}, {"Name", QFileInfo(f).fileName()}, {"Path", f},
                       {"LinkName", album}, {"Priority", "High"}, {"Comments", "seen " + f}});
  }
  // Counts the rows the view shows under the filter built from the given field and value pairs.
  int count(Table& t, const std::vector<std::pair<QString, QString>>& where) {
    View v(t);
    v.setFilter(dataset::filterText(where));
    return v.recordCount();
  }
};

// Names are kept in the order listArchive gives them, and the tests compare whole lists, so entry
// order is checked as well as the names.
QStringList entryNames(const QString& archive) {
  QStringList names;
  for (const auto& e : zip::listArchive(archive).entries) names.append(e.name);
  return names;
}

// Hidden and system files are listed too. Paths are relative to dir and sorted, so two snapshots
// of one folder compare equal whatever order the iterator walks it in.
QStringList filesUnder(const QString& dir) {
  QStringList list;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) list.append(QDir(dir).relativeFilePath(it.next()));
  list.sort();
  return list;
}

// Receives `archive` as the exchange does: stored as Transfer.Zip in the
// receiver's transfer folder, then imported.
ImportResult receive(Side& to, const QString& archive) {
  QFile in(archive);
  EXPECT_TRUE(in.open(QIODevice::ReadOnly));
  QString error;
  // The receiver's Pictures folder is both where saveReceivedPackage stores the archive and where
  // importPackage reads kAlbumArchive from.
  const QString saveFolder = to.root.file("Pictures");
  EXPECT_TRUE(saveReceivedPackage(in, to.root.path(), saveFolder, &error)) << error.toStdString();
  return importPackage(QDir(saveFolder).filePath(kAlbumArchive), to.root.path(), to.tables());
}

// The "Other" album also holds three.jpg, so only the Trip rows may go into the package. Entries
// come as Transfer.cds first and then the files in row order. With the last argument true, each
// name becomes "PA" plus album plus stem plus ".jpg", so two.png turns into PATriptwo.jpg.
TEST(TransferPackage, AlbumOfThreeGivesTableFirstThenBareNamesAndPaNamesForMobile) {
  Side a;
  a.root.write("photos/one.jpg", "1");
  a.root.write("photos/two.png", "22");
  a.root.write("more/three.jpg", "333");
  a.addAlbum("Trip", {a.root.file("photos/one.jpg"), a.root.file("photos/two.png"), a.root.file("more/three.jpg")});
  a.addAlbum("Other", {a.root.file("more/three.jpg")});

  PackageResult r = buildAlbumPackage(a.catalog, a.root.path(), 'A', "Trip", false);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(entryNames(r.archive), (QStringList{"Transfer.cds", "one.jpg", "two.png", "three.jpg"}));

  r = buildAlbumPackage(a.catalog, a.root.path(), 'A', "Trip", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(entryNames(r.archive),
            (QStringList{"Transfer.cds", "PATripone.jpg", "PATriptwo.jpg", "PATripthree.jpg"}));

  // A missing file stops the package; no archive is left claiming to be it.
  QFile::remove(a.root.file("photos/two.png"));
  // The earlier archive is removed first, so the check below can only see what the failing build
  // leaves behind.
  QFile::remove(r.archive);
  r = buildAlbumPackage(a.catalog, a.root.path(), 'A', "Trip", false);
  EXPECT_FALSE(r.ok);
  // The error must name the file that is missing.
  EXPECT_TRUE(r.error.contains("two.png")) << r.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(a.root.file("Transfer.Zip")));
}

// The sender has two different files, both called one.jpg; the package stores the second as
// one-2.jpg. The receiver already owns a Pictures/one.jpg and a Trip header of its own, both of
// which must survive.
TEST(TransferPackage, ImportingTwiceLeavesOneHeaderAndOneRowPerFileWithExactBytes) {
  Side a, b;
  a.root.write("x/one.jpg", "first picture");
  a.root.write("y/one.jpg", "another picture, same bare name");
  a.root.write("x/two.jpg", "second");
  a.addAlbum("Trip", {a.root.file("x/one.jpg"), a.root.file("y/one.jpg"), a.root.file("x/two.jpg")});
  // The receiver has its own album of that name and its own one.jpg already.
  b.root.write("Pictures/one.jpg", "the receiver's own photo");
  // This header has a different LinkName. After each import exactly one Trip header is counted, so
  // the import must not add a second one.
  b.addRow(b.catalog, {{"RecordType", " A"}, {"Name", "Trip"}, {"LinkName", "something"}});

  const PackageResult p = buildAlbumPackage(a.catalog, a.root.path(), 'A', "Trip", false);
  ASSERT_TRUE(p.ok) << p.error.toStdString();
  EXPECT_EQ(entryNames(p.archive), (QStringList{"Transfer.cds", "one.jpg", "one-2.jpg", "two.jpg"}));

  // Both rounds import the same archive. The counts must be the same after the second round as
  // after the first.
  for (int round = 0; round < 2; ++round) {
    const ImportResult r = receive(b, p.archive);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.albums);
    EXPECT_EQ(r.album, "Trip");
    EXPECT_EQ(b.count(b.catalog, {{"RecordType", " A"}, {"Name", "Trip"}}), 1);
    EXPECT_EQ(b.count(b.catalog, {{"RecordType", "DA"}, {"LinkName", "Trip"}}), 3);
  }
  // Nothing of the receiver's was replaced; each received file is byte-exact
  // under the name its row gives.
  EXPECT_EQ(b.root.read("Pictures/one.jpg"), "the receiver's own photo");
  // Every file row is walked and the file its Path names is read. The content is keyed by
  // Comments, which still carries the sender's original path, so each received file can be matched
  // to its source even after a rename.
  View v(b.catalog);
  v.setFilter(dataset::filterText({{"RecordType", "DA"}}));
  QMap<QString, QByteArray> got;
  for (v.first(); !v.eof(); v.next()) {
    QFile f(v.text("Path"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << v.text("Path").toStdString();
    got[v.text("Comments")] = f.readAll();
    EXPECT_EQ(v.text("Priority"), "High");
    // Every received file lies in the receiver's Pictures folder.
    EXPECT_TRUE(v.text("Path").startsWith(b.root.file("Pictures/")));
  }
  EXPECT_EQ(got["seen " + a.root.file("x/one.jpg")], "first picture");
  EXPECT_EQ(got["seen " + a.root.file("y/one.jpg")], "another picture, same bare name");
  EXPECT_EQ(got["seen " + a.root.file("x/two.jpg")], "second");
  // Had the second round written fresh copies under new names, a further numbered name such as
  // this one would appear.
  EXPECT_FALSE(QFileInfo::exists(b.root.file("Pictures/one-4.jpg")));  // the second round reused them
}

// The Winter row points to a file that was never written. It belongs to another show, so the
// Summer package must still build. TranTime " 5" keeps its leading space.
TEST(TransferPackage, SlideShowPictureAndSoundReachTheirTables) {
  Side a, b;
  a.root.write("p/beach.png", "png bytes");
  a.root.write("s/waves.mp3", "mp3 bytes");
  a.addRow(a.pictures, {{"Name", "Summer"}, {"Path", a.root.file("p/beach.png")}, {"TranTime", " 5"},
                        {"TranEffect", "Fade"}, {"Type", "png"}, {"LastUpdated", "stamp1"}});
  a.addRow(a.pictures, {{"Name", "Winter"}, {"Path", a.root.file("p/other.png")}});
  a.addRow(a.sounds, {{"Name", "Summer"}, {"Path", a.root.file("s/waves.mp3")}, {"Type", "mp3"},
                      {"LastUpdated", "stamp2"}});
  // The package holds Transfer2.cds, then the picture, then the sound.
  const PackageResult p = buildSlideShowPackage(a.pictures, a.sounds, a.root.path(), "Summer", false);
  ASSERT_TRUE(p.ok) << p.error.toStdString();
  EXPECT_EQ(entryNames(p.archive), (QStringList{"Transfer2.cds", "beach.png", "waves.mp3"}));

  // The sound row carries its type and stamp in the time and transition fields.
  auto rows = Table::loadForeign(a.root.file("Transfer2.cds"), catalog::slideShowPictureSchema());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->rowAt(1).value("Path").toString(), "waves.mp3");
  EXPECT_EQ(rows->rowAt(1).value("TranTime").toString(), "mp3");
  EXPECT_EQ(rows->rowAt(1).value("TranEffect").toString(), "stamp2");

  for (int round = 0; round < 2; ++round) {
    const ImportResult r = receive(b, p.archive);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.slideShow);
    EXPECT_FALSE(r.albums);
    EXPECT_EQ(r.show, "Summer");
  }
  // After two rounds each table holds one row, and its Path has been rewritten to the receiver's
  // Pictures folder.
  ASSERT_EQ(b.pictures.rowCount(), 1);
  EXPECT_EQ(b.pictures.rowAt(0).value("Path").toString(), b.root.file("Pictures/beach.png"));
  EXPECT_EQ(b.pictures.rowAt(0).value("TranEffect").toString(), "Fade");
  ASSERT_EQ(b.sounds.rowCount(), 1);
  EXPECT_EQ(b.sounds.rowAt(0).value("Path").toString(), b.root.file("Pictures/waves.mp3"));
  EXPECT_EQ(b.sounds.rowAt(0).value("Type").toString(), "mp3");
  EXPECT_EQ(b.root.read("Pictures/waves.mp3"), "mp3 bytes");
  // The receiver's catalog stays empty because this archive carried no album table.
  EXPECT_EQ(b.catalog.rowCount(), 0);  // only the tables in the archive are imported
}

// After a slide-show import, the receiver deletes the picture row. A later album import must not
// bring that row back from a leftover Transfer2.cds, and no such file may stay in Pictures.
TEST(TransferPackage, StaleTransferTableIsNotImportedAgain) {
  Side a, b;
  a.root.write("p/beach.png", "png");
  a.addRow(a.pictures, {{"Name", "Summer"}, {"Path", a.root.file("p/beach.png")}});
  a.root.write("q/one.jpg", "1");
  a.addAlbum("Trip", {a.root.file("q/one.jpg")});
  const PackageResult show = buildSlideShowPackage(a.pictures, a.sounds, a.root.path(), "Summer", false);
  ASSERT_TRUE(receive(b, show.archive).ok);
  ASSERT_EQ(b.pictures.rowCount(), 1);
  {
    // The scope ends the View before the next package is built and received.
    View v(b.pictures);
    v.first();
    ASSERT_TRUE(v.remove());
  }
  const PackageResult album = buildAlbumPackage(a.catalog, a.root.path(), 'A', "Trip", false);
  const ImportResult r = receive(b, album.archive);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.slideShow);
  EXPECT_EQ(b.pictures.rowCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(b.root.file("Pictures/Transfer2.cds")));
}

// Writes an archive of (name, bytes) entries, the names exactly as given.
QString hostileArchive(test::TempRoot& scratch, const QString& name,
                       const std::vector<std::pair<QString, QByteArray>>& entries) {
  // writeArchive takes pairs of a source file and an entry name. So each entry's bytes are first
  // written to src/N, and the counter keeps the sources apart whatever the entry names are.
  std::vector<zip::ArchiveEntry> list;
  int n = 0;
  for (const auto& [entry, bytes] : entries) {
    const QString src = QStringLiteral("src/%1").arg(n++);
    scratch.write(src, bytes);
    list.push_back({scratch.file(src), entry});
  }
  const QString path = scratch.file(name);
  // The entry names go into the archive exactly as given, including "..", absolute paths and
  // backslashes.
  EXPECT_TRUE(zip::writeArchive(path, list).ok) << name.toStdString();
  return path;
}

// Builds a real catalog table holding the given rows and returns its raw bytes. The file is
// removed first, so each call builds its table from nothing.
QByteArray albumTable(test::TempRoot& scratch, const std::vector<std::vector<std::pair<QString, QString>>>& rows) {
  const QString path = scratch.file("rows/Transfer.cds");
  QDir().mkpath(scratch.file("rows"));
  QFile::remove(path);
  {
    Table t(catalog::catalogSchema());
    EXPECT_TRUE(t.open(path));
    for (const auto& row : rows) {
      View v(t);
      v.append();
      for (const auto& [f, value] : row) v.setValue(f, value);
      EXPECT_TRUE(v.post());
    }
  }
  return scratch.read("rows/Transfer.cds");
}

// header is the Trip album header. The file lambda makes a "DA" row linked to Trip by default, and
// its kind and link can be changed to produce the wrong-type and wrong-album cases.
TEST(TransferPackage, HostilePackagesWriteNothingOutsidePicturesAndChangeNoTable) {
  test::TempRoot scratch;
  const auto header = std::vector<std::pair<QString, QString>>{{"RecordType", " A"}, {"Name", "Trip"}};
  const auto file = [](const QString& name, const QString& kind = "DA", const QString& link = "Trip") {
    return std::vector<std::pair<QString, QString>>{{"RecordType", kind}, {"Name", name}, {"LinkName", link}};
  };
  // good is a valid table with one header and one a.jpg row. The first four cases add a single bad
  // entry to it, so that entry alone is at fault.
  const QByteArray good = albumTable(scratch, {header, file("a.jpg")});
  const struct {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> entries;
  } cases[] = {
      {"zip-slip", {{"Transfer.cds", good}, {"a.jpg", "a"}, {"../Favorites/Favorites.cds", "x"}}},
      {"absolute", {{"Transfer.cds", good}, {"a.jpg", "a"}, {"/tmp/lv-hostile-abs", "x"}}},
      {"backslash", {{"Transfer.cds", good}, {"a.jpg", "a"}, {"a\\..\\..\\b", "x"}}},
      {"folder entry", {{"Transfer.cds", good}, {"a.jpg", "a"}, {"sub/b.jpg", "x"}}},
      {"no table", {{"a.jpg", "a"}}},
      {"row climbs out", {{"Transfer.cds", albumTable(scratch, {header, file("../Favorites.cds")})}, {"a.jpg", "a"}}},
      {"row with backslash", {{"Transfer.cds", albumTable(scratch, {header, file("a\\b.jpg")})}, {"a.jpg", "a"}}},
      {"empty row name", {{"Transfer.cds", albumTable(scratch, {header, file("")})}, {"a.jpg", "a"}}},
      {"wrong record type", {{"Transfer.cds", albumTable(scratch, {header, file("a.jpg", "ZZ")})}, {"a.jpg", "a"}}},
      {"row of another album", {{"Transfer.cds", albumTable(scratch, {header, file("a.jpg", "DA", "Else")})}, {"a.jpg", "a"}}},
      {"header name climbs", {{"Transfer.cds", albumTable(scratch, {{{"RecordType", " A"}, {"Name", "../x"}}})}}},
      {"row without its file", {{"Transfer.cds", albumTable(scratch, {header, file("gone.jpg")})}}},
      {"table that is not one", {{"Transfer.cds", "not a table"}, {"a.jpg", "a"}}},
  };
  // Each case gets a fresh receiver holding Pictures/keep.jpg. The hostile archive is passed
  // straight to importPackage. The import must fail, the error must contain the archive path, the
  // list of file names must be unchanged, and the catalog must still be empty.
  for (const auto& c : cases) {
    Side b;
    b.root.write("Pictures/keep.jpg", "mine");
    const QStringList before = filesUnder(b.root.path());
    const QString archive = hostileArchive(scratch, QString::fromLatin1(c.name) + ".zip", c.entries);
    const ImportResult r = importPackage(archive, b.root.path(), b.tables());
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(r.error.contains(archive)) << c.name << ": " << r.error.toStdString();
    // Only the file names are compared here, not their contents.
    EXPECT_EQ(filesUnder(b.root.path()), before) << c.name;
    EXPECT_EQ(b.catalog.rowCount(), 0) << c.name;
  }
  // The absolute-path entry must not have been written anywhere outside the receiver's root.
  EXPECT_FALSE(QFileInfo::exists("/tmp/lv-hostile-abs"));
}

TEST(TransferPackage, TooManyEntriesAreRefusedBeforeAnythingIsWritten) {
  test::TempRoot scratch;
  std::vector<zip::ArchiveEntry> list;
  scratch.write("one", "1");
  // Each of the 10001 entries carries the same one-byte source under a distinct name.
  for (int i = 0; i < 10001; ++i) list.push_back({scratch.file("one"), QStringLiteral("f%1.jpg").arg(i)});
  ASSERT_TRUE(zip::writeArchive(scratch.file("many.zip"), list).ok);
  Side b;
  const ImportResult r = importPackage(scratch.file("many.zip"), b.root.path(), b.tables());
  EXPECT_FALSE(r.ok);
  // No file at all may appear under the receiver's Pictures folder.
  EXPECT_TRUE(filesUnder(b.root.file("Pictures")).isEmpty());
}

}  // namespace
}  // namespace lv::sharing
