/*
 * Checks the name helpers: InStrRev gives the 1-based position of a character's last occurrence,
 * or -1; UpperFileExt uppercases the extension of the last path part; ToQtNameFilters turns "label
 * | patterns" texts into Qt name filters.
 */
#include "platform/files/file_names.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace lv::files {
namespace {

TEST(FileNames, InStrRevAndUpperFileExt) {
  // The last backslash in "C:\\a\\bc" is the fifth character, so the result is 5.
  EXPECT_EQ(InStrRev("C:\\a\\bc", '\\'), 5);
  EXPECT_EQ(InStrRev("abc", '\\'), -1);
  EXPECT_EQ(InStrRev("", '.'), -1);
  EXPECT_EQ(InStrRev("a.b.c", '.'), 4);
  EXPECT_EQ(UpperFileExt("/home/x.y/pic.jpeg"), "JPEG");
  EXPECT_EQ(UpperFileExt("/home/x.y/pic"), "");
  EXPECT_EQ(UpperFileExt("C:\\x.y\\pic"), "");
  EXPECT_EQ(UpperFileExt("name."), "");
  EXPECT_EQ(UpperFileExt("Photo.Jpg"), "JPG");
}

TEST(FileNames, FilterTextsBecomeQtNameFilters) {
  // Labels and semicolon-separated patterns alternate between "|" marks; the trailing ";" after
  // *.jpg adds no pattern.
  const QString a = "Jpg | *.jpg;|All | *.jpg; *.png";
  const QString b = "Wav | *.wav";
  EXPECT_EQ(ToQtNameFilters(a), (QStringList{"Jpg (*.jpg)", "All (*.jpg *.png)"}));
  EXPECT_EQ(ToQtNameFilters(JoinFilters(a, b)),
            (QStringList{"Jpg (*.jpg)", "All (*.jpg *.png)", "Wav (*.wav)"}));
  // Empty entries and a trailing label without patterns.
  EXPECT_EQ(ToQtNameFilters("||Txt | *.txt|Lone"), (QStringList{"Txt (*.txt)"}));
  EXPECT_TRUE(ToQtNameFilters("").isEmpty());
}

}  // namespace
}  // namespace lv::files
