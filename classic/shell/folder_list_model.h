#pragma once
// The entries of one folder for the shell file list: sub-folders first, then
// the files whose names match the name filters (case ignored), in name
// order, with size, type and date for the details view. Listing reads the
// folder once (one readdir); changing the filter works on what was read, and
// file details are read only for the rows that are shown. A change on disk
// re-reads the folder.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>

#include <optional>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace lv::classic {

// Does `name` match one of the wildcard patterns (case ignored)? No
// patterns matches nothing.
bool MatchesNameFilters(const QString& name, const QStringList& patterns);

class FolderListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

  explicit FolderListModel(QObject* parent = nullptr);
  ~FolderListModel() override;

  // Lists `folder`; false (and the list unchanged) when it cannot be read.
  bool setFolder(const QString& folder);
  QString folder() const { return folder_; }
  void setNameFilters(const QStringList& patterns);
  QStringList nameFilters() const { return filters_; }
  // Reads the folder again.
  void refresh();
  void setIcons(const QIcon& folder, const QIcon& file);

  QString filePath(const QModelIndex& index) const;
  QFileInfo fileInfo(const QModelIndex& index) const;
  bool isDir(const QModelIndex& index) const;
  // The row of `name`, or an invalid index.
  QModelIndex indexOf(const QString& name) const;
  // Makes a sub-folder and lists it; its index, or an invalid one.
  QModelIndex mkdir(const QString& name);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void sort(int column, Qt::SortOrder order) override;

 signals:
  // The folder was (re)read.
  void folderLoaded(const QString& folder);

 private:
  struct Entry {
    QString name;
    bool dir = false;
    // Read when first shown.
    mutable bool statted = false;
    mutable qint64 size = 0;
    mutable QDateTime modified;
  };
  void refilter();
  const Entry& stat(int row) const;

  QString folder_;
  QStringList filters_;
  std::vector<Entry> all_;
  std::vector<int> shown_;  // indexes into all_
  int sortColumn_ = NameColumn;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QIcon folderIcon_, fileIcon_;
  QFileSystemWatcher* watcher_;
  QTimer* reread_;
};

}  // namespace lv::classic
