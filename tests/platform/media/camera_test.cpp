// The capture source, driven through libavdevice's lavfi input (the same
// path a video4linux2 camera takes), and what it says without a camera.

#include <QSignalSpy>

#include "platform/media/camera_source.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/wait.h"

namespace lv::test {
namespace {

using media::CameraSettings;
using media::CameraSource;

// Each case opens a lavfi filter graph as the device and waits for three frames. It then checks
// the started size, the frame size and the snapshot's centre colour to within 3 per channel, and
// finally stops the camera.
TEST(MediaCamera, DeliversFramesOfTheSourceAndASnapshot) {
  const struct {
    const char* device;
    QSize size;
    QColor centre;
  } cases[] = {
      {"color=c=red:size=160x120:rate=25", {160, 120}, QColor(255, 0, 0)},
      {"testsrc=size=320x240:rate=30", {320, 240}, QColor(255, 255, 0)},  // yellow in its middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    CameraSource camera;
    QSignalSpy started(&camera, &CameraSource::started);
    QSignalSpy frames(&camera, &CameraSource::frameReady);
    QSignalSpy failed(&camera, &CameraSource::failed);
    // Before any frame has arrived the snapshot is a null image.
    EXPECT_TRUE(camera.snapshot().isNull());
    ASSERT_TRUE(camera.start(CameraSettings{"lavfi", c.device, {}, 0}));
    // Also stops on a failure, so a broken source ends the wait at once instead of running to the
    // timeout.
    ASSERT_TRUE(waitUntil([&] { return frames.count() >= 3 || failed.count() > 0; }));
    // The streamed message is evaluated only when the assertion fails, which is when failed holds
    // an entry.
    ASSERT_EQ(failed.count(), 0) << failed.first().at(0).toString().toStdString();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first().at(0).toSize(), c.size);
    const QImage frame = frames.last().at(0).value<QImage>();
    EXPECT_EQ(frame.size(), c.size);

    const QImage snap = camera.snapshot();
    ASSERT_EQ(snap.size(), c.size);
    const QColor centre = snap.pixelColor(c.size.width() / 2, c.size.height() / 2);
    EXPECT_NEAR(centre.red(), c.centre.red(), 3);
    EXPECT_NEAR(centre.green(), c.centre.green(), 3);
    EXPECT_NEAR(centre.blue(), c.centre.blue(), 3);

    QSignalSpy stopped(&camera, &CameraSource::stopped);
    camera.stop();
    EXPECT_FALSE(camera.isActive());
    EXPECT_EQ(stopped.count(), 1);
    const int after = frames.count();
    // One pass of the event loop delivers any frame signal still queued before the count is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), after) << "no frame arrives after stop()";
    EXPECT_EQ(camera.snapshot().size(), c.size) << "the last frame stays for a snapshot";
  }
}

TEST(MediaCamera, ReportsSourcesThatCannotBeOpened) {
  const struct {
    CameraSettings settings;
    // Tells whether start() accepts the settings; either way exactly one failed signal is expected
    // afterwards.
    bool startsThread;
  } cases[] = {
      {{"video4linux2", "/dev/video-not-there", {640, 480}, 30}, true},
      {{"v4l2", "/dev/null", {}, 0}, true},
      {{"lavfi", "no_such_filter=1", {}, 0}, true},
      {{"lavfi", "sine=f=440", {}, 0}, true},  // sound only: no pictures
      {{"x11grab", ":0", {}, 0}, false},        // not a capture input here
      {{"avfoundation", "0", {}, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.settings.input + " " + c.settings.device).toStdString());
    CameraSource camera;
    QSignalSpy failed(&camera, &CameraSource::failed);
    QSignalSpy started(&camera, &CameraSource::started);
    EXPECT_EQ(camera.start(c.settings), c.startsThread);
    // The failure is awaited rather than counted at once, since it may arrive from the capture
    // thread.
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(failed.first().at(0).toString().isEmpty());
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(camera.isActive());
    EXPECT_TRUE(camera.snapshot().isNull());
  }
}

TEST(MediaCamera, NonDevicesOfferNoModes) {
  // Plain files, missing paths and a directory all yield an empty mode list.
  for (const char* device : {"/dev/null", "/dev/video-not-there", "/"})
    EXPECT_TRUE(CameraSource::modes(QString::fromLatin1(device)).isEmpty()) << device;
  // Every device listed names its device file.
  for (const media::CameraDevice& d : CameraSource::devices())
    EXPECT_TRUE(d.name.startsWith("/dev/")) << d.name.toStdString();
}

}  // namespace
}  // namespace lv::test
