/*
 * Encodes and decodes every message of the local-network exchange: discovery datagrams, the
 * length-prefixed frames of a TCP link and the JSON payloads those frames carry. Each decoder
 * parses with the field helpers in the anonymous namespace, which check type, range and size
 * together and return null on any mismatch, so one bad field rejects the whole message. Frames are
 * read in two steps: `peekFrame` checks the header and finds the frame's bounds, and a payload
 * decoder then reads its contents. `pairingProof` and `crc32` supply the pairing check and the
 * checksum that the link layer computes on both sides.
 */
#include "platform/net/lan_wire.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUuid>
#include <QtEndian>

#include <zlib.h>

namespace lv::net::wire {
namespace {

// Null both for text that is not JSON and for JSON whose top level is an array or a scalar.
std::optional<QJsonObject> parseObject(const QByteArray& bytes) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A text field of at most `maxBytes` UTF-8 bytes; null when missing or not text.
std::optional<QString> textField(const QJsonObject& o, const char* key, qsizetype maxBytes) {
  // A missing key gives an undefined value, so absent and wrongly typed fields are refused alike.
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isString()) return std::nullopt;
  const QString s = v.toString();
  // The limit counts UTF-8 bytes, not characters: 100 three-byte characters are 300 bytes and fail
  // a limit of 256. An embedded NUL is refused too.
  if (s.toUtf8().size() > maxBytes || s.contains(QChar(0))) return std::nullopt;
  return s;
}

// A whole number in [low, high]; JSON numbers are doubles, so anything with a
// fraction or beyond 2^53 is refused.
std::optional<qint64> intField(const QJsonObject& o, const char* key, qint64 low, qint64 high) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  // The negated comparison also refuses NaN, because every comparison with NaN is false. The cast
  // round trip refuses fractions: 1.5 becomes 1, which differs from 1.5.
  if (!(d >= double(low) && d <= double(high)) || d != double(qint64(d))) return std::nullopt;
  return qint64(d);
}

std::optional<QByteArray> base64Field(const QJsonObject& o, const char* key, qsizetype size) {
  // Base64 of `size` bytes takes about 4/3 of `size` characters, so a limit of 4 * size is
  // generous. For 32 bytes that is 44 characters against a limit of 128.
  const auto text = textField(o, key, 4 * size);
  if (!text) return std::nullopt;
  auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The decoded length must match exactly, so a 31- or 33-byte nonce or MAC is refused.
  if (!decoded || decoded.decoded.size() != size) return std::nullopt;
  return decoded.decoded;
}

std::optional<QString> idField(const QJsonObject& o, const char* key) {
  // The 64-byte cap keeps oversized text from being parsed as a UUID at all.
  auto id = textField(o, key, 64);
  if (!id || !isId(*id)) return std::nullopt;
  return id;
}

// 2^50 lies below 2^53, so every permitted size is exact as a JSON double.
constexpr qint64 kMaxResourceSize = qint64(1) << 50;

}  // namespace

bool isId(const QString& text) {
  // Parses the text, requires a non-nil UUID and then requires its lowercase canonical form to
  // equal the lowercased input. This refuses braces and any other layout but accepts uppercase
  // hex.
  return text.size() == 36 && !QUuid::fromString(text).isNull() &&
         QUuid::fromString(text).toString(QUuid::WithoutBraces) == text.toLower();
}

QByteArray encodeDatagram(const Datagram& d) {
  QJsonObject o{{"lvt", kVersion}, {"mid", d.managerId}};
  switch (d.op) {
    case DatagramOp::Query: o["op"] = "query"; break;
    case DatagramOp::Bye: o["op"] = "bye"; break;
    case DatagramOp::Here:
      o["op"] = "here";
      o["text"] = d.text;
      // The port is written as a plain int so that it becomes a JSON number.
      o["tcp"] = int(d.tcpPort);
      break;
  }
  return compact(o);
}

