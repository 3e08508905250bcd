#include "platform/imaging/picture_memory.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace lv::imaging {

namespace {

// Released large pictures kept for reuse, up to a total size; the oldest go
// first when it is exceeded.
class PicturePool {
 public:
  struct Block {
    void* memory;
    size_t bytes;
  };
  static constexpr size_t kSmallest = size_t(4) << 20;
  static constexpr size_t kKeptAtMost = size_t(400) << 20;

  static PicturePool& instance() {
    static auto* pool = new PicturePool;  // lives to the end: pictures may outlive static objects
    return *pool;
  }
  Block* take(size_t bytes) {
    {
      std::lock_guard lock(mutex_);
      // The smallest block that fits and wastes at most a quarter.
      auto best = free_.end();
      for (auto it = free_.begin(); it != free_.end(); ++it)
        if ((*it)->bytes >= bytes && (*it)->bytes <= bytes + bytes / 4 &&
            (best == free_.end() || (*it)->bytes < (*best)->bytes))
          best = it;
      if (best != free_.end()) {
        Block* b = *best;
        free_.erase(best);
        kept_ -= b->bytes;
        return b;
      }
    }
    void* memory = std::malloc(bytes);
    return memory ? new Block{memory, bytes} : nullptr;
  }
  void give(Block* b) {
    std::vector<Block*> drop;
    {
      std::lock_guard lock(mutex_);
      free_.push_back(b);
      kept_ += b->bytes;
      while (kept_ > kKeptAtMost && !free_.empty()) {
        drop.push_back(free_.front());
        kept_ -= free_.front()->bytes;
        free_.erase(free_.begin());
      }
    }
    for (Block* d : drop) {
      std::free(d->memory);
      delete d;
    }
  }

 private:
  std::mutex mutex_;
  std::vector<Block*> free_;
  size_t kept_ = 0;
};

}  // namespace

QImage newPicture(QSize size, QImage::Format format) {
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  if (size.isEmpty() || depth != 32) return QImage(size, format);
  const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
  if (bytes < PicturePool::kSmallest || size.width() > (1 << 28) / 4)
    return QImage(size, format);
  PicturePool::Block* block = PicturePool::instance().take(bytes);
  if (!block) return QImage();
  return QImage(
      static_cast<uchar*>(block->memory), size.width(), size.height(), qsizetype(size.width()) * 4, format,
      [](void* b) { PicturePool::instance().give(static_cast<PicturePool::Block*>(b)); }, block);
}

}  // namespace lv::imaging
