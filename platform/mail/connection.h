#pragma once
// One line-oriented link to a mail server, shared by the POP3 and SMTP
// clients: connect in the clear or with TLS from the first byte, upgrade with
// STARTTLS, verify the server's certificate (never skipped), split what
// arrives into lines, give up when the server goes silent.
//
// Everything is reported through callbacks from the event loop; nothing here
// waits. A callback may close or abort the connection; no further callback
// follows once it has.

#include "platform/mail/mail_types.h"

#include <QByteArray>
#include <QObject>
#include <QSslError>
#include <QTimer>

#include <functional>
#include <memory>

class QSslSocket;

namespace lv::mailproto {

class Connection final : public QObject {
  Q_OBJECT
 public:
  explicit Connection(QObject* parent = nullptr);
  ~Connection() override;

  // Set before open().
  std::function<void()> onConnected;              // ready for the greeting (TLS up when implicit)
  std::function<void()> onEncrypted;              // a startTls() finished
  std::function<void(const QByteArray&)> onLine;  // one line without its CR LF
  std::function<void(const MailError&)> onFailed; // the link is gone; no callback follows
  std::function<void()> onDisconnected;           // the server closed the link after close()

  void open(const ServerSettings& settings, bool implicitTls);
  // Starts the TLS handshake on an open clear link. Refused (returns false)
  // when the server already sent more than its reply: those bytes would be
  // taken as if they had come over TLS. Without a TLS backend the link fails.
  bool startTls();
  void send(const QByteArray& bytes);
  // While waiting, silence longer than the settings' timeout fails the link.
  void setWaiting(bool waiting);
  // Lines longer than this fail the link with TooLarge.
  void setMaxLineLength(qsizetype bytes) { maxLine_ = bytes; }
  void close();  // flush and close; onDisconnected follows
  void abort();  // drop at once; no callback follows
  bool isOpen() const { return state_ != State::Closed; }
  bool isEncrypted() const;

  // Fails the link (closing it) with `error`: for the owner's protocol errors.
  void fail(const MailError& error);

  // Drops the link without callbacks and deletes it from the event loop;
  // safe from inside one of its callbacks. `connection` is empty afterwards.
  static void retire(std::unique_ptr<Connection>& connection);

 private:
  enum class State { Closed, Connecting, Open, Closing };
  void readLines();
  void handleSocketError();
  void restartTimer();

  QSslSocket* socket_ = nullptr;
  QTimer timer_;
  ServerSettings settings_;
  State state_ = State::Closed;
  bool implicitTls_ = false;
  bool upgrading_ = false;
  bool waiting_ = false;
  QList<QSslError> sslErrors_;
  QByteArray buffer_;
  qsizetype scanFrom_ = 0;
  qsizetype maxLine_ = 64 * 1024;
  quint64 generation_ = 0;
};

}  // namespace lv::mailproto
