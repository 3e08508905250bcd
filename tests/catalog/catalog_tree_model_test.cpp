#include "catalog/catalog_tree_model.h"

#include "catalog/catalog_trees.h"
#include "core/file_types.h"
#include "platform/dataset/table.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <functional>

using namespace lv::catalog;
using lv::test::CatalogTest;

namespace {

// One line per row ("  " before a file row): ID, key, second text, medium
// and label, so a difference shows which row and which field.
QStringList lines(const std::vector<TreeItem>& items) {
  QStringList out;
  for (const TreeItem& h : items) {
    out << QString("%1|%2|%3|%4|%5").arg(h.id).arg(h.key, h.second).arg(h.medium).arg(h.label);
    for (const TreeItem& f : h.children)
      out << QString("  %1|%2|%3|%4|%5").arg(f.id).arg(f.key, f.second).arg(f.medium).arg(f.label);
  }
  return out;
}

QStringList lines(const QAbstractItemModel& m) {
  QStringList out;
  auto line = [](const QModelIndex& i) {
    return QString("%1|%2|%3|%4|%5")
        .arg(i.data(kRoleId).toLongLong())
        .arg(i.data(kRoleKey).toString(), i.data(kRoleSecond).toString())
        .arg(i.data(kRoleMedium).toInt())
        .arg(i.data().toString());
  };
  for (int h = 0; h < m.rowCount(); ++h) {
    const QModelIndex header = m.index(h, 0);
    out << line(header);
    for (int f = 0; f < m.rowCount(header); ++f) out << "  " + line(m.index(f, 0, header));
  }
  return out;
}

class CatalogTreeModelTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    lv::core::FillFileTypeTables(types);
  }
  // Both models against the trees built from the whole catalog.
  void expectSameAsFullBuild(const CatalogTreeModel& organizer, const CatalogTreeModel& media) {
    catalog.view().setOrder("RecordType;LinkName;Path");
    const OrganizerTrees trees = buildOrganizerTrees(catalog);
    EXPECT_EQ(lines(organizer), lines(trees.organizer));
    EXPECT_EQ(lines(media), lines(trees.media));
  }
  // A mix of everything the trees must sort out: two headers of one kind and
  // name, a photo album and a video list of the same name, a list without
  // files, files whose album is gone, and a row of an unknown kind.
  void seedMixed() {
    header(" A", "Trip", "photos");
    header(" V", "Trip", "videos");
    header(" M", "Songs", "", "");
    header(" A", "Trip", "second header of the same name");
    header(" A", "Empty");
    add("DA", "/p/2.jpg", "Trip");
    add("DA", "/p/1.jpg", "Trip");
    add("DV", "/v/1.mp4", "Trip");
    add("DM", "/m/a.mp3", "Songs");
    add("DA", "/p/orphan.jpg", "Gone");
    add("DV", "/v/orphan.mp4", "Gone");
    auto& v = catalog.view();
    v.append();
    v.setValue("RecordType", "XX");
    v.setValue("Name", "odd");
    ASSERT_TRUE(v.post());
  }
  lv::core::FileTypeTables types;
};

TEST_F(CatalogTreeModelTest, ShowsWhatTheFullBuildShows) {
  seedMixed();
  CatalogTreeModel organizer(catalog, CatalogTreeModel::Kind::Organizer, types);
  CatalogTreeModel media(catalog, CatalogTreeModel::Kind::Media, types);
  EXPECT_EQ(organizer.rowCount(), 0);  // nothing until the first refresh
  organizer.refresh();
  media.refresh();
  ASSERT_EQ(organizer.rowCount(), 4);
  ASSERT_EQ(media.rowCount(), 2);
  expectSameAsFullBuild(organizer, media);
  // Every row is found again by its ID.
  for (int h = 0; h < organizer.rowCount(); ++h) {
    const QModelIndex header = organizer.index(h, 0);
    EXPECT_EQ(organizer.indexOfId(header.data(kRoleId).toLongLong()), header);
    for (int f = 0; f < organizer.rowCount(header); ++f)
      EXPECT_EQ(organizer.indexOfId(organizer.index(f, 0, header).data(kRoleId).toLongLong()),
                organizer.index(f, 0, header));
  }
  EXPECT_FALSE(organizer.indexOfId(9999).isValid());
  EXPECT_FALSE(organizer.index(0, 0, organizer.index(0, 0, organizer.index(0, 0))).isValid());
}

