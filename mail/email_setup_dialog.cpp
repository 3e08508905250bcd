/*
 * A non-modal dialog that edits the mail account rows one at a time and can make the shown
 * settings the account in use. Each showing opens a fresh table with the account rules and shows
 * its first row by name. showRow fills the controls, user edits set edited_, and writeRow posts
 * the row and then stores or removes the passwords under the row's name. Moving to another row or
 * adding one first saves a changed row without messages, and closing drops whatever was not saved.
 * OK copies the controls, checked but not saved, into the shared MailAccount.
 */
#include "mail/email_setup_dialog.h"

#include "mail/account_schema.h"
#include "platform/secrets/secret_store.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lv::mail {

using ui::named;

namespace {

QLineEdit* edit(QWidget* parent, const char* name, const QString& hint) {
  auto* e = named(new QLineEdit(parent), name);
  e->setToolTip(hint);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = named(new QPushButton(text, parent), name);
  b->setToolTip(hint);
  // Not auto-default, so Return in a field does not press one of these buttons.
  b->setAutoDefault(false);
  return b;
}

void toggleMask(QLineEdit* e) {
  e->setEchoMode(e->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

quint16 portOr(const QString& text, quint16 fallback) {
  bool ok = false;
  const uint n = text.trimmed().toUInt(&ok);
  // Text that is not a number from 1 to 65535 gives the fallback: "0", "70000" and "abc" all do,
  // while " 995 " gives 995.
  return ok && n > 0 && n <= 65535 ? quint16(n) : fallback;
}

}  // namespace

TEMailSet1::TEMailSet1(core::Frame& frame, secrets::SecretStore& store, MailAccount& active, QWidget* parent)
    : QDialog(parent), frame_(frame), store_(store), active_(active) {
  setObjectName("TEMailSet1");
  setWindowTitle("EMail Setup");
  setModal(false);
  resize(376, 348);
  auto* v = new QVBoxLayout(this);
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  auto* pop = new QWidget;
  auto* smtp = new QWidget;
  PageControl1->addTab(pop, "POP 3 Settings");
  PageControl1->addTab(smtp, "SMTP 3 Settings");
  // The pages are built before the connections below because they create most of the controls
  // being connected, GoBtn, EMailBtn and CHKSECURE included.
  buildPop(pop);
  buildSmtp(smtp);
  v->addWidget(PageControl1, 1);

  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  OKBtn = button(this, "OKBtn", "OK", "Select EMail Address to Receive EMail");
  CancelBtn = button(this, "CancelBtn", "Cancel", "Close EMail Setup Window");
  HelpBtn = button(this, "HelpBtn", "Help", "Help with EMail Setup");
  AddBtn = button(this, "AddBtn", "Add", "Add EMail Account ");
  EditBtn = button(this, "EditBtn", "Edit", "Edit EMail Account ");
  SaveBtn = button(this, "SaveBtn", "Save", "Save EMail Account ");
  DeleteBtn = button(this, "DeleteBtn", "Delete", "Delete EMail Account ");
  NextBtn = button(this, "NextBtn", "Next", "Next EMail Account ");
  PriorBtn = button(this, "PriorBtn", "Prior", "Previous EMail Account ");
  for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, DeleteBtn, PriorBtn, NextBtn}) row1->addWidget(b);
  row2->addStretch(1);
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) row2->addWidget(b);
  v->addLayout(row1);
  v->addLayout(row2);

  connect(OKBtn, &QPushButton::clicked, this, &TEMailSet1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TEMailSet1::CancelBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TEMailSet1::HelpBtnClick);
  connect(AddBtn, &QPushButton::clicked, this, &TEMailSet1::AddBtnClick);
  connect(EditBtn, &QPushButton::clicked, this, &TEMailSet1::EditBtnClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TEMailSet1::SaveBtnClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TEMailSet1::DeleteBtnClick);
  connect(NextBtn, &QPushButton::clicked, this, &TEMailSet1::NextBtnClick);
  connect(PriorBtn, &QPushButton::clicked, this, &TEMailSet1::PriorBtnClick);
  connect(GoBtn, &QPushButton::clicked, this, &TEMailSet1::GoBtnClick);
  connect(EMailBtn, &QPushButton::clicked, this, &TEMailSet1::EMailBtnClick);
  connect(PasswordBtn, &QPushButton::clicked, this, [this] { toggleMask(POPPassword); });
  connect(PasswordBtn2, &QPushButton::clicked, this, [this] { toggleMask(SMTPPassword); });
  connect(CHKSECURE, &QCheckBox::clicked, this, &TEMailSet1::CHKSECUREClick);
  connect(POPServer, &QLineEdit::editingFinished, this, [this] {
    // deriveSmtpHost returns empty when the SMTP field already has text, so a host the user typed
    // is never replaced.
    const QString smtp = deriveSmtpHost(POPServer->text(), SMTPServer->text());
    if (smtp.isEmpty()) return;
    SMTPServer->setText(smtp);
    markEdited();
  });
  connect(POPPassword, &QLineEdit::editingFinished, this, [this] {
    // The POP password is copied only into an empty SMTP password field.
    if (SMTPPassword->text().isEmpty() && !POPPassword->text().isEmpty()) {
      SMTPPassword->setText(POPPassword->text());
      markEdited();
    }
  });
  // Every line edit on both pages counts toward edits. textEdited fires only for typing, not for
  // setText, so filling the controls does not mark the row.
  for (QLineEdit* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::textEdited, this, &TEMailSet1::markEdited);
  connect(cboAuthType, &QComboBox::activated, this, &TEMailSet1::markEdited);
}

