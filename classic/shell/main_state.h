#pragma once
// The classic main window's own working values (beside TGlobals).

#include "classic/shell/file_types.h"
#include "classic/shell/settings_files.h"

#include <QString>

namespace lv::classic {

struct MainState {
  WindowSettings Window;  // start folder, last file, place, filter row: "Options.INI"
  QString FilterPattern = QStringLiteral("JPG|*.JPG");
  QString TitleBase = QStringLiteral(" Lumi Vault 5.3 ");
  QString Caption = QStringLiteral("Lumi Vault 5.3");
  QString CommandLineFile;
  QString FindPattern = QStringLiteral("*.JPG");
  QString FindTypes;
  FileClass Class;              // of the last ClassifyFileType
  bool PictureEdited = false;
  int HistoryPos = 0;
  QString SelectedFolder;
  QString SelectedName;
  int SelectedIndex = -1;
  qint64 FileSize = 0;          // of the multimedia or text file last opened
  int PreviousTab = 0;
};

}  // namespace lv::classic
