// Managers of the local-network exchange on loopback, in one process, inside
// the LAN sandbox: discovery, pairing, streams, and a raw peer that breaks
// the rules of the wire.
#include "platform/net/lan_manager.h"

#include "tests/support/lan_sandbox.h"
#include "tests/support/wait.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace lv::net {
namespace {

using lv::test::waitUntil;

// One manager under test plus lists of what its signals reported; these are filled as waitUntil
// runs the event loop, and the tests read them afterwards.
struct Node {
  std::unique_ptr<LanManager> manager;
  QList<ReceivedResource> received;
  QList<QString> shutdowns;
  QList<QString> paired;
  QList<QString> failed;
  // Empty until a managersDiscovered signal arrives; discover resets it, so each query waits for a
  // fresh list.
  std::optional<QList<RemoteManager>> discovered;
  QList<std::pair<bool, QString>> sends;

  // All nodes share one UDP port and broadcast on the loopback net, while TCP listens on localhost
  // only; maxBytes defaults to 64 << 20, that is 67,108,864 bytes.
  Node(const QString& code, const QStringList& profiles, const QString& text, const QString& spool,
       qint64 maxBytes = qint64(64) << 20) {
    LanOptions o;
    o.managerText = text;
    o.udpPort = 20299;
    o.targets = {QHostAddress(QStringLiteral("127.255.255.255"))};
    o.tcpBind = QHostAddress::LocalHost;
    o.discoveryMs = 200;
    o.spoolFolder = spool;
    o.maxResourceBytes = maxBytes;
    manager = std::make_unique<LanManager>(o);
    // The code and the local profiles are set before the test does anything with the manager.
    manager->setPairingCode(code);
    for (const QString& p : profiles) manager->addLocalProfile(p);
    LanManager* m = manager.get();
    QObject::connect(m, &LanManager::resourceReceived, [this](const ReceivedResource& r) {
      received.append(r);
    });
    QObject::connect(m, &LanManager::remoteManagerShutdown, [this](const QString& id) { shutdowns.append(id); });
    QObject::connect(m, &LanManager::profilesDiscovered, [this](const QString& id) { paired.append(id); });
    QObject::connect(m, &LanManager::pairingFailed, [this](const QString& id, const QString&) { failed.append(id); });
    QObject::connect(m, &LanManager::managersDiscovered, [this](const QList<RemoteManager>& l) { discovered = l; });
    QObject::connect(m, &LanManager::sendFinished,
                     [this](quint64, bool ok, const QString& e) { sends.append({ok, e}); });
  }

  // Returns the entry with that id from the next list, or nothing if no list came within
  // waitUntil's default wait or the id is not in it.
  std::optional<RemoteManager> discover(const QString& id) {
    discovered.reset();
    manager->discoverManagers();
    if (!waitUntil([&] { return discovered.has_value(); })) return std::nullopt;
    for (const RemoteManager& m : *discovered)
      if (m.id == id) return m;
    return std::nullopt;
  }

  // A pairing attempt ends in either profilesDiscovered or pairingFailed, so the wait is for
  // either list to grow; isPaired then gives the answer.
  bool pairWith(const Node& other) {
    const auto m = discover(other.manager->id());
    if (!m) return false;
    const qsizetype before = paired.size() + failed.size();
    manager->pairManager(*m);
    waitUntil([&] { return paired.size() + failed.size() > before; });
    return manager->isPaired(other.manager->id());
  }
};

// SetUp runs LV_REQUIRE_LAN_SANDBOX before each test; spool_ is a temporary folder that all nodes
// of a test share.
class LanManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { LV_REQUIRE_LAN_SANDBOX(); }
  QTemporaryDir spool_;
};

