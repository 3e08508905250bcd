/*
 * The mail tab: a list of message headers from a POP3 mailbox, a reader for one message and its
 * attachments, and composing and sending through SMTP, all for the account in use taken from the
 * frame's account table and the secret store. Only one server call runs at a time: setBusy locks
 * the panel and toolbar and catches Escape application-wide until endCall. A POP3 session stays
 * open after receiving, so selecting a row fetches that message and Delete marks it. closePop ends
 * the session with QUIT, which is when marked messages go. Certificate failures offer to trust the
 * server's certificate and then repeat the call.
 */
#include "mail/mail_tab.h"

#include "mail/certificate_probe.h"
#include "mail/email_setup_dialog.h"
#include "mail/message_viewer.h"
#include "mail/trusted_certificates.h"
#include "platform/mail/address.h"
#include "platform/mail/pop3_client.h"
#include "platform/mail/smtp_client.h"
#include "platform/secrets/secret_store.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lv::mail {

using mailproto::MailError;
using mailproto::Pop3Client;
using mailproto::SmtpClient;
using ui::named;

namespace {

void fill(QComboBox* box, const QStringList& names) {
  // Signals are blocked while the list is replaced, so slots connected to the box are not called
  // for the items added.
  QSignalBlocker guard(box);
  box->clear();
  box->addItems(names);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = named(new QPushButton(text, parent), name);
  b->setToolTip(hint);
  return b;
}

QString listDate(const QDateTime& date) {
  // Shown in local time with the C locale, so month names are English in any language; an invalid
  // date gives empty text.
  return date.isValid() ? QLocale::c().toString(date.toLocalTime(), QStringLiteral("dd MMM yyyy hh:mm:ss"))
                        : QString();
}

// "Name <a@b>" → "a@b"; anything else as it stands.
QString bareAddress(const QString& text) {
  const qsizetype open = text.lastIndexOf('<');
  const qsizetype close = text.lastIndexOf('>');
  if (open >= 0 && close > open) return text.mid(open + 1, close - open - 1).trimmed();
  return text.trimmed();
}

// "name.ext" numbered: "name (2).ext".
QString numbered(const QString& name, int n) {
  // The first copy keeps its name. A dot at position 0 does not count as an extension: ("pic.jpg",
  // 2) gives "pic (2).jpg" and (".cfg", 2) gives ".cfg (2)".
  if (n <= 1) return name;
  const qsizetype dot = name.lastIndexOf('.');
  return dot > 0 ? QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(n).arg(name.mid(dot))
                 : QStringLiteral("%1 (%2)").arg(name).arg(n);
}

}  // namespace

TabEMail::TabEMail(core::Frame& frame, QWidget* parent) : Tab(frame, "TabEMail", parent) {
  auto* v = new QVBoxLayout(this);
  auto* split = named(new QSplitter(Qt::Vertical, this), "Splitter3");
  auto* mail = named(new QWidget(split), "Panel3");
  buildMailPanel(mail);
  TabControl3 = named(new QTabWidget(split), "TabControl3");
  // Only the first of the four tabs gets controls; the others stay empty pages.
  for (const char* name : {"Google", "flickr", "Facebook", "DropBox"}) TabControl3->addTab(new QWidget, name);
  auto* cloud = new QVBoxLayout(TabControl3->widget(0));
  CMBALBUMS2 = named(new QComboBox, "CMBALBUMS2");
  CMBSLS2 = named(new QComboBox, "CMBSLS2");
  cloud->addWidget(CMBSLS2);
  RDALBUMCLD = named(new QRadioButton("Download Selected Album"), "RDALBUMCLD");
  cloud->addWidget(CMBALBUMS2);
  cloud->addWidget(RDALBUMCLD);
  cloud->addStretch(1);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  v->addWidget(split);
  connect(TabControl3, &QTabWidget::currentChanged, this, &TabEMail::TabControl3Change);
}

TabEMail::~TabEMail() {
  // setBusy pushed a wait cursor that endCall would have popped, so a tab destroyed during a call
  // pops it here.
  if (busy()) QApplication::restoreOverrideCursor();
  qApp->removeEventFilter(this);
  if (pop_) pop_->abort();
  if (smtp_) smtp_->abort();
}

