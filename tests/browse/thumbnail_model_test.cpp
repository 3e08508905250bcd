/*
 * Checks ThumbnailModel as a list model fed by a ThumbnailLoader. showFiles adds one placeholder
 * row per path at once, rows fill in as thumbnails arrive, and listingFinished fires once per
 * listing. WhenUnreadable chooses whether an unreadable file keeps its row with an empty picture
 * or has the row removed. Duplicate paths, a superseding listing, visible-row hints after rows
 * were removed, and pictures added straight from memory are covered too.
 */
#include "browse/thumbnail_model.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QSet>
#include <QSignalSpy>

#include "browse/thumbnail_loader.h"
#include "tests/browse/browse_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::browse {
namespace {

using lv::test::RootTest;
using lv::test::waitUntil;
using When = ThumbnailModel::WhenUnreadable;

const QSize kBox(85, 85);

class ThumbnailModelTest : public RootTest {
 protected:
  // a.jpg and b.png load; broken.jpg, zero.png and bomb.png do not.
  QStringList makeFolder() {
    const QImage small = test::picture(QSize(170, 120), Qt::red);
    EXPECT_TRUE(root.write("a.jpg", test::encoded(small, "jpeg", 90)));
    EXPECT_TRUE(root.write("b.png", test::encoded(small, "png")));
    EXPECT_TRUE(root.write("broken.jpg", "not a picture"));
    EXPECT_TRUE(root.write("zero.png", {}));
    EXPECT_TRUE(root.write("bomb.png", test::pngClaimingSize(QSize(30000, 30000))));
    QStringList paths;
    for (const char* n : {"a.jpg", "b.png", "bomb.png", "broken.jpg", "zero.png"})
      paths << root.file(n);
    return paths;
  }
  QString path(const char* name) const { return root.file(name); }
};

QSet<QString> keySet(const ThumbnailModel& m) {
  const QStringList k = m.keys();
  return {k.begin(), k.end()};
}

TEST_F(ThumbnailModelTest, EntriesStartAsPlaceholdersAndFillAsPicturesArrive) {
  const QStringList paths = makeFolder();
  ThumbnailLoader loader(2);
  ThumbnailModel model;
  QSignalSpy done(&model, &ThumbnailModel::listingFinished);
  model.showFiles(loader, paths, kBox, When::ShowEmpty);

  // Nothing is delivered before the event loop runs: all placeholders.
  ASSERT_EQ(model.rowCount(), paths.size());
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex at = model.index(row);
    EXPECT_EQ(model.data(at, ThumbnailModel::KeyRole).toString(), paths[row]);
    EXPECT_EQ(model.data(at, Qt::DisplayRole).toString(), QFileInfo(paths[row]).fileName());
    EXPECT_FALSE(model.isLoaded(row));
    // A placeholder's decoration is a pixmap the size of the whole box.
    EXPECT_EQ(model.data(at, Qt::DecorationRole).value<QPixmap>().size(), kBox);
  }

  ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
  EXPECT_EQ(model.keys(), paths);  // the listing's order is kept
  for (int row = 0; row < model.rowCount(); ++row) EXPECT_TRUE(model.isLoaded(row));
  // The 170x120 source scaled by 85/170 becomes 85x60.
  EXPECT_EQ(model.data(model.index(model.rowOf(path("a.jpg"))), Qt::DecorationRole)
                .value<QPixmap>()
                .size(),
            QSize(85, 60));
  // Unreadable entries stay, with an empty picture.
  for (const char* n : {"broken.jpg", "zero.png", "bomb.png"})
    EXPECT_TRUE(
        model.data(model.index(model.rowOf(path(n))), Qt::DecorationRole).value<QPixmap>().isNull())
        << n;
}

TEST_F(ThumbnailModelTest, FolderListingDropsFilesThatCannotBeRead) {
  const QStringList paths = makeFolder();
  ThumbnailLoader loader(2);
  ThumbnailModel model;
  QSignalSpy done(&model, &ThumbnailModel::listingFinished);
  model.showFiles(loader, paths, kBox, When::Remove);
  ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));

  EXPECT_EQ(keySet(model), (QSet<QString>{path("a.jpg"), path("b.png")}));
  for (int row = 0; row < model.rowCount(); ++row) {
    EXPECT_TRUE(model.isLoaded(row));
    // rowOf must agree with keyAt after rows were removed, so the key-to-row look-up follows the
    // shifted rows.
    EXPECT_EQ(model.rowOf(model.keyAt(row)), row);  // look-up still right after removals
  }
}

