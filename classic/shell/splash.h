#pragma once
// TLoadForm1: the borderless splash shown while the program starts.

#include <QWidget>

namespace lv::classic {

class TLoadForm1 : public QWidget {
  Q_OBJECT
 public:
  TLoadForm1();
};

}  // namespace lv::classic
