#pragma once
// Parsing of view filters: "[Field] = 'value'" conditions joined by " AND ".

#include <QString>
#include <vector>

#include "platform/dataset/cell.h"
#include "platform/dataset/schema.h"

namespace lv::dataset::detail {

struct Condition {
  int field = -1;
  Cell value;
};

// Parses `text` strictly against `schema`. Field names go in square brackets
// and must exist; values go in single quotes (a quote inside doubled), and a
// numeric or Boolean field also takes a bare number (Boolean: true/false/1/0).
// An empty or blank text gives no conditions.
bool parseFilter(const QString& text, const Schema& schema, std::vector<Condition>* out,
                 QString* error);

inline bool matchesAll(const std::vector<Condition>& conditions, const Row& row) {
  for (const Condition& c : conditions)
    if (compareCells(row.cells[std::size_t(c.field)], c.value) != 0) return false;
  return true;
}

}  // namespace lv::dataset::detail
