#pragma once
// What the organizer and media trees share: the item data roles, the
// built-in icons, and how a tree view shows and refreshes its catalog model.

#include "catalog/catalog_tables.h"

#include <QIcon>
#include <QModelIndex>
#include <QVariant>

class QTreeView;
class QTreeWidget;

namespace lv::core {
struct FileTypeTables;
}

namespace lv::catalog {

class CatalogTreeModel;

// Item data roles.
enum TreeRole {
  kRoleId = Qt::UserRole + 1,  // Tag
  kRoleKey,                     // TagString
  kRoleSecond,                  // StyleName
  kRoleMedium,                  // TagFloat
};

// The built-in 16 x 16 icon of a medium (0 picture, 1 video, 2 music).
QIcon builtinIcon(int medium);

// Whether `path` names a picture type whose picture can stand as an icon
// (by its extension; whether the file exists is found out when it is read).
bool isListedPicture(const QString& path, const core::FileTypeTables& types);

// Replaces the content of `tree` with `items`, expanded. Picture icons are
// read in the background for items whose icon path is an existing file of a
// listed picture type. (For small trees; the catalog's own trees are models.)
void fillTreeWidget(QTreeWidget* tree, const std::vector<TreeItem>& items,
                    const core::FileTypeTables& types);

// Sets `view` up to show `model`: one column, no header, rows of one height.
void showCatalogTree(QTreeView* view, CatalogTreeModel* model);
// Brings `model` up to date with the catalog, in place. The current row
// stays current (the row `preferId` names, when > 0, takes its place) and the
// scroll position stays; new headers are shown expanded. Returns the current
// index, invalid when that row is gone (then no row is current).
QModelIndex refreshCatalogTree(QTreeView* view, CatalogTreeModel* model, qint64 preferId = 0);

}  // namespace lv::catalog
