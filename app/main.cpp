// Lumivault: runs in the current folder, which holds its catalog.
#include "app/main_window.h"
#include "platform/ui/close_on_signal.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
  lv::ui::catchTerminationSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumivault");
  QApplication::setApplicationVersion("7.9");
  lv::app::TLumivault1 window({QDir::currentPath(), QApplication::arguments()});
  lv::ui::closeOnTerminationSignals(&window);
  window.show();
  return QApplication::exec();
}
