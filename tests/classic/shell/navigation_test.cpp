/*
 * Checks the navigation helpers that need no window, feeding them fixed inputs and comparing the
 * results. They cover path handling with backslashes, quick-folder lines and wrapping, and folder
 * history with its Back, Forward and Scroll Back walks. The rest are URL lists, scan file names,
 * help window geometry, help topics and tips.
 */
#include "classic/shell/classic_path.h"
#include "classic/shell/navigation.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <set>

namespace lv::classic {
namespace {

TEST(ClassicNavigation, Paths) {
  // Backslashes in the second part become slashes and a trailing separator stays. An empty second
  // part returns the first unchanged.
  EXPECT_EQ(ClassicPath::join("/prog", "\\Temp\\"), "/prog/Temp/");
  EXPECT_EQ(ClassicPath::join("/prog/", "\\Help\\Index.htm"), "/prog/Help/Index.htm");
  EXPECT_EQ(ClassicPath::join("/", "Options.INI"), "/Options.INI");
  EXPECT_EQ(ClassicPath::join("/prog", ""), "/prog");
  EXPECT_EQ(ClassicPath::folderOf("/a/b\\c.jpg"), "/a");
  EXPECT_EQ(ClassicPath::nameOf("/a/b\\c.jpg"), "b\\c.jpg");  // "\" belongs to the name
  // A file at the root gives "/" as its folder, not an empty string.
  EXPECT_EQ(ClassicPath::folderOf("/c.jpg"), "/");
}

TEST(ClassicNavigation, QuickFolderLines) {
  // The folder is the text before the first " - ". The row is the number after the last " - ", or
  // -1 when that part is missing or not a number.
  struct Case {
    const char* line;
    const char* folder;
    int row;
  } cases[] = {
      {"/pics - All Picture Files - 31", "/pics", 31},
      {"/pics - JPEG - 0", "/pics", 0},
      {"/My - Holiday - Pictures - TIFF Formats - 1", "/My", 1},  // cut at the first " - "
      {"/pics - Label - x", "/pics", -1},
      {"/pics", "/pics", -1},
  };
  for (const Case& c : cases) {
    const QuickFolder q = ParseQuickFolder(c.line);
    EXPECT_EQ(q.folder, c.folder) << c.line;
    EXPECT_EQ(q.row, c.row) << c.line;
  }
  EXPECT_EQ(QuickFolderLine("/p", "BMP Formats", 2), "/p - BMP Formats - 2");
  // The index wraps past the end to 0, starts at 0 from -1, and is -1 for an empty list: (2, 3)
  // gives 0.
  EXPECT_EQ(NextQuickIndex(0, 3), 1);
  EXPECT_EQ(NextQuickIndex(2, 3), 0);
  EXPECT_EQ(NextQuickIndex(-1, 3), 0);
  EXPECT_EQ(NextQuickIndex(0, 0), -1);
}

TEST(ClassicNavigation, FolderHistory) {
  FolderHistory h;
  EXPECT_FALSE(h.back());
  EXPECT_FALSE(h.scrollBack());
  // false marks a normal visit, which appends to the history.
  for (const char* f : {"/a", "/b", "/a", "/c"}) h.visited(f, false);
  EXPECT_EQ(h.distinct(), (QStringList{"/a", "/b", "/c"}));
  EXPECT_EQ(h.history(), (QStringList{"/a", "/b", "/a", "/c"}));

  // Back from /c gives the /a visited before it. visited with true then records the move without
  // appending.
  EXPECT_EQ(h.back(), "/a");
  h.visited("/a", true);
  EXPECT_EQ(h.back(), "/b");
  h.visited("/b", true);
  EXPECT_EQ(h.history().size(), 4);  // Back and Forward do not append
  // Forward walks back to the end and returns nothing there.
  EXPECT_EQ(h.forward(), "/a");
  EXPECT_EQ(h.forward(), "/c");
  EXPECT_FALSE(h.forward());

  // Scroll Back walks the distinct folders up and starts again from the end.
  EXPECT_EQ(h.scrollBack(), "/b");
  // After returning the first folder the selection already sits at the last index, 2, so the next
  // call gives /b.
  EXPECT_EQ(h.scrollBack(), "/a");
  EXPECT_EQ(h.distinctSelection(), 2);
  EXPECT_EQ(h.scrollBack(), "/b");
}

TEST(ClassicNavigation, UrlListAndScanNames) {
  QStringList urls{"http://a.example/x.jpg"};
  // AddUrl refuses a duplicate in any letter case and blank text, and returns true only when it
  // appends.
  EXPECT_FALSE(AddUrl(urls, "HTTP://A.EXAMPLE/X.JPG"));
  EXPECT_FALSE(AddUrl(urls, "  "));
  EXPECT_TRUE(AddUrl(urls, "http://b.example/y.png"));
  EXPECT_EQ(urls.size(), 2);

  const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 4));
  std::set<QString> taken;
  auto exists = [&](const QString& p) { return taken.count(p) > 0; };
  // The name is Twain plus day, month, year, hour, minute and second: 7 March 2024 09:05:04 gives
  // 07032024090504. Taken names get -2, then -3.
  const QString first = TwainFileName("/p/Pictures", when, exists);
  EXPECT_EQ(first, "/p/Pictures/Twain07032024090504.JPG");
  taken.insert(first);
  const QString second = TwainFileName("/p/Pictures", when, exists);
  EXPECT_EQ(second, "/p/Pictures/Twain07032024090504-2.JPG");
  taken.insert(second);
  EXPECT_EQ(TwainFileName("/p/Pictures", when, exists), "/p/Pictures/Twain07032024090504-3.JPG");
}

TEST(ClassicNavigation, HelpGeometryTopicsAndTips) {
  // The arguments are left, top, height and width. A left or top over 1000 becomes 100, and a
  // height or width over 2000 becomes 250. The QRect holds left, top, width and height.
  EXPECT_EQ(ClampHelpGeometry(500, 100, 400, 600), QRect(500, 100, 600, 400));
  EXPECT_EQ(ClampHelpGeometry(1001, 1000, 2001, 2000), QRect(100, 1000, 2000, 250));
  EXPECT_EQ(ClampHelpGeometry(1000, 1001, 2000, 2001), QRect(1000, 100, 250, 2000));
  // Topic search finds partial text regardless of case, and empty text finds nothing.
  ASSERT_GE(FindHelpTopic("fold"), 0);
  EXPECT_STREQ(HelpTopics()[FindHelpTopic("fold")].caption, "Folder Browser");
  EXPECT_EQ(FindHelpTopic("zzz"), -1);
  EXPECT_EQ(FindHelpTopic(""), -1);
  // A | breaks a tip into lines, and empty lines are dropped.
  EXPECT_EQ(ParseTips({"one|two", "", "three"}), (QStringList{"one\ntwo", "three"}));
}

}  // namespace
}  // namespace lv::classic