TEMailSet1::~TEMailSet1() = default;

QString TEMailSet1::providerListUrl() {
  return QStringLiteral("https://en.wikipedia.org/wiki/Comparison_of_webmail_providers");
}

void TEMailSet1::buildPop(QWidget* page) {
  auto* f = new QFormLayout(page);
  AccountName = edit(page, "AccountName", "Enter Name of EMail Account");
  Email = edit(page, "Email", "Enter EMail Address");
  POPServer = edit(page, "POPServer",
                   "Enter EMail Account POP (Receive) Server Address - Click Go to select from list by Carrier");
  POPPort = edit(page, "POPPort", "Logical Port used to receive EMail");
  POPPort->setText("110");
  POPAccount = edit(page, "POPAccount", "Name or EMail Address - must match Carrier User ID");
  POPPassword = edit(page, "POPPassword", "Enter Password - Click Edit button if only changing password");
  POPPassword->setEchoMode(QLineEdit::Password);
  EMailBtn = button(page, "EMailBtn", "EMail", "Add EMail Address to User Account");
  PasswordBtn = button(page, "PasswordBtn", "Password", "Show or Hide Password");
  CHKSECURE = named(new QCheckBox("Use SSL Connection", page), "CHKSECURE");
  CHKSECURE->setToolTip("Use most of the time");
  GoBtn = button(page, "GoBtn", "Go", "Click Go to select from list by Carrier");
  Label12 = named(new QLabel(providerListUrl(), page), "Label12");
  f->addRow("EMail Account Name:", AccountName);
  f->addRow("Your Email Address:", Email);
  auto* host = new QHBoxLayout;
  host->addWidget(POPServer, 1);
  host->addWidget(GoBtn);
  f->addRow("Incoming Mail Server (POP):", host);
  auto* port = new QHBoxLayout;
  port->addWidget(POPPort);
  port->addWidget(CHKSECURE);
  f->addRow("Port:", port);
  auto* user = new QHBoxLayout;
  user->addWidget(POPAccount, 1);
  user->addWidget(EMailBtn);
  f->addRow("User Account:", user);
  auto* pass = new QHBoxLayout;
  pass->addWidget(POPPassword, 1);
  pass->addWidget(PasswordBtn);
  f->addRow("Password:", pass);
  f->addRow(Label12);
}

