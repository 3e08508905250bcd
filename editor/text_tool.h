#pragma once
// The text tool: typed lines written onto the working picture at a click,
// in a box that grows with the longest line, right to left, aligned to the
// box's left and bottom edges.

#include "core/app_state.h"
#include "platform/imaging/canvas.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

namespace lv::editor {

// The choices of the family list (handed to the font system as written)
// and of the size list, in list order.
const QStringList& textFamilies();
const QList<int>& textSizes();

// What the "Text" page holds when the picture is clicked.
struct TextSettings {
  QStringList lines;                  // the memo's lines
  QString family = QStringLiteral("Arial");
  int size = 12;                      // in picture pixels
  bool bold = false, italic = false, underline = false, strikeOut = false;
  core::Argb colour = 0xFFFFFFFF;     // the font colour panel (white at start)
};

// A memo's text as its lines: none for an empty memo; a final line break
// starts no new line.
QStringList memoLines(const QString& text);

// Family, size and the styles of the four check boxes.
imaging::TextFont textFont(const TextSettings& text);

// The text box for a click at `at`: the longest line's length (at least
// 100) times the size wide, the number of lines times the size high, from 50
// left of and above the click. Sets WKFONTWIDTH and WKFONTHEIGHT.
QRectF textBox(core::AppState& s, const QStringList& lines, int size, QPointF at);

// The press with the text tool: the picture's font, WKFONTWIDTH/HEIGHT and WKRECT.
void pressText(core::AppState& s, imaging::Canvas& canvas, QPointF at, const TextSettings& text);

// The release: the fill colour becomes the font colour and the lines are
// written into `box` in the canvas's font, wrapped at the box's width, right
// to left, aligned to the left and bottom edges. The canvas must be in a scene.
void drawText(imaging::Canvas& canvas, const QRectF& box, const TextSettings& text);

}  // namespace lv::editor
