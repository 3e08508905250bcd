/*
 * Tests the core extension tables. FillFileTypeTables fills them and SetAllPictureTypes lists
 * every picture type. Lookups by upper-cased extension then decide which files are pictures, which
 * files a thumbnail filter shows, which files an album kind takes, and which open-dialog filter
 * each tab uses. The helper `filled` builds the tables each test starts from, and `shown` applies
 * whatever listing is current to a folder of names.
 */
#include "core/file_types.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace lv::core;

namespace {

// Filling alone is not enough: SetAllPictureTypes runs after it so the listing starts with every
// picture type.
FileTypeTables filled() {
  FileTypeTables t;
  FillFileTypeTables(t);
  SetAllPictureTypes(t);
  return t;
}

// Keeps the names whose upper-cased extension is in the current listing; a set makes the result
// independent of order.
QSet<QString> shown(const FileTypeTables& t, const QStringList& names) {
  QSet<QString> out;
  for (const QString& n : names)
    if (IsListedPictureType(t, UpperFileExt(n))) out.insert(n);
  return out;
}

}  // namespace

TEST(FileTypes, PictureByExtensionInAnyCase) {
  const FileTypeTables t = filled();
  struct Case { const char* name; bool picture; } cases[] = {
      {"photo.JpG", true},      {"photo.jpg", true},     {"photo.JPG", true},
      {"photo", false},         {"archive.tar.jpg", true}, {".jpg", true},
      {"clip.mp3", false},      {"scan.icns", true},     {"layers.psd", true},
      {"trailingdot.", false},  {"dir.jpg/readme", false}, {"c:\\x.y\\pic.PNG", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsListedPictureType(t, UpperFileExt(c.name)), c.picture) << c.name;
  EXPECT_FALSE(IsListedPictureType(t, ""));
}

TEST(FileTypes, TablesHoldTheListedExtensions) {
  const FileTypeTables t = filled();
  // 17 is the index of the last filled picture slot, which is why slot 18 below is empty.
  EXPECT_EQ(t.LASTPICTRE, 17);
  EXPECT_EQ(t.LASTMEDIA, 9);
  EXPECT_EQ(t.EXT_PICT_ARR[0], "JPG");
  EXPECT_EQ(t.EXT_PICT_ARR[17], "ICNS");
  EXPECT_TRUE(t.EXT_PICT_ARR[18].isEmpty());
  EXPECT_EQ(t.EXT_MULT_ARR[9], "FLV");
  const QStringList labels = FilterLabels(t);
  ASSERT_EQ(labels.size(), 9);
  EXPECT_EQ(labels[TOTAL_FILTERS], "All Picture Files");
  EXPECT_EQ(labels[0], "JPEG and JPEG2000 (JPG, JP2 and J2K)");
}

TEST(FileTypes, ThumbnailFilterChoosesTheShownFiles) {
  FileTypeTables t = filled();
  const QStringList folder = {"a.tif", "b.tiff", "c.j2k", "d.png", "e.gif", "f.psd", "g.icns",
                              "h.jpeg", "i.TGA", "j.bmp", "k.wmf", "l.ico", "notes.txt"};
  // Each SetFilterPictureTypes call replaces the listing, so a case sees only the types of its own
  // entry; entry 8 is "All Picture Files".
  struct Case { int entry; QSet<QString> expected; } cases[] = {
      {1, {"a.tif", "b.tiff"}},
      {0, {"c.j2k", "h.jpeg"}},
      {3, {"g.icns", "l.ico"}},
      {5, {"f.psd", "i.TGA"}},
      {8, {"a.tif", "b.tiff", "c.j2k", "d.png", "e.gif", "f.psd", "g.icns", "h.jpeg", "i.TGA",
           "j.bmp", "k.wmf", "l.ico"}},
      {2, {"j.bmp"}},  // after "All": no stale slots stay behind
  };
  for (const auto& c : cases) {
    SetFilterPictureTypes(t, c.entry);
    EXPECT_EQ(shown(t, folder), c.expected) << "entry " << c.entry;
  }
  // After the single-type bmp entry, exactly one slot is left filled, showing that the "All"
  // listing was fully cleared.
  int filledSlots = 0;
  for (const QString& s : t.FILETYPE_ARR) filledSlots += !s.isEmpty();
  EXPECT_EQ(filledSlots, 1);
}

TEST(FileTypes, AlbumKindAcceptsOnlyItsMedium) {
  const FileTypeTables t = filled();
  // In these cases a kind that starts with D takes every file tried, while one that starts with a
  // space takes only its own medium: mp3 goes into M but not A, jpg does not go into V, and mid is
  // refused by M.
  struct Case { const char* file; const char* kind; bool ok; } cases[] = {
      {"song.mp3", " A", false}, {"song.mp3", "DV", true},  {"song.mp3", " M", true},
      {"photo.jpg", "DA", true}, {"photo.jpg", " V", false}, {"tune.mid", " M", false},
      {"clip.MOV", "DM", true},  {"noext", " A", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAcceptedForAlbumKind(t, c.file, c.kind), c.ok) << c.file << " into " << c.kind;
  // The message is compared word for word because the user sees it as it stands.
  EXPECT_EQ(kWrongKindMessage,
            "You must can only Add Videos to Video Play Lists, Music to Music Play Lists and "
            "Photos to Photo Albums.");
}

TEST(FileTypes, SlideShowSoundsByExtension) {
  for (const char* f : {"a.wav", "b.MP3", "c.wma", "d.mid", "e.rmi", "f.mp4", "g.flv"})
    EXPECT_TRUE(IsSlideShowSound(f)) << f;
  // Video files such as avi and wmv are refused, while mp4 and flv are accepted as sounds.
  for (const char* f : {"a.jpg", "b.avi", "noext", "c.wmv"}) EXPECT_FALSE(IsSlideShowSound(f)) << f;
}

TEST(FileTypes, FilterTextsBecomeQtNameFilters) {
  // Each filter text turns into "label (*.ext …)" entries: nine for pictures, six each for audio
  // and video.
  const QStringList pict = ToQtNameFilters(kPictureFilter);
  ASSERT_EQ(pict.size(), 9);
  EXPECT_EQ(pict[0], "Bitmap (*.bmp)");
  EXPECT_EQ(pict[8], "All Files (*.bmp *.ico *.jpg *.jpeg *.png *.gif *.tif *.wmf)");
  EXPECT_EQ(ToQtNameFilters(kAudioFilter).size(), 6);
  EXPECT_EQ(ToQtNameFilters(kVideoFilter).size(), 6);
  // JoinFilters keeps the first text's entries first, so the audio entries start at index 9.
  const QStringList both = ToQtNameFilters(JoinFilters(kPictureFilter, kAudioFilter));
  ASSERT_EQ(both.size(), 15);
  EXPECT_EQ(both[8], "All Files (*.bmp *.ico *.jpg *.jpeg *.png *.gif *.tif *.wmf)");
  EXPECT_EQ(both[9], "MP3 (*.mp3)");
  EXPECT_EQ(ToQtNameFilters(JoinFilters(kAudioFilter, kVideoFilter)).size(), 12);
}

TEST(FileTypes, OpenDialogFilterPerTab) {
  FilterPositions p;  // 9, 3, 3, 12
  const QString pv = JoinFilters(kPictureFilter, kAudioFilter);
  struct Case {
    MainTab tab; const char* type; bool changes; QString text; bool idx; int index;
  } cases[] = {
      {MainTab::Edit, "DA", true, kPictureFilter, true, 9},
      {MainTab::ThumbNails, "DA", true, kPictureFilter, true, 9},
      {MainTab::Batch, "DA", true, kPictureFilter, true, 9},
      {MainTab::SlideShow, "DA", true, pv, false, 0},
      {MainTab::Organize, " A", true, kPictureFilter, true, 3},
      {MainTab::Organize, "DA", true, kPictureFilter, true, 3},
      // the remembered 12 is past the six entries: the last ("All ...") is chosen
      {MainTab::Organize, " V", true, kVideoFilter, true, 6},
      {MainTab::Organize, "DV", true, kVideoFilter, true, 6},
      {MainTab::Organize, " M", true, kAudioFilter, true, 6},
      {MainTab::Organize, "DM", true, kAudioFilter, true, 6},
      {MainTab::MultiMedia, "DA", true, JoinFilters(kAudioFilter, kVideoFilter), true, 12},
      {MainTab::CloudEMail, "DA", false, QString(), false, 0},
  };
  for (const auto& c : cases) {
    // Organize picks its filter from the second character of the album type. SlideShow changes the
    // text but not the index. CloudEMail changes nothing, so its index is not compared.
    const DialogFilter f = OpenDialogFilterFor(c.tab, c.type, p);
    EXPECT_EQ(f.changeFilter, c.changes) << int(c.tab) << c.type;
    EXPECT_EQ(f.filterText, c.text) << int(c.tab) << c.type;
    EXPECT_EQ(f.changeIndex, c.idx) << int(c.tab) << c.type;
    if (c.idx) {
      EXPECT_EQ(f.index, c.index) << int(c.tab) << c.type;
    }
  }
}
