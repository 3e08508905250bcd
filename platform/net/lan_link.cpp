/*
 * Runs one TCP link: frames read from the socket are decoded, the hello–proof–profiles handshake
 * is run, resources are received into a spool file, and queued resources are sent one at a time.
 * onReadyRead cuts frames out of buffer_ and passes data frames straight to handleData and all
 * others to handle. A false result from these handlers closes the link. Sending is paced:
 * startNextSend writes Begin, and pump writes Data frames while the socket's unsent bytes stay
 * under a window, resuming on bytesWritten. It then writes End with a CRC and waits for Ack or
 * Nak. close runs once, guarded by closing_.
 */
#include "platform/net/lan_link.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>

namespace lv::net {
namespace {

// Bytes the sender lets wait in the socket before it reads more of the
// resource: keeps memory flat whatever the resource's size.
constexpr qint64 kSendWindow = 1024 * 1024;
// Caps what the socket buffers internally; once the buffer is full, it stops reading from the
// system until onReadyRead drains it.
constexpr qint64 kReadBuffer = 1024 * 1024;

// Goes through every byte whatever the differences, so the time taken does not depend on where the
// first mismatch lies.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Drawn from the system generator for each link, so the proofs of one link are computed over
// values that differ from those of any other link.
QByteArray freshNonce() {
  QByteArray nonce(wire::kNonceSize, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()),
                                        wire::kNonceSize / 4);
  return nonce;
}

}  // namespace

LanLink::LanLink(QTcpSocket* socket, bool opener, LinkSetup setup, QObject* parent)
    : QObject(parent), socket_(socket), opener_(opener), setup_(std::move(setup)) {
  // The link now owns the socket, which is deleted with it.
  socket_->setParent(this);
  socket_->setReadBufferSize(kReadBuffer);
  mine_ = setup_.own;
  mine_.nonce = freshNonce();
  connect(socket_, &QTcpSocket::readyRead, this, &LanLink::onReadyRead);
  connect(socket_, &QTcpSocket::bytesWritten, this, &LanLink::pump);
  connect(socket_, &QTcpSocket::disconnected, this,
          [this] { close(QStringLiteral("the peer closed the link")); });
  connect(socket_, &QTcpSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError) { close(socket_->errorString()); });
  handshakeTimer_.setSingleShot(true);
  connect(&handshakeTimer_, &QTimer::timeout, this,
          [this] { close(QStringLiteral("pairing timed out")); });
  handshakeTimer_.start(setup_.handshakeMs);
  // Queued even when already connected, so the hello goes out only after the constructor returns
  // and the caller has connected its slots.
  if (socket_->state() == QAbstractSocket::ConnectedState)
    QMetaObject::invokeMethod(this, &LanLink::onConnected, Qt::QueuedConnection);
  else
    connect(socket_, &QTcpSocket::connected, this, &LanLink::onConnected);
}

LanLink::~LanLink() {
  // Handlers triggered by the socket's teardown return early, and close emits nothing.
  closing_ = true;  // no signals from the socket's teardown
  socket_->disconnect(this);
}

void LanLink::onConnected() {
  if (closing_) return;
  // Kept so that close can name the peer by address before its hello has given its text.
  address_ = socket_->peerAddress();
  write(wire::FrameType::Hello, wire::encodeHello(mine_));
}

void LanLink::write(wire::FrameType type, const QByteArray& payload) {
  socket_->write(wire::encodeFrame(type, payload));
}

void LanLink::close(const QString& reason) {
  if (closing_) return;
  closing_ = true;
  handshakeTimer_.stop();
  // Drops a half-received resource; QTemporaryFile removes its file when destroyed.
  spool_.reset();
  socket_->disconnect(this);
  socket_->abort();
  if (current_) {
    // Put back at the front, so the running send is reported first and the tickets fail in the
    // order they were queued.
    queue_.push_front(std::move(*current_));
    current_.reset();
  }
  const QString error = QStringLiteral("Sending to %1 failed: %2")
                            .arg(peer_.text.isEmpty() ? address_.toString() : peer_.text, reason);
  while (!queue_.empty()) {
    const quint64 ticket = queue_.front().ticket;
    queue_.pop_front();
    emit sent(ticket, false, error);
  }
  emit closed(reason, badCode_);
}

