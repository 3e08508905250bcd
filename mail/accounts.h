#pragma once
// Mail accounts: the rows of "EMailCfg.cds", the account in use, and the
// rules of the set-up dialog that need no widgets.
//
// Passwords never go into the table: they live in a secrets::SecretStore
// under the account's name ("mail/<name>/pop", "mail/<name>/smtp"), and the
// table's two password fields stay empty. An account's user names and
// passwords come only from its own row and its own stored secrets.

#include "platform/dataset/table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lv::secrets {
class SecretStore;
}

namespace lv::mail {

// The account receiving and sending use (ActiveMailAccount).
struct MailAccount {
  QString name;
  QString popHost;
  quint16 popPort = 0;
  QString popUser;
  QString popPassword;  // empty: none stored, the call asks for it
  QString smtpHost;
  quint16 smtpPort = 0;
  QString smtpUser;
  QString smtpPassword;
  int signIn = 1;  // 0 none, 1 simple login
  QString address;
  bool operator==(const MailAccount&) const = default;
};

// Ports live in 16-bit signed fields: 1 to 65535 are kept as their 16-bit
// pattern (a port above 32767 reads back negative in the file).
int portField(quint16 port);
quint16 portFromField(qint64 value);

// Longest password accepted (characters); longer ones are refused with a
// message, never cut.
constexpr int kMaxPasswordLength = 256;

QString passwordKey(const QString& account, bool smtp);

// The SMTP host a POP host suggests: the first "pop" becomes "smtp" (lower
// case only). Empty when there is no "pop" or when `smtpHost` is already set.
QString deriveSmtpHost(const QString& popHost, const QString& smtpHost);

struct Ports {
  quint16 pop;
  quint16 smtp;
};
// "Use SSL Connection": 995 and 465 ticked, else 110 and 25.
Ports portsForSecure(bool secure);
// The box for a POP port text: ticked for "995", unticked for "110", else
// left as it is (nothing).
std::optional<bool> secureBoxForPort(const QString& popPort);

enum class SetupPage { Pop, Smtp };
struct SetupFields {
  QString accountName, email, popServer, popAccount, popPassword;
  QString smtpServer, smtpAccount, smtpPassword;
};
struct SetupProblem {
  QString message;
  QString field;  // object name of the control that takes the focus
};
// The first problem of the page that shows (the other page is not checked).
std::optional<SetupProblem> checkMailSetup(SetupPage page, const SetupFields& fields);

// Sets the row rules on a table of accounts: a new row gets ports 110 and
// 25 and "Simple Login"; a posted row gets its time stamp, and its password
// fields are emptied (an older file's scrambled passwords go on the first
// save).
void installAccountRules(dataset::Table& table);

// Account names in index order (rows without a name left out).
QStringList accountNames(dataset::Table& table);

// The view's current row as the account in use, its passwords from `store`
// (none when the store is null or holds none).
MailAccount loadMailAccount(const dataset::View& row, secrets::SecretStore* store);

}  // namespace lv::mail
