#pragma once
// "Select Favorite File": picks one photo album of the catalog.

#include "platform/dataset/table.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lv::catalog {

class TSelectFile1 : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectFile1(QWidget* parent = nullptr);

  // Lists the photo albums of `catalog` (icon when its file exists).
  void FormShow(const dataset::Table& catalog);
  // The album chosen by the last "Select" (empty when none was).
  QString chosenAlbum() const { return chosen_; }

  QListWidget* ListBox1 = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label1 = nullptr;

 public slots:
  void OKBtnClick();

 private:
  QString chosen_;
};

}  // namespace lv::catalog
