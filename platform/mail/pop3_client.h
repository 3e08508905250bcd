#pragma once
// POP3 client (RFC 1939, STLS from RFC 2595) over Qt's secure socket.
//
// connectToServer() connects, secures the link (TLS from the first byte, or
// STLS when the server offers it; see TlsMode), signs in with USER/PASS and
// then emits ready(). Commands may be queued at any time after
// connectToServer(); they go out one at a time, in order, each reply ending
// in its own signal. A "-ERR" reply to a mailbox command ends only that
// command (commandFailed); anything that ends the session ends in failed(),
// after which queued commands are dropped. quit() commits deletions and ends
// in finished(). Nothing blocks and no signal is emitted from inside a call.
//
// Passwords are never written to any log or error text.
//
// A client may be used again (or a new session started) from inside any of
// its signals; delete one from inside its own signals only with deleteLater().

#include "platform/mail/mail_types.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <deque>
#include <memory>

namespace lv::mailproto {

class Connection;

struct Pop3Settings {
  ServerSettings server;
  QString user;
  QString password;
  // A TOP or RETR reply larger than this is read and dropped, and that
  // command fails with TooLarge; the session goes on.
  qint64 maxMessageBytes = 64 * 1024 * 1024;
};

class Pop3Client final : public QObject {
  Q_OBJECT
 public:
  enum class Command { SignIn, Stat, List, Top, Retrieve, Delete, Noop, Quit };
  Q_ENUM(Command)
  struct ListEntry {
    int number = 0;
    qint64 size = 0;
    bool operator==(const ListEntry&) const = default;
  };

  explicit Pop3Client(QObject* parent = nullptr);
  ~Pop3Client() override;

  void connectToServer(const Pop3Settings& settings);
  void stat();
  void list();
  void top(int number, int bodyLines = 0);
  void retrieve(int number);
  void remove(int number);  // DELE; the server deletes at quit()
  void noop();
  void quit();
  // Drops the link at once, without QUIT: deletions are not committed.
  // No signal follows.
  void abort();

  bool isConnected() const;  // signed in (or signing in) and not closed
  bool isEncrypted() const;
  bool isBusy() const;  // a command is out or queued

 signals:
  void ready();
  void statReceived(int count, qint64 bytes);
  void listReceived(const QList<lv::mailproto::Pop3Client::ListEntry>& entries);
  void headersReceived(int number, const QByteArray& headers);  // TOP, CR LF line ends
  void messageReceived(int number, const QByteArray& message);  // RETR, CR LF line ends
  void deleted(int number);
  void noopDone();
  void commandFailed(lv::mailproto::Pop3Client::Command command, int number,
                     const lv::mailproto::MailError& error);
  void finished();
  void failed(const lv::mailproto::MailError& error);

 private:
  enum class Phase { Idle, Greeting, Capa, Stls, User, Pass, Ready, Busy, Quitting, Closed };
  struct Pending {
    Command command;
    int number = 0;
    int lines = 0;
  };
  void enqueue(Pending p);
  void next();
  void onLine(const QByteArray& line);
  void onStatus(bool ok, const QString& text);
  void onData(const QByteArray& data);
  void signIn();
  void sendCommand(const QByteArray& command, bool multiLine);
  void endSession(const MailError& error);
  void reportLater(Pending p, const MailError& error);

  std::unique_ptr<Connection> conn_;
  Pop3Settings settings_;
  TlsMode mode_ = TlsMode::Auto;
  Phase phase_ = Phase::Idle;
  std::deque<Pending> queue_;
  Pending current_{Command::SignIn};
  bool expectData_ = false;  // the current command has a multi-line reply
  bool inData_ = false;      // its "+OK" came; lines until "."
  bool overflow_ = false;
  QByteArray data_;
  QString statusText_;
};

}  // namespace lv::mailproto
