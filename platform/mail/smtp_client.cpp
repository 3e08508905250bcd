/*
 * Runs one SMTP session per send() as a state machine driven by the server's replies. send()
 * checks the envelope and settings, settles the TLS mode and the greeting name, builds the
 * dot-stuffed DATA block, then opens a Connection whose callbacks feed onLine(). onLine() joins a
 * multi-line reply into one code and text, emits replyReceived() and passes the reply to
 * onReply(), which checks the code expected in the current phase_ and sends the next command
 * through command(). A session ends in finishFailed() or finishSent(); each sets phase_ to Closed
 * and the other then returns at once, so a session emits at most one of failed() and sent().
 */
#include "platform/mail/smtp_client.h"

#include "platform/mail/address.h"
#include "platform/mail/connection.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>

namespace lv::mailproto {

namespace {

// Longest single reply line the Connection is told to accept.
constexpr qsizetype kReplyLineLimit = 64 * 1024;
// Cap on the lines of one multi-line reply; onLine() fails the session with TooLarge once it is
// passed.
constexpr int kMaxReplyLines = 1000;

// The lookahead limits the whole name to 1 to 253 characters; each dot-separated label has 1 to 63
// letters, digits or hyphens and neither starts nor ends with a hyphen. "mail.example" passes;
// "-a", "a..b" and "a." fail.
bool validHostName(const QString& name) {
  static const QRegularExpression re(
      QStringLiteral(R"(^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                     R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$)"));
  return re.match(name).hasMatch();
}

// Applied to the user name and password only when a sign-in is configured; a match makes send()
// fail with InvalidInput before any connection is made.
bool hasLineBreakOrNul(const QString& s) {
  return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

}  // namespace

SmtpClient::SmtpClient(QObject* parent) : QObject(parent) {}

SmtpClient::~SmtpClient() = default;

// Idle holds only before the first send(); a finished or failed session leaves Closed, so the
// client counts as free and can send again.
bool SmtpClient::isBusy() const { return phase_ != Phase::Idle && phase_ != Phase::Closed; }

// A CR, an LF or a CR LF pair each become one CR LF. Example: "a\n.b" gives "a\r\n..b\r\n.\r\n":
// the break becomes CR LF, the leading "." is doubled, the missing final break is added, then the
// ending line. An empty message gives just ".\r\n".
QByteArray SmtpClient::dataBlock(const QByteArray& message) {
  QByteArray out;
  // Room for about one inserted byte per 50 input bytes plus the ending; append() grows the buffer
  // past this if needed.
  out.reserve(message.size() + message.size() / 50 + 8);
  bool lineStart = true;
  const qsizetype n = message.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = message.at(i);
    if (c == '\r' || c == '\n') {
      // A CR directly followed by LF is taken as one break, so CR LF input is not doubled; "\n\r"
      // still counts as two breaks.
      if (c == '\r' && i + 1 < n && message.at(i + 1) == '\n') ++i;
      out.append("\r\n");
      lineStart = true;
      continue;
    }
    if (lineStart && c == '.') out.append('.');
    out.append(c);
    lineStart = false;
  }
  if (!lineStart) out.append("\r\n");
  out.append(".\r\n");
  return out;
}

void SmtpClient::send(const SmtpSettings& settings, const SmtpEnvelope& envelope,
                      const QByteArray& message) {
  // failed() is posted with a zero-delay timer so that no signal comes from inside send() itself.
  auto failLater = [this](const QString& why) {
    const MailError e{MailError::Kind::InvalidInput, why, {}};
    QTimer::singleShot(0, this, [this, e] { emit failed(e); });
  };
  // The running session's state is left untouched.
  if (isBusy()) {
    failLater(tr("A message is being sent already."));
    return;
  }
  // Checked before anything goes out.
  const AddressCheck from = checkAddress(envelope.from);
  if (!from.ok()) {
    failLater(tr("The sender address \"%1\" cannot be used: %2").arg(envelope.from.simplified(), from.error));
    return;
  }
  QStringList recipients;
  for (const QString& r : envelope.recipients) {
    const AddressCheck c = checkAddress(r);
    if (!c.ok()) {
      failLater(tr("The recipient address \"%1\" cannot be used: %2").arg(r.simplified(), c.error));
      return;
    }
    // The address returned by checkAddress(), not the raw input, is what later goes into RCPT TO.
    recipients << c.address;
  }
  if (recipients.isEmpty()) {
    failLater(tr("The message has no recipient."));
    return;
  }
  if (message.isEmpty()) {
    failLater(tr("The message is empty."));
    return;
  }
  if (settings.auth != SmtpAuth::None &&
      (hasLineBreakOrNul(settings.user) || hasLineBreakOrNul(settings.password))) {
    failLater(tr("The user name or password contains a line break."));
    return;
  }
  // An empty name falls back to the machine's host name, or "localhost" when that is not valid; a
  // name the caller gave that is not valid fails instead.
  QString helo = settings.heloName;
  if (helo.isEmpty()) {
    helo = QSysInfo::machineHostName();
    if (!validHostName(helo)) helo = QStringLiteral("localhost");
  } else if (!validHostName(helo)) {
    failLater(tr("\"%1\" is not a valid host name to greet the server with.").arg(helo.simplified()));
    return;
  }

  settings_ = settings;
  settings_.heloName = helo;
  mode_ = settings.server.tls;
  // Auto means implicit TLS on port 465 and STARTTLS when offered on any other port; the rest of
  // the session only sees the resolved mode.
  if (mode_ == TlsMode::Auto)
    mode_ = settings.server.port == 465 ? TlsMode::Implicit : TlsMode::StartTlsIfOffered;
  from_ = from.address;
  recipients_ = recipients;
  data_ = dataBlock(message);
  // Every per-session field is reset here because a client may be reused, even from inside one of
  // its own signals.
  rcptIndex_ = 0;
  replyLines_.clear();
  extensions_.clear();
  helloAfterTls_ = false;
  acceptedReply_.clear();
  phase_ = Phase::Greeting;

  Connection::retire(conn_);
  conn_ = std::make_unique<Connection>();
  conn_->setMaxLineLength(kReplyLineLimit);
  conn_->onLine = [this](const QByteArray& line) { onLine(line); };
  conn_->onFailed = [this](const MailError& e) {
    // A link failure after the server accepted the message still counts as sent.
    if (phase_ == Phase::Quitting)
      finishSent();
    else
      finishFailed(e);
  };
  conn_->onEncrypted = [this] {
    // A refused EHLO after the handshake then fails instead of falling back to HELO, and the
    // extensions seen on the clear link are dropped before the server lists them again.
    helloAfterTls_ = true;
    extensions_.clear();
    command("EHLO " + settings_.heloName.toLatin1(), Phase::Ehlo);
  };
  conn_->onDisconnected = [this] {
    if (phase_ == Phase::Quitting) finishSent();
  };
  conn_->open(settings.server, mode_ == TlsMode::Implicit);
}

// Idle stays Idle; any other phase becomes Closed, which makes onLine()'s check and finishFailed()
// drop later events, so no signal follows.
void SmtpClient::abort() {
  Connection::retire(conn_);
  if (phase_ != Phase::Idle) phase_ = Phase::Closed;
}

// Every command goes through here, so phase_ always names the reply expected next.
void SmtpClient::command(const QByteArray& line, Phase next) {
  phase_ = next;
  conn_->setWaiting(true);
  conn_->send(line + "\r\n");
}

void SmtpClient::onLine(const QByteArray& line) {
  // "250-first", "250-more", "250 last": three digits, then "-" while more follow.
  const bool shaped = line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
                      std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
  if (!shaped) {
    conn_->fail({MailError::Kind::Protocol,
                 tr("The server %1 sent an unexpected reply: %2")
                     .arg(settings_.server.host, QString::fromUtf8(line.left(200))),
                 QString::fromUtf8(line)});
    return;
  }
  const int code = line.left(3).toInt();
  // Every line of one multi-line reply must carry the same code as the first.
  if (!replyLines_.isEmpty() && code != replyCode_) {
    conn_->fail({MailError::Kind::Protocol,
                 tr("The server %1 sent a garbled reply.").arg(settings_.server.host), QString::fromUtf8(line)});
    return;
  }
  replyCode_ = code;
  // mid(4) drops the code and its separator, so a bare "250" adds an empty line.
  replyLines_ << QString::fromUtf8(line.mid(4));
  if (replyLines_.size() > kMaxReplyLines) {
    conn_->fail({MailError::Kind::TooLarge, tr("The server %1 sent an over-long reply.").arg(settings_.server.host),
                 {}});
    return;
  }
  // A "-" after the code means more lines follow; wait for them.
  if (line.size() > 3 && line[3] == '-') return;
  QStringList lines;
  lines.swap(replyLines_);
  const QString text = lines.join(QLatin1Char('\n'));
  // The first EHLO line is the greeting and the rest are extensions, stored upper-case.
  // "250-host", "250-starttls", "250 AUTH PLAIN LOGIN" gives STARTTLS and AUTH PLAIN LOGIN.
  if (phase_ == Phase::Ehlo) {
    extensions_.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) extensions_ << lines[i].trimmed().toUpper();
  }
  emit replyReceived(code, text);
  // A slot on replyReceived() may have called abort(), leaving phase_ Closed; the reply is then
  // not acted on.
  if (phase_ == Phase::Closed || phase_ == Phase::Idle) return;  // the caller aborted
  onReply(code, text);
}

