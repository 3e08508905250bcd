/*
 * Checks the classic file-type tables and what is derived from them. InitFileTypes fills the
 * extension and label arrays. ClassifyFileType turns an extension into flags, and RouteOpen
 * decides how a typed or chosen path is opened. UnzipTarget, FilterNameFilters and
 * PatternNameFilters build folder names and name filters. Each test builds its own tables through
 * tables(), then checks a list of cases, printing the input on failure.
 */
#include "classic/shell/file_types.h"
#include "classic/shell/open_route.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace lv::classic {
namespace {

// Builds freshly filled tables for each call, so no test depends on another.
ClassicFileTypes tables() {
  ClassicFileTypes t;
  InitFileTypes(t);
  return t;
}

TEST(ClassicFileTypes, TablesHoldTheirRows) {
  const auto t = tables();
  // The Last* values are the highest used index, so picture extensions fill slots 0 to 51.
  EXPECT_EQ(t.LastPicture, 51);
  EXPECT_EQ(t.LastMultimedia, 26);
  EXPECT_EQ(t.LastText, 25);
  EXPECT_EQ(t.EXT_PICT_ARR[31], "XBM");
  // XBM is stored at two positions.
  EXPECT_EQ(t.EXT_PICT_ARR[44], "XBM");
  EXPECT_EQ(t.EXT_PICT_ARR[51], "WBMP");
  EXPECT_EQ(t.FILELABEL_ARR[0], "JPEG and JPEG2000 (JPG, JP2 and J2K)");
  // The trailing space is part of the stored label.
  EXPECT_EQ(t.FILELABEL_ARR[30], "Portable Bitmap (PPM,PXM,MTV,AVS,PGM) ");
  EXPECT_EQ(t.FILELABEL_ARR[36], "Zip/Cab Files (*.Zip/\\*.Cab)");
  EXPECT_EQ(t.FILELABEL_ARR[37], "All Files (*.*)");
  // Slot 38 lies past the last filter label and is empty.
  EXPECT_TRUE(t.FILELABEL_ARR[38].isEmpty());
}

// Each case expects an exact set of flags. The extension includes its dot and is matched
// upper-case only, so ".jpg" and "" get no flags at all.
TEST(ClassicFileTypes, Classification) {
  const auto t = tables();
  struct Case {
    const char* ext;
    FileClass want;
  } cases[] = {
      {".JPG", {.IsPicture = true}},
      {".WBMP", {.IsPicture = true}},
      {".XBM", {.IsPicture = true}},
      {".WMA", {.IsMultimedia = true, .IsAudio = true}},  // position 9 wins over 17
      {".WAV", {.IsMultimedia = true, .IsAudio = true}},
      {".AVI", {.IsMultimedia = true, .IsVideo = true}},
      {".WMV", {.IsMultimedia = true, .IsVideo = true}},
      {".CDA", {.IsMultimedia = true, .IsVideo = true}},
      {".TXT", {.IsText = true}},
      {".DAT", {.IsText = true}},
      {".HTM", {.IsText = true, .IsWebDocument = true}},
      {".DOC", {.IsText = true, .IsWebDocument = true}},
      {".PDF", {.IsText = true, .IsWebDocument = true}},
      {".XML", {.IsText = true}},
      {".ZIP", {}},
      {".jpg", {}},  // the comparison is on the upper-cased extension
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyFileType(t, c.ext), c.want) << c.ext;
}

// RouteOpen takes the text, whether source is to be shown, and whether the text is a local path.
// The cases show that trailing spaces are trimmed and that a lower-case ".com" anywhere in the
// path routes to Document. A dot in a folder name does not count as an extension, and an unknown
// or missing extension gives Nothing.
TEST(ClassicFileTypes, Routing) {
  const auto t = tables();
  struct Case {
    const char* text;
    bool showSource;
    bool local;
    OpenKind kind;
    bool asText;
  } cases[] = {
      {"/pics/photo.jpg", false, true, OpenKind::Picture, false},
      {"/pics/PHOTO.JPG", false, true, OpenKind::Picture, false},
      {"/pics/Photo.Jpeg ", false, true, OpenKind::Picture, false},  // trimmed
      {"/m/song.wma", false, true, OpenKind::Media, false},
      {"/m/clip.wmv", false, true, OpenKind::Media, false},
      {"/m/track01.cda", false, true, OpenKind::CdAudio, false},
      {"/m/avseq01.dat", false, true, OpenKind::DatFile, false},
      {"/web.com/pics/photo.jpg", false, true, OpenKind::Document, false},
      {"/web.com/pics/photo.jpg", true, true, OpenKind::Document, true},
      {"www.example.com/a.jpg", false, false, OpenKind::WebAddress, false},
      {"/pics/SITE.COM.JPG", false, true, OpenKind::Picture, false},  // only ".com" in lower case
      {"/bin/RUNME.COM", false, true, OpenKind::Document, true},      // shown, never run
      {"/pics/photo", false, true, OpenKind::Nothing, false},
      {"/pics.v2/photo", false, true, OpenKind::Nothing, false},
      {"/d/page.htm", false, true, OpenKind::Document, false},
      {"/d/page.htm", true, true, OpenKind::Document, true},
      {"/d/notes.txt", false, true, OpenKind::Document, true},
      {"/d/archive.zip", false, true, OpenKind::ZipArchive, false},
      {"/d/setup.exe", false, true, OpenKind::Nothing, false},
  };
  for (const Case& c : cases) {
    const OpenRoute r = RouteOpen(t, c.text, c.showSource, c.local);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.asText, c.asText) << c.text;
  }
  // A non-local web address with no extension is still flagged as a web document.
  EXPECT_TRUE(RouteOpen(t, "www.example.com", false, false).cls.IsWebDocument);
}

