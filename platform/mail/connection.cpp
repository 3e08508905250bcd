/*
 * Wraps one QSslSocket for a line-based mail dialogue that runs plain, with implicit TLS, or
 * upgraded later by startTls, and reports to its owner only through the on* callbacks. open,
 * close, abort and fail bump generation_, and deferred callbacks and the line loop compare it, so
 * nothing stale reaches the owner. A single-shot timer, restarted on socket events and running
 * only while waiting_ is set, turns silence into a timeout failure. Received bytes collect in
 * buffer_ and are handed out as whole lines without their ending.
 */
#include "platform/mail/connection.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace lv::mailproto {

namespace {

QString describeSslErrors(const QList<QSslError>& errors) {
  QStringList texts;
  for (const QSslError& e : errors) {
    const QString text = e.errorString();
    if (!texts.contains(text)) texts << text;
  }
  return texts.join(QStringLiteral("; "));
}

}  // namespace

Connection::Connection(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    fail({MailError::Kind::Timeout,
          tr("The server %1 did not answer in time.").arg(settings_.host), {}});
  });
}

Connection::~Connection() { abort(); }

// The callbacks are cleared before abort so that nothing more reaches the owner. deleteLater hands
// ownership to the event loop, because deleting now could pull the object from under a callback
// still running.
void Connection::retire(std::unique_ptr<Connection>& connection) {
  if (!connection) return;
  connection->onConnected = nullptr;
  connection->onEncrypted = nullptr;
  connection->onLine = nullptr;
  connection->onFailed = nullptr;
  connection->onDisconnected = nullptr;
  connection->abort();
  // It may be running one of its callbacks further up the stack.
  connection.release()->deleteLater();
}

void Connection::open(const ServerSettings& settings, bool implicitTls) {
  abort();
  settings_ = settings;
  implicitTls_ = implicitTls;
  upgrading_ = false;
  sslErrors_.clear();
  buffer_.clear();
  scanFrom_ = 0;
  ++generation_;

  // The failure is reported from the event loop, never from inside open(), and the generation
  // check drops it if open or abort ran again meanwhile.
  if (implicitTls && !QSslSocket::supportsSsl()) {
    const quint64 gen = generation_;
    QTimer::singleShot(0, this, [this, gen] {
      const auto callback = onFailed;
      if (gen == generation_ && callback)
        callback({MailError::Kind::Tls, tr("TLS is not available on this system."), {}});
    });
    return;
  }

  socket_ = new QSslSocket(this);
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  if (!settings.extraCaCertificates.isEmpty()) config.addCaCertificates(settings.extraCaCertificates);
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  config.setProtocol(QSsl::TlsV1_2OrLater);
  socket_->setSslConfiguration(config);
  socket_->setPeerVerifyName(settings.host);

  connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    // Not ignored: the handshake fails and errorOccurred() reports it.
    sslErrors_ = errors;
  });
  // With implicit TLS this is only the TCP connection, and the owner hears onConnected from the
  // encrypted handler instead.
  connect(socket_, &QSslSocket::connected, this, [this] {
    restartTimer();
    if (!implicitTls_) {
      state_ = State::Open;
      const auto callback = onConnected;
      if (callback) callback();
    }
  });
  connect(socket_, &QSslSocket::encrypted, this, [this] {
    restartTimer();
    if (upgrading_) {
      upgrading_ = false;
      const auto callback = onEncrypted;
      if (callback) callback();
    } else if (implicitTls_ && state_ == State::Connecting) {
      state_ = State::Open;
      const auto callback = onConnected;
      if (callback) callback();
    }
    // Bytes that arrived with the handshake's last flight.
    if (state_ == State::Open && socket_ && socket_->bytesAvailable() > 0) readLines();
  });
  connect(socket_, &QSslSocket::readyRead, this, [this] {
    restartTimer();
    // Bytes that arrive during a handshake stay in the socket until the encrypted handler reads
    // them.
    if (upgrading_ || state_ == State::Connecting) return;
    readLines();
  });
  connect(socket_, &QSslSocket::bytesWritten, this, [this] { restartTimer(); });
  connect(socket_, &QSslSocket::errorOccurred, this, [this] { handleSocketError(); });
  connect(socket_, &QSslSocket::disconnected, this, [this] {
    if (state_ == State::Closing) {
      state_ = State::Closed;
      timer_.stop();
      const auto callback = onDisconnected;
      if (callback) callback();
    } else if (state_ != State::Closed) {
      fail({MailError::Kind::Connection, tr("The server %1 closed the connection.").arg(settings_.host),
            {}});
    }
  });

  state_ = State::Connecting;
  // Waiting starts at once, so the timer also bounds connecting and the handshake.
  waiting_ = true;
  restartTimer();
  if (implicitTls)
    socket_->connectToHostEncrypted(settings.host, settings.port);
  else
    socket_->connectToHost(settings.host, settings.port);
}

bool Connection::startTls() {
  if (!socket_ || state_ != State::Open || socket_->isEncrypted()) return false;
  // Refused while received data is unread: bytes in the socket, or further lines in buffer_, as
  // when called from onLine with more lines from the same read. A partial line alone does not
  // block it. true means the upgrade began or, without TLS support, that onFailed has already run.
  if (socket_->bytesAvailable() > 0 || scanFrom_ < buffer_.size()) return false;
  if (!QSslSocket::supportsSsl()) {
    fail({MailError::Kind::Tls, tr("TLS is not available on this system."), {}});
    return true;
  }
  sslErrors_.clear();
  upgrading_ = true;
  restartTimer();
  socket_->startClientEncryption();
  return true;
}

