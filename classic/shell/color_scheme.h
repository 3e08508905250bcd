#pragma once
// The colour settings applied to a classic window. Each kind of window uses
// the rows of "Colors.Ini" that its caption names; fonts turn bold with the
// bold flag.

#include "classic/shell/globals.h"

#include <QString>

class QWidget;

namespace lv::classic {

enum class ColorRole {
  MainWindow,  // rows 1-3 background gradient and text, 4-6 tool bar, 7-8 lists
  Selection,   // dialogs: rows 17-19
  QuickTips,   // rows 20-22
  TabForm,     // tab forms: rows 1-3, lists 7-8, entries 9-10, display fields 11-12
};

// The style sheet that paints `role` (gradients, list and entry colours,
// tool and filter buttons with their hot colours).
QString ColorStyleSheet(ColorRole role, const std::array<int, kColorCount>& colors, bool bold);

// Applies the colours to `window` and its children.
void ApplyColorScheme(QWidget* window, ColorRole role, const TGlobals& g);

}  // namespace lv::classic
