/*
 * Runs ThumbnailLoader against real files in a temporary root. Each requested path gets exactly
 * one thumbnailReady or failed signal, tagged with the request's generation, and then one finished
 * signal follows. The checks also cover the in-memory cache, the shared thumbnail folder, the
 * cache limit, superseding and cancelling requests, moving on-screen files to the front, and
 * destroying a busy loader. Results arrive from worker threads, so the checks wait with waitUntil
 * and process queued events before asserting that nothing stray arrived.
 */
#include "browse/thumbnail_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include "tests/browse/browse_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::browse {
namespace {

using lv::test::RootTest;
using lv::test::waitUntil;

const QSize kBox(85, 85);

// Everything a loader delivers.
struct Recorder {
  struct Result {
    int generation;
    QImage image;
    QString message;
  };
  explicit Recorder(ThumbnailLoader& loader) {
    // Each connection uses context as its receiver, so it is cut when the Recorder is destroyed,
    // and the lambdas run in context's thread rather than the worker's.
    QObject::connect(&loader, &ThumbnailLoader::thumbnailReady, &context,
                     [this](int g, const QString& path, const QImage& image) {
                       results.insert(path, {g, image, {}});
                       ++deliveries;
                     });
    QObject::connect(&loader, &ThumbnailLoader::failed, &context,
                     [this](int g, const QString& path, const QString& message) {
                       results.insert(path, {g, QImage(), message});
                       ++deliveries;
                     });
    QObject::connect(&loader, &ThumbnailLoader::finished, &context,
                     [this](int g) { finished << g; });
  }
  // Polls until a finished signal for this generation has been recorded, and returns false if
  // waitUntil gives up first.
  bool waitFinished(int generation) {
    return waitUntil([&] { return finished.contains(generation); });
  }
  // Clears everything between requests on the same loader, so each phase checks only its own
  // deliveries.
  void reset() {
    results.clear();
    finished.clear();
    deliveries = 0;
  }
  QObject context;
  QMap<QString, Result> results;
  QList<int> finished;
  // Counts every signal, so a path delivered twice shows up here even though results keeps only
  // one entry per path.
  int deliveries = 0;
};

class ThumbnailLoaderTest : public RootTest {
 protected:
  QString makeJpeg(const QString& name, QSize size, QColor colour) {
    EXPECT_TRUE(root.write(name, test::encoded(test::picture(size, colour), "jpeg", 90)));
    return root.file(name);
  }
};

// Samples the middle column at row 2, not the middle of the image.
QColor centreColour(const QImage& image) { return image.pixelColor(image.width() / 2, 2); }

// JPEG compression shifts colours, so each channel is allowed to differ by up to 23.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
         std::abs(a.blue() - b.blue()) < 24;
}

