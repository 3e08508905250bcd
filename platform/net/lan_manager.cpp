/*
 * Finds other managers on the local network and keeps TCP links to them. listen opens a shared UDP
 * discovery port, which answers queries with this manager's TCP port and handles bye notices, and
 * a TCP server whose connections become answering LanLinks. discoverManagers sends queries from a
 * separate socket for discoveryMs and collects Here replies. pairManager opens a LanLink kept in
 * links_ by manager id and lists the manager in known_. Received resources are handed out one per
 * event-loop turn. sendStream passes a stream to the link whose peer owns the target profile.
 */
#include "platform/net/lan_manager.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

namespace lv::net {
namespace {

// The upper bound on how long an address that sent a wrong pairing code is refused.
constexpr qint64 kMaxBlockMs = 30000;
// The wait between a bye datagram and dropping that manager's link.
constexpr int kByeGraceMs = 250;

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

LanManager::LanManager(LanOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), id_(newId()) {
  if (options_.spoolFolder.isEmpty()) options_.spoolFolder = QDir::tempPath();
}

LanManager::~LanManager() {
  // udp_ exists only after a successful listen.
  if (isListening()) sendBye();
  // The links may still emit closed while they are torn down, and this object must not receive it.
  for (auto& link : links_)
    if (link) link->disconnect(this);
  for (auto& link : incoming_)
    if (link) link->disconnect(this);
}

QString LanManager::addLocalProfile(const QString& text) {
  const QString id = newId();
  profiles_.append(wire::Profile{id, text});
  return id;
}

LinkSetup LanManager::linkSetup() const {
  LinkSetup setup;
  setup.own.managerId = id_;
  setup.own.text = options_.managerText;
  setup.code = code_;
  setup.profiles = profiles_;
  setup.maxResourceBytes = options_.maxResourceBytes;
  setup.spoolFolder = options_.spoolFolder;
  return setup;
}

bool LanManager::listen() {
  if (server_) return true;
  auto* udp = new QUdpSocket(this);
  // Lets several managers on one host bind the same discovery port.
  if (!udp->bind(QHostAddress::AnyIPv4, options_.udpPort,
                 QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
    error_ = QStringLiteral("Cannot open the discovery port %1: %2")
                 .arg(options_.udpPort)
                 .arg(udp->errorString());
    delete udp;
    return false;
  }
  auto* server = new QTcpServer(this);
  // Port 0 picks any free port; Here replies announce the one chosen.
  if (!server->listen(options_.tcpBind, 0)) {
    error_ = QStringLiteral("Cannot listen for peers: %1").arg(server->errorString());
    delete server;
    delete udp;
    return false;
  }
  // Stored only once both sockets opened, so a failed listen leaves nothing half open and can be
  // tried again.
  udp_ = udp;
  server_ = server;
  connect(udp_, &QUdpSocket::readyRead, this, &LanManager::onDatagrams);
  connect(server_, &QTcpServer::newConnection, this, &LanManager::onIncoming);
  return true;
}

quint16 LanManager::tcpPort() const { return server_ ? server_->serverPort() : 0; }

QList<QHostAddress> LanManager::queryTargets() const {
  if (!options_.targets.isEmpty()) return options_.targets;
  QList<QHostAddress> targets;
  bool loopbackUp = false;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    if (!iface.flags().testFlag(QNetworkInterface::IsUp)) continue;
    if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
      loopbackUp = true;
      continue;
    }
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress broadcast = entry.broadcast();
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !broadcast.isNull() &&
          !targets.contains(broadcast))
        targets.append(broadcast);
    }
  }
  // Lets managers on one machine with no other interface up find each other.
  if (targets.isEmpty() && loopbackUp) targets.append(QHostAddress(QStringLiteral("127.255.255.255")));
  return targets;
}

void LanManager::discoverManagers() {
  if (query_) return;  // the running discovery reports
  if (!listen()) {
    // Queued, so managersDiscovered always arrives after this call has returned.
    QMetaObject::invokeMethod(this, [this] { emit managersDiscovered({}); }, Qt::QueuedConnection);
    return;
  }
  found_.clear();
  query_ = new QUdpSocket(this);
  // A fresh port, because Here replies are sent to the query's sender port.
  query_->bind(QHostAddress::AnyIPv4, 0);
  connect(query_, &QUdpSocket::readyRead, this, &LanManager::onQueryReplies);
  const QByteArray query = wire::encodeDatagram({wire::DatagramOp::Query, id_, {}, 0});
  const QList<QHostAddress> targets = queryTargets();
  auto ask = [socket = query_, port = options_.udpPort, query, targets] {
    // A target without a route fails here; the others still go out.
    for (const QHostAddress& target : targets) socket->writeDatagram(query, target, port);
  };
  ask();
  // A child of query_, so it is deleted along with it.
  queryRepeat_ = new QTimer(query_);
  connect(queryRepeat_, &QTimer::timeout, query_, ask);
  // Repeats about four times per discovery: 2000 ms gives 500 ms between rounds, and the minimum
  // of 50 ms applies below 200.
  queryRepeat_->start(qMax(50, options_.discoveryMs / 4));
  QTimer::singleShot(options_.discoveryMs, this, &LanManager::finishDiscovery);
}

