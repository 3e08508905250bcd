#pragma once
// The "Cloud / EMail" tab: the message list and reader, and the cloud
// services' tab control.

#include "core/tab.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace lv::mail {

class TabEMail : public core::Tab {
  Q_OBJECT
 public:
  explicit TabEMail(core::Frame& frame, QWidget* parent = nullptr);

  // Start-up: the "View" button shown; the message list's column widths.
  void FormCreate();
  // The stored "From" and "To" texts (an empty text leaves the edit as is).
  void setAddresses(const QString& from, const QString& to);
  void setAlbumNames(const QStringList& names);      // CMBALBUMS2
  void setSlideShowNames(const QStringList& names);  // CMBSLS2

  // Controls (the object name of each is its member name, except where noted).
  QTableWidget* StringGrid4 = nullptr;
  QPlainTextEdit* Memo4 = nullptr;
  QListWidget* ListBox6 = nullptr;
  QLineEdit *MailFromEdit = nullptr, *MailToEdit = nullptr;  // "Edit7", "Edit8"
  QPushButton* ViewBtn = nullptr;
  QTabWidget* TabControl3 = nullptr;
  QComboBox *CMBALBUMS2 = nullptr, *CMBSLS2 = nullptr;
  QRadioButton* RDALBUMCLD = nullptr;

 public slots:
  void TabControl3Change();
};

}  // namespace lv::mail
