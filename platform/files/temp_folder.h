#pragma once
// The program's own "Temp" folder under the folder it runs from: made with a
// marker file, and emptied at close only when the marker shows the program
// made it (a folder of the user's that happens to be called "Temp" is never
// emptied).

#include <QString>

namespace lv::files {

// Name of the marker file that tells a "Temp" folder was made by this
// program (and so may be emptied at close).
inline const QString kTempMarker = QStringLiteral(".lumivault-temp");

// Creates `root`/Temp with its marker when it is missing. An existing folder
// is kept as it is (without a marker it is never emptied). False when Temp
// cannot be made or something other than a folder is in its way.
bool makeTempFolder(const QString& root);

// Empties `root`/Temp: deletes the regular files directly in it (symbolic
// links are removed as links, never followed; sub-folders stay). Does
// nothing when "Temp" is not a real folder made by this program. Returns
// the number of files deleted.
int clearTempFolder(const QString& root);

}  // namespace lv::files
