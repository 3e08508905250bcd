#pragma once
// SMTP client (RFC 5321; STARTTLS RFC 3207; AUTH PLAIN and LOGIN) over Qt's
// secure socket. One send() is one session: connect, EHLO (HELO when EHLO is
// refused), STARTTLS when the link is clear and the server offers it (see
// TlsMode), sign in, MAIL FROM, one RCPT TO per recipient, DATA with the
// message's lines dot-stuffed and ended by CR LF, QUIT, close. The session is
// closed in every case, also after a failure.
//
// Every address is checked (checkAddress) before anything is sent; a refused
// one fails the send with InvalidInput and nothing goes to the server. Every
// reply of the server is handed out through replyReceived(); a refusal ends in
// failed() carrying the server's reply. Passwords are never written to any
// log, error text or reply signal.
//
// A client may be used again (or a new session started) from inside any of
// its signals; delete one from inside its own signals only with deleteLater().

#include "platform/mail/mail_types.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <memory>

namespace lv::mailproto {

class Connection;

enum class SmtpAuth {
  None,
  Any,    // the "simple login": AUTH PLAIN when offered, else AUTH LOGIN
  Plain,  // AUTH PLAIN only
  Login,  // AUTH LOGIN only
};

struct SmtpSettings {
  ServerSettings server;
  SmtpAuth auth = SmtpAuth::None;
  QString user;
  QString password;
  // Name given in EHLO; empty means this machine's host name when it is a
  // valid one, else "localhost".
  QString heloName;
};

struct SmtpEnvelope {
  QString from;
  QStringList recipients;
};

class SmtpClient final : public QObject {
  Q_OBJECT
 public:
  explicit SmtpClient(QObject* parent = nullptr);
  ~SmtpClient() override;

  // `message` is the whole message (headers and body); line ends may be
  // LF or CR LF. A send while another runs fails with InvalidInput.
  void send(const SmtpSettings& settings, const SmtpEnvelope& envelope, const QByteArray& message);
  // Drops the link at once; no signal follows.
  void abort();
  bool isBusy() const;

  // The message part of DATA: CR LF line ends, lines starting with "." get a
  // second one, the ending "." line appended.
  static QByteArray dataBlock(const QByteArray& message);

 signals:
  void replyReceived(int code, const QString& text);
  // The server accepted the message; `reply` is its answer to the message.
  void sent(const QString& reply);
  void failed(const lv::mailproto::MailError& error);

 private:
  enum class Phase { Idle, Greeting, Ehlo, Helo, StartTls, AuthPlain, AuthLogin, AuthUser, AuthPass,
                     Mail, Rcpt, Data, Body, Quitting, Closed };
  void onLine(const QByteArray& line);
  void onReply(int code, const QString& text);
  void afterHello();
  void startAuth();
  void sendMail();
  void command(const QByteArray& line, Phase next);
  void refuse(MailError::Kind kind, const QString& what, int code, const QString& text);
  void finishFailed(const MailError& error);
  void finishSent();

  std::unique_ptr<Connection> conn_;
  SmtpSettings settings_;
  TlsMode mode_ = TlsMode::Auto;
  QString from_;
  QStringList recipients_;
  QByteArray data_;
  Phase phase_ = Phase::Idle;
  int rcptIndex_ = 0;
  QStringList replyLines_;
  int replyCode_ = 0;
  QStringList extensions_;  // EHLO lines after the first, upper-case
  bool helloAfterTls_ = false;
  QString acceptedReply_;
};

}  // namespace lv::mailproto
