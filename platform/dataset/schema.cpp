/*
 * Validates field lists, finds fields by name, and measures, cuts and orders texts by Unicode code
 * point rather than by UTF-16 unit. The width of a Text field counts code points, so
 * codePointCount, cutToWidth and fits all treat a surrogate pair as one character, and a lone
 * surrogate also as one. compareCodePoints gives the order that compareCells uses for texts.
 */
#include "platform/dataset/schema.h"

#include <algorithm>

namespace lv::dataset {

namespace {

void setError(QString* error, const QString& message) {
  if (error) *error = message;
}

}  // namespace

bool isTextType(FieldType type) { return type == FieldType::Text || type == FieldType::Memo; }

bool isIntegerType(FieldType type) { return !isTextType(type); }

bool validateSchema(const Schema& schema, QString* error) {
  int autoIncs = 0;
  for (std::size_t i = 0; i < schema.size(); ++i) {
    const Field& f = schema[i];
    if (f.name.isEmpty()) {
      setError(error, QStringLiteral("field %1 has no name").arg(i + 1));
      return false;
    }
    for (QChar c : f.name) {
      // Brackets, quotes and semicolons would clash with the bracketed names in filters and the
      // quoted names in the SQL.
      if (c == u'[' || c == u']' || c == u';' || c == u'"' || c == u'\'' || c.category() == QChar::Other_Control) {
        setError(error, QStringLiteral("field name \"%1\" holds a character that is not allowed").arg(f.name));
        return false;
      }
    }
    if (f.name.trimmed() != f.name) {
      setError(error, QStringLiteral("field name \"%1\" starts or ends with a space").arg(f.name));
      return false;
    }
    // These names refer to SQLite's own row id, which the loader selects as "rowid" next to the
    // fields.
    for (const char* reserved : {"rowid", "oid", "_rowid_"}) {
      if (f.name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) {
        setError(error, QStringLiteral("field name \"%1\" is reserved").arg(f.name));
        return false;
      }
    }
    // Names are compared ignoring case against all earlier fields, so "Name" and "NAME" in one
    // schema are refused.
    for (std::size_t j = 0; j < i; ++j) {
      if (schema[j].name.compare(f.name, Qt::CaseInsensitive) == 0) {
        setError(error, QStringLiteral("field name \"%1\" is used twice").arg(f.name));
        return false;
      }
    }
    if (f.type == FieldType::AutoInc) ++autoIncs;
    if (f.type == FieldType::Text && f.width < 1) {
      setError(error, QStringLiteral("text field \"%1\" needs a width").arg(f.name));
      return false;
    }
  }
  if (autoIncs > 1) {
    setError(error, QStringLiteral("a table can have only one auto-increment field"));
    return false;
  }
  // The schema needs more fields than AutoInc ones: an empty schema (0 <= 0) or a lone ID field (1
  // <= 1) is refused.
  if (schema.size() <= std::size_t(autoIncs)) {
    setError(error, QStringLiteral("a table needs at least one field besides its ID"));
    return false;
  }
  return true;
}

int fieldIndex(const Schema& schema, QStringView name) {
  // An exact match wins before the case-insensitive pass.
  for (std::size_t i = 0; i < schema.size(); ++i)
    if (schema[i].name == name) return int(i);
  for (std::size_t i = 0; i < schema.size(); ++i)
    if (schema[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

qsizetype codePointCount(QStringView text) {
  qsizetype count = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i, ++count) {
    // "a" followed by a surrogate pair is three UTF-16 units but counts as 2.
    if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
  }
  return count;
}

QString cutToWidth(const QString& text, int width) {
  if (width < 0) width = 0;
  if (text.size() <= width) return text;  // UTF-16 units >= code points
  const qsizetype n = text.size();
  qsizetype i = 0;
  // Each step takes one code point, which is two units for a pair: width 2 on "a", a pair, "b"
  // stops at i = 3 and keeps "a" and the pair.
  for (int count = 0; count < width && i < n; ++count, ++i) {
    if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
  }
  return i >= n ? text : text.left(i);
}

bool fits(const Field& field, QStringView text) {
  if (field.type != FieldType::Text) return true;
  if (text.size() <= field.width) return true;
  return codePointCount(text) <= field.width;
}

int compareCodePoints(QStringView a, QStringView b) {
  const char16_t* pa = a.utf16();
  const char16_t* pb = b.utf16();
  const qsizetype n = std::min(a.size(), b.size());
  const auto [ia, ib] = std::mismatch(pa, pa + n, pb);
  // When one text is a prefix of the other, the shorter text comes first.
  if (ia == pa + n) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  // UTF-16 order differs from code point order only where surrogates meet
  // U+E000..U+FFFF: move the surrogates above that range.
  auto rank = [](char16_t u) -> int {
    if (u < 0xD800) return u;
    return u >= 0xE000 ? u - 0x800 : u + 0x2000;
  };
  // For example, U+FFFF ranks 0xF7FF while a high surrogate 0xD800 ranks 0xF800, so a character
  // beyond U+FFFF sorts after U+FFFF, as its code point does.
  return rank(*ia) < rank(*ib) ? -1 : 1;
}

}  // namespace lv::dataset
