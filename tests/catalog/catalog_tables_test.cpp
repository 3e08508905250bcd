/*
 * Covers the catalog table helpers: the 14-digit stamp and its display form, the two-letter record
 * kinds, adding file rows with their duplicate check, deleting albums, listing album names,
 * building the organizer and media trees, and finding the first and last header by name. Each
 * CatalogTest starts on a fresh catalog file, and its header and add helpers post rows through the
 * table's main view. Some tests then open a second Table on the same file to check that changes
 * were written to disk.
 */
#include "catalog/catalog_tables.h"

#include "catalog/catalog_schema.h"
#include "tests/catalog/catalog_fixture.h"

#include <QSet>

using namespace lv::catalog;
using lv::dataset::Table;
using lv::test::CatalogTest;


TEST(CatalogStamps, FlopDateAndFormatStamp) {
  // FlopDate packs year, month, day, hour, minute and second into digits, so 2018-03-05 07:08:09
  // becomes "20180305070809".
  EXPECT_EQ(FlopDate(QDateTime(QDate(2018, 3, 5), QTime(7, 8, 9))), "20180305070809");
  // FormatStamp reads those digits back as month/day/year, then two spaces, then
  // hour:minute:second.
  EXPECT_EQ(FormatStamp("20180305070809"), "03/05/2018  07:08:09");
  // Short or odd input gives what it has, never more.
  EXPECT_EQ(FormatStamp(""), "//  ::");
  // The four characters end up after the two slashes, where the year goes, so the month and day
  // slots stay empty.
  EXPECT_EQ(FormatStamp("2018"), "//2018  ::");
}

TEST(CatalogKinds, LettersAndMedia) {
  // Header kinds start with a space and file kinds with 'D'. The second letter picks the medium:
  // 'A' is 0 (see the tree test), 'V' is 1 and 'M' is 2. An unknown first letter gives -1.
  EXPECT_TRUE(isHeaderKind(" A"));
  EXPECT_FALSE(isHeaderKind("DA"));
  EXPECT_EQ(kindMedium(" V"), 1);
  EXPECT_EQ(kindMedium("DM"), 2);
  EXPECT_EQ(kindMedium("XA"), -1);
  EXPECT_EQ(fileKind('V'), "DV");
  EXPECT_EQ(headerKind('M'), " M");
  EXPECT_EQ(priorityTexts().size(), 10);
}

// A duplicate is judged by kind and path only. Adding the same path to album Y reports
// AlreadyListed and leaves the row in X, while the same path under DV is a row of its own.
TEST_F(CatalogTest, AddingAFileKeepsOneRowPerKindAndPath) {
  header(" A", "X");
  header(" A", "Y");
  header(" V", "X");
  EXPECT_EQ(add("DA", "/p/a.jpg", "X"), AddFileResult::Added);
  EXPECT_EQ(add("DA", "/p/a.jpg", "Y"), AddFileResult::AlreadyListed);  // stays in X
  EXPECT_EQ(add("DV", "/p/a.jpg", "X"), AddFileResult::Added);           // another kind
  EXPECT_EQ(fileRows(), (QSet<QString>{"DA|X|/p/a.jpg", "DV|X|/p/a.jpg"}));

  // The defaults of a new file row.
  lv::dataset::View v(catalog);
  ASSERT_TRUE(v.locate("RecordType;Path", {"DA", "/p/a.jpg"}));
  // Name, Description, SearchWord and Comments all come from the file name "a.jpg". Priority and
  // Type come from the fixture's request.
  EXPECT_EQ(v.text("Name"), "a.jpg");
  EXPECT_EQ(v.text("Description"), "a.jpg Description");
  EXPECT_EQ(v.text("SearchWord"), "a.jpg");
  EXPECT_EQ(v.text("Comments"), "a.jpg Enter Comments Here");
  EXPECT_EQ(v.text("Priority"), "05 - Medium Priority");
  EXPECT_EQ(v.text("Type"), "Family");

  // The file is written at once: another table object on the file sees it.
  Table other(catalogSchema());
  ASSERT_TRUE(other.open(root.file("Favorites.cds")));
  EXPECT_EQ(other.rowCount(), catalog.rowCount());
}

