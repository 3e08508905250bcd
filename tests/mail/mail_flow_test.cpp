// The "Cloud / EMail" tab against real servers on loopback (dovecot and a
// private postfix, see tests/support/mail_servers.h): composing and sending,
// receiving, reading, saving attachments, deleting, and what a hostile
// message must not do.
#include "mail/mail_tab.h"
#include "mail/message_viewer.h"
#include "mail/trusted_certificates.h"
#include "platform/mail/mime.h"
#include "platform/secrets/secret_store.h"

#include "tests/support/fake_frame.h"
#include "tests/support/mail_servers.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

using namespace lv;

namespace {

// Upper bound, in milliseconds, for every wait in this file on a tab call, a delivery or a dialog;
// a wait that runs out fails the test and prints the server logs where given.
constexpr int kCallMs = 30000;

// Builds a 24x16 PNG of one colour in memory; tests compare a saved attachment against a second
// call, so they rely on the encoder giving the same bytes for the same image.
QByteArray pngBytes() {
  QImage img(24, 16, QImage::Format_RGB32);
  img.fill(qRgb(10, 120, 200));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return png;
}

// 3000 bytes from the shifted product, where char keeps only the low byte: for i = 1, 7919 >> 3 is
// 989, stored as 989 - 768 = 221. A 7-byte tail follows: a line holding only a dot, which SMTP
// reads as end of data, then a NUL and a dot. The explicit length keeps the NUL that a C-string
// append would stop at.
QByteArray binaryBlob() {
  QByteArray b;
  for (int i = 0; i < 3000; ++i) b.append(char((i * 7919) >> 3));
  b.append("\r\n.\r\n\0.", 7);
  return b;
}

// Lists every file below dir, hidden ones included, as sorted paths relative to dir, so two
// snapshots can be compared to find what a step added.
QStringList filesUnder(const QString& dir) {
  QStringList out;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
  out.sort();
  return out;
}

class MailFlow : public lv::test::RootTest {
 protected:
  void SetUp() override {
    const QString error = test::mailServerStartError();
    // A failed ASSERT in SetUp ends the test before its body, with the servers' start error as the
    // message.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Clearing the mailbox makes counts such as waitDelivered(1) and the grid's row count start
    // from zero in every test.
    servers().clearMailbox();
    frame = std::make_unique<test::FakeFrame>(root.path());
    frame->active = core::MainTab::CloudEMail;
    tab = std::make_unique<mail::TabEMail>(*frame);
    // The store sits on the same root that addAccount writes to, so the passwords stored there are
    // the ones the tab reads.
    tab->setSecretStore(std::make_unique<secrets::SealedFileStore>(root.path()));
    tab->attachToolBar({&setUp, &receive, &send, &reply, &forward, &remove, &selector});
    // The default prompt counts its calls and answers with an empty string; an empty answer makes
    // the tab refuse the call, as the stored-password test shows, and tests that use stored
    // passwords check the count stays zero.
    tab->askPassword = [this](const QString&) {
      ++passwordAsked;
      return QString();
    };
    // The account row and its secrets exist before the account table is opened and the form is
    // created.
    addAccount("Test", servers().smtpPort, "Simple Login", true);
    tab->OpenMailAccounts();
    tab->FormCreate();
  }
  void TearDown() override {
    // What the tab showed the user, for a failing test.
    if (HasFailure()) std::printf("messages: %s\n", dialogs.messageTexts().join(" | ").toUtf8().constData());
  }
  test::MailServers& servers() { return test::mailServers(); }

