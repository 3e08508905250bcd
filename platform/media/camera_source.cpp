/*
 * Captures live video from a libavdevice input on a worker thread and hands the newest picture to
 * the owning object's thread. start() checks the input type, makes a fresh Shared block and
 * launches capture(); the thread and the owner share that block's stop flag, its latest image
 * behind the mutex, and a posted flag that keeps at most one frameReady call queued. Everything
 * the thread reports travels as a queued call that is dropped once stop is set, and stop() joins
 * the thread before emitting stopped(). devices() asks libavdevice, while modes() asks a
 * video4linux2 device file directly through ioctls.
 */
#include "platform/media/camera_source.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QMetaObject>

#include <chrono>
#include <cmath>

#include "platform/media/ffmpeg.h"
#include "platform/media/frame_image.h"
#include "platform/media/local_media.h"

namespace lv::media {

// Held through shared_ptr by the owner, the capture thread and every queued report, so a report
// that runs after stop() or after a new start() still reads the flag of the capture that posted
// it.
struct CameraSource::Shared {
  std::atomic<bool> stop{false};
  // True while a frameReady call is queued and has not yet run; the thread sets it with exchange
  // and the queued call clears it, so a slow receiver gets one call carrying the newest image
  // instead of a backlog of calls.
  std::atomic<bool> posted{false};
  mutable std::mutex mutex;
  // Guarded by mutex; replaced by the thread on every frame and read by snapshot() and the queued
  // frameReady call.
  QImage latest;
};

CameraSource::CameraSource(QObject* parent) : QObject(parent) {}

// Sets stop without emitting stopped(), then waits for the capture loop, which returns the next
// time it checks the flag.
CameraSource::~CameraSource() {
  if (shared_) shared_->stop = true;
  if (thread_.joinable()) thread_.join();
}

QList<CameraDevice> CameraSource::devices() {
  initFfmpeg();
  QList<CameraDevice> result;
  const AVInputFormat* format = av_find_input_format("video4linux2");
  AVDeviceInfoList* list = nullptr;
  if (!format || avdevice_list_input_sources(format, nullptr, nullptr, &list) < 0) {
    // The list is freed on the failure path as well as after the loop.
    avdevice_free_list_devices(&list);
    return result;
  }
  for (int i = 0; i < list->nb_devices; ++i)
    result.push_back({QString::fromUtf8(list->devices[i]->device_name),
                      QString::fromUtf8(list->devices[i]->device_description)});
  avdevice_free_list_devices(&list);
  return result;
}

namespace {
// Repeats an ioctl interrupted by a signal (EINTR) and returns the last result, so the enumeration
// loops do not end early when a signal arrives.
int ioctlRetry(int fd, unsigned long request, void* arg) {
  int rc;
  do rc = ::ioctl(fd, request, arg);
  while (rc < 0 && errno == EINTR);
  return rc;
}

// Keeps the list free of duplicates: the same size and rate offered by several pixel formats is
// added once.
void addMode(QList<CameraMode>& modes, QSize size, double rate) {
  const CameraMode mode{size, rate};
  if (!modes.contains(mode)) modes.push_back(mode);
}

// Adds the frame rates the driver reports for one pixel format and size; a rate is the interval's
// denominator over its numerator, so an interval of 1/30 s gives 30 fps. A stepwise or continuous
// range adds only its fastest rate (the minimum interval), and the loop stops after that first
// entry.
void addRates(int fd, uint32_t pixelFormat, QSize size, QList<CameraMode>& modes) {
  v4l2_frmivalenum ival{};
  ival.pixel_format = pixelFormat;
  ival.width = uint32_t(size.width());
  ival.height = uint32_t(size.height());
  bool any = false;
  for (ival.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FRAMEINTERVALS, &ival) == 0; ++ival.index) {
    if (ival.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
      if (ival.discrete.numerator > 0)
        addMode(modes, size, double(ival.discrete.denominator) / ival.discrete.numerator);
    } else if (ival.stepwise.min.numerator > 0) {  // a range: its fastest rate
      addMode(modes, size, double(ival.stepwise.min.denominator) / ival.stepwise.min.numerator);
    }
    any = true;
    if (ival.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
  }
  // When the driver lists no intervals the size is still recorded, with rate 0.
  if (!any) addMode(modes, size, 0);
}
}  // namespace

QList<CameraMode> CameraSource::modes(const QString& device) {
  QList<CameraMode> modes;
  const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // A device file that cannot be opened gives an empty list.
  if (fd < 0) return modes;
  v4l2_fmtdesc format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // Walks every capture pixel format and every frame size of each; the ioctl fails once the index
  // passes the last entry, which ends each loop.
  for (format.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
    v4l2_frmsizeenum size{};
    size.pixel_format = format.pixelformat;
    for (size.index = 0; ioctlRetry(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        addRates(fd, format.pixelformat, QSize(int(size.discrete.width), int(size.discrete.height)),
                 modes);
      } else {  // a range: its smallest and largest size
        addRates(fd, format.pixelformat,
                 QSize(int(size.stepwise.min_width), int(size.stepwise.min_height)), modes);
        addRates(fd, format.pixelformat,
                 QSize(int(size.stepwise.max_width), int(size.stepwise.max_height)), modes);
        // A range is a single entry, so only its two end sizes are recorded and the size loop
        // ends.
        break;
      }
    }
  }
  ::close(fd);
  return modes;
}

bool CameraSource::start(const CameraSettings& settings) {
  // Stopping first joins any running capture (emitting stopped() if it was active) before the new
  // one begins.
  stop();
  const QString input = settings.input.toLower();
  if (input != QLatin1String("video4linux2") && input != QLatin1String("v4l2") &&
      input != QLatin1String("lavfi")) {
    // Queued, so failed() arrives after start() has returned false, just as the thread's own
    // reports arrive later.
    QMetaObject::invokeMethod(
        this,
        [this, input] { emit failed(QStringLiteral("\"%1\" is not a capture input").arg(input)); },
        Qt::QueuedConnection);
    return false;
  }
  // A new Shared block for each capture, so reports still queued from the previous one keep seeing
  // that block's stop flag set and stay silent.
  shared_ = std::make_shared<Shared>();
  active_ = true;
  // The thread gets its own copies of the settings and of the shared_ptr.
  thread_ = std::thread([this, shared = shared_, settings] { capture(shared, settings); });
  return true;
}

void CameraSource::stop() {
  // Nothing to do before the first start().
  if (!shared_) return;
  shared_->stop = true;
  if (thread_.joinable()) thread_.join();
  const bool wasActive = active_;
  active_ = false;
  // A capture that already failed has cleared active_, so it emits no stopped().
  if (wasActive) emit stopped();
}

QImage CameraSource::snapshot() const {
  // shared_ survives stop(), so the last frame stays available after capture ends.
  if (!shared_) return {};
  std::lock_guard lock(shared_->mutex);
  // A deep copy, so the caller's image shares no pixel data with the one the thread keeps
  // replacing.
  return shared_->latest.copy();
}

// An invalid size before the first frame arrives.
QSize CameraSource::frameSize() const { return snapshot().size(); }

void CameraSource::capture(std::shared_ptr<Shared> shared, CameraSettings settings) {
  // Everything that reaches the owner checks `stop` first, so nothing from
  // a stopped capture arrives after stop().
  auto report = [this, shared](auto&& call) {
    QMetaObject::invokeMethod(
        this,
        [shared, call = std::move(call)] {
          if (!shared->stop) call();
        },
        Qt::QueuedConnection);
  };
  // Clears active_ on the owner's thread together with the signal, so a later stop() emits no
  // stopped().
  auto fail = [this, &report, shared](const QString& message) {
    report([this, message] {
      active_ = false;
      emit failed(message);
    });
  };

  initFfmpeg();
  const QByteArray inputName = settings.input.toLower().toLatin1();
  const AVInputFormat* format = av_find_input_format(inputName.constData());
  if (!format) {
    fail(QStringLiteral("capture input \"%1\" is not available").arg(settings.input));
    return;
  }
  // Opened with the local-file protocol white list, plus size and rate when the settings give
  // them; the dictionary is freed afterwards whatever options the input left unused.
  AVDictionary* options = localFileOptions();
  if (settings.size.isValid())
    av_dict_set(&options, "video_size",
                QStringLiteral("%1x%2").arg(settings.size.width()).arg(settings.size.height())
                    .toLatin1().constData(),
                0);
  if (settings.frameRate > 0)
    av_dict_set(&options, "framerate", QByteArray::number(settings.frameRate).constData(), 0);
  AVFormatContext* raw = nullptr;
  int rc = avformat_open_input(&raw, settings.device.toUtf8().constData(), format, &options);
  av_dict_free(&options);
  if (rc < 0) {
    fail(QStringLiteral("\"%1\" cannot be opened: %2").arg(settings.device, errorText(rc)));
    return;
  }
  InputPtr input(raw);
  rc = avformat_find_stream_info(input.get(), nullptr);
  // A failed stream probe passes its error code through index, so the single check below reports
  // both failures.
  const int index = rc < 0 ? rc : av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    fail(QStringLiteral("\"%1\" gives no pictures: %2").arg(settings.device, errorText(index)));
    return;
  }
  AVStream* stream = input->streams[index];
  QString error;
  // One decoding thread.
  CodecPtr decoder = openDecoder(stream, 1, &error);
  if (!decoder) {
    fail(error);
    return;
  }
  const QSize size(decoder->width, decoder->height);
  // Reports the size the decoder delivers, which may differ from the size asked for.
  report([this, size] { emit started(size); });

