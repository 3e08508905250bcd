/*
 * Keeps thumbnails in a std::list ordered by last use, with a hash from "WxH:path" keys to list
 * nodes. Every public method takes the mutex. find() moves hits to the front, and insert() evicts
 * from the back until the new cost fits.
 */
#include "browse/thumbnail_cache.h"

#include <sys/stat.h>

#include <QFile>

namespace lv::browse {

std::optional<FileStamp> stampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  FileStamp s;
  // 5 s and 2,500,000 ns give 5002 ms.
  s.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
  s.size = qint64(st.st_size);
  return s;
}

QString ThumbnailCache::keyOf(const QString& path, QSize box) {
  return QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) +
         QLatin1Char(':') + path;
}

std::optional<CachedThumbnail> ThumbnailCache::find(const QString& path, QSize box,
                                                    const FileStamp& stamp) {
  QMutexLocker lock(&mutex_);
  const auto found = index_.constFind(keyOf(path, box));
  if (found == index_.constEnd()) return std::nullopt;
  const List::iterator it = found.value();
  if (!(it->stamp == stamp)) {
    erase(it);
    return std::nullopt;
  }
  // splice moves the node without copying, so the iterator stored in index_ stays valid.
  lru_.splice(lru_.begin(), lru_, it);
  return it->value;
}

void ThumbnailCache::insert(const QString& path, QSize box, const FileStamp& stamp,
                            CachedThumbnail value) {
  // Per-entry overhead counted roughly: the key, the message and the node.
  const qint64 cost = value.image.sizeInBytes() + 2 * (path.size() + value.message.size()) + 128;
  QMutexLocker lock(&mutex_);
  const QString key = keyOf(path, box);
  // The old entry goes first even when the new one will not be kept, so no entry of an outdated
  // stamp remains.
  if (const auto old = index_.constFind(key); old != index_.constEnd()) erase(old.value());
  if (cost > limit_) return;
  evictTo(limit_ - cost);
  lru_.push_front(Entry{key, stamp, std::move(value), cost});
  index_.insert(key, lru_.begin());
  bytes_ += cost;
}

void ThumbnailCache::erase(List::iterator it) {
  bytes_ -= it->cost;
  index_.remove(it->key);
  lru_.erase(it);
}

void ThumbnailCache::evictTo(qint64 bytes) {
  while (bytes_ > bytes && !lru_.empty()) erase(std::prev(lru_.end()));
}

void ThumbnailCache::setLimit(qint64 bytes) {
  QMutexLocker lock(&mutex_);
  limit_ = std::max<qint64>(bytes, 0);
  evictTo(limit_);
}

qint64 ThumbnailCache::limit() const {
  QMutexLocker lock(&mutex_);
  return limit_;
}

qint64 ThumbnailCache::bytes() const {
  QMutexLocker lock(&mutex_);
  return bytes_;
}

int ThumbnailCache::count() const {
  QMutexLocker lock(&mutex_);
  return int(lru_.size());
}

void ThumbnailCache::clear() {
  QMutexLocker lock(&mutex_);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace lv::browse