  // Appends an account row pointing POP and SMTP at the loopback servers and stores the server
  // password under both keys passwordKey gives for the name, with false and with true. Only with
  // trusted set is the servers' certificate recorded for this account name; otherwise the tab has
  // to ask about it.
  void addAccount(const QString& name, quint16 smtpPort, const QString& signIn, bool trusted) {
    dataset::View& v = frame->mailAccountTable().view();
    // An ASSERT in a void helper returns only from the helper, so the calling test runs on after a
    // failure here.
    ASSERT_TRUE(v.append());
    v.setValue("AccountName", name);
    v.setValue("POPServer", servers().host());
    v.setValue("POPPort", mail::portField(servers().pop3Port));
    v.setValue("POPAccount", servers().user());
    v.setValue("EMailAddress", servers().address());
    v.setValue("SMTPServer", servers().host());
    v.setValue("SMTPPort", mail::portField(smtpPort));
    v.setValue("SMTPType", signIn);
    v.setValue("SMTPAccount", servers().user());
    ASSERT_TRUE(v.post());
    secrets::SealedFileStore store(root.path());
    ASSERT_TRUE(store.store(mail::passwordKey(name, false), servers().password()));
    ASSERT_TRUE(store.store(mail::passwordKey(name, true), servers().password()));
    if (trusted) {
      ASSERT_TRUE(mail::trustCertificate(root.path(), name, servers().certificate));
    }
  }

  // Runs one call of the tab to its end; true when it succeeded.
  bool call(const std::function<void()>& start) {
    // The spy is made before start runs, so a callEnded emitted synchronously inside start is
    // still counted.
    QSignalSpy ended(tab.get(), &mail::TabEMail::callEnded);
    start();
    if (!tab->busy() && ended.isEmpty()) return false;  // refused before any call
    // A signal already caught, as after an immediate failure, skips the wait; otherwise it waits
    // up to kCallMs and prints the server logs if none arrives.
    EXPECT_TRUE(ended.count() > 0 || ended.wait(kCallMs)) << servers().logs().toStdString();
    EXPECT_FALSE(tab->busy());
    // The result is the first argument of the first callEnded; with no signal at all it is false.
    return !ended.isEmpty() && ended.first().first().toBool();
  }
  // In receive mode the send button reads "New", so the first click opens a new message; To,
  // Subject and memo are then filled.
  void compose(const QString& to, const QString& subject, const QString& text) {
    send.click();
    tab->Edit18->setText(to);
    tab->Edit17->setText(subject);
    tab->Memo4->setPlainText(text);
  }
  bool receiveAll() { return call([&] { receive.click(); }); }
  // Selecting a row fetches and shows that message, which is itself a call of the tab.
  bool showRow(int row) {
    return call([&] { tab->StringGrid4->selectRow(row); });
  }
  // Waits for exactly `files` stored messages, so one extra delivery makes the wait run out rather
  // than pass.
  void waitDelivered(int files) {
    ASSERT_TRUE(test::waitUntil([&] { return servers().mailFiles().size() == files; }, kCallMs))
        << servers().logs().toStdString();
  }
  // Returns the full path of a file written under outbox in the root, ready to attach.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(root.write("outbox/" + name, bytes));
    return root.file("outbox/" + name);
  }

  // Records the text of each message the tab shows and hands out the answers queued with answer().
  test::ScriptedDialogs dialogs;
  std::unique_ptr<test::FakeFrame> frame;
  std::unique_ptr<mail::TabEMail> tab;
  QToolButton setUp, receive, send, reply, forward, remove;
  QComboBox selector;
  int passwordAsked = 0;
};

