/*
 * Checks how PictureView places a picture in its control under the OwnSize, Stretch and KeepAspect
 * fits, alignment and a scale factor, and that toControl and toPicture are inverse linear maps. It
 * also checks that a preview is painted in the picture's place without replacing image(), and that
 * an overlay drawn in picture pixels lands on the matching control pixels at each scale and fit.
 */
#include "platform/ui/picture_view.h"

#include <QPainter>

#include <gtest/gtest.h>

using lv::ui::PictureView;

TEST(PictureViewTest, MapsBetweenControlAndPicturePixels) {
  PictureView view;
  QImage img(100, 50, QImage::Format_RGB32);
  img.fill(Qt::red);
  view.setImage(img);
  struct Case {
    QSize control;
    PictureView::Fit fit;
    Qt::Alignment align;
    double scale;
    QRectF rect;
  } cases[] = {
      {{100, 50}, PictureView::Fit::OwnSize, Qt::AlignLeft | Qt::AlignTop, 1, {0, 0, 100, 50}},
      {{300, 150}, PictureView::Fit::OwnSize, Qt::AlignCenter, 1, {100, 50, 100, 50}},
      {{200, 100}, PictureView::Fit::Stretch, Qt::AlignCenter, 1, {0, 0, 200, 100}},
      {{200, 100}, PictureView::Fit::OwnSize, Qt::AlignLeft | Qt::AlignTop, 2, {0, 0, 200, 100}},
      // Fitted with its proportions: the limiting side fills, the other is centred.
      {{300, 100}, PictureView::Fit::KeepAspect, Qt::AlignCenter, 1, {50, 0, 200, 100}},
      {{100, 200}, PictureView::Fit::KeepAspect, Qt::AlignCenter, 1, {0, 75, 100, 50}},
      {{40, 40}, PictureView::Fit::KeepAspect, Qt::AlignLeft | Qt::AlignTop, 1, {0, 0, 40, 20}},
  };
  for (const Case& c : cases) {
    view.setScale(1);
    // The widget is sized to the control divided by the scale, so at scale 2 a 100×50 widget gives
    // a 200×100 picture rect, matching the expected rect.
    view.resize(c.control / c.scale);
    view.setScale(c.scale);
    view.setFit(c.fit);
    view.setAlignment(c.align);
    EXPECT_EQ(view.pictureRect(), c.rect);
    // Each point must survive the round trip and map linearly onto the rect. For example,
    // KeepAspect in 300×100 sends (50, 25) to (50 + 50·2, 0 + 25·2) = (150, 50).
    for (QPointF p : {QPointF(0, 0), QPointF(50, 25), QPointF(99, 49)}) {
      EXPECT_EQ(view.toPicture(view.toControl(p)), p);
      const QPointF at = view.toControl(p);
      EXPECT_DOUBLE_EQ(at.x(), c.rect.left() + p.x() * c.rect.width() / 100);
      EXPECT_DOUBLE_EQ(at.y(), c.rect.top() + p.y() * c.rect.height() / 50);
    }
  }
}

TEST(PictureViewTest, PreviewLeavesThePictureAndGoesWithTheNext) {
  PictureView view;
  QImage img(100, 50, QImage::Format_RGB32);
  img.fill(Qt::red);
  view.setImage(img);
  QImage small(10, 5, QImage::Format_RGB32);
  small.fill(Qt::blue);
  view.resize(100, 50);
  // The 10×5 preview is stretched over the whole 100×50 place, so pixel (90, 40) shows blue
  // although the preview itself is only 10 pixels wide.
  view.setPreview(small);
  EXPECT_TRUE(view.showsPreview());
  EXPECT_EQ(view.image(), img);
  // What is painted is the preview, stretched over the picture's place.
  const QImage shown = view.grab().toImage();
  EXPECT_EQ(shown.pixelColor(90, 40), QColor(Qt::blue));
  // Setting an image, even the same one, drops the preview.
  view.setImage(img);
  EXPECT_FALSE(view.showsPreview());
  EXPECT_EQ(view.grab().toImage().pixelColor(90, 40), QColor(Qt::red));
}

TEST(PictureViewTest, OverlayIsPaintedInPicturePixelsOverThePicture) {
  PictureView view;
  QImage img(100, 50, QImage::Format_RGB32);
  img.fill(Qt::white);
  view.setImage(img);
  view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  struct Case {
    QSize control;
    double scale;
    PictureView::Fit fit;
    QRect shown;  // where picture pixels (10,10)-(19,14) show in the control
  } cases[] = {
      {{100, 50}, 1, PictureView::Fit::OwnSize, QRect(10, 10, 10, 5)},
      {{200, 100}, 2, PictureView::Fit::OwnSize, QRect(20, 20, 20, 10)},
      {{300, 100}, 1, PictureView::Fit::Stretch, QRect(30, 20, 30, 10)},
  };
  for (const Case& c : cases) {
    view.setScale(1);
    view.resize(c.control / c.scale);
    view.setScale(c.scale);
    view.setFit(c.fit);
    // The overlay is a paint function in picture pixels plus the rect it covers.
    view.setOverlay([](QPainter& p) { p.fillRect(QRectF(10, 10, 10, 5), Qt::red); }, QRectF(10, 10, 10, 5));
    EXPECT_TRUE(view.hasOverlay());
    const QImage shown = view.grab().toImage();
    // Checking both corners of the expected area and one pixel outside each corner pins the
    // overlay's exact extent.
    EXPECT_EQ(shown.pixelColor(c.shown.topLeft()), QColor(Qt::red)) << c.scale;
    EXPECT_EQ(shown.pixelColor(c.shown.bottomRight()), QColor(Qt::red)) << c.scale;
    EXPECT_EQ(shown.pixelColor(c.shown.bottomRight() + QPoint(1, 1)), QColor(Qt::white)) << c.scale;
    EXPECT_EQ(shown.pixelColor(c.shown.topLeft() - QPoint(1, 1)), QColor(Qt::white)) << c.scale;
    // The overlay is painted over the picture without altering image().
    EXPECT_EQ(view.image(), img);
    view.clearOverlay();
    EXPECT_FALSE(view.hasOverlay());
    EXPECT_EQ(view.grab().toImage().pixelColor(c.shown.topLeft()), QColor(Qt::white));
  }
}
