#pragma once
// An inline colour chooser: a square of saturation (left to right) and
// brightness (top to bottom) for the current hue, a hue strip and an
// opacity strip beside it. A press or drag in one of them sets that part of
// the colour. White and opaque at the start.

#include <QColor>
#include <QWidget>

namespace lv::ui {

class ColorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ColorPanel(QWidget* parent = nullptr);

  QColor color() const;
  // Takes `colour`; a grey keeps the hue the panel had. Emits colorChanged
  // when the colour differs from the one shown.
  void setColor(const QColor& colour);

  // Where the three parts lie, in the panel's coordinates.
  QRect quadRect() const;
  QRect hueRect() const;
  QRect alphaRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void colorChanged(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  enum class Part { None, Quad, Hue, Alpha };
  void pick(QPoint at);
  void change(double hue, double saturation, double value, double alpha);

  double hue_ = 0, saturation_ = 0, value_ = 1, alpha_ = 1;
  Part held_ = Part::None;
};

}  // namespace lv::ui