void LanManager::onQueryReplies() {
  while (query_ && query_->hasPendingDatagrams()) {
    // Reading one byte past the limit lets an oversized datagram arrive longer than the limit
    // instead of cut to exactly it.
    const QNetworkDatagram datagram = query_->receiveDatagram(wire::kMaxDatagram + 1);
    const auto d = wire::decodeDatagram(datagram.data());
    const QHostAddress from = datagram.senderAddress();
    // Skips this manager's own replies and replies whose sender cannot be reached.
    if (!d || d->op != wire::DatagramOp::Here || d->managerId == id_ || from.isNull() ||
        from == QHostAddress::AnyIPv4)
      continue;
    const bool seen = std::any_of(found_.begin(), found_.end(),
                                  [&](const RemoteManager& m) { return m.id == d->managerId; });
    // Repeated queries draw repeated answers; only the first per manager id is kept.
    if (!seen) found_.append(RemoteManager{d->managerId, d->text, from, d->tcpPort});
  }
}

void LanManager::finishDiscovery() {
  if (!query_) return;
  // Takes in replies still pending before reporting.
  onQueryReplies();
  queryRepeat_->stop();
  query_->disconnect(this);
  query_->deleteLater();
  query_ = nullptr;
  queryRepeat_ = nullptr;
  emit managersDiscovered(found_);
}

void LanManager::onDatagrams() {
  while (udp_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = udp_->receiveDatagram(wire::kMaxDatagram + 1);
    const auto d = wire::decodeDatagram(datagram.data());
    if (!d || d->managerId == id_) continue;
    // A reply needs the sender's port, since it goes back to the query socket.
    if (d->op == wire::DatagramOp::Query && datagram.senderPort() > 0) {
      const wire::Datagram here{wire::DatagramOp::Here, id_, options_.managerText,
                                server_->serverPort()};
      udp_->writeDatagram(wire::encodeDatagram(here), datagram.senderAddress(),
                          quint16(datagram.senderPort()));
    } else if (d->op == wire::DatagramOp::Bye && links_.contains(d->managerId)) {
      // The link's own close normally follows; a moment's grace lets an
      // acknowledgement already on its way over TCP land first.
      QTimer::singleShot(kByeGraceMs, this, [this, mid = d->managerId, link = links_.value(d->managerId)] {
        // Only the link seen when the bye arrived is dropped; a newer link to the same manager is
        // left alone.
        if (link && links_.value(mid) == link) dropLink(mid, true);
      });
    }
  }
}

void LanManager::onIncoming() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    const QString address = socket->peerAddress().toString();
    const Failures f = failures_.value(address);
    // An address with recent wrong codes is refused until its block time has passed since the last
    // failure.
    if (f.count > 0 && f.since.isValid() && f.since.elapsed() < f.blockMs) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto* link = new LanLink(socket, false, linkSetup(), this);
    incoming_.append(link);
    // A successful pairing clears the address's failure record.
    connect(link, &LanLink::paired, this, [this, address] { failures_.remove(address); });
    connect(link, &LanLink::received, this, &LanManager::queueResource);
    connect(link, &LanLink::closed, this, [this, link, address](const QString&, bool badCode) {
      if (badCode) {
        Failures& f = failures_[address];
        ++f.count;
        // Doubles from 500 ms: count 1 gives 500, 3 gives 2000, and 7 gives 32000, which is capped
        // to 30000; the shift is capped at 10.
        f.blockMs = qMin<qint64>(kMaxBlockMs, qint64(500) << qMin(f.count - 1, 10));
        f.since.start();
      }
      incoming_.removeAll(link);
      // deleteLater, because closed is emitted from inside the link.
      link->deleteLater();
    });
  }
}

LanLink* LanManager::openLink(const RemoteManager& manager) {
  auto* socket = new QTcpSocket;
  auto* link = new LanLink(socket, true, linkSetup(), this);
  const QString mid = manager.id;
  links_.insert(mid, link);
  connect(link, &LanLink::received, this, &LanManager::queueResource);
  // Queued, so users see the result outside the link's frame handling.
  connect(link, &LanLink::sent, this, &LanManager::sendFinished, Qt::QueuedConnection);
  connect(link, &LanLink::paired, this, [this, link, mid] {
    // Another manager answered at that address, and its link is refused.
    if (link->peerId() != mid) {
      link->close(QStringLiteral("another manager answered"));
      return;
    }
    emit profilesDiscovered(mid);
  });
  connect(link, &LanLink::closed, this, [this, link, mid](const QString& reason, bool) {
    link->deleteLater();
    // A link dropLink already took out is only deleted; its closure is not reported again.
    if (links_.value(mid) != link) return;
    const bool wasPaired = link->isPaired();
    links_.remove(mid);
    // Removed from known_, so a later pairManager can try again.
    known_.removeIf([&](const RemoteManager& m) { return m.id == mid; });
    if (wasPaired)
      emit remoteManagerShutdown(mid);
    else
      emit pairingFailed(mid, reason);
  });
  socket->connectToHost(manager.address, manager.port);
  return link;
}