TEST_F(ThumbnailLoaderTest, DeliversSmallPicturesAndSkipsBadFilesWithAMessage) {
  const QByteArray png = test::encoded(test::picture(QSize(200, 500), Qt::blue), "png");
  const QByteArray jpeg = test::encoded(test::picture(QSize(400, 240), Qt::red), "jpeg", 90);
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;  // of the thumbnail; invalid: the file fails
  };
  // Expected sizes fit the picture inside the 85x85 box while keeping its shape: 400x240 scales by
  // 85/400 to 85x51, and 200x500 scales by 85/500 to 34x85. The 20x10 picture already fits and is
  // not enlarged.
  const Case cases[] = {
      {"a.jpg", jpeg, QSize(85, 51)},
      {"b.png", png, QSize(34, 85)},
      {"tiny.png", test::encoded(test::picture(QSize(20, 10), Qt::green), "png"), QSize(20, 10)},
      {"broken.jpg", "This is not a picture at all.", {}},
      {"cut.png", png.left(png.size() / 2), {}},
      {"cut-in-header.jpg", jpeg.left(40), {}},
      {"zero.png", {}, {}},
      {"bomb.png", test::pngClaimingSize(QSize(30000, 30000)), {}},
  };
  QStringList paths;
  for (const Case& c : cases) {
    ASSERT_TRUE(root.write(c.name, c.bytes));
    paths << root.file(c.name);
  }
  // A path with no file behind it must also produce a failure rather than be skipped.
  paths << root.file("missing.jpg");

  ThumbnailLoader loader(2);
  Recorder rec(loader);
  const int gen = loader.request(paths, kBox);
  ASSERT_TRUE(rec.waitFinished(gen));

  // paths also holds missing.jpg, so nine signals are expected.
  EXPECT_EQ(rec.deliveries, paths.size());  // one result per file, none twice
  for (const Case& c : cases) {
    const QString path = root.file(c.name);
    ASSERT_TRUE(rec.results.contains(path)) << c.name;
    const Recorder::Result& r = rec.results[path];
    EXPECT_EQ(r.generation, gen) << c.name;
    if (c.size.isValid()) {
      EXPECT_EQ(r.image.size(), c.size) << c.name;
      EXPECT_TRUE(r.message.isEmpty()) << c.name;
    } else {
      EXPECT_TRUE(r.image.isNull()) << c.name;
      // A failure message names the failing file's path.
      EXPECT_TRUE(r.message.contains(path)) << c.name << ": " << r.message.toStdString();
    }
  }
  EXPECT_TRUE(rec.results[root.file("missing.jpg")].image.isNull());
  // The PNG is turned away on the size its header claims, and the message reports that size.
  EXPECT_TRUE(rec.results[root.file("bomb.png")].message.contains("30000"));
  EXPECT_TRUE(near(centreColour(rec.results[root.file("a.jpg")].image), Qt::red));
  // finished arrives once, for this request only.
  EXPECT_EQ(rec.finished, QList<int>{gen});
}

TEST_F(ThumbnailLoaderTest, SecondShowingComesFromTheCacheAndAChangedFileIsReadAgain) {
  const QString a = makeJpeg("a.jpg", QSize(400, 300), Qt::red);
  const QString b = makeJpeg("b.jpg", QSize(400, 300), Qt::green);
  ASSERT_TRUE(root.write("broken.jpg", "not a picture"));
  const QStringList paths{a, b, root.file("broken.jpg")};

  ThumbnailLoader loader(2);
  Recorder rec(loader);
  ASSERT_TRUE(rec.waitFinished(loader.request(paths, kBox)));
  // Three decodes include broken.jpg, and three cached entries show that its failure was cached as
  // well.
  EXPECT_EQ(loader.decodeCount(), 3);
  EXPECT_EQ(loader.cacheCount(), 3);

  rec.reset();
  ASSERT_TRUE(rec.waitFinished(loader.request(paths, kBox)));
  // The failure was cached too, so the second request serves all three paths without a single new
  // decode.
  EXPECT_EQ(loader.decodeCount(), 3);  // nothing read again, failures included
  EXPECT_EQ(rec.results.size(), 3);
  EXPECT_TRUE(near(centreColour(rec.results[a].image), Qt::red));
  EXPECT_FALSE(rec.results[root.file("broken.jpg")].message.isEmpty());

  // Another box size is another thumbnail, made from the one kept in the
  // shared thumbnail folder.
  rec.reset();
  ASSERT_TRUE(rec.waitFinished(loader.request({a}, QSize(40, 40))));
  EXPECT_EQ(loader.decodeCount(), 3);
  // No new decode was needed: the 40x40 thumbnail came from the one kept in the shared folder.
  EXPECT_EQ(loader.sharedCount(), 1);
  // 400x300 scaled into 40x40 becomes 40x30.
  EXPECT_EQ(rec.results[a].image.size(), QSize(40, 30));
  EXPECT_TRUE(near(centreColour(rec.results[a].image), Qt::red));

  // a.jpg is replaced by a blue picture of the same byte size class; its
  // modification time moves on.
  makeJpeg("a.jpg", QSize(400, 300), Qt::blue);
  // Moving the modification time on makes the stamp differ even if the new file has the same byte
  // size.
  ASSERT_TRUE(test::shiftModified(a, 10));
  rec.reset();
  ASSERT_TRUE(rec.waitFinished(loader.request(paths, kBox)));
  EXPECT_EQ(loader.decodeCount(), 4);  // only a.jpg
  EXPECT_TRUE(near(centreColour(rec.results[a].image), Qt::blue));
  // b's cached green thumbnail is still served.
  EXPECT_TRUE(near(centreColour(rec.results[b].image), Qt::green));
}

