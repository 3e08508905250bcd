#pragma once
// The wire format of the local-network exchange between running copies.
//
// Discovery datagrams are small JSON objects (at most 1 KiB):
//   {"lvt":1,"op":"query","mid":M}                 asks who is there
//   {"lvt":1,"op":"here","mid":M,"text":T,"tcp":P}  answers, unicast to the asker
//   {"lvt":1,"op":"bye","mid":M}                   a manager leaves
// A manager is known by its id and TCP port; its address is always the
// datagram's source, never something written in the payload.
//
// A TCP link carries frames: u32 length (big endian, of type and payload),
// u8 type, payload of at most 64 KiB. Control payloads are JSON objects; a
// data frame carries raw bytes; the end frame carries the CRC-32 of the
// resource. Every decoder here is a plain function of its input, so that the
// decoders can be fed hostile bytes directly.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace lv::net::wire {

inline constexpr int kVersion = 1;
inline constexpr qsizetype kMaxDatagram = 1024;
inline constexpr qsizetype kMaxPayload = 64 * 1024;
inline constexpr qsizetype kHeaderSize = 5;  // length + type
inline constexpr qsizetype kMaxDescription = 4096;  // UTF-8 bytes
inline constexpr qsizetype kMaxText = 256;          // manager and profile texts
inline constexpr qsizetype kMaxProfiles = 64;
inline constexpr qsizetype kNonceSize = 32;

// ---- discovery ----

enum class DatagramOp { Query, Here, Bye };

struct Datagram {
  DatagramOp op = DatagramOp::Query;
  QString managerId;
  QString text;      // Here only
  quint16 tcpPort = 0;  // Here only
};

QByteArray encodeDatagram(const Datagram& d);
// Null for anything that is not a well-formed datagram of this version.
std::optional<Datagram> decodeDatagram(const QByteArray& bytes);

// ---- frames ----

enum class FrameType : quint8 {
  Hello = 1,     // {mid, text, version, nonce}
  Proof = 2,     // {mac}
  Profiles = 3,  // {profiles:[{pid,text}]}
  Begin = 4,     // {from, to, desc, size}
  Data = 5,      // raw bytes
  End = 6,       // {crc}
  Ack = 7,       // {}
  Nak = 8,       // {}
};

struct Frame {
  FrameType type = FrameType::Hello;
  QByteArray payload;
};

enum class DecodeStatus { Frame, NeedMore, Bad };

// Builds one frame; the payload must be at most kMaxPayload bytes.
QByteArray encodeFrame(FrameType type, const QByteArray& payload);
// Reads the frame at the start of `bytes`. On Frame, `*out` holds it and
// `*consumed` its length; Bad for a zero or oversized length or an unknown
// type (known as soon as the header is there).
DecodeStatus decodeFrame(QByteArrayView bytes, Frame* out, qsizetype* consumed);
// The same without copying: `*payload` views into `bytes`.
DecodeStatus peekFrame(QByteArrayView bytes, FrameType* type, QByteArrayView* payload,
                       qsizetype* consumed);

// ---- control payloads ----

struct Hello {
  QString managerId;
  QString text;
  int version = kVersion;
  QByteArray nonce;  // kNonceSize random bytes
};

struct Profile {
  QString id;
  QString text;
};

struct Begin {
  QString fromProfile;  // the sender's profile id
  QString toProfile;    // the receiver's profile id
  QString description;
  qint64 size = 0;
};

QByteArray encodeHello(const Hello& h);
std::optional<Hello> decodeHello(const QByteArray& payload);
QByteArray encodeProof(const QByteArray& mac);
std::optional<QByteArray> decodeProof(const QByteArray& payload);
QByteArray encodeProfiles(const QList<Profile>& profiles);
std::optional<QList<Profile>> decodeProfiles(const QByteArray& payload);
QByteArray encodeBegin(const Begin& b);
std::optional<Begin> decodeBegin(const QByteArray& payload);
QByteArray encodeEnd(quint32 crc);
std::optional<quint32> decodeEnd(const QByteArray& payload);

// The proof that a side knows the pairing code, over both hellos. `fromOpener`
// tells which side proves, so that one side's proof cannot be sent back as
// the other's. HMAC-SHA256 keyed with the code.
QByteArray pairingProof(const QString& code, const Hello& opener, const Hello& answerer,
                        bool fromOpener);

// The running CRC-32 of a resource (zlib's), starting from 0.
quint32 crc32(quint32 crc, const char* data, qsizetype size);

// A manager or profile id: a UUID text without braces.
bool isId(const QString& text);

}  // namespace lv::net::wire
