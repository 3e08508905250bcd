/*
 * Opens a short-lived socket to a mail server only to read the certificate chain it presents.
 * probeCertificate creates a Probe owned by the context object. start connects either with TLS at
 * once or in clear, and onRead then walks the POP3 or SMTP dialogue up to the TLS upgrade.
 * Whichever comes first of handshake success, certificate errors, a socket error or the 15-second
 * timer calls finish, which hands the chain to the callback and deletes the Probe.
 */
#include "mail/certificate_probe.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace lv::mail {

namespace {

class Probe final : public QObject {
 public:
  Probe(QObject* context, MailProtocol protocol, std::function<void(const QList<QSslCertificate>&)> done)
      : QObject(context), protocol_(protocol), done_(std::move(done)) {
    socket_.setPeerVerifyMode(QSslSocket::VerifyPeer);
    connect(&socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) { finish(); });
    connect(&socket_, &QSslSocket::encrypted, this, [this] { finish(); });
    connect(&socket_, &QAbstractSocket::errorOccurred, this, [this] { finish(); });
    connect(&socket_, &QIODevice::readyRead, this, &Probe::onRead);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { finish(); });
    timer_.start(15000);
  }
  void start(const QString& host, quint16 port) {
    // Only 995 for POP3 and 465 for SMTP mean TLS from the first byte. Every other port talks in
    // clear first, so the name to verify is set here for the later upgrade.
    const bool implicit = (protocol_ == MailProtocol::Pop3 && port == 995) ||
                          (protocol_ == MailProtocol::Smtp && port == 465);
    if (implicit) {
      socket_.connectToHostEncrypted(host, port);
    } else {
      socket_.setPeerVerifyName(host);
      socket_.connectToHost(host, port);
    }
  }

 private:
  // The clear dialogue up to the TLS handshake.
  void onRead() {
    // Once encryption has begun, incoming bytes belong to the handshake and are not read as
    // replies.
    if (socket_.isEncrypted() || socket_.mode() != QSslSocket::UnencryptedMode) return;
    while (socket_.canReadLine()) {
      const QByteArray line = socket_.readLine();
      // A reply line is the last of its reply unless its fourth character is '-': "250-SIZE"
      // continues, "250 OK" ends the reply.
      const bool last = line.size() < 4 || line.at(3) != '-';
      if (protocol_ == MailProtocol::Pop3) {
        // POP3: the first +OK (the greeting) sends STLS, and the second (its answer) starts the
        // handshake; any other reply ends the probe with whatever chain there is.
        if (!line.startsWith("+OK")) return finish();
        if (step_++ == 0) socket_.write("STLS\r\n");
        else socket_.startClientEncryption();
      } else if (last) {
        if (!line.startsWith('2')) return finish();
        // SMTP: greeting, then EHLO, then STARTTLS, each step needing a final 2xx reply before the
        // next one.
        if (step_ == 0) socket_.write("EHLO localhost\r\n");
        else if (step_ == 1) socket_.write("STARTTLS\r\n");
        else socket_.startClientEncryption();
        ++step_;
      }
    }
  }
  void finish() {
    // Several signals can arrive, such as certificate errors followed by a socket error from
    // abort, but the callback runs only once.
    if (finished_) return;
    finished_ = true;
    const QList<QSslCertificate> chain = socket_.peerCertificateChain();
    socket_.abort();
    timer_.stop();
    // The chain is read before abort clears the socket. Posting through the event loop with the
    // context as receiver means done never runs inside probeCertificate and is dropped if the
    // context is gone.
    QTimer::singleShot(0, parent(), [done = std::move(done_), chain] { done(chain); });
    deleteLater();
  }

  MailProtocol protocol_;
  std::function<void(const QList<QSslCertificate>&)> done_;
  QSslSocket socket_;
  QTimer timer_;
  int step_ = 0;
  bool finished_ = false;
};

}  // namespace

void probeCertificate(QObject* context, MailProtocol protocol, const QString& host, quint16 port,
                      std::function<void(const QList<QSslCertificate>&)> done) {
  auto* p = new Probe(context, protocol, std::move(done));
  p->start(host, port);
}

QString describeCertificate(const QSslCertificate& c) {
  const auto name = [](const QStringList& parts) { return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(", "); };
  return QStringLiteral("Issued to: %1\nIssued by: %2\nValid until: %3\nSHA-256: %4")
      .arg(name(c.subjectInfo(QSslCertificate::CommonName)), name(c.issuerInfo(QSslCertificate::CommonName)),
           c.expiryDate().toString(Qt::ISODate),
           QString::fromLatin1(c.digest(QCryptographicHash::Sha256).toHex(':').toUpper()));
}

}  // namespace lv::mail
