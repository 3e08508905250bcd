/*
 * Holds the helpers the catalog trees share: icons drawn for the three media, the
 * picture-extension test, filling a QTreeWidget from TreeItem lists, and showing or refreshing a
 * QTreeView over a CatalogTreeModel. The widget path reads picture icons on the thread pool. A
 * generation number kept as a dynamic property on the tree stops late results from reaching
 * cleared items. The view path keeps the current row and scroll position across the model's
 * in-place refresh.
 */
#include "catalog/catalog_trees.h"

#include "catalog/catalog_tree_model.h"
#include "core/file_types.h"
#include "platform/imaging/picture_io.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTreeView>
#include <QTreeWidget>

#include <vector>

namespace lv::catalog {
namespace {

// Paints a transparent 16 x 16 pixmap: 0 gives a landscape, 1 a film strip, and any other value a
// note.
QPixmap drawIcon(int medium) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (medium) {
    case 0: {  // a small landscape
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.setBrush(QColor(135, 190, 235));
      p.drawRect(QRectF(0.5, 2.5, 15, 11));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(70, 140, 70));
      QPainterPath hill;
      hill.moveTo(1, 13);
      hill.lineTo(6, 7);
      hill.lineTo(9, 10);
      hill.lineTo(11, 8);
      hill.lineTo(15, 13);
      p.drawPath(hill);
      p.setBrush(QColor(250, 210, 60));
      p.drawEllipse(QPointF(12, 5.5), 1.6, 1.6);
      break;
    }
    case 1: {  // a film strip
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(50, 50, 60));
      p.drawRect(QRectF(1, 1, 14, 14));
      p.setBrush(Qt::white);
      for (int y = 2; y < 14; y += 3) {
        p.drawRect(QRectF(2, y, 1.5, 1.5));
        p.drawRect(QRectF(12.5, y, 1.5, 1.5));
      }
      p.setBrush(QColor(120, 170, 220));
      p.drawRect(QRectF(4.5, 3, 7, 10));
      break;
    }
    default: {  // a note
      p.setPen(QPen(QColor(40, 40, 120), 1.5));
      p.drawLine(QPointF(10.5, 2), QPointF(10.5, 12));
      p.drawLine(QPointF(10.5, 2), QPointF(14, 4));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 40, 120));
      p.drawEllipse(QPointF(8, 12.5), 3, 2.2);
      break;
    }
  }
  return pm;
}

// Reads the icon pictures of one tree in the background, then puts each on
// its item (if the tree and the item still exist).
void loadIcons(QTreeWidget* tree, std::vector<std::pair<QTreeWidgetItem*, QString>> jobs) {
  if (jobs.empty()) return;
  // fillTreeWidget raises this number before clearing, so results for items of an earlier fill are
  // dropped on arrival.
  const quint64 generation = tree->property("lvIconGeneration").toULongLong();
  QPointer<QTreeWidget> target(tree);
  QThreadPool::globalInstance()->start([target, generation, jobs = std::move(jobs)] {
    for (const auto& [item, path] : jobs) {
      // Once the tree is destroyed, the remaining jobs are abandoned; missing or unreadable files
      // keep their built-in icon.
      if (!target) return;
      if (!QFileInfo(path).isFile()) continue;
      const QImage img = imaging::loadScaled(path, QSize(16, 16));
      if (img.isNull()) continue;
      QMetaObject::invokeMethod(target, [target, generation, item, img] {
        // The item pointer is used only after the generation check, because clearing the tree
        // deletes the old items.
        if (!target || target->property("lvIconGeneration").toULongLong() != generation) return;
        item->setIcon(0, QIcon(QPixmap::fromImage(img)));
      });
    }
  });
}

}  // namespace

bool isListedPicture(const QString& path, const core::FileTypeTables& types) {
  if (path.isEmpty()) return false;
  const QString ext = core::UpperFileExt(path);
  // The loop is bounded by both LASTPICTRE and the array size, and compares the upper-cased
  // extension; an empty extension never matches.
  for (int i = 0; i <= types.LASTPICTRE && i < int(types.EXT_PICT_ARR.size()); ++i)
    if (!ext.isEmpty() && types.EXT_PICT_ARR[i] == ext) return true;
  return false;
}

