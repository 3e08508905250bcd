/*
 * Builds the tree model from the catalog view sorted by kind, album and path, and keeps it
 * current. build() walks that view in runs of equal kind and album, keeping one ID per header and
 * the file-row IDs under each. refresh() compares the new lists with the kept ones and removes and
 * inserts only the middle part that differs, first among headers, then within each kept header.
 * data() looks each row up in the table by ID whenever asked. Picture icons are read on the thread
 * pool and cached per path, and the indexes that asked for a path are notified when its picture
 * arrives.
 */
#include "catalog/catalog_tree_model.h"

#include "catalog/catalog_tables.h"
#include "catalog/catalog_trees.h"
#include "core/file_types.h"
#include "platform/imaging/picture_io.h"

#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QThreadPool>

#include <algorithm>

namespace lv::catalog {
namespace {

// Children carry their header's row + 1 as internal ID; headers carry 0.
constexpr quintptr kHeaderTag = 0;

// Length of the common start and of the common end (not overlapping it) of
// two sequences, compared by `same`.
template <class A, class B, class Same>
std::pair<std::size_t, std::size_t> commonEnds(const A& a, const B& b, Same same) {
  // Example: a = {1,2,3,4}, b = {1,5,4} gives front 1; back then matches 4 with 4 and stops at 3
  // against 5, so back is 1. That leaves a[1..2] to remove and b[1] to insert.
  std::size_t front = 0;
  while (front < a.size() && front < b.size() && same(a[front], b[front])) ++front;
  std::size_t back = 0;
  // Bounding by size minus front keeps back from counting elements that front already matched: a =
  // {7,7} and b = {7} give front 1 and back 0. Since front never exceeds either size, the
  // subtraction cannot underflow.
  while (back < a.size() - front && back < b.size() - front &&
         same(a[a.size() - 1 - back], b[b.size() - 1 - back]))
    ++back;
  return {front, back};
}

}  // namespace

CatalogTreeModel::CatalogTreeModel(dataset::Table& catalog, Kind kind, const core::FileTypeTables& types,
                                   QObject* parent)
    : QAbstractItemModel(parent), catalog_(catalog), view_(catalog), kind_(kind), types_(types) {
  // build() depends on this order: rows of one kind and one LinkName sit next to each other, so
  // upperBound can find where each run ends.
  view_.setOrder("RecordType;LinkName;Path");
  fieldKind_ = catalog.fieldIndex("RecordType");
  fieldName_ = catalog.fieldIndex("Name");
  fieldDescription_ = catalog.fieldIndex("Description");
  fieldPath_ = catalog.fieldIndex("Path");
  fieldLink_ = catalog.fieldIndex("LinkName");
  fieldUpdated_ = catalog.fieldIndex("LastUpdated");
}

CatalogTreeModel::~CatalogTreeModel() = default;

// ---------------------------------------------------------------- building

std::vector<CatalogTreeModel::Header> CatalogTreeModel::build() {
  // The rows sorted by kind, album and path come in groups of one kind and
  // one album name: headers (one per kind and name, the first kept), then
  // the file rows of each album, found group by group with a binary search.
  struct Group {
    // One run of file rows with one kind letter and one album, at view positions [begin, end).
    QChar letter;
    QString link;
    int begin, end;
  };
  std::vector<Header> headers;
  // Headers and files use the same key shape, e.g. 'A' + "Trip"; a video list named Trip and a
  // photo file linked to Trip never meet.
  QHash<QString, std::size_t> byKey;  // letter + name
  std::vector<Group> files;
  const int n = view_.recordCount();
  for (int p = 0; p < n;) {
    const dataset::RowRef first = view_.rowAt(p);
    const QString kindText = first.value(fieldKind_).toString();
    const QVariant link = first.value(fieldLink_);
    // The position after the last row with this kind and link, so [p, end) is the whole run.
    int end = view_.upperBound("RecordType;LinkName", {kindText, link});
    if (end <= p) end = p + 1;  // never stall on a value the search cannot hold
    const QChar letter = kindLetter(kindText);
    // Kinds without a letter are dropped in both trees, and the media tree also drops photo albums
    // and their files.
    const bool wanted = !letter.isNull() && (kind_ == Kind::Organizer || letter != 'A');
    if (wanted && isHeaderKind(kindText)) {
      for (int q = p; q < end; ++q) {
        const dataset::RowRef r = view_.rowAt(q);
        const QString key = QString(letter) + r.value(fieldName_).toString();
        // For duplicate headers of one kind and name, only the first in view order is shown.
        if (byKey.contains(key)) continue;
        byKey.insert(key, headers.size());
        headers.push_back({r.id(), {}});
      }
    } else if (wanted) {
      // Runs are attached after the loop, once every header is known.
      files.push_back({letter, link.toString(), p, end});
    }
    p = end;
  }
  // File rows under their album; those whose album is missing under the
  // first header, in the catalog's order among its own rows.
  std::vector<std::vector<std::pair<int, int>>> ranges(headers.size());
  for (const Group& g : files) {
    const auto it = byKey.constFind(QString(g.letter) + g.link);
    // Files whose album is missing go to header 0; with no headers at all, they are not shown.
    if (it != byKey.constEnd()) ranges[*it].emplace_back(g.begin, g.end);
    else if (!headers.empty()) ranges.front().emplace_back(g.begin, g.end);
  }
  for (std::size_t h = 0; h < headers.size(); ++h) {
    // Sorting by begin puts the runs attached to one header, such as orphan runs under header 0,
    // back into view order.
    std::sort(ranges[h].begin(), ranges[h].end());
    for (const auto& [b, e] : ranges[h])
      for (int q = b; q < e; ++q) headers[h].children.push_back(view_.rowAt(q).id());
  }
  return headers;
}

void CatalogTreeModel::refresh() {
  std::vector<Header> now = build();
  const auto [front, back] =
      commonEnds(headers_, now, [](const Header& a, const Header& b) { return a.id == b.id; });
  // Example: kept IDs {10,20,30} and new {10,40,30} give front 1 and back 1, so row 1 (20) is
  // removed and then 40 is inserted at row 1.
  const int removed = int(headers_.size() - front - back);
  if (removed > 0) {
    beginRemoveRows({}, int(front), int(front) + removed - 1);
    headers_.erase(headers_.begin() + qsizetype(front), headers_.begin() + qsizetype(front) + removed);
    endRemoveRows();
  }
  const int added = int(now.size() - front - back);
  if (added > 0) {
    beginInsertRows({}, int(front), int(front) + added - 1);
    // Only the middle entries of `now` are moved. The loops below read only its first `front` and
    // last `back` entries, which are untouched.
    headers_.insert(headers_.begin() + qsizetype(front), std::make_move_iterator(now.begin() + qsizetype(front)),
                    std::make_move_iterator(now.begin() + qsizetype(front) + added));
    endInsertRows();
  }
  // The headers kept: their rows change in place.
  for (std::size_t h = 0; h < front; ++h) applyChildren(int(h), now[h].children);
  // After the insertion headers_ has now's size, so counting from the end pairs each tail header
  // with its new version.
  for (std::size_t k = 0; k < back; ++k)
    applyChildren(int(headers_.size() - 1 - k), now[now.size() - 1 - k].children);
  // Names, descriptions and paths may have changed anywhere: what is shown is
  // read again when painted.
  if (!headers_.empty()) {
    // Every header and then every child row is marked changed, since its text is read again from
    // the table.
    emit dataChanged(index(0, 0), index(int(headers_.size()) - 1, 0));
    for (int h = 0; h < int(headers_.size()); ++h) {
      const int rows = int(headers_[std::size_t(h)].children.size());
      if (rows > 0) emit dataChanged(index(0, 0, index(h, 0)), index(rows - 1, 0, index(h, 0)));
    }
  }
}

// Uses the same front/back scheme on one header's child IDs; equal lists emit nothing.
void CatalogTreeModel::applyChildren(int headerRow, const std::vector<qint64>& now) {
  std::vector<qint64>& old = headers_[std::size_t(headerRow)].children;
  if (old == now) return;
  const QModelIndex parent = index(headerRow, 0);
  const auto [front, back] = commonEnds(old, now, [](qint64 a, qint64 b) { return a == b; });
  const int removed = int(old.size() - front - back);
  if (removed > 0) {
    beginRemoveRows(parent, int(front), int(front) + removed - 1);
    old.erase(old.begin() + qsizetype(front), old.begin() + qsizetype(front) + removed);
    endRemoveRows();
  }
  const int added = int(now.size() - front - back);
  if (added > 0) {
    beginInsertRows(parent, int(front), int(front) + added - 1);
    old.insert(old.begin() + qsizetype(front), now.begin() + qsizetype(front),
               now.begin() + qsizetype(front) + added);
    endInsertRows();
  }
}

// A linear scan over headers and then their children. IDs of 0 or below never match, as 0 is the
// default ID of a Header.
QModelIndex CatalogTreeModel::indexOfId(qint64 id) const {
  if (id <= 0) return {};
  for (std::size_t h = 0; h < headers_.size(); ++h) {
    if (headers_[h].id == id) return index(int(h), 0);
    const auto& c = headers_[h].children;
    if (const auto it = std::find(c.begin(), c.end(), id); it != c.end())
      return index(int(it - c.begin()), 0, index(int(h), 0));
  }
  return {};
}

// ---------------------------------------------------------------- model

QModelIndex CatalogTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid())
    return row < int(headers_.size()) ? createIndex(row, 0, kHeaderTag) : QModelIndex();
  // An index with a child as parent is invalid, so the tree has only two levels.
  if (parent.internalId() != kHeaderTag || parent.row() >= int(headers_.size())) return {};
  if (row >= int(headers_[std::size_t(parent.row())].children.size())) return {};
  // Adding 1 keeps the children of header row 0 apart from kHeaderTag, which is also 0.
  return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex CatalogTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kHeaderTag) return {};
  // The header row is recovered from the child's internal ID without a search.
  return createIndex(int(child.internalId() - 1), 0, kHeaderTag);
}

int CatalogTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(headers_.size());
  if (parent.internalId() != kHeaderTag || parent.row() >= int(headers_.size())) return 0;
  return int(headers_[std::size_t(parent.row())].children.size());
}

int CatalogTreeModel::columnCount(const QModelIndex&) const { return 1; }

// File rows report no children because rowCount gives 0 for any index whose internal ID is not the
// header tag.
bool CatalogTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant CatalogTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool header = index.internalId() == kHeaderTag;
  const std::size_t h = header ? std::size_t(index.row()) : std::size_t(index.internalId() - 1);
  if (h >= headers_.size()) return {};
  const qint64 id = header ? headers_[h].id : headers_[h].children[std::size_t(index.row())];
  // These two roles need no table look-up.
  if (role == Qt::SizeHintRole) return QSize(0, 30);
  if (role == kRoleId) return id;
  const dataset::RowRef r = catalog_.rowById(id);
  // A row deleted since the last refresh shows as empty until refresh() removes it.
  if (r.isNull()) return {};
  const QString kindText = r.value(fieldKind_).toString();
  const int medium = kindMedium(kindText);
  switch (role) {
    case Qt::DisplayRole:
      return treeLabel(header, kind_ == Kind::Media, r.value(fieldName_).toString(),
                       r.value(fieldDescription_).toString(), r.value(fieldPath_).toString(),
                       r.value(fieldUpdated_).toString());
    case Qt::DecorationRole: return iconFor(index, r.value(fieldPath_).toString(), medium);
    // These roles give the same data as the TreeItem fields: Name or Path for the key, and Path
    // (the header's icon) or LinkName for the second value.
    case kRoleKey: return header ? r.value(fieldName_) : r.value(fieldPath_);
    case kRoleSecond: return header ? r.value(fieldPath_) : r.value(fieldLink_);
    // An unknown kind (-1) reports medium 0.
    case kRoleMedium: return std::max(medium, 0);
    default: return {};
  }
}

