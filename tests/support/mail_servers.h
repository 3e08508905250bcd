#pragma once
// Real mail servers on loopback for the protocol tests, private to one test
// run: dovecot serving POP3 (clear with STLS, and TLS from the first byte)
// and a private postfix instance taking SMTP (clear with STARTTLS, and TLS
// from the first byte) with sign-in through dovecot's auth socket, delivering
// every message into the one maildir dovecot serves.
//
// Everything lives in one temporary folder: a certificate made for the run
// (the tests trust it as a CA), the configurations, queues, sockets, logs
// and the mailbox. Ports are free ones picked at start, so a system mail
// server or a parallel run is never touched. Needs root (both servers switch
// users) and the packages of scripts/install-deps.

#include <QSslCertificate>
#include <QString>

#include <vector>

namespace lv::test {

class MailServers {
 public:
  MailServers() = default;
  MailServers(const MailServers&) = delete;
  MailServers& operator=(const MailServers&) = delete;
  ~MailServers() { stop(); }

  // Returns an empty string on success, else what went wrong.
  QString start();
  // Stops both servers, waits until their processes are gone, deletes the
  // folder. Returns what had to be killed by force or could not be removed
  // (empty when the servers went away cleanly).
  QStringList stop();

  QString host() const { return QStringLiteral("localhost"); }
  // POP3 also listens on 127.0.0.2, a name the certificate does not hold.
  quint16 pop3Port = 0;   // clear, offers STLS
  quint16 pop3sPort = 0;  // TLS from the first byte
  quint16 smtpPort = 0;   // clear, offers STARTTLS and AUTH PLAIN LOGIN
  quint16 smtpsPort = 0;  // TLS from the first byte
  QString user() const { return QStringLiteral("alice"); }
  QString password() const { return QStringLiteral("secret"); }
  QString address() const { return QStringLiteral("alice@localhost"); }
  QSslCertificate certificate;
  double startSeconds = 0;

  // Files delivered into the mailbox (new and cur).
  QStringList mailFiles() const;
  void clearMailbox() const;
  // Puts a message (raw bytes, as a sender wrote it) straight into the
  // mailbox, as delivery would; false when it cannot be written.
  bool deliver(const QByteArray& message) const;
  QString logs() const;  // both servers' logs, for failure messages
  // How many sign-ins dovecot has logged since it started.
  int loginCount() const;

 private:
  QString folder_;
  std::vector<int> masterPids_;
};

// The servers of this test binary, started once by the global environment.
MailServers& mailServers();
// Empty when they are up; otherwise why not (each test fails with it).
QString mailServerStartError();

}  // namespace lv::test
