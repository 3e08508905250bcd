#pragma once
// The getting-started window: a short walk through the program in nine
// pages, shown at start unless the options switch it off.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lv::app {

class TQuikStart1 : public QDialog {
  Q_OBJECT
 public:
  explicit TQuikStart1(QWidget* parent = nullptr);

  // The page shown, 1..kQuickStartPageCount.
  int WkIndex = 1;

  // Controls (the object name of each is its member name).
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

 public slots:
  // Starts again at page 1; runs each time the window is shown.
  void FormShow();
  void NextBtnClick();
  void PrevBtnClick();
  void CloseBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showPage(int page);
};

}  // namespace lv::app
