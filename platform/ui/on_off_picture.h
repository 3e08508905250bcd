#pragma once
// A small picture that shows whether a switch is on: a lit bulb or a dark
// one, drawn in code. It sits inside the switch's button and lets the
// button's clicks through.

#include <QLabel>
#include <QPixmap>

namespace lv::ui {

class OnOffPicture : public QLabel {
  Q_OBJECT
 public:
  explicit OnOffPicture(QWidget* parent = nullptr);

  bool isOn() const { return on_; }
  void setOn(bool on);

  // The two pictures (the same pixmap every time).
  static const QPixmap& bulb(bool on);

 private:
  bool on_ = false;
};

}  // namespace lv::ui
