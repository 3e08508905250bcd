// The video view: where a frame is drawn in each size mode, and what is
// painted around it.

#include "platform/media/video_view.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using media::VideoView;

TEST(MediaVideoView, KeepsTheAspectRatioOrFills) {
  QImage frame(320, 240, QImage::Format_RGB32);
  frame.fill(QColor(0, 200, 0));
  const struct {
    QSize widget;
    VideoView::SizeMode mode;
    QRect drawn;
  } cases[] = {
      {{400, 100}, VideoView::SizeMode::KeepAspect, {133, 0, 133, 100}},  // bars left and right
      {{200, 400}, VideoView::SizeMode::KeepAspect, {0, 125, 200, 150}},  // bars above and below
      {{640, 480}, VideoView::SizeMode::KeepAspect, {0, 0, 640, 480}},    // enlarged to fit
      {{400, 100}, VideoView::SizeMode::Fill, {0, 0, 400, 100}},
  };
  for (const auto& c : cases) {
    VideoView view;
    view.resize(c.widget);
    view.setSizeMode(c.mode);
    view.setFrame(frame);
    EXPECT_EQ(view.frameRect(), c.drawn);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(c.drawn.center()), QColor(0, 200, 0));
    if (c.drawn.left() > 0) {
      EXPECT_EQ(shot.pixelColor(c.drawn.left() / 2, 5), QColor(Qt::black));
    }
    if (c.drawn.top() > 0) {
      EXPECT_EQ(shot.pixelColor(5, c.drawn.top() / 2), QColor(Qt::black));
    }
  }
}

}  // namespace
}  // namespace lv::test
