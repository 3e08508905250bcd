/*
 * Checks the thumbnail cache. A lookup hits only on the same path, box and file stamp, and failed
 * reads are kept with their message. A byte limit is held by dropping the least recently used
 * entries. stampOf follows a file's size and modification time. Limits are given in multiples of
 * costOfOne, so the checks do not depend on how many bytes the cache charges for one entry.
 */
#include "browse/thumbnail_cache.h"

#include <gtest/gtest.h>

#include "tests/support/temp_root.h"

namespace lv::browse {
namespace {

const QSize kBox(32, 32);

CachedThumbnail thumb(QColor colour) {
  QImage image(kBox, QImage::Format_RGB32);
  image.fill(colour);
  return {image, {}};
}

// Measures the charge for one kBox thumbnail by inserting it into a cache far larger than needed,
// so later limits can be written as a count of entries.
qint64 costOfOne() {
  ThumbnailCache probe(1 << 20);
  probe.insert("/p/x.jpg", kBox, {1, 1}, thumb(Qt::red));
  return probe.bytes();
}

TEST(ThumbnailCacheTest, FindsOnlyTheSameFileVersionAndBox) {
  ThumbnailCache cache(1 << 20);
  const FileStamp stamp{1000, 50};
  cache.insert("/p/a.jpg", kBox, stamp, thumb(Qt::red));

  ASSERT_TRUE(cache.find("/p/a.jpg", kBox, stamp).has_value());
  EXPECT_EQ(cache.find("/p/a.jpg", kBox, stamp)->image.pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_FALSE(cache.find("/p/b.jpg", kBox, stamp).has_value());
  EXPECT_FALSE(cache.find("/p/a.jpg", QSize(64, 64), stamp).has_value());
  // Another modification time or size is another file version: a miss, and
  // the old version is dropped.
  EXPECT_FALSE(cache.find("/p/a.jpg", kBox, {2000, 50}).has_value());
  EXPECT_FALSE(cache.find("/p/a.jpg", kBox, stamp).has_value());
  // Count and bytes both go back to zero, so dropping the stale version also gives back its byte
  // cost.
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(cache.bytes(), 0);
}

TEST(ThumbnailCacheTest, KeepsFailuresWithTheirMessage) {
  ThumbnailCache cache(1 << 20);
  // A null image with a message records a failed read, and find returns it as a hit, not a miss.
  cache.insert("/p/broken.jpg", kBox, {1, 1}, {QImage(), "cannot be read"});
  const auto hit = cache.find("/p/broken.jpg", kBox, {1, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_TRUE(hit->image.isNull());
  EXPECT_EQ(hit->message, "cannot be read");
}

TEST(ThumbnailCacheTest, StaysWithinItsLimitDroppingTheLeastRecentlyUsed) {
  const qint64 one = costOfOne();
  // The extra half entry means a third insert goes over by less than one entry's cost, so exactly
  // one entry has to go.
  ThumbnailCache cache(one * 2 + one / 2);  // room for two
  cache.insert("/p/a.jpg", kBox, {1, 1}, thumb(Qt::red));
  cache.insert("/p/b.jpg", kBox, {1, 1}, thumb(Qt::green));
  ASSERT_TRUE(cache.find("/p/a.jpg", kBox, {1, 1}).has_value());  // a is now the most recent
  cache.insert("/p/c.jpg", kBox, {1, 1}, thumb(Qt::blue));

  EXPECT_TRUE(cache.find("/p/a.jpg", kBox, {1, 1}).has_value());
  EXPECT_FALSE(cache.find("/p/b.jpg", kBox, {1, 1}).has_value());
  EXPECT_TRUE(cache.find("/p/c.jpg", kBox, {1, 1}).has_value());
  EXPECT_EQ(cache.count(), 2);
  EXPECT_LE(cache.bytes(), cache.limit());

  // Replacing an entry does not count it twice.
  cache.insert("/p/c.jpg", kBox, {2, 1}, thumb(Qt::yellow));
  EXPECT_EQ(cache.count(), 2);
  // Bytes are exactly two entries' cost, so the yellow image's cost took the place of the blue
  // one's.
  EXPECT_EQ(cache.bytes(), 2 * one);

  // Shrinking the limit evicts at once. c survives because the replacing insert made it the most
  // recently used.
  cache.setLimit(one);
  EXPECT_EQ(cache.count(), 1);
  EXPECT_TRUE(cache.find("/p/c.jpg", kBox, {2, 1}).has_value());

  // An entry larger than the whole limit is not kept, and evicts nothing.
  QImage big(QSize(256, 256), QImage::Format_RGB32);
  big.fill(Qt::black);
  // This image has 64 times the pixels of a kBox thumbnail, far more than the one-entry limit now
  // in force.
  cache.insert("/p/big.jpg", QSize(256, 256), {1, 1}, {big, {}});
  EXPECT_FALSE(cache.find("/p/big.jpg", QSize(256, 256), {1, 1}).has_value());
  EXPECT_EQ(cache.count(), 1);
}

TEST(ThumbnailCacheTest, StampFollowsTheFile) {
  lv::test::TempRoot root;
  ASSERT_TRUE(root.write("a.jpg", "12345"));
  const auto first = stampOf(root.file("a.jpg"));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 5);
  ASSERT_TRUE(root.write("a.jpg", "123456"));
  // Going from five to six bytes changes the stamp, and a file that does not exist gives no stamp
  // at all.
  EXPECT_NE(stampOf(root.file("a.jpg")), first);
  EXPECT_FALSE(stampOf(root.file("missing.jpg")).has_value());
}

}  // namespace
}  // namespace lv::browse
