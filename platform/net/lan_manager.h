#pragma once
// The local-network exchange between running copies: a manager that finds
// other managers, pairs with them by a shared pairing code, lists their
// profiles and sends streams to them (wire format in lan_wire.h, one link in
// lan_link.h). Everything runs on the event loop of the thread that owns the
// manager; nothing blocks and no loop is nested.
//
// Nothing listens until `listen` (or the first discovery). From then on the
// manager answers discovery queries and accepts pairings until it is
// destroyed, when it announces that it leaves. Resources received are handed
// on one at a time through a queued call, so a handler may open modal
// windows without another resource arriving inside it.
//
// The link is authenticated but not encrypted: whoever can watch the network
// sees what is sent.

#include "platform/net/lan_link.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>

class QTcpServer;
class QTimer;
class QUdpSocket;

namespace lv::net {

struct LanOptions {
  QString managerText = QStringLiteral("Slidewell");
  quint16 udpPort = 20210;
  // Where queries go; empty: the broadcast address of every IPv4 address of
  // an up interface, or 127.255.255.255 when only loopback is there.
  QList<QHostAddress> targets;
  QHostAddress tcpBind = QHostAddress::AnyIPv4;
  int discoveryMs = 1500;
  qint64 maxResourceBytes = qint64(1) << 30;
  QString spoolFolder;  // empty: the system's temporary folder
};

struct RemoteManager {
  QString id;
  QString text;
  QHostAddress address;
  quint16 port = 0;
};

struct RemoteProfile {
  QString id;
  QString text;
  QString managerId;
};

class LanManager : public QObject {
  Q_OBJECT
 public:
  explicit LanManager(LanOptions options = {}, QObject* parent = nullptr);
  ~LanManager() override;

  QString id() const { return id_; }
  const LanOptions& options() const { return options_; }
  // Adds a profile of this manager; returns its id. Links made later carry it.
  QString addLocalProfile(const QString& text);
  QList<wire::Profile> localProfiles() const { return profiles_; }
  void setPairingCode(const QString& code) { code_ = code; }

  // Starts answering discovery and pairing. False (with `errorString`) when
  // a socket cannot be bound.
  bool listen();
  bool isListening() const { return server_ != nullptr; }
  quint16 tcpPort() const;  // 0 until listening
  QString errorString() const { return error_; }
  QList<QHostAddress> queryTargets() const;

  // Asks the network who is there; `managersDiscovered` follows after
  // `discoveryMs`, listing each manager once in the order they answered.
  void discoverManagers();
  // Pairs with `manager`; `profilesDiscovered` or `pairingFailed` follows.
  void pairManager(const RemoteManager& manager);
  // Drops every pairing this manager made, the last first.
  void unpairAll();
  bool isPaired(const QString& managerId) const;
  // The profiles of the paired managers, in pairing order and then each
  // manager's own order.
  QList<RemoteProfile> remoteProfiles() const;

  // Sends what `data` holds from its position to its end to the remote
  // profile `toProfileId`, from this manager's first profile; pairs again
  // first when the link was lost. Returns the ticket that `sendFinished`
  // reports: true only once the receiver acknowledged the checked resource.
  quint64 sendStream(const QString& toProfileId, const QString& description,
                     std::unique_ptr<QIODevice> data);

 signals:
  void managersDiscovered(const QList<lv::net::RemoteManager>& managers);
  void profilesDiscovered(const QString& managerId);
  void pairingFailed(const QString& managerId, const QString& reason);
  void remoteManagerShutdown(const QString& managerId);
  void resourceReceived(const lv::net::ReceivedResource& resource);
  void sendFinished(quint64 ticket, bool ok, const QString& error);

 private:
  struct Failures {
    int count = 0;
    QElapsedTimer since;
    qint64 blockMs = 0;
  };

  LinkSetup linkSetup() const;
  void onDatagrams();
  void onQueryReplies();
  void finishDiscovery();
  void onIncoming();
  LanLink* openLink(const RemoteManager& manager);
  void dropLink(const QString& managerId, bool announce);
  void queueResource(const ReceivedResource& resource);
  void deliverNext();
  void sendBye();

  LanOptions options_;
  QString id_;
  QString code_;
  QList<wire::Profile> profiles_;
  QString error_;

  QUdpSocket* udp_ = nullptr;      // the shared discovery port
  QTcpServer* server_ = nullptr;
  QUdpSocket* query_ = nullptr;    // an ephemeral socket while discovering
  QTimer* queryRepeat_ = nullptr;
  QList<RemoteManager> found_;

  QList<RemoteManager> known_;               // managers paired or being paired, in order
  QHash<QString, QPointer<LanLink>> links_;  // links this manager opened, by manager id
  QList<QPointer<LanLink>> incoming_;        // links others opened
  QHash<QString, Failures> failures_;        // by peer address
  quint64 nextTicket_ = 1;

  std::deque<ReceivedResource> delivery_;
  bool delivering_ = false;
  bool deliveryQueued_ = false;
};

}  // namespace lv::net
