#pragma once
// A widget that shows one picture, at its own pixel size (aligned as asked),
// stretched over the widget, or fitted into it keeping its proportions.
// Holds the full picture.

#include <QImage>
#include <QWidget>

#include <functional>

namespace lv::ui {

class PictureView : public QWidget {
  Q_OBJECT
 public:
  enum class Fit { OwnSize, Stretch, KeepAspect };

  explicit PictureView(QWidget* parent = nullptr);

  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  void clear() { setImage(QImage()); }
  bool isEmpty() const { return image_.isNull(); }

  Fit fit() const { return fit_; }
  void setFit(Fit fit);
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment a);

  // Scale of the control as drawn (1 = one unit per pixel).
  double scale() const { return scale_; }
  void setScale(double scale);

  QSize sizeHint() const override;

  // Where the picture is drawn, in the control's coordinates.
  QRectF pictureRect() const;
  // A control point as a picture pixel position, and back.
  QPointF toPicture(QPointF control) const;
  QPointF toControl(QPointF picture) const;

  // A smaller stand-in drawn over the picture's place (stretched to it)
  // until the next setImage or clearPreview; image() is left as it is.
  void setPreview(const QImage& preview);
  void clearPreview();
  bool showsPreview() const { return !preview_.isNull(); }

  // Something painted over the picture, such as a rubber band: `paint`
  // gets a painter whose coordinates are picture pixels; `area` (picture
  // pixels) bounds what it paints, so a change repaints only that part.
  // The picture itself is left as it is.
  void setOverlay(std::function<void(QPainter&)> paint, const QRectF& area);
  void clearOverlay();
  bool hasOverlay() const { return bool(overlay_); }

 signals:
  void imageChanged();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Where the picture is drawn, in unscaled control units.
  QRect drawnRect() const;

  // A rectangle of picture pixels as the control's area that shows it.
  QRect controlArea(const QRectF& picture) const;

  QImage image_;
  QImage preview_;
  std::function<void(QPainter&)> overlay_;
  QRectF overlayArea_;
  Fit fit_ = Fit::OwnSize;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  double scale_ = 1.0;
};

}  // namespace lv::ui
