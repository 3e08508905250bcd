#include "platform/imaging/picture_memory.h"

#include <gtest/gtest.h>

using lv::imaging::newPicture;

TEST(PictureMemoryTest, ReleasedLargePicturesAreReusedAndLivePicturesAreSeparate) {
  const QSize big(2000, 1500);  // 12 MB
  const uchar* first = nullptr;
  {
    QImage a = newPicture(big);
    ASSERT_EQ(a.size(), big);
    EXPECT_EQ(a.format(), QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::red);
    first = a.constBits();
  }
  // The same memory comes back for a picture of about the same size, in any
  // 32-bit format.
  QImage b = newPicture(QSize(2000, 1400), QImage::Format_RGB32);
  EXPECT_EQ(b.constBits(), first);
  EXPECT_EQ(b.format(), QImage::Format_RGB32);
  // While b lives, another picture gets other memory; writing one leaves the other.
  QImage c = newPicture(big);
  EXPECT_NE(c.constBits(), b.constBits());
  b.fill(Qt::blue);
  c.fill(Qt::green);
  EXPECT_EQ(b.pixelColor(1999, 1399), QColor(Qt::blue));
  // A copy shares until written, then parts (the pooled memory stays b's).
  QImage d = b;
  d.setPixelColor(0, 0, Qt::white);
  EXPECT_EQ(b.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(d.pixelColor(0, 0), QColor(Qt::white));
}

TEST(PictureMemoryTest, SmallOddAndEmptyPicturesAreOrdinary) {
  EXPECT_TRUE(newPicture(QSize(0, 0)).isNull());
  const QImage small = newPicture(QSize(10, 10));
  EXPECT_EQ(small.size(), QSize(10, 10));
  const QImage grey = newPicture(QSize(3000, 2000), QImage::Format_Grayscale8);
  EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(grey.size(), QSize(3000, 2000));
  // Far smaller than a released block: not given that block (it would waste it).
  const uchar* bigBits = nullptr;
  { bigBits = newPicture(QSize(4000, 3000)).constBits(); }
  EXPECT_NE(newPicture(QSize(1500, 1000)).constBits(), bigBits);
}