void TabEMail::buildMailPanel(QWidget* panel) {
  auto* h = new QHBoxLayout(panel);
  auto* left = new QVBoxLayout;
  StringGrid4 = named(new QTableWidget(0, 3, panel), "StringGrid4");
  StringGrid4->setHorizontalHeaderLabels({"Date", "From", "Subject"});
  StringGrid4->verticalHeader()->hide();
  StringGrid4->setAlternatingRowColors(true);
  StringGrid4->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid4->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid4->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The filter lets the Delete key on the list delete the selected message.
  StringGrid4->installEventFilter(this);
  left->addWidget(StringGrid4, 1);
  auto* modeRow = new QHBoxLayout;
  Label25 = named(new QLabel(" - Receive Mode - ", panel), "Label25");
  AniIndicator1 = named(new QProgressBar(panel), "AniIndicator1");
  // A range of 0 to 0 turns the bar into a moving busy indicator instead of a percentage.
  AniIndicator1->setRange(0, 0);
  AniIndicator1->setMaximumWidth(120);
  AniIndicator1->setTextVisible(false);
  AniIndicator1->setVisible(false);
  DellMsgBtn = button(panel, "DellMsgBtn", "Delete", "Delete Selected EMail Message");
  modeRow->addWidget(Label25, 1);
  modeRow->addWidget(AniIndicator1);
  modeRow->addWidget(DellMsgBtn);
  left->addLayout(modeRow);
  h->addLayout(left, 1);

  auto* reader = new QFormLayout;
  Edit15 = named(new QLineEdit(panel), "Edit15");
  Edit18 = named(new QLineEdit(panel), "Edit18");
  Edit16 = named(new QLineEdit(panel), "Edit16");
  Edit17 = named(new QLineEdit(panel), "Edit17");
  Label24 = named(new QLabel(panel), "Label24");
  Label24->setVisible(false);
  Memo4 = named(new QPlainTextEdit(panel), "Memo4");
  ListBox6 = named(new QListWidget(panel), "ListBox6");
  ListBox6->setMaximumHeight(90);
  reader->addRow("From EMail Address:", Edit15);
  reader->addRow("To EMail Address:", Edit18);
  reader->addRow("Cc:", Edit16);
  reader->addRow("Subject:", Edit17);
  reader->addRow(Label24);
  reader->addRow("Messages:", Memo4);
  reader->addRow("Attachments:", ListBox6);
  auto* buttons = new QHBoxLayout;
  AttachBtn = button(panel, "AttachBtn", "Add", "Add File as Attachment to EMail");
  DellAttBtn = button(panel, "DellAttBtn", "Delete", "Delete File Attachnent from List");
  SaveAttBtn = button(panel, "SaveAttBtn", "Save", "Save File received as attachment to folder");
  ViewBtn = button(panel, "ViewBtn", "View", "View EMail");
  // The attachment buttons stay off until a message with attachments is read or composing starts.
  for (QPushButton* b : {AttachBtn, DellAttBtn, SaveAttBtn}) b->setEnabled(false);
  ViewBtn->setVisible(false);
  for (QPushButton* b : {AttachBtn, DellAttBtn, SaveAttBtn, ViewBtn}) buttons->addWidget(b);
  reader->addRow(buttons);
  h->addLayout(reader, 1);

  connect(StringGrid4, &QTableWidget::itemSelectionChanged, this, &TabEMail::StringGrid4SelChanged);
  connect(DellMsgBtn, &QPushButton::clicked, this, &TabEMail::DeleteMailMessage);
  connect(SaveAttBtn, &QPushButton::clicked, this, &TabEMail::SaveAttachment);
  connect(ListBox6, &QListWidget::itemDoubleClicked, this, &TabEMail::ListBox6DblClick);
  connect(ViewBtn, &QPushButton::clicked, this, &TabEMail::ViewBtnClick);
  connect(AttachBtn, &QPushButton::clicked, this, &TabEMail::AttachBtnClick);
  connect(DellAttBtn, &QPushButton::clicked, this, &TabEMail::DellAttBtnClick);
}

void TabEMail::FormCreate() {
  ViewBtn->setVisible(true);
  StringGrid4->setColumnWidth(0, 100);
  StringGrid4->setColumnWidth(1, 200);
  StringGrid4->setColumnWidth(2, 200);
}

void TabEMail::setAddresses(const QString& from, const QString& to) {
  // Empty arguments leave the fields as they are.
  if (!from.isEmpty()) Edit15->setText(from);
  if (!to.isEmpty()) Edit18->setText(to);
}

void TabEMail::setAlbumNames(const QStringList& names) { fill(CMBALBUMS2, names); }
void TabEMail::setSlideShowNames(const QStringList& names) { fill(CMBSLS2, names); }

