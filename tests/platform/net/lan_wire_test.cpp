// The decoders of the exchange's datagrams and frames, fed good and hostile bytes.
#include "platform/net/lan_wire.h"

#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

namespace lv::net::wire {
namespace {

// The decoders check the shape of the manager id, so every test uses a fresh UUID written without
// braces rather than a made-up id.
const QString kMid = QUuid::createUuid().toString(QUuid::WithoutBraces);

// Builds a bare frame header with no payload after it: a 4-byte big-endian length, then one type
// byte. For example, header(1, 9) gives 00 00 00 01 09, so decodeFrame must judge it from these
// five bytes alone.
QByteArray header(quint32 length, quint8 type) {
  QByteArray h(5, Qt::Uninitialized);
  qToBigEndian<quint32>(length, h.data());
  h[4] = char(type);
  return h;
}

// A Here datagram keeps all four fields through encode and decode. A Bye with empty text and port
// 0 still decodes, so the port is only demanded of the ops that carry one.
TEST(LanWire, DatagramsRoundTripAndHostileOnesAreRefused) {
  const Datagram here{DatagramOp::Here, kMid, "Slidewell", 4711};
  const auto back = decodeDatagram(encodeDatagram(here));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->op, DatagramOp::Here);
  EXPECT_EQ(back->managerId, kMid);
  EXPECT_EQ(back->text, "Slidewell");
  EXPECT_EQ(back->tcpPort, 4711);
  ASSERT_TRUE(decodeDatagram(encodeDatagram({DatagramOp::Bye, kMid, {}, 0})));

  const QByteArray mid = kMid.toLatin1();
  // Each entry is refused for one reason: not JSON, an array instead of an object, an lvt other
  // than 1 (a fraction included), an unknown op, a malformed mid, a here without tcp, with tcp 0
  // or 70000, or with non-string text, or a query padded past 1100 bytes.
  const QList<QByteArray> hostile = {
      "",
      "not json",
      "[1,2]",
      R"({"lvt":2,"op":"query","mid":")" + mid + R"("})",           // other version
      R"({"lvt":1.5,"op":"query","mid":")" + mid + R"("})",
      R"({"lvt":1,"op":"dance","mid":")" + mid + R"("})",           // unknown op
      R"({"lvt":1,"op":"query","mid":"not-an-id"})",
      R"({"lvt":1,"op":"here","mid":")" + mid + R"(","text":"x"})",  // no port
      R"({"lvt":1,"op":"here","mid":")" + mid + R"(","text":"x","tcp":70000})",
      R"({"lvt":1,"op":"here","mid":")" + mid + R"(","text":"x","tcp":0})",
      R"({"lvt":1,"op":"here","mid":")" + mid + R"(","text":7,"tcp":80})",
      R"({"lvt":1,"op":"query","mid":")" + mid + R"(","pad":")" + QByteArray(1100, 'x') + R"("})",
  };
  // Only the first 120 bytes are printed on failure, which keeps the padded case readable.
  for (const QByteArray& bytes : hostile) EXPECT_FALSE(decodeDatagram(bytes)) << bytes.left(120).constData();
}

TEST(LanWire, FramesSplitAcrossReadsAndBadHeaders) {
  Frame frame;
  qsizetype used = 0;
  // The payload is exactly kMaxPayload bytes, the largest that must pass, and an empty Ack follows
  // it in the same buffer.
  const QByteArray payload(kMaxPayload, 'p');
  const QByteArray bytes = encodeFrame(FrameType::Data, payload) + encodeFrame(FrameType::Ack, {});
  // Nothing, part of the header, exactly the header, and the header with part of the payload must
  // all ask for more bytes and must never be judged Bad.
  for (qsizetype cut : {qsizetype(0), qsizetype(3), kHeaderSize, qsizetype(100)})
    EXPECT_EQ(decodeFrame(QByteArrayView(bytes).first(cut), &frame, &used), DecodeStatus::NeedMore);
  // used reports how many bytes the first frame took; slicing from there decodes the second frame,
  // the way a reader keeps the rest of its buffer.
  ASSERT_EQ(decodeFrame(bytes, &frame, &used), DecodeStatus::Frame);
  EXPECT_EQ(frame.type, FrameType::Data);
  EXPECT_EQ(frame.payload, payload);
  ASSERT_EQ(decodeFrame(QByteArrayView(bytes).sliced(used), &frame, &used), DecodeStatus::Frame);
  EXPECT_EQ(frame.type, FrameType::Ack);
  EXPECT_TRUE(frame.payload.isEmpty());

  // Bad as soon as the header is there, without waiting for the payload.
  EXPECT_EQ(decodeFrame(header(0, 5), &frame, &used), DecodeStatus::Bad);
  EXPECT_EQ(decodeFrame(header(kMaxPayload + 2, 5), &frame, &used), DecodeStatus::Bad);
  EXPECT_EQ(decodeFrame(header(0xffffffffu, 5), &frame, &used), DecodeStatus::Bad);
  EXPECT_EQ(decodeFrame(header(1, 0), &frame, &used), DecodeStatus::Bad);
  EXPECT_EQ(decodeFrame(header(1, 9), &frame, &used), DecodeStatus::Bad);
}

TEST(LanWire, ControlPayloads) {
  // A nonce one byte shorter than kNonceSize is refused, so the decoder checks the nonce length
  // exactly.
  const Hello hello{kMid, "Slidewell", kVersion, QByteArray(kNonceSize, '\x7f')};
  const auto h = decodeHello(encodeHello(hello));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->nonce, hello.nonce);
  Hello shortNonce = hello;
  shortNonce.nonce.chop(1);
  EXPECT_FALSE(decodeHello(encodeHello(shortNonce)));

