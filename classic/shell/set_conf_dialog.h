#pragma once
// TSetConf1, "Set Lumi Vault Program Colors and Options": the 27 colours
// of "Colors.Ini" and the program options.

#include "classic/shell/frame.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace lv::classic {

class ColorSwatch;

class TSetConf1 : public QDialog {
  Q_OBJECT
 public:
  TSetConf1(ClassicFrame& frame, QWidget* parent);

  // Fills the fields from TGlobals and opens the page ConfigPage names.
  void GetOptions();
  // OK: checks the fields, stores them, applies and writes the colours.
  void OKBtnClick();
  std::array<int, kColorCount> swatchColors() const;
  void setSwatchColor(int line, int classic);  // line 1..27

  QTabWidget* PageControl1;
  QCheckBox* CHKBOLD;
  QCheckBox* CHKGRID;
  QLineEdit* Edit1;  // thumbnail height
  QLineEdit* Edit2;  // thumbnail width
  QComboBox* CMBRES;
  QScrollBar* ScrollBar1;
  QLabel* Label1;    // JPG quality shown
  QLineEdit* Edit3;  // From address
  QLineEdit* Edit4;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QCheckBox* CHKSOURCE;
  QCheckBox* CHKTIPS;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refuse(const QString& text, QWidget* focus);
  ClassicFrame& frame_;
  std::array<ColorSwatch*, kColorCount> swatches_{};
};

}  // namespace lv::classic
