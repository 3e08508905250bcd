#pragma once
// A page of the main window's tab control. It owns its controls and their
// handlers; the main window hands it the tool-bar actions while it is the
// active tab, and it reaches the rest of the program only through Frame.

#include "core/frame.h"

#include <QWidget>

class QMenu;

namespace lv::core {

// Tool-bar actions the main window asks of the active tab.
enum class ToolAction { Open, Save, Delete, Undo, Favorite, Previous, Next, Print };

class Tab : public QWidget {
  Q_OBJECT
 public:
  Tab(Frame& frame, const QString& objectName, QWidget* parent = nullptr);

  // Whether the tab has something to do for `action`; the main window does
  // nothing for an action its active tab does not take (for Open: it shows
  // no dialog).
  virtual bool takes(ToolAction action) const;
  // Runs `action` (never called for one the tab does not take). Open comes
  // through openFiles instead.
  virtual void run(ToolAction action);
  // The files chosen in the open dialog while this tab was active.
  virtual void openFiles(const QStringList& paths);
  // The menu of the status bar's menu button on this tab, or null.
  virtual QMenu* contextMenu();
  // The user picked this tab (after the main window applied its rules).
  virtual void shown();

 protected:
  Frame& frame_;
  AppState& state() { return frame_.state(); }
};

}  // namespace lv::core
