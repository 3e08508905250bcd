#include "platform/ui/picture_view.h"

#include <QPainter>
#include <QStyle>

namespace lv::ui {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::setImage(const QImage& image) {
  image_ = image;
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
  const QSizeF base = QSizeF(size()) / scale_;
  scale_ = scale;
  resize((base * scale_).toSize());
  update();
}

QSize PictureView::sizeHint() const { return image_.isNull() ? QSize(100, 100) : image_.size(); }

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.scale(scale_, scale_);
  const QRect area(QPoint(0, 0), (QSizeF(size()) / scale_).toSize());
  if (fit_ == Fit::Stretch) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, image_);
    return;
  }
  const QRect target = QStyle::alignedRect(layoutDirection(), alignment_, image_.size(), area);
  p.drawImage(target.topLeft(), image_);
}

}  // namespace lv::ui