TEST_F(CatalogTreeModelTest, ChangesArePatchedInPlaceAndMatchAFullBuild) {
  seedMixed();
  CatalogTreeModel organizer(catalog, CatalogTreeModel::Kind::Organizer, types);
  CatalogTreeModel media(catalog, CatalogTreeModel::Kind::Media, types);
  organizer.refresh();
  media.refresh();
  QSignalSpy resets(&organizer, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&organizer, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&organizer, &QAbstractItemModel::rowsRemoved);

  struct Step {
    const char* what;
    std::function<void()> change;
    int insertions, removals;  // row-range signals the organizer model sends
  };
  const Step steps[] = {
      {"a new album", [&] { header(" A", "Beach"); }, 1, 0},
      {"a file into an album",
       [&] { add("DA", "/p/0.jpg", "Trip"); }, 1, 0},
      {"a thousand files into one album in one bulk",
       [&] {
         auto bulk = catalog.bulk();
         for (int i = 0; i < 1000; ++i) add("DA", QString("/b/%1.jpg").arg(i, 4, 10, QChar('0')), "Beach");
         ASSERT_TRUE(bulk.commit());
       },
       1, 0},
      {"a file removed",
       [&] {
         lv::dataset::View v(catalog);
         ASSERT_TRUE(v.locate("RecordType;Path", {"DA", "/p/1.jpg"}));
         ASSERT_TRUE(v.remove());
       },
       0, 1},
      {"a description changed",
       [&] {
         lv::dataset::View v(catalog);
         ASSERT_TRUE(v.locate("RecordType;Name", {" M", "Songs"}));
         v.edit();
         v.setValue("Description", "new words");
         ASSERT_TRUE(v.post());
       },
       0, 0},
      {"an album deleted with its files",
       [&] {
         QString error;
         ASSERT_EQ(deleteAlbum(catalog, " A", "Beach", &error), 1001) << error.toStdString();
       },
       0, 1},
      {"everything deleted", [&] { ASSERT_TRUE(catalog.removeAll()); }, 0, 1},
      {"a list after an empty catalog", [&] { header(" V", "Clips"); }, 1, 0},
  };
  // A row no step touches keeps its index the whole way until all is deleted.
  QPersistentModelIndex songs = organizer.index(2, 0);  // " A" Trip, " A" Empty, " M" Songs, " V" Trip
  ASSERT_EQ(songs.data(kRoleKey).toString(), "Songs");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    inserted.clear();
    removed.clear();
    step.change();
    organizer.refresh();
    media.refresh();
    expectSameAsFullBuild(organizer, media);
    EXPECT_EQ(inserted.size(), step.insertions);
    EXPECT_EQ(removed.size(), step.removals);
    if (QString(step.what) == "everything deleted") {
      EXPECT_FALSE(songs.isValid());
    } else if (QString(step.what) != "a list after an empty catalog") {
      EXPECT_EQ(songs.data(kRoleKey).toString(), "Songs");
    }
  }
  EXPECT_EQ(resets.size(), 0);
}

TEST_F(CatalogTreeModelTest, IconsAreReadOnlyForRowsAskedFor) {
  header(" A", "Trip");
  QImage red(32, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  for (int i = 0; i < 12; ++i) {
    const QString path = root.file(QString("p%1.png").arg(i, 2, 10, QChar('0')));
    ASSERT_TRUE(red.save(path));
    add("DA", path, "Trip");
  }
  const QString broken = root.file("q-broken.jpg");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
  }
  add("DA", broken, "Trip");
  add("DA", root.file("r-missing.jpg"), "Trip");
  add("DA", root.file("s-notes.txt"), "Trip");  // not a picture type: never read

  CatalogTreeModel model(catalog, CatalogTreeModel::Kind::Organizer, types);
  model.refresh();
  const QModelIndex trip = model.index(0, 0);
  ASSERT_EQ(model.rowCount(trip), 15);
  const qint64 builtin = builtinIcon(0).cacheKey();
  // Three painted rows; each asked twice (as a view repaints) is read once.
  for (int pass = 0; pass < 2; ++pass)
    for (int row : {0, 1, 12}) EXPECT_EQ(model.index(row, 0, trip).data(Qt::DecorationRole).value<QIcon>().cacheKey(), builtin);
  ASSERT_TRUE(lv::test::waitUntil([&] { return model.iconReads() == 3; }));
  for (int row : {13, 14}) model.index(row, 0, trip).data(Qt::DecorationRole);
  ASSERT_TRUE(lv::test::waitUntil([&] { return model.iconReads() == 4; }));  // the missing file; not the text
  lv::test::waitUntil([] { return false; }, 100);
  EXPECT_EQ(model.iconReads(), 4);

  const QIcon picture = model.index(0, 0, trip).data(Qt::DecorationRole).value<QIcon>();
  EXPECT_NE(picture.cacheKey(), builtin);
  EXPECT_EQ(picture.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  for (int row : {12, 13, 14})
    EXPECT_EQ(model.index(row, 0, trip).data(Qt::DecorationRole).value<QIcon>().cacheKey(), builtin) << row;
  // Labels and keys of every row read no picture.
  for (int row = 0; row < model.rowCount(trip); ++row) model.index(row, 0, trip).data(Qt::DisplayRole);
  lv::test::waitUntil([] { return false; }, 100);
  EXPECT_EQ(model.iconReads(), 4);
}

}  // namespace
