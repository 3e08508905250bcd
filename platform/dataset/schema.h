#pragma once
// Field definitions of a table and the text rules that go with them.

#include <QString>
#include <QStringView>
#include <vector>

namespace lv::dataset {

enum class FieldType {
  AutoInc,  // 64-bit integer, assigned on insert, never reused
  Text,     // text of at most `width` code points
  Memo,     // text without a width
  Int16,
  Int32,
  Int64,
  Boolean,
};

struct Field {
  QString name;
  FieldType type = FieldType::Text;
  int width = 0;  // Text only: maximum length in Unicode code points
};

using Schema = std::vector<Field>;

// Checks names (non-empty, unique ignoring case, none of  [ ] ; " '  and no
// reserved row id name), at most one AutoInc field, a width for Text fields and
// at least one field besides the AutoInc one.
bool validateSchema(const Schema& schema, QString* error = nullptr);

// Index of the field called `name` (case-insensitive, like SQLite), or -1.
int fieldIndex(const Schema& schema, QStringView name);

bool isTextType(FieldType type);     // Text, Memo
bool isIntegerType(FieldType type);  // AutoInc, Int16, Int32, Int64, Boolean

// Number of Unicode code points; a lone surrogate counts as one.
qsizetype codePointCount(QStringView text);

// The first `width` code points of `text` (a surrogate pair is never split).
QString cutToWidth(const QString& text, int width);

// True when `text` can be stored in `field` without being cut.
bool fits(const Field& field, QStringView text);

// Orders texts by Unicode code point, case-sensitively. <0, 0 or >0.
int compareCodePoints(QStringView a, QStringView b);

}  // namespace lv::dataset
