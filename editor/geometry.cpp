/*
 * Free functions for the editor's picture geometry, built on `QTransform`, `QPainter` and
 * `QImage`: rotation onto a bounding box, mirroring, letterboxed resizing, and the digit parsing
 * and ratio arithmetic behind the size fields. No state is shared, and each function returns a new
 * value.
 */
#include "editor/geometry.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace lv::editor {

QSize rotatedSize(QSize size, double degrees) {
  // `mapRect` gives the axis-aligned box of the turned rectangle. For example, 100x50 at 30
  // degrees gives about 111.6x93.3, which truncates to 111x93.
  const QRectF box = QTransform().rotate(degrees).mapRect(QRectF(QPointF(0, 0), QSizeF(size)));
  // A tiny epsilon keeps 90 degrees at exactly h x w despite rounding of sin/cos.
  return QSize(int(box.width() + 1e-6), int(box.height() + 1e-6));
}

QImage rotatePicture(const QImage& picture, double degrees) {
  // Null pictures and zero turns both return a copy (a null copy for a null picture).
  if (picture.isNull() || degrees == 0) return picture.copy();
  // `fmod` is also 0 for -90, 180 and 270, so every multiple of 90 takes the lossless path.
  if (std::fmod(degrees, 90.0) == 0) {
    // Quarter turns move pixels without resampling: lossless.
    return picture.transformed(QTransform().rotate(degrees), Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const QSize out = rotatedSize(picture.size(), degrees);
  QImage result(out, QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  QPainter p(&result);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The painter moves to the output centre, turns, then shifts back by half the source, so the
  // source centre lands on the output centre.
  p.translate(out.width() / 2.0, out.height() / 2.0);
  p.rotate(degrees);
  p.translate(-picture.width() / 2.0, -picture.height() / 2.0);
  p.drawImage(QPointF(0, 0), picture);
  return result;
}

QImage flipPicture(const QImage& picture, bool topToBottom) {
  return picture.mirrored(!topToBottom, topToBottom);
}

QImage fitIntoSize(const QImage& picture, int width, int height) {
  // The qint64 product cannot overflow int. For example, 20000x20000 is 400,000,000 pixels, which
  // is over the limit and gives null.
  if (picture.isNull() || width < 1 || height < 1 || qint64(width) * height > kMaxResizePixels)
    return {};
  QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
  // Allocation of a size within the limit can still fail, which gives a null image.
  if (result.isNull()) return {};
  result.fill(Qt::transparent);
  // For example, 400x200 into 300x300 scales to 300x150 and is drawn at offset (0,75).
  const QSize scaled = picture.size().scaled(width, height, Qt::KeepAspectRatio);
  QPainter p(&result);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(QPoint((width - scaled.width()) / 2, (height - scaled.height()) / 2), scaled),
              picture);
  return result;
}

int leadingInt(const QString& text) {
  qint64 v = 0;
  // Digits are read after surrounding spaces are trimmed and stop at the first non-digit, so
  // "12px" gives 12 and "-5" gives 0. Clamping at each step keeps the value within int.
  for (QChar c : text.trimmed()) {
    if (!c.isDigit()) break;
    v = std::min<qint64>(v * 10 + c.digitValue(), 1'000'000'000);
  }
  return int(v);
}

int coupledWidth(int typedHeight, int w, int h) {
  if (w == 0 || h == 0) return -1;
  // For example, a typed height of 300 for a 4000x3000 picture gives round(300 x 1.3333) = 400.
  const float ratio = float(w) / float(h);
  return int(std::lround(double(typedHeight) * ratio));
}

int coupledHeight(int typedWidth, int w, int h) {
  if (w == 0 || h == 0) return -1;
  // For example, a typed width of 400 for a 4000x3000 picture gives round(400 x 0.75) = 300.
  const float ratio = float(h) / float(w);
  return int(std::lround(double(typedWidth) * ratio));
}

}  // namespace lv::editor
