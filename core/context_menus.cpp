/*
 * Chooses the context menu for a tab and builds it as a named QMenu of plain actions; no handlers
 * are connected here.
 */
#include "core/context_menus.h"

#include <QMenu>

namespace lv::core {

ContextMenu contextMenuFor(MainTab tab, const QString& focusedControl) {
  switch (tab) {
    // On the Edit tab the picture menu appears only while the focused control is IMAGE1; any other
    // focus gives no menu.
    case MainTab::Edit: return focusedControl == "IMAGE1" ? ContextMenu::Picture : ContextMenu::None;
    case MainTab::Organize: return ContextMenu::Organizer;
    case MainTab::Batch: return ContextMenu::Batch;
    default: return ContextMenu::None;
  }
}

QStringList contextMenuEntries(ContextMenu menu) {
  switch (menu) {
    case ContextMenu::Picture:
      return {"Increase Picture Size", "Decrease Picture Size", "Zoom In", "Zoom Out", "Normal",
              "Stretch"};
    case ContextMenu::Organizer:
      return {"View Photo",   "Edit Description", "Delete",
              "Delete All",   "Sort by Name",     "Sort by Location",
              "Sort by Date Added", "Sort by File Type"};
    case ContextMenu::Batch: return {"Delete", "Delete All"};
    case ContextMenu::None: break;
  }
  return {};
}

QMenu* makeContextMenu(QWidget* parent, ContextMenu which, const char* objectName) {
  // The parent widget owns the menu; for None the menu has no entries.
  auto* m = new QMenu(parent);
  m->setObjectName(QString::fromLatin1(objectName));
  for (const QString& entry : contextMenuEntries(which)) m->addAction(entry);
  return m;
}

}  // namespace lv::core
