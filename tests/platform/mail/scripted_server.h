#pragma once
// A scripted mail server in the test process, on a free loopback port, for
// what real servers never do: replies split or joined oddly, garbled
// replies, data sent along with a STARTTLS answer. It greets, then answers
// each line it receives with what `answer` returns (possibly nothing), and
// records every line. No TLS: the scripts end before any handshake.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace lv::test {

class ScriptedServer {
 public:
  explicit ScriptedServer(QByteArray greeting) : greeting_(std::move(greeting)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections;
        socket_ = s;
        s->write(greeting_);
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
          buffer_ += s->readAll();
          qsizetype nl;
          while ((nl = buffer_.indexOf('\n')) >= 0) {
            QByteArray line = buffer_.left(nl);
            buffer_.remove(0, nl + 1);
            if (line.endsWith('\r')) line.chop(1);
            received << line;
            if (answer) {
              const QByteArray reply = answer(line);
              if (!reply.isEmpty()) s->write(reply);
            }
          }
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  void closeClient() {
    if (socket_) socket_->disconnectFromHost();
  }

  std::function<QByteArray(const QByteArray& line)> answer;
  QList<QByteArray> received;
  int connections = 0;

 private:
  QByteArray greeting_;
  QTcpServer server_;
  QPointer<QTcpSocket> socket_;
  QByteArray buffer_;
};

}  // namespace lv::test
