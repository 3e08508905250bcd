// Lumivault: runs in the current folder, which holds its catalog; with
// --data-folder, in the user's data folder instead.
#include "app/command_line.h"
#include "app/main_window.h"
#include "platform/ui/close_on_signal.h"
#include "platform/ui/program_icon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Converts argv with the local 8-bit encoding so the command line can be parsed before any
// QApplication exists and QApplication::arguments() can be called.
QStringList rawArguments(int argc, char** argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
  return list;
}

// Flushes straight away, so the text is out before main returns its exit code.
void print(std::FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  std::fflush(to);
}

}  // namespace

int main(int argc, char** argv) {
  using lv::app::CommandLine;
  // Messages are prefixed with the bare file name of argv[0], falling back to a fixed name when
  // argc is 0.
  const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                   : QStringLiteral("lumivault");
  // Help and version first: no display, no window, nothing written.
  const CommandLine early = lv::app::parseCommandLine(rawArguments(argc, argv));
  if (early.action == CommandLine::Action::Help) {
    print(stdout, lv::app::helpText(program));
    return 0;
  }
  if (early.action == CommandLine::Action::Version) {
    print(stdout, lv::app::versionText());
    return 0;
  }

  // Termination signals are caught before the application object is built; the window is tied to
  // them later by closeOnTerminationSignals.
  lv::ui::catchTerminationSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumivault");
  QApplication::setApplicationVersion("7.9");
  QGuiApplication::setDesktopFileName(QStringLiteral(LV_APP_ID));
  QApplication::setWindowIcon(lv::ui::programIcon(QStringLiteral(LV_APP_ID)));

  // Qt has taken its own options out by now; whatever else looks like an
  // option is a mistake.
  const CommandLine line = lv::app::parseCommandLine(QApplication::arguments());
  // A usage error prints the error and the usage text to stderr and exits with 2. Other failures
  // exit with 1, and help or version exit with 0.
  if (line.action == CommandLine::Action::Usage) {
    print(stderr, program + QStringLiteral(": ") + line.error + QLatin1Char('\n') +
                      lv::app::usageText(program));
    return 2;
  }

  QString startFile = line.startFile();
  // The launch folder is recorded before switching folders, so a relative start file still
  // resolves against the folder the user started from. An empty error after a failure means
  // makeDataFolder succeeded but QDir::setCurrent did not, so a generic message is used.
  if (line.useDataFolder) {
    const QString startFolder = QDir::currentPath();
    const QString folder = lv::app::dataFolderPath(
        qEnvironmentVariable(lv::app::kDataFolderVariable), QDir::homePath());
    QString error;
    if (!lv::app::makeDataFolder(folder, &error) || !QDir::setCurrent(folder)) {
      if (error.isEmpty())
        error = QStringLiteral("The data folder %1 cannot be entered.").arg(folder);
      print(stderr, program + QStringLiteral(": ") + error + QLatin1Char('\n'));
      return 1;
    }
    startFile = lv::app::resolveStartFile(startFile, startFolder);
  }
  // The window gets only the program name and at most one start file; any other argument is
  // dropped here.
  QStringList arguments{QApplication::arguments().value(0)};
  if (!startFile.isEmpty()) arguments << startFile;

  // The window's root is whichever folder is current now: the data folder when it was entered, the
  // launch folder otherwise.
  lv::app::TLumivault1 window({QDir::currentPath(), arguments});
  lv::ui::closeOnTerminationSignals(&window);
  window.show();
  return QApplication::exec();
}