TEST_F(ThumbnailLoaderTest, TheCacheStaysWithinItsLimit) {
  QStringList paths;
  for (int i = 0; i < 12; ++i)
    paths << makeJpeg(QStringLiteral("p%1.jpg").arg(i), QSize(400, 300),
                      QColor::fromHsv(i * 30, 200, 200));
  ThumbnailLoader loader(2);
  // This is the cost of one cached thumbnail: 400x300 in kBox is 85 wide and 300*85/400 = 63.75,
  // rounded to 64, high.
  const qint64 oneThumbnail = QImage(QSize(85, 64), QImage::Format_RGB32).sizeInBytes();
  loader.setCacheLimit(oneThumbnail * 5);
  Recorder rec(loader);
  ASSERT_TRUE(rec.waitFinished(loader.request(paths, kBox)));
  EXPECT_EQ(rec.results.size(), 12);
  EXPECT_LE(loader.cacheBytes(), loader.cacheLimit());
  // The bounds do not pin an exact count. They only show that entries were evicted and that the
  // cache was not emptied.
  EXPECT_GE(loader.cacheCount(), 3);
  EXPECT_LT(loader.cacheCount(), 12);
}

TEST_F(ThumbnailLoaderTest, ANewRequestSupersedesTheOldOne) {
  QStringList first, second;
  for (int i = 0; i < 40; ++i)
    first << makeJpeg(QStringLiteral("old%1.jpg").arg(i), QSize(800, 600), Qt::red);
  second << makeJpeg("new1.jpg", QSize(400, 300), Qt::green)
         << makeJpeg("new2.jpg", QSize(400, 300), Qt::blue);

  // With one worker thread, at most one file of the first request can already be in progress when
  // the second request arrives.
  ThumbnailLoader loader(1);
  Recorder rec(loader);
  const int oldGen = loader.request(first, kBox);
  const int newGen = loader.request(second, kBox);
  // Each request gets its own generation, and results are matched against it.
  EXPECT_NE(oldGen, newGen);
  ASSERT_TRUE(rec.waitFinished(newGen));
  // waitForIdle lets any task of the old request that was already running finish before the
  // checks.
  ASSERT_TRUE(loader.waitForIdle());
  QCoreApplication::processEvents();  // anything still queued

  EXPECT_EQ(QSet<QString>(rec.results.keyBegin(), rec.results.keyEnd()),
            QSet<QString>(second.begin(), second.end()));
  for (const auto& r : rec.results) EXPECT_EQ(r.generation, newGen);
  // The superseded request never reports finished.
  EXPECT_EQ(rec.finished, QList<int>{newGen});
  // The old request's waiting tasks never ran: at most the one already
  // started on the single thread was read.
  EXPECT_LE(loader.decodeCount(), 2 + 1);
}