std::optional<Datagram> decodeDatagram(const QByteArray& bytes) {
  // The size check comes before parsing, so an oversized datagram is never parsed.
  if (bytes.isEmpty() || bytes.size() > kMaxDatagram) return std::nullopt;
  const auto o = parseObject(bytes);
  if (!o) return std::nullopt;
  const auto version = intField(*o, "lvt", 0, 1 << 30);
  if (!version || *version != kVersion) return std::nullopt;
  // 8 bytes is enough for each known op name; any unknown name falls through to the final else
  // below.
  const auto op = textField(*o, "op", 8);
  const auto mid = idField(*o, "mid");
  if (!op || !mid) return std::nullopt;
  Datagram d;
  d.managerId = *mid;
  if (*op == "query") {
    d.op = DatagramOp::Query;
  } else if (*op == "bye") {
    d.op = DatagramOp::Bye;
  } else if (*op == "here") {
    // Only "here" carries text and a port; a port of 0 fails the [1, 65535] range.
    const auto text = textField(*o, "text", kMaxText);
    const auto port = intField(*o, "tcp", 1, 65535);
    if (!text || !port) return std::nullopt;
    d.op = DatagramOp::Here;
    d.text = *text;
    d.tcpPort = quint16(*port);
  } else {
    return std::nullopt;
  }
  return d;
}

QByteArray encodeFrame(FrameType type, const QByteArray& payload) {
  Q_ASSERT(payload.size() <= kMaxPayload);
  QByteArray frame(kHeaderSize, Qt::Uninitialized);
  // The length counts the type byte as well as the payload: a 10-byte payload gets length 11,
  // making a 15-byte frame.
  qToBigEndian<quint32>(quint32(payload.size() + 1), frame.data());
  frame[4] = char(type);
  frame += payload;
  return frame;
}

DecodeStatus peekFrame(QByteArrayView bytes, FrameType* type, QByteArrayView* payload,
                       qsizetype* consumed) {
  if (bytes.size() < kHeaderSize) return DecodeStatus::NeedMore;
  const quint32 length = qFromBigEndian<quint32>(bytes.data());
  // A length of 0 leaves no room for the type, so it is refused. Both this check and the type
  // check need only the 5 header bytes, so a bad stream is rejected before its payload arrives.
  if (length < 1 || length > quint32(kMaxPayload) + 1) return DecodeStatus::Bad;
  const quint8 t = quint8(bytes[4]);
  if (t < quint8(FrameType::Hello) || t > quint8(FrameType::Nak)) return DecodeStatus::Bad;
  // The 4 bytes of the length field are not counted in the length itself. Length 11 gives a total
  // of 15, and the payload is the 10 bytes after the 5-byte header.
  const qsizetype total = qsizetype(length) + 4;
  if (bytes.size() < total) return DecodeStatus::NeedMore;
  *type = FrameType(t);
  *payload = bytes.sliced(kHeaderSize, total - kHeaderSize);
  *consumed = total;
  return DecodeStatus::Frame;
}

DecodeStatus decodeFrame(QByteArrayView bytes, Frame* out, qsizetype* consumed) {
  QByteArrayView payload;
  const DecodeStatus status = peekFrame(bytes, &out->type, &payload, consumed);
  // Output fields are written only for a complete frame. The copy lets the frame outlive the
  // receive buffer that `peekFrame` points into.
  if (status == DecodeStatus::Frame) out->payload = payload.toByteArray();
  return status;
}

QByteArray encodeHello(const Hello& h) {
  return compact(QJsonObject{{"mid", h.managerId},
                             {"text", h.text},
                             {"version", h.version},
                             {"nonce", QString::fromLatin1(h.nonce.toBase64())}});
}

std::optional<Hello> decodeHello(const QByteArray& payload) {
  const auto o = parseObject(payload);
  if (!o) return std::nullopt;
  const auto mid = idField(*o, "mid");
  const auto text = textField(*o, "text", kMaxText);
  const auto version = intField(*o, "version", 0, 1 << 30);
  const auto nonce = base64Field(*o, "nonce", kNonceSize);
  if (!mid || !text || !version || !nonce) return std::nullopt;
  return Hello{*mid, *text, int(*version), *nonce};
}

