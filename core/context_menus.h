#pragma once
// The context menus of the tabs: which one the status bar's menu button
// shows, and their entries.

#include "core/file_types.h"

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace lv::core {

enum class ContextMenu { None, Picture, Organizer, Batch };
ContextMenu contextMenuFor(MainTab tab, const QString& focusedControl);
QStringList contextMenuEntries(ContextMenu menu);

// A menu with the entries of `which`, named `objectName`.
QMenu* makeContextMenu(QWidget* parent, ContextMenu which, const char* objectName);

}  // namespace lv::core
