#pragma once
// "EMail Setup" (TEMailSet1): the mail accounts, one at a time, in the
// dialog's own table object on "EMailCfg.cds" (read again on every showing).
// Passwords go to the secret store, never into the table. "OK" makes the
// shown settings the account in use for this run; "Save" writes the row.

#include "core/frame.h"
#include "mail/accounts.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lv::mail {

class TEMailSet1 : public QDialog {
  Q_OBJECT
 public:
  // `active` is the account in use (written by "OK").
  TEMailSet1(core::Frame& frame, secrets::SecretStore& store, MailAccount& active, QWidget* parent = nullptr);
  ~TEMailSet1() override;

  // The page listing providers' host names that "Go" opens.
  static QString providerListUrl();

  dataset::Table* table() const { return table_.get(); }
  SetupFields fields() const;

  // Controls.
  QTabWidget* PageControl1 = nullptr;
  QLineEdit *AccountName = nullptr, *Email = nullptr, *POPServer = nullptr, *POPPort = nullptr,
            *POPAccount = nullptr, *POPPassword = nullptr;
  QPushButton *EMailBtn = nullptr, *PasswordBtn = nullptr, *GoBtn = nullptr;
  QCheckBox* CHKSECURE = nullptr;
  QLabel *Label12 = nullptr, *Label13 = nullptr;
  QLineEdit *SMTPServer = nullptr, *SMTPPort = nullptr, *SMTPAccount = nullptr, *SMTPPassword = nullptr;
  QComboBox* cboAuthType = nullptr;
  QPushButton* PasswordBtn2 = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *AddBtn = nullptr, *EditBtn = nullptr,
              *SaveBtn = nullptr, *DeleteBtn = nullptr, *NextBtn = nullptr, *PriorBtn = nullptr;

  // Called after "OK" made the shown settings the account in use.
  std::function<void()> onActiveChanged;

 public slots:
  void FormShow();
  void OKBtnClick();
  void SaveBtnClick();
  void AddBtnClick();
  void EditBtnClick();
  void DeleteBtnClick();
  void NextBtnClick();
  void PriorBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();
  void GoBtnClick();
  void EMailBtnClick();
  void CHKSECUREClick();
  void SyncSecureBox();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildPop(QWidget* page);
  void buildSmtp(QWidget* page);
  void showRow();
  void moveTo(void (dataset::View::*step)());
  bool writeRow(bool quiet);
  void closeTable();
  void markEdited();

  core::Frame& frame_;
  secrets::SecretStore& store_;
  MailAccount& active_;
  std::unique_ptr<dataset::Table> table_;
  QString shownName_;  // the name the shown row had when it was shown
  bool edited_ = false;
  bool showing_ = false;  // filling the controls; no edits are recorded
};

}  // namespace lv::mail