QByteArray encodeProof(const QByteArray& mac) {
  return compact(QJsonObject{{"mac", QString::fromLatin1(mac.toBase64())}});
}

std::optional<QByteArray> decodeProof(const QByteArray& payload) {
  const auto o = parseObject(payload);
  if (!o) return std::nullopt;
  // 32 bytes is the size of an HMAC-SHA256 result.
  return base64Field(*o, "mac", 32);
}

QByteArray encodeProfiles(const QList<Profile>& profiles) {
  QJsonArray list;
  for (const Profile& p : profiles) list.append(QJsonObject{{"pid", p.id}, {"text", p.text}});
  return compact(QJsonObject{{"profiles", list}});
}

std::optional<QList<Profile>> decodeProfiles(const QByteArray& payload) {
  const auto o = parseObject(payload);
  if (!o) return std::nullopt;
  const QJsonValue v = o->value("profiles");
  // The entry count is checked before any entry is read. A single bad entry below rejects the
  // whole list, not just that entry.
  if (!v.isArray() || v.toArray().size() > kMaxProfiles) return std::nullopt;
  QList<Profile> profiles;
  for (const QJsonValue& entry : v.toArray()) {
    if (!entry.isObject()) return std::nullopt;
    const auto pid = idField(entry.toObject(), "pid");
    const auto text = textField(entry.toObject(), "text", kMaxText);
    if (!pid || !text) return std::nullopt;
    profiles.append(Profile{*pid, *text});
  }
  return profiles;
}

QByteArray encodeBegin(const Begin& b) {
  return compact(QJsonObject{{"from", b.fromProfile},
                             {"to", b.toProfile},
                             {"desc", b.description},
                             {"size", double(b.size)}});
}

std::optional<Begin> decodeBegin(const QByteArray& payload) {
  const auto o = parseObject(payload);
  if (!o) return std::nullopt;
  const auto from = idField(*o, "from");
  const auto to = idField(*o, "to");
  const auto desc = textField(*o, "desc", kMaxDescription);
  const auto size = intField(*o, "size", 0, kMaxResourceSize);
  if (!from || !to || !desc || !size) return std::nullopt;
  return Begin{*from, *to, *desc, *size};
}

QByteArray encodeEnd(quint32 crc) { return compact(QJsonObject{{"crc", double(crc)}}); }

std::optional<quint32> decodeEnd(const QByteArray& payload) {
  const auto o = parseObject(payload);
  if (!o) return std::nullopt;
  // The range covers every 32-bit value, so the cast below cannot truncate.
  const auto crc = intField(*o, "crc", 0, 0xffffffffLL);
  if (!crc) return std::nullopt;
  return quint32(*crc);
}

QByteArray pairingProof(const QString& code, const Hello& opener, const Hello& answerer,
                        bool fromOpener) {
  // Both sides build the same message from the same two hellos, opener first. The role byte makes
  // the opener's and answerer's MACs differ even though the nonces and ids are the same.
  QByteArray message = "LVT1";
  message += fromOpener ? 'O' : 'A';
  message += opener.nonce;
  message += answerer.nonce;
  // The ids have passed `isId` when decoded, so they are ASCII and `toLatin1` loses nothing.
  message += opener.managerId.toLatin1();
  message += answerer.managerId.toLatin1();
  return QMessageAuthenticationCode::hash(message, code.toUtf8(), QCryptographicHash::Sha256);
}

quint32 crc32(quint32 crc, const char* data, qsizetype size) {
  // `crc32_z` takes a size_t length, so a large buffer is checksummed in one call without being
  // split into 32-bit chunks.
  return quint32(::crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(size)));
}

}  // namespace lv::net::wire