void TEMailSet1::buildSmtp(QWidget* page) {
  auto* f = new QFormLayout(page);
  SMTPServer = edit(page, "SMTPServer",
                    "Enter EMail Account SMTP (Send) Server Address - Click Go to select from list by Carrier");
  SMTPPort = edit(page, "SMTPPort", "Logical Port used to send EMail");
  SMTPPort->setText("25");
  cboAuthType = named(new QComboBox(page), "cboAuthType");
  cboAuthType->setToolTip("Simple Login used most of the time");
  cboAuthType->addItems({"None", "Simple Login"});
  cboAuthType->setCurrentIndex(1);
  SMTPAccount = edit(page, "SMTPAccount", "EMail Address or User ID that matches carrier email or user id");
  SMTPPassword = edit(page, "SMTPPassword", "Enter Password");
  SMTPPassword->setEchoMode(QLineEdit::Password);
  PasswordBtn2 = button(page, "PasswordBtn2", "Password", "Show or Hide Password");
  Label13 = named(new QLabel(providerListUrl(), page), "Label13");
  f->addRow("Outgoing Mail Server (SMTP):", SMTPServer);
  f->addRow("Port:", SMTPPort);
  f->addRow("Type:", cboAuthType);
  f->addRow("Account:", SMTPAccount);
  auto* pass = new QHBoxLayout;
  pass->addWidget(SMTPPassword, 1);
  pass->addWidget(PasswordBtn2);
  f->addRow("Password:", pass);
  f->addRow(Label13);
}

SetupFields TEMailSet1::fields() const {
  return {AccountName->text(), Email->text(),      POPServer->text(),   POPAccount->text(),
          POPPassword->text(), SMTPServer->text(), SMTPAccount->text(), SMTPPassword->text()};
}

void TEMailSet1::markEdited() {
  // Changes made while showRow fills the controls are not recorded as edits.
  if (!showing_) edited_ = true;
}

void TEMailSet1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TEMailSet1::FormShow() {
  // A table left from an earlier showing is closed first, and unsaved changes in it are lost.
  closeTable();
  table_ = std::make_unique<dataset::Table>(accountSchema());
  installAccountRules(*table_);
  QString error;
  if (!table_->open(frame_.state().rootFile(kAccountFile), &error)) {
    // With no table, every handler that checks table_ does nothing until the next showing.
    table_.reset();
    ui::warn(this, error);
    return;
  }
  dataset::View& v = table_->view();
  v.setOrder("AccountName");
  v.first();
  // An empty file gets a new unsaved row, so there is always a row to show and edit.
  if (v.recordCount() == 0) v.append();
  showRow();
}

void TEMailSet1::showRow() {
  showing_ = true;
  const dataset::View& v = table_->view();
  const bool inserting = v.state() == dataset::View::State::Insert;
  // A new row has no earlier name, so saving it removes no other account's passwords.
  shownName_ = inserting ? QString() : v.text("AccountName");
  AccountName->setText(v.text("AccountName"));
  Email->setText(v.text("EMailAddress"));
  POPServer->setText(v.text("POPServer"));
  // A null port field shows as empty text. A stored value goes through portFromField, so a
  // negative field reads back as a port above 32767.
  POPPort->setText(v.isNull("POPPort") ? QString() : QString::number(portFromField(v.integer("POPPort"))));
  POPAccount->setText(v.text("POPAccount"));
  SMTPServer->setText(v.text("SMTPServer"));
  SMTPPort->setText(v.isNull("SMTPPort") ? QString() : QString::number(portFromField(v.integer("SMTPPort"))));
  SMTPAccount->setText(v.text("SMTPAccount"));
  cboAuthType->setCurrentIndex(v.text("SMTPType") == QLatin1String("None") ? 0 : 1);
  // The row's own passwords (none for a new row).
  const MailAccount stored = loadMailAccount(v, inserting ? nullptr : &store_);
  // For a new row loadMailAccount gets no store, so both password fields are emptied rather than
  // keeping the previous row's passwords.
  POPPassword->setText(stored.popPassword);
  SMTPPassword->setText(stored.smtpPassword);
  // A new row starts unticked. SyncSecureBox then ticks or unticks the box only for port text 995
  // or 110.
  if (inserting) CHKSECURE->setChecked(false);
  SyncSecureBox();
  edited_ = false;
  showing_ = false;
}

