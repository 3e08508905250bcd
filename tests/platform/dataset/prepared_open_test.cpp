// Opening in two halves (the file read on another thread, the rows taken in
// on the table's), and views that start from rows already sorted the same
// way: both must give exactly what a plain open and a fresh sort give.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>

#include "platform/dataset/table.h"
#include "tests/platform/dataset/dataset_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::dataset {
namespace {

using test::addRow;
using test::dump;
using test::visibleIds;

using PreparedOpenTest = lv::test::RootTest;

const QString kLinks[] = {"Beach", "beach", "Zoo", "Ωmega", "Älg"};

// The IDs a view ordered by LinkName;Path (ties by ID), optionally showing
// only one LinkName, must list: worked out from the stored rows alone.
std::vector<qint64> expectedIds(const Table& t, const QString& onlyLink = QString()) {
  struct Key {
    QString link, path;
    qint64 id;
  };
  std::vector<Key> keys;
  const int link = t.fieldIndex("LinkName"), path = t.fieldIndex("Path");
  for (int i = 0; i < t.rowCount(); ++i) {
    const RowRef r = t.rowAt(i);
    const QString l = r.value(link).toString();
    if (!onlyLink.isNull() && l != onlyLink) continue;
    keys.push_back({l, r.value(path).toString(), r.id()});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (const int c = compareCodePoints(a.link, b.link)) return c < 0;
    if (const int c = compareCodePoints(a.path, b.path)) return c < 0;
    return a.id < b.id;
  });
  std::vector<qint64> ids;
  for (const Key& k : keys) ids.push_back(k.id);
  return ids;
}

void fill(Table& t, std::mt19937& rng, int rows) {
  auto bulk = t.bulk();
  for (int i = 0; i < rows; ++i)
    addRow(t.view(), {{"RecordType", "DA"},
                      {"LinkName", kLinks[rng() % 5]},
                      {"Path", QStringLiteral("/p/%1").arg(rng() % 40)},
                      {"Priority", int(rng() % 3)}});
  QString error;
  ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
}

TEST_F(PreparedOpenTest, ReadOnAnotherThreadEqualsAPlainOpenAndStaysRightAfterChanges) {
  const QString file = root.file("links.cds");
  std::mt19937 rng(7);
  {
    Table t(test::linkSchema());
    ASSERT_TRUE(t.open(file));
    fill(t, rng, 400);
  }
  Table::Prepared prepared;
  std::thread reader([&] { prepared = Table::prepareOpen(test::linkSchema(), file, "LinkName;Path"); });
  reader.join();
  ASSERT_TRUE(prepared.ok()) << prepared.error().toStdString();

  Table taken(test::linkSchema());
  QString error;
  ASSERT_TRUE(taken.open(prepared, &error)) << error.toStdString();
  EXPECT_TRUE(taken.isOpen());
  EXPECT_EQ(taken.fileName(), QFileInfo(file).absoluteFilePath());
  // Taken in once only.
  Table again(test::linkSchema());
  EXPECT_FALSE(again.open(prepared, &error));

  View sorted(taken);
  ASSERT_TRUE(sorted.setOrder("LinkName;Path"));
  EXPECT_EQ(visibleIds(sorted), expectedIds(taken));
  View beach(taken);
  ASSERT_TRUE(beach.setOrder("LinkName;Path"));
  ASSERT_TRUE(beach.setFilter("[LinkName] = 'Beach'"));
  EXPECT_EQ(visibleIds(beach), expectedIds(taken, "Beach"));

  // The table writes to its file as a plainly opened one does.
  addRow(taken.view(), {{"RecordType", "DA"}, {"LinkName", "Beach"}, {"Path", "/a"}});
  taken.view().first();
  ASSERT_TRUE(taken.view().edit());
  ASSERT_TRUE(taken.view().setValue("LinkName", "Beach"));
  ASSERT_TRUE(taken.view().post(&error)) << error.toStdString();
  View fresh(taken);
  ASSERT_TRUE(fresh.setOrder("LinkName;Path"));
  EXPECT_EQ(visibleIds(fresh), expectedIds(taken));
  EXPECT_EQ(visibleIds(sorted), expectedIds(taken));
  EXPECT_EQ(visibleIds(beach), expectedIds(taken, "Beach"));

  Table plain(test::linkSchema());
  ASSERT_TRUE(plain.open(file, &error)) << error.toStdString();
  EXPECT_EQ(dump(plain), dump(taken));
}

