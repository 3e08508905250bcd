#pragma once
// Where drawing left ink on a picture: the pixels that differ from a
// background colour.

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace lv::imaging::test {

inline bool inked(const QImage& img, int x, int y, QRgb background, int tolerance = 0) {
  const QRgb p = img.pixel(x, y);
  return std::abs(qRed(p) - qRed(background)) > tolerance ||
         std::abs(qGreen(p) - qGreen(background)) > tolerance ||
         std::abs(qBlue(p) - qBlue(background)) > tolerance ||
         std::abs(qAlpha(p) - qAlpha(background)) > tolerance;
}

// Bounding box of the pixels that differ from `background` (null if none).
inline QRect inkBounds(const QImage& img, QRgb background, int tolerance = 0) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (inked(img, x, y, background, tolerance)) box |= QRect(x, y, 1, 1);
  return box;
}

inline int inkCount(const QImage& img, QRgb background, const QRect& within = {}) {
  const QRect area = within.isNull() ? img.rect() : within & img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += inked(img, x, y, background);
  return n;
}

inline QImage blank(QSize size, QColor colour = Qt::white) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(colour);
  return img;
}

}  // namespace lv::imaging::test
