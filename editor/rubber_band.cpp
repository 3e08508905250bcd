/*
 * Derives the band's repaint area from its pen width and paints its outline with
 * `imaging::paintOutline`.
 */
#include "editor/rubber_band.h"

namespace lv::editor {

QRectF RubberBand::area() const {
  const double m = width / 2 + 1;
  return figure.rect.normalized().adjusted(-m, -m, m + 1, m + 1);
}

void RubberBand::paint(QPainter& painter) const { imaging::paintOutline(painter, figure, colour, width); }

}  // namespace lv::editor
