#pragma once
// TAbout1: the about box.

#include "classic/shell/frame.h"

#include <QDialog>

namespace lv::classic {

class TAbout1 : public QDialog {
  Q_OBJECT
 public:
  TAbout1(ClassicFrame& frame, QWidget* parent);
};

}  // namespace lv::classic
