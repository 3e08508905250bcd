#pragma once
// TQuikTips1: start-up tips ("StartTip.Txt") or quick tips ("TipHelp.Txt"),
// one at a time, starting at the tip of the current tab.

#include "classic/shell/frame.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lv::classic {

class TQuikTips1 : public QDialog {
  Q_OBJECT
 public:
  TQuikTips1(ClassicFrame& frame, QWidget* parent);
  // Reads the tips file of TipsMode and shows the tip of `tab`.
  void showTips(int tab);
  void step(int by);
  int tipIndex() const { return index_; }
  const QStringList& tips() const { return tips_; }

  QLabel* Memo1;
  QPushButton* PrevBtn;
  QPushButton* NextBtn;
  QPushButton* CloseBtn;
  QCheckBox* CheckBox1;

 private:
  ClassicFrame& frame_;
  QStringList tips_;
  int index_ = 0;
};

}  // namespace lv::classic