// Only b and c listen; a only queries, and must not list itself.
TEST_F(LanManagerTest, DiscoveryListsOthersByIdAndPairingBringsTheirProfiles) {
  Node a("4711", {"SlidewellApp1:ann 3"}, "Slidewell", spool_.path());
  Node b("4711", {"SlidewellApp1:bob 5", "SlidewellApp1:bob 6Mobile"}, "Slidewell", spool_.path());
  Node c("4711", {"OtherApp:x"}, "Other", spool_.path());
  ASSERT_TRUE(b.manager->listen());
  ASSERT_TRUE(c.manager->listen());

  ASSERT_TRUE(a.discover(b.manager->id()));
  QStringList ids;
  for (const RemoteManager& m : *a.discovered) {
    ids.append(m.id);
    // Answers over loopback report localhost, and b's entry carries its listening TCP port.
    EXPECT_EQ(m.address, QHostAddress::LocalHost);
    if (m.id == b.manager->id()) {
      EXPECT_EQ(m.port, b.manager->tcpPort());
    }
  }
  EXPECT_EQ(ids.count(b.manager->id()), 1);  // queries repeat, answers are merged
  EXPECT_EQ(ids.count(c.manager->id()), 1);
  EXPECT_FALSE(ids.contains(a.manager->id()));

  // A manager of another text does not pair.
  const auto cm = a.discover(c.manager->id());
  ASSERT_TRUE(cm);
  // c's manager text is Other, not Slidewell, so the attempt ends in pairingFailed.
  a.manager->pairManager(*cm);
  ASSERT_TRUE(waitUntil([&] { return a.failed.contains(c.manager->id()); }));

  ASSERT_TRUE(a.pairWith(b));
  const QList<RemoteProfile> profiles = a.manager->remoteProfiles();
  // Both of b's profiles arrive, in the order b added them, with the ids b gave them.
  ASSERT_EQ(profiles.size(), 2);
  EXPECT_EQ(profiles[0].text, "SlidewellApp1:bob 5");
  EXPECT_EQ(profiles[1].text, "SlidewellApp1:bob 6Mobile");
  EXPECT_EQ(profiles[0].id, b.manager->localProfiles()[0].id);

  // B leaves: A hears it and forgets B's profiles.
  const QString bid = b.manager->id();
  // Destroying b's manager makes a hear its shutdown and drop b's profiles.
  b.manager.reset();
  ASSERT_TRUE(waitUntil([&] { return a.shutdowns.contains(bid); }));
  EXPECT_TRUE(a.manager->remoteProfiles().isEmpty());
}

// Different codes fail; a retry right after a failure is refused even with the right code, and one
// after 1.1 s succeeds.
TEST_F(LanManagerTest, WrongCodePairsNothingAndRepeatedTriesAreSlowed) {
  Node a("1111", {"SlidewellApp1:ann"}, "Slidewell", spool_.path());
  Node b("2222", {"SlidewellApp1:bob"}, "Slidewell", spool_.path());
  ASSERT_TRUE(b.manager->listen());
  EXPECT_FALSE(a.pairWith(b));
  EXPECT_TRUE(a.manager->remoteProfiles().isEmpty());
  EXPECT_TRUE(a.failed.contains(b.manager->id()));

  // Right away, even the right code is turned away; a little later it pairs.
  a.manager->setPairingCode("2222");
  EXPECT_FALSE(a.pairWith(b));
  QThread::msleep(1100);
  EXPECT_TRUE(a.pairWith(b));
  // Pairing alone delivers no resource.
  EXPECT_TRUE(b.received.isEmpty());
}

// A 40×30 PNG encoded in memory, used as a picture payload.
QByteArray pngBytes() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Generator seeded with 19, so the bytes are the same on each run; fillRange writes size / 4
// 32-bit words, which for 5,000,000 bytes is 1,250,000 words covering all of them.
QByteArray randomBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator gen(19);
  gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
  return bytes;
}

// After pairing, an empty stream, a PNG and 5 MB of random bytes must each reach b byte for byte,
// with its description, the sender's profile text and the target profile id.
TEST_F(LanManagerTest, StreamsArriveByteExactWithTheirDescriptions) {
  Node a("4711", {"SlidewellApp1:ann 3"}, "Slidewell", spool_.path());
  Node b("4711", {"SlidewellApp1:bob 5"}, "Slidewell", spool_.path());
  ASSERT_TRUE(b.manager->listen());
  ASSERT_TRUE(a.pairWith(b));
  // b's only profile, as a sees it after pairing.
  const QString to = a.manager->remoteProfiles().value(0).id;

  const struct {
    const char* description;
    QByteArray bytes;
  } cases[] = {
      {"Media nothing", QByteArray()},
      {"PictureSlidewellApp1:bob 5|/home/ann/beach.jpg", pngBytes()},
      {"FileTrip^|^SlidewellApp1:bob 5", randomBytes(5 * 1000 * 1000)},
  };
  for (const auto& c : cases) {
    // The manager takes ownership of the buffer through the unique_ptr.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(c.bytes);
    buffer->open(QIODevice::ReadOnly);
    // Cleared per case, so index 0 is this send's result on both sides.
    b.received.clear();
    a.sends.clear();
    a.manager->sendStream(to, QString::fromUtf8(c.description), std::move(buffer));
    ASSERT_TRUE(waitUntil([&] { return !a.sends.isEmpty() && !b.received.isEmpty(); }, 20000))
        << c.description;
    EXPECT_TRUE(a.sends[0].first) << a.sends[0].second.toStdString();
    const ReceivedResource& r = b.received[0];
    EXPECT_EQ(r.description, QString::fromUtf8(c.description));
    EXPECT_EQ(r.fromProfileText, "SlidewellApp1:ann 3");
    EXPECT_EQ(r.toProfileId, b.manager->localProfiles()[0].id);
    // data is read to its end and compared with the bytes sent.
    EXPECT_TRUE(r.data->readAll() == c.bytes) << c.description;
  }

  // A send to a profile that is not there fails and names why.
  a.sends.clear();
  auto buffer = std::make_unique<QBuffer>();
  buffer->open(QIODevice::ReadOnly);
  // A fresh random id names no profile of b.
  a.manager->sendStream(QUuid::createUuid().toString(QUuid::WithoutBraces), "x", std::move(buffer));
  ASSERT_TRUE(waitUntil([&] { return !a.sends.isEmpty(); }));
  EXPECT_FALSE(a.sends[0].first);
}