void TEMailSet1::SyncSecureBox() {
  // Any other port, such as 143, leaves the box as the user left it.
  if (const std::optional<bool> box = secureBoxForPort(POPPort->text().trimmed())) CHKSECURE->setChecked(*box);
}

void TEMailSet1::CHKSECUREClick() {
  // Ticked gives 995 and 465, unticked gives 110 and 25; both ports are overwritten whatever was
  // typed.
  const Ports p = portsForSecure(CHKSECURE->isChecked());
  POPPort->setText(QString::number(p.pop));
  SMTPPort->setText(QString::number(p.smtp));
  markEdited();
}

bool TEMailSet1::writeRow(bool quiet) {
  // Returns false with no message when the table did not open.
  if (!table_) return false;
  const SetupFields f = fields();
  const QString name = f.accountName.trimmed();
  // In quiet mode a refusal shows nothing and moves no focus; callers saving on the way to another
  // row then cancel the edit.
  auto refuse = [&](const QString& message, QLineEdit* field) {
    if (!quiet) {
      ui::warn(this, message);
      field->setFocus();
    }
    return false;
  };
  if (name.isEmpty()) return refuse("        You must Enter a Name for the EMail Account.", AccountName);
  // Passwords are checked before the row is touched, so an over-long password leaves the file as
  // it was.
  for (QLineEdit* p : {POPPassword, SMTPPassword})
    if (p->text().size() > kMaxPasswordLength)
      return refuse(QStringLiteral("        The Password may have at most %1 characters.").arg(kMaxPasswordLength), p);
  dataset::View& v = table_->view();
  // A browsed row is put into edit state first; a new row is already in insert state.
  if (v.state() == dataset::View::State::Browse && !v.edit()) return refuse(v.lastError(), AccountName);
  QString error;
  // The && chain stops at the first field the table refuses and leaves its message in error. Port
  // text that is not a valid number is written as 110 or 25.
  const bool set = v.setValue("AccountName", name, &error) && v.setValue("EMailAddress", f.email.trimmed(), &error) &&
                   v.setValue("POPServer", f.popServer.trimmed(), &error) &&
                   v.setValue("POPPort", portField(portOr(POPPort->text(), 110)), &error) &&
                   v.setValue("POPAccount", f.popAccount.trimmed(), &error) &&
                   v.setValue("SMTPServer", f.smtpServer.trimmed(), &error) &&
                   v.setValue("SMTPPort", portField(portOr(SMTPPort->text(), 25)), &error) &&
                   v.setValue("SMTPType", cboAuthType->currentText(), &error) &&
                   v.setValue("SMTPAccount", f.smtpAccount.trimmed(), &error);
  // Posting runs the onBeforePost rule, which blanks the password fields and stamps the time. The
  // secrets are written only after the row is in the file.
  if (!set || !v.post(&error)) return refuse(error, AccountName);
  // The passwords follow the row's name; a renamed row leaves none behind.
  if (!shownName_.isEmpty() && shownName_ != name)
    for (bool smtp : {false, true}) store_.remove(passwordKey(shownName_, smtp));
  // An empty field removes the stored password and any other text replaces it. A store error is
  // shown unless quiet, but the row still counts as saved.
  for (bool smtp : {false, true}) {
    const QString password = smtp ? f.smtpPassword : f.popPassword;
    const bool ok = password.isEmpty() ? store_.remove(passwordKey(name, smtp), &error)
                                       : store_.store(passwordKey(name, smtp), password, &error);
    if (!ok && !quiet) ui::warn(this, error);
  }
  // The saved name becomes the one that a later rename or delete works from.
  shownName_ = name;
  edited_ = false;
  return true;
}

void TEMailSet1::SaveBtnClick() { writeRow(false); }

void TEMailSet1::AddBtnClick() {
  if (!table_) return;
  // A changed row is saved quietly. If saving was refused, cancel then drops the edit before the
  // new row is appended.
  if (edited_) writeRow(true);
  table_->view().cancel();
  table_->view().append();
  showRow();
  AccountName->clear();
  Email->setFocus();
}

