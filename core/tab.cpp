/*
 * Default behaviour of a tab: it takes no tool-bar action, ignores opened files, has no context
 * menu and does nothing when shown.
 */
#include "core/tab.h"

namespace lv::core {

Tab::Tab(Frame& frame, const QString& objectName, QWidget* parent) : QWidget(parent), frame_(frame) {
  setObjectName(objectName);
}

bool Tab::takes(ToolAction) const { return false; }
void Tab::run(ToolAction) {}
void Tab::openFiles(const QStringList&) {}
QMenu* Tab::contextMenu() { return nullptr; }
void Tab::shown() {}

}  // namespace lv::core