void TabEMail::TabControl3Change() {
  // The album radio button is off only on the tab titled "DropBox".
  RDALBUMCLD->setEnabled(TabControl3->tabText(TabControl3->currentIndex()) != "DropBox");
}

void TabEMail::attachToolBar(const ToolBar& b) {
  bar = b;
  connect(bar.MSetUpBtn, &QToolButton::clicked, this, &TabEMail::MSetUpBtnClick);
  connect(bar.MRecvBtn, &QToolButton::clicked, this, &TabEMail::MRecvBtnClick);
  connect(bar.MSendBtn, &QToolButton::clicked, this, &TabEMail::MSendBtnClick);
  connect(bar.MReplyBtn, &QToolButton::clicked, this, &TabEMail::MReplyBtnClick);
  connect(bar.MFrwdBtn, &QToolButton::clicked, this, &TabEMail::MFrwdBtnClick);
  connect(bar.MDeleteBtn, &QToolButton::clicked, this, &TabEMail::DeleteMailMessage);
  connect(bar.CMBEMACCNT, &QComboBox::textActivated, this, &TabEMail::CMBEMACCNTChange);
  // In receive mode ("R") the button starts a new message; in the other modes it sends.
  bar.MSendBtn->setText(state().EMAIL_MODE == QLatin1String("R") ? "New" : "Send");
  bar.MSendBtn->setToolTip("Create New EMail");
  bar.MReplyBtn->setToolTip("Reply to EMail");
  bar.MFrwdBtn->setToolTip("Forward EMail");
}

// ---------------------------------------------------------------- accounts

void TabEMail::setSecretStore(std::unique_ptr<secrets::SecretStore> store) { store_ = std::move(store); }

secrets::SecretStore& TabEMail::secretStore() {
  // Opened on first use under ROOTPATH, unless setSecretStore supplied a store before.
  if (!store_) store_ = secrets::openSecretStore(state().ROOTPATH);
  return *store_;
}

void TabEMail::OpenMailAccounts() {
  dataset::Table& t = frame_.mailAccountTable();
  // The rules are set on the frame's own table, so its new rows and posts get the same defaults
  // and password blanking as the dialog's table.
  installAccountRules(t);
  t.view().setOrder("AccountName");
  // With no rows, the combo is not filled and the account in use stays as it was.
  if (t.rowCount() == 0) return;
  SetEMAccounts();
  t.view().first();
  LoadMailAccount();
}

void TabEMail::SetEMAccounts() {
  if (bar.CMBEMACCNT) fill(bar.CMBEMACCNT, accountNames(frame_.mailAccountTable()));
}

void TabEMail::CMBEMACCNTChange(const QString& name) {
  // An unknown name leaves the account in use unchanged.
  if (frame_.mailAccountTable().view().locate("AccountName", {name})) LoadMailAccount();
}

void TabEMail::LoadMailAccount() {
  // Reads the row the frame's table view is on, with passwords from the store; the sender address
  // shared through the state follows it.
  active_ = loadMailAccount(frame_.mailAccountTable().view(), &secretStore());
  state().FROM_EMAIL = active_.address;
}

void TabEMail::MSetUpBtnClick() {
  // The dialog is made once and kept. It shares active_ and the store by reference, so its OK
  // changes the account this tab uses. The Window flag makes it a separate top-level window.
  if (!TEMailSet1_) {
    TEMailSet1_ = new TEMailSet1(frame_, secretStore(), active_, frame_.dialogParent());
    TEMailSet1_->setWindowFlag(Qt::Window);
  }
  TEMailSet1_->show();
  TEMailSet1_->raise();
  TEMailSet1_->activateWindow();
}

bool TabEMail::ensurePasswords(bool pop) {
  QString& password = pop ? active_.popPassword : active_.smtpPassword;
  // A password already known, whether stored or typed earlier in this run, is used without asking.
  if (!password.isEmpty()) return true;
  const QString prompt = QStringLiteral("Password for %1 (%2):")
                             .arg(pop ? active_.popUser : active_.smtpUser, pop ? active_.popHost : active_.smtpHost);
  // The askPassword hook is used when set, otherwise a masked input dialog. The answer stays in
  // active_ until the account is loaded again, and a cancelled or empty answer stops the call.
  password = askPassword ? askPassword(prompt)
                         : QInputDialog::getText(frame_.dialogParent(), "EMail", prompt, QLineEdit::Password);
  return !password.isEmpty();
}

