#pragma once
// The rules of the batch list that need no window: checking the target,
// reading the target dialog's answer, and planning where every file goes
// before anything is written.

#include <QString>
#include <QStringList>

#include <vector>

namespace lv::batch {

// The batch modes, by the letter DSTMODE holds.
namespace mode {
inline const QString Copy = QStringLiteral("C"), Move = QStringLiteral("M"),
                     Rename = QStringLiteral("R"), Send = QStringLiteral("S"),
                     Edit = QStringLiteral("E"), Html = QStringLiteral("H"),
                     Merge = QStringLiteral("V");
}

inline const QString kNoFilesMessage = QStringLiteral(
    "You have not Selected any Files, Click the Open button and use the Shift or Ctrl Keys to "
    "select Multiple Files.");
inline const QString kNoTargetMessage = QStringLiteral(
    "Double Click the field below to locate the folder to copy, move or rename the files.");
inline const QString kNoRenameNameMessage =
    QStringLiteral("You must Enter a Name with path to copy to give the files to be renamed.");

enum class TargetFault { None, NoFiles, NoTarget, NoRenameName };

struct TargetCheck {
  TargetFault fault = TargetFault::None;
  QString message;  // empty when the run may start
  bool ok() const { return fault == TargetFault::None; }
};

// Whether a run in `dstMode` may start with `count` listed files and the
// target field showing `edit4`.
TargetCheck CheckBatchTarget(int count, const QString& dstMode, const QString& edit4);

// What the target dialog's chosen full name sets.
struct TargetChoice {
  QString folder;      // COPYMOVETO_FOLDER
  QString renameFile;  // RENAME_FILE
  QString edit4;       // what the target field shows
};
TargetChoice chooseTarget(const QString& dstMode, const QString& chosen,
                          const QString& renameFile);

// The save dialog's filters for a mode, as Qt name filters.
QStringList targetDialogFilters(const QString& dstMode);
// A filter text of the form "Bitmap | *.bmp;|Jpg | *.jpg;" as Qt name
// filters ("Bitmap (*.bmp)", "Jpg (*.jpg)").
QStringList qtNameFilters(const QString& filterText);

// The extension of a path's file name without its dot ("" when the name has
// no dot); a dotted folder never counts.
QString nameExtension(const QString& path);
// The file name without folder.
QString fileNameOf(const QString& path);
// folder + "/" unless it ends in one.
QString withDelimiter(const QString& folder);

// Where Rename puts the n-th file (1-based): folder + base + n + "." + extension.
QString renameTarget(const QString& folder, const QString& base, int n, const QString& source);

// The folder the run writes into: the folder that the target field shows
// (Copy, Move, Edit) or the folder part of its full name (Rename).
QString runFolder(const QString& dstMode, const QString& edit4, const QString& copyMoveFolder);
// Rename's base name from the target field: its last part up to its last ".".
QString renameBase(const QString& edit4);

// One file of a run.
struct Step {
  QString source;
  QString target;
  bool ownSource = false;  // the target is the source itself (same file)
};

// Every file of a run, planned before anything is written.
struct Plan {
  std::vector<Step> steps;
  QString error;               // why the run may not start (names the files)
  bool replacesOriginals = false;  // Edit writes over listed files
  bool ok() const { return error.isEmpty(); }
};

// Plans Copy, Move, Rename or Edit of `sources` into `folder` (Rename with
// `base`). The folder must exist. A target that is its own source is marked
// (Copy, Move and Rename skip it and never delete it; Edit may replace it once
// asked). A target that is another listed source, or two sources that would
// land on the same target, refuse the run.
Plan planBatch(const QString& dstMode, const QStringList& sources, const QString& folder,
               const QString& base = {});

}  // namespace lv::batch
