#pragma once
// The organizer and media trees as tree widgets: items carry the row's ID,
// key text, second text and medium as item data; icons are the built-in
// ones at first and the pictures themselves once they are read (off the
// user-interface thread).

#include "catalog/catalog_tables.h"

#include <QIcon>

class QTreeWidget;
class QTreeWidgetItem;

namespace lv::app {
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
                    const app::FileTypeTables& types);

}  // namespace lv::catalog