void SmtpClient::refuse(MailError::Kind kind, const QString& what, int code, const QString& text) {
  // The reply as "code text" ends the error message and is also kept on its own in the error.
  const QString reply = QString::number(code) + QLatin1Char(' ') + text;
  finishFailed({kind, tr("%1: %2").arg(what, reply), reply});
}

void SmtpClient::onReply(int code, const QString& text) {
  const QString& host = settings_.server.host;
  switch (phase_) {
    case Phase::Greeting:
      if (code != 220) return refuse(MailError::Kind::Refused, tr("The server %1 refused the connection").arg(host), code, text);
      command("EHLO " + settings_.heloName.toLatin1(), Phase::Ehlo);
      return;
    case Phase::Ehlo:
      // HELO is tried only for a 5xx answer to the first EHLO; 502 on the clear link leads to
      // HELO, while 421 or any refusal after TLS fails.
      if (code == 250) return afterHello();
      if (helloAfterTls_ || code < 500)
        return refuse(MailError::Kind::Refused, tr("The server %1 refused the greeting").arg(host), code, text);
      command("HELO " + settings_.heloName.toLatin1(), Phase::Helo);
      return;
    case Phase::Helo:
      if (code != 250) return refuse(MailError::Kind::Refused, tr("The server %1 refused the greeting").arg(host), code, text);
      afterHello();
      return;
    case Phase::StartTls:
      if (code != 220) return refuse(MailError::Kind::Tls, tr("The server %1 refused STARTTLS").arg(host), code, text);
      conn_->setWaiting(true);
      // startTls() returning false is reported as the server sending data before the handshake.
      if (!conn_->startTls())
        conn_->fail({MailError::Kind::Protocol,
                     tr("The server %1 sent data before the secure connection was set up.").arg(host), {}});
      return;
    // Both sign-in paths end with 235, the same final success code.
    case Phase::AuthPlain:
    case Phase::AuthPass:
      if (code != 235) return refuse(MailError::Kind::Auth, tr("The server %1 refused the sign-in").arg(host), code, text);
      sendMail();
      return;
    case Phase::AuthLogin:
      if (code != 334) return refuse(MailError::Kind::Auth, tr("The server %1 refused the sign-in").arg(host), code, text);
      // AUTH LOGIN answers two 334 challenges with the base64 user name, then the password; the
      // challenge text is not examined.
      command(settings_.user.toUtf8().toBase64(), Phase::AuthUser);
      return;
    case Phase::AuthUser:
      if (code != 334) return refuse(MailError::Kind::Auth, tr("The server %1 refused the sign-in").arg(host), code, text);
      command(settings_.password.toUtf8().toBase64(), Phase::AuthPass);
      return;
    case Phase::Mail:
      if (code != 250) return refuse(MailError::Kind::Refused, tr("The server %1 refused the sender %2").arg(host, from_), code, text);
      // rcptIndex_ is still 0 from send(), so this is the first recipient. With two recipients the
      // second goes out after its 250 or 251, then DATA.
      command("RCPT TO:<" + recipients_[0].toLatin1() + '>', Phase::Rcpt);
      return;
    case Phase::Rcpt:
      // 251 (user not local, will forward) is accepted like 250.
      if (code != 250 && code != 251)
        return refuse(MailError::Kind::Refused,
                      tr("The server %1 refused the recipient %2").arg(host, recipients_[rcptIndex_]), code, text);
      if (++rcptIndex_ < recipients_.size()) {
        command("RCPT TO:<" + recipients_[rcptIndex_].toLatin1() + '>', Phase::Rcpt);
        return;
      }
      command("DATA", Phase::Data);
      return;
    case Phase::Data:
      if (code != 354) return refuse(MailError::Kind::Refused, tr("The server %1 refused the message").arg(host), code, text);
      phase_ = Phase::Body;
      conn_->setWaiting(true);
      // The whole dot-stuffed block goes out at once; the server answers only after the final "."
      // line.
      conn_->send(data_);
      return;
    case Phase::Body:
      if (code != 250) return refuse(MailError::Kind::Refused, tr("The server %1 refused the message").arg(host), code, text);
      data_.clear();
      // Kept for sent(); the QUIT reply that follows does not change it.
      acceptedReply_ = QString::number(code) + QLatin1Char(' ') + text;
      command("QUIT", Phase::Quitting);
      return;
    case Phase::Quitting:
      // Whatever it says, the message was accepted; close from our side.
      conn_->setWaiting(false);
      conn_->close();
      return;
    case Phase::Idle:
    case Phase::Closed:
      return;
  }
}

