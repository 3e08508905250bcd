/*
 * Keeps the latest frame and paints it either whole and centred with its aspect ratio kept, or
 * stretched over the widget, filling any uncovered area black. setFrame stores the image and asks
 * for a repaint, calling updateGeometry only when the frame's size changes, because sizeHint
 * follows that size. frameRect gives the rectangle that paintEvent draws into.
 */
#include "platform/media/video_view.h"

#include <QPainter>

namespace lv::media {

VideoView::VideoView(QWidget* parent) : QWidget(parent) {
  // paintEvent covers every pixel, with either a black fill or bars plus the image, so Qt need not
  // clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VideoView::setSizeMode(SizeMode mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  update();
}

void VideoView::setFrame(const QImage& frame) {
  // Compared before the assignment, because afterwards both sizes would be equal.
  const bool resized = frame.size() != frame_.size();
  frame_ = frame;
  if (resized) updateGeometry();
  update();
}

QRect VideoView::frameRect() const {
  if (frame_.isNull() || mode_ == SizeMode::Fill) return rect();
  const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
  // Centres the fitted size. For example, a 1920x1080 frame in a 400x300 widget fits to 400x225,
  // so the top edge is (300-225)/2 = 37 with integer division.
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QSize VideoView::sizeHint() const {
  return frame_.isNull() ? QSize(320, 240) : frame_.size();
}

void VideoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (frame_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  const QRect target = frameRect();
  if (target != rect()) {
    // Bars only where the frame does not cover.
    QRegion bars(rect());
    bars -= target;
    for (const QRect& r : bars) p.fillRect(r, Qt::black);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, frame_);
}

}  // namespace lv::media