// A peer that speaks the wire by hand, to break its rules on purpose.
class RawPeer {
 public:
  // The wait's outcome is not checked here; later reads show whether the connection came up.
  explicit RawPeer(quint16 port) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }

  // Runs the handshake as the opener; returns the answerer's first profile id.
  QString pair(const QString& code) {
    // Hello with a new random id, the Slidewell text, the current version and a fixed nonce.
    wire::Hello mine{id_, "Slidewell", wire::kVersion, QByteArray(wire::kNonceSize, 'n')};
    send(wire::FrameType::Hello, wire::encodeHello(mine));
    const auto hello = wire::decodeHello(next().payload);
    if (!hello) return {};
    // The proof binds the code to both hellos; the answerer's proof that comes next is read and
    // not checked.
    send(wire::FrameType::Proof, wire::encodeProof(wire::pairingProof(code, mine, *hello, true)));
    next();  // their proof
    // Sends one profile of its own and reads the answerer's list, returning its first id, or an
    // empty string if decoding fails or the list is empty.
    send(wire::FrameType::Profiles, wire::encodeProfiles({{profile_, "SlidewellApp1:raw"}}));
    const auto profiles = wire::decodeProfiles(next().payload);
    return profiles && !profiles->isEmpty() ? profiles->first().id : QString();
  }

  void send(wire::FrameType type, const QByteArray& payload) { raw(wire::encodeFrame(type, payload)); }
  void raw(const QByteArray& bytes) { socket_.write(bytes); }

  // Reads until one whole frame is in buffer_, removes its bytes and keeps any rest for the next
  // call; on time-out it returns a default Frame.
  wire::Frame next(int ms = 3000) {
    wire::Frame frame;
    waitUntil([&] {
      buffer_ += socket_.readAll();
      qsizetype used = 0;
      if (wire::decodeFrame(buffer_, &frame, &used) != wire::DecodeStatus::Frame) return false;
      buffer_.remove(0, used);
      return true;
    }, ms);
    return frame;
  }

  // True if b closes the connection within 3 s.
  bool closedByPeer() {
    return waitUntil([&] { return socket_.state() == QAbstractSocket::UnconnectedState; }, 3000);
  }

  QString profile() const { return profile_; }

 private:
  QTcpSocket socket_;
  QByteArray buffer_;
  QString id_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString profile_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(LanManagerTest, FramesThatBreakTheRulesCloseTheLinkAndDeliverNothing) {
  // b's size cap is 1 << 20, that is 1,048,576 bytes, so the cap case below announces 1,048,577.
  Node b("4711", {"SlidewellApp1:bob"}, "Slidewell", spool_.path(), 1 << 20);
  ASSERT_TRUE(b.manager->listen());

  using Script = std::function<void(RawPeer&, const QString& to)>;
  // Announces a file of `size` bytes from the peer's profile to `to`.
  const auto begin = [](RawPeer& p, const QString& to, qint64 size) {
    p.send(wire::FrameType::Begin, wire::encodeBegin({p.profile(), to, "FileX^|^SlidewellApp1:bob", size}));
  };
  const struct {
    const char* name;
    bool pairFirst;
    Script script;
  } cases[] = {
      {"begin before pairing", false, [&](RawPeer& p, const QString&) {
         // Before pairing, even a begin addressed to the peer's own profile must close the link.
         p.send(wire::FrameType::Begin, wire::encodeBegin({p.profile(), p.profile(), "File", 1}));
       }},
      {"data before pairing", false, [](RawPeer& p, const QString&) { p.send(wire::FrameType::Data, "x"); }},
      {"oversized frame", true, [](RawPeer& p, const QString&) {
         QByteArray h(5, '\0');
         // Built by hand: a 4-byte big-endian length that counts the type byte, then the type;
         // kMaxPayload + 2 thus announces a payload one byte over the limit, and all of it is
         // sent.
         qToBigEndian<quint32>(wire::kMaxPayload + 2, h.data());
         h[4] = char(wire::FrameType::Data);
         p.raw(h + QByteArray(wire::kMaxPayload + 1, 'o'));
       }},
      {"unknown type", true, [](RawPeer& p, const QString&) { p.raw(QByteArray("\0\0\0\1\x2a", 5)); }},
      {"second hello", true, [](RawPeer& p, const QString&) {
         // A second Hello on a link that is already paired.
         p.send(wire::FrameType::Hello,
                wire::encodeHello({QUuid::createUuid().toString(QUuid::WithoutBraces), "Slidewell",
                                   1, QByteArray(wire::kNonceSize, 'm')}));
       }},
      {"more data than announced", true, [&](RawPeer& p, const QString& to) {
         begin(p, to, 10);
         p.send(wire::FrameType::Data, QByteArray(11, 'd'));
       }},
      {"less data than announced", true, [&](RawPeer& p, const QString& to) {
         // The checksum matches the 5 bytes sent, so only the short count breaks the rule.
         begin(p, to, 10);
         p.send(wire::FrameType::Data, QByteArray(5, 'd'));
         p.send(wire::FrameType::End, wire::encodeEnd(wire::crc32(0, "ddddd", 5)));
       }},
      {"bad checksum", true, [&](RawPeer& p, const QString& to) {
         begin(p, to, 3);
         p.send(wire::FrameType::Data, "abc");
         // Right length, but the checksum is off by one.
         p.send(wire::FrameType::End, wire::encodeEnd(wire::crc32(0, "abc", 3) + 1));
       }},
      {"over the size cap", true, [&](RawPeer& p, const QString& to) { begin(p, to, (1 << 20) + 1); }},
      {"to a profile not here", true, [&](RawPeer& p, const QString&) {
         begin(p, QUuid::createUuid().toString(QUuid::WithoutBraces), 1);
       }},
  };
  for (const auto& c : cases) {
    // A fresh connection per case, since each one is expected to be closed.
    RawPeer peer(b.manager->tcpPort());
    QString to;
    if (c.pairFirst) {
      to = peer.pair("4711");
      ASSERT_FALSE(to.isEmpty()) << c.name;
    }
    c.script(peer, to);
    // Each broken rule must close the link; processEvents then delivers anything queued, and b
    // must still have received nothing.
    EXPECT_TRUE(peer.closedByPeer()) << c.name;
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.received.isEmpty()) << c.name;
  }

  // A caller with a wrong code gets no proof back to guess the code against.
  {
    // An opener with the wrong code; next(50) briefly reads whatever arrived before the close, and
    // its type must not be Proof.
    RawPeer peer(b.manager->tcpPort());
    wire::Hello mine{QUuid::createUuid().toString(QUuid::WithoutBraces), "Slidewell", 1,
                     QByteArray(wire::kNonceSize, 'w')};
    peer.send(wire::FrameType::Hello, wire::encodeHello(mine));
    const auto hello = wire::decodeHello(peer.next().payload);
    ASSERT_TRUE(hello);
    peer.send(wire::FrameType::Proof, wire::encodeProof(wire::pairingProof("0000", mine, *hello, true)));
    EXPECT_TRUE(peer.closedByPeer());
    EXPECT_NE(peer.next(50).type, wire::FrameType::Proof);
  }
  QThread::msleep(600);  // past the pause after a failed pairing

  // The same peer keeping the rules is heard, so the refusals above are the rules'.
  RawPeer peer(b.manager->tcpPort());
  const QString to = peer.pair("4711");
  begin(peer, to, 3);
  peer.send(wire::FrameType::Data, "abc");
  peer.send(wire::FrameType::End, wire::encodeEnd(wire::crc32(0, "abc", 3)));
  // After a correct End, b answers with Ack, and the 3 bytes arrive as one resource.
  EXPECT_EQ(peer.next().type, wire::FrameType::Ack);
  ASSERT_TRUE(waitUntil([&] { return b.received.size() == 1; }));
  EXPECT_EQ(b.received[0].data->readAll(), "abc");
}

}  // namespace
}  // namespace lv::net
