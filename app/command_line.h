#pragma once
// Lumivault's command line: its own options (help, version, the user's data
// folder), the FILE to open, and the data folder itself. Qt's own options
// (-platform, -style ...) are taken out by QApplication before the strict
// reading; --help and --version are answered before any QApplication exists,
// so they need no display.

#include <QString>
#include <QStringList>

namespace lv::app {

// The option that makes the program work in the user's data folder.
inline constexpr char kDataFolderOption[] = "--data-folder";
// The one environment variable read: where the data folder is.
inline constexpr char kDataFolderVariable[] = "LUMIVAULT_HOME";
// The data folder's name in the home folder when the variable is not set.
inline constexpr char kDataFolderName[] = "Lumivault";

struct CommandLine {
  enum class Action {
    Run,      // start the program
    Help,     // print helpText() to stdout, exit 0
    Version,  // print versionText() to stdout, exit 0
    Usage,    // `error` and the usage line to stderr, exit 2
  };
  Action action = Action::Run;
  bool useDataFolder = false;
  QStringList files;  // every FILE argument, in order
  QString error;      // for Usage: what was wrong, naming the argument

  // The file to open at start: the last FILE, or empty.
  QString startFile() const { return files.isEmpty() ? QString() : files.last(); }
};

// Reads `arguments` (program name first). Options may stand anywhere before
// "--"; everything after it is a FILE. "-" alone is a FILE. --help and
// --version win over anything else on the line, an unknown option over
// running.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints; `program` is the name it was started as.
QString helpText(const QString& program);
// What --version prints.
QString versionText();
// The short usage for errors.
QString usageText(const QString& program);

// The user's data folder: `variable` ($LUMIVAULT_HOME) when it is not
// empty, else `home`/Lumivault. A relative variable counts from `home`.
QString dataFolderPath(const QString& variable, const QString& home);

// Creates `path` (with missing parents) mode 0700 when it does not exist.
// False with `*error` naming the folder when it cannot be made or is not a
// folder one can work in.
bool makeDataFolder(const QString& path, QString* error);

// A relative FILE given on the command line, made absolute against the
// folder the program was started from; an absolute one stays as it is.
QString resolveStartFile(const QString& file, const QString& startFolder);

}  // namespace lv::app
