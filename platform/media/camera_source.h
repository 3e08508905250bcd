#pragma once
// Live pictures from a capture device through libavdevice. A camera is a
// "video4linux2" input named by its device file ("/dev/video0"); the same
// code accepts libavdevice's "lavfi" input, whose device name is a source
// filter such as "testsrc=size=320x240:rate=30" (a camera stand-in for tests
// and machines without one).
//
// Capture runs on a thread of its own: frames are converted to QImages
// there and arrive through the queued frameReady signal (only the newest
// one when the receiver falls behind). Inputs that deliver faster than real
// time (lavfi) are paced by their frame times.

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace lv::media {

struct CameraDevice {
  QString name;         // what start() takes: "/dev/video0"
  QString description;  // the driver's card name
};

struct CameraMode {
  QSize size;
  double frameRate = 0;  // frames per second; 0 when the driver gives none
  bool operator==(const CameraMode&) const = default;
};

struct CameraSettings {
  QString input = QStringLiteral("video4linux2");  // or "v4l2", "lavfi"
  QString device;                                  // see above
  QSize size;                                      // empty: the device's default
  double frameRate = 0;                            // 0: the device's default
};

class CameraSource : public QObject {
  Q_OBJECT
 public:
  explicit CameraSource(QObject* parent = nullptr);
  ~CameraSource() override;

  // Capture devices present (through libavdevice).
  static QList<CameraDevice> devices();
  // Frame sizes and rates a video4linux2 device offers (empty when it cannot
  // be asked).
  static QList<CameraMode> modes(const QString& device);

  // Starts capturing; opening happens on the capture thread, which reports
  // started() or failed(). False at once for an input type not listed above.
  bool start(const CameraSettings& settings);
  void stop();
  bool isActive() const { return active_; }

  // The newest frame (null before the first).
  QImage snapshot() const;
  QSize frameSize() const;

 signals:
  void started(const QSize& frameSize);
  void frameReady(const QImage& frame);
  void failed(const QString& message);
  void stopped();

 private:
  struct Shared;
  void capture(std::shared_ptr<Shared> shared, CameraSettings settings);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool active_ = false;
};

}  // namespace lv::media
