#pragma once
// Thumbnails for the thumbnail list, decoded on a thread pool.
//
// A request names the files and the box the thumbnails must fit. Each file is
// decoded straight to that size (JPEG at reduced DCT size; never the full
// picture) and only the small image is kept, in a cache bounded by bytes and
// keyed by path, box and the file's modification time and size: showing the
// same folder again is served from the cache, a changed file is read again.
//
// Results arrive on the loader's thread (the UI thread) through queued
// signals tagged with the request's generation. A new request or cancel()
// makes every earlier generation stale: nothing more of it is delivered, and
// its tasks that have not started are dropped.
//
// Files that cannot be read (broken, truncated, empty, a header stating an
// absurd size) give failed() with a message naming the file; none of them can
// make the loader hold more than one decoded thumbnail per thread.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "browse/thumbnail_cache.h"

namespace lv::browse {

class ThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kDefaultCacheBytes = 64LL * 1024 * 1024;

  // `threads` <= 0: one per core.
  explicit ThumbnailLoader(int threads = 0, QObject* parent = nullptr);
  // Cancels and waits for the tasks that are running.
  ~ThumbnailLoader() override;

  // Starts loading `paths` as thumbnails fitting `box`; returns the new
  // generation. Results come in no particular order; finished() comes last.
  int request(const QStringList& paths, QSize box);
  // Drops the current request (nothing more of it is delivered).
  void cancel();
  // The generation whose results are delivered now.
  int generation() const { return generation_.load(); }
  // Blocks until no task runs (for tools and shutdown; never on the UI path).
  bool waitForIdle(int msecs = -1);

  void setCacheLimit(qint64 bytes) { cache_.setLimit(bytes); }
  qint64 cacheLimit() const { return cache_.limit(); }
  qint64 cacheBytes() const { return cache_.bytes(); }
  int cacheCount() const { return cache_.count(); }
  void clearCache() { cache_.clear(); }
  // Files read from disk since construction (cache hits not counted).
  int decodeCount() const { return decodes_.load(); }

 signals:
  void thumbnailReady(int generation, const QString& path, const QImage& image);
  void failed(int generation, const QString& path, const QString& message);
  void finished(int generation);

 private:
  struct Batch {
    int generation = 0;
    QSize box;
    std::atomic<int> remaining{0};
  };
  void load(const std::shared_ptr<Batch>& batch, const QString& path);
  void taskDone(const std::shared_ptr<Batch>& batch);
  void post(int generation, const QString& path, const CachedThumbnail& result);

  QThreadPool pool_;
  ThumbnailCache cache_{kDefaultCacheBytes};
  std::atomic<int> generation_{0};
  std::atomic<int> decodes_{0};
};

}  // namespace lv::browse