mailproto::ServerSettings TabEMail::serverSettings(const QString& host, quint16 port) const {
  mailproto::ServerSettings s;
  s.host = host;
  s.port = port;
  s.tls = mailproto::TlsMode::Auto;
  // Certificates the user trusted for this account name are added to the accepted authorities.
  s.extraCaCertificates = trustedCertificates(const_cast<TabEMail*>(this)->state().ROOTPATH, active_.name);
  return s;
}

// ---------------------------------------------------------------- calls

void TabEMail::setToolBarEnabled(bool enabled) {
  // Toolbar pointers that are still null, as before attachToolBar, are skipped.
  for (QWidget* w : std::initializer_list<QWidget*>{bar.MSetUpBtn, bar.MRecvBtn, bar.MSendBtn, bar.MReplyBtn,
                                                    bar.MFrwdBtn, bar.MDeleteBtn, bar.CMBEMACCNT})
    if (w) w->setEnabled(enabled);
}

void TabEMail::setBusy(Operation op) {
  operation_ = op;
  // Each setBusy pushes one override cursor and each endCall pops one, so the two have to pair.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AniIndicator1->setVisible(true);
  findChild<QWidget*>("Panel3")->setEnabled(false);
  AniIndicator1->setEnabled(true);
  setToolBarEnabled(false);
  // Filtering the whole application lets Escape cancel the call from whichever widget has focus.
  qApp->installEventFilter(this);
}

void TabEMail::endCall(bool ok, const QString& message) {
  // A second endCall for the same call does nothing, so the cursor is never popped twice.
  if (!busy()) return;
  operation_ = Operation::None;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  AniIndicator1->setVisible(false);
  findChild<QWidget*>("Panel3")->setEnabled(true);
  setToolBarEnabled(true);
  // The message, if there is one, is shown after the tab is unlocked.
  if (!message.isEmpty()) ui::warn(frame_.dialogParent(), message);
  emit callEnded(ok);
}

void TabEMail::cancelCall() {
  if (!busy()) return;
  // The SMTP client is only aborted and kept for the next send. The POP3 session is dropped, so
  // reading messages needs Receive again.
  if (operation_ == Operation::Send) {
    if (smtp_) smtp_->abort();
  } else if (pop_) {
    pop_->abort();
    pop_->deleteLater();
  }
  endCall(false);
}

bool TabEMail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape is taken only during a call, and Delete only when it reaches the message list.
    if (busy() && key == Qt::Key_Escape) {
      cancelCall();
      return true;
    }
    if (watched == StringGrid4 && key == Qt::Key_Delete) {
      DeleteMailMessage();
      return true;
    }
  }
  return Tab::eventFilter(watched, event);
}

void TabEMail::closePop() {
  if (!pop_) return;
  Pop3Client* old = pop_;
  pop_ = nullptr;
  // The old client's signals no longer reach this tab, so its late results cannot fill the list of
  // a new session.
  disconnect(old, nullptr, this, nullptr);
  // A client that is not connected has no session to end and is deleted at once.
  if (!old->isConnected()) {
    old->deleteLater();
    return;
  }
  // QUIT makes the server remove the messages marked for deletion.
  connect(old, &Pop3Client::finished, old, &QObject::deleteLater);
  connect(old, &Pop3Client::failed, old, &QObject::deleteLater);
  // The client deletes itself once QUIT finishes or fails.
  old->quit();
}

void TabEMail::offerTrust(MailProtocol protocol, const QString& host, quint16 port, const MailError& error,
                          const std::function<void()>& retry) {
  // The probe is tied to this tab, so the question is never asked after the tab is gone.
  probeCertificate(this, protocol, host, port, [this, error, retry](const QList<QSslCertificate>& chain) {
    QWidget* parent = frame_.dialogParent();
    // With no chain, or no account name to file the trust under, only the original error is shown.
    if (chain.isEmpty() || active_.name.isEmpty()) return ui::warn(parent, error.message);
    // The top of the chain the server sent: its own certificate when it is
    // self-signed, else the authority that signed it.
    const QSslCertificate& c = chain.last();
    const QString question = QStringLiteral("%1\n\n%2\n\nDo You want to trust this certificate for the EMail Account %3?")
                                 .arg(error.message, describeCertificate(c), active_.name);
    if (!ui::askYesNo(parent, question)) return;
    QString failure;
    // Once the certificate is stored, the whole call is made again, and serverSettings now
    // includes the certificate.
    if (!trustCertificate(state().ROOTPATH, active_.name, c, &failure)) return ui::warn(parent, failure);
    retry();
  });
}

// ---------------------------------------------------------------- receiving

