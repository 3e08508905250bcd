#pragma once
// "Group Maintenance": the list of group names that classify catalog rows.

#include "platform/dataset/table.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lv::catalog {

class TGroup1 : public QDialog {
  Q_OBJECT
 public:
  // `catalog` is asked whether a group is in use; `groupList` is the
  // organizer's group selector, refreshed on every (re)open.
  TGroup1(dataset::Table& catalog, QComboBox* groupList, QWidget* parent = nullptr);

  // Opens (or creates) the groups file and refreshes the grid and the list.
  bool OpenDataFile(const QString& path, QString* error = nullptr);
  dataset::Table& groups() { return groups_; }

  QTableWidget* Grid1 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton *AddBtn = nullptr, *EdtBtn = nullptr, *SavBtn = nullptr, *DeltBtn = nullptr;

 public slots:
  void AddBtnClick();
  void EdtBtnClick();
  void SavBtnClick();
  void DeltBtnClick();

 private:
  void fillGrid();
  void showCurrent();
  dataset::Table groups_;
  dataset::Table& catalog_;
  QComboBox* groupList_;
  QString path_;
};

}  // namespace lv::catalog