TEST_F(MailFlow, NewSendNewThenReceiveShowsTheMessageAndSavesItsAttachments) {
  EXPECT_EQ(tab->Label25->text(), " - Receive Mode - ");
  EXPECT_EQ(send.text(), "New");
  const QString png = writeFile("photo.png", pngBytes());
  const QString blob = writeFile("data.bin", binaryBlob());
  const QString dropped = writeFile("dropped.txt", "not to be sent");
  // The subject's non-ASCII letters must survive header encoding, and the lone-dot line and the
  // line starting with a dot must survive SMTP transfer unchanged.
  compose(servers().address(), QString::fromUtf8("Grüße"), "Line one\n.\n.x\nLast line");
  EXPECT_EQ(frame->state().EMAIL_MODE, "N");
  EXPECT_EQ(send.text(), "Send");
  EXPECT_EQ(tab->Label25->text(), " - Compose New - ");
  EXPECT_EQ(tab->Edit15->text(), servers().address());
  EXPECT_TRUE(tab->AttachBtn->isEnabled());
  // Row 1 is dropped.txt; deleting it leaves photo.png and data.bin in that order, which the
  // received list checks.
  tab->attach({png, dropped, blob});
  tab->ListBox6->setCurrentRow(1);
  tab->DellAttBtn->click();
  ASSERT_EQ(tab->ListBox6->count(), 2);

  ASSERT_TRUE(call([&] { send.click(); }));
  EXPECT_EQ(frame->state().EMAIL_MODE, "S");
  EXPECT_EQ(tab->Label25->text(), " - New Message Sent - ");
  // After a new message is sent the tab waits in mode "S"; this second click takes it back to
  // receive mode.
  send.click();
  EXPECT_EQ(frame->state().EMAIL_MODE, "R");
  EXPECT_EQ(send.text(), "New");
  EXPECT_EQ(tab->Label25->text(), " - Receive Mode - ");
  waitDelivered(1);
  // The stored passwords were used, so the prompt was never shown.
  EXPECT_EQ(passwordAsked, 0);

  ASSERT_TRUE(receiveAll());
  EXPECT_EQ(tab->FMsgCount, 1);
  ASSERT_EQ(tab->StringGrid4->rowCount(), 1);
  // The date column is a two-digit day, a three-letter month, a four-digit year and a time with
  // seconds.
  EXPECT_TRUE(QRegularExpression("^\\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d$")
                  .match(tab->StringGrid4->item(0, 0)->text())
                  .hasMatch())
      << tab->StringGrid4->item(0, 0)->text().toStdString();
  EXPECT_TRUE(tab->StringGrid4->item(0, 1)->text().contains(servers().address()));
  EXPECT_EQ(tab->StringGrid4->item(0, 2)->text(), QString::fromUtf8("Grüße"));

  ASSERT_TRUE(showRow(0));
  EXPECT_EQ(tab->Memo4->toPlainText(), "Line one\n.\n.x\nLast line");
  EXPECT_EQ(tab->Edit17->text(), QString::fromUtf8("Grüße"));
  EXPECT_FALSE(tab->Label24->isHidden());
  ASSERT_EQ(tab->ListBox6->count(), 2);
  EXPECT_EQ(tab->ListBox6->item(0)->text(), "photo.png");
  EXPECT_EQ(tab->ListBox6->item(1)->text(), "data.bin");
  EXPECT_TRUE(tab->SaveAttBtn->isEnabled());
  tab->ListBox6->setCurrentRow(1);
  // Saves the selected part into EMailAttm under the root; the byte comparison proves the NUL and
  // the dot line came back intact.
  tab->SaveAttBtn->click();
  EXPECT_EQ(root.read("EMailAttm/data.bin"), binaryBlob());

  // Double click saves the picture and hands it to the editor.
  tab->ListBox6->setCurrentRow(0);
  // The signal is emitted directly, so the double-click handler runs without real mouse input.
  emit tab->ListBox6->itemDoubleClicked(tab->ListBox6->item(0));
  EXPECT_EQ(root.read("EMailAttm/photo.png"), pngBytes());
  EXPECT_TRUE(frame->calls.contains("ChkSaveEdits"));
  EXPECT_EQ(frame->active, core::MainTab::Edit);
}

