#pragma once
// TGetURL1, "Get Pictures and Multimedia Files on the Internet": a list of
// remembered web addresses ("PictList.Ini") and a field to type one.

#include "classic/shell/frame.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lv::classic {

class TGetURL1 : public QDialog {
  Q_OBJECT
 public:
  TGetURL1(ClassicFrame& frame, QWidget* parent);

  // Opens the address in the field (Enter, OK, double click).
  void OKBtnClick();
  void DeleteBtnClick();
  // Writes a non-empty list back to "PictList.Ini".
  void saveList();
  QStringList addresses() const;

  QLineEdit* Edit1;
  QListWidget* ListBox1;
  QPushButton* OKBtn;
  QPushButton* DeleteBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

 signals:
  // An address to open: the main window loads it.
  void openAddress(const QString& address);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  QString listFile() const;
  ClassicFrame& frame_;
};

}  // namespace lv::classic
