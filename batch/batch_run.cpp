/*
 * Coordinates a run: start() spawns a coordinator thread that starts up to threads_ workers, joins
 * them, builds the report and emits finished(). Workers claim indices from a shared counter, so
 * each file is taken once.
 */
#include "batch/batch_run.h"

#include <vector>

namespace lv::batch {

BatchRun::BatchRun(QStringList labels, Work work, Finish finish, int threads, QObject* parent)
    : QObject(parent),
      labels_(std::move(labels)),
      work_(std::move(work)),
      finish_(std::move(finish)),
      threads_(std::max(1, threads)) {}

BatchRun::~BatchRun() {
  cancel();
  wait();
}

void BatchRun::start() {
  if (running_ || coordinator_.joinable()) return;
  running_ = true;
  coordinator_ = std::thread([this] { run(); });
}

void BatchRun::wait() {
  if (coordinator_.joinable()) coordinator_.join();
}

void BatchRun::worker() {
  const int total = int(labels_.size());
  while (!stop_ && !cancel_) {
    const int i = next_++;
    if (i >= total) return;
    emit progress(done_.load(), total, labels_[i]);
    const QString error = work_(i);
    if (error.isEmpty()) {
      ++done_;
      continue;
    }
    std::lock_guard lock(mutex_);
    // Keeps the lowest failing index, because workers can fail out of order.
    if (failedIndex_ < 0 || i < failedIndex_) {
      failedIndex_ = i;
      failure_ = error;
    }
    stop_ = true;
  }
}

void BatchRun::run() {
  const int total = int(labels_.size());
  std::vector<std::thread> workers;
  // At least one worker starts even for an empty list, and the run then goes straight to the
  // closing step.
  for (int t = 0; t < std::min(threads_, std::max(total, 1)); ++t)
    workers.emplace_back([this] { worker(); });
  for (std::thread& w : workers) w.join();
  RunReport r;
  r.done = done_;
  if (failedIndex_ >= 0) {
    r.error = failure_;
  } else if (done_ < total) {
    r.cancelled = true;
  } else {
    emit progress(total, total, QString());
    r.error = finish_ ? finish_() : QString();
    r.ok = r.error.isEmpty();
  }
  report_ = r;
  running_ = false;
  emit finished();
}

}  // namespace lv::batch
