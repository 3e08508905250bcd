/*
 * Keeps the groups table that classifies catalog rows. openGroups opens a new path or reloads the
 * same one, orders the view by Name, and writes the nine default groups in one bulk transaction
 * when the table is empty. groupNames reads the names straight from the rows, and groupInUse scans
 * the catalog's Type field row by row.
 */
#include "catalog/groups.h"

#include "catalog/catalog_tables.h"

#include <algorithm>

namespace lv::catalog {

const QStringList& defaultGroupNames() {
  static const QStringList names = {"Family",  "Friends", "Associates", "Doctor", "Dentist",
                                    "Vacation", "Holiday", "Church",     "Work"};
  return names;
}

QStringList groupNames(const dataset::Table& groups) {
  QStringList names;
  const int f = groups.fieldIndex("Name");
  for (int i = 0; i < groups.rowCount(); ++i) names << groups.rowAt(i).value(f).toString();
  // The comparison is by code point, so it is case-sensitive: "Zoo" (Z is 0x5A) sorts before "art"
  // (a is 0x61).
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return dataset::compareCodePoints(a, b) < 0;
  });
  return names;
}

QStringList openGroups(dataset::Table& groups, const QString& path, const QDateTime& now,
                       QString* error) {
  // The same open path is reloaded rather than reopened.
  if (!groups.isOpen() || groups.fileName() != path) {
    if (!groups.open(path, error)) return {};
  } else if (!groups.reload(error)) {
    return {};
  }
  groups.view().setOrder("Name");
  if (groups.rowCount() > 0) return groupNames(groups);
  auto bulk = groups.bulk();
  dataset::View& v = groups.view();
  for (const QString& name : defaultGroupNames()) {
    v.append();
    v.setValue("Name", name);
    // Each default group gets the creation time as its description as well as its date.
    v.setValue("Description", dateTimeText(now));
    v.setValue("DateCreated", FlopDate(now));
    if (!v.post(error)) return {};
  }
  if (!bulk.commit(error)) return {};
  // Right after seeding, the defaults are returned in creation order, not in Name order.
  return defaultGroupNames();
}

bool groupInUse(const dataset::Table& catalog, const QString& name) {
  const int f = catalog.fieldIndex("Type");
  for (int i = 0; i < catalog.rowCount(); ++i)
    if (catalog.rowAt(i).value(f).toString() == name) return true;
  return false;
}

}  // namespace lv::catalog
