// Lumivault Classic: runs from its own folder, which holds its settings and
// working folders. One optional argument names a file to open.
#include "classic/shell/main_window.h"
#include "classic/shell/splash.h"
#include "platform/ui/close_on_signal.h"
#include "platform/ui/program_icon.h"

#include <QApplication>

int main(int argc, char** argv) {
  lv::ui::catchTerminationSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumi Vault");
  QApplication::setApplicationVersion("5.3");
  QGuiApplication::setDesktopFileName(QStringLiteral(LV_APP_ID));
  QApplication::setWindowIcon(lv::ui::programIcon(QStringLiteral(LV_APP_ID)));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* splash = new lv::classic::TLoadForm1;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  lv::classic::TLumivault1 window({QApplication::applicationDirPath(), arguments});
  const bool started = window.startUp();
  delete splash;
  QApplication::restoreOverrideCursor();
  if (!started) return 1;
  lv::ui::closeOnTerminationSignals(&window);
  window.show();
  return QApplication::exec();
}
