#pragma once
// The list boxes that hold the classic windows' lists (folder histories,
// quick folders, web addresses): their lines as text, and showing a list.

#include <QListWidget>
#include <QStringList>

namespace lv::classic {

inline QStringList itemTexts(const QListWidget* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->item(i)->text();
  return out;
}

// Shows `items` in `box` (refilled only when the count changed: these lists
// only grow) and selects line `selected`.
inline void showList(QListWidget* box, const QStringList& items, int selected) {
  if (box->count() != items.size()) {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentRow(selected);
}

}  // namespace lv::classic