TEST_F(MailFlow, ReplyKeepsTheSubjectAndEndsInReceiveModeForwardSendsTheAttachments) {
  // Built and delivered straight into the mailbox, without the tab's send path, so the reply
  // starts from a known message with one attachment.
  mailproto::OutgoingMessage m;
  m.fromAddress = servers().address();
  m.to = {servers().address()};
  m.subject = "Holiday";
  m.text = "first part";
  m.attachments = {{"beach.png", "image/png", pngBytes()}};
  ASSERT_TRUE(servers().deliver(mailproto::buildMessage(m).bytes));
  ASSERT_TRUE(receiveAll());
  ASSERT_TRUE(showRow(0));

  // A reply addresses the sender, keeps the subject without any prefix and carries no attachment.
  reply.click();
  EXPECT_EQ(frame->state().EMAIL_MODE, "N");
  EXPECT_EQ(tab->Label25->text(), " - Compose Reply - ");
  EXPECT_EQ(tab->Edit18->text(), servers().address());
  EXPECT_EQ(tab->Edit17->text(), "Holiday");
  EXPECT_EQ(tab->ListBox6->count(), 0);
  tab->Memo4->setPlainText("my answer");
  ASSERT_TRUE(call([&] { send.click(); }));
  // Unlike a new message, a sent reply goes straight back to mode "R" with no second click.
  EXPECT_EQ(frame->state().EMAIL_MODE, "R");
  EXPECT_EQ(send.text(), "New");
  EXPECT_EQ(tab->Label25->text(), " - Reply Message Sent - ");
  waitDelivered(2);

  ASSERT_TRUE(receiveAll());
  ASSERT_EQ(tab->StringGrid4->rowCount(), 2);
  ASSERT_TRUE(showRow(0));
  // Row 0 is the original "Holiday" mail, so forwarding it carries its single picture.
  forward.click();
  EXPECT_EQ(tab->Label25->text(), " - Forward Message - ");
  EXPECT_EQ(tab->ListBox6->count(), 1);
  tab->Memo4->setPlainText("see the picture");
  ASSERT_TRUE(call([&] { send.click(); }));
  EXPECT_EQ(tab->Label25->text(), " - Forward Message Sent - ");
  waitDelivered(3);

  ASSERT_TRUE(receiveAll());
  ASSERT_EQ(tab->StringGrid4->rowCount(), 3);
  // Rows follow delivery order: 0 the original, 1 the reply, 2 the forward.
  ASSERT_TRUE(showRow(1));  // the reply: no attachment, only the memo
  EXPECT_EQ(tab->Edit17->text(), "Holiday");
  EXPECT_EQ(tab->Memo4->toPlainText().trimmed(), "my answer");
  EXPECT_EQ(tab->ListBox6->count(), 0);
  ASSERT_TRUE(showRow(2));  // the forward carries the picture on
  EXPECT_EQ(tab->Memo4->toPlainText().trimmed(), "see the picture");
  ASSERT_EQ(tab->ListBox6->count(), 1);
  EXPECT_EQ(tab->ListBox6->item(0)->text(), "beach.png");
}

