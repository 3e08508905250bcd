#pragma once
// Which files are pictures and which are multimedia, decided by extension
// alone, and the open-dialog filters offered on each tab.

#include "platform/files/file_names.h"

#include <QString>
#include <QStringList>

#include <array>

namespace lv::core {

// Extension tables of the main window. Texts are upper case, without the dot.
struct FileTypeTables {
  std::array<QString, 71> EXT_PICT_ARR;
  std::array<QString, 71> EXT_MULT_ARR;
  std::array<QString, 71> EXT_TEXT_ARR;
  std::array<QString, 51> FILELABEL_ARR;
  std::array<QString, 51> FILEFILTR_ARR;
  std::array<QString, 18> FILETYPE_ARR;  // extensions the thumbnail view accepts now
  int LASTPICTRE = 0;                    // index of the last filled picture slot
  int LASTMEDIA = 0;                     // index of the last filled media slot
};

inline constexpr int TOTAL_FILTERS = 8;  // "All Picture Files", selected at start

// Fills the picture and media tables and the nine filter labels.
void FillFileTypeTables(FileTypeTables& t);
// FILETYPE_ARR := every picture extension.
void SetAllPictureTypes(FileTypeTables& t);
// FILETYPE_ARR := the extensions of thumbnail filter `entry` (0..8); the other
// slots are emptied. An entry out of range empties every slot.
void SetFilterPictureTypes(FileTypeTables& t, int entry);
// Labels of the thumbnail filter selector, in order.
QStringList FilterLabels(const FileTypeTables& t);

bool IsListedPictureType(const FileTypeTables& t, const QString& ext);
// May `fileName` join an album or list of kind `kind` (" A"/"DA" photo album,
// " V"/"DV" video, " M"/"DM" music)? Decided on the extension tables.
bool IsAcceptedForAlbumKind(const FileTypeTables& t, const QString& fileName, const QString& kind);
// Is an entry of a slide show a sound (otherwise a picture)?
bool IsSlideShowSound(const QString& fileName);

inline const QString kWrongKindMessage = QStringLiteral(
    "You must can only Add Videos to Video Play Lists, Music to Music Play Lists and Photos to "
    "Photo Albums.");

// Name and filter-text helpers shared with the other program.
using files::InStrRev;
using files::UpperFileExt;
using files::JoinFilters;
using files::ToQtNameFilters;

// Open-dialog filter texts in the "Label | *.a;*.b;|Label | ..." form.
extern const QString kPictureFilter;
extern const QString kAudioFilter;
extern const QString kVideoFilter;

// Remembered 1-based filter entries.
struct FilterPositions {
  int HLDFILTER_INDEX = 9;
  int HLDFILTER_INDEX2 = 3;
  int HLDFILTER_INDEX3 = 3;
  int HLDFILTER_INDEX4 = 12;
};

// The main tabs, in the order they are shown.
enum class MainTab { ThumbNails, Edit, Organize, SlideShow, Batch, MultiMedia, CloudEMail };

// What the open dialog offers on a tab. `changeFilter`/`changeIndex` false
// means the dialog keeps what it had.
struct DialogFilter {
  bool changeFilter = false;
  QString filterText;
  bool changeIndex = false;
  int index = 0;  // 1-based, within the entries of `filterText`
};
DialogFilter OpenDialogFilterFor(MainTab tab, const QString& currType, const FilterPositions& p);

}  // namespace lv::core
