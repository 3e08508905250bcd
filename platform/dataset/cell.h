#pragma once
// Internal value storage of the table layer.

#include <QString>
#include <QVariant>
#include <variant>
#include <vector>

#include "platform/dataset/schema.h"

namespace lv::dataset::detail {

// A stored value: null, an integer (all integer fields and Boolean as 0/1), or
// a non-empty text (empty text is stored as null).
using Cell = std::variant<std::monostate, qint64, QString>;

inline bool isNull(const Cell& c) { return c.index() == 0; }

struct Row {
  qint64 id = 0;  // AutoInc value or SQLite rowid
  std::vector<Cell> cells;
};

// Nulls first, integers numerically, texts by code point.
int compareCells(const Cell& a, const Cell& b);

enum class Conversion {
  Store,  // for setValue: text is cut to the field's width
  Match,  // for filters and locate: text is taken as it is
};

// Turns a caller's value into the field's stored form. Refuses values that do
// not convert or are out of the field's range.
bool toCell(const Field& field, const QVariant& value, Conversion how, Cell* out, QString* error);

QVariant toVariant(const Field& field, const Cell& cell);

// Strict integer syntax: optional '-' followed by digits.
bool parseInteger(QStringView text, qint64* out);

}  // namespace lv::dataset::detail
