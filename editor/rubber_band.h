#pragma once
// The outline of a figure being dragged, shown over a picture's view until
// the release draws it (or, on the merge source, the area's frame).

#include "platform/imaging/canvas.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace lv::editor {

struct RubberBand {
  imaging::Figure figure;  // in picture pixels
  QColor colour;
  double width = 1;
  // The part of the picture the band covers, pen included.
  QRectF area() const;
  // Paints the band with a painter whose coordinates are picture pixels,
  // on the same pixels the release would draw it on.
  void paint(QPainter& painter) const;
};

}  // namespace lv::editor
