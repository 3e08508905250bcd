/*
 * Runs each request as a shared Batch, handed to at most one worker per pool thread. Each worker
 * takes an index, loads that file and counts it off, and the worker finishing the last file queues
 * finished(). Per file, load() tries the memory cache, then make() tries the shared folder, its
 * failure note, an embedded preview and finally a decode, storing what it made. Results return to
 * the loader's thread through queued calls, and the atomic generation_ is checked by workers and
 * before each emit, so a newer request or cancel() silences older batches.
 */
#include "browse/thumbnail_loader.h"

#include <QDir>
#include <QMetaObject>
#include <QThread>

#include "platform/imaging/embedded_thumbnail.h"
#include "platform/imaging/picture_io.h"

namespace lv::browse {

// One request: its files and which of them are still to be taken.
struct ThumbnailLoader::Batch {
  int generation = 0;
  QSize box;
  QStringList paths;
  std::shared_ptr<const SharedThumbnails> store;
  // Counted down once per finished file; the worker that takes it from 1 to 0 calls finish().
  std::atomic<int> remaining{0};  // files not finished

  QMutex mutex;  // guards the rest
  std::vector<char> taken;
  std::vector<int> first;  // wanted before the others
  std::size_t firstAt = 0;
  int next = 0;  // where the ordinary order goes on
  int untaken = 0;

