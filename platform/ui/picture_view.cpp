/*
 * Shows one image, or a preview in its place, inside a widget whose drawing is scaled by scale_.
 * drawnRect gives the image's place in unscaled units for the chosen fit, and pictureRect scales
 * it to control coordinates. toPicture, toControl and controlArea map through that rectangle, so
 * overlays and repaint areas follow the same geometry that paintEvent draws.
 */
#include "platform/ui/picture_view.h"

#include <QPainter>
#include <QStyle>

namespace lv::ui {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::setImage(const QImage& image) {
  image_ = image;
  // A new image drops any preview, since the preview stood for the old image.
  preview_ = QImage();
  updateGeometry();
  update();
  emit imageChanged();
}

void PictureView::setFit(Fit fit) {
  if (fit_ == fit) return;
  fit_ = fit;
  update();
}

void PictureView::setAlignment(Qt::Alignment a) {
  alignment_ = a;
  update();
}

void PictureView::setScale(double scale) {
  if (scale <= 0 || scale == scale_) return;
  // Divides out the old scale to get the unscaled size. A 200×100 widget at scale 2 is 100×50, and
  // a new scale of 3 resizes it to 300×150.
  const QSizeF base = QSizeF(size()) / scale_;
  scale_ = scale;
  resize((base * scale_).toSize());
  update();
}

void PictureView::setPreview(const QImage& preview) {
  preview_ = preview;
  update();
}

void PictureView::clearPreview() {
  if (preview_.isNull()) return;
  preview_ = QImage();
  update();
}

void PictureView::setOverlay(std::function<void(QPainter&)> paint, const QRectF& area) {
  const QRect before = controlArea(overlayArea_);
  overlay_ = std::move(paint);
  overlayArea_ = area;
  // Repaints the union of the old and new areas, so the old overlay is erased wherever the new one
  // no longer reaches.
  update(before | controlArea(area));
}

void PictureView::clearOverlay() {
  if (!overlay_) return;
  overlay_ = nullptr;
  // The old area is repainted before it is forgotten.
  update(controlArea(overlayArea_));
  overlayArea_ = QRectF();
}

QRect PictureView::controlArea(const QRectF& picture) const {
  if (picture.isNull() || image_.isNull()) return {};
  const QRectF r(toControl(picture.topLeft()), toControl(picture.bottomRight()));
  // Widened by one pixel each way so that antialiased and rounded edges are repainted too.
  return r.normalized().toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRect PictureView::drawnRect() const {
  const QRect area(QPoint(0, 0), (QSizeF(size()) / scale_).toSize());
  switch (fit_) {
    case Fit::Stretch: return area;
    case Fit::KeepAspect: {
      const QSize fitted = image_.size().scaled(area.size(), Qt::KeepAspectRatio);
      // expandedTo keeps a target of at least 1×1 when the image or widget is too small to fit.
      return QStyle::alignedRect(layoutDirection(), alignment_, fitted.expandedTo(QSize(1, 1)), area);
    }
    case Fit::OwnSize: break;
  }
  return QStyle::alignedRect(layoutDirection(), alignment_, image_.size(), area);
}

QRectF PictureView::pictureRect() const {
  if (image_.isNull()) return {};
  const QRect r = drawnRect();
  return QRectF(QPointF(r.topLeft()) * scale_, QSizeF(r.size()) * scale_);
}

QPointF PictureView::toPicture(QPointF control) const {
  const QRectF r = pictureRect();
  if (r.isEmpty()) return control;
  // With pictureRect at (10, 0, 200, 100) and a 400×200 image, control x 110 maps to (110 - 10) ×
  // 400 / 200 = 200.
  return {(control.x() - r.left()) * image_.width() / r.width(), (control.y() - r.top()) * image_.height() / r.height()};
}

QPointF PictureView::toControl(QPointF picture) const {
  const QRectF r = pictureRect();
  if (image_.isNull() || r.isEmpty()) return picture;
  return {r.left() + picture.x() * r.width() / image_.width(), r.top() + picture.y() * r.height() / image_.height()};
}

QSize PictureView::sizeHint() const { return image_.isNull() ? QSize(100, 100) : image_.size(); }

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.scale(scale_, scale_);
  const QRect target = drawnRect();
  // Only OwnSize without a preview draws pixel for pixel; any stretched drawing uses smooth
  // scaling.
  if (!preview_.isNull() || fit_ != Fit::OwnSize) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, preview_.isNull() ? image_ : preview_);
  } else {
    p.drawImage(target.topLeft(), image_);
  }
  if (overlay_) {
    // The painter is moved and scaled so that one unit is one picture pixel, the coordinates
    // setOverlay promises.
    p.translate(target.topLeft());
    p.scale(double(target.width()) / image_.width(), double(target.height()) / image_.height());
    overlay_(p);
  }
}

}  // namespace lv::ui
