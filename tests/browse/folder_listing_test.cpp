/*
 * Checks listPictureFiles against a temporary folder. It checks which entries come back under each
 * thumbnail filter of the file-type tables, that matching goes by extension alone, and that
 * subfolders are not entered. Paths come back absolute and in case-insensitive name order. A
 * missing, empty, blank or non-folder path gives an empty list. Filters are picked by their label
 * through FilterLabels, and each listing gets freshly filled tables with the chosen entry applied.
 */
#include "browse/folder_listing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/file_types.h"
#include "tests/browse/browse_fixtures.h"
#include "tests/support/temp_root.h"

namespace lv::browse {
namespace {

using lv::test::RootTest;

// Returns freshly filled tables with the given filter entry applied, in the form the listing
// reads.
core::FileTypeTables tablesWithFilter(int entry) {
  core::FileTypeTables t;
  core::FillFileTypeTables(t);
  core::SetFilterPictureTypes(t, entry);
  return t;
}

// Finds a filter by its label; a label that is missing fails the test and gives -1.
int filterEntry(const QString& label) {
  core::FileTypeTables t;
  core::FillFileTypeTables(t);
  const int entry = int(core::FilterLabels(t).indexOf(label));
  EXPECT_GE(entry, 0) << label.toStdString();
  return entry;
}

QSet<QString> namesOf(const QStringList& paths) {
  QSet<QString> names;
  for (const QString& p : paths) names.insert(QFileInfo(p).fileName());
  return names;
}

class FolderListingTest : public RootTest {};

TEST_F(FolderListingTest, ListsOnlyFilesOfThePictureTypesDirectlyInTheFolder) {
  const QImage small = test::picture(QSize(40, 30), Qt::red);
  ASSERT_TRUE(root.write("a.jpg", test::encoded(small, "jpeg")));
  ASSERT_TRUE(root.write("b.png", test::encoded(small, "png")));
  ASSERT_TRUE(root.write("C.JPG", test::encoded(small, "jpeg")));
  ASSERT_TRUE(root.write("notes.txt", "text"));
  ASSERT_TRUE(root.write("broken.jpg", "not a picture"));
  ASSERT_TRUE(root.write("zero.png", {}));
  ASSERT_TRUE(root.write("NOEXT", test::encoded(small, "png")));
  ASSERT_TRUE(root.write("jpg", test::encoded(small, "jpeg")));  // a name, no extension
  ASSERT_TRUE(root.write("sub/inner.jpg", test::encoded(small, "jpeg")));
  // A folder whose name ends in .png, which must not be listed as a file.
  ASSERT_TRUE(QDir().mkpath(root.file("folder.png")));

  // Only names with a picture extension directly in the folder count. Files with no extension, a
  // bare name like jpg, a subfolder's files and the folder named like a picture are all left out.
  const QStringList paths =
      listPictureFiles(root.path(), tablesWithFilter(filterEntry("All Picture Files")));

  // Decoding is not the listing's business: broken and empty files are listed.
  EXPECT_EQ(namesOf(paths), (QSet<QString>{"a.jpg", "b.png", "C.JPG", "broken.jpg", "zero.png"}));
  for (const QString& p : paths) {
    EXPECT_TRUE(QFileInfo(p).isAbsolute()) << p.toStdString();
    EXPECT_EQ(QFileInfo(p).absolutePath(), root.path()) << p.toStdString();
  }
}

TEST_F(FolderListingTest, OrderIsByNameWhateverTheFileSystemReturns) {
  for (const char* name : {"b.png", "C.png", "a.png", "B2.png", "a.PNG"})
    ASSERT_TRUE(root.write(name, "x"));
  QStringList names;
  for (const QString& p :
       listPictureFiles(root.path(), tablesWithFilter(filterEntry("All Picture Files"))))
    names << QFileInfo(p).fileName();
  // Names that differ only in case are ordered with upper case first, as a.PNG before a.png shows.
  EXPECT_EQ(names, (QStringList{"a.PNG", "a.png", "b.png", "B2.png", "C.png"}));
}

TEST_F(FolderListingTest, EachThumbnailFilterShowsItsOwnTypes) {
  for (const char* name : {"a.tif", "b.tiff", "c.j2k", "d.jpg", "e.jpeg", "f.png", "g.bmp", "h.gif",
                           "i.psd", "j.tga", "k.ico", "l.wmf", "m.txt"})
    ASSERT_TRUE(root.write(name, "x"));
  struct Case {
    const char* filter;
    QSet<QString> shown;
  };
  // Each label selects exactly its own extensions, and All Picture Files selects their union; .txt
  // appears under none of them.
  const Case cases[] = {
      {"TIFF Formats", {"a.tif", "b.tiff"}},
      {"JPEG and JPEG2000 (JPG, JP2 and J2K)", {"c.j2k", "d.jpg", "e.jpeg"}},
      {"Portable Network Graphics Format", {"f.png"}},
      {"BMP Formats", {"g.bmp"}},
      {"Graphic Interchange Format (GIF)", {"h.gif"}},
      {"PhotoShop Format (PSD) and TGA", {"i.psd", "j.tga"}},
      {"Icons and Cursors", {"k.ico"}},
      {"Microsoft Media Format (WMF)", {"l.wmf"}},
      {"All Picture Files",
       {"a.tif", "b.tiff", "c.j2k", "d.jpg", "e.jpeg", "f.png", "g.bmp", "h.gif", "i.psd", "j.tga",
        "k.ico", "l.wmf"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(namesOf(listPictureFiles(root.path(), tablesWithFilter(filterEntry(c.filter)))),
              c.shown)
        << c.filter;
}

TEST_F(FolderListingTest, MissingOrEmptyFolderGivesNothing) {
  const auto all = tablesWithFilter(filterEntry("All Picture Files"));
  EXPECT_TRUE(listPictureFiles(root.path(), all).isEmpty());
  EXPECT_TRUE(listPictureFiles(root.file("missing"), all).isEmpty());
  // An empty path lists nothing rather than the working folder.
  EXPECT_TRUE(listPictureFiles(QString(), all).isEmpty());
  ASSERT_TRUE(root.write("a.jpg", "x"));
  EXPECT_TRUE(listPictureFiles(root.file("a.jpg"), all).isEmpty());  // a file, not a folder
}

}  // namespace
}  // namespace lv::browse
