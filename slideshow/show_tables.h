#pragma once
// The rules of the three slide-show tables, free of widgets: a show's header
// settings, adding a picture or a sound to a show, deleting shows and their
// entries, the tree's items and labels, and the showing-time texts. Other
// subsystems (the network exchange, the cloud tab) put received pictures into
// shows through these functions, with nothing selected anywhere.

#include "catalog/catalog_tables.h"
#include "core/app_state.h"
#include "platform/dataset/table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lv::slideshow {

// The three tables of every show, as the main window keeps them open.
struct ShowTables {
  dataset::Table& pictures;  // SlideShows.cds
  dataset::Table& sounds;    // SlideShowsAUD.cds
  dataset::Table& headers;   // SlideShowsHDR.cds
};

// Display objects, as stored in GeomDisp.
enum class Solid { Flat = 0, Cube = 1, Sphere = 2, Cone = 3, Cylinder = 4 };

// What a show's header holds besides its name.
struct ShowHeader {
  QString description;
  int pcntScreen = 0;  // 0 = 25 %, 1 = 50 %, 2 = 75 %, 3 = 100 % of the screen
  core::Argb backColor = 0xFF000000;
  core::Argb innerColor = 0xFF8A2BE2;
  core::Argb outerColor = 0xFF2E8B57;
  int innerSize = 0;  // frame widths, 0 to 20
  int outerSize = 0;
  int geomDisp = 0;   // Solid
  bool stretch = false;
};

// A sound when the extension (lower case, blanks trimmed) is wav, mp3, wma,
// mid or rmi; every other file is a picture of the show.
bool isShowSound(const QString& path);
// The extension of the file name in lower case without its dot ("" without one).
QString showFileType(const QString& path);
// The file name: the part of `path` after its last delimiter.
QString showFileName(const QString& path);

// The entries of the time box, " 3 Seconds" .. "30 Seconds" and " ".
const QStringList& timeEntries();
inline constexpr int kStartTimeEntry = 2;  // " 5 Seconds"
// The stored time of an entry: the text before the blank before its "S"
// (" 5 Seconds" gives " 5"); an entry without one gives "".
QString timeOfEntry(const QString& entry);
// The entry whose time is `stored` (" 5" gives " 5 Seconds"); -1 when none.
int entryOfTime(const QString& stored);
// The showing time in seconds: `tranTime` read as a whole number (blanks
// around it allowed); a text that is not one gives 5.
int showingSeconds(const QString& tranTime);

// Writes the header of `name`: the one found by name is rewritten, else one
// is appended. IconPath is written empty, DateCreated is `now`. Colours go in
// as the catalog stores them: BackColor unsigned, the frame colours signed.
bool SaveSlideShowHeader(dataset::Table& headers, const QString& name, const ShowHeader& header,
                         const QDateTime& now, QString* error = nullptr);
// The header of `name` as stored (colours: the low 32 bits); none when the
// show has no header. Codes outside their ranges come back as stored.
std::optional<ShowHeader> readShowHeader(dataset::Table& headers, const QString& name);

enum class AddResult { Picture, Sound, PathTooLong, Failed };
// Adds `path` to show `name`, or rewrites its row when the show already has
// it: a picture with its showing time text and transition, a sound with its
// type. Paths longer than the table keeps are refused (nothing is written).
AddResult AddSlideShowEntry(ShowTables tables, const QString& name, const QString& path,
                            const QString& tranTime, const QString& tranEffect,
                            const QDateTime& now, QString* error = nullptr);

// Deletes every picture and sound of `name`, then its header; other shows
// stay as they are. False with `error` when a table refused.
bool deleteSlideShow(ShowTables tables, const QString& name, QString* error = nullptr);
// Deletes the pictures and sounds of `name`; the header stays.
bool emptySlideShow(ShowTables tables, const QString& name, QString* error = nullptr);
// Deletes the row `id` from the table the path's extension names.
bool deleteShowEntry(ShowTables tables, qint64 id, const QString& path, QString* error = nullptr);
// Rewrites the time or the transition of one picture row.
bool setPictureTime(dataset::Table& pictures, qint64 id, const QString& tranTime,
                    const QDateTime& now, QString* error = nullptr);
bool setPictureEffect(dataset::Table& pictures, qint64 id, const QString& tranEffect,
                      const QDateTime& now, QString* error = nullptr);

// Names of all headers, in table order (the header cursor's filter is cleared).
QStringList slideShowNames(dataset::Table& headers);

// Tree items: one per header visible through the header cursor's filter, in
// its order; under each its pictures (in the picture cursor's order) and then
// its sounds. Item medium 0 is a show or a picture, 2 a sound.
std::vector<catalog::TreeItem> slideShowTree(ShowTables tables);

// One picture or sound of a show as a player reads it.
struct ShowPicture {
  QString path;
  QString tranTime;
  QString tranEffect;
};
struct ShowRows {
  std::vector<ShowPicture> pictures;  // by path
  QStringList sounds;                 // by path, trimmed
};
// Reads show `name` from the picture and sound table files (files that do not
// exist give no rows), as the players do when they open.
ShowRows readShowFiles(const QString& picturesFile, const QString& soundsFile, const QString& name);

}  // namespace lv::slideshow
