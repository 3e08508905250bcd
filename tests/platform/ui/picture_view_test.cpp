#include "platform/ui/picture_view.h"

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
  };
  for (const Case& c : cases) {
    view.setScale(1);
    view.resize(c.control / c.scale);
    view.setScale(c.scale);
    view.setFit(c.fit);
    view.setAlignment(c.align);
    EXPECT_EQ(view.pictureRect(), c.rect);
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
  view.setPreview(small);
  EXPECT_TRUE(view.showsPreview());
  EXPECT_EQ(view.image(), img);
  // What is painted is the preview, stretched over the picture's place.
  const QImage shown = view.grab().toImage();
  EXPECT_EQ(shown.pixelColor(90, 40), QColor(Qt::blue));
  view.setImage(img);
  EXPECT_FALSE(view.showsPreview());
  EXPECT_EQ(view.grab().toImage().pixelColor(90, 40), QColor(Qt::red));
}
