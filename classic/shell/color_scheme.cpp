/*
 * Turns the numbered colour rows of the global settings into one Qt style sheet and sets it on a
 * window. ColorStyleSheet picks the background gradient and text colour for the role, then adds
 * fixed rules for tool bars, lists, entries, display labels and buttons, each reading its own
 * rows. ApplyColorScheme passes the window's colour array and bold option through it.
 */
#include "classic/shell/color_scheme.h"

#include "classic/shell/settings_files.h"

#include <QWidget>

namespace lv::classic {
namespace {

// fromClassic converts a stored colour value to a colour, and name() gives the "#rrggbb" text that
// style sheets accept.
QString css(int classic) { return fromClassic(classic).name(); }

// A vertical gradient: colour `from` at the top, colour `to` at the bottom.
QString gradient(int from, int to) {
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
      .arg(css(from), css(to));
}

// Fixed hot (mouse-over) colours of buttons.
constexpr int kHot = 65535;
constexpr int kHotEnd = 255;
constexpr int kHotBorder = 8388608;

}  // namespace

QString ColorStyleSheet(ColorRole role, const std::array<int, kColorCount>& c, bool bold) {
  // Rows are numbered from 1 as in the settings file, so row 1 is c[0]; every row passed in must
  // lie between 1 and kColorCount.
  auto at = [&c](int line) { return c[size_t(line - 1)]; };
  int start = at(1), end = at(2), text = at(3);
  // Only Selection and QuickTips replace rows 1-3, so MainWindow and TabForm produce the same
  // sheet; every rule below reads the same rows whatever the role.
  if (role == ColorRole::Selection) start = at(17), end = at(18), text = at(19);
  if (role == ColorRole::QuickTips) start = at(20), end = at(21), text = at(22);
  const QString weight = bold ? QStringLiteral("bold") : QStringLiteral("normal");
  QString s;
  // The gradient covers top-level windows, the folder panel (object name FolderPanel) and any
  // widget whose classicForm property is true.
  s += QStringLiteral("QMainWindow, QDialog, QMdiSubWindow, QWidget#FolderPanel, "
                      "QWidget[classicForm=\"true\"] { background: %1; }\n")
           .arg(gradient(start, end));
  s += QStringLiteral("QWidget { color: %1; font-weight: %2; }\n").arg(css(text), weight);
  s += QStringLiteral("QToolBar, QMenuBar, QStatusBar { background: %1; }\n"
                      "QToolBar QLabel, QMenuBar, QStatusBar QLabel { color: %2; }\n")
           .arg(gradient(at(4), at(5)), css(at(6)));
  s += QStringLiteral("QTreeView, QListView, QListWidget, QComboBox, QComboBox QAbstractItemView "
                      "{ background: %1; color: %2; }\n")
           .arg(css(at(7)), css(at(8)));
  s += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox "
                      "{ background: %1; color: %2; }\n")
           .arg(css(at(9)), css(at(10)));
  s += QStringLiteral("QLabel[display=\"true\"] { background: %1; color: %2; }\n")
           .arg(css(at(11)), css(at(12)));
  // Buttons, and tool buttons marked with the classicButton property as the folder browser marks
  // its own, use rows 25-27, with the fixed hover colours above; the text colour also draws the
  // border.
  s += QStringLiteral("QPushButton, QToolButton[classicButton=\"true\"] { background: %1; "
                      "color: %2; border: 1px solid %2; border-radius: 3px; padding: 2px 6px; }\n"
                      "QPushButton:hover, QToolButton[classicButton=\"true\"]:hover "
                      "{ background: %3; border-color: %4; }\n")
           .arg(gradient(at(25), at(26)), css(at(27)), gradient(kHot, kHotEnd), css(kHotBorder));
  return s;
}

void ApplyColorScheme(QWidget* window, ColorRole role, const TGlobals& g) {
  // A null window is ignored.
  if (!window) return;
  window->setStyleSheet(ColorStyleSheet(role, g.Colors, g.Options.BoldText));
}

}  // namespace lv::classic