QIcon builtinIcon(int medium) {
  // The icons are drawn once, on the first call; values outside 0..2 are clamped, so -1 gives the
  // picture icon.
  static const QIcon icons[] = {QIcon(drawIcon(0)), QIcon(drawIcon(1)), QIcon(drawIcon(2))};
  return icons[std::clamp(medium, 0, 2)];
}

void fillTreeWidget(QTreeWidget* tree, const std::vector<TreeItem>& items,
                    const core::FileTypeTables& types) {
  // A new generation makes icons still being read for the old items land nowhere.
  tree->setProperty("lvIconGeneration", tree->property("lvIconGeneration").toULongLong() + 1);
  // Repainting stays off while the old items are cleared and the new ones added.
  tree->setUpdatesEnabled(false);
  tree->clear();
  std::vector<std::pair<QTreeWidgetItem*, QString>> jobs;
  auto make = [&](const TreeItem& t, QTreeWidgetItem* item) {
    item->setText(0, t.label);
    item->setData(0, kRoleId, t.id);
    item->setData(0, kRoleKey, t.key);
    item->setData(0, kRoleSecond, t.second);
    item->setData(0, kRoleMedium, t.medium);
    item->setIcon(0, builtinIcon(t.medium));
    item->setSizeHint(0, QSize(0, 30));
    // For a header the icon path is its icon; for a file it is the file itself.
    if (isListedPicture(t.iconPath, types)) jobs.emplace_back(item, t.iconPath);
  };
  QList<QTreeWidgetItem*> top;
  top.reserve(qsizetype(items.size()));
  for (const TreeItem& h : items) {
    auto* item = new QTreeWidgetItem;
    make(h, item);
    for (const TreeItem& f : h.children) make(f, new QTreeWidgetItem(item));
    top << item;
  }
  tree->addTopLevelItems(top);
  tree->expandAll();
  tree->setUpdatesEnabled(true);
  // Started after the generation bump, so these jobs carry the new number.
  loadIcons(tree, std::move(jobs));
}

void showCatalogTree(QTreeView* view, CatalogTreeModel* model) {
  view->setHeaderHidden(true);
  view->setUniformRowHeights(true);  // rows are never measured one by one
  view->setModel(model);
}

QModelIndex refreshCatalogTree(QTreeView* view, CatalogTreeModel* model, qint64 preferId) {
  const QModelIndex before = view->currentIndex();
  // preferId wins. Otherwise the current row's ID is used, and with no current row 0, which
  // indexOfId never finds.
  const qint64 id = preferId > 0 ? preferId : before.isValid() ? before.data(kRoleId).toLongLong() : 0;
  const int scroll = view->verticalScrollBar()->value();
  std::vector<std::pair<int, int>> newHeaders;  // first and last row of each insertion
  // The connection lives only during refresh() and collects top-level insertions, which are the
  // new headers.
  const auto watch = QObject::connect(model, &QAbstractItemModel::rowsInserted, view,
                                      [&](const QModelIndex& parent, int first, int last) {
                                        if (!parent.isValid()) newHeaders.emplace_back(first, last);
                                      });
  model->refresh();
  QObject::disconnect(watch);
  // New headers open one by one (expanding the whole tree at once makes the
  // view walk every row it already shows).
  for (const auto& [first, last] : newHeaders)
    for (int row = first; row <= last; ++row) view->expand(model->index(row, 0));
  const QModelIndex found = model->indexOfId(id);
  QItemSelectionModel* selection = view->selectionModel();
  // When the row is gone, the selection is cleared too, so no stale row stays current.
  if (found.isValid()) selection->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
  else selection->clear();
  // The scroll position is restored last, since expanding and selecting can move it.
  view->verticalScrollBar()->setValue(scroll);
  return found;
}

}  // namespace lv::catalog
