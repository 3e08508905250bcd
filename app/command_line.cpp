/*
 * Reads the program's own command line and prepares what a run needs from it. parseCommandLine
 * turns the arguments into a CommandLine whose action says whether to print help, version or
 * usage, or to start. dataFolderPath and makeDataFolder give and create the user's data folder.
 * resolveStartFile makes the chosen FILE absolute against the start folder.
 */
#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace lv::app {

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  bool help = false, version = false, optionsEnded = false;
  QString unknown;
  // Starts at 1 to skip the program name. Example: {"lv", "-x", "a.jpg", "--", "-b"} gives files
  // a.jpg and -b, and -x as the unknown option.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (optionsEnded || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
      line.files << a;
    } else if (a == QLatin1String("--")) {
      optionsEnded = true;
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      help = true;
    } else if (a == QLatin1String("--version")) {
      version = true;
    } else if (a == QLatin1String(kDataFolderOption)) {
      line.useDataFolder = true;
    } else if (unknown.isEmpty()) {
      unknown = a;
    }
  }
  // Help is checked before version and both before an unknown option, so "lv --bogus --version"
  // prints the version and exits 0.
  if (help)
    line.action = CommandLine::Action::Help;
  else if (version)
    line.action = CommandLine::Action::Version;
  else if (!unknown.isEmpty()) {
    line.action = CommandLine::Action::Usage;
    line.error = QStringLiteral("unknown option: %1").arg(unknown);
  }
  return line;
}

QString usageText(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [--data-folder] [--] [FILE]\n"
             "Try '%1 --help' for more information.\n")
      .arg(program);
}

QString helpText(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [OPTION]... [--] [FILE]...\n"
             "Look at, edit, organize, show and send pictures and multimedia.\n"
             "\n"
             "Lumivault works in the folder it is started from: the catalog (albums,\n"
             "play lists, slide shows, options) and its working folders live there.\n"
             "The last FILE given is opened in the editor; a FILE that does not exist\n"
             "is ignored. A FILE whose name starts with '-' follows '--' or is\n"
             "written as ./-name.\n"
             "\n"
             "Options:\n"
             "      --data-folder  work in your data folder instead of the current one:\n"
             "                     $LUMIVAULT_HOME, or ~/Lumivault when it is not set\n"
             "                     (created, readable only by you, when missing); a\n"
             "                     relative FILE still counts from the current folder\n"
             "  -h, --help         show this help and exit\n"
             "      --version      show the version and exit\n"
             "      --             end of options: every argument after it is a FILE\n"
             "\n"
             "Qt's own options (-platform NAME, -style NAME, -reverse ...) are taken\n"
             "as well.\n"
             "\n"
             "Exit status: 0 when all went well, 1 when the data folder cannot be\n"
             "made, 2 for a wrong command line.\n")
      .arg(program);
}

QString versionText() { return QStringLiteral("Lumivault 7.9\n"); }

QString dataFolderPath(const QString& variable, const QString& home) {
  // QDir(home).absoluteFilePath leaves an absolute variable as it is and puts a relative one under
  // home: "pics/../lv" with home /home/u gives /home/u/lv after cleanPath.
  if (!variable.isEmpty()) return QDir::cleanPath(QDir(home).absoluteFilePath(variable));
  return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(kDataFolderName));
}

bool makeDataFolder(const QString& path, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("The data folder %1 cannot be used: %2.").arg(path, why);
    return false;
  };
  QFileInfo info(path);
  if (!info.exists()) {
    // Only the user reads the catalog, mail accounts and pictures in it.
    if (!QDir().mkpath(info.absolutePath()) ||
        ::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
      return fail(QStringLiteral("it could not be created"));
    // QFileInfo keeps what it read before the folder existed; without refresh the isDir check
    // below would still see a missing path.
    info.refresh();
  }
  if (!info.isDir()) return fail(QStringLiteral("it is not a folder"));
  // A folder must also be executable to be entered and have files made in it, so a writable but
  // not executable one is refused too.
  if (!info.isWritable() || !info.isExecutable()) return fail(QStringLiteral("it is not writable"));
  return true;
}

QString resolveStartFile(const QString& file, const QString& startFolder) {
  // An empty FILE stays empty, so "no start file" never turns into the start folder itself.
  if (file.isEmpty() || QDir::isAbsolutePath(file)) return file;
  return QDir::cleanPath(QDir(startFolder).absoluteFilePath(file));
}

}  // namespace lv::app