void LanLink::onReadyRead() {
  if (closing_) return;
  // Read straight into the buffer; data frames are spooled from it as they
  // stand, without a copy of their own.
  const qint64 available = socket_->bytesAvailable();
  const qsizetype kept = buffer_.size();
  buffer_.resize(kept + available);
  const qint64 got = socket_->read(buffer_.data() + kept, available);
  // read returns -1 on error, which is clamped so buffer_ keeps only the bytes actually read.
  buffer_.resize(kept + qMax<qint64>(got, 0));
  qsizetype offset = 0;
  // Rechecked on each pass, because any handler may have closed the link.
  while (!closing_) {
    wire::FrameType type;
    QByteArrayView payload;
    qsizetype used = 0;
    const wire::DecodeStatus status =
        wire::peekFrame(QByteArrayView(buffer_).sliced(offset), &type, &payload, &used);
    if (status == wire::DecodeStatus::NeedMore) break;
    if (status == wire::DecodeStatus::Bad) {
      close(QStringLiteral("malformed frame"));
      return;
    }
    // buffer_ is trimmed only after the loop, so the payload views into it stay valid while frames
    // are handled.
    offset += used;
    if (type == wire::FrameType::Data) {
      // A data frame before pairing, or one handleData refuses, closes the link.
      if (!ready_ || !handleData(payload)) {
        close(QStringLiteral("unexpected frame"));
        return;
      }
    } else if (!handle(wire::Frame{type, payload.toByteArray()})) {
      return;
    }
  }
  // After a close, the buffer is left untouched, since nothing will read it again.
  if (!closing_) buffer_.remove(0, offset);
}

bool LanLink::handle(const wire::Frame& frame) {
  using wire::FrameType;
  bool ok = false;
  switch (frame.type) {
    case FrameType::Hello: ok = handleHello(frame.payload); break;
    case FrameType::Proof: ok = handleProof(frame.payload); break;
    case FrameType::Profiles: {
      // Profiles are accepted only after the peer's proof checked out and only once; a second
      // Profiles frame closes the link.
      const auto profiles = proofOk_ && !ready_ ? wire::decodeProfiles(frame.payload) : std::nullopt;
      if (profiles) {
        peerProfiles_ = *profiles;
        ready_ = true;
        handshakeTimer_.stop();
        emit paired();
        // A slot of paired may close the link, as the manager does when another manager answered,
        // so closing_ is checked again.
        if (!closing_) startNextSend();
        ok = !closing_;
      }
      break;
    }
    case FrameType::Begin: ok = ready_ && handleBegin(frame.payload); break;
    case FrameType::Data: ok = ready_ && handleData(QByteArrayView(frame.payload)); break;
    case FrameType::End: ok = ready_ && handleEnd(frame.payload); break;
    case FrameType::Ack:
    case FrameType::Nak:
      // Ack and Nak are valid only after this side sent End.
      ok = ready_ && awaitingAck_;
      if (ok) finishSend(frame.type == FrameType::Ack, QStringLiteral("the peer refused it"));
      break;
  }
  if (!ok && !closing_) close(QStringLiteral("unexpected frame"));
  return ok && !closing_;
}

bool LanLink::handleHello(const QByteArray& payload) {
  const auto hello = wire::decodeHello(payload);
  // Also refuses a peer with this manager's own id, so a manager cannot pair with itself.
  if (helloSeen_ || !hello || hello->version != wire::kVersion || hello->text != mine_.text ||
      hello->managerId == mine_.managerId)
    return false;
  peer_ = *hello;
  helloSeen_ = true;
  // The opener proves first; the answerer proves only to an opener that
  // proved, so a caller without the code learns nothing to guess against.
  if (opener_) writeProof();
  return true;
}

void LanLink::writeProof() {
  // Both sides put the opener's hello first so they compute over the same data; the last argument
  // names the role whose proof is made, so the two proofs differ and neither can be echoed back.
  const wire::Hello& openerHello = opener_ ? mine_ : peer_;
  const wire::Hello& answererHello = opener_ ? peer_ : mine_;
  write(wire::FrameType::Proof,
        wire::encodeProof(wire::pairingProof(setup_.code, openerHello, answererHello, opener_)));
}

bool LanLink::handleProof(const QByteArray& payload) {
  if (!helloSeen_ || proofOk_) return false;
  const auto mac = wire::decodeProof(payload);
  const wire::Hello& openerHello = opener_ ? mine_ : peer_;
  const wire::Hello& answererHello = opener_ ? peer_ : mine_;
  // The expected proof is the peer's, made in the other role, hence !opener_.
  if (!mac || !sameBytes(*mac, wire::pairingProof(setup_.code, openerHello, answererHello, !opener_))) {
    // Reported through closed, so the owner can hold back further attempts from that address.
    badCode_ = true;
    close(QStringLiteral("wrong pairing code"));
    return false;
  }
  proofOk_ = true;
  if (!opener_) writeProof();
  // Each side sends its profiles only after checking the peer's proof; the answerer sends its own
  // proof just before.
  write(wire::FrameType::Profiles, wire::encodeProfiles(setup_.profiles));
  return true;
}

