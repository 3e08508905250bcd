#pragma once
// The groups that classify catalog rows (the catalog's Type field): the
// table with its nine default groups, and whether a group is in use.

#include "platform/dataset/table.h"

#include <QDateTime>
#include <QStringList>

namespace lv::catalog {

// The groups written when the table is missing or empty, in this order.
const QStringList& defaultGroupNames();

// Opens the groups table at `path` (creating the file when missing). An
// empty table gets the default groups. Returns the group names for the
// organizer's list: the defaults in creation order right after they were
// made, otherwise all names in name order. Empty with `error` set when the
// file cannot be opened.
QStringList openGroups(dataset::Table& groups, const QString& path, const QDateTime& now,
                       QString* error = nullptr);

// All group names in name order.
QStringList groupNames(const dataset::Table& groups);

// Whether any catalog row is filed under the group `name`.
bool groupInUse(const dataset::Table& catalog, const QString& name);

inline const QString kGroupInUseMessage =
    QStringLiteral("This Group is being used in Organizer. Cannot Delete this Group.");

}  // namespace lv::catalog
