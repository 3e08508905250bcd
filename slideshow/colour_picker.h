#pragma once
// A colour picker of swatches: rows of hues from light to dark and a row of
// greys. A click picks the swatch under the mouse and reports it.

#include "core/app_state.h"

#include <QWidget>

namespace lv::slideshow {

class ColourPicker : public QWidget {
  Q_OBJECT
 public:
  explicit ColourPicker(QWidget* parent = nullptr);

  core::Argb color() const { return colour_; }
  void setColor(core::Argb colour);
  // The colour of the swatch at `pos` (widget coordinates), opaque.
  core::Argb colourAt(QPoint pos) const;
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QRect swatch(int column, int row) const;
  core::Argb colour_ = 0xFF000000;
};

}  // namespace lv::slideshow
