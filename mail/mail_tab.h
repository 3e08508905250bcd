#pragma once
// The "Cloud / EMail" tab: the message list and reader of the account in use
// (POP3), the composer and its modes (SMTP), the accounts' selector and
// set-up dialog, and the cloud services' tab control.
//
// Every call to a server runs from the event loop: meanwhile the mail
// controls are disabled, the wait cursor and AniIndicator1 show, and Esc
// cancels. A failure shows the mail layer's message.

#include "core/tab.h"
#include "mail/accounts.h"
#include "platform/mail/mime.h"

#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace lv::mailproto {
class Pop3Client;
class SmtpClient;
struct MailError;
struct ServerSettings;
}
namespace lv::secrets {
class SecretStore;
}

namespace lv::mail {

class TEMailSet1;
enum class MailProtocol;

class TabEMail : public core::Tab {
  Q_OBJECT
 public:
  explicit TabEMail(core::Frame& frame, QWidget* parent = nullptr);
  ~TabEMail() override;

  // Start-up: the "View" button shown; the message list's column widths.
  void FormCreate();
  // The stored "From" and "To" texts (an empty text leaves the edit as is).
  void setAddresses(const QString& from, const QString& to);
  void setAlbumNames(const QStringList& names);      // CMBALBUMS2
  void setSlideShowNames(const QStringList& names);  // CMBSLS2

  // The mail tool bar of the main window, handed over once; the tab connects
  // its buttons and fills the selector.
  struct ToolBar {
    QToolButton *MSetUpBtn = nullptr, *MRecvBtn = nullptr, *MSendBtn = nullptr, *MReplyBtn = nullptr,
                *MFrwdBtn = nullptr, *MDeleteBtn = nullptr;
    QComboBox* CMBEMACCNT = nullptr;
  };
  void attachToolBar(const ToolBar& bar);

  // Accounts. The secret store is opened on the working folder by
  // OpenMailAccounts unless one was set before.
  void setSecretStore(std::unique_ptr<secrets::SecretStore> store);
  secrets::SecretStore& secretStore();
  void OpenMailAccounts();
  void SetEMAccounts();
  void CMBEMACCNTChange(const QString& name);
  void LoadMailAccount();  // the account table's current row
  const MailAccount& activeAccount() const { return active_; }
  TEMailSet1* setupDialog() const { return TEMailSet1_; }
  // Asks for a password the account has none stored for; empty: cancelled.
  std::function<QString(const QString& prompt)> askPassword;

  // Files added to the mail being composed (editor "Send", batch "Send").
  void attach(const QStringList& paths);

  bool busy() const { return operation_ != Operation::None; }
  int FMsgCount = 0;
  int FMailBoxSize = 0;  // kilobytes

  // Controls (the object name of each is its member name).
  QTableWidget* StringGrid4 = nullptr;
  QLineEdit *Edit15 = nullptr, *Edit18 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr;
  QPlainTextEdit* Memo4 = nullptr;
  QListWidget* ListBox6 = nullptr;
  QLabel *Label24 = nullptr, *Label25 = nullptr;
  QProgressBar* AniIndicator1 = nullptr;
  QPushButton *AttachBtn = nullptr, *DellAttBtn = nullptr, *SaveAttBtn = nullptr, *ViewBtn = nullptr,
              *DellMsgBtn = nullptr;
  QTabWidget* TabControl3 = nullptr;
  QComboBox *CMBALBUMS2 = nullptr, *CMBSLS2 = nullptr;
  QRadioButton* RDALBUMCLD = nullptr;
  ToolBar bar;

 public slots:
  void TabControl3Change();
  void MSetUpBtnClick();
  void MRecvBtnClick();
  void ReceiveMail();
  void StringGrid4SelChanged();
  void DeleteMailMessage();
  void SaveAttachment();
  void ListBox6DblClick();
  void ViewBtnClick();
  void MSendBtnClick();
  void MReplyBtnClick();
  void MFrwdBtnClick();
  void AttachBtnClick();
  void DellAttBtnClick();
  void SendMail();
  void cancelCall();  // Esc while a call runs

 signals:
  // A call to a server ended (for tests and the status line).
  void callEnded(bool ok);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Operation { None, Receive, Fetch, Send };
  // One entry of ListBox6: a file attached from disk, or bytes of a
  // received message.
  struct Entry {
    bool local = false;
    QString path;  // local file
    mailproto::Attachment data;
  };
  void buildMailPanel(QWidget* panel);
  void setBusy(Operation op);
  void setToolBarEnabled(bool enabled);
  void endCall(bool ok, const QString& message = {});
  void closePop();
  bool ensurePasswords(bool pop);
  mailproto::ServerSettings serverSettings(const QString& host, quint16 port) const;
  void onStat(int count, qint64 bytes);
  void onHeaders(int number, const QByteArray& headers);
  void onMessage(int number, const QByteArray& raw);
  void onPopFailed(const mailproto::MailError& error);
  // After a certificate failed verification: shows who it names and its
  // fingerprint, and on "Yes" trusts it for the account and calls `retry`.
  void offerTrust(MailProtocol protocol, const QString& host, quint16 port, const mailproto::MailError& error,
                  const std::function<void()>& retry);
  void clearReader();
  void showEntries();
  void setMode(const QString& mode, const QString& button, const QString& label);
  void startNew();
  void afterSent();
  QStringList saveSelected(QString* error);

  std::unique_ptr<secrets::SecretStore> store_;
  MailAccount active_;
  TEMailSet1* TEMailSet1_ = nullptr;
  QPointer<mailproto::Pop3Client> pop_;
  QPointer<mailproto::SmtpClient> smtp_;
  Operation operation_ = Operation::None;
  int headersDue_ = 0;
  mailproto::ParsedMessage shown_;  // the message last shown
  QList<Entry> entries_;            // what ListBox6 lists
};

}  // namespace lv::mail