// If the check searched through the main view, the filter on album Y would hide the X row and the
// add would succeed. AlreadyListed shows the check searches the whole table.
TEST_F(CatalogTest, DuplicateCheckIgnoresFiltersLeftByOthers) {
  header(" A", "X");
  header(" A", "Y");
  ASSERT_EQ(add("DA", "/p/a.jpg", "X"), AddFileResult::Added);
  // Another routine left the main cursor filtered on album Y.
  ASSERT_TRUE(catalog.view().setFilter(lv::dataset::filterText({{"RecordType", "DA"}, {"LinkName", "Y"}})));
  EXPECT_EQ(add("DA", "/p/a.jpg", "Y"), AddFileResult::AlreadyListed);
  EXPECT_EQ(fileRows().size(), 1);
}

TEST_F(CatalogTest, ALookupKeptOverManyAddsAnswersAsTheTableDoes) {
  header(" A", "X");
  ASSERT_EQ(add("DA", "/p/old.jpg", "X"), AddFileResult::Added);
  // The lookup is built once from the table and passed as AddCatalogFile's fourth argument. The
  // adds below check that it agrees with the table across one batch.
  KindPathLookup lookup(catalog);
  auto addWith = [&](const char* kind, const QString& path) {
    AddFileRequest r;
    r.kind = kind;
    r.path = path;
    r.album = "X";
    return AddCatalogFile(catalog, r, nullptr, &lookup);
  };
  // expect() is told which paths will be asked about; "/p/new.jpg" appears twice because it is
  // added twice.
  lookup.expect({"/p/old.jpg", "/p/new.jpg", "/p/new.jpg"});
  EXPECT_EQ(addWith("DA", "/p/old.jpg"), AddFileResult::AlreadyListed);
  EXPECT_EQ(addWith("DA", "/p/new.jpg"), AddFileResult::Added);
  EXPECT_EQ(addWith("DA", "/p/new.jpg"), AddFileResult::AlreadyListed);  // twice in one batch
  EXPECT_EQ(addWith("DV", "/p/old.jpg"), AddFileResult::Added);          // another kind
  // A path nobody said would come, listed before the lookup was made.
  ASSERT_EQ(add("DA", "/p/late.jpg", "X"), AddFileResult::Added);
  // "/p/late.jpg" was added without the lookup and was never passed to expect(), yet it is still
  // reported as listed.
  EXPECT_EQ(addWith("DA", "/p/late.jpg"), AddFileResult::AlreadyListed);
  EXPECT_EQ(addWith("DA", "/p/other.jpg"), AddFileResult::Added);
  EXPECT_EQ(fileRows(), (QSet<QString>{"DA|X|/p/old.jpg", "DA|X|/p/new.jpg", "DV|X|/p/old.jpg",
                                       "DA|X|/p/late.jpg", "DA|X|/p/other.jpg"}));
}

// A path of over 300 characters gives PathTooLong, and the error text names it. A header kind used
// as a file kind gives BadKind, and an empty album gives NoAlbum. None of the three leaves a row.
TEST_F(CatalogTest, RefusesWhatCannotBeStoredWhole) {
  header(" A", "X");
  const QString longPath = "/p/" + QString(300, 'x') + ".jpg";
  QString err;
  AddFileRequest r;
  r.kind = "DA";
  r.path = longPath;
  r.album = "X";
  EXPECT_EQ(AddCatalogFile(catalog, r, &err), AddFileResult::PathTooLong);
  EXPECT_TRUE(err.contains(longPath));
  EXPECT_EQ(add(" A", "/p/b.jpg", "X"), AddFileResult::BadKind);
  EXPECT_EQ(add("DA", "/p/b.jpg", ""), AddFileResult::NoAlbum);
  EXPECT_TRUE(fileRows().isEmpty());
}

TEST_F(CatalogTest, DeletingAnAlbumRemovesExactlyItsFiles) {
  header(" A", "Trip");
  header(" V", "Trip");
  header(" A", "O'Brien");
  add("DA", "/p/1.jpg", "Trip");
  add("DA", "/p/2.jpg", "Trip");
  add("DV", "/p/1.mp4", "Trip");
  add("DA", "/p/3.jpg", "O'Brien");
  // The returned count includes the header row. Only photo-kind rows go, so the video list also
  // named Trip keeps its file.
  EXPECT_EQ(deleteAlbum(catalog, " A", "Trip"), 3);  // two files and the header
  EXPECT_EQ(fileRows(), (QSet<QString>{"DV|Trip|/p/1.mp4", "DA|O'Brien|/p/3.jpg"}));
  // The apostrophe in the name must still match exactly in the delete.
  EXPECT_EQ(deleteAlbum(catalog, " A", "O'Brien"), 2);
  EXPECT_EQ(deleteAlbum(catalog, " A", "Nothing"), 0);
  EXPECT_EQ(catalog.rowCount(), 2);  // the video list and its file
  // Reopening the file confirms the deletions were written, not just made in memory.
  Table reopened(catalogSchema());
  ASSERT_TRUE(reopened.open(root.file("Favorites.cds")));
  EXPECT_EQ(reopened.rowCount(), 2);
}

