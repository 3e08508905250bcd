/*
 * Reads and writes line files. Bytes are decoded as UTF-8 or, on any decoding error, as
 * Windows-1252, and then split into lines. Writing ends each line with CR LF and hands the bytes
 * to an atomic file write.
 */
#include "classic/shell/text_lines.h"

#include "platform/imaging/atomic_write.h"

#include <QFile>
#include <QStringDecoder>

namespace lv::classic {

QString FromWindows1252(const QByteArray& bytes) {
  // 0x80-0x9F differ from Latin-1; 0 marks the five unassigned codes.
  static const char16_t k80[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QString out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    // Only this range goes through the table; every other byte keeps its own value as its code
    // point.
    if (b >= 0x80 && b <= 0x9F) {
      const char16_t u = k80[b - 0x80];
      out += QChar(u ? u : char16_t(0xFFFD));
    } else {
      out += QChar(char16_t(b));
    }
  }
  return out;
}

bool HasLineBreak(const QString& text) {
  return text.contains('\n') || text.contains('\r');
}

std::optional<QStringList> ReadTextLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // One bad sequence anywhere makes the whole file decode as Windows-1252.
  if (utf8.hasError()) text = FromWindows1252(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines = text.split('\n');
  // Example: "a\r\nb\r\n" splits into "a\r", "b\r" and "". The empty last piece is dropped and the
  // CRs are chopped, giving a and b. An empty file gives no lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

bool WriteTextLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
  QString error;
  return imaging::writeFileAtomically(path, bytes, &error);
}

}  // namespace lv::classic
