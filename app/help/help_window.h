#pragma once
// The help window: one page of the built-in help at a time, a contents list,
// and "Next"/"Previous" through the contents. It is made once, the first
// time help is asked for, and later only shown again (not modal).

#include "core/app_state.h"
#include "core/file_types.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

class THelpWin1 : public QDialog {
  Q_OBJECT
 public:
  // Sets HELPWIN_FLG and places the window at the main window's top left.
  THelpWin1(AppState& state, QWidget* mainWindow);

  // Shows the page that fits what the user is doing (see helpPageFor),
  // clears the help request flags in `state`, and shows and raises the
  // window. The contents entry of that page, if it has one, is selected.
  void FormShow(AppState& state, MainTab activeTab, bool editSubTabIsEdit);

  // Replaces the page text with the lines of help page `page`.
  void showPage(int page);
  int currentPage() const { return page_; }

  // Controls (the object name of each is its member name).
  QPlainTextEdit* Memo1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* ContentBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* PreviousBtn = nullptr;

 public slots:
  void ContentBtnClick();
  void ListBox1ItemClick(int row);
  void NextBtnClick();
  void PreviousBtnClick();
  void Memo1DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setContentsShown(bool shown);
  void selectEntryOfPage(int page);
  int page_ = 0;
};

// Opens help for the main window `mainWindow` (not null): makes the help
// window on first use, as a child of `mainWindow`, and shows the fitting page.
// Every "Help" button of the program goes through here, after setting its
// own request flag in `state` (FRMOPTIONS_FLG, FRMPRINT_FLG, ...).
THelpWin1& showHelp(QWidget* mainWindow, AppState& state, MainTab activeTab,
                    bool editSubTabIsEdit);

}  // namespace lv::app
