/*
 * Holds the fixed extension lists and filter texts and copies them into a FileTypeTables.
 * FillFileTypeTables records the last filled indexes, and the membership checks use them as
 * bounds. FILETYPE_ARR is the changing set, rebuilt from all picture types or from one thumbnail
 * filter entry. OpenDialogFilterFor picks the filter text for a tab and clamps the remembered
 * entry to the entries that text holds.
 */
#include "core/file_types.h"

#include <algorithm>

namespace lv::core {
namespace {

const char* const kPictureExts[] = {"JPG", "JPE", "JPEG", "JP2", "J2K", "TIFF", "TIF",
                                    "BMP", "ICO", "TGA",  "PSD", "PNG", "GIF", "WMF",
                                    "HDP", "JXR", "WDP",  "ICNS"};
const char* const kMediaExts[] = {"WAV", "WMA", "MP3", "AVI", "WMV",
                                  "MP4", "MOV", "M4V", "MPG", "FLV"};

struct FilterEntry {
  const char* label;
  std::initializer_list<const char*> exts;  // empty: all picture types
};
// The entry at index 8 is the one with no extensions; SetFilterPictureTypes turns it into the full
// picture list.
const FilterEntry kFilterEntries[] = {
    {"JPEG and JPEG2000 (JPG, JP2 and J2K)", {"JPG", "JPE", "JPEG", "JP2", "J2K"}},
    {"TIFF Formats", {"TIFF", "TIF"}},
    {"BMP Formats", {"BMP"}},
    {"Icons and Cursors", {"ICO", "ICNS"}},
    {"Portable Network Graphics Format", {"PNG"}},
    {"PhotoShop Format (PSD) and TGA", {"TGA", "PSD"}},
    {"Microsoft Media Format (WMF)", {"WMF"}},
    {"Graphic Interchange Format (GIF)", {"GIF"}},
    {"All Picture Files", {}},
};
constexpr int kFilterCount = int(std::size(kFilterEntries));

// Looks only at slots 0 to last and never past the table. Empty slots and an empty extension never
// match.
bool inSlots(const auto& table, int last, const QString& ext) {
  if (ext.isEmpty()) return false;
  for (int i = 0; i <= last && i < int(table.size()); ++i)
    if (!table[i].isEmpty() && table[i] == ext) return true;
  return false;
}

// The entry count of a filter text is the number of name filters ToQtNameFilters makes from it.
int entryCount(const QString& filterText) { return int(ToQtNameFilters(filterText).size()); }

}  // namespace

const QString kPictureFilter = QStringLiteral(
    "Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;|Tif | "
    "*.tif;|Wmf | *.wmf;|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");
const QString kAudioFilter = QStringLiteral(
    "MP3 | *.mp3;|WMA | *.wma;|WMV | *.wmv;|MPG | *.mpg;|WAV | *.wav;|All Audio Files | "
    "*.wma;*.mid;*.rmi;*.wav;*.mp3");
const QString kVideoFilter = QStringLiteral(
    "MP4 | *.mp4;|WMV | *.wmv;|MPG | *.mpg;|AVI | *.avi;|FLV | *.flv;|All Video Files | "
    "*.avi;*.wmv;*.mpg;*.mp4;*.flv");

void FillFileTypeTables(FileTypeTables& t) {
  int i = 0;
  for (const char* e : kPictureExts) t.EXT_PICT_ARR[i++] = QString::fromLatin1(e);
  // The 18 picture extensions fill slots 0 to 17, so LASTPICTRE becomes 17; the 10 media
  // extensions make LASTMEDIA 9.
  t.LASTPICTRE = i - 1;
  i = 0;
  for (const char* e : kMediaExts) t.EXT_MULT_ARR[i++] = QString::fromLatin1(e);
  t.LASTMEDIA = i - 1;
  i = 0;
  for (const auto& f : kFilterEntries) t.FILELABEL_ARR[i++] = QString::fromLatin1(f.label);
}

void SetAllPictureTypes(FileTypeTables& t) {
  for (auto& s : t.FILETYPE_ARR) s.clear();
  for (int i = 0; i <= t.LASTPICTRE && i < int(t.FILETYPE_ARR.size()); ++i)
    t.FILETYPE_ARR[i] = t.EXT_PICT_ARR[i];
}

void SetFilterPictureTypes(FileTypeTables& t, int entry) {
  for (auto& s : t.FILETYPE_ARR) s.clear();
  // The slots are emptied first, so an out-of-range entry leaves none and a listed entry leaves
  // only its own extensions.
  if (entry < 0 || entry >= kFilterCount) return;
  const auto& exts = kFilterEntries[entry].exts;
  if (exts.size() == 0) {
    SetAllPictureTypes(t);
    return;
  }
  int i = 0;
  for (const char* e : exts) t.FILETYPE_ARR[i++] = QString::fromLatin1(e);
}

QStringList FilterLabels(const FileTypeTables& t) {
  QStringList out;
  for (int i = 0; i < kFilterCount; ++i) out << t.FILELABEL_ARR[i];
  return out;
}

bool IsListedPictureType(const FileTypeTables& t, const QString& ext) {
  // Searches every FILETYPE_ARR slot, relying on emptied slots never matching; the extension is
  // upper-cased to match the stored texts.
  return inSlots(t.FILETYPE_ARR, int(t.FILETYPE_ARR.size()) - 1, ext.toUpper());
}

bool IsAcceptedForAlbumKind(const FileTypeTables& t, const QString& fileName, const QString& kind) {
  const QString ext = UpperFileExt(fileName);
  // Trimmed so that a kind written with a leading space, such as " A", matches; any unknown kind
  // is refused.
  const QString k = kind.trimmed();
  if (k == "A" || k == "DA") return inSlots(t.EXT_PICT_ARR, t.LASTPICTRE, ext);
  if (k == "V" || k == "DV" || k == "M" || k == "DM")
    return inSlots(t.EXT_MULT_ARR, t.LASTMEDIA, ext);
  return false;
}

bool IsSlideShowSound(const QString& fileName) {
  static const QStringList sounds = {"WAV", "MP3", "WMA", "MID", "RMI", "MP4", "FLV"};
  return sounds.contains(UpperFileExt(fileName));
}

DialogFilter OpenDialogFilterFor(MainTab tab, const QString& currType, const FilterPositions& p) {
  DialogFilter f;
  // Example: a remembered 12 against a text of 9 entries becomes 9, and 0 becomes 1; a text with
  // no entries still gives 1.
  auto set = [&f](const QString& text, int index) {
    f.changeFilter = true;
    f.filterText = text;
    f.changeIndex = true;
    // A remembered entry past the end of this filter falls back to its last
    // entry (the "All ..." choice) rather than to the first.
    f.index = std::clamp(index, 1, std::max(1, entryCount(text)));
  };
  switch (tab) {
    case MainTab::Edit:
    case MainTab::ThumbNails:
    case MainTab::Batch: set(kPictureFilter, p.HLDFILTER_INDEX); break;
    case MainTab::SlideShow:
      // The slide-show tab changes the filter text but not the entry, so the dialog keeps its
      // current index.
      f.changeFilter = true;
      f.filterText = JoinFilters(kPictureFilter, kAudioFilter);
      break;
    case MainTab::Organize: {
      const QString k = currType.trimmed();
      if (k == "A" || currType == "DA") set(kPictureFilter, p.HLDFILTER_INDEX3);
      else if (k == "V" || currType == "DV") set(kVideoFilter, p.HLDFILTER_INDEX4);
      else if (k == "M" || currType == "DM") set(kAudioFilter, p.HLDFILTER_INDEX4);
      break;
    }
    case MainTab::MultiMedia: set(JoinFilters(kAudioFilter, kVideoFilter), p.HLDFILTER_INDEX4); break;
    // The mail tab leaves both the filter text and the entry unchanged.
    case MainTab::CloudEMail: break;
  }
  return f;
}

}  // namespace lv::core
