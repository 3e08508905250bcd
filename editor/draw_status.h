#pragma once
// Pointer positions on a picture and the status texts of the drawing tools.

#include <QPointF>
#include <QString>

namespace lv::editor {

// The picture pixel a pointer position (in picture pixels) falls in. A
// position a rounding error short of a pixel's edge counts as that pixel.
QPointF pixelOf(QPointF at);

// A number in the format "######": rounded (halves away from zero), no
// separators, nothing at all for 0.
QString wholeNumberText(double v);
// The status text of the pointer: "X x Y".
QString pointerStatus(QPointF at);
// A real number's standard scientific text: a blank or "-", one digit, a
// point, 14 digits, "E", the exponent's sign and four digits
// (" 5.00000000000000E+0000").
QString scientificText(double v);

}  // namespace lv::editor