// ---------------------------------------------------------------- icons

QIcon CatalogTreeModel::iconFor(const QModelIndex& index, const QString& path, int medium) const {
  const QIcon builtin = builtinIcon(medium);
  if (!isListedPicture(path, types_)) return builtin;
  // A cached null icon marks a failed read, which falls back to the built-in icon and is not read
  // again.
  if (const auto it = icons_.constFind(path); it != icons_.constEnd()) return it->isNull() ? builtin : *it;
  auto& waiting = waiting_[path];
  waiting << QPersistentModelIndex(index);
  // Only the first request for a path starts a read; later ones just wait with it.
  if (waiting.size() > 1) return builtin;  // already being read
  // Read off the user-interface thread; the model may be gone by then.
  QPointer<CatalogTreeModel> self(const_cast<CatalogTreeModel*>(this));
  QThreadPool::globalInstance()->start([self, path] {
    // A missing or unreadable file yields a null image, which iconRead caches as a null icon.
    const QImage picture = QFileInfo(path).isFile() ? imaging::loadScaled(path, QSize(16, 16)) : QImage();
    // Queued to the model's thread; `self` is checked again because the model may be destroyed
    // while the call waits.
    QMetaObject::invokeMethod(self.data(), [self, path, picture] {
      if (self) self->iconRead(path, picture);
    }, Qt::QueuedConnection);
  });
  return builtin;
}

void CatalogTreeModel::iconRead(const QString& path, const QImage& picture) {
  // Failed reads are counted too.
  ++iconReads_;
  icons_.insert(path, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
  // take() empties the waiting list, so later requests hit the cache; indexes whose rows were
  // removed meanwhile are invalid and skipped.
  for (const QPersistentModelIndex& at : waiting_.take(path))
    if (at.isValid()) emit dataChanged(at, at, {Qt::DecorationRole});
}

}  // namespace lv::catalog