void SmtpClient::afterHello() {
  const bool tlsOffered = extensions_.contains(QStringLiteral("STARTTLS"));
  // STARTTLS is asked only for StartTls and StartTlsIfOffered on a clear link; the EHLO after the
  // handshake comes back here encrypted and skips this.
  if (!conn_->isEncrypted() && mode_ != TlsMode::None && mode_ != TlsMode::Implicit) {
    if (tlsOffered) {
      command("STARTTLS", Phase::StartTls);
      return;
    }
    if (mode_ == TlsMode::StartTls) {
      finishFailed({MailError::Kind::Tls,
                    tr("The server %1 offers no secure connection (STARTTLS).").arg(settings_.server.host), {}});
      return;
    }
  }
  if (settings_.auth == SmtpAuth::None)
    sendMail();
  else
    startAuth();
}

void SmtpClient::startAuth() {
  const QString& host = settings_.server.host;
  // Unless the settings allow it, no credential is sent over a clear link.
  if (!conn_->isEncrypted() && !settings_.server.allowPasswordInClear) {
    finishFailed({MailError::Kind::Insecure,
                  tr("The server %1 offers no secure connection, so the password is not sent.").arg(host), {}});
    return;
  }
  QStringList mechanisms;
  // Mechanisms come from "AUTH PLAIN LOGIN" or "AUTH=LOGIN" lines; mid(5) drops the "AUTH " or
  // "AUTH=" prefix, so both give PLAIN and LOGIN.
  for (const QString& e : extensions_) {
    if (e.startsWith(QStringLiteral("AUTH ")) || e.startsWith(QStringLiteral("AUTH=")))
      mechanisms << e.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  const bool plain = mechanisms.contains(QStringLiteral("PLAIN"));
  const bool login = mechanisms.contains(QStringLiteral("LOGIN"));
  const SmtpAuth want = settings_.auth;
  // Any prefers PLAIN and uses LOGIN only when PLAIN is not offered.
  if ((want == SmtpAuth::Any || want == SmtpAuth::Plain) && plain) {
    QByteArray token;
    // PLAIN token: empty authorization name, NUL, user, NUL, password, all in base64.
    token.append('\0').append(settings_.user.toUtf8()).append('\0').append(settings_.password.toUtf8());
    command("AUTH PLAIN " + token.toBase64(), Phase::AuthPlain);
    return;
  }
  if ((want == SmtpAuth::Any || want == SmtpAuth::Login) && login) {
    command("AUTH LOGIN", Phase::AuthLogin);
    return;
  }
  finishFailed({MailError::Kind::Auth,
                tr("The server %1 offers no sign-in method this program can use (offered: %2).")
                    .arg(host, mechanisms.isEmpty() ? tr("none") : mechanisms.join(QLatin1Char(' '))),
                {}});
}

void SmtpClient::sendMail() {
  QByteArray line = "MAIL FROM:<" + from_.toLatin1() + '>';
  bool eightBit = false;
  // BODY=8BITMIME is added only when some byte is 0x80 or above and the server lists 8BITMIME;
  // otherwise MAIL FROM has no parameter.
  for (char c : data_) eightBit = eightBit || (uchar(c) >= 0x80);
  if (eightBit && extensions_.contains(QStringLiteral("8BITMIME"))) line += " BODY=8BITMIME";
  command(line, Phase::Mail);
}

void SmtpClient::finishFailed(const MailError& error) {
  if (phase_ == Phase::Closed || phase_ == Phase::Idle) return;
  phase_ = Phase::Closed;
  data_.clear();
  // Callbacks are cleared so events from the closing link no longer reach this client; onEncrypted
  // is left set.
  if (conn_) {
    conn_->onLine = nullptr;
    conn_->onFailed = nullptr;
    conn_->onDisconnected = nullptr;
    if (conn_->isOpen()) {
      // End the session politely; nothing more is read. The closing link is
      // let go at the next send() or with this client.
      conn_->send("QUIT\r\n");
      conn_->setWaiting(false);
      conn_->close();
    } else {
      Connection::retire(conn_);
    }
  }
  emit failed(error);
}

void SmtpClient::finishSent() {
  // Reached from the QUIT reply's close, a disconnect or a link failure while Quitting; the phase
  // check lets only the first of these emit sent().
  if (phase_ != Phase::Quitting) return;
  phase_ = Phase::Closed;
  Connection::retire(conn_);
  emit sent(acceptedReply_);
}

}  // namespace lv::mailproto