TEST_F(PreparedOpenTest, FailuresNameTheFileAndLeaveTheTableAsItWas) {
  const QString file = root.file("links.cds");
  {
    Table t(test::linkSchema());
    ASSERT_TRUE(t.open(file));
    addRow(t.view(), {{"RecordType", "DA"}, {"LinkName", "x"}});
  }
  Table t(test::linkSchema());
  QString error;

  // A file of another layout.
  const Table::Prepared wrongLayout = Table::prepareOpen(test::accountSchema(), file);
  EXPECT_FALSE(wrongLayout.ok());
  EXPECT_TRUE(wrongLayout.error().contains(QFileInfo(file).fileName())) << wrongLayout.error().toStdString();
  EXPECT_FALSE(t.open(wrongLayout, &error));
  EXPECT_FALSE(t.isOpen());

  // An order naming no field.
  const Table::Prepared badOrder = Table::prepareOpen(test::linkSchema(), file, "LinkName;Nothing");
  EXPECT_FALSE(badOrder.ok());
  EXPECT_TRUE(badOrder.error().contains("Nothing")) << badOrder.error().toStdString();

  // Read for one layout, taken in by a table of another.
  Table accounts(test::accountSchema());
  EXPECT_FALSE(accounts.open(Table::prepareOpen(test::linkSchema(), file), &error));
  EXPECT_TRUE(error.contains(QFileInfo(file).fileName())) << error.toStdString();
  EXPECT_FALSE(accounts.isOpen());

  // A table already open keeps its rows when a failed read is offered.
  ASSERT_TRUE(t.open(file, &error));
  EXPECT_FALSE(t.open(wrongLayout, &error));
  EXPECT_TRUE(t.isOpen());
  EXPECT_EQ(t.rowCount(), 1);
}

// Views of one order share one sorting until the table changes: whatever the
// mix of changes, bulks, rollbacks and views made late, each view lists what
// a sort from scratch gives.
TEST_F(PreparedOpenTest, ViewsOfTheSameOrderAgreeWithAFreshSortThroughChanges) {
  std::mt19937 rng(11);
  Table t(test::linkSchema());
  ASSERT_TRUE(t.open(root.file("t.cds")));
  fill(t, rng, 120);
  std::vector<std::unique_ptr<View>> views;
  std::vector<QString> links;  // the filter of each view, a null text for none
  auto addView = [&](const QString& link) {
    auto v = std::make_unique<View>(t);
    EXPECT_TRUE(v->setOrder("LinkName;Path"));
    if (!link.isNull()) {
      EXPECT_TRUE(v->setFilter(dataset::filterText({{"LinkName", link}})));
    }
    views.push_back(std::move(v));
    links.push_back(link);
  };
  addView({});
  addView({});
  addView("Beach");
  auto someId = [&] { return t.rowAt(int(rng() % unsigned(t.rowCount()))).id(); };
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE(step);
    QString error;
    switch (rng() % 7) {
      case 0:
        addRow(t.view(), {{"RecordType", "DA"}, {"LinkName", kLinks[rng() % 5]},
                          {"Path", QStringLiteral("/p/%1").arg(rng() % 40)}});
        break;
      case 1:  // a sort key changes
        ASSERT_TRUE(t.view().locate("ID", {someId()}));
        ASSERT_TRUE(t.view().edit());
        ASSERT_TRUE(t.view().setValue(rng() % 2 ? "LinkName" : "Path",
                                      rng() % 2 ? kLinks[rng() % 5] : QStringLiteral("/q/%1").arg(rng() % 9)));
        ASSERT_TRUE(t.view().post(&error)) << error.toStdString();
        break;
      case 2:
        if (t.rowCount() > 10) {
          ASSERT_TRUE(t.view().locate("ID", {someId()}));
          ASSERT_TRUE(t.view().remove(&error)) << error.toStdString();
        }
        break;
      case 3: {  // a bulk, kept or rolled back
        auto bulk = t.bulk();
        for (int i = 0; i < 5; ++i)
          addRow(t.view(), {{"RecordType", "DA"}, {"LinkName", kLinks[rng() % 5]}, {"Path", "/b"}});
        if (rng() % 2) {
          ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
        } else {
          bulk.rollback();
        }
        break;
      }
      case 4:  // a view made now starts from whatever sorting there is
        if (views.size() < 8) addView(rng() % 2 ? QString() : kLinks[rng() % 5]);
        break;
      case 5:  // another order in between, then back
        ASSERT_TRUE(views[rng() % views.size()]->setOrder("Path"));
        for (std::size_t i = 0; i < views.size(); ++i) ASSERT_TRUE(views[i]->setOrder("LinkName;Path"));
        break;
      default:
        break;
    }
    // Read only some of the views each step, so others are rebuilt later.
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (rng() % 3 == 0) {
        ASSERT_EQ(visibleIds(*views[i]), expectedIds(t, links[i])) << "view " << i;
      }
    }
  }
  for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(visibleIds(*views[i]), expectedIds(t, links[i]));
}

}  // namespace
}  // namespace lv::dataset
