#pragma once
// TSetFolder1, "Select List of Folders for Quick Viewing": builds the quick
// folder list ("FldrList.Ini") from folders and filter rows.

#include "classic/shell/frame.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QListView;
class QListWidget;
class QPushButton;
class QTreeView;

namespace lv::classic {

class TSetFolder1 : public QDialog {
  Q_OBJECT
 public:
  TSetFolder1(ClassicFrame& frame, QWidget* parent);

  // Shows the main window's list and filter.
  void FormShow();
  void AddBtnClick();
  void DeleteBtnClick();
  void ClearBtnClick();
  void UpBtnClick();
  void DownBtnClick();
  void OKBtnClick();
  // The tree's current folder (where additions come from).
  void setTreeFolder(const QString& folder);
  QStringList lines() const;

  QTreeView* ShellTreeView1;
  QListView* ShellListView1;
  QComboBox* CMBFILTER;
  QListWidget* ListBox1;
  QPushButton* AddBtn;
  QPushButton* DeleteBtn;
  QPushButton* ClearBtn;
  QPushButton* UpBtn;
  QPushButton* DownBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void move(int by);
  ClassicFrame& frame_;
  QFileSystemModel* treeModel_;
  QFileSystemModel* listModel_;
  bool listUsedLast_ = false;
};

}  // namespace lv::classic
