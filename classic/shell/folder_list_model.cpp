/*
 * Lists one folder for a table view by reading it once with readdir into all_, then keeping in
 * shown_ the indexes of the entries to show, sorted, so that changing the filter or sort order
 * never touches the disk again. Size and date are read lazily per entry through stat() and cached
 * in mutable fields. A watcher on the current folder restarts a 200 ms single-shot timer, whose
 * timeout re-reads the whole folder through refresh() and setFolder(). Every (re)read resets the
 * model and emits folderLoaded.
 */
#include "classic/shell/folder_list_model.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace lv::classic {

// FNM_PERIOD means a leading dot must be matched literally, so "*" does not match ".profile". An
// empty pattern list never matches.
bool MatchesNameFilters(const QString& name, const QStringList& patterns) {
  const QByteArray n = QFile::encodeName(name);
  for (const QString& p : patterns)
    if (fnmatch(QFile::encodeName(p).constData(), n.constData(), FNM_CASEFOLD | FNM_PERIOD) == 0)
      return true;
  return false;
}

FolderListModel::FolderListModel(QObject* parent)
    : QAbstractTableModel(parent), watcher_(new QFileSystemWatcher(this)), reread_(new QTimer(this)) {
  // Each directoryChanged restarts the timer, so a burst of changes on disk yields one re-read
  // after 200 ms without further changes.
  reread_->setSingleShot(true);
  reread_->setInterval(200);
  connect(reread_, &QTimer::timeout, this, &FolderListModel::refresh);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, reread_, qOverload<>(&QTimer::start));
}

FolderListModel::~FolderListModel() = default;

void FolderListModel::setIcons(const QIcon& folder, const QIcon& file) {
  folderIcon_ = folder;
  fileIcon_ = file;
}

// On an unreadable folder nothing is touched and false is returned, so the old list, watcher path
// and folder stay as they were.
bool FolderListModel::setFolder(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
  DIR* d = ::opendir(native.constData());
  if (!d) return false;
  std::vector<Entry> entries;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;  // ".", ".." and hidden names
    Entry entry;
    entry.name = QFile::decodeName(e->d_name);
    // When readdir cannot tell the type, and for symbolic links, stat() follows the link, so a
    // link to a folder is listed as a folder. Other types are files.
    if (e->d_type == DT_DIR) {
      entry.dir = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      const QByteArray path = native + '/' + e->d_name;
      entry.dir = ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  // The watcher is only moved when the folder differs, so refresh() on the same folder keeps one
  // watched path.
  if (!folder_.isEmpty() && folder_ != folder) watcher_->removePath(folder_);
  if (folder_ != folder) watcher_->addPath(folder);
  folder_ = folder;
  all_ = std::move(entries);
  refilter();
  emit folderLoaded(folder_);
  return true;
}

void FolderListModel::refresh() {
  if (!folder_.isEmpty()) setFolder(folder_);
}

void FolderListModel::setNameFilters(const QStringList& patterns) {
  filters_ = patterns;
  if (!folder_.isEmpty()) refilter();
}

// Folders pass whatever the filters are. Rows are first sorted by name, ignoring case, with
// folders first; names equal but for case fall back to case-sensitive order, so "A.txt" comes
// before "a.txt".
void FolderListModel::refilter() {
  beginResetModel();
  shown_.clear();
  for (int i = 0; i < int(all_.size()); ++i)
    if (all_[size_t(i)].dir || MatchesNameFilters(all_[size_t(i)].name, filters_)) shown_.push_back(i);
  const auto byName = [this](int a, int b) {
    const Entry& x = all_[size_t(a)];
    const Entry& y = all_[size_t(b)];
    if (x.dir != y.dir) return x.dir;
    const int c = x.name.compare(y.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : x.name < y.name;
  };
  std::sort(shown_.begin(), shown_.end(), byName);
  // Any other sort runs as a stable sort over the name order, so rows with equal size, date or
  // type stay in name order. Each comparison goes through stat(), which reads the details of every
  // shown entry.
  if (sortColumn_ != NameColumn || sortOrder_ != Qt::AscendingOrder) {
    const auto key = [this](int i) -> const Entry& { return stat(i); };
    std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
      const Entry& x = key(a);
      const Entry& y = key(b);
      // Folders stay above files in both ascending and descending order.
      if (x.dir != y.dir) return x.dir;
      bool less = false, more = false;
      switch (sortColumn_) {
        case SizeColumn: less = x.size < y.size; more = y.size < x.size; break;
        case DateColumn: less = x.modified < y.modified; more = y.modified < x.modified; break;
        case TypeColumn: {
          const int c = QFileInfo(x.name).suffix().compare(QFileInfo(y.name).suffix(), Qt::CaseInsensitive);
          less = c < 0;
          more = c > 0;
          break;
        }
        default: {
          const int c = x.name.compare(y.name, Qt::CaseInsensitive);
          less = c < 0;
          more = c > 0;
        }
      }
      return sortOrder_ == Qt::AscendingOrder ? less : more;
    });
  }
  endResetModel();
}

