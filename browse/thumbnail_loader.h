#pragma once
// Thumbnails for the thumbnail list, decoded on a thread pool.
//
// A request names the files and the box the thumbnails must fit. Each file is
// looked up in the thumbnail folder desktop programs share (see
// SharedThumbnails), then served from a camera's embedded preview when that is
// large enough, and only then decoded straight to thumbnail size (JPEG at
// reduced DCT size; never the full picture). What was made is stored in the
// shared folder for the next run, and only the small image is kept in memory,
// in a cache bounded by bytes and keyed by path, box and the file's
// modification time and size: showing the same folder again is served from
// memory, a changed file is read again.
//
// Files are taken in the order of the request, except that prioritize()
// puts the ones on screen first; scrolling calls it again.
//
// Results arrive on the loader's thread (the UI thread) through queued
// signals tagged with the request's generation. A new request or cancel()
// makes every earlier generation stale: nothing more of it is delivered, and
// its files that have not started are dropped.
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
#include <QMutex>
#include <atomic>
#include <memory>
#include <vector>

#include "browse/shared_thumbnails.h"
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
  // Files of request `generation`, by their index in its list, to be done
  // before all others, in this order. Replaces the previous hint; after them
  // the rest follows on from the last one named (wrapping round). Indices out
  // of range and files already started are passed over; a stale generation
  // is ignored. Cheap enough to call on every scroll step.
  void prioritize(int generation, const std::vector<int>& indices);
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

  // The shared thumbnail folder used from the next request on; empty turns
  // it off. Starts as SharedThumbnails::defaultFolder().
  void setSharedFolder(const QString& folder);
  QString sharedFolder() const;

  // Pictures decoded since construction (attempts, failures included;
  // neither cache hits nor embedded previews are counted).
  int decodeCount() const { return decodes_.load(); }
  // Thumbnails taken from the shared folder, and from embedded previews.
  int sharedCount() const { return shared_.load(); }
  int embeddedCount() const { return embedded_.load(); }

 signals:
  void thumbnailReady(int generation, const QString& path, const QImage& image);
  void failed(int generation, const QString& path, const QString& message);
  void finished(int generation);

 private:
  struct Batch;
  void work(const std::shared_ptr<Batch>& batch);
  void load(const Batch& batch, const QString& path);
  CachedThumbnail make(const Batch& batch, const QString& path, const std::optional<FileStamp>& stamp);
  void finish(int generation);
  void post(int generation, const QString& path, const CachedThumbnail& result);

  QThreadPool pool_;
  ThumbnailCache cache_{kDefaultCacheBytes};
  std::atomic<int> generation_{0};
  std::atomic<int> decodes_{0}, shared_{0}, embedded_{0};
  mutable QMutex mutex_;  // guards the two below
  std::shared_ptr<const SharedThumbnails> store_;
  std::shared_ptr<Batch> current_;
};

}  // namespace lv::browse