TEST_F(MailFlow, NewAfterATwoPartMailSendsOnlyTheMemoAndARefusedSendKeepsTheDraft) {
  // Both parts are plain text; the viewer shows only the second, so the first must never reach an
  // outgoing mail.
  const QByteArray twoParts =
      "From: Bob <bob@example.org>\r\nTo: alice@localhost\r\nSubject: two parts\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
      "private first part\r\n--b\r\nContent-Type: text/plain\r\n\r\nsecond part\r\n--b--\r\n";
  ASSERT_TRUE(servers().deliver(twoParts));
  ASSERT_TRUE(receiveAll());
  ASSERT_TRUE(showRow(0));
  EXPECT_EQ(tab->Memo4->toPlainText(), "second part");

  // Not signed in, the server refuses a recipient it would have to relay to.
  frame->mailAccountTable().view().first();
  frame->mailAccountTable().view().edit();
  frame->mailAccountTable().view().setValue("SMTPType", "None");
  ASSERT_TRUE(frame->mailAccountTable().view().post());
  tab->LoadMailAccount();
  compose("someone@example.org", "refused", "the memo only");
  // Queues the answer for the error message the refused send shows.
  dialogs.answer(ui::Button::Ok);
  EXPECT_FALSE(call([&] { send.click(); }));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(frame->state().EMAIL_MODE, "N");
  EXPECT_EQ(send.text(), "Send");
  EXPECT_EQ(tab->Memo4->toPlainText(), "the memo only");
  EXPECT_EQ(tab->Edit17->text(), "refused");

  // Signed in again, the same draft goes out.
  frame->mailAccountTable().view().edit();
  frame->mailAccountTable().view().setValue("SMTPType", "Simple Login");
  ASSERT_TRUE(frame->mailAccountTable().view().post());
  tab->LoadMailAccount();
  // Only the recipient changes, to one the server accepts; the subject and memo are still the
  // refused draft's.
  tab->Edit18->setText(servers().address());
  ASSERT_TRUE(call([&] { send.click(); }));
  waitDelivered(2);
  ASSERT_TRUE(receiveAll());
  ASSERT_TRUE(showRow(1));
  EXPECT_EQ(tab->Memo4->toPlainText().trimmed(), "the memo only");
  // Latin-1 maps each byte to one character, so the text search works on the raw stored messages
  // whatever their encoding.
  QStringList raw;
  for (const QString& f : servers().mailFiles()) {
    QFile file(f);
    file.open(QIODevice::ReadOnly);
    raw << QString::fromLatin1(file.readAll());
  }
  EXPECT_EQ(raw.filter("private first part").size(), 1);  // only the received one
}

TEST_F(MailFlow, DeleteThenReceiveListsOneFewerAndAnEmptyMailboxEmptiesTheList) {
  for (const char* subject : {"one", "two"}) {
    mailproto::OutgoingMessage m;
    m.fromAddress = servers().address();
    m.to = {servers().address()};
    m.subject = subject;
    m.text = "x";
    ASSERT_TRUE(servers().deliver(mailproto::buildMessage(m).bytes));
  }
  ASSERT_TRUE(receiveAll());
  ASSERT_EQ(tab->StringGrid4->rowCount(), 2);
  ASSERT_TRUE(showRow(0));
  // Deleting the shown message and receiving again lists only the other one.
  tab->DellMsgBtn->click();
  ASSERT_TRUE(receiveAll());
  ASSERT_EQ(tab->StringGrid4->rowCount(), 1);
  EXPECT_EQ(tab->StringGrid4->item(0, 2)->text(), "two");
  ASSERT_TRUE(showRow(0));
  // The Delete key on the grid removes the shown message as the button does.
  QTest::keyClick(tab->StringGrid4, Qt::Key_Delete);
  ASSERT_TRUE(receiveAll());
  // An empty mailbox clears the grid, the count and the memo.
  EXPECT_EQ(tab->StringGrid4->rowCount(), 0);
  EXPECT_EQ(tab->FMsgCount, 0);
  EXPECT_EQ(tab->Memo4->toPlainText(), "");
}

