#pragma once
// Backup of all table files of the program into a chosen folder, and their
// restore from one. No widgets: the questions and reports go through the ui
// ports.

#include "core/app_state.h"
#include "platform/dataset/table.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

// One table file of the program.
struct WorkingTable {
  QString fileName;                        // the working file's exact name
  QString path;                            // full path of the working file
  const dataset::Schema* schema = nullptr;
  dataset::Table* table = nullptr;         // the program's table object on it, when it keeps one
};

// The table files in backup order: catalog, slide-show pictures, sounds and
// headers, options, mail accounts, groups; with their working paths and no
// table objects attached.
std::vector<WorkingTable> tableFiles(const AppState& s);

// Writes the current contents of `t` to `target` through a temporary file
// and a rename (mode 0600): from its table object when that is open, else
// from its working file, read as an outside file. Never writes onto the
// working file itself.
bool copyTableTo(const WorkingTable& t, const QString& target, QString* error = nullptr);

// The file in `folder` holding the backup of `workingName`: the exact name
// when present, else the one name that matches it ignoring case. Empty when
// there is none, and also when several names match (`error` then says so).
QString findBackupFile(const QString& folder, const QString& workingName, QString* error = nullptr);

struct BackupResult {
  int copied = 0;
  int declined = 0;        // the user kept the file already in the folder
  QStringList failures;    // one line per table that could not be copied
  bool accountsCopied = false;
  QString statusText() const;
};

// Copies each table file into `folder` under its working name. A file
// already there is replaced only when the user says so; a table the user
// declines or that fails does not stop the others. Tells the user the
// outcome when something failed or the mail accounts (with their passwords)
// were copied.
BackupResult backupAll(QWidget* parent, const QString& folder, const std::vector<WorkingTable>& tables);

struct RestoreResult {
  int restored = 0;
  int declined = 0;
  QStringList taken;       // backup files restored
  QStringList failures;    // files that could not be used, written or reopened
  bool refused = false;    // a backup file was unusable: nothing was replaced
  QString statusText() const;
};

// Restores the table files from the backups in `folder` (names matched
// ignoring case). Every backup file found is read and checked against its
// table's layout first; when any one is unusable the user is told which and
// nothing is replaced. Then each working file the user agrees to replace is
// written through a temporary file and a rename, and its table object is
// reread (or opened when it was closed).
RestoreResult restoreAll(QWidget* parent, const QString& folder, const std::vector<WorkingTable>& tables);

// "File: <path> AlreadyExists. Do you want to Replace the File ?"
QString replaceQuestion(const QString& path);

}  // namespace lv::app