TEST(ClassicFileTypes, UnzipTarget) {
  // The target cuts the file name at its first dot. It is empty when the name is only ".zip", when
  // the extension is not zip, or when ".zip" is part of a folder name.
  EXPECT_EQ(UnzipTarget("/home/u/My.Photos.2020.zip"), "/home/u/My");
  EXPECT_EQ(UnzipTarget("/home/u/a.ZIP"), "/home/u/a");
  EXPECT_EQ(UnzipTarget("/top.zip"), "/top");
  EXPECT_EQ(UnzipTarget("/home/u/.zip"), "");
  EXPECT_EQ(UnzipTarget("/home/u/a.rar"), "");
  EXPECT_EQ(UnzipTarget("/home/u.zip/a"), "");
}

TEST(ClassicFileTypes, FilterRows) {
  const auto t = tables();
  EXPECT_EQ(FilterNameFilters(t, 18), (QStringList{"*.RAS", "*.SUN"}));
  EXPECT_EQ(FilterNameFilters(t, 37), QStringList{"*.*"});
  const QStringList media = FilterNameFilters(t, 33);
  EXPECT_EQ(media.size(), 26);  // 27 slots, WMA twice
  EXPECT_TRUE(media.contains("*.MP4"));
  EXPECT_TRUE(FilterNameFilters(t, 38).isEmpty());
  // A row past the table or below zero gives no patterns.
  EXPECT_TRUE(FilterNameFilters(t, -1).isEmpty());
  // Patterns are split on ';' and ',' and trimmed. A bare extension gets "*." added, and only the
  // part after '|' is kept.
  EXPECT_EQ(PatternNameFilters(" *.jpg ; *.png,*.gif"), (QStringList{"*.jpg", "*.png", "*.gif"}));
  EXPECT_EQ(PatternNameFilters("*.RAS,SUN"), (QStringList{"*.RAS", "*.SUN"}));
  EXPECT_EQ(PatternNameFilters("JPG|*.JPG"), QStringList{"*.JPG"});
  // Filter buttons map to rows of the same filter table.
  EXPECT_EQ(FilterButtonRow(FilterButton::Pictures), 31);
  EXPECT_EQ(FilterButtonRow(FilterButton::All), 37);
}

}  // namespace
}  // namespace lv::classic
