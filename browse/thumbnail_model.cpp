/*
 * Holds the thumbnail list as a vector of entries with a hash from key to rows, and fills it from
 * a ThumbnailLoader. showFiles resets the entries to placeholders and starts a loader request
 * whose generation number it keeps. onReady, onFailed and onFinished act only on results carrying
 * that number, so clear or a newer showFiles makes late results drop out. Every change that shifts
 * rows rebuilds the hash through reindex, which the slots need to find the rows of a path.
 */
#include "browse/thumbnail_model.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "browse/thumbnail_loader.h"

namespace lv::browse {

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

int ThumbnailModel::showFiles(ThumbnailLoader& loader, const QStringList& paths, QSize box,
                              WhenUnreadable unreadable) {
  // Signals are wired only when the loader changes, and the old loader's are cut first, so calling
  // again with the same loader does not connect the slots twice.
  if (loader_ != &loader) {
    if (loader_) disconnect(loader_, nullptr, this, nullptr);
    loader_ = &loader;
    connect(&loader, &ThumbnailLoader::thumbnailReady, this, &ThumbnailModel::onReady);
    connect(&loader, &ThumbnailLoader::failed, this, &ThumbnailModel::onFailed);
    connect(&loader, &ThumbnailLoader::finished, this, &ThumbnailModel::onFinished);
  }
  // The placeholder is remade only for a new box size; every unloaded row shows this one pixmap.
  if (placeholder_.size() != box) {
    placeholder_ = QPixmap(box);
    placeholder_.fill(Qt::transparent);
  }
  beginResetModel();
  entries_.clear();
  entries_.reserve(std::size_t(paths.size()));
  // Each entry's request is its position in paths, which is also its index in the loader's
  // request; the caption starts as the file name.
  for (const QString& path : paths)
    entries_.push_back(Entry{path, QFileInfo(path).fileName(), {}, QPixmap(), false, int(entries_.size())});
  reindex();
  unreadable_ = unreadable;
  endResetModel();
  // Requested after the reset, so no result can arrive for an old entry set.
  generation_ = loader.request(paths, box);
  return generation_;
}

void ThumbnailModel::setVisibleRows(int first, int last) {
  if (!loader_ || generation_ < 0) return;
  first = std::max(first, 0);
  // With 100 entries, rows -3 to 200 become 0 to 99; with no entries last is -1, the loop is
  // skipped and an empty list goes to the loader.
  last = std::min(last, int(entries_.size()) - 1);
  std::vector<int> wanted;
  for (int row = first; row <= last; ++row) {
    const Entry& e = entries_[std::size_t(row)];
    if (!e.loaded && e.request >= 0) wanted.push_back(e.request);
  }
  loader_->prioritize(generation_, wanted);
}

void ThumbnailModel::setLabels(const QStringList& captions, const QStringList& hints) {
  // Only rows covered by the longer list change: with 10 entries, 3 captions and 5 hints, n is 5,
  // so rows 0–2 get captions, rows 0–4 get hints, and one dataChanged spans rows 0–4.
  const qsizetype n = std::min<qsizetype>(qsizetype(entries_.size()), std::max(captions.size(), hints.size()));
  for (qsizetype i = 0; i < n; ++i) {
    Entry& e = entries_[std::size_t(i)];
    if (i < captions.size()) e.caption = captions[i];
    if (i < hints.size()) e.hint = hints[i];
  }
  if (n > 0) emit dataChanged(index(0), index(int(n - 1)), {Qt::DisplayRole, HintRole});
}

void ThumbnailModel::addPicture(const QString& key, const QString& caption, const QImage& image) {
  const int row = int(entries_.size());
  beginInsertRows(QModelIndex(), row, row);
  entries_.push_back(Entry{key, caption, {}, QPixmap::fromImage(image), true, -1});
  // Appending shifts no row, so one insert replaces a full reindex; request -1 keeps
  // setVisibleRows from asking for this entry.
  rows_.insert(key, row);
  endInsertRows();
}

void ThumbnailModel::clear() {
  beginResetModel();
  entries_.clear();
  rows_.clear();
  generation_ = -1;  // results still under way are not ours any more
  endResetModel();
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= int(entries_.size())) return {};
  const Entry& e = entries_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return e.caption;
    case Qt::DecorationRole:
      // A row that failed under ShowEmpty is loaded with a null pixmap, so it shows nothing rather
      // than the placeholder.
      return e.loaded ? e.picture : placeholder_;
    case Qt::ToolTipRole:
    case KeyRole:
      return e.key;
    case LoadedRole:
      return e.loaded;
    case HintRole:
      return e.hint;
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return {};
  }
}

bool ThumbnailModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > int(entries_.size())) return false;
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
  // Rows after the removed span move up, so every index in the hash is rebuilt.
  reindex();
  endRemoveRows();
  return true;
}

QString ThumbnailModel::keyAt(int row) const {
  return row >= 0 && row < int(entries_.size()) ? entries_[std::size_t(row)].key : QString();
}

int ThumbnailModel::rowOf(const QString& key) const {
  const QList<int> rows = rows_.values(key);
  // The hash returns a key's rows in no set order, so the smallest is taken.
  return rows.isEmpty() ? -1 : *std::min_element(rows.begin(), rows.end());
}

bool ThumbnailModel::isLoaded(int row) const {
  return row >= 0 && row < int(entries_.size()) && entries_[std::size_t(row)].loaded;
}

QStringList ThumbnailModel::keys() const {
  QStringList out;
  out.reserve(qsizetype(entries_.size()));
  for (const Entry& e : entries_) out << e.key;
  return out;
}

void ThumbnailModel::onReady(int generation, const QString& path, const QImage& image) {
  if (generation != generation_) return;
  // A picture listed twice fills each of its rows from one conversion.
  const QList<int> rows = rows_.values(path);
  if (rows.isEmpty()) return;
  const QPixmap picture = QPixmap::fromImage(image);
  for (const int row : rows) {
    Entry& e = entries_[std::size_t(row)];
    e.picture = picture;
    e.loaded = true;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DecorationRole, LoadedRole});
  }
}

void ThumbnailModel::onFailed(int generation, const QString& path, const QString& /*message*/) {
  if (generation != generation_) return;
  QList<int> rows = rows_.values(path);
  std::sort(rows.begin(), rows.end(), std::greater<int>());  // later rows first
  // Each removal reindexes and moves only rows after it, so going downward keeps the remaining
  // numbers in this copied list valid.
  for (const int row : rows) {
    if (unreadable_ == WhenUnreadable::Remove) {
      removeRows(row, 1);
    } else {
      Entry& e = entries_[std::size_t(row)];
      e.picture = QPixmap();
      e.loaded = true;
      const QModelIndex at = index(row);
      emit dataChanged(at, at, {Qt::DecorationRole, LoadedRole});
    }
  }
}

void ThumbnailModel::onFinished(int generation) {
  if (generation == generation_) emit listingFinished();
}

// O(entries); removals are rare (unreadable files, "Delete").
void ThumbnailModel::reindex() {
  rows_.clear();
  rows_.reserve(qsizetype(entries_.size()));
  for (int i = 0; i < int(entries_.size()); ++i) rows_.insert(entries_[std::size_t(i)].key, i);
}

}  // namespace lv::browse
