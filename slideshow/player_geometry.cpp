/*
 * Maps the players' layouts, given on a 1600 x 900 reference area, onto the real available area,
 * and computes where a picture goes, its frame rectangles and a solid's turn angle. All of these
 * are plain functions without state. Scaled coordinates and centring offsets round halves to even.
 */
#include "slideshow/player_geometry.h"

#include <QPainter>

#include <cmath>

namespace lv::slideshow {

namespace {

// Places on a 1600 x 900 area.
constexpr QSize kReference(1600, 900);

// Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
int halfEven(double v) { return int(std::nearbyint(v)); }

// Each axis scales separately: on a 1920 x 1080 area sx = sy = 1.2, so {400, 200, 400, 225}
// becomes {480, 240, 480, 270}, offset by the area's corner.
QRect scaled(const QRect& r, const QRect& available) {
  const double sx = double(available.width()) / kReference.width();
  const double sy = double(available.height()) / kReference.height();
  return QRect(available.x() + halfEven(r.x() * sx), available.y() + halfEven(r.y() * sy),
               halfEven(r.width() * sx), halfEven(r.height() * sy));
}

}  // namespace

PlayerPlace flatPlayerPlace(int pcnt, const QRect& available) {
  static const QRect places[] = {{400, 200, 400, 225}, {400, 150, 800, 450},
                                 {200, 80, 1200, 675}, {0, 0, 1600, 900}};
  // Out-of-range choices get an 800 x 800 place at (400, 250); only choice 3 asks to be maximized.
  const QRect r = pcnt >= 0 && pcnt <= 3 ? places[pcnt] : QRect(400, 250, 800, 800);
  return {scaled(r, available), pcnt == 3};
}

PlayerPlace solidPlayerPlace(int pcnt, bool stretch, const QRect& available) {
  // Stretch covers the whole area and is never maximized, whatever pcnt is.
  if (stretch) return {scaled(QRect(0, 0, 1600, 900), available), false};
  static const QRect places[] = {{400, 250, 400, 225}, {400, 250, 800, 450},
                                 {200, 150, 1200, 675}, {0, 50, 800, 800}};
  const QRect r = pcnt >= 0 && pcnt <= 3 ? places[pcnt] : QRect(400, 250, 800, 800);
  return {scaled(r, available), pcnt == 3};
}

QPoint exitButtonPos(QSize window) { return {window.width() - 35, window.height() - 35}; }

QRect pictureRect(QSize window, QSize picture, PictureFit fit) {
  // OwnSize keeps the picture's size even when it is larger than the window, which gives negative
  // offsets.
  if (picture.isEmpty() || fit == PictureFit::Stretch) return QRect(QPoint(0, 0), window);
  QSize s = picture;
  // A 1000 x 500 picture in an 800 x 600 window scales to 800 x 400 and is placed at (0, 100).
  if (fit == PictureFit::Fit) s.scale(window, Qt::KeepAspectRatio);
  return QRect(halfEven((window.width() - s.width()) / 2.0), halfEven((window.height() - s.height()) / 2.0),
               s.width(), s.height());
}

FrameShapes frameShapes(QSize bitmap, int outerWidth) {
  FrameShapes f;
  const int v = outerWidth;
  // With outer width 10 the inner rectangle starts at (10, 10) and is 19 pixels narrower and
  // shorter than the bitmap.
  const int shrink = halfEven(1.9 * v);
  f.outer = QRectF(0, 0, bitmap.width(), bitmap.height());
  f.inner = QRectF(v, v, bitmap.width() - shrink, bitmap.height() - shrink);
  return f;
}

void drawFrames(QImage& picture, const FrameSpec& spec) {
  if (picture.isNull()) return;
  const FrameShapes f = frameShapes(picture.size(), spec.outerWidth);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  if (spec.outerWidth > 0) {
    p.setPen(QPen(QColor::fromRgba(spec.outerColour), spec.outerWidth, Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.drawRect(f.outer);
  }
  if (spec.innerWidth > 0) {
    p.setPen(QPen(QColor::fromRgba(spec.innerColour), spec.innerWidth));
    p.drawRoundedRect(f.inner, f.radius, f.radius);
  }
}

QImage fromForTarget(const QImage& from, QSize targetSize) {
  if (!from.isNull() && from.size() == targetSize) return from;
  QImage empty(targetSize, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  return empty;
}

double turnAngle(qint64 ms) {
  constexpr qint64 turn = 20000;
  // The double modulo keeps negative times in 0..19999: -5000 ms gives 15000, which is 270
  // degrees.
  const qint64 within = ((ms % turn) + turn) % turn;
  return 360.0 * double(within) / double(turn);
}

}  // namespace lv::slideshow