void TabEMail::MRecvBtnClick() {
  // A plain receive is neither a reply nor a forward.
  state().REPLYFORWRD_FLG.clear();
  ReceiveMail();
}

void TabEMail::ReceiveMail() {
  if (busy()) return;
  for (QPushButton* b : {AttachBtn, DellAttBtn, SaveAttBtn}) b->setEnabled(false);
  FMsgCount = 0;
  if (active_.popHost.isEmpty()) {
    ui::warn(frame_.dialogParent(), "Please Select or Set Up an EMail Account first.");
    return;
  }
  // The password is asked for before any client is made; a refusal leaves the earlier session
  // open.
  if (!ensurePasswords(true)) return;
  // The earlier session ends first, so that its deletions are done before
  // the new one counts the messages.
  Pop3Client* previous = pop_;
  // closePop clears pop_, so the old client is kept aside in previous to wait for its QUIT.
  closePop();
  auto* c = new Pop3Client(this);
  pop_ = c;
  connect(c, &Pop3Client::statReceived, this, &TabEMail::onStat);
  connect(c, &Pop3Client::headersReceived, this, &TabEMail::onHeaders);
  connect(c, &Pop3Client::messageReceived, this, &TabEMail::onMessage);
  connect(c, &Pop3Client::failed, this, &TabEMail::onPopFailed);
  connect(c, &Pop3Client::commandFailed, this,
          [this](Pop3Client::Command command, int number, const MailError& e) {
            // A failed TOP counts as a header received and leaves that row blank, so the list
            // still completes.
            if (command == Pop3Client::Command::Top) {
              if (--headersDue_ == 0) endCall(true);
            } else if (command == Pop3Client::Command::Retrieve) {
              clearReader();
              endCall(false, QStringLiteral("Message %1 could not be read.\n%2").arg(number).arg(e.message));
            } else if (command == Pop3Client::Command::Delete) {
              // A failed delete only warns; no call is waiting on it.
              ui::warn(frame_.dialogParent(),
                       QStringLiteral("Message %1 could not be deleted.\n%2").arg(number).arg(e.message));
            }
          });
  setBusy(Operation::Receive);
  mailproto::Pop3Settings s;
  s.server = serverSettings(active_.popHost, active_.popPort);
  s.user = active_.popUser;
  s.password = active_.popPassword;
  // The commands are issued in this order: connect with the settings, NOOP, then STAT, whose
  // answer starts the header requests.
  auto start = [c, s] {
    c->connectToServer(s);
    c->noop();
    c->stat();
  };
  // The new session waits for the old one's QUIT to finish or fail. With c as context, it does not
  // start if c is deleted first.
  if (previous && previous->isConnected()) {
    connect(previous, &Pop3Client::finished, c, start);
    connect(previous, &Pop3Client::failed, c, start);
  } else {
    start();
  }
}

void TabEMail::onStat(int count, qint64 bytes) {
  FMsgCount = count;
  // Sizes are kept in whole kilobytes: 5000 bytes gives 4.
  FMailBoxSize = int(bytes / 1024);
  {
    // Signals are blocked so that resizing the list does not fetch a message.
    QSignalBlocker guard(StringGrid4);
    StringGrid4->setRowCount(0);  // an empty mailbox empties the list
    StringGrid4->setRowCount(count);
  }
  clearReader();
  // Each TOP answer or TOP failure counts this down, and the call ends at zero.
  headersDue_ = count;
  if (count == 0) {
    endCall(true);
    return;
  }
  // Message numbers run from 1 to count, and TOP with 0 lines asks for headers only.
  for (int n = 1; n <= count; ++n) pop_->top(n, 0);
}

void TabEMail::onHeaders(int number, const QByteArray& headers) {
  const mailproto::ParsedMessage m = mailproto::parseHeaders(headers);
  const QStringList cells = {listDate(m.date), m.from, m.subject};
  // Message n fills row n-1, with signals blocked so that filling cells does not fetch a message.
  QSignalBlocker guard(StringGrid4);
  for (int c = 0; c < 3; ++c) StringGrid4->setItem(number - 1, c, new QTableWidgetItem(cells[c]));
  if (--headersDue_ == 0) endCall(true);
}

