#pragma once
// Thumbnails kept by path, box size and file stamp, bounded by total bytes
// (least recently used first out). Failures are kept too, so a broken file is
// not decoded again while it stays the same. Thread-safe.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <list>
#include <optional>

namespace lv::browse {

// What identifies one version of a file: a changed file gets a new stamp.
struct FileStamp {
  qint64 modifiedMs = 0;
  qint64 size = -1;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `path` now; nothing when it cannot be read.
std::optional<FileStamp> stampOf(const QString& path);

struct CachedThumbnail {
  QImage image;     // null for a file that could not be read
  QString message;  // why not, when the image is null
};

class ThumbnailCache {
 public:
  explicit ThumbnailCache(qint64 limitBytes) : limit_(limitBytes) {}

  // The entry for (path, box) when it was made from the file as `stamp`
  // names it. An entry of an older stamp is dropped.
  std::optional<CachedThumbnail> find(const QString& path, QSize box, const FileStamp& stamp);
  // An entry larger than the whole limit is not kept.
  void insert(const QString& path, QSize box, const FileStamp& stamp, CachedThumbnail value);

  void setLimit(qint64 bytes);
  qint64 limit() const;
  qint64 bytes() const;
  int count() const;
  void clear();

 private:
  struct Entry {
    QString key;
    FileStamp stamp;
    CachedThumbnail value;
    qint64 cost = 0;
  };
  using List = std::list<Entry>;  // front = most recently used
  static QString keyOf(const QString& path, QSize box);
  void evictTo(qint64 bytes);  // with mutex_ held
  void erase(List::iterator it);

  mutable QMutex mutex_;
  List lru_;
  QHash<QString, List::iterator> index_;
  qint64 limit_ = 0;
  qint64 bytes_ = 0;
};

}  // namespace lv::browse
