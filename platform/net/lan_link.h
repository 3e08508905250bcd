#pragma once
// One TCP link between two managers of the local-network exchange: the
// pairing handshake, then resources in both directions (see lan_wire.h).
//
// Handshake: both sides send a hello with a fresh nonce, then a proof that
// they know the pairing code (HMAC over both hellos; the code never crosses
// the wire), the opener first and the answerer only after checking it, then
// their profile lists. Anything else before that, a second
// hello, or a wrong proof closes the link. A resource is received into a
// spool file, checked against its stated size and CRC, acknowledged, and only
// then handed on; one that breaks a rule closes the link and is dropped.

#include "platform/net/lan_wire.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

class QIODevice;
class QTcpSocket;
class QTemporaryFile;

namespace lv::net {

// A checked resource, readable from its start.
struct ReceivedResource {
  QString fromProfileId;
  QString fromProfileText;
  QString toProfileId;
  QString description;
  std::shared_ptr<QIODevice> data;
};

struct LinkSetup {
  wire::Hello own;                 // this manager's id and text; the nonce is made per link
  QString code;                    // the pairing code
  QList<wire::Profile> profiles;   // this manager's profiles
  qint64 maxResourceBytes = 0;
  QString spoolFolder;             // where resources are spooled while they arrive
  int handshakeMs = 10000;         // an unpaired link is closed after this
};

class LanLink : public QObject {
  Q_OBJECT
 public:
  // Takes `socket` (connected or connecting). `opener` is the side that
  // connected. The hellos go out once the socket is connected.
  LanLink(QTcpSocket* socket, bool opener, LinkSetup setup, QObject* parent = nullptr);
  ~LanLink() override;

  bool isPaired() const { return ready_; }
  QString peerId() const { return peer_.managerId; }
  QString peerText() const { return peer_.text; }
  QList<wire::Profile> peerProfiles() const { return peerProfiles_; }
  QHostAddress peerAddress() const { return address_; }

  // Queues `data` (open for reading, its size known) to go out once paired,
  // in order. `sent` reports each ticket.
  void send(quint64 ticket, const wire::Begin& begin, std::unique_ptr<QIODevice> data);
  // Closes the link; queued and running sends fail with `reason`.
  void close(const QString& reason);

 signals:
  void paired();
  // The link is gone. `badCode` when the peer's proof was wrong.
  void closed(const QString& reason, bool badCode);
  void received(const lv::net::ReceivedResource& resource);
  void sent(quint64 ticket, bool ok, const QString& error);

 private:
  struct Outgoing {
    quint64 ticket = 0;
    wire::Begin begin;
    std::unique_ptr<QIODevice> data;
  };

  void onConnected();
  void onReadyRead();
  bool handle(const wire::Frame& frame);  // false closes the link
  bool handleHello(const QByteArray& payload);
  bool handleProof(const QByteArray& payload);
  bool handleBegin(const QByteArray& payload);
  bool handleData(QByteArrayView payload);
  bool handleEnd(const QByteArray& payload);
  void write(wire::FrameType type, const QByteArray& payload);
  void writeProof();
  void startNextSend();
  void pump();
  void finishSend(bool ok, const QString& error);

  QTcpSocket* socket_;
  bool opener_;
  LinkSetup setup_;
  QHostAddress address_;
  QTimer handshakeTimer_;
  QByteArray buffer_;
  bool closing_ = false;

  wire::Hello mine_;
  wire::Hello peer_;
  bool helloSeen_ = false;
  bool proofOk_ = false;
  bool badCode_ = false;
  bool ready_ = false;  // proof checked and the peer's profiles known
  QList<wire::Profile> peerProfiles_;

  // receiving
  std::unique_ptr<QTemporaryFile> spool_;
  wire::Begin incoming_;
  qint64 incomingBytes_ = 0;
  quint32 incomingCrc_ = 0;

  // sending
  std::deque<Outgoing> queue_;
  std::unique_ptr<Outgoing> current_;
  qint64 currentSent_ = 0;
  quint32 currentCrc_ = 0;
  bool awaitingAck_ = false;
};

}  // namespace lv::net
