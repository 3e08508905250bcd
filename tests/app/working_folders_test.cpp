/*
 * Checks that the working folders are made in a root without harming what is there: a second call
 * keeps existing files, a plain file in a folder's place is reported by name and left as is, and
 * clearing a Temp holding a file put there beforehand returns 0 and keeps it.
 */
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

TEST_F(RootTest, ATempFolderNotMadeByTheProgramIsLeftAlone) {
  ASSERT_TRUE(root.write("Temp/users-own-file.doc", "mine"));
  EXPECT_TRUE(ensureWorkingFolders(root.path()).isEmpty());
  EXPECT_EQ(clearTempFolder(root.path()), 0);
  EXPECT_EQ(root.read("Temp/users-own-file.doc"), "mine");
}
