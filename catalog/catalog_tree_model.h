#pragma once
// The organizer and media trees as an item model over the catalog's sorted
// rows: headers (albums and play lists) with their file rows below. Only row
// IDs are kept; labels and item data are read from the table when a view asks
// for them, and picture icons are read in the background, at 16 pixels, only
// for the rows a view paints. refresh() brings the model up to date with the
// table by inserting and removing just the headers and rows that changed.

#include "platform/dataset/table.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>

#include <vector>

namespace lv::core {
struct FileTypeTables;
}

namespace lv::catalog {

class CatalogTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // Organizer: every album and play list. Media: video and music lists only.
  enum class Kind { Organizer, Media };

  // `catalog` and `types` must outlive the model.
  CatalogTreeModel(dataset::Table& catalog, Kind kind, const core::FileTypeTables& types,
                   QObject* parent = nullptr);
  ~CatalogTreeModel() override;

  // Reads the table again and applies the differences as row insertions and
  // removals (a view keeps its current item and scroll position).
  void refresh();

  // The index of the row with this catalog ID (header or file), or an
  // invalid index.
  QModelIndex indexOfId(qint64 id) const;
  // Icon pictures read from disk so far (failures included).
  int iconReads() const { return iconReads_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;

 private:
  struct Header {
    qint64 id = 0;
    std::vector<qint64> children;  // file rows, in the catalog's order
  };
  std::vector<Header> build();
  void applyChildren(int headerRow, const std::vector<qint64>& now);
  QIcon iconFor(const QModelIndex& index, const QString& path, int medium) const;
  void iconRead(const QString& path, const QImage& picture);

  dataset::Table& catalog_;
  dataset::View view_;  // RecordType;LinkName;Path
  const Kind kind_;
  const core::FileTypeTables& types_;
  std::vector<Header> headers_;
  int fieldKind_, fieldName_, fieldDescription_, fieldPath_, fieldLink_, fieldUpdated_;
  // Icons: read once per path; the indexes waiting for a picture.
  mutable QHash<QString, QIcon> icons_;
  mutable QHash<QString, QList<QPersistentModelIndex>> waiting_;
  int iconReads_ = 0;
};

}  // namespace lv::catalog