bool LanLink::handleBegin(const QByteArray& payload) {
  // One incoming resource at a time; a Begin during another closes the link.
  if (spool_) return false;
  const auto begin = wire::decodeBegin(payload);
  // The stated size is checked against the cap before anything is spooled.
  if (!begin || begin->size > setup_.maxResourceBytes) return false;
  const auto isOurs = [&](const QList<wire::Profile>& list, const QString& id) {
    return std::any_of(list.begin(), list.end(), [&](const wire::Profile& p) { return p.id == id; });
  };
  // The target must be one of this side's profiles, and the sender one the peer announced.
  if (!isOurs(setup_.profiles, begin->toProfile) || !isOurs(peerProfiles_, begin->fromProfile))
    return false;
  spool_ = std::make_unique<QTemporaryFile>(QDir(setup_.spoolFolder).filePath("lvt-XXXXXX.part"));
  if (!spool_->open()) {
    spool_.reset();
    return false;
  }
  incoming_ = *begin;
  incomingBytes_ = 0;
  incomingCrc_ = 0;
  return true;
}

bool LanLink::handleData(QByteArrayView payload) {
  // Bytes beyond the size stated in Begin close the link.
  if (!spool_ || incomingBytes_ + payload.size() > incoming_.size) return false;
  incomingCrc_ = wire::crc32(incomingCrc_, payload.constData(), payload.size());
  incomingBytes_ += payload.size();
  return spool_->write(payload.data(), payload.size()) == payload.size();
}

bool LanLink::handleEnd(const QByteArray& payload) {
  const auto crc = wire::decodeEnd(payload);
  // Flushed and rewound, so the receiver reads the resource from its start.
  if (!spool_ || !crc || incomingBytes_ != incoming_.size || *crc != incomingCrc_ ||
      !spool_->flush() || !spool_->seek(0))
    return false;
  // Acknowledged before it is handed on, so the sender's result does not wait on the receiver's
  // slot.
  write(wire::FrameType::Ack, {});
  ReceivedResource resource;
  resource.fromProfileId = incoming_.fromProfile;
  for (const wire::Profile& p : peerProfiles_)
    if (p.id == incoming_.fromProfile) resource.fromProfileText = p.text;
  resource.toProfileId = incoming_.toProfile;
  resource.description = incoming_.description;
  // Ownership passes to the shared pointer; the spool file stays until its last holder drops it.
  resource.data = std::shared_ptr<QIODevice>(spool_.release());
  emit received(resource);
  return true;
}

void LanLink::send(quint64 ticket, const wire::Begin& begin, std::unique_ptr<QIODevice> data) {
  if (closing_) {
    emit sent(ticket, false, QStringLiteral("Sending to %1 failed: the link is closed").arg(peer_.text));
    return;
  }
  queue_.push_back(Outgoing{ticket, begin, std::move(data)});
  // Before pairing, sends stay queued; the Profiles handler starts them.
  if (ready_) startNextSend();
}

void LanLink::startNextSend() {
  if (current_ || queue_.empty() || closing_) return;
  current_ = std::make_unique<Outgoing>(std::move(queue_.front()));
  queue_.pop_front();
  currentSent_ = 0;
  currentCrc_ = 0;
  awaitingAck_ = false;
  // Sends what remains from the device's current position; a 1000-byte device at position 200
  // gives 800.
  current_->begin.size = current_->data->size() - current_->data->pos();
  write(wire::FrameType::Begin, wire::encodeBegin(current_->begin));
  pump();
}

void LanLink::pump() {
  if (closing_ || !current_ || awaitingAck_) return;
  QByteArray chunk(wire::kMaxPayload, Qt::Uninitialized);
  // Stops once a window's worth of data is unsent; bytesWritten calls pump again.
  while (socket_->bytesToWrite() < kSendWindow && currentSent_ < current_->begin.size) {
    const qint64 want = qMin<qint64>(wire::kMaxPayload, current_->begin.size - currentSent_);
    const qint64 got = current_->data->read(chunk.data(), want);
    // A device that ends before the stated size breaks the frame count, so the link is closed.
    if (got <= 0) {
      close(QStringLiteral("cannot read what is being sent"));
      return;
    }
    currentCrc_ = wire::crc32(currentCrc_, chunk.constData(), got);
    currentSent_ += got;
    QByteArray header(wire::kHeaderSize, Qt::Uninitialized);
    // The header is built by hand so the chunk goes out without being copied into a frame; its
    // length counts the type byte, so a 4096-byte chunk gives 4097.
    qToBigEndian<quint32>(quint32(got + 1), header.data());
    header[4] = char(wire::FrameType::Data);
    socket_->write(header);
    socket_->write(chunk.constData(), got);
  }
  if (currentSent_ == current_->begin.size) {
    write(wire::FrameType::End, wire::encodeEnd(currentCrc_));
    // Set so that a later bytesWritten does not run pump again for this resource.
    awaitingAck_ = true;
  }
}

void LanLink::finishSend(bool ok, const QString& error) {
  const quint64 ticket = current_->ticket;
  current_.reset();
  awaitingAck_ = false;
  emit sent(ticket, ok, ok ? QString() : QStringLiteral("Sending to %1 failed: %2").arg(peer_.text, error));
  // Moves on to the next queued resource, if any.
  startNextSend();
}

}  // namespace lv::net
