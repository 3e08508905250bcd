/*
 * Converts caller values (QVariant) to the stored Cell form and back, compares Cells, and reads
 * strict integer text. toCell checks each value against its field's type and range and turns empty
 * or blank input into null. toVariant goes the other way, giving Int16 and Int32 as int and
 * Boolean as bool. parseInteger is the one integer syntax used both by conversion and by the
 * filter parser.
 */
#include "platform/dataset/cell.h"

#include <cmath>
#include <limits>

namespace lv::dataset::detail {

int compareCells(const Cell& a, const Cell& b) {
  // Cells of different kinds order by variant index: null (0) before integer (1) before text (2),
  // so any null sorts before any value.
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  switch (a.index()) {
    case 1: {
      const qint64 x = std::get<1>(a), y = std::get<1>(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
      const QString& x = std::get<2>(a);
      const QString& y = std::get<2>(b);
      // Texts handed out by the loader's cache share one buffer, so equal values often end here
      // without comparing characters.
      if (x.constData() == y.constData() && x.size() == y.size()) return 0;  // shared text
      return compareCodePoints(x, y);
    }
    default:
      return 0;
  }
}

bool parseInteger(QStringView text, qint64* out) {
  if (text.isEmpty()) return false;
  qsizetype i = text.startsWith(u'-') ? 1 : 0;
  if (i == text.size()) return false;
  // Digits are checked first so that "+5", " 5" and "1e3" are refused, whatever toLongLong would
  // accept.
  for (qsizetype j = i; j < text.size(); ++j)
    if (text[j] < u'0' || text[j] > u'9') return false;
  bool ok = false;
  // toLongLong still fails on overflow: "9223372036854775808" returns false and leaves *out
  // untouched.
  const qint64 v = text.toLongLong(&ok);
  if (ok) *out = v;
  return ok;
}

namespace {

bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Reads an integer from numbers, bools and decimal text.
bool variantToInteger(const QVariant& v, qint64* out) {
  switch (v.typeId()) {
    case QMetaType::Bool:
      *out = v.toBool() ? 1 : 0;
      return true;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      // Only whole finite numbers within ±9.0e18 pass, which keeps the cast inside qint64: 3.0
      // gives 3, while 3.5 and NaN are refused.
      if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) return false;
      *out = qint64(d);
      return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return parseInteger(v.toString().trimmed(), out);
    default: {
      bool ok = false;
      const qint64 x = v.toLongLong(&ok);
      if (ok) *out = x;
      return ok;
    }
  }
}

}  // namespace

bool toCell(const Field& field, const QVariant& value, Conversion how, Cell* out, QString* error) {
  // Invalid and null variants become a null cell for every field type, before any type check.
  if (isNullValue(value)) {
    *out = std::monostate{};
    return true;
  }
  if (isTextType(field.type)) {
    if (!value.canConvert<QString>())
      return fail(error, QStringLiteral("field %1 takes text").arg(field.name));
    QString s = value.toString();
    if (s.isEmpty()) {
      *out = std::monostate{};
    } else {
      // Only Store cuts, and only Text fields (Memo has no width); Match keeps the whole text.
      if (how == Conversion::Store && field.type == FieldType::Text) s = cutToWidth(s, field.width);
      *out = std::move(s);
    }
    return true;
  }
  if (field.type == FieldType::Boolean) {
    qint64 b = -1;
    // Text is read as a word: "TRUE", "false", "1" or "0", with case ignored for the words; blank
    // text is null, and any other word leaves b at -1 and is refused.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
      const QString s = value.toString().trimmed();
      if (s.isEmpty()) {
        *out = std::monostate{};
        return true;
      }
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")) b = 1;
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0")) b = 0;
    } else if (!variantToInteger(value, &b)) {
      b = -1;
    }
    // Non-text input goes through variantToInteger, so the numbers 2 and 0.5 are refused while
    // true, 1 and 1.0 pass.
    if (b != 0 && b != 1)
      return fail(error, QStringLiteral("field %1 takes true or false").arg(field.name));
    *out = b;
    return true;
  }
  // Blank text in a numeric field is null rather than an error.
  if ((value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) &&
      value.toString().trimmed().isEmpty()) {
    *out = std::monostate{};
    return true;
  }
  qint64 v = 0;
  if (!variantToInteger(value, &v))
    return fail(error, QStringLiteral("field %1 takes a whole number").arg(field.name));
  qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
  if (field.type == FieldType::Int16) lo = -32768, hi = 32767;
  if (field.type == FieldType::Int32) lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
  // AutoInc values must be at least 1; for example, 40000 into an Int16 field fails with "40000 is
  // out of range for field ...".
  if (field.type == FieldType::AutoInc) lo = 1;
  if (v < lo || v > hi)
    return fail(error, QStringLiteral("%1 is out of range for field %2").arg(v).arg(field.name));
  *out = v;
  return true;
}

QVariant toVariant(const Field& field, const Cell& cell) {
  if (cell.index() == 2) return std::get<2>(cell);
  if (cell.index() == 0) return QVariant();
  const qint64 v = std::get<1>(cell);
  switch (field.type) {
    case FieldType::Boolean:
      return QVariant(v != 0);
    case FieldType::Int16:
    case FieldType::Int32:
      // The narrowing to int is exact because toCell keeps Int16 and Int32 cells inside their
      // ranges, and loadRows converts through toCell.
      return QVariant(int(v));
    default:
      return QVariant(qlonglong(v));
  }
}

}  // namespace lv::dataset::detail