void TabEMail::onPopFailed(const MailError& error) {
  // The failed client is dropped in every case, so a new session is needed afterwards.
  if (pop_) pop_->deleteLater();
  pop_ = nullptr;
  // A certificate failure while receiving ends the call without a message and asks about trust
  // instead; answering yes runs ReceiveMail again.
  if (error.kind == MailError::Kind::Certificate && operation_ == Operation::Receive) {
    endCall(false);
    offerTrust(MailProtocol::Pop3, active_.popHost, active_.popPort, error, [this] { ReceiveMail(); });
    return;
  }
  if (operation_ == Operation::Fetch) clearReader();
  // A failure during any other operation, or while idle, shows nothing.
  if (operation_ == Operation::Receive || operation_ == Operation::Fetch) endCall(false, error.message);
}

void TabEMail::StringGrid4SelChanged() {
  const int row = StringGrid4->currentRow();
  // Nothing is fetched during a call, with no current row, or when the selection was cleared.
  if (busy() || row < 0 || StringGrid4->selectedItems().isEmpty()) return;
  SaveAttBtn->setEnabled(false);
  if (!pop_ || !pop_->isConnected()) {
    clearReader();
    ui::warn(frame_.dialogParent(),
             QStringLiteral("Message %1 could not be read: the connection to the mail server is closed. "
                            "Press Receive to connect again.")
                 .arg(row + 1));
    return;
  }
  setBusy(Operation::Fetch);
  // Row r is message r+1 of the session the list came from.
  pop_->retrieve(row + 1);
}

void TabEMail::clearReader() {
  // The shown message and the attachment entries are reset together with the reader fields.
  shown_ = {};
  entries_.clear();
  ListBox6->clear();
  Memo4->clear();
  for (QLineEdit* e : {Edit15, Edit16, Edit17, Edit18}) e->clear();
  Label24->setVisible(false);
  SaveAttBtn->setEnabled(false);
}

void TabEMail::onMessage(int number, const QByteArray& raw) {
  mailproto::ParsedMessage m = mailproto::parseMessage(raw);
  if (!m.ok()) {
    clearReader();
    endCall(false, QStringLiteral("Message %1 could not be read.\n%2").arg(number).arg(m.error));
    return;
  }
  shown_ = std::move(m);
  Memo4->setPlainText(shown_.text);
  Edit16->setText(shown_.cc);
  entries_.clear();
  // Received attachments become entries with local false, and their data stays in memory until
  // saved.
  for (const mailproto::Attachment& a : shown_.attachments) entries_ << Entry{false, QString(), a};
  showEntries();
  SaveAttBtn->setEnabled(!entries_.isEmpty());
  Edit15->setText(shown_.from);
  Edit18->setText(shown_.to);
  Edit17->setText(shown_.subject);
  Label24->setText(listDate(shown_.date));
  Label24->setVisible(true);
  // The call ends before the question below, so the tab is unlocked while it shows.
  endCall(true);
  // A message whose single attachment is named exactly "Transfer.Zip" offers to save it. Row 0 is
  // selected first because saveSelected saves the current row.
  if (entries_.size() == 1 && entries_[0].data.fileName == QLatin1String("Transfer.Zip")) {
    const QString question = QStringLiteral("Do You want to Add this Photo Album just Sent to your Favorites?\n\nFrom: %1")
                                 .arg(shown_.from);
    if (ui::askYesNo(frame_.dialogParent(), question)) {
      ListBox6->setCurrentRow(0);
      SaveAttachment();
    }
  }
}

void TabEMail::showEntries() {
  ListBox6->clear();
  // Local files show their path, received ones their file name.
  for (const Entry& e : entries_) ListBox6->addItem(e.local ? e.path : e.data.fileName);
}

void TabEMail::DeleteMailMessage() {
  const int row = StringGrid4->currentRow();
  // Needs an open session; the row stays in the list after it is marked.
  if (busy() || row < 0 || !pop_ || !pop_->isConnected()) return;
  pop_->remove(row + 1);  // the server removes it when the session ends
}

QStringList TabEMail::saveSelected(QString* error) {
  const int i = ListBox6->currentRow();
  if (i < 0 || i >= entries_.size()) return {};
  // A local file is already on disk, so its path is returned and nothing is written.
  if (entries_[i].local) return {entries_[i].path};
  const QString dir = state().rootFile("EMailAttm");
  QDir().mkpath(dir);
  const QString name = entries_[i].data.fileName;
  QStringList saved;
  int n = 0;
  // Every received attachment with the same file name is saved, numbered in order: three "a.jpg"
  // give "a.jpg", "a (2).jpg" and "a (3).jpg", replacing files of those names.
  for (const Entry& e : entries_) {
    if (e.local || e.data.fileName != name) continue;
    // The name is a bare file name already; checked again before it becomes a path.
    const QString path = QDir(dir).filePath(numbered(mailproto::safeAttachmentName(name), ++n));
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and commits by replacing the target, so a failed write
    // leaves any existing file whole. Saving stops at the first failure and returns the paths
    // saved so far.
    if (!f.open(QIODevice::WriteOnly) || f.write(e.data.data) != e.data.data.size() || !f.commit()) {
      if (error) *error = QStringLiteral("%1 could not be saved.").arg(QDir::toNativeSeparators(path));
      return saved;
    }
    saved << path;
  }
  return saved;
}