void Connection::send(const QByteArray& bytes) {
  if (!socket_ || state_ != State::Open) return;
  socket_->write(bytes);
  restartTimer();
}

void Connection::setWaiting(bool waiting) {
  waiting_ = waiting;
  restartTimer();
}

void Connection::restartTimer() {
  // A timeout of zero or less disables the timer.
  if (waiting_ && state_ != State::Closed && settings_.inactivityTimeoutMs > 0)
    timer_.start(settings_.inactivityTimeoutMs);
  else
    timer_.stop();
}

bool Connection::isEncrypted() const { return socket_ && socket_->isEncrypted(); }

void Connection::close() {
  if (!socket_ || state_ == State::Closed) return;
  state_ = State::Closing;
  ++generation_;  // no more lines
  // May report disconnected() at once, and the owner may retire us then.
  socket_->disconnectFromHost();
  // disconnectFromHost may have emitted disconnected synchronously, which closes this object or
  // lets the owner retire it; in either case nothing is left to do.
  if (state_ != State::Closing || !socket_) return;
  // Still unconnected after the call: close here and report onDisconnected later, otherwise the
  // disconnected signal ends the connection.
  if (socket_->state() == QAbstractSocket::UnconnectedState) {
    state_ = State::Closed;
    timer_.stop();
    // Reported from the event loop, like every other callback.
    const quint64 gen = generation_;
    QTimer::singleShot(0, this, [this, gen] {
      const auto callback = onDisconnected;
      if (gen == generation_ && callback) callback();
    });
  }
}

void Connection::abort() {
  ++generation_;
  state_ = State::Closed;
  timer_.stop();
  upgrading_ = false;
  if (socket_) {
    QSslSocket* s = socket_;
    socket_ = nullptr;
    // Signals are disconnected first so that the socket's abort() cannot re-enter this object's
    // handlers. deleteLater is used because this may run inside one of the socket's own signals.
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
}

void Connection::fail(const MailError& error) {
  // Only the first failure is reported: abort sets Closed, so an errorOccurred followed by
  // disconnected gives one onFailed.
  if (state_ == State::Closed) return;
  // A copy: the owner may replace its callbacks while this one runs.
  const auto callback = onFailed;
  abort();
  if (callback) callback(error);
}

void Connection::handleSocketError() {
  if (!socket_ || state_ == State::Closed) return;
  const auto code = socket_->error();
  // This error is expected after close(), and the disconnected handler reports the end.
  if (code == QAbstractSocket::RemoteHostClosedError && state_ == State::Closing) return;
  const QString host = settings_.host;
  MailError e;
  switch (code) {
    case QAbstractSocket::HostNotFoundError:
      e = {MailError::Kind::Connection, tr("The server %1 was not found.").arg(host), {}};
      break;
    case QAbstractSocket::ConnectionRefusedError:
      e = {MailError::Kind::Connection,
           tr("The server %1 refused the connection on port %2.").arg(host).arg(settings_.port), {}};
      break;
    case QAbstractSocket::RemoteHostClosedError:
      e = {MailError::Kind::Connection, tr("The server %1 closed the connection.").arg(host), {}};
      break;
    case QAbstractSocket::SocketTimeoutError:
      e = {MailError::Kind::Timeout, tr("The server %1 did not answer in time.").arg(host), {}};
      break;
    case QAbstractSocket::SslHandshakeFailedError:
      // sslErrors_ holds what the sslErrors handler saw during this handshake. With errors the
      // failure is reported as a certificate problem, without them as a plain TLS failure.
      if (!sslErrors_.isEmpty())
        e = {MailError::Kind::Certificate,
             tr("The certificate of %1 could not be verified: %2")
                 .arg(host, describeSslErrors(sslErrors_)),
             {}};
      else
        e = {MailError::Kind::Tls,
             tr("The secure connection to %1 failed: %2").arg(host, socket_->errorString()), {}};
      break;
    default:
      e = {MailError::Kind::Connection,
           tr("The connection to %1 failed: %2").arg(host, socket_->errorString()), {}};
      break;
  }
  fail(e);
}

void Connection::readLines() {
  if (!socket_) return;
  buffer_.append(socket_->readAll());
  const quint64 gen = generation_;
  qsizetype start = 0;
  for (;;) {
    // Scanning resumes at scanFrom_, so bytes already searched in an earlier read without finding
    // a newline are not searched again.
    const qsizetype nl = buffer_.indexOf('\n', std::max(start, scanFrom_));
    if (nl < 0) break;
    qsizetype end = nl;
    // Only a CR right before the LF is stripped, and a bare LF also ends a line. For example, "250
    // OK\r\n25" delivers "250 OK", keeps "25" and sets scanFrom_ to 2 after the removal below.
    if (end > start && buffer_.at(end - 1) == '\r') --end;
    if (end - start > maxLine_) {
      fail({MailError::Kind::TooLarge, tr("The server %1 sent an over-long line.").arg(settings_.host),
            {}});
      return;
    }
    const QByteArray line = buffer_.mid(start, end - start);
    start = nl + 1;
    scanFrom_ = start;
    const auto callback = onLine;
    if (callback) callback(line);
    if (gen != generation_) {
      // Closed, aborted or failed inside the callback: what is left is not read.
      return;
    }
  }
  buffer_.remove(0, start);
  scanFrom_ = buffer_.size();
  // An unterminated remainder is held to the same limit, so buffer_ stops growing without a
  // newline.
  if (buffer_.size() > maxLine_)
    fail({MailError::Kind::TooLarge, tr("The server %1 sent an over-long line.").arg(settings_.host),
          {}});
}

}  // namespace lv::mailproto