  ImageConverter converter;
  PacketPtr packet = makePacket();
  FramePtr frame = makeFrame();
  const auto wallStart = std::chrono::steady_clock::now();
  // NaN until the first frame with a time; later frames are paced relative to it.
  double firstTime = std::nan("");
  while (!shared->stop) {
    rc = av_read_frame(input.get(), packet.get());
    // The input has nothing ready yet; wait briefly and try again, still checking stop.
    if (rc == AVERROR(EAGAIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (rc < 0) {
      fail(rc == AVERROR_EOF ? QStringLiteral("\"%1\" has stopped delivering").arg(settings.device)
                             : QStringLiteral("\"%1\" failed: %2").arg(settings.device, errorText(rc)));
      return;
    }
    // Packets of other streams are skipped, and a packet the decoder refuses is dropped.
    if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
      while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
        // Keep to the frame times (a device does by itself; a generator
        // does not).
        const double t = toSeconds(frame->best_effort_timestamp, stream->time_base);
        if (std::isfinite(t)) {
          if (!std::isfinite(firstTime)) firstTime = t;
          // Example: a first frame at t=10.0 fixes wallStart; a frame at t=10.5 is due 0.5 s after
          // wallStart. Waiting happens in steps of at most 20 ms so stop is noticed quickly; a
          // frame that is already late is not delayed.
          const auto due = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(t - firstTime));
          while (!shared->stop && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(due - std::chrono::steady_clock::now(),
                                                              std::chrono::milliseconds(20)));
        }
        QImage image = converter.convert(frame.get());
        // Unreferenced so the same AVFrame can receive the next decoded picture.
        av_frame_unref(frame.get());
        {
          std::lock_guard lock(shared->mutex);
          shared->latest = image;
        }
        // exchange returns the previous value, so only the first frame after a delivery queues a
        // call; later frames only replace latest until that call runs.
        if (!shared->posted.exchange(true)) {
          report([this, shared] {
            // Cleared before latest is read, so a frame stored after this read queues a new call
            // instead of being lost.
            shared->posted = false;
            QImage newest;
            {
              std::lock_guard lock(shared->mutex);
              newest = shared->latest;
            }
            emit frameReady(newest);
          });
        }
      }
    }
    // Releases the packet on every pass, including skipped and refused ones.
    av_packet_unref(packet.get());
  }
}

}  // namespace lv::media
