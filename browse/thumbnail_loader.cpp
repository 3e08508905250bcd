#include "browse/thumbnail_loader.h"

#include <QMetaObject>
#include <QThread>

#include "platform/imaging/picture_io.h"

namespace lv::browse {

ThumbnailLoader::ThumbnailLoader(int threads, QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
  pool_.setObjectName(QStringLiteral("thumbnails"));
}

ThumbnailLoader::~ThumbnailLoader() {
  cancel();
  pool_.waitForDone();
}

int ThumbnailLoader::request(const QStringList& paths, QSize box) {
  pool_.clear();  // tasks of an earlier request that have not started
  auto batch = std::make_shared<Batch>();
  batch->generation = generation_.fetch_add(1) + 1;
  batch->box = box;
  const int gen = batch->generation;
  if (paths.isEmpty() || !box.isValid() || box.isEmpty()) {
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
          if (gen == generation_.load()) emit finished(gen);
        },
        Qt::QueuedConnection);
    return gen;
  }
  batch->remaining.store(int(paths.size()));
  for (const QString& path : paths) pool_.start([this, batch, path] { load(batch, path); });
  return gen;
}

void ThumbnailLoader::cancel() {
  generation_.fetch_add(1);
  pool_.clear();
}

bool ThumbnailLoader::waitForIdle(int msecs) { return pool_.waitForDone(msecs); }

void ThumbnailLoader::load(const std::shared_ptr<Batch>& batch, const QString& path) {
  if (batch->generation != generation_.load()) return taskDone(batch);  // superseded

  const std::optional<FileStamp> stamp = stampOf(path);
  if (stamp) {
    if (std::optional<CachedThumbnail> hit = cache_.find(path, batch->box, *stamp)) {
      post(batch->generation, path, *hit);
      return taskDone(batch);
    }
  }

  imaging::LoadOptions options;
  options.box = batch->box;
  imaging::LoadResult read = imaging::readPicture(path, options);
  decodes_.fetch_add(1);
  CachedThumbnail result;
  if (read.ok()) {
    result.image = std::move(read.image);
    // The decoders fit the box already; this only guards the promise that
    // nothing larger is ever kept.
    if (result.image.width() > batch->box.width() || result.image.height() > batch->box.height())
      result.image = result.image.scaled(batch->box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  } else {
    result.message = read.message;
  }
  // A file that vanished or changed type while being read is not cached by
  // a stamp it no longer has.
  if (stamp && read.error != imaging::LoadError::NotFound)
    cache_.insert(path, batch->box, *stamp, result);
  post(batch->generation, path, result);
  taskDone(batch);
}

void ThumbnailLoader::taskDone(const std::shared_ptr<Batch>& batch) {
  if (batch->remaining.fetch_sub(1) != 1) return;
  const int gen = batch->generation;
  QMetaObject::invokeMethod(
      this,
      [this, gen] {
        if (gen == generation_.load()) emit finished(gen);
      },
      Qt::QueuedConnection);
}

void ThumbnailLoader::post(int gen, const QString& path, const CachedThumbnail& result) {
  if (gen != generation_.load()) return;
  QMetaObject::invokeMethod(
      this,
      [this, gen, path, result] {
        if (gen != generation_.load()) return;
        if (result.image.isNull())
          emit failed(gen, path, result.message);
        else
          emit thumbnailReady(gen, path, result.image);
      },
      Qt::QueuedConnection);
}

}  // namespace lv::browse
