#pragma once
// The working folders under the folder the program runs from, and the
// clean-up of "Temp" at close.

#include <QString>
#include <QStringList>

namespace lv::app {

// The seven working folders, in the order they are created.
QStringList workingFolderNames();

// Name of the marker file that tells a "Temp" folder was made by this
// program (and so may be emptied at close).
inline const QString kTempMarker = QStringLiteral(".lumivault-temp");

// Creates each missing working folder directly under `root`. Returns the
// folders that could not be created (empty when all is well).
QStringList ensureWorkingFolders(const QString& root);

// Empties `root`/Temp: deletes the regular files directly in it (symbolic
// links are removed as links, never followed; sub-folders stay). Does
// nothing when "Temp" is not a real folder made by this program. Returns
// the number of files deleted.
int clearTempFolder(const QString& root);

}  // namespace lv::app