  // The index of the next file to load, -1 when all are taken.
  int take() {
    QMutexLocker lock(&mutex);
    // Priority indices are used in order, skipping any taken since prioritize() named them.
    while (firstAt < first.size()) {
      const int i = first[firstAt++];
      if (!taken[std::size_t(i)]) return claim(i);
    }
    const int n = int(paths.size());
    for (int k = 0; k < n && untaken > 0; ++k) {
      // With 5 files, next 3 and files 0 and 3 taken, file 4 is claimed and next becomes 5, so the
      // following call wraps to 0 and claims 1.
      const int i = (next + k) % n;
      if (!taken[std::size_t(i)]) {
        next = i + 1;
        return claim(i);
      }
    }
    return -1;
  }
  int claim(int i) {
    taken[std::size_t(i)] = 1;
    --untaken;
    return i;
  }
};

namespace {

QSize fitted(QSize size, QSize box) {
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  // expandedTo keeps a very thin picture from being scaled to zero width or height.
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// `image` (a thumbnail of a picture of `original` size as shown, when known)
// at the size a direct decode for `box` would have given.
QImage fitTo(const QImage& image, QSize original, QSize box) {
  // The shape follows the full picture when known: a 256x192 thumbnail of a 4000x3000 picture in a
  // 128x128 box becomes 128x96.
  QSize target = fitted(original.isValid() ? original : image.size(), box);
  // Never scaled up: in a 300x300 box that thumbnail would aim at 300x225, so its own size is
  // fitted instead and it is returned unchanged.
  if (target.width() > image.width() || target.height() > image.height()) target = fitted(image.size(), box);
  if (target == image.size()) return image;
  return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Failures worth remembering across runs: the file itself is at fault.
bool lasting(imaging::LoadError error) {
  using E = imaging::LoadError;
  // Only these errors become failure notes in the shared folder; others are reported but tried
  // again later.
  return error == E::Damaged || error == E::UnknownType || error == E::TooLarge || error == E::Empty;
}

QString unreadableMessage(const QString& path) {
  return QStringLiteral("The picture file \"%1\" cannot be read: it is damaged or not a picture of its type.")
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(int threads, QObject* parent)
    : QObject(parent), store_(std::make_shared<SharedThumbnails>(SharedThumbnails::defaultFolder())) {
  pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
  pool_.setObjectName(QStringLiteral("thumbnails"));
}

ThumbnailLoader::~ThumbnailLoader() {
  // Cancelling first drops queued work and stops running workers after their current file, so the
  // wait is short.
  cancel();
  pool_.waitForDone();
}

void ThumbnailLoader::setSharedFolder(const QString& folder) {
  auto store = std::make_shared<const SharedThumbnails>(folder);
  QMutexLocker lock(&mutex_);
  store_ = std::move(store);
}

QString ThumbnailLoader::sharedFolder() const {
  QMutexLocker lock(&mutex_);
  return store_->folder();
}

int ThumbnailLoader::request(const QStringList& paths, QSize box) {
  pool_.clear();  // workers of an earlier request that have not started
  auto batch = std::make_shared<Batch>();
  batch->generation = generation_.fetch_add(1) + 1;
  batch->box = box;
  batch->paths = paths;
  {
    QMutexLocker lock(&mutex_);
    batch->store = store_;
    current_ = batch;
  }
  const int gen = batch->generation;
  // An empty or invalid request still gets finished(), queued, so it arrives after request()
  // returns.
  if (paths.isEmpty() || !box.isValid() || box.isEmpty()) {
    finish(gen);
    return gen;
  }
  const int n = int(paths.size());
  batch->taken.assign(std::size_t(n), 0);
  batch->untaken = n;
  batch->remaining.store(n);
  // At most one worker per file, and each loops until take() has nothing left.
  for (int i = std::min(n, pool_.maxThreadCount()); i > 0; --i) pool_.start([this, batch] { work(batch); });
  return gen;
}

void ThumbnailLoader::prioritize(int generation, const std::vector<int>& indices) {
  std::shared_ptr<Batch> batch;
  {
    QMutexLocker lock(&mutex_);
    batch = current_;
  }
  // Ignored unless this batch is current and no cancel() has bumped the generation since.
  if (!batch || batch->generation != generation || generation != generation_.load()) return;
  QMutexLocker lock(&batch->mutex);
  const int n = int(batch->paths.size());
  batch->first.clear();
  batch->firstAt = 0;
  for (const int i : indices)
    if (i >= 0 && i < n && !batch->taken[std::size_t(i)]) batch->first.push_back(i);
  // Once the priority list runs out, the ordinary order continues just after its last index.
  if (!batch->first.empty()) batch->next = (batch->first.back() + 1) % n;
}

void ThumbnailLoader::cancel() {
  // The generation is bumped before the pool is cleared, so running workers stop at their next
  // check and their pending results are dropped.
  generation_.fetch_add(1);
  pool_.clear();
  QMutexLocker lock(&mutex_);
  current_.reset();
}

bool ThumbnailLoader::waitForIdle(int msecs) { return pool_.waitForDone(msecs); }

void ThumbnailLoader::work(const std::shared_ptr<Batch>& batch) {
  while (batch->generation == generation_.load()) {  // a superseded request just stops
    const int i = batch->take();
    if (i < 0) return;
    load(*batch, batch->paths.at(i));  // at(): the list is shared with other threads, never detach it
    if (batch->remaining.fetch_sub(1) == 1) finish(batch->generation);
  }
}

void ThumbnailLoader::load(const Batch& batch, const QString& path) {
  const std::optional<FileStamp> stamp = stampOf(path);
  if (stamp) {
    // Only a file with a stamp can be looked up or cached; one without is always made.
    if (std::optional<CachedThumbnail> hit = cache_.find(path, batch.box, *stamp)) {
      post(batch.generation, path, *hit);
      return;
    }
  }
  const CachedThumbnail result = make(batch, path, stamp);
  // A file that vanished while being read is not cached by a stamp it no
  // longer has.
  if (stamp && stampOf(path) == stamp) cache_.insert(path, batch.box, *stamp, result);
  post(batch.generation, path, result);
}

CachedThumbnail ThumbnailLoader::make(const Batch& batch, const QString& path,
                                      const std::optional<FileStamp>& stamp) {
  const SharedThumbnails& store = *batch.store;
  using Size = SharedThumbnails::Size;
  // The shared folder is used only when the file has a stamp, lies outside that folder, and the
  // box is at most 256 px.
  const std::optional<Size> size = stamp && store.covers(path) ? SharedThumbnails::sizeFor(batch.box) : std::nullopt;
  if (size) {
    SharedThumbnails::Found found = store.find(path, *stamp, *size);
    // A Normal box can use a Large thumbnail, which fitTo() scales down.
    if (found.image.isNull() && *size == Size::Normal) found = store.find(path, *stamp, Size::Large);
    if (!found.image.isNull()) {
      shared_.fetch_add(1);
      return {fitTo(found.image, found.original, batch.box), {}};
    }
    // A failure note for the same stamp skips the decode.
    if (store.failed(path, *stamp)) return {QImage(), unreadableMessage(path)};
  }

  // Made at the shared folder's size when it is used, so it can be stored.
  const QSize made = size ? QSize(SharedThumbnails::edge(*size), SharedThumbnails::edge(*size)) : batch.box;
  QImage image;
  QSize original;
  imaging::EmbeddedThumbnail embedded = imaging::readEmbeddedThumbnail(path, made);
  if (!embedded.image.isNull()) {
    embedded_.fetch_add(1);
    image = std::move(embedded.image);
    original = embedded.fullSize;
  } else {
    imaging::LoadOptions options;
    options.box = made;
    imaging::LoadResult read = imaging::readPicture(path, options);
    decodes_.fetch_add(1);
    if (!read.ok()) {
      // A failure is noted only for lasting errors, and only when the shared folder is used for
      // this file.
      if (size && lasting(read.error)) store.storeFailure(path, *stamp);
      return {QImage(), read.message};
    }
    image = std::move(read.image);
    // For the check below: a stored size of 4000x3000 with a 96x128 upright image becomes
    // 3000x4000; a square image says nothing, so the size is left alone.
    original = read.fullSize;
    // fullSize is as stored; the picture comes upright.
    if (original.isValid() && (original.width() > original.height()) != (image.width() > image.height()) &&
        image.width() != image.height())
      original.transpose();
  }
  if (size) store.store(path, *stamp, *size, image, original);
  return {fitTo(image, original, batch.box), {}};
}

void ThumbnailLoader::finish(int gen) {
  QMetaObject::invokeMethod(
      this,
      [this, gen] {
        // Checked again on delivery, since a request made while this call was queued makes it
        // stale.
        if (gen == generation_.load()) emit finished(gen);
      },
      Qt::QueuedConnection);
}

void ThumbnailLoader::post(int gen, const QString& path, const CachedThumbnail& result) {
  // Checked before queueing to skip a stale batch's work; the check inside covers a change before
  // delivery.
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