TEST_F(MailFlow, HostileAttachmentNamesStayInsideTheAttachmentFolder) {
  QByteArray raw =
      "From: x@example.org\r\nTo: alice@localhost\r\nSubject: names\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nhi\r\n";
  // Eight names: a parent-relative path, an absolute path, backslashes, a bare "..", an empty
  // name, one holding CR LF, and the same name twice.
  const char* names[] = {"../../Options.cds", "/etc/x", "a\\\\b", "..", "", "evil\r\n name.txt", "same.txt",
                         "same.txt"};
  int i = 0;
  for (const char* n : names) {
    // A space after each CR LF folds the header onto a continuation line instead of ending it;
    // each part carries "payload N", counting from 1, so a saved file can be matched to its part.
    raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" +
           QByteArray(n).replace("\r\n", "\r\n ") + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           QByteArray("payload ").append(QByteArray::number(++i)).toBase64() + "\r\n";
  }
  raw += "--b--\r\n";
  ASSERT_TRUE(servers().deliver(raw));
  // Snapshot of the root before receiving, so anything written by receiving or saving can be told
  // apart.
  const QStringList before = filesUnder(root.path());
  ASSERT_TRUE(receiveAll());
  ASSERT_TRUE(showRow(0));
  ASSERT_EQ(tab->ListBox6->count(), 8);
  for (int row = 0; row < tab->ListBox6->count(); ++row) {
    const QString shown = tab->ListBox6->item(row)->text();
    EXPECT_FALSE(shown.contains('/') || shown.contains('\\') || shown == ".." || shown.isEmpty() ||
                 shown.contains('\n'))
        << shown.toStdString();
    tab->ListBox6->setCurrentRow(row);
    tab->SaveAttBtn->click();
  }
  QStringList added = filesUnder(root.path());
  // Removes files that were there before; each remaining one must lie under EMailAttm.
  for (const QString& f : before) added.removeOne(f);
  for (const QString& f : added) EXPECT_TRUE(f.startsWith("EMailAttm/")) << f.toStdString();
  // Part 7 keeps the name "same.txt"; part 8, with the same name, gets " (2)" before the extension
  // instead of overwriting it.
  EXPECT_EQ(root.read("EMailAttm/same.txt"), "payload 7");
  EXPECT_EQ(root.read("EMailAttm/same (2).txt"), "payload 8");
  EXPECT_FALSE(QFileInfo::exists(root.file("Options.cds")));
}

TEST_F(MailFlow, AnHtmlMailLoadsNothingWhenViewed) {
  // The listener stands in for a remote web server: any resource the HTML fetched would connect to
  // it.
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  const QByteArray url = "http://127.0.0.1:" + QByteArray::number(listener.serverPort());
  // The page refers to the listener through a stylesheet, a script and an image, and holds an
  // ordinary external link.
  const QByteArray html = "<html><head><link rel=stylesheet href=\"" + url + "/s.css\"><script>fetch('" + url +
                          "/js')</script></head><body><p>Look</p><img src=\"" + url +
                          "/pixel.png\"><a href=\"https://example.org/x\">link</a></body></html>";
  ASSERT_TRUE(servers().deliver("From: x@example.org\r\nTo: alice@localhost\r\nSubject: html\r\nMIME-Version: 1.0\r\n"
                                "Content-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n"));
  ASSERT_TRUE(receiveAll());
  ASSERT_TRUE(showRow(0));
  test::RecordingUrlOpener urls;
  tab->ViewBtn->click();
  auto* view = frame->dialogParent()->findChild<mail::MessageView*>("MessageView");
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->toPlainText().contains("Look"));
  EXPECT_FALSE(view->toPlainText().contains("fetch"));
  // Gives a delayed fetch time to connect before checking that none did and that no URL was handed
  // to the opener.
  QTest::qWait(300);
  EXPECT_FALSE(listener.hasPendingConnections());
  EXPECT_TRUE(urls.opened.empty());
  view->window()->close();
}

