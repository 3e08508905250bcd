/*
 * Paints a 12 × 5 grid of swatches and maps a click back to one of them. swatchColour is the
 * single source for both painting and hit testing. That makes the outlined swatch exactly the one
 * whose opaque colour equals colour_.
 */
#include "slideshow/colour_picker.h"

#include <QMouseEvent>
#include <QPainter>

namespace lv::slideshow {

namespace {
constexpr int kColumns = 12;
constexpr int kRows = 5;  // four rows of hues, one of greys

QColor swatchColour(int column, int row) {
  // The grey row runs from white to black: 255 × (11 − column) / 11, so column 0 is 255 and column
  // 11 is 0.
  if (row == kRows - 1) return QColor::fromHsv(0, 0, 255 * (kColumns - 1 - column) / (kColumns - 1));
  static const int lightness[] = {200, 150, 100, 50};
  // Hues step by 30° across the columns; the rows darken from lightness 200 down to 50.
  return QColor::fromHsl(360 * column / kColumns, 255, lightness[row]);
}
}  // namespace

ColourPicker::ColourPicker(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(kColumns * 10, kRows * 10);
}

void ColourPicker::setColor(core::Argb colour) {
  colour_ = colour;
  update();
}

QSize ColourPicker::sizeHint() const { return {kColumns * 18, kRows * 18}; }

QRect ColourPicker::swatch(int column, int row) const {
  const int w = width() / kColumns, h = height() / kRows;
  return QRect(column * w, row * h, w, h);
}

core::Argb ColourPicker::colourAt(QPoint pos) const {
  // The max(1) avoids dividing by zero when the widget is smaller than the grid. The clamp sends
  // the leftover pixels at the right and bottom edges to the last column or row.
  const int w = std::max(1, width() / kColumns), h = std::max(1, height() / kRows);
  const int column = std::clamp(pos.x() / w, 0, kColumns - 1);
  const int row = std::clamp(pos.y() / h, 0, kRows - 1);
  return swatchColour(column, row).rgba();
}

void ColourPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const QColor colour = swatchColour(c, r);
      p.fillRect(swatch(c, r), colour);
      if (colour.rgba() == colour_) {
        p.setPen(QPen(colour.lightness() > 128 ? Qt::black : Qt::white, 2));
        p.drawRect(swatch(c, r).adjusted(1, 1, -2, -2));
      }
    }
}

void ColourPicker::mouseReleaseEvent(QMouseEvent* e) {
  // A release outside the widget, or with another button, changes nothing and emits nothing.
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  setColor(colourAt(e->position().toPoint()));
  emit clicked();
}

}  // namespace lv::slideshow
