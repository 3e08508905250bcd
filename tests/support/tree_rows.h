#pragma once
// Reading the rows of a tree view in tests: a row is a model index with the
// few questions tests ask of it (its children and its item data).

#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

namespace lv::test {

class TreeRow {
 public:
  TreeRow(const QModelIndex& index = {}) : index_(index) {}  // NOLINT: converts both ways on purpose
  operator QModelIndex() const { return index_; }
  const TreeRow* operator->() const { return this; }  // reads like the item pointers it stands for

  bool isValid() const { return index_.isValid(); }
  int childCount() const { return index_.isValid() ? index_.model()->rowCount(index_) : 0; }
  TreeRow child(int row) const { return index_.isValid() ? index_.model()->index(row, 0, index_) : QModelIndex(); }
  TreeRow parent() const { return index_.parent(); }
  QVariant data(int /*column*/, int role) const { return index_.data(role); }
  QString text(int /*column*/) const { return index_.data().toString(); }
  QIcon icon(int /*column*/) const { return index_.data(Qt::DecorationRole).value<QIcon>(); }

 private:
  QPersistentModelIndex index_;
};

inline int topLevelItemCount(const QTreeView* tree) { return tree->model()->rowCount(); }
inline TreeRow topLevelItem(const QTreeView* tree, int row) { return tree->model()->index(row, 0); }
inline TreeRow currentItem(const QTreeView* tree) { return tree->currentIndex(); }

// The first top-level row whose role `role` equals `value`; invalid if none.
inline TreeRow topLevelItemWith(const QTreeView* tree, int role, const QVariant& value) {
  for (int i = 0; i < topLevelItemCount(tree); ++i)
    if (topLevelItem(tree, i)->data(0, role) == value) return topLevelItem(tree, i);
  return {};
}

}  // namespace lv::test
