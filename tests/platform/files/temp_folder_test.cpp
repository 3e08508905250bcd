/*
 * Checks that makeTempFolder and clearTempFolder, run under the fresh root that RootTest gives
 * each test, create the Temp folder and delete only the plain files and links directly inside it.
 * Sub-folders, files outside Temp, the targets of links, a Temp folder without the marker file and
 * a Temp that is itself a link are all left alone. A plain file named Temp stops the folder from
 * being made.
 */
#include "platform/files/temp_folder.h"

#include "tests/support/temp_root.h"

#include <QFileInfo>

#include <unistd.h>

using namespace lv::files;
using lv::test::RootTest;

TEST_F(RootTest, ClearTempDeletesFilesButKeepsFoldersAndOutsideFiles) {
  ASSERT_TRUE(makeTempFolder(root.path()));
  ASSERT_TRUE(root.write("Temp/photo@1.jpg", "a"));
  ASSERT_TRUE(root.write("Temp/photo@2.jpg", "b"));
  ASSERT_TRUE(root.write("Temp/sub/inner.jpg", "c"));
  ASSERT_TRUE(root.write("outside.jpg", "d"));
  ASSERT_TRUE(root.write("Pictures/target.jpg", "e"));
  // The link inside Temp points at a file outside it, so only deleting the link entry itself keeps
  // Pictures/target.jpg intact.
  ASSERT_EQ(::symlink(root.file("Pictures/target.jpg").toLocal8Bit(),
                      root.file("Temp/link.jpg").toLocal8Bit()), 0);

  EXPECT_EQ(clearTempFolder(root.path()), 3);  // two files and the link itself
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/photo@1.jpg")));
  // exists() follows links, so isSymLink() is the check that the link entry itself is gone.
  EXPECT_FALSE(QFileInfo(root.file("Temp/link.jpg")).isSymLink());
  EXPECT_EQ(root.read("Temp/sub/inner.jpg"), "c");
  EXPECT_EQ(root.read("outside.jpg"), "d");
  EXPECT_EQ(root.read("Pictures/target.jpg"), "e");  // the link was not followed
}

TEST_F(RootTest, MakeTempKeepsAnExistingFolderAndRefusesAFileInTheWay) {
  ASSERT_TRUE(root.write("Temp/users-own-file.doc", "mine"));
  // The folder already exists and makeTempFolder still reports success, yet the clear that follows
  // removes nothing, so no marker was added to a folder the user already had.
  EXPECT_TRUE(makeTempFolder(root.path()));
  EXPECT_EQ(clearTempFolder(root.path()), 0);  // no marker: not ours
  EXPECT_EQ(root.read("Temp/users-own-file.doc"), "mine");

  lv::test::TempRoot other;
  ASSERT_TRUE(other.write("Temp", "a file"));
  // A plain file sits where the folder should go; the call must fail and leave the file's contents
  // unchanged.
  EXPECT_FALSE(makeTempFolder(other.path()));
  EXPECT_EQ(other.read("Temp"), "a file");
}

TEST_F(RootTest, ATempLinkIsNeverEmptied) {
  // Temp as a link to a folder that even carries the marker.
  ASSERT_TRUE(root.write("elsewhere/.lumivault-temp", ""));
  ASSERT_TRUE(root.write("elsewhere/precious.jpg", "p"));
  // Temp is a link to a folder that carries the marker, and clearing must still delete nothing
  // through it.
  ASSERT_EQ(::symlink(root.file("elsewhere").toLocal8Bit(), root.file("Temp").toLocal8Bit()), 0);
  EXPECT_EQ(clearTempFolder(root.path()), 0);
  EXPECT_EQ(root.read("elsewhere/precious.jpg"), "p");
}
