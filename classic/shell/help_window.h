#pragma once
// TMDIChild9, the help window: a help page in a document view with back,
// forward, home and a topic list. Made on demand; closing it stores its
// place in the options and frees it.

#include "classic/shell/frame.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lv::classic {

class DocView;

class TMDIChild9 : public QWidget {
  Q_OBJECT
 public:
  TMDIChild9(ClassicFrame& frame, QWidget* parent);
  // Shows the page in HelpFile (again when it changed) and brings the window forward.
  void showHelpFile();
  void EditIndexChange(const QString& typed);
  void openTopic(int row);

  DocView* WebBrowser1;
  QPushButton* BackBtn;
  QPushButton* FwdBtn;
  QPushButton* HomeBtn;
  QPushButton* FindBtn;
  QWidget* Panel1;
  QLineEdit* Edit1;
  QListWidget* ListBox1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ClassicFrame& frame_;
  QString shown_;
};

}  // namespace lv::classic
