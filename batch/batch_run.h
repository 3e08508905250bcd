#pragma once
// A batch run: one piece of work per listed file, done on worker threads
// while the window stays responsive. Only as many files are in hand as
// there are workers. The run stops before the next file once a file fails
// or Cancel is asked for; the first failure in list order is reported. A
// closing step runs after every file has been done (and only then).
//
// progress() and finished() are emitted from the workers; receivers on the
// window's thread get them queued.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace lv::batch {

struct RunReport {
  bool ok = false;         // every file done and the closing step succeeded
  bool cancelled = false;  // stopped by cancel() before the end
  int done = 0;            // files done
  QString error;           // the first failure, naming the file
};

class BatchRun : public QObject {
  Q_OBJECT
 public:
  // The work for file `index`: empty on success, else a message naming the
  // file. Called from several threads at once, each index once.
  using Work = std::function<QString(int index)>;
  // The closing step, on a worker: empty on success, else the message.
  using Finish = std::function<QString()>;

  // `labels` name the files (one per index) in the progress reports.
  BatchRun(QStringList labels, Work work, Finish finish = {}, int threads = 2,
           QObject* parent = nullptr);
  // Cancels and waits for the workers.
  ~BatchRun() override;

  void start();
  // Stops before the next file; the files in hand are finished.
  void cancel() { cancel_ = true; }
  bool cancelRequested() const { return cancel_; }
  bool running() const { return running_; }
  // Blocks until the run has ended (for closing and for tools).
  void wait();
  // Valid once the run has ended.
  const RunReport& report() const { return report_; }

 signals:
  // `done` files of `total` are finished; `label` is the file taken next.
  void progress(int done, int total, const QString& label);
  void finished();

 private:
  void run();
  void worker();

  QStringList labels_;
  Work work_;
  Finish finish_;
  int threads_;
  std::thread coordinator_;
  std::atomic<bool> cancel_{false}, stop_{false}, running_{false};
  std::atomic<int> next_{0}, done_{0};
  std::mutex mutex_;  // guards the first failure
  int failedIndex_ = -1;
  QString failure_;
  RunReport report_;
};

}  // namespace lv::batch