TEST_F(CatalogTest, AlbumNamesInNameOrder) {
  header(" A", "beta");
  header(" V", "alpha-video");
  header(" A", "Alpha");
  header(" A", "alpha");
  // Only " A" headers are listed, and "Alpha" sorts before "alpha".
  EXPECT_EQ(photoAlbumNames(catalog), QStringList({"Alpha", "alpha", "beta"}));
}

TEST_F(CatalogTest, TreesKeepSameNamedAlbumAndListApart) {
  EXPECT_TRUE(buildOrganizerTrees(catalog).organizer.empty());
  header(" A", "Trip", "photos");
  header(" V", "Trip", "videos");
  header(" M", "Songs", "", "");  // empty description, no stamp
  add("DA", "/p/1.jpg", "Trip");
  add("DV", "/p/1.mp4", "Trip");
  add("DM", "/p/a.mp3", "Songs");
  // No header is named "Gone", so this file's album does not exist.
  add("DA", "/p/orphan.jpg", "Gone");

  const OrganizerTrees t = buildOrganizerTrees(catalog);
  ASSERT_EQ(t.organizer.size(), 3);  // " A" < " M" < " V"
  EXPECT_EQ(t.organizer[0].key, "Trip");
  EXPECT_EQ(t.organizer[0].medium, 0);
  EXPECT_EQ(t.organizer[1].key, "Songs");
  EXPECT_EQ(t.organizer[2].medium, 1);
  // The photo album holds the orphan (its album "Gone" sorts first) and its
  // own picture; the video list holds its video.
  ASSERT_EQ(t.organizer[0].children.size(), 2);
  EXPECT_EQ(t.organizer[0].children[0].key, "/p/orphan.jpg");
  EXPECT_EQ(t.organizer[0].children[1].key, "/p/1.jpg");
  ASSERT_EQ(t.organizer[2].children.size(), 1);
  EXPECT_EQ(t.organizer[2].children[0].key, "/p/1.mp4");
  EXPECT_EQ(t.organizer[2].children[0].second, "Trip");
  // Labels.
  EXPECT_EQ(t.organizer[0].label, "   Trip - photos - 03/05/2018  07:08:09");
  EXPECT_EQ(t.organizer[1].label, "");  // empty description and no stamp
  EXPECT_EQ(t.organizer[0].children[1].label,
            "   1.jpg - 1.jpg Description - /p/1.jpg - /p/1.jpg");
  // The media tree has the lists only, with their files.
  ASSERT_EQ(t.media.size(), 2);
  EXPECT_EQ(t.media[0].key, "Songs");
  EXPECT_EQ(t.media[0].label, " - //  ::");
  ASSERT_EQ(t.media[1].children.size(), 1);
  EXPECT_EQ(t.media[1].children[0].label, "   1.mp4 - 1.mp4 Description - /p/1.mp4");
}

TEST_F(CatalogTest, FirstAndLastByNameWithoutSorting) {
  // An empty catalog gives -1 for both positions.
  EXPECT_EQ(firstAndLastByName(catalog), std::make_pair(-1, -1));
  header(" A", "m");
  header(" A", "a");   // first by name
  header(" A", "z");
  header(" A", "z");   // same name, higher ID: the last
  header(" A", "a");
  const auto [first, last] = firstAndLastByName(catalog);
  EXPECT_EQ(catalog.rowAt(first).value("Name").toString(), "a");
  // Names tie at "a" (IDs 2 and 5) and at "z" (IDs 3 and 4). The lower ID wins for first and the
  // higher ID for last, so the answer is 2 and 4.
  EXPECT_EQ(catalog.rowAt(first).id(), 2);
  EXPECT_EQ(catalog.rowAt(last).value("Name").toString(), "z");
  EXPECT_EQ(catalog.rowAt(last).id(), 4);
}
