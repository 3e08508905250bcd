#pragma once
// The message window: a question with "OK" and "Cancel". The caller's text
// comes in MESSAGEWIN_MSG; the answer goes back to the caller and is mirrored
// in CANCEL_FLG (false = "OK").

#include "core/app_state.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

class TMessageWin1 : public QDialog {
  Q_OBJECT
 public:
  // `state` must outlive the window.
  explicit TMessageWin1(AppState& state, QWidget* parent = nullptr);

  // Controls (the object name of each is its member name).
  QLabel* Label1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 public slots:
  // Shows MESSAGEWIN_MSG and sets CANCEL_FLG until "OK" clears it; runs each
  // time the window is shown.
  void FormShow();
  void OKBtnClick();
  void CancelBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AppState& state_;
};

// Asks `text` in the message window (modal, through ui::dialogs()) and
// returns true for "OK". Cancel, Escape and the close box answer false.
// MESSAGEWIN_MSG is left at `text` and CANCEL_FLG at the opposite of the
// answer.
bool askMessageWindow(QWidget* parent, AppState& state, const QString& text);

}  // namespace lv::app
