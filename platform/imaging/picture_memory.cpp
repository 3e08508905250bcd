#include "platform/imaging/picture_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lv::imaging {

namespace {

using Clock = std::chrono::steady_clock;

// Released large pictures kept for reuse, up to a total size; the oldest go
// first when it is exceeded, and all of them once the pool was idle for a
// while. The memory is mapped directly, so that giving it back returns it
// to the system at once.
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
      touch();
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
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory != MAP_FAILED ? new Block{memory, bytes} : nullptr;
  }

  void give(Block* b) {
    std::vector<Block*> drop;
    {
      std::lock_guard lock(mutex_);
      touch();
      free_.push_back(b);
      kept_ += b->bytes;
      while (kept_ > kKeptAtMost && !free_.empty()) {
        drop.push_back(free_.front());
        kept_ -= free_.front()->bytes;
        free_.erase(free_.begin());
      }
      if (!janitor_) {
        janitor_ = true;
        std::thread([this] { watch(); }).detach();
      }
    }
    wake_.notify_all();
    unmap(drop);
  }

  size_t kept() {
    std::lock_guard lock(mutex_);
    return kept_;
  }

  void releaseAll() {
    std::vector<Block*> drop;
    {
      std::lock_guard lock(mutex_);
      drop.swap(free_);
      kept_ = 0;
    }
    unmap(drop);
    ::malloc_trim(0);
  }

  void setIdle(std::chrono::milliseconds idle) {
    {
      std::lock_guard lock(mutex_);
      idle_ = idle;
    }
    wake_.notify_all();
  }

 private:
  void touch() { lastUse_ = Clock::now(); }

  static void unmap(const std::vector<Block*>& blocks) {
    for (Block* d : blocks) {
      ::munmap(d->memory, d->bytes);
      delete d;
    }
  }

  // Runs for the life of the program: gives the held memory back once the
  // pool has been idle for `idle_`.
  void watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !free_.empty(); });
      const Clock::time_point due = lastUse_ + idle_;
      if (Clock::now() < due) {
        wake_.wait_until(lock, due);
        continue;  // something may have happened meanwhile
      }
      lock.unlock();
      releaseAll();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Block*> free_;
  size_t kept_ = 0;
  Clock::time_point lastUse_ = Clock::now();
  std::chrono::milliseconds idle_{4000};
  bool janitor_ = false;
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

std::size_t heldPictureMemory() { return PicturePool::instance().kept(); }

void releaseHeldPictureMemory() { PicturePool::instance().releaseAll(); }

void setPictureMemoryIdleTime(std::chrono::milliseconds idle) { PicturePool::instance().setIdle(idle); }

}  // namespace lv::imaging
