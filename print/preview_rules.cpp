/*
 * Pure preview geometry: each function takes the preview rectangle by value and returns an
 * adjusted copy for the caller to keep.
 */
#include "print/preview_rules.h"

#include <algorithm>

namespace lv::print {

QRect fitPreview(QRect preview, QSize picture, QSize panel) {
  // setHeight and setWidth keep the top-left corner. For example, picture 100x50, preview 200x200
  // and panel 400x300 give a 100x50 preview at (150,125).
  if (picture.height() < preview.height()) preview.setHeight(std::max(kMinPreviewSide, picture.height()));
  if (picture.width() < preview.width()) preview.setWidth(std::max(kMinPreviewSide, picture.width()));
  preview.moveTopLeft(QPoint((panel.width() - preview.width()) / 2,
                             (panel.height() - preview.height()) / 2));
  return preview;
}

QRect horizontalBarMoved(QRect preview, int barWidth, int value, bool size) {
  // The 64-bit product keeps barWidth*value from overflowing. A 300 bar at 50 gives 150.
  const int a = int(qint64(barWidth) * value / 100);
  if (size) preview.setWidth(std::max(kMinPreviewSide, a));
  else preview.moveLeft(a);
  return preview;
}

QRect verticalBarMoved(QRect preview, QSize panel, int barHeight, int value, bool size) {
  // A 200 bar at 50 gives 100 - 25 = 75.
  const int a = int(qint64(barHeight) * value / 100) - 25;
  if (size) preview.setHeight(std::max(kMinPreviewSide, a));
  else preview.moveTop(a);
  if (preview.x() < 12 || preview.x() > panel.width()) preview.moveLeft(20);
  if (preview.y() < 4 || preview.y() > panel.height()) preview.moveTop(44);
  return preview;
}

}  // namespace lv::print
