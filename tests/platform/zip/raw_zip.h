#pragma once
// Builds zip archives byte by byte, so that tests can make the archives no
// well-behaved writer makes: lying sizes, bad check sums, odd names, flags.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace lv::test {

struct RawEntry {
  QByteArray name;
  QByteArray stored;           // the bytes as they stand in the archive
  std::uint32_t crc = 0;
  std::uint32_t size = 0;      // stated unpacked size
  std::uint16_t method = 0;    // 0 stored, 8 deflate
  std::uint16_t flags = 0x800; // UTF-8 names; bit 0 = encrypted
  std::uint32_t externalAttributes = 0;
  bool unix = false;           // "made by" Unix (the attributes carry a mode)
};

// A stored entry whose sizes and check sum tell the truth.
inline RawEntry storedEntry(const QByteArray& name, const QByteArray& bytes) {
  RawEntry e;
  e.name = name;
  e.stored = bytes;
  e.size = std::uint32_t(bytes.size());
  e.crc = std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
  return e;
}

// Raw deflate data (no zlib header) of `bytes`.
inline QByteArray rawDeflate(const QByteArray& bytes) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  QByteArray out(int(deflateBound(&s, uLong(bytes.size()))), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
  s.avail_in = uInt(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = uInt(out.size());
  deflate(&s, Z_FINISH);
  out.resize(int(s.total_out));
  deflateEnd(&s);
  return out;
}

// A deflate stream of `count` zero bytes (count > 0), written directly as one
// block of fixed codes: a literal 0, then matches of 258 at distance 1. A
// gigabyte packs into about 6.5 MB this way in a few milliseconds.
inline QByteArray zeroBomb(std::uint64_t count, std::uint32_t* crc) {
  QByteArray out;
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](std::uint32_t value, int n) {  // LSB first
    acc |= value << bits;
    bits += n;
    while (bits >= 8) {
      out.append(char(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  auto putCode = [&](std::uint32_t code, int n) {  // Huffman codes go MSB first
    std::uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= ((code >> i) & 1u) << (n - 1 - i);
    put(r, n);
  };
  put(1, 1);                  // last block
  put(1, 2);                  // fixed Huffman codes
  putCode(0x30, 8);           // literal 0
  std::uint64_t left = count - 1;
  while (left >= 258) {
    putCode(0xC5, 8);         // length code 285 = 258
    putCode(0, 5);            // distance code 0 = 1
    left -= 258;
  }
  while (left > 0) {
    putCode(0x30, 8);
    --left;
  }
  putCode(0, 7);              // end of block (256)
  if (bits > 0) put(0, 8 - bits);
  // The check sum of `count` zeros, combined from one of 1 MiB.
  const QByteArray mib(1 << 20, '\0');
  const uLong crcMib = ::crc32(0, reinterpret_cast<const Bytef*>(mib.constData()), uInt(mib.size()));
  uLong c = 0;
  std::uint64_t rest = count;
  for (; rest >= (1u << 20); rest -= (1u << 20)) c = ::crc32_combine(c, crcMib, 1 << 20);
  c = ::crc32_combine(c, ::crc32(0, reinterpret_cast<const Bytef*>(mib.constData()), uInt(rest)),
                      z_off_t(rest));
  *crc = std::uint32_t(c);
  return out;
}

// The archive: local headers and data, the central directory, the end record.
inline QByteArray buildZip(const std::vector<RawEntry>& entries) {
  QByteArray out, central;
  auto u16 = [](QByteArray& b, std::uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  auto u32 = [&](QByteArray& b, std::uint32_t v) {
    u16(b, std::uint16_t(v & 0xFFFF));
    u16(b, std::uint16_t(v >> 16));
  };
  for (const RawEntry& e : entries) {
    const std::uint32_t offset = std::uint32_t(out.size());
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, e.flags);
    u16(out, e.method);
    u16(out, 0);
    u16(out, 0x21);
    u32(out, e.crc);
    u32(out, std::uint32_t(e.stored.size()));
    u32(out, e.size);
    u16(out, std::uint16_t(e.name.size()));
    u16(out, 0);
    out += e.name;
    out += e.stored;

    u32(central, 0x02014b50);
    u16(central, std::uint16_t((e.unix ? 3 : 0) << 8 | 20));
    u16(central, 20);
    u16(central, e.flags);
    u16(central, e.method);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, e.crc);
    u32(central, std::uint32_t(e.stored.size()));
    u32(central, e.size);
    u16(central, std::uint16_t(e.name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, e.externalAttributes);
    u32(central, offset);
    central += e.name;
  }
  const std::uint32_t centralOffset = std::uint32_t(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, std::uint16_t(entries.size()));
  u16(out, std::uint16_t(entries.size()));
  u32(out, std::uint32_t(central.size()));
  u32(out, centralOffset);
  u16(out, 0);
  return out;
}

}  // namespace lv::test
