#pragma once
// Writes a clip of a local media file to a new file. The target's extension
// chooses the container and FFmpeg's default codecs for it (".mp4": H.264 and
// AAC, ".avi": MPEG-4 Visual and MP3, ".mpg": MPEG-1 and MP2, ".wmv":
// WMV2/WMA2, ".mkv" ...). The part between the selection start and end is
// cut precisely (trim/atrim filters) and re-encoded; the result is written
// to a temporary name in the target's folder and renamed over the target
// only when complete, so a failure leaves no half-written target.
//
// The conversion runs on a thread of its own; progress, completion and
// failure arrive as queued signals. A target that is the source itself (also
// through another name or a link) is refused.

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace lv::media {

class MediaConverter : public QObject {
  Q_OBJECT
 public:
  // Failure codes besides FFmpeg's own (negative AVERROR values).
  enum Error {
    Busy = 1,             // a conversion is running
    BadSource = 2,        // cannot be read as media
    BadTarget = 3,        // no name, protocol prefix, unknown extension
    TargetIsSource = 4,   // target and source are the same file
    EmptySelection = 5,   // nothing between start and end
    NoEncoder = 6,        // the container's default codec cannot be written here
    WriteFailed = 7,      // the target's folder cannot take the file
  };

  explicit MediaConverter(QObject* parent = nullptr);
  ~MediaConverter() override;

  void setSource(const QString& path) { source_ = path; }
  QString source() const { return source_; }
  void setTarget(const QString& path) { target_ = path; }
  QString target() const { return target_; }
  // Seconds of the source; an end at or below 0 (the default) means its end.
  void setSelection(double start, double end);
  double selectionStart() const { return start_; }
  double selectionEnd() const { return end_; }

  // Starts converting; false when refused at once (failed() is emitted
  // too, queued, with the same code and message).
  bool start();
  // Stops a running conversion (its temporary file is removed, no signal
  // follows) and clears source, target and selection.
  void reset();
  bool isRunning() const { return running_; }

 signals:
  void progress(int percent);  // 0..100, whenever it changes
  void completed(const QString& target);
  void failed(int code, const QString& message);

 private:
  void fail(int code, const QString& message);
  void finishThread();

  QString source_, target_;
  double start_ = 0, end_ = 0;
  bool running_ = false;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::thread thread_;
};

}  // namespace lv::media