  const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A description containing '|' comes back unchanged. A negative size, a description one
  // character over kMaxDescription, and a second id that is not a UUID are each refused.
  const auto b = decodeBegin(encodeBegin({kMid, other, "Picturex|y.jpg", 5000000}));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->size, 5000000);
  EXPECT_EQ(b->description, "Picturex|y.jpg");
  EXPECT_FALSE(decodeBegin(encodeBegin({kMid, other, "x", -1})));
  EXPECT_FALSE(decodeBegin(encodeBegin({kMid, other, QString(kMaxDescription + 1, 'd'), 1})));
  EXPECT_FALSE(decodeBegin(encodeBegin({kMid, "x", "d", 1})));

  // The check sum must fit an unsigned 32-bit value: -1 and 2^32 are refused.
  EXPECT_EQ(decodeEnd(encodeEnd(0xdeadbeef)), 0xdeadbeefu);
  EXPECT_FALSE(decodeEnd(R"({"crc":-1})"));
  EXPECT_FALSE(decodeEnd(R"({"crc":4294967296})"));

  QList<Profile> many;
  // This loop builds kMaxProfiles + 1 entries, one too many; after removing the last, exactly
  // kMaxProfiles decode.
  for (int i = 0; i <= kMaxProfiles; ++i) many.append({kMid, "p"});
  EXPECT_FALSE(decodeProfiles(encodeProfiles(many)));
  many.removeLast();
  EXPECT_EQ(decodeProfiles(encodeProfiles(many))->size(), kMaxProfiles);
}

TEST(LanWire, ProofDependsOnCodeSideAndBothNonces) {
  const Hello a{kMid, "Slidewell", kVersion, QByteArray(kNonceSize, 'a')};
  const Hello b{QUuid::createUuid().toString(QUuid::WithoutBraces), "Slidewell", kVersion,
                QByteArray(kNonceSize, 'b')};
  // The proof is 32 bytes long. It changes with the code, with the side flag and with either
  // nonce, and the code's text never appears in it.
  const QByteArray proof = pairingProof("4711", a, b, true);
  EXPECT_EQ(proof.size(), 32);
  EXPECT_NE(proof, pairingProof("4712", a, b, true));
  EXPECT_NE(proof, pairingProof("4711", a, b, false));  // not to be reflected back
  Hello fresh = b;
  fresh.nonce[0] = 'c';
  EXPECT_NE(proof, pairingProof("4711", a, fresh, true));
  EXPECT_FALSE(proof.contains("4711"));
}

}  // namespace
}  // namespace lv::net::wire
