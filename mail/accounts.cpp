/*
 * Helpers for mail accounts that need no widgets: key names for stored passwords, host and port
 * suggestions for the set-up dialog, field checks, row rules for the account table, and reading a
 * row into a MailAccount. loadMailAccount pairs a table row with the secret store through
 * passwordKey, so the name a row is saved under decides which passwords it gets.
 * installAccountRules has to be set on a table before rows are added or posted for the defaults,
 * time stamp and password blanking to apply.
 */
#include "mail/accounts.h"

#include "platform/secrets/secret_store.h"
#include "platform/ui/ports.h"

#include <QLocale>

namespace lv::mail {

QString passwordKey(const QString& account, bool smtp) {
  // Keys differ only in their last part: account "Home" gives "mail/Home/pop" and
  // "mail/Home/smtp", so renaming an account changes both keys.
  return QStringLiteral("mail/%1/%2").arg(account, smtp ? QStringLiteral("smtp") : QStringLiteral("pop"));
}

QString deriveSmtpHost(const QString& popHost, const QString& smtpHost) {
  if (!smtpHost.isEmpty()) return {};
  // Only the first "pop" is replaced, and the search is case-sensitive: "pop.isp.net" gives
  // "smtp.isp.net", while "mail.isp.net" and "POP.isp.net" both give empty text.
  const qsizetype at = popHost.indexOf(QLatin1String("pop"));
  if (at < 0) return {};
  return popHost.left(at) + QStringLiteral("smtp") + popHost.mid(at + 3);
}

// The cast keeps the 16-bit pattern: 995 stays 995, 40000 becomes -25536, and
// portFromField(-25536) turns it back into 40000 because quint16 wraps modulo 65536.
int portField(quint16 port) { return qint16(port); }
quint16 portFromField(qint64 value) { return quint16(value); }

Ports portsForSecure(bool secure) { return secure ? Ports{995, 465} : Ports{110, 25}; }

std::optional<bool> secureBoxForPort(const QString& popPort) {
  if (popPort == QLatin1String("110")) return false;
  if (popPort == QLatin1String("995")) return true;
  return std::nullopt;
}

std::optional<SetupProblem> checkMailSetup(SetupPage page, const SetupFields& f) {
  struct Rule {
    const QString* text;
    const char* field;
    const char* message;
  };
  const Rule pop[] = {
      {&f.accountName, "AccountName", "        You must Enter a Name for the EMail Account."},
      {&f.popServer, "POPServer", "        You must Enter Enter POP3 Server Address for the EMail Account."},
      {&f.popAccount, "POPAccount",
       "        You must Enter User Account Name - usually EMail Address for the EMail Account."},
      {&f.popPassword, "POPPassword", "        You must Enter a Password for the POP User Account."},
      {&f.email, "Email", "        You must Enter a EMail Address for the EMail Account."},
  };
  const Rule smtp[] = {
      {&f.smtpServer, "SMTPServer", "        You must Enter SMTP Server Address for the EMail Account."},
      {&f.smtpAccount, "SMTPAccount", "        You must Enter User Account for the EMail Account."},
      {&f.smtpPassword, "SMTPPassword", "        You must Enter a Password for the EMail Account."},
  };
  // Rules run in array order and stop at the first problem, so the message names the topmost
  // failing field. A field counts as empty when only spaces remain after trimming, the length
  // check counts the untrimmed text, and only fields whose name ends in "Password" get that check.
  const auto check = [](const auto& rules) -> std::optional<SetupProblem> {
    for (const Rule& r : rules) {
      if (r.text->trimmed().isEmpty()) return SetupProblem{QString::fromLatin1(r.message), r.field};
      if (QLatin1String(r.field).endsWith(QLatin1String("Password")) && r.text->size() > kMaxPasswordLength)
        return SetupProblem{QStringLiteral("        The Password may have at most %1 characters.").arg(kMaxPasswordLength),
                            r.field};
    }
    return std::nullopt;
  };
  return page == SetupPage::Pop ? check(pop) : check(smtp);
}

void installAccountRules(dataset::Table& table) {
  table.onNewRecord = [](dataset::View& v) {
    v.setValue("POPPort", 110);
    v.setValue("SMTPPort", 25);
    v.setValue("SMTPType", "Simple Login");
  };
  // Runs on every post: both password fields are written as null before the row reaches the file,
  // and the time stamp uses the C locale so its text does not change with the user's language.
  table.onBeforePost = [](dataset::View& v, QString*) {
    v.setValue("POPPassword", QVariant());
    v.setValue("SMTPPassword", QVariant());
    v.setValue("LastUpdated", QLocale::c().toString(ui::clock().now(), QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    return true;
  };
}

QStringList accountNames(dataset::Table& table) {
  dataset::View v(table);
  v.setOrder("AccountName");
  QStringList names;
  for (int i = 0; i < v.recordCount(); ++i) {
    const QVariant name = v.rowAt(i).value("AccountName");
    // Null names are skipped, but a name of empty text is kept.
    if (!name.isNull()) names << name.toString();
  }
  return names;
}

MailAccount loadMailAccount(const dataset::View& row, secrets::SecretStore* store) {
  MailAccount a;
  a.name = row.text("AccountName");
  a.popHost = row.text("POPServer");
  a.popPort = portFromField(row.integer("POPPort"));
  a.popUser = row.text("POPAccount");
  a.smtpHost = row.text("SMTPServer");
  a.smtpPort = portFromField(row.integer("SMTPPort"));
  a.smtpUser = row.text("SMTPAccount");
  // Any SMTPType other than "None", an empty one included, counts as simple login.
  a.signIn = row.text("SMTPType") == QLatin1String("None") ? 0 : 1;
  a.address = row.text("EMailAddress");
  // Lookups need a name, so a row without one gets no passwords; a missing secret becomes empty
  // text, which later makes the caller ask for it.
  if (store && !a.name.isEmpty()) {
    a.popPassword = store->lookup(passwordKey(a.name, false)).value_or(QString());
    a.smtpPassword = store->lookup(passwordKey(a.name, true)).value_or(QString());
  }
  return a;
}

}  // namespace lv::mail
