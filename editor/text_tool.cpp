/*
 * Turns the Text page's settings into a font, a box and drawn text. pressText sets the canvas font
 * from the settings and stores the box from textBox in WKRECT, with WKFONTWIDTH and WKFONTHEIGHT
 * set on the way. drawText later writes the lines into whatever box it is given, and memoLines
 * supplies the line list both of them use.
 */
#include "editor/text_tool.h"

#include <algorithm>

namespace lv::editor {

const QStringList& textFamilies() {
  static const QStringList families = {
      "Arial",       "Arial Black", "Botang",       "Book Antiqua", "Calibri",
      "Comic Sans MS", "Courier",   "Courier New",  "Impact",       "Modern",
      "MS Serif",    "MS San Serif", "Papyrus",     "Times New Roman", "Script",
      "Segove UI",   "Small Fonts", "System",       "Tahoma",       "Verdana"};
  return families;
}

const QList<int>& textSizes() {
  static const QList<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 28, 36, 48, 72};
  return sizes;
}

QStringList memoLines(const QString& text) {
  // Carriage returns are dropped so "\r\n" breaks split like "\n". A final break would leave an
  // empty last item from split, which is removed: "ab\r\ncd\r\n" gives "ab", "cd".
  if (text.isEmpty()) return {};
  QString plain = text;
  plain.remove(u'\r');
  QStringList lines = plain.split(u'\n');
  if (plain.endsWith(u'\n')) lines.removeLast();
  return lines;
}

imaging::TextFont textFont(const TextSettings& text) {
  imaging::TextFont f;
  f.family = text.family;
  f.pixelSize = text.size;
  f.bold = text.bold;
  f.italic = text.italic;
  f.underline = text.underline;
  f.strikeOut = text.strikeOut;
  return f;
}

QRectF textBox(core::AppState& s, const QStringList& lines, int size, QPointF at) {
  qsizetype longest = 0;
  for (const QString& line : lines) longest = std::max(longest, line.size());
  // The floor of 100 keeps short text from getting a tiny box. Lines "hello" and "hi" at size 12
  // give longest 100, so the box is 1200 wide and 24 high, spanning from 50 left of and above the
  // click.
  longest = std::max<qsizetype>(longest, 100);
  s.WKFONTWIDTH = float(double(size) * double(longest));
  s.WKFONTHEIGHT = float(double(lines.size()) * size);
  return QRectF(QPointF(at.x() - 50, at.y() - 50), QPointF(at.x() + s.WKFONTWIDTH, at.y() + s.WKFONTHEIGHT));
}

void pressText(core::AppState& s, imaging::Canvas& canvas, QPointF at, const TextSettings& text) {
  canvas.setFont(textFont(text));
  s.WKRECT = textBox(s, text.lines, text.size, at);
}

void drawText(imaging::Canvas& canvas, const QRectF& box, const TextSettings& text) {
  canvas.setFillColor(QColor::fromRgba(text.colour));
  imaging::TextOptions options;
  options.wordWrap = true;
  options.direction = Qt::RightToLeft;
  options.horizontal = Qt::AlignTrailing;  // the left edge, reading right to left
  options.vertical = Qt::AlignBottom;
  // Joining with '\n' keeps the memo's breaks, and wordWrap breaks longer lines again at the box's
  // width.
  canvas.fillText(box, text.lines.join(u'\n'), options);
}

}  // namespace lv::editor