void TEMailSet1::EditBtnClick() {
  if (!table_) return;
  // Only a browsed row is put into edit state; a row already being edited or inserted is left as
  // it is.
  if (table_->view().state() == dataset::View::State::Browse) table_->view().edit();
  POPServer->setFocus();
}

void TEMailSet1::DeleteBtnClick() {
  if (!table_) return;
  if (!frame_.askMessageWindow("Are You sure You want to Delete the Current Record ?")) return;
  dataset::View& v = table_->view();
  // A new row was never posted, so cancelling it is the whole delete and no secrets are touched.
  if (v.state() == dataset::View::State::Insert) {
    v.cancel();
  } else {
    // Pending edits are dropped so that remove acts on the row as stored.
    v.cancel();
    QString error;
    if (!v.remove(&error)) {
      ui::warn(this, error);
      return;
    }
    // The passwords go with the row, under the name it was shown with rather than any edited name.
    if (!shownName_.isEmpty())
      for (bool smtp : {false, true}) store_.remove(passwordKey(shownName_, smtp));
  }
  // Removing the last row leaves a fresh unsaved row, as when the dialog is shown.
  if (v.recordCount() == 0) v.append();
  showRow();
}

void TEMailSet1::NextBtnClick() { moveTo(&dataset::View::next); }
void TEMailSet1::PriorBtnClick() { moveTo(&dataset::View::prior); }

void TEMailSet1::moveTo(void (dataset::View::*step)()) {
  if (!table_) return;
  if (edited_) writeRow(true);  // a changed row is kept, as when its fields are left
  // step is View::next or View::prior. Whatever writeRow refused is discarded here, so a move
  // never carries a pending edit to another row.
  table_->view().cancel();
  (table_->view().*step)();
  showRow();
}

void TEMailSet1::OKBtnClick() {
  // Only the visible page is checked, chosen by tab index: 0 is the POP 3 page, anything else the
  // SMTP page.
  const SetupPage page = PageControl1->currentIndex() == 0 ? SetupPage::Pop : SetupPage::Smtp;
  if (const std::optional<SetupProblem> p = checkMailSetup(page, fields())) {
    ui::warn(this, p->message);
    // Problem field names match the controls' object names, so this lookup finds the control to
    // focus.
    if (auto* w = findChild<QLineEdit*>(p->field)) w->setFocus();
    return;
  }
  const SetupFields f = fields();
  // The account in use comes from the controls as shown, saved or not; nothing is written to the
  // table or the store here.
  active_.name = f.accountName.trimmed();
  active_.popHost = f.popServer.trimmed();
  active_.popPort = portOr(POPPort->text(), 110);
  active_.popUser = f.popAccount.trimmed();
  active_.popPassword = f.popPassword;
  active_.smtpHost = f.smtpServer.trimmed();
  active_.smtpPort = portOr(SMTPPort->text(), 25);
  active_.smtpUser = f.smtpAccount.trimmed();
  active_.smtpPassword = f.smtpPassword;
  active_.address = f.email.trimmed();
  // The combo's index is the sign-in value: 0 for None, 1 for Simple Login.
  active_.signIn = cboAuthType->currentIndex();
  // The sender address shared through the frame's state follows the new account.
  frame_.state().FROM_EMAIL = active_.address;
  if (onActiveChanged) onActiveChanged();
  close();
}

void TEMailSet1::CancelBtnClick() { close(); }

void TEMailSet1::HelpBtnClick() { frame_.showHelpWindow(); }

void TEMailSet1::GoBtnClick() { ui::urlOpener().open(QUrl(providerListUrl())); }

void TEMailSet1::EMailBtnClick() {
  const QString address = Email->text().trimmed();
  // With no address, the account fields stay as they are.
  if (address.isEmpty()) return;
  POPAccount->setText(address);
  SMTPAccount->setText(address);
  markEdited();
}

void TEMailSet1::closeEvent(QCloseEvent* e) {
  // Closing drops unsaved changes; the next showing reads the file again.
  closeTable();
  QDialog::closeEvent(e);
}

void TEMailSet1::closeTable() {
  if (!table_) return;
  table_->view().cancel();  // what was not saved is dropped
  table_->close();
  table_.reset();
}

}  // namespace lv::mail