void LanManager::pairManager(const RemoteManager& manager) {
  if (!listen()) {
    QMetaObject::invokeMethod(
        this, [this, id = manager.id] { emit pairingFailed(id, error_); }, Qt::QueuedConnection);
    return;
  }
  // known_ and links_ gain one entry per manager, not duplicates.
  if (links_.contains(manager.id)) return;  // paired or pairing already
  known_.append(manager);
  openLink(manager);
}

void LanManager::dropLink(const QString& managerId, bool announce) {
  // Taken out before close, so the link's closed handler sees a different entry and only deletes
  // it.
  QPointer<LanLink> link = links_.take(managerId);
  known_.removeIf([&](const RemoteManager& m) { return m.id == managerId; });
  if (link) {
    link->close(QStringLiteral("the pairing was dropped"));
    link->deleteLater();
  }
  if (announce) emit remoteManagerShutdown(managerId);
}

void LanManager::unpairAll() {
  // Walks backwards, because dropLink removes entries from known_.
  for (qsizetype i = known_.size() - 1; i >= 0; --i) dropLink(known_[i].id, false);
  known_.clear();
}

bool LanManager::isPaired(const QString& managerId) const {
  const QPointer<LanLink> link = links_.value(managerId);
  return link && link->isPaired();
}

QList<RemoteProfile> LanManager::remoteProfiles() const {
  QList<RemoteProfile> list;
  for (const RemoteManager& m : known_) {
    const QPointer<LanLink> link = links_.value(m.id);
    if (!link || !link->isPaired()) continue;
    for (const wire::Profile& p : link->peerProfiles()) list.append(RemoteProfile{p.id, p.text, m.id});
  }
  return list;
}

quint64 LanManager::sendStream(const QString& toProfileId, const QString& description,
                               std::unique_ptr<QIODevice> data) {
  // Taken first, so even a refused send returns its own ticket.
  const quint64 ticket = nextTicket_++;
  auto fail = [this, ticket](const QString& error) {
    // Queued, so the failure arrives after the caller holds the ticket.
    QMetaObject::invokeMethod(
        this, [this, ticket, error] { emit sendFinished(ticket, false, error); }, Qt::QueuedConnection);
    return ticket;
  };
  if (profiles_.isEmpty()) return fail(QStringLiteral("This copy has no profile to send from"));
  // A sequential device has no known size, and LanLink sends size() minus pos().
  if (!data || !data->isReadable() || data->isSequential())
    return fail(QStringLiteral("Nothing readable to send"));
  if (description.toUtf8().size() > wire::kMaxDescription)
    return fail(QStringLiteral("The description is too long"));
  for (const RemoteProfile& p : remoteProfiles()) {
    if (p.id != toProfileId) continue;
    // Sent from this manager's first profile.
    wire::Begin begin{profiles_.first().id, toProfileId, description, 0};
    links_.value(p.managerId)->send(ticket, begin, std::move(data));
    return ticket;
  }
  return fail(QStringLiteral("The peer is no longer there"));
}

void LanManager::queueResource(const ReceivedResource& resource) {
  delivery_.push_back(resource);
  // deliveryQueued_ keeps one pending call at a time, and delivering_ stops a slot that spins the
  // event loop from starting another delivery inside this one.
  if (!deliveryQueued_ && !delivering_) {
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(this, &LanManager::deliverNext, Qt::QueuedConnection);
  }
}

void LanManager::deliverNext() {
  deliveryQueued_ = false;
  if (delivering_ || delivery_.empty()) return;
  delivering_ = true;
  // Taken off the queue before emitting, so a slot that queues more resources does not disturb
  // this one.
  const ReceivedResource resource = delivery_.front();
  delivery_.pop_front();
  emit resourceReceived(resource);
  delivering_ = false;
  if (!delivery_.empty() && !deliveryQueued_) {
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(this, &LanManager::deliverNext, Qt::QueuedConnection);
  }
}

void LanManager::sendBye() {
  const QByteArray bye = wire::encodeDatagram({wire::DatagramOp::Bye, id_, {}, 0});
  // Sent to the same addresses as the queries.
  for (const QHostAddress& target : queryTargets()) udp_->writeDatagram(bye, target, options_.udpPort);
}

}  // namespace lv::net
