#include "app/working_folders.h"

#include "tests/support/temp_root.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace lv::app;
using lv::test::RootTest;

TEST_F(RootTest, WorkingFoldersAreCreatedOnceAndKept) {
  EXPECT_TRUE(ensureWorkingFolders(root.path()).isEmpty());
  for (const QString& f : workingFolderNames())
    EXPECT_TRUE(QFileInfo(root.file(f)).isDir()) << f.toStdString();
  ASSERT_TRUE(root.write("Favorites/keep.txt", "x"));
  EXPECT_TRUE(ensureWorkingFolders(root.path()).isEmpty());
  EXPECT_EQ(root.read("Favorites/keep.txt"), "x");
}

TEST_F(RootTest, AFileInTheWayOfAFolderIsReported) {
  ASSERT_TRUE(root.write("Pictures", "not a folder"));
  const QStringList failed = ensureWorkingFolders(root.path());
  EXPECT_EQ(failed, QStringList{"Pictures"});
  EXPECT_EQ(root.read("Pictures"), "not a folder");
}

TEST_F(RootTest, ClearTempDeletesFilesButKeepsFoldersAndOutsideFiles) {
  ensureWorkingFolders(root.path());
  ASSERT_TRUE(root.write("Temp/photo@1.jpg", "a"));
  ASSERT_TRUE(root.write("Temp/photo@2.jpg", "b"));
  ASSERT_TRUE(root.write("Temp/sub/inner.jpg", "c"));
  ASSERT_TRUE(root.write("outside.jpg", "d"));
  ASSERT_TRUE(root.write("Pictures/target.jpg", "e"));
  ASSERT_EQ(::symlink(root.file("Pictures/target.jpg").toLocal8Bit(),
                      root.file("Temp/link.jpg").toLocal8Bit()), 0);

  EXPECT_EQ(clearTempFolder(root.path()), 3);  // two files and the link itself
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/photo@1.jpg")));
  EXPECT_FALSE(QFileInfo(root.file("Temp/link.jpg")).isSymLink());
  EXPECT_EQ(root.read("Temp/sub/inner.jpg"), "c");
  EXPECT_EQ(root.read("outside.jpg"), "d");
  EXPECT_EQ(root.read("Pictures/target.jpg"), "e");  // the link was not followed
}

TEST_F(RootTest, ATempFolderNotMadeByTheProgramIsLeftAlone) {
  ASSERT_TRUE(root.write("Temp/users-own-file.doc", "mine"));
  EXPECT_TRUE(ensureWorkingFolders(root.path()).isEmpty());
  EXPECT_EQ(clearTempFolder(root.path()), 0);
  EXPECT_EQ(root.read("Temp/users-own-file.doc"), "mine");
}

TEST_F(RootTest, ATempLinkIsNeverEmptied) {
  // Temp as a link to a folder that even carries the marker.
  ASSERT_TRUE(root.write("elsewhere/.lumivault-temp", ""));
  ASSERT_TRUE(root.write("elsewhere/precious.jpg", "p"));
  ASSERT_EQ(::symlink(root.file("elsewhere").toLocal8Bit(), root.file("Temp").toLocal8Bit()), 0);
  EXPECT_EQ(clearTempFolder(root.path()), 0);
  EXPECT_EQ(root.read("elsewhere/precious.jpg"), "p");
}