// statted is set before the call, so an entry whose stat() fails is not retried and keeps size 0
// and an invalid date. The date keeps whole seconds only.
const FolderListModel::Entry& FolderListModel::stat(int i) const {
  const Entry& e = all_[size_t(i)];
  if (!e.statted) {
    e.statted = true;
    struct stat st {};
    if (::stat(QFile::encodeName(folder_ + '/' + e.name).constData(), &st) == 0) {
      e.size = st.st_size;
      e.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    }
  }
  return e;
}

QString FolderListModel::filePath(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= int(shown_.size())) return QString();
  const QString& name = all_[size_t(shown_[size_t(index.row())])].name;
  // For the root folder this gives "/name" rather than "//name".
  return folder_ == "/" ? '/' + name : folder_ + '/' + name;
}

QFileInfo FolderListModel::fileInfo(const QModelIndex& index) const { return QFileInfo(filePath(index)); }

bool FolderListModel::isDir(const QModelIndex& index) const {
  return index.isValid() && index.row() < int(shown_.size()) &&
         all_[size_t(shown_[size_t(index.row())])].dir;
}

// Searches shown rows only, comparing names case-sensitively, so a file hidden by the filter gives
// an invalid index.
QModelIndex FolderListModel::indexOf(const QString& name) const {
  for (int r = 0; r < int(shown_.size()); ++r)
    if (all_[size_t(shown_[size_t(r)])].name == name) return index(r, 0);
  return {};
}

QModelIndex FolderListModel::mkdir(const QString& name) {
  if (folder_.isEmpty() || !QDir(folder_).mkdir(name)) return {};
  // The new folder is found after a full re-read; a name starting with a dot is skipped by
  // setFolder(), so its index is invalid.
  refresh();
  return indexOf(name);
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(shown_.size())) return {};
  const int i = shown_[size_t(index.row())];
  const Entry& e = all_[size_t(i)];
  if (role == Qt::DecorationRole && index.column() == NameColumn) return e.dir ? folderIcon_ : fileIcon_;
  if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case NameColumn: return e.name;
    case SizeColumn: return e.dir ? QVariant() : QLocale().formattedDataSize(stat(i).size);
    case TypeColumn:
      return e.dir ? QStringLiteral("Folder")
                   : QFileInfo(e.name).suffix().toUpper() + QStringLiteral(" File");
    case DateColumn: return QLocale().toString(stat(i).modified, QLocale::ShortFormat);
  }
  return {};
}

QVariant FolderListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NameColumn: return QStringLiteral("Name");
    case SizeColumn: return QStringLiteral("Size");
    case TypeColumn: return QStringLiteral("Type");
    case DateColumn: return QStringLiteral("Date Modified");
  }
  return {};
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == NameColumn) f |= Qt::ItemIsEditable;
  return f;
}

bool FolderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != NameColumn) return false;
  const QString name = value.toString();
  // A name with '/' would move the entry into another folder; "." and ".." name the folders
  // themselves.
  if (name.isEmpty() || name.contains('/') || name == "." || name == "..") return false;
  const QString from = filePath(index);
  const QString to = folder_ + '/' + name;
  // An existing target is refused rather than replaced.
  if (QFileInfo::exists(to) || !QFile::rename(from, to)) return false;
  refresh();
  return true;
}

// Without a folder the new order is only stored and applies at the next setFolder().
void FolderListModel::sort(int column, Qt::SortOrder order) {
  sortColumn_ = column;
  sortOrder_ = order;
  if (!folder_.isEmpty()) refilter();
}

}  // namespace lv::classic
