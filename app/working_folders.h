#pragma once
// The working folders under the folder the program runs from, and the
// clean-up of "Temp" at close.

#include "platform/files/temp_folder.h"

#include <QString>
#include <QStringList>

namespace lv::app {

// The seven working folders, in the order they are created.
QStringList workingFolderNames();

// Creates each missing working folder directly under `root`. Returns the
// folders that could not be created (empty when all is well).
QStringList ensureWorkingFolders(const QString& root);

// The clean-up of "Temp" at close is shared with the other program.
using files::clearTempFolder;

}  // namespace lv::app
