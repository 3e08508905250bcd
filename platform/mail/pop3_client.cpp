/*
 * Runs one POP3 session over a Connection: greeting, an optional CAPA/STLS upgrade, USER and PASS,
 * then queued commands one at a time, each outcome reported as a signal. phase_ is the state
 * machine, and current_ is the command whose reply is awaited. onLine splits what arrives into
 * status lines and dot-terminated data; onStatus and onData act on them according to phase_. After
 * each reply the client returns to Ready and calls next() only if a signal handler left it Ready.
 * Link and sign-in failures end the session once through endSession, while a refused command only
 * emits commandFailed and the session goes on.
 */
#include "platform/mail/pop3_client.h"

#include "platform/mail/connection.h"

#include <QTimer>

namespace lv::mailproto {

namespace {

// Longest status line accepted. While multi-line data is expected the limit is raised to the
// message size limit instead.
constexpr qsizetype kStatusLineLimit = 64 * 1024;

bool hasLineBreakOrNul(const QString& s) {
  // CR, LF or NUL in a value sent on a command line would end that line early.
  return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

}  // namespace

Pop3Client::Pop3Client(QObject* parent) : QObject(parent) {}

Pop3Client::~Pop3Client() = default;

bool Pop3Client::isConnected() const {
  // True from the greeting through QUIT, so commands can be queued before sign-in finishes; they
  // run once Ready is reached.
  return phase_ != Phase::Idle && phase_ != Phase::Closed;
}

bool Pop3Client::isEncrypted() const { return conn_ && conn_->isEncrypted(); }

// Busy while a command is in flight or any is still queued.
bool Pop3Client::isBusy() const { return phase_ == Phase::Busy || !queue_.empty(); }

void Pop3Client::connectToServer(const Pop3Settings& settings) {
  // Drops any earlier link and queue first, so calling this twice starts over.
  abort();
  settings_ = settings;
  mode_ = settings.server.tls;
  // Auto: port 995 means implicit TLS. Any other port, for example 110, upgrades with STLS when
  // offered and otherwise stays in the clear.
  if (mode_ == TlsMode::Auto)
    mode_ = settings.server.port == 995 ? TlsMode::Implicit : TlsMode::StartTlsIfOffered;
  phase_ = Phase::Greeting;
  current_ = {Command::SignIn};

  if (hasLineBreakOrNul(settings.user) || hasLineBreakOrNul(settings.password)) {
    // Would end the command early and start another one.
    const MailError e{MailError::Kind::InvalidInput,
                      tr("The user name or password contains a line break."), {}};
    // The failure is reported on the next event-loop turn, after this call has returned. An
    // abort() or a new connect in between changes phase_ or conn_ and cancels it.
    QTimer::singleShot(0, this, [this, e] {
      if (phase_ == Phase::Greeting && !conn_) endSession(e);
    });
    return;
  }

  conn_ = std::make_unique<Connection>();
  conn_->setMaxLineLength(kStatusLineLimit);
  conn_->onLine = [this](const QByteArray& line) { onLine(line); };
  conn_->onFailed = [this](const MailError& e) { endSession(e); };
  conn_->onEncrypted = [this] { signIn(); };
  // A disconnect matters only after QUIT: the session then ends cleanly with finished(). At other
  // times link loss arrives through onFailed.
  conn_->onDisconnected = [this] {
    if (phase_ == Phase::Quitting) {
      phase_ = Phase::Closed;
      queue_.clear();
      Connection::retire(conn_);
      emit finished();
    }
  };
  conn_->open(settings.server, mode_ == TlsMode::Implicit);
}

void Pop3Client::abort() {
  Connection::retire(conn_);
  queue_.clear();
  // Idle stays Idle, so a client that never connected still looks unused. No signal is emitted.
  phase_ = phase_ == Phase::Idle ? Phase::Idle : Phase::Closed;
  // Clears the multi-line data state so a new session cannot pick up half a reply.
  inData_ = expectData_ = overflow_ = false;
  data_.clear();
}

void Pop3Client::stat() { enqueue({Command::Stat}); }
void Pop3Client::list() { enqueue({Command::List}); }
void Pop3Client::top(int number, int bodyLines) { enqueue({Command::Top, number, bodyLines}); }
void Pop3Client::retrieve(int number) { enqueue({Command::Retrieve, number}); }
void Pop3Client::remove(int number) { enqueue({Command::Delete, number}); }
void Pop3Client::noop() { enqueue({Command::Noop}); }
void Pop3Client::quit() { enqueue({Command::Quit}); }

// Delivered on a later event-loop turn, so a caller never gets commandFailed from inside its own
// call.
void Pop3Client::reportLater(Pending p, const MailError& error) {
  QTimer::singleShot(0, this, [this, p, error] { emit commandFailed(p.command, p.number, error); });
}

void Pop3Client::enqueue(Pending p) {
  // Refused when there is no session, when a QUIT is already queued, or while quitting; nothing
  // may follow QUIT.
  if (!isConnected() || (!queue_.empty() && queue_.back().command == Command::Quit) ||
      phase_ == Phase::Quitting) {
    reportLater(p, {MailError::Kind::Connection, tr("There is no open mailbox connection."), {}});
    return;
  }
  // Commands that take a message number need one of at least 1, and TOP needs 0 or more body
  // lines. top(3, -1) is refused.
  if (p.command != Command::Stat && p.command != Command::List && p.command != Command::Noop &&
      p.command != Command::Quit && (p.number < 1 || p.lines < 0)) {
    reportLater(p, {MailError::Kind::InvalidInput, tr("There is no message number %1.").arg(p.number),
                    {}});
    return;
  }
  queue_.push_back(p);
  // Only a Ready client starts the queue here. While Busy, the reply currently awaited calls
  // next() when it is done.
  if (phase_ == Phase::Ready) QTimer::singleShot(0, this, [this] { next(); });
}

void Pop3Client::next() {
  if (phase_ != Phase::Ready || queue_.empty()) {
    // With nothing left to send, the silence timer is stopped so an idle session does not fail for
    // timeout.
    if (conn_ && phase_ == Phase::Ready) conn_->setWaiting(false);
    return;
  }
  current_ = queue_.front();
  queue_.pop_front();
  phase_ = Phase::Busy;
  const QByteArray n = QByteArray::number(current_.number);
  switch (current_.command) {
    case Command::Stat: sendCommand("STAT", false); break;
    case Command::List: sendCommand("LIST", true); break;
    // For example top(3, 0) sends "TOP 3 0".
    case Command::Top: sendCommand("TOP " + n + ' ' + QByteArray::number(current_.lines), true); break;
    case Command::Retrieve: sendCommand("RETR " + n, true); break;
    case Command::Delete: sendCommand("DELE " + n, false); break;
    case Command::Noop: sendCommand("NOOP", false); break;
    case Command::Quit:
      // Set before sending so the QUIT reply is handled by the Quitting case.
      phase_ = Phase::Quitting;
      sendCommand("QUIT", false);
      break;
    // SignIn is never queued, so nothing is sent for it.
    case Command::SignIn: break;
  }
}

void Pop3Client::sendCommand(const QByteArray& command, bool multiLine) {
  expectData_ = multiLine;
  inData_ = overflow_ = false;
  data_.clear();
  // In multi-line mode one data line may be as long as a whole allowed message; the total is
  // checked in onLine. The +2 leaves room beyond that.
  conn_->setMaxLineLength(multiLine ? qsizetype(settings_.maxMessageBytes) + 2 : kStatusLineLimit);
  // Starts the inactivity timer for this reply.
  conn_->setWaiting(true);
  conn_->send(command + "\r\n");
}

void Pop3Client::signIn() {
  // Without encryption and without explicit permission, the session ends before even USER is sent.
  if (!conn_->isEncrypted() && !settings_.server.allowPasswordInClear) {
    endSession({MailError::Kind::Insecure,
                tr("The server %1 offers no secure connection, so the password is not sent.")
                    .arg(settings_.server.host),
                {}});
    return;
  }
  phase_ = Phase::User;
  sendCommand("USER " + settings_.user.toUtf8(), false);
}

void Pop3Client::endSession(const MailError& error) {
  // Returning when already Closed makes sure failed() is emitted at most once per session.
  if (phase_ == Phase::Closed) return;
  Connection::retire(conn_);
  phase_ = Phase::Closed;
  queue_.clear();
  data_.clear();
  emit failed(error);
}

void Pop3Client::onLine(const QByteArray& line) {
  if (inData_) {
    // A line holding only "." ends the data.
    if (line == ".") {
      inData_ = false;
      // An oversized reply was still read to its end, so the link stays in step and the session
      // continues after commandFailed.
      if (overflow_) {
        overflow_ = false;
        data_.clear();
        const Pending p = current_;
        phase_ = Phase::Ready;
        emit commandFailed(p.command, p.number,
                           {MailError::Kind::TooLarge,
                            tr("Message %1 is larger than %2 bytes.").arg(p.number).arg(settings_.maxMessageBytes),
                            {}});
        // A signal handler may have aborted, quit or started a new session; the queue continues
        // only if the client is still Ready.
        if (phase_ == Phase::Ready) next();
        return;
      }
      QByteArray data;
      // The data is moved out first, leaving data_ empty, so any command started from a signal
      // handler begins clean.
      data.swap(data_);
      onData(data);
      return;
    }
    if (overflow_) return;
    const QByteArrayView content =
        line.startsWith('.') ? QByteArrayView(line).sliced(1) : QByteArrayView(line);
    // Counts the CR LF added per line. With a limit of 10, 6 bytes held and a 3-byte line, 6 + 3 +
    // 2 = 11 > 10, so the reply is marked too large and later lines are dropped until the ".".
    if (data_.size() + content.size() + 2 > settings_.maxMessageBytes) {
      overflow_ = true;
      data_.clear();
      data_.squeeze();
      return;
    }
    data_.append(content);
    data_.append("\r\n");
    return;
  }

  bool ok;
  if (line.startsWith("+OK"))
    ok = true;
  else if (line.startsWith("-ERR"))
    ok = false;
  else {
    // An empty line after QUIT is tolerated. Any other line without +OK or -ERR fails the link as
    // a protocol error.
    if (phase_ == Phase::Quitting && line.isEmpty()) return;
    conn_->fail({MailError::Kind::Protocol,
                 tr("The server %1 sent an unexpected reply: %2")
                     .arg(settings_.server.host, QString::fromUtf8(line.left(200))),
                 QString::fromUtf8(line)});
    return;
  }
  // Strips the status word and one space: "+OK 2 320" leaves "2 320".
  QByteArray rest = line.mid(ok ? 3 : 4);
  if (rest.startsWith(' ')) rest.remove(0, 1);
  const QString text = QString::fromUtf8(rest);
  // Data follows only a +OK to a multi-line command; -ERR carries none. The greeting is always a
  // single line, whatever expectData_ holds.
  if (ok && expectData_ && phase_ != Phase::Greeting) {
    inData_ = true;
    statusText_ = text;
    return;
  }
  onStatus(ok, text);
}

void Pop3Client::onStatus(bool ok, const QString& text) {
  const QString& host = settings_.server.host;
  switch (phase_) {
    case Phase::Greeting:
      if (!ok) {
        endSession({MailError::Kind::Refused, tr("The server %1 refused the connection: %2").arg(host, text),
                    text});
        return;
      }
      // The STARTTLS modes ask for capabilities first. Implicit TLS is already encrypted and None
      // never upgrades, so both sign in straight away.
      if (mode_ == TlsMode::StartTls || mode_ == TlsMode::StartTlsIfOffered) {
        phase_ = Phase::Capa;
        sendCommand("CAPA", true);
      } else {
        signIn();
      }
      return;
    case Phase::Capa:
      // Only reached on "-ERR": no capabilities, so no STLS.
      onData({});
      return;
    case Phase::Stls:
      if (!ok) {
        endSession({MailError::Kind::Tls, tr("The server %1 refused STLS: %2").arg(host, text), text});
        return;
      }
      // The timer keeps running through the handshake. When it succeeds, onEncrypted calls
      // signIn().
      conn_->setWaiting(true);
      if (!conn_->startTls())
        conn_->fail({MailError::Kind::Protocol,
                     tr("The server %1 sent data before the secure connection was set up.").arg(host), {}});
      return;
    case Phase::User:
      if (!ok) {
        endSession({MailError::Kind::Auth, tr("The server %1 refused the sign-in: %2").arg(host, text), text});
        return;
      }
      phase_ = Phase::Pass;
      sendCommand("PASS " + settings_.password.toUtf8(), false);
      return;
    case Phase::Pass:
      if (!ok) {
        endSession({MailError::Kind::Auth, tr("The server %1 refused the sign-in: %2").arg(host, text), text});
        return;
      }
      // ready() is emitted before queued commands run, and next() is called only if the handler
      // left the client Ready.
      phase_ = Phase::Ready;
      conn_->setWaiting(false);
      emit ready();
      if (phase_ == Phase::Ready) next();
      return;
    case Phase::Quitting:
      conn_->setWaiting(false);
      if (!ok) {
        endSession({MailError::Kind::Refused, tr("The server %1 could not end the session: %2").arg(host, text),
                    text});
        return;
      }
      // After QUIT is accepted the link is closed; finished() follows from onDisconnected.
      conn_->close();
      return;
    case Phase::Busy: {
      const Pending p = current_;
      phase_ = Phase::Ready;
      if (!ok) {
        emit commandFailed(p.command, p.number,
                           {MailError::Kind::Refused, tr("The server %1 refused: %2").arg(host, text), text});
      } else if (p.command == Command::Stat) {
        // "+OK 2 320" gives 2 messages and 320 bytes. A missing, non-numeric or negative field
        // fails the whole link instead of just this command.
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okCount = false, okSize = false;
        const int count = parts.value(0).toInt(&okCount);
        const qint64 size = parts.value(1).toLongLong(&okSize);
        if (!okCount || !okSize || count < 0 || size < 0) {
          conn_->fail({MailError::Kind::Protocol,
                       tr("The server %1 sent an unexpected reply: %2").arg(host, text), text});
          return;
        }
        emit statReceived(count, size);
      } else if (p.command == Command::Delete) {
        emit deleted(p.number);
      } else if (p.command == Command::Noop) {
        emit noopDone();
      }
      if (phase_ == Phase::Ready) next();
      return;
    }
    case Phase::Idle:
    case Phase::Ready:
    case Phase::Closed:
      // A reply when none is awaited fails the link.
      conn_->fail({MailError::Kind::Protocol, tr("The server %1 sent a reply nobody asked for.").arg(host),
                   text});
      return;
  }
}

void Pop3Client::onData(const QByteArray& data) {
  if (phase_ == Phase::Capa) {
    bool stls = false;
    // Data lines end in CR LF, so after splitting at LF the trimming removes the CR. "stls" in any
    // case counts as STLS.
    for (const QByteArray& l : data.split('\n'))
      if (l.trimmed().toUpper() == "STLS") stls = true;
    if (stls) {
      phase_ = Phase::Stls;
      sendCommand("STLS", false);
    } else if (mode_ == TlsMode::StartTls) {
      endSession({MailError::Kind::Tls,
                  tr("The server %1 offers no secure connection (STLS).").arg(settings_.server.host), {}});
    } else {
      signIn();
    }
    return;
  }
  const Pending p = current_;
  phase_ = Phase::Ready;
  switch (p.command) {
    case Command::List: {
      QList<ListEntry> entries;
      for (const QByteArray& l : data.split('\n')) {
        // A line such as "1 120" gives message 1 of 120 bytes. Lines with fewer than two fields or
        // non-numeric fields are skipped, so an empty reply gives an empty list.
        const QList<QByteArray> f = l.trimmed().split(' ');
        if (f.size() < 2) continue;
        bool okN = false, okS = false;
        const ListEntry e{f[0].toInt(&okN), f[1].toLongLong(&okS)};
        if (okN && okS) entries << e;
      }
      emit listReceived(entries);
      break;
    }
    // TOP and RETR hand over the dot-unstuffed bytes with CR LF line ends, ready for parseHeaders
    // or parseMessage.
    case Command::Top: emit headersReceived(p.number, data); break;
    case Command::Retrieve: emit messageReceived(p.number, data); break;
    default: break;
  }
  if (phase_ == Phase::Ready) next();
}

}  // namespace lv::mailproto
