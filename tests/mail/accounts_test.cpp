// Mail accounts: the set-up rules, the sealed password store, and the
// "EMail Setup" dialog on the real account file.
#include "mail/accounts.h"
#include "mail/account_schema.h"
#include "mail/email_setup_dialog.h"
#include "mail/mail_tab.h"
#include "platform/secrets/secret_store.h"

#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace lv;
using lv::mail::SetupPage;

namespace {

// Only the first lower-case "pop" is replaced. So "pop3.x" gives "smtp3.x", "a.pop.pop.b" keeps
// its second "pop", and "POP.x" gives nothing. An SMTP host that is already filled in gives ""
// rather than a new host.
TEST(MailAccountRules, SmtpHostComesFromTheFirstLowerCasePop) {
  struct Case {
    const char* pop;
    const char* smtp;
    const char* expected;
  } cases[] = {
      {"pop.x.com", "", "smtp.x.com"},   {"pop3.x", "", "smtp3.x"},        {"mail.x", "", ""},
      {"POP.x", "", ""},                 {"pop.x.com", "out.x.com", ""},   {"a.pop.pop.b", "", "a.smtp.pop.b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mail::deriveSmtpHost(c.pop, c.smtp), QString(c.expected)) << c.pop << " / " << c.smtp;
}

TEST(MailAccountRules, SecureBoxFollowsOnlyTheTwoKnownPorts) {
  // Only 995 and 110 set the box, checked or unchecked. Any other port, like 1995, gives nullopt,
  // and the box stays as it was.
  EXPECT_EQ(mail::secureBoxForPort("995"), std::optional<bool>(true));
  EXPECT_EQ(mail::secureBoxForPort("110"), std::optional<bool>(false));
  EXPECT_EQ(mail::secureBoxForPort("1995"), std::nullopt);
  EXPECT_EQ(mail::portsForSecure(true).pop, 995);
  EXPECT_EQ(mail::portsForSecure(true).smtp, 465);
  EXPECT_EQ(mail::portsForSecure(false).pop, 110);
  EXPECT_EQ(mail::portsForSecure(false).smtp, 25);
}

TEST(MailAccountRules, CheckMailSetupNamesTheFirstEmptyFieldOfTheShownPageOnly) {
  const mail::SetupFields full{"Home", "me@x.org", "pop.x.org", "me", "pw", "smtp.x.org", "me", "pw"};
  struct Case {
    // A pointer to a member lets each case blank a different field of a copy of full through
    // f.*c.field.
    QString mail::SetupFields::*field;
    SetupPage page;
    const char* control;
    const char* message;
  } cases[] = {
      {&mail::SetupFields::accountName, SetupPage::Pop, "AccountName",
       "        You must Enter a Name for the EMail Account."},
      {&mail::SetupFields::popServer, SetupPage::Pop, "POPServer",
       "        You must Enter Enter POP3 Server Address for the EMail Account."},
      {&mail::SetupFields::popAccount, SetupPage::Pop, "POPAccount",
       "        You must Enter User Account Name - usually EMail Address for the EMail Account."},
      {&mail::SetupFields::popPassword, SetupPage::Pop, "POPPassword",
       "        You must Enter a Password for the POP User Account."},
      {&mail::SetupFields::email, SetupPage::Pop, "Email", "        You must Enter a EMail Address for the EMail Account."},
      {&mail::SetupFields::smtpServer, SetupPage::Smtp, "SMTPServer",
       "        You must Enter SMTP Server Address for the EMail Account."},
      {&mail::SetupFields::smtpAccount, SetupPage::Smtp, "SMTPAccount",
       "        You must Enter User Account for the EMail Account."},
      {&mail::SetupFields::smtpPassword, SetupPage::Smtp, "SMTPPassword",
       "        You must Enter a Password for the EMail Account."},
  };
  // With every field filled, neither page reports a problem.
  EXPECT_FALSE(mail::checkMailSetup(SetupPage::Pop, full));
  EXPECT_FALSE(mail::checkMailSetup(SetupPage::Smtp, full));
  for (const Case& c : cases) {
    mail::SetupFields f = full;
    // Three spaces count as empty, so the check must trim the text before testing it.
    f.*c.field = "   ";
    const auto problem = mail::checkMailSetup(c.page, f);
    ASSERT_TRUE(problem) << c.control;
    EXPECT_EQ(problem->message, QString(c.message));
    EXPECT_EQ(problem->field, QString(c.control));
    // The other page does not look at this field.
    EXPECT_FALSE(mail::checkMailSetup(c.page == SetupPage::Pop ? SetupPage::Smtp : SetupPage::Pop, f)) << c.control;
  }
  mail::SetupFields longer = full;
  // One character over kMaxPasswordLength is rejected, and exactly the maximum is accepted.
  longer.popPassword = QString(mail::kMaxPasswordLength + 1, 'p');
  ASSERT_TRUE(mail::checkMailSetup(SetupPage::Pop, longer));
  longer.popPassword = QString(mail::kMaxPasswordLength, 'p');
  EXPECT_FALSE(mail::checkMailSetup(SetupPage::Pop, longer));
}

class SealedStore : public lv::test::RootTest {};

TEST_F(SealedStore, KeepsSecretsWholeAndOwnerOnlyAndNothingWithoutItsKey) {
  const QString password = QString::fromUtf8("pä;ss \"w0rd\" with 30+ chars ~~~ 🔑");
  {
    // The inner block ends this store's lifetime before its files are examined and reopened.
    secrets::SealedFileStore store(root.path());
    ASSERT_TRUE(store.store("mail/Home/pop", password));
    ASSERT_TRUE(store.store("mail/Work/pop", "other"));
    EXPECT_EQ(store.lookup("mail/Home/pop"), std::optional<QString>(password));
    EXPECT_EQ(store.lookup("mail/Nobody/pop"), std::nullopt);
  }
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  for (const QString& f : {secrets::kKeyFile, secrets::kSealedFile}) {
    EXPECT_TRUE(QFile::permissions(root.file(f)) & QFile::ReadOwner) << f.toStdString();
    // Both the key file and the sealed file must be owner-readable and have no group or other
    // permission bits.
    EXPECT_FALSE(QFile::permissions(root.file(f)) & others) << f.toStdString();
  }
  // A plain fragment of the password must not appear in the sealed file.
  EXPECT_FALSE(root.read(secrets::kSealedFile).contains("30+ chars"));

  // A sealed value moved to another key does not open there.
  QByteArray sealed = root.read(secrets::kSealedFile);
  // 17 is the length of "\"mail/Home/pop\":\"", so home points at the first byte of the value.
  // When the text is missing, indexOf gives -1 and home is 16, which the assertion below rejects.
  const qsizetype home = sealed.indexOf("\"mail/Home/pop\":\"") + 17;
  const qsizetype work = sealed.indexOf("\"mail/Work/pop\":\"") + 17;
  ASSERT_GT(home, 17);
  ASSERT_GT(work, 17);
  const QByteArray homeValue = sealed.mid(home, sealed.indexOf('"', home) - home);
  const QByteArray workValue = sealed.mid(work, sealed.indexOf('"', work) - work);
  // Work's sealed value is overwritten with Home's. A value bound only to the key would then open
  // under Work too, and the test expects it not to.
  sealed.replace(workValue, homeValue);
  ASSERT_TRUE(root.write(secrets::kSealedFile, sealed));
  secrets::SealedFileStore again(root.path());
  EXPECT_EQ(again.lookup("mail/Work/pop"), std::nullopt);
  EXPECT_EQ(again.lookup("mail/Home/pop"), std::optional<QString>(password));

  ASSERT_TRUE(QFile::remove(root.file(secrets::kKeyFile)));
  // The store that already looked values up fails once the key file is gone, so it does not keep a
  // usable copy of the key from before. Removing an entry still succeeds without the key.
  EXPECT_EQ(again.lookup("mail/Home/pop"), std::nullopt);
  ASSERT_TRUE(again.remove("mail/Home/pop"));
}

// The dialog on a tab built alone, with the sealed store of the working folder.
class SetupDialog : public lv::test::RootTest {
 protected:
  // root comes from the RootTest base, which is built before frame. The account file, the sealed
  // store and the frame therefore all share one temporary folder.
  SetupDialog() : frame(root.path()) {
    tab = std::make_unique<mail::TabEMail>(frame);
    tab->setSecretStore(std::make_unique<secrets::SealedFileStore>(root.path()));
    // The tab takes the six buttons and the account selector in this order. The first is the
    // set-up button that open() clicks.
    tab->attachToolBar({&setUp, &receive, &send, &reply, &forward, &remove, &selector});
    tab->OpenMailAccounts();
  }
  // The dialog is not created until the set-up button is clicked. A dialog that fails to appear
  // records a failure and may come back null.
  mail::TEMailSet1* open() {
    setUp.click();
    mail::TEMailSet1* d = tab->setupDialog();
    EXPECT_TRUE(d && d->isVisible());
    return d;
  }
  static void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    // Selecting all first makes the typed text replace what the field held, so one field can be
    // typed more than once.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);  // done with the field
  }
  void fillAccount(mail::TEMailSet1* d, const QString& name, const QString& password) {
    type(d->AccountName, name);
    type(d->Email, name.toLower() + "@example.org");
    type(d->POPServer, "pop." + name.toLower() + ".example.org");
    d->EMailBtn->click();
    type(d->POPPassword, password);
  }
  lv::test::FakeFrame frame;
  lv::test::ScriptedDialogs dialogs;
  QToolButton setUp, receive, send, reply, forward, remove;
  QComboBox selector;
  // tab is declared last, so it is destroyed first, before the buttons and selector attached to
  // it.
  std::unique_ptr<mail::TabEMail> tab;
};

TEST_F(SetupDialog, FirstRunOpensANewRowAndTheSslBoxSetsBothPorts) {
  EXPECT_EQ(selector.count(), 0);
  // With an empty account file, the selector is empty and the active account is a default
  // MailAccount.
  EXPECT_EQ(tab->activeAccount(), mail::MailAccount());
  mail::TEMailSet1* d = open();
  EXPECT_EQ(d->windowTitle(), "EMail Setup");
  EXPECT_EQ(d->PageControl1->tabText(0), "POP 3 Settings");
  EXPECT_EQ(d->PageControl1->tabText(1), "SMTP 3 Settings");
  EXPECT_EQ(d->POPPort->text(), "110");
  EXPECT_EQ(d->SMTPPort->text(), "25");
  EXPECT_EQ(d->cboAuthType->currentText(), "Simple Login");
  EXPECT_FALSE(d->CHKSECURE->isChecked());
  // Checking the box switches both ports to 995 and 465, and unchecking it restores 110 and 25.
  d->CHKSECURE->click();
  EXPECT_EQ(d->POPPort->text(), "995");
  EXPECT_EQ(d->SMTPPort->text(), "465");
  d->CHKSECURE->click();
  EXPECT_EQ(d->POPPort->text(), "110");
  EXPECT_EQ(d->SMTPPort->text(), "25");

  // Leaving the POP fields fills the SMTP host and password.
  fillAccount(d, "Home", "pw-123456");
  // The SMTP host comes from the POP host by the same rule as deriveSmtpHost. The SMTP password
  // and account copy the POP password and the e-mail address.
  EXPECT_EQ(d->SMTPServer->text(), "smtp.home.example.org");
  EXPECT_EQ(d->SMTPPassword->text(), "pw-123456");
  EXPECT_EQ(d->SMTPAccount->text(), "home@example.org");
}

TEST_F(SetupDialog, OkChecksTheShownPageAndMakesTheAccountActiveWithoutWritingIt) {
  mail::TEMailSet1* d = open();
  type(d->AccountName, "Home");
  // The scripted answer closes the warning that OK raises.
  dialogs.answer(ui::Button::Ok);
  d->OKBtn->click();
  // Only the name is filled in. On the POP page the server comes before the e-mail address, so the
  // server is named.
  ASSERT_EQ(dialogs.messageTexts(), QStringList{"        You must Enter Enter POP3 Server Address for the EMail Account."});
  EXPECT_TRUE(d->isVisible());
  // Offscreen there may be no focus widget, so that case is accepted too.
  EXPECT_TRUE(d->POPServer->hasFocus() || !QApplication::focusWidget());

  fillAccount(d, "Home", "pw-123456");
  d->OKBtn->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(tab->activeAccount().popHost, "pop.home.example.org");
  EXPECT_EQ(tab->activeAccount().popPassword, "pw-123456");
  EXPECT_EQ(frame.state().FROM_EMAIL, "home@example.org");
  // OK makes the account active and sets the sender's address, but saves nothing to the table.
  EXPECT_EQ(mail::accountNames(frame.mailAccountTable()), QStringList());
}

TEST_F(SetupDialog, SavedAccountsKeepTheirOwnPasswordsOutsideTheTable) {
  const QString popPassword = "Zq8#pass-Kw7!long-enough-to-find";
  mail::TEMailSet1* d = open();
  fillAccount(d, "Home", popPassword);
  d->SaveBtn->click();
  d->AddBtn->click();
  fillAccount(d, "Work", "work-secret-xyz");
  type(d->SMTPPassword, "work-smtp-secret");
  d->SaveBtn->click();
  d->AddBtn->click();
  // Spare is saved with no password at all, to check below that it does not inherit one.
  fillAccount(d, "Spare", "");  // no password at all
  d->SaveBtn->click();
  d->close();
  EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join("|").toStdString();

  // The file and a copy of it hold no piece of any password, plain or scrambled.
  ASSERT_TRUE(frame.mailAccountTable().reload());
  ASSERT_TRUE(frame.mailAccountTable().saveCopyTo(root.file("Backup.cds")));
  for (const QString& file : {QString(mail::kAccountFile), QString("Backup.cds")}) {
    const QByteArray bytes = root.read(file);
    ASSERT_FALSE(bytes.isEmpty());
    for (const QString& pw : {popPassword, QString("work-secret-xyz"), QString("work-smtp-secret")})
      for (int i = 0; i + 6 <= pw.size(); ++i)
        EXPECT_FALSE(bytes.contains(pw.mid(i, 6).toLatin1())) << file.toStdString() << " holds " << pw.mid(i, 6).toStdString();
  }

  // A new tab on the folder lists the three; each shows its own passwords.
  lv::test::FakeFrame again(root.path());
  mail::TabEMail second(again);
  QComboBox selector2;
  QToolButton b[6];
  second.attachToolBar({&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &selector2});
  second.setSecretStore(std::make_unique<secrets::SealedFileStore>(root.path()));
  second.OpenMailAccounts();
  // A second tab on the same folder finds all three accounts in name order, Home, Spare and Work.
  // The first becomes active with its own password.
  ASSERT_EQ(selector2.count(), 3);
  EXPECT_EQ(selector2.itemText(0), "Home");
  EXPECT_EQ(second.activeAccount().popPassword, popPassword);
  EXPECT_EQ(selector2.itemText(2), "Work");
  emit selector2.textActivated("Work");
  EXPECT_EQ(second.activeAccount().popHost, "pop.work.example.org");
  EXPECT_EQ(second.activeAccount().popPassword, "work-secret-xyz");
  EXPECT_EQ(second.activeAccount().smtpPassword, "work-smtp-secret");
  // An account without a stored password has none, never the previous one's.
  emit selector2.textActivated("Spare");
  EXPECT_EQ(second.activeAccount().popHost, "pop.spare.example.org");
  EXPECT_EQ(second.activeAccount().popPassword, "");
  EXPECT_EQ(second.activeAccount().smtpPassword, "");

  // Without the key file, no account has a password.
  ASSERT_TRUE(QFile::remove(root.file(secrets::kKeyFile)));
  emit selector2.textActivated("Home");
  EXPECT_EQ(second.activeAccount().popHost, "pop.home.example.org");
  // Once the key file is removed, the account still loads but with an empty password.
  EXPECT_EQ(second.activeAccount().popPassword, "");
}

TEST_F(SetupDialog, NextAndPriorShowEachRowsOwnValuesAndDeleteAsksFirst) {
  mail::TEMailSet1* d = open();
  fillAccount(d, "Beta", "beta-pw");
  d->CHKSECURE->click();
  // 40465 is above the range of a signed 16-bit field. The value must come back whole after
  // reopening.
  type(d->SMTPPort, "40465");  // above the 16-bit field's signed range
  d->SaveBtn->click();
  d->AddBtn->click();
  fillAccount(d, "Alpha", "alpha-pw");
  d->SaveBtn->click();
  d->close();

  // Reopening the dialog reads the table again in name order, so Alpha, saved second, shows first.
  d = open();  // read again, in name order
  EXPECT_EQ(d->AccountName->text(), "Alpha");
  EXPECT_FALSE(d->CHKSECURE->isChecked());
  d->NextBtn->click();
  EXPECT_EQ(d->AccountName->text(), "Beta");
  EXPECT_EQ(d->POPAccount->text(), "beta@example.org");
  EXPECT_EQ(d->POPPassword->text(), "beta-pw");
  EXPECT_TRUE(d->CHKSECURE->isChecked());
  EXPECT_EQ(d->POPPort->text(), "995");
  EXPECT_EQ(d->SMTPPort->text(), "40465");
  d->PriorBtn->click();
  EXPECT_EQ(d->POPPassword->text(), "alpha-pw");

  // With answerOk false, Delete asks the question and keeps the row. The second Delete, with
  // answerOk true, removes Alpha.
  frame.answerOk = false;
  d->DeleteBtn->click();
  EXPECT_EQ(frame.questions, QStringList{"Are You sure You want to Delete the Current Record ?"});
  EXPECT_EQ(mail::accountNames(*d->table()), (QStringList{"Alpha", "Beta"}));
  frame.answerOk = true;
  d->DeleteBtn->click();
  EXPECT_EQ(mail::accountNames(*d->table()), QStringList{"Beta"});
  // Deleting a row also removes its password from the sealed store.
  EXPECT_EQ(secrets::SealedFileStore(root.path()).lookup(mail::passwordKey("Alpha", false)), std::nullopt);
  lv::test::RecordingUrlOpener urls;
  d->GoBtn->click();
  ASSERT_EQ(urls.opened.size(), 1u);
  // The Go button opens exactly one link, equal to the label's text, through the recording opener.
  EXPECT_EQ(urls.opened[0].toString(), d->Label12->text());
  d->HelpBtn->click();
  EXPECT_EQ(frame.calls, QStringList{"showHelpWindow"});
}

}  // namespace