void TabEMail::SaveAttachment() {
  QString error;
  saveSelected(&error);
  if (!error.isEmpty()) ui::warn(frame_.dialogParent(), error);
}

void TabEMail::ListBox6DblClick() {
  QString error;
  const QStringList saved = saveSelected(&error);
  if (!error.isEmpty()) ui::warn(frame_.dialogParent(), error);
  if (saved.isEmpty()) return;
  // Pending edits in the frame are checked before the first saved file is opened as a picture.
  frame_.ChkSaveEdits();
  if (!frame_.showPictureInEditor(saved.first()))
    ui::warn(frame_.dialogParent(),
             QStringLiteral("%1 could not be opened as a picture.").arg(QDir::toNativeSeparators(saved.first())));
}

void TabEMail::ViewBtnClick() {
  // HTML is shown only when the last text part is HTML and the memo still holds the message text;
  // an edited memo is shown as plain text.
  const bool html = !shown_.texts.isEmpty() && shown_.texts.last().contentType == QLatin1String("text/html") &&
                    Memo4->toPlainText() == shown_.text;
  showMessageViewer(frame_.dialogParent(), Edit17->text(), Memo4->toPlainText(), html);
}

// ---------------------------------------------------------------- composing

void TabEMail::setMode(const QString& mode, const QString& buttonText, const QString& label) {
  // Modes used here: "R" for receiving, "N" for composing, "S" for just sent.
  state().EMAIL_MODE = mode;
  if (bar.MSendBtn) bar.MSendBtn->setText(buttonText);
  Label25->setText(label);
}

void TabEMail::startNew() {
  state().REPLYFORWRD_FLG.clear();
  setMode("N", "Send", " - Compose New - ");
  AttachBtn->setEnabled(true);
  DellAttBtn->setEnabled(true);
  Edit15->setText(state().FROM_EMAIL);
  for (QLineEdit* e : {Edit16, Edit17, Edit18}) e->clear();
  Memo4->clear();
  // To addresses stored in the frame fill the field when there are any.
  const QString to = frame_.storedToAddresses();
  if (!to.isEmpty()) Edit18->setText(to);
  Edit18->setFocus();
}

void TabEMail::MSendBtnClick() {
  if (busy()) return;
  const QString mode = state().EMAIL_MODE;
  if (mode == QLatin1String("R")) {
    startNew();
  } else if (mode == QLatin1String("N")) {
    SendMail();  // the mode changes once the server took the message
  } else {
    // After a sent message, the button returns the tab to receive mode, and the label shows
    // today's date in the user's short format.
    if (mode == QLatin1String("S")) {
      state().REPLYFORWRD_FLG.clear();
      setMode("R", "New", " - Receive Mode - ");
      Label24->setText(QLocale().toString(ui::clock().now().date(), QLocale::ShortFormat));
    }
    Label25->repaint();
  }
}

void TabEMail::MReplyBtnClick() {
  if (busy()) return;
  // From and To are filled from the shown message in any mode; everything after this happens only
  // in receive mode.
  Edit15->setText(shown_.to);
  // Reply-To wins over From, and either one is cut down to its bare address.
  Edit18->setText(bareAddress(shown_.replyTo.isEmpty() ? shown_.from : shown_.replyTo));
  if (state().EMAIL_MODE != QLatin1String("R")) return;
  setMode("N", "Send", " - Compose Reply - ");
  state().REPLYFORWRD_FLG = "R";
  // A reply carries none of the received attachments.
  entries_.clear();
  showEntries();
  AttachBtn->setEnabled(true);
  DellAttBtn->setEnabled(true);
  Memo4->setFocus();
}

void TabEMail::MFrwdBtnClick() {
  if (busy() || state().EMAIL_MODE != QLatin1String("R")) return;
  Edit18->setText(bareAddress(shown_.from));
  setMode("N", "Send", " - Forward Message - ");
  state().REPLYFORWRD_FLG = "F";
  AttachBtn->setEnabled(true);
  DellAttBtn->setEnabled(true);
  Edit18->setFocus();  // the received attachments stay and go with it
}

