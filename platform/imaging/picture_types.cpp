/*
 * Maps extensions and leading file bytes to rows of one static table of picture types, and picks
 * for each type the codec that reads and the one that writes it. Detection first lets the
 * extension's own row identify or confirm the head, then lets any row with an identifying
 * signature claim it, and finally falls back to the extension. Callers get pointers into that
 * table, and the codec lookups find a row only by that address.
 */
#include "platform/imaging/picture_types.h"

#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "platform/imaging/magick_codec.h"

namespace lv::imaging::detail {
namespace {

using Head = std::span<const unsigned char>;

// The byte form is used for every signature that holds a zero byte, because the text form below
// would stop at it. A head shorter than the signature never matches, so callers may pass any
// number of bytes, none included.
bool startsWith(Head h, std::initializer_list<unsigned char> bytes) {
  if (h.size() < bytes.size()) return false;
  return std::equal(bytes.begin(), bytes.end(), h.begin());
}
bool startsWith(Head h, const char* text) {
  const std::size_t n = std::strlen(text);
  return h.size() >= n && std::memcmp(h.data(), text, n) == 0;
}
// Reads a little-endian value from h[at] to h[at+3] without a bounds check, so the caller must
// prove the size first, as isBmp does with size >= 18 before reading at 14.
quint32 le32(Head h, std::size_t at) {
  return quint32(h[at]) | quint32(h[at + 1]) << 8 | quint32(h[at + 2]) << 16 |
         quint32(h[at + 3]) << 24;
}

// Signatures: the first bytes of each type.
bool isJpeg(Head h) { return startsWith(h, {0xff, 0xd8, 0xff}); }
bool isPng(Head h) { return startsWith(h, {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}); }
bool isGif(Head h) { return startsWith(h, "GIF87a") || startsWith(h, "GIF89a"); }
bool isBmp(Head h) {
  if (!startsWith(h, "BM") || h.size() < 18) return false;
  switch (le32(h, 14)) {  // size of the info header that follows
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}
bool isTiff(Head h) {
  return startsWith(h, {'I', 'I', 42, 0}) || startsWith(h, {'M', 'M', 0, 42}) ||
         startsWith(h, {'I', 'I', 43, 0}) || startsWith(h, {'M', 'M', 0, 43});
}
bool isPsd(Head h) {
  return startsWith(h, {'8', 'B', 'P', 'S', 0}) && h.size() > 5 && (h[5] == 1 || h[5] == 2);
}
bool isJp2(Head h) {
  return startsWith(h, {0, 0, 0, 0x0c, 'j', 'P', 0x20, 0x20, 0x0d, 0x0a, 0x87, 0x0a});
}
bool isJ2k(Head h) { return startsWith(h, {0xff, 0x4f, 0xff, 0x51}); }
bool isWebp(Head h) {
  return startsWith(h, "RIFF") && h.size() >= 12 && std::memcmp(h.data() + 8, "WEBP", 4) == 0;
}
bool isIcns(Head h) { return startsWith(h, "icns"); }
bool isPlaceableWmf(Head h) { return startsWith(h, {0xd7, 0xcd, 0xc6, 0x9a}); }
// Only confirms: it counts only when the extension already says WMF, while the placeable form can
// identify a file under any name.
bool isPlainWmf(Head h) {
  return startsWith(h, {1, 0, 9, 0, 0, 3}) || startsWith(h, {2, 0, 9, 0, 0, 3});
}
bool isDcx(Head h) { return startsWith(h, {0xb1, 0x68, 0xde, 0x3a}); }
bool isIco(Head h) { return startsWith(h, {0, 0, 1, 0}) && h.size() >= 6 && (h[4] | h[5]) != 0; }
bool isPcx(Head h) {
  return h.size() >= 4 && h[0] == 0x0a && h[1] <= 5 && h[2] <= 1 &&
         (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8);
}
// One test serves all three PNM rows and cannot tell them apart, so a .pgm file with a P6 head
// stays PGM.
bool isPnm(Head h) {
  return h.size() >= 3 && h[0] == 'P' && h[1] >= '1' && h[1] <= '6' &&
         (h[2] == ' ' || h[2] == '\t' || h[2] == '\n' || h[2] == '\r');
}

// A row's position in kTypes is also its index into the codec arrays.
struct Entry {
  PictureType type;
  bool (*identifies)(Head);  // specific enough to override the extension, or nullptr
  bool (*confirms)(Head);    // only confirms the extension, or nullptr
};

// clang-format off
//                name    Qt      coder   qtR    qtW    mgR    mgW    alpha  orient
const std::array kTypes = {
  Entry{{"JPEG", "jpeg", "JPEG", true,  true,  true,  true,  false, true },  isJpeg, nullptr},
  Entry{{"PNG",  "png",  "PNG",  true,  true,  true,  true,  true,  false},  isPng,  nullptr},
  Entry{{"GIF",  "gif",  "GIF",  true,  false, true,  true,  true,  false},  isGif,  nullptr},
  Entry{{"BMP",  "bmp",  "BMP",  true,  true,  true,  true,  false, false},  isBmp,  nullptr},
  Entry{{"TIFF", "tiff", "TIFF", true,  true,  true,  true,  true,  true },  isTiff, nullptr},
  Entry{{"PSD",  nullptr,"PSD",  false, false, true,  true,  true,  false},  isPsd,  nullptr},
  Entry{{"JP2",  nullptr,"JP2",  false, false, true,  true,  true,  false},  isJp2,  nullptr},
  Entry{{"J2K",  nullptr,"J2K",  false, false, true,  true,  true,  false},  isJ2k,  nullptr},
  Entry{{"WEBP", "webp", "WEBP", true,  true,  true,  true,  true,  true },  isWebp, nullptr},
  Entry{{"ICNS", "icns", nullptr,true,  true,  false, false, true,  false},  isIcns, nullptr},
  Entry{{"DCX",  nullptr,"DCX",  false, false, true,  true,  true,  false},  isDcx,  nullptr},
  Entry{{"WMF",  nullptr,"WMF",  false, false, true,  false, true,  false},  isPlaceableWmf, isPlainWmf},
  Entry{{"ICO",  "ico",  "ICO",  true,  true,  true,  true,  true,  false},  nullptr, isIco},
  Entry{{"PCX",  nullptr,"PCX",  false, false, true,  true,  true,  false},  nullptr, isPcx},
  Entry{{"PPM",  "ppm",  "PPM",  true,  true,  true,  true,  false, false},  nullptr, isPnm},
  Entry{{"PGM",  "pgm",  "PGM",  true,  true,  true,  true,  false, false},  nullptr, isPnm},
  Entry{{"PBM",  "pbm",  "PBM",  true,  true,  true,  true,  false, false},  nullptr, isPnm},
  // No signature. Qt reads only uncompressed TGA 2.0 files, ImageMagick reads them all.
  Entry{{"TGA",  nullptr,"TGA",  false, false, true,  true,  true,  false},  nullptr, nullptr},
};
// clang-format on

struct ExtensionEntry {
  const char* ext;
  const char* type;
};
// Every type name here must match a kTypes row, because typeForExtension dereferences
// entryByName's result without a null check.
constexpr std::array kExtensions = {
    ExtensionEntry{"JPG", "JPEG"}, ExtensionEntry{"JPE", "JPEG"}, ExtensionEntry{"JPEG", "JPEG"},
    ExtensionEntry{"JP2", "JP2"},  ExtensionEntry{"J2K", "J2K"},  ExtensionEntry{"TIFF", "TIFF"},
    ExtensionEntry{"TIF", "TIFF"}, ExtensionEntry{"BMP", "BMP"},  ExtensionEntry{"ICO", "ICO"},
    ExtensionEntry{"TGA", "TGA"},  ExtensionEntry{"PSD", "PSD"},  ExtensionEntry{"PNG", "PNG"},
    ExtensionEntry{"GIF", "GIF"},  ExtensionEntry{"WMF", "WMF"},  ExtensionEntry{"ICNS", "ICNS"},
    ExtensionEntry{"PCX", "PCX"},  ExtensionEntry{"DCX", "DCX"},  ExtensionEntry{"WEBP", "WEBP"},
    ExtensionEntry{"PPM", "PPM"},  ExtensionEntry{"PGM", "PGM"},  ExtensionEntry{"PBM", "PBM"},
};

constexpr auto kExtensionNames = [] {
  std::array<const char*, kExtensions.size()> names{};
  for (std::size_t i = 0; i < kExtensions.size(); ++i) names[i] = kExtensions[i].ext;
  return names;
}();

const Entry* entryByName(const char* name) {
  for (const Entry& e : kTypes)
    if (std::strcmp(e.type.name, name) == 0) return &e;
  return nullptr;
}

// Compares addresses, not names: a PictureType copied out of the table is not found.
const Entry* entryOf(const PictureType& type) {
  for (const Entry& e : kTypes)
    if (&e.type == &type) return &e;
  return nullptr;
}

// The {} initializers leave every slot Codec::None until a codec is found for it.
struct Codecs {
  std::array<Codec, kTypes.size()> read{};
  std::array<Codec, kTypes.size()> write{};
};

const Codecs& codecs() {
  // A function-local static, so the Qt plugin and ImageMagick coder queries run once, on the first
  // call.
  static const Codecs table = [] {
    Codecs c;
    const QList<QByteArray> qtReads = QImageReader::supportedImageFormats();
    const QList<QByteArray> qtWrites = QImageWriter::supportedImageFormats();
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
      const PictureType& t = kTypes[i].type;
      // Qt wins when the row allows it and a plugin lists the format, and ImageMagick is asked
      // only otherwise. A false flag short-circuits before its nullptr name is used, so ICNS gets
      // Qt or nothing.
      if (t.qtReads && qtReads.contains(t.qtFormat))
        c.read[i] = Codec::Qt;
      else if (t.magickReads && magickCanRead(t.magickCoder))
        c.read[i] = Codec::Magick;
      if (t.qtWrites && qtWrites.contains(t.qtFormat))
        c.write[i] = Codec::Qt;
      else if (t.magickWrites && magickCanWrite(t.magickCoder))
        c.write[i] = Codec::Magick;
    }
    return c;
  }();
  return table;
}

}  // namespace

// The match is exact and case-sensitive, so the caller must upper-case first: "jpg" finds nothing,
// while "JPG" and "JPE" both give JPEG.
const PictureType* typeForExtension(const QString& upperExt) {
  for (const ExtensionEntry& e : kExtensions)
    if (upperExt == QLatin1String(e.ext)) return &entryByName(e.type)->type;
  return nullptr;
}

const PictureType* detectType(const QString& upperExt, Head head) {
  const PictureType* byExtension = typeForExtension(upperExt);
  if (byExtension) {
    const Entry* e = entryOf(*byExtension);
    // Step one tries the extension's own row with either test.
    if ((e->identifies && e->identifies(head)) || (e->confirms && e->confirms(head)))
      return byExtension;
  }
  // Step two tries identifying signatures in table order, so a .jpg whose head is PNG becomes PNG.
  // Confirm-only tests are skipped here, so a PCX head under an unknown name is not found.
  for (const Entry& e : kTypes)
    if (e.identifies && e.identifies(head)) return &e.type;
  // With an unknown extension and no signature this returns nullptr. TGA has no tests, so it is
  // chosen only here.
  return byExtension;  // nothing matched: its decoder judges the content
}

Codec readCodec(const PictureType& type) {
  const Entry* e = entryOf(type);
  // The pointer difference from kTypes.data() is the row's index. A type from outside the table
  // gives Codec::None without building the codec table.
  return e ? codecs().read[std::size_t(e - kTypes.data())] : Codec::None;
}

Codec writeCodec(const PictureType& type) {
  const Entry* e = entryOf(type);
  return e ? codecs().write[std::size_t(e - kTypes.data())] : Codec::None;
}

std::span<const char* const> knownExtensions() { return kExtensionNames; }

}  // namespace lv::imaging::detail
