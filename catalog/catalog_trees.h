#pragma once
// The organizer and media trees as tree widgets: items carry the row's ID,
// key text, second text and medium as item data; icons are the built-in
// ones at first and the pictures themselves once they are read (off the
// user-interface thread).

#include "catalog/catalog_tables.h"

#include <QIcon>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace lv::core {
struct FileTypeTables;
}

namespace lv::catalog {

// Item data roles.
enum TreeRole {
  kRoleId = Qt::UserRole + 1,  // Tag
  kRoleKey,                     // TagString
  kRoleSecond,                  // StyleName
  kRoleMedium,                  // TagFloat
};

// The built-in 16 x 16 icon of a medium (0 picture, 1 video, 2 music).
QIcon builtinIcon(int medium);

// Replaces the content of `tree` with `items`, expanded. Picture icons are
// read in the background for items whose icon path is an existing file of a
// listed picture type.
void fillTreeWidget(QTreeWidget* tree, const std::vector<TreeItem>& items,
                    const core::FileTypeTables& types);

// What a user sees of a tree apart from its content: the current item (by
// row ID) and where it is scrolled to.
struct TreePlace {
  QVariant currentId;
  int scroll = 0;
};
TreePlace treePlace(const QTreeWidget* tree);
// Makes the item of `place.currentId` current again (with `preferId`, when
// valid, taking its place) and scrolls back. Returns the item made current,
// or null when the row is gone. No signals are sent.
QTreeWidgetItem* restoreTreePlace(QTreeWidget* tree, const TreePlace& place,
                                  const QVariant& preferId = {});

}  // namespace lv::catalog