TEST_F(ThumbnailModelTest, APictureListedTwiceFillsBothEntries) {
  makeFolder();
  const QStringList paths{path("a.jpg"), path("broken.jpg"), path("a.jpg"), path("broken.jpg")};
  struct Case {
    When unreadable;
    QStringList keys;
  };
  // With Remove, both broken.jpg rows go and both a.jpg rows stay, which shows that one result
  // fills every row with that path.
  const Case cases[] = {
      {When::ShowEmpty, paths},
      {When::Remove, {path("a.jpg"), path("a.jpg")}},
  };
  for (const Case& c : cases) {
    ThumbnailLoader loader(2);
    ThumbnailModel model;
    QSignalSpy done(&model, &ThumbnailModel::listingFinished);
    model.showFiles(loader, paths, kBox, c.unreadable);
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    EXPECT_EQ(model.keys(), c.keys);
    for (int row = 0; row < model.rowCount(); ++row) {
      EXPECT_TRUE(model.isLoaded(row)) << row;
      const bool picture =
          !model.data(model.index(row), Qt::DecorationRole).value<QPixmap>().isNull();
      // A row has a picture exactly when its path is a.jpg.
      EXPECT_EQ(picture, model.keyAt(row) == path("a.jpg")) << row;
    }
  }
}

TEST_F(ThumbnailModelTest, ANewListingIsNotMixedWithTheOldOne) {
  QStringList first, second;
  for (int i = 0; i < 30; ++i) {
    const QString name = QStringLiteral("old%1.jpg").arg(i);
    ASSERT_TRUE(root.write(name, test::encoded(test::picture(QSize(800, 600), Qt::red), "jpeg")));
    first << root.file(name);
  }
  // The same file in both listings must not take the old listing's result.
  second << first.first();
  ASSERT_TRUE(root.write("new.png", test::encoded(test::picture(QSize(60, 60), Qt::green), "png")));
  second << root.file("new.png");

  ThumbnailLoader loader(1);
  ThumbnailModel model;
  QSignalSpy done(&model, &ThumbnailModel::listingFinished);
  model.showFiles(loader, first, kBox);
  // The second listing replaces the first before the event loop has run even once.
  model.showFiles(loader, second, kBox);
  ASSERT_TRUE(waitUntil([&] { return done.count() >= 1; }));
  ASSERT_TRUE(loader.waitForIdle());
  QCoreApplication::processEvents();

  // Only the second listing reports finished, and both of its rows are loaded, including the path
  // it shares with the old listing.
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(model.keys(), second);
  EXPECT_TRUE(model.isLoaded(0));
  EXPECT_TRUE(model.isLoaded(1));
}

TEST_F(ThumbnailModelTest, VisibleRowsAreLoadedFirstAlsoAfterRowsWereRemoved) {
  QStringList paths;
  for (int i = 0; i < 30; ++i) {
    const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(root.write(name, test::encoded(test::picture(QSize(1200, 800), Qt::red), "jpeg", 90)));
    paths << root.file(name);
  }
  ThumbnailLoader loader(1);
  loader.setSharedFolder({});
  QStringList order;
  QObject::connect(&loader, &ThumbnailLoader::thumbnailReady,
                   [&](int, const QString& path, const QImage&) { order << path; });
  ThumbnailModel model;
  QSignalSpy done(&model, &ThumbnailModel::listingFinished);
  model.showFiles(loader, paths, kBox);
  ASSERT_TRUE(model.removeRows(0, 5));  // row r now shows p(r+5)
  model.setVisibleRows(15, 17);         // p20 to p22
  model.setVisibleRows(22, 40);         // scrolled on: p27 to p29, the rest clipped
  ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
  // The thread may have taken files in order before the first hint, and
  // some of the first hint's before the second.
  qsizetype early = 0;
  while (early < order.size() && order[early] == paths[early]) ++early;
  order = order.mid(early);
  // Drops the first hint's files that the thread may have started before the second hint arrived.
  for (const int i : {20, 21, 22})
    if (!order.isEmpty() && order.first() == paths[i]) order.removeFirst();
  // After five removals 25 rows remain, so the second hint covers only rows 22 to 24. The
  // remaining order must begin with p27, p28 and p29.
  ASSERT_GE(order.size(), 3);
  EXPECT_EQ(order.mid(0, 3), (QStringList{paths[27], paths[28], paths[29]}));
}

TEST_F(ThumbnailModelTest, PicturesAddedFromMemoryAndRemovedEntries) {
  ThumbnailModel model;
  QImage shot(QSize(85, 60), QImage::Format_RGB32);
  shot.fill(Qt::yellow);
  // A row added from memory is loaded at once, with no loader involved.
  model.addPicture("Camera1.jpg", "Camera1.jpg", shot);
  model.addPicture("Received.png", "Received.png", shot);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_TRUE(model.isLoaded(0));
  EXPECT_EQ(model.keyAt(1), "Received.png");
  EXPECT_EQ(model.data(model.index(0), Qt::DecorationRole).value<QPixmap>().size(), QSize(85, 60));

  EXPECT_TRUE(model.removeRows(0, 1));
  EXPECT_EQ(model.keys(), QStringList{"Received.png"});
  EXPECT_EQ(model.rowOf("Received.png"), 0);
  // A key that is no longer present maps to row -1.
  EXPECT_EQ(model.rowOf("Camera1.jpg"), -1);
  // Only one row is left, so removing row 1 fails.
  EXPECT_FALSE(model.removeRows(1, 1));
  model.clear();
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace lv::browse