TEST_F(ThumbnailLoaderTest, FilesOnScreenComeFirstAndTheRestFollowsOnFromThem) {
  QStringList paths;
  for (int i = 0; i < 30; ++i)
    paths << makeJpeg(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), QSize(1200, 900), Qt::red);
  ThumbnailLoader loader(1);
  loader.setSharedFolder({});  // every file decoded, none served from an earlier test
  QStringList order;
  QObject::connect(&loader, &ThumbnailLoader::thumbnailReady,
                   [&](int, const QString& path, const QImage&) { order << path; });
  const int gen = loader.request(paths, kBox);
  loader.prioritize(gen + 1, {5});  // not this request's: ignored
  // Out-of-range indices 99 and -1 are ignored. The hinted files come in the order given, then the
  // files after the last hinted one (23 to 29), then the files before them wrap round.
  loader.prioritize(gen, {22, 20, 21, 99, -1});
  Recorder rec(loader);
  ASSERT_TRUE(rec.waitFinished(gen));
  ASSERT_EQ(order.size(), 30);
  // The thread may have taken the first files, in order, before the hint came.
  qsizetype early = 0;
  while (early < order.size() && order[early] == paths[early]) ++early;
  // With early = 2, for example: p00, p01, then p22, p20, p21, then p23 to p29, then p02 to p19,
  // which is 30 files in all.
  QStringList expected = paths.mid(0, early);
  expected << paths[22] << paths[20] << paths[21];
  for (int i = 23; i < 30; ++i) expected << paths[i];
  for (qsizetype i = early; i < 20; ++i) expected << paths[i];
  EXPECT_EQ(order, expected);

  // Scrolling on: a new hint replaces the old one (of which the thread may
  // have started some files meanwhile).
  order.clear();
  // Clearing the cache makes the second request decode every file again instead of answering from
  // memory.
  loader.clearCache();
  const int again = loader.request(paths, kBox);
  loader.prioritize(again, {3, 4});
  // The {10} hint replaces {3, 4}, so loading goes on from p10 and then p11.
  loader.prioritize(again, {10});
  ASSERT_TRUE(rec.waitFinished(again));
  early = 0;
  while (early < order.size() && order[early] == paths[early]) ++early;
  order = order.mid(early);
  // Drops p03 and p04 if the thread started them before the replacing hint arrived.
  for (const int i : {3, 4})
    if (!order.isEmpty() && order.first() == paths[i]) order.removeFirst();
  ASSERT_GE(order.size(), 2);
  EXPECT_EQ(order.mid(0, 2), (QStringList{paths[10], paths[11]}));
}

TEST_F(ThumbnailLoaderTest, CancelDeliversNothingMore) {
  QStringList paths;
  for (int i = 0; i < 10; ++i)
    paths << makeJpeg(QStringLiteral("p%1.jpg").arg(i), QSize(400, 300), Qt::red);
  ThumbnailLoader loader(1);
  Recorder rec(loader);
  const int gen = loader.request(paths, kBox);
  // Cancelling moves the loader to a new generation, so anything still queued for gen is dropped.
  loader.cancel();
  EXPECT_NE(loader.generation(), gen);
  ASSERT_TRUE(loader.waitForIdle());
  QCoreApplication::processEvents();
  EXPECT_EQ(rec.deliveries, 0);
  EXPECT_TRUE(rec.finished.isEmpty());
  // At most the one file already started on the single thread was decoded.
  EXPECT_LE(loader.decodeCount(), 1);
}

TEST_F(ThumbnailLoaderTest, EmptyRequestJustFinishes) {
  ThumbnailLoader loader(1);
  Recorder rec(loader);
  // An empty list still produces a finished signal, with no results before it.
  const int gen = loader.request({}, kBox);
  ASSERT_TRUE(rec.waitFinished(gen));
  EXPECT_EQ(rec.deliveries, 0);
}

TEST_F(ThumbnailLoaderTest, DestroyingTheLoaderWhileBusyIsSafe) {
  QStringList paths;
  for (int i = 0; i < 20; ++i)
    paths << makeJpeg(QStringLiteral("p%1.jpg").arg(i), QSize(800, 600), Qt::red);
  int delivered = 0;
  {
    ThumbnailLoader loader(2);
    QObject::connect(&loader, &ThumbnailLoader::thumbnailReady, [&] { ++delivered; });
    // The loader goes out of scope while two threads are still decoding. Its queued results must
    // never reach the connected lambda afterwards.
    loader.request(paths, kBox);
  }
  QCoreApplication::processEvents();  // queued results of a gone loader are dropped
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace lv::browse
