/*
 * Tests the classic edition's settings files: the options file that MakePath writes and GetPath
 * reads back, the colors file, and the folder list. Each test writes into the fixture's temporary
 * folder and then checks either exact bytes or parsed fields. That pins down the line count, the
 * CRLF endings and how reals are formatted. Damaged files are checked to show that reading stops
 * at the first bad line, keeps the values read before it, and leaves defaults for the rest. The
 * test also covers classic color conversion and the validation helpers.
 */
#include "classic/shell/settings_files.h"
#include "classic/shell/text_lines.h"

#include "tests/support/temp_root.h"

#include <QPalette>
#include <QProcess>

#include <clocale>

namespace lv::classic {
namespace {

using lv::test::RootTest;

// Appends CRLF after every line, the last one included, so an empty list gives an empty byte
// array; this matches the endings MakePath writes.
QByteArray crlf(const QStringList& lines) {
  QByteArray b;
  for (const QString& l : lines) b += l.toUtf8() + "\r\n";
  return b;
}

// An options file as the older edition wrote it: ANSI text, old-style reals.
const QStringList kOlderEdition = {
    "C:\\Users\\Ann\\Pictures", "C:\\Program Files (x86)\\Lumi Vault5.3\\Help\\Welcome.htm",
    "120", "-4", "600", "800", "31", " 2.20000000000000E+0000", " 3.50000000000000E+0000", "24",
    "500", "100", "400", "600", "9", "-600", "255", "12", "Arial", "me@example.org",
    "you@example.org", "", "", "FALSE", "TRUE", "FALSE", "TRUE"};

TEST_F(RootTest, OptionsDefaultsRoundTripByteIdentical) {
  WindowSettings w;
  w.StartFolder = root.path();
  ClassicOptions o;
  ASSERT_TRUE(MakePath(root.file("Options.INI"), w, o, root.path()));
  const QByteArray first = root.read("Options.INI");
  // Equal counts of CRLF and bare LF show that every line ends in CRLF and no stray LF is written.
  EXPECT_EQ(first.count("\r\n"), kOptionLines);
  EXPECT_EQ(first.count('\n'), kOptionLines);
  // The default reals are written in short form, not in the old scientific form; the 8 that
  // follows is the default ThumbDepth.
  EXPECT_TRUE(first.contains("\r\n2.2\r\n2.2\r\n8\r\n"));
  EXPECT_TRUE(first.endsWith("FALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n"));

  WindowSettings w2;
  ClassicOptions o2;
  // Set to a value other than the default so the check below proves GetPath overwrote it.
  o2.ThumbHeight = 1;
  EXPECT_EQ(GetPath(root.file("Options.INI"), w2, o2), root.file("Options.INI"));
  EXPECT_EQ(o2.ThumbHeight, 2.2);
  ASSERT_TRUE(MakePath(root.file("Options.INI"), w2, o2, root.path()));
  // Writing back the values that were just parsed must reproduce the first file byte for byte.
  EXPECT_EQ(root.read("Options.INI"), first);
}

TEST_F(RootTest, OptionsEditedValuesRoundTrip) {
  WindowSettings w{"/pics/ä ö", "/pics/x.jpg", -5, 0, 700, 900, -1};
  ClassicOptions o;
  o.ThumbHeight = 0.1 + 0.2;  // not exactly representable in short form
  o.ThumbWidth = 5;
  o.PlayerVolume = -1200;
  o.DocFontColor = 16711680;
  o.DocFontName = "DejaVu Sans";
  o.ToAddress3 = "c@example.org";
  o.BoldText = o.ShowTips = true;
  ASSERT_TRUE(MakePath(root.file("o.ini"), w, o, "/fallback"));
  WindowSettings w2;
  ClassicOptions o2;
  ASSERT_FALSE(GetPath(root.file("o.ini"), w2, o2).isEmpty());
  // Comparing the whole generated line lists covers every field at once, including the non-ASCII
  // folder name and the negative volume.
  EXPECT_EQ(OptionLines(w2, o2, "/fallback"), OptionLines(w, o, "/fallback"));
  EXPECT_EQ(o2.ThumbHeight, o.ThumbHeight);
  EXPECT_TRUE(o2.BoldText && o2.ShowTips && !o2.GridLines && !o2.ShowSource);
}

TEST_F(RootTest, OptionsDamagedFilesKeepWhatWasRead) {
  QStringList full = OptionLines({"/start", "/last.jpg", 1, 2, 3, 4, 5}, ClassicOptions{}, "/");
  // The cases below show that the line at index 26 drives ShowTips, so a TRUE there tells whether
  // reading got that far.
  full[26] = "TRUE";
  struct Case {
    const char* name;
    QStringList lines;
    bool complete;
    int height;
    bool tips;
  } cases[] = {
      {"26 lines", full.mid(0, 26), false, 3, false},
      {"non-number on line 5", [&] { auto l = full; l[4] = "tall"; return l; }(), false, 561, false},
      {"lower-case true", [&] { auto l = full; l[26] = "true"; return l; }(), true, 3, true},
      {"padded number", [&] { auto l = full; l[4] = " 3 "; return l; }(), true, 3, true},
      {"empty file", {}, false, 561, false},
  };
  // Every case overwrites the same file, so nothing carries over between cases.
  for (const Case& c : cases) {
    ASSERT_TRUE(root.write("Options.INI", crlf(c.lines)));
    WindowSettings w;
    ClassicOptions o;
    o.ShowTips = true;  // cleared before reading: only a TRUE line sets it
    const QString got = GetPath(root.file("Options.INI"), w, o);
    // GetPath returns the file path only when every line was read; a short or broken file gives an
    // empty string.
    EXPECT_EQ(!got.isEmpty(), c.complete) << c.name;
    EXPECT_EQ(w.Height, c.height) << c.name;
    EXPECT_EQ(o.ShowTips, c.tips) << c.name;
  }
  // Line 5 bad: lines 1-4 read, everything from line 5 on keeps its default.
  ASSERT_TRUE(root.write("Options.INI", crlf([&] { auto l = full; l[4] = "x"; return l; }())));
  WindowSettings w;
  ClassicOptions o;
  GetPath(root.file("Options.INI"), w, o);
  // With the fields in order StartFolder, last picture, Left, Top, Height, Width, FilterIndex, the
  // folder and Top come from the file, while Width 711, FilterIndex 0 and ThumbDepth 8 are
  // defaults.
  EXPECT_EQ(w.StartFolder, "/start");
  EXPECT_EQ(w.Top, 2);
  EXPECT_EQ(w.Width, 711);
  EXPECT_EQ(w.FilterIndex, 0);
  EXPECT_EQ(o.ThumbDepth, 8);

  WindowSettings missing;
  // A missing file also returns empty, and the passed settings keep their defaults, here Left 85.
  EXPECT_TRUE(GetPath(root.file("none.ini"), missing, o).isEmpty());
  EXPECT_EQ(missing.Left, 85);
}

TEST_F(RootTest, OptionsOfTheOlderEditionLoad) {
  QByteArray bytes = crlf(kOlderEdition);
  // Puts the single byte 0xF6 into the folder line, which is not valid UTF-8; the expected result
  // shows it is decoded as Windows-1252.
  bytes.replace("Ann", "J\xF6rg");  // Windows-1252 text
  ASSERT_TRUE(root.write("Options.INI", bytes));
  WindowSettings w;
  ClassicOptions o;
  ASSERT_FALSE(GetPath(root.file("Options.INI"), w, o).isEmpty());
  EXPECT_EQ(w.StartFolder, QString::fromUtf8("C:\\Users\\Jörg\\Pictures"));
  EXPECT_EQ(w.Top, -4);
  EXPECT_EQ(w.FilterIndex, 31);
  // Old-style reals with a leading space and a four-digit exponent still parse to the plain value.
  EXPECT_DOUBLE_EQ(o.ThumbHeight, 2.2);
  EXPECT_DOUBLE_EQ(o.ThumbWidth, 3.5);
  EXPECT_EQ(o.DocFontColor, 255);
  EXPECT_EQ(o.DocFontName, "Arial");
  EXPECT_EQ(o.ToAddress1, "you@example.org");
  EXPECT_TRUE(o.GridLines && o.ShowTips && !o.BoldText);
}

TEST_F(RootTest, LineBreaksAreNeverWritten) {
  WindowSettings w{"/a\nb", "/x\r.jpg", 1, 2, 3, 4, 5};
  ClassicOptions o;
  o.FromAddress = "a@b\nc";
  ASSERT_TRUE(MakePath(root.file("o.ini"), w, o, "/prog"));
  // Each newline in the output is a line end, so embedded breaks were not copied into the file.
  EXPECT_EQ(root.read("o.ini").count('\n'), kOptionLines);
  const auto lines = ReadTextLines(root.file("o.ini"));
  // A start folder holding a line break is replaced by the program folder passed to MakePath.
  EXPECT_EQ((*lines)[0], "/prog");
  EXPECT_EQ((*lines)[1], "");
  EXPECT_EQ((*lines)[19], "");
  ASSERT_TRUE(SaveFolderList(root.file("f.ini"), {"/a - L - 1", "/b\n - L - 2", "/c - L - 3"}));
  // SaveFolderList drops the entry that has a break rather than splitting it, and keeps the
  // entries around it in order.
  EXPECT_EQ(root.read("f.ini"), "/a - L - 1\r\n/c - L - 3\r\n");
}

// Reals are read and written the same whatever the user's locale says.
TEST_F(RootTest, RealsIgnoreTheLocale) {
  // Tries both common spellings of the German locale and falls back to C.UTF-8 on machines that
  // lack it; QLocale is set to German either way.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    std::setlocale(LC_ALL, "C.UTF-8");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ClassicOptions o;
  o.ThumbHeight = 2.5;
  ASSERT_TRUE(MakePath(root.file("o.ini"), {}, o, "/"));
  // The dot separator is written even under German settings, followed by the default ThumbWidth of
  // 2.2.
  EXPECT_TRUE(root.read("o.ini").contains("\r\n2.5\r\n2.2\r\n"));
  ClassicOptions back;
  WindowSettings w;
  EXPECT_FALSE(GetPath(root.file("o.ini"), w, back).isEmpty());
  EXPECT_EQ(back.ThumbHeight, 2.5);
  // A comma decimal is rejected rather than read as 2.5.
  EXPECT_EQ(ParseReal("2,5"), std::nullopt);
  EXPECT_EQ(ParseReal(" 2.20000000000000E+0000"), 2.2);
  // Restores the C locale so that later tests in the same process are not affected.
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, "C");
}

TEST_F(RootTest, ColorsFile) {
  std::array<int, kColorCount> c{};
  SetDefaultColors(c);
  EXPECT_EQ(c[0], -16777211);
  EXPECT_EQ(c[26], 16711680);
  ASSERT_TRUE(SaveColors(root.file("Colors.Ini"), c));
  const QByteArray bytes = root.read("Colors.Ini");
  // One CRLF-ended line for each of the 27 colors.
  EXPECT_EQ(bytes.count("\r\n"), 27);
  EXPECT_TRUE(bytes.startsWith("-16777211\r\n8421504\r\n"));
  std::array<int, kColorCount> back{};
  EXPECT_TRUE(LoadColors(root.file("Colors.Ini"), back));
  EXPECT_EQ(back, c);
  ASSERT_TRUE(SaveColors(root.file("Colors.Ini"), back));
  EXPECT_EQ(root.read("Colors.Ini"), bytes);

  // Cut short at a bad line: the values before it are kept.
  ASSERT_TRUE(root.write("Colors.Ini", "1\n2\nblue\n4\n"));
  std::array<int, kColorCount> part = c;
  // LoadColors returns false when it stops early, yet entries 0 and 1 are overwritten while
  // entries from the bad line on keep the caller's values.
  EXPECT_FALSE(LoadColors(root.file("Colors.Ini"), part));
  EXPECT_EQ(part[0], 1);
  EXPECT_EQ(part[1], 2);
  EXPECT_EQ(part[2], c[2]);
  EXPECT_EQ(part[3], c[3]);
}

TEST_F(RootTest, FolderListStopsAtABadLine) {
  // Mixed LF and CRLF endings both split lines; "not a line" lacks the "path - label - number"
  // shape, so reading stops there and the entry after it is lost.
  ASSERT_TRUE(root.write("FldrList.Ini",
                         "/p - All Picture Files - 31\r\n/q - Text - 34\nnot a line\r\n/r - X - 1\r\n"));
  const auto l = LoadFolderList(root.file("FldrList.Ini"));
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(*l, (QStringList{"/p - All Picture Files - 31", "/q - Text - 34"}));
  // A missing file gives no value at all, which is distinct from an empty list.
  EXPECT_FALSE(LoadFolderList(root.file("missing.ini")).has_value());
}

TEST(ClassicColors, FromAndToClassic) {
  QPalette p;
  p.setColor(QPalette::Window, QColor(1, 2, 3));
  p.setColor(QPalette::WindowText, QColor(4, 5, 6));
  // 255 gives red and 16711680 gives blue, so the lowest byte is red; 32896 is 0x008080, which
  // gives red 128, green 128 and blue 0.
  EXPECT_EQ(fromClassic(255, p), QColor(255, 0, 0));
  EXPECT_EQ(fromClassic(16711680, p), QColor(0, 0, 255));
  EXPECT_EQ(fromClassic(32896, p), QColor(128, 128, 0));
  // These two negative values take their colors from the palette's Window and WindowText roles,
  // not from their bits.
  EXPECT_EQ(fromClassic(-16777211, p), QColor(1, 2, 3));
  EXPECT_EQ(fromClassic(-16777208, p), QColor(4, 5, 6));
  for (int v : {0, 255, 65280, 16711680, 8421504, 16777215, 12632256})
    EXPECT_EQ(toClassic(fromClassic(v, p)), v) << v;
}

// The thumb size cases show an inclusive range of 0.5 to 5, surrounding spaces trimmed, and only a
// dot as the decimal separator; nan is rejected.
TEST(ClassicSettings, Validation) {
  struct Case {
    const char* text;
    bool ok;
  } sizes[] = {{"0.5", true}, {"5", true},    {"5.0", true}, {" 2.2 ", true}, {"0.4", false},
               {"5.1", false}, {"", false},   {"abc", false}, {"2,2", false}, {"nan", false}};
  for (const Case& c : sizes) EXPECT_EQ(ValidThumbSize(c.text).has_value(), c.ok) << c.text;

  EXPECT_EQ(ResolutionRows().size(), 11);
  struct Depth {
    int depth;
    int row;
  } depths[] = {{32, 0}, {24, 1}, {16, 2}, {8, 3}, {1, 10}, {0, 2}, {12, -1}};
  for (const Depth& d : depths) EXPECT_EQ(ResolutionRowForDepth(d.depth), d.row) << d.depth;
  EXPECT_EQ(DepthFromResolution("32 Bits"), 32);
  EXPECT_EQ(DepthFromResolution("1 Bit"), 1);
  EXPECT_EQ(DepthFromResolution(""), std::nullopt);
  // Each resolution row parses back to a depth that maps to that same row index.
  for (const QString& row : ResolutionRows())
    EXPECT_EQ(ResolutionRowForDepth(*DepthFromResolution(row)), ResolutionRows().indexOf(row));
}

}  // namespace
}  // namespace lv::classic
