#include "platform/imaging/picture_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>

#include "platform/imaging/picture_io.h"
#include "tests/support/wait.h"

using lv::imaging::heldPictureMemory;
using lv::imaging::newPicture;
using lv::imaging::releaseHeldPictureMemory;
using namespace std::chrono_literals;

namespace {

// The resident size of this process.
qint64 residentBytes() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

}  // namespace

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

TEST(PictureMemoryTest, AClosedLargePictureLeavesTheProgramAsLargeAsBefore) {
  constexpr qint64 kMB = 1 << 20;
  QTemporaryDir dir;
  const QString path = dir.filePath("photo.jpg");
  {
    QImage photo(6000, 4000, QImage::Format_RGB32);  // 24 megapixels
    photo.fill(QColor(40, 120, 200));
    ASSERT_TRUE(photo.save(path, "jpeg", 80));
  }
  releaseHeldPictureMemory();
  const qint64 before = residentBytes();
  ASSERT_GT(before, 0);
  {
    // Opened, and an edited picture and an untouched copy made of it.
    const lv::imaging::LoadResult opened = lv::imaging::readPicture(path);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    QImage edited = newPicture(opened.image.size());
    std::memcpy(edited.bits(), opened.image.constBits(), size_t(edited.sizeInBytes()));
    QImage copy = opened.image.copy();
    EXPECT_GT(residentBytes() - before, 250 * kMB);  // really there
  }
  // Closed: kept for the next picture first, then given back.
  EXPECT_GE(heldPictureMemory(), size_t(2) * 6000 * 4000 * 4);
  releaseHeldPictureMemory();
  EXPECT_EQ(heldPictureMemory(), 0u);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's allocator holds freed memory back on purpose
  EXPECT_LT(residentBytes() - before, 50 * kMB);
#endif
}

TEST(PictureMemoryTest, HeldMemoryGoesBackByItselfOnceIdle) {
  lv::imaging::setPictureMemoryIdleTime(1h);
  { newPicture(QSize(2000, 1500)).fill(Qt::red); }
  EXPECT_GT(heldPictureMemory(), 0u);
  lv::imaging::setPictureMemoryIdleTime(10ms);
  EXPECT_TRUE(lv::test::waitUntil([] { return heldPictureMemory() == 0; }, 10000));
  lv::imaging::setPictureMemoryIdleTime(4s);
}
