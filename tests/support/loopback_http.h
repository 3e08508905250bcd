#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that fetches web
// addresses. Each route answers with a fixed status, extra header lines and
// body; unknown paths get 404. Runs in the test's own event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace lv::test {

class LoopbackHttp : public QObject {
 public:
  struct Route {
    int status = 200;
    QByteArray body;
    QByteArray headers;  // extra "Name: value\r\n" lines
  };

  LoopbackHttp() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  void route(const QString& path, Route r) { routes_[path] = std::move(r); }
  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  int requests() const { return requests_; }

 private:
  void serve(QTcpSocket* s) {
    QByteArray& in = pending_[s];
    in += s->readAll();
    const qsizetype end = in.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> first = in.left(in.indexOf("\r\n")).split(' ');
    pending_.remove(s);
    ++requests_;
    const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
    const auto it = routes_.find(path);
    const Route r = it == routes_.end() ? Route{404, "missing", {}} : *it;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += r.headers;
    out += "Connection: close\r\n\r\n";
    out += r.body;
    s->write(out);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QMap<QString, Route> routes_;
  QMap<QTcpSocket*, QByteArray> pending_;
  int requests_ = 0;
};

}  // namespace lv::test