void TabEMail::AttachBtnClick() {
  ui::FileRequest r;
  r.caption = "Add File as Attachment to EMail";
  r.filters = {"All Files (*)"};
  const ui::FileChoice c = ui::dialogs().openFiles(frame_.dialogParent(), r, false);
  if (c.accepted()) attach(c.paths);
}

void TabEMail::attach(const QStringList& paths) {
  for (const QString& p : paths) {
    // Stored as absolute paths and read only when the message is sent.
    entries_ << Entry{true, QFileInfo(p).absoluteFilePath(), {}};
    ListBox6->addItem(entries_.last().path);
  }
}

void TabEMail::DellAttBtnClick() {
  const int i = ListBox6->currentRow();
  if (i < 0 || i >= entries_.size()) return;
  // entries_ and the list rows stay in step, so one index removes from both.
  entries_.removeAt(i);
  delete ListBox6->takeItem(i);
}

void TabEMail::SendMail() {
  if (busy()) return;
  mailproto::OutgoingMessage m;
  // From and Reply-To both come from the shared sender address, not from the From field.
  m.fromAddress = state().FROM_EMAIL;
  m.replyTo = state().FROM_EMAIL;
  m.to = mailproto::splitAddressList(Edit18->text());
  m.cc = mailproto::splitAddressList(Edit16->text());
  m.subject = Edit17->text();
  m.text = Memo4->toPlainText();
  QMimeDatabase types;
  for (const Entry& e : entries_) {
    // Received attachments, kept when forwarding, go out with their in-memory data.
    if (!e.local) {
      m.attachments << e.data;
      continue;
    }
    QFile f(e.path);
    // One unreadable file stops the send before anything is built.
    if (!f.open(QIODevice::ReadOnly)) {
      ui::warn(frame_.dialogParent(),
               QStringLiteral("The attachment %1 could not be read.").arg(QDir::toNativeSeparators(e.path)));
      return;
    }
    m.attachments << mailproto::Attachment{QFileInfo(e.path).fileName(), types.mimeTypeForFile(e.path).name(),
                                           f.readAll()};
  }
  // The message is built before the account is checked, so errors in the message show first.
  const mailproto::BuiltMessage built = mailproto::buildMessage(m);
  if (!built.ok()) {
    ui::warn(frame_.dialogParent(), built.error);
    return;
  }
  if (active_.smtpHost.isEmpty()) {
    ui::warn(frame_.dialogParent(), "Please Select or Set Up an EMail Account first.");
    return;
  }
  // With sign-in 0 the message is sent without asking for a password.
  if (active_.signIn == 1 && !ensurePasswords(false)) return;
  // The POP3 session ends before sending, which also carries out its pending deletions.
  closePop();
  // The SMTP client and its handlers are made once and reused for every send.
  if (!smtp_) {
    smtp_ = new SmtpClient(this);
    connect(smtp_, &SmtpClient::sent, this, &TabEMail::afterSent);
    connect(smtp_, &SmtpClient::failed, this, [this](const MailError& e) {
      // Other failures end the call with their message. A certificate failure leads to the trust
      // question and, on yes, to SendMail again with the fields as they then stand.
      if (e.kind != MailError::Kind::Certificate) return endCall(false, e.message);
      endCall(false);
      offerTrust(MailProtocol::Smtp, active_.smtpHost, active_.smtpPort, e, [this] { SendMail(); });
    });
  }
  mailproto::SmtpSettings s;
  s.server = serverSettings(active_.smtpHost, active_.smtpPort);
  s.auth = active_.signIn == 0 ? mailproto::SmtpAuth::None : mailproto::SmtpAuth::Any;
  s.user = active_.smtpUser;
  s.password = active_.smtpPassword;
  setBusy(Operation::Send);
  // The envelope recipients are the To and Cc addresses together.
  smtp_->send(s, {m.fromAddress, m.to + m.cc}, built.bytes);
}

void TabEMail::afterSent() {
  endCall(true);
  // Replies and forwards go back to receive mode. A new message goes to "S", where the button's
  // next press returns to receive mode.
  const QString kind = state().REPLYFORWRD_FLG;
  if (kind == QLatin1String("R")) setMode("R", "New", " - Reply Message Sent - ");
  else if (kind == QLatin1String("F")) setMode("R", "New", " - Forward Message Sent - ");
  else setMode("S", "Send", " - New Message Sent - ");
}

}  // namespace lv::mail
