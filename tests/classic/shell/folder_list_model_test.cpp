/*
 * Checks the folder list model, which lists folders first and then the files that pass its name
 * filters, each group in name order ignoring case. The name filters are matched ignoring case. A
 * new filter is applied to rows already read and does not read the folder again. The model also
 * renames, creates folders and picks up files added on disk.
 */
#include "classic/shell/folder_list_model.h"

#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::classic {
namespace {

// Collects the column 0 text of every row, top to bottom, so that a whole listing can be compared
// in one check.
QStringList names(const FolderListModel& m) {
  QStringList out;
  for (int r = 0; r < m.rowCount(); ++r) out << m.index(r, 0).data().toString();
  return out;
}

TEST(FolderListModel, NameFiltersIgnoreCase) {
  // Each row gives a file name, its patterns and the expected result. Case never matters. A
  // pattern must match the whole name, so a.jpg.txt fails. "*.*" needs a dot. A name starting with
  // a dot never matches, and an empty pattern list matches nothing.
  struct Case {
    const char* name;
    QStringList patterns;
    bool match;
  } cases[] = {
      {"photo.jpg", {"*.JPG"}, true},    {"PHOTO.JPG", {"*.jpg"}, true},
      {"a.Jpeg", {"*.JPG", "*.JPEG"}, true}, {"a.jpg.txt", {"*.JPG"}, false},
      {"x.RAS", {"*.RAS", "*.SUN"}, true}, {"any", {"*.*"}, false},
      {"any.thing", {"*.*"}, true},       {".hidden.jpg", {"*.jpg"}, false},
      {"a.jpg", {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNameFilters(c.name, c.patterns), c.match) << c.name;
}

TEST(FolderListModel, ListsFoldersFirstThenMatchingFilesInNameOrder) {
  lv::test::TempRoot root;
  // The hidden file has a matching extension but must still be left out, and both folders must
  // appear whatever the filter is.
  for (const char* f : {"b.JPG", "a.jpg", "C.jpg", "notes.txt", ".hidden.jpg", "zdir/x", "Adir/y"})
    ASSERT_TRUE(root.write(f, "12345"));
  FolderListModel m;
  int loaded = 0;
  QObject::connect(&m, &FolderListModel::folderLoaded, [&] { ++loaded; });
  m.setNameFilters({"*.jpg"});
  ASSERT_TRUE(m.setFolder(root.path()));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(names(m), (QStringList{"Adir", "zdir", "a.jpg", "b.JPG", "C.jpg"}));
  EXPECT_TRUE(m.isDir(m.index(0, 0)));
  EXPECT_EQ(m.filePath(m.index(2, 0)), root.file("a.jpg"));
  EXPECT_EQ(m.index(2, FolderListModel::TypeColumn).data().toString(), "JPG File");
  m.setNameFilters({"*.TXT"});
  EXPECT_EQ(names(m), (QStringList{"Adir", "zdir", "notes.txt"}));
  EXPECT_EQ(loaded, 1);  // a new filter does not read the folder again
  EXPECT_FALSE(m.setFolder(root.file("missing")));
  EXPECT_EQ(m.folder(), root.path());

  // Renaming through the list, and a change on disk shows up.
  ASSERT_TRUE(m.setData(m.indexOf("notes.txt"), "renamed.txt", Qt::EditRole));
  EXPECT_TRUE(QFileInfo::exists(root.file("renamed.txt")));
  // A new name with a path part is refused, and so is a name that already exists, so a rename
  // never leaves the folder or overwrites.
  EXPECT_FALSE(m.setData(m.indexOf("renamed.txt"), "../escape.txt", Qt::EditRole));
  EXPECT_FALSE(m.setData(m.indexOf("renamed.txt"), "zdir", Qt::EditRole));  // exists
  ASSERT_TRUE(root.write("more.txt", "x"));
  // A file written after loading appears without another setFolder, within three seconds.
  EXPECT_TRUE(lv::test::waitUntil([&] { return m.indexOf("more.txt").isValid(); }, 3000));
  EXPECT_TRUE(m.mkdir("New Folder").isValid());
}

}  // namespace
}  // namespace lv::classic