TEST_F(MailFlow, AnUntrustedCertificateStopsBeforeTheLoginUntilTheUserTrustsIt) {
  addAccount("Untrusted", servers().smtpPort, "Simple Login", false);
  // Emitting the combo's signal switches the tab's active account the way a user's choice would.
  emit selector.textActivated("Untrusted");
  ASSERT_EQ(tab->activeAccount().name, "Untrusted");
  const int logins = servers().loginCount();
  dialogs.answer(ui::Button::No);
  EXPECT_FALSE(receiveAll());
  // The question arrives before any login; with "No" queued the receive fails.
  ASSERT_TRUE(test::waitUntil([&] { return dialogs.messages().size() == 1; }, kCallMs));
  const QString question = dialogs.messages()[0].text;
  EXPECT_TRUE(question.contains("certificate", Qt::CaseInsensitive)) << question.toStdString();
  // The question shows the certificate's SHA-256 fingerprint as uppercase hex pairs joined by
  // colons.
  EXPECT_TRUE(question.contains(QString::fromLatin1(servers().certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper())))
      << question.toStdString();
  // After a short wait the login count is unchanged: the call stopped before sending credentials.
  QTest::qWait(200);
  EXPECT_EQ(servers().loginCount(), logins);
  EXPECT_TRUE(mail::trustedCertificates(root.path(), "Untrusted").isEmpty());

  // "Yes" keeps it for this account and receives.
  dialogs.answer(ui::Button::Yes);
  QSignalSpy ended(tab.get(), &mail::TabEMail::callEnded);
  receive.click();
  ASSERT_TRUE(test::waitUntil([&] { return ended.count() == 2; }, kCallMs)) << servers().logs().toStdString();
  EXPECT_TRUE(ended[1].first().toBool());
  // The trusted list holds exactly the servers' certificate, and only for this account name.
  EXPECT_EQ(mail::trustedCertificates(root.path(), "Untrusted"), QList<QSslCertificate>{servers().certificate});
  EXPECT_GT(servers().loginCount(), logins);
  // Another account does not trust it.
  EXPECT_TRUE(mail::trustedCertificates(root.path(), "Other").isEmpty());
}

TEST_F(MailFlow, ACallDisablesTheMailControlsUntilItEndsAndEscCancelsIt) {
  QSignalSpy ended(tab.get(), &mail::TabEMail::callEnded);
  // The call runs asynchronously: straight after the click the tab is busy and its controls are
  // disabled.
  receive.click();
  ASSERT_TRUE(tab->busy());
  EXPECT_FALSE(tab->StringGrid4->isEnabled());
  EXPECT_FALSE(tab->Memo4->isEnabled());
  EXPECT_FALSE(receive.isEnabled());
  EXPECT_FALSE(send.isEnabled());
  EXPECT_FALSE(tab->AniIndicator1->isHidden());
  ASSERT_TRUE(QApplication::overrideCursor());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Escape ends the call synchronously, since callEnded is counted without waiting, with false as
  // its result.
  QTest::keyClick(tab->Edit17, Qt::Key_Escape);
  ASSERT_EQ(ended.count(), 1);
  EXPECT_FALSE(ended.first().first().toBool());
  EXPECT_FALSE(tab->busy());
  EXPECT_TRUE(tab->StringGrid4->isEnabled());
  EXPECT_TRUE(receive.isEnabled());
  EXPECT_TRUE(tab->AniIndicator1->isHidden());
  // The wait cursor is removed again, so no override cursor is left behind.
  EXPECT_FALSE(QApplication::overrideCursor());
  // The next call works as before.
  EXPECT_TRUE(receiveAll());
}

TEST_F(MailFlow, AnAccountWithoutAStoredPasswordAsksForItAndKeepsItForTheRun) {
  // Removes only the key stored with false; after the reload the account's POP password is empty.
  ASSERT_TRUE(secrets::SealedFileStore(root.path()).remove(mail::passwordKey("Test", false)));
  tab->LoadMailAccount();
  EXPECT_EQ(tab->activeAccount().popPassword, "");
  // The default prompt answers empty, so the tab asks once and starts no call.
  EXPECT_FALSE(receiveAll());  // cancelled: no call at all
  EXPECT_EQ(passwordAsked, 1);
  tab->askPassword = [this](const QString& prompt) {
    ++passwordAsked;
    EXPECT_TRUE(prompt.contains(servers().user()));
    return servers().password();
  };
  EXPECT_TRUE(receiveAll());
  EXPECT_TRUE(receiveAll());
  // Two receives cost one more prompt: the entered password is kept for later calls.
  EXPECT_EQ(passwordAsked, 2);
}

}  // namespace
