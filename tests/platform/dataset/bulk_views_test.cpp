// Views of a table changed inside a bulk take the changes in at once; they
// must end up exactly as views patched after every single post: same rows in
// the same order, same cursor, same answers to locate, also after a rollback.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <random>

#include "platform/dataset/table.h"
#include "tests/platform/dataset/dataset_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::dataset {
namespace {

using test::addRow;
using test::dump;
using test::visibleIds;

const QString kTypes[] = {" A", " M", "DA"};
const QString kNames[] = {"Amy", "Bob", "", "O'Brien", "Zed", "amy"};

// A table with views of every kind: sorted, sorted and filtered, filtered in
// ID order, one that is never read until the end, and the default view that
// does most of the writing.
struct Viewed {
  // `inMemory`: the file's rows without the file, so that post-by-post
  // changes need no disk write each.
  Viewed(const QString& file, bool inMemory)
      : owned(inMemory ? Table::loadForeign(file, test::linkSchema()) : std::make_unique<Table>(test::linkSchema())),
        table(*owned) {
    QString error;
    if (!inMemory) {
      EXPECT_TRUE(table.open(file, &error)) << error.toStdString();
    }
    EXPECT_TRUE(table.isOpen());
    views[0] = std::make_unique<View>(table);
    views[1] = std::make_unique<View>(table);
    views[2] = std::make_unique<View>(table);
    views[3] = std::make_unique<View>(table);
    EXPECT_TRUE(views[0]->setOrder("LinkName;Priority"));
    EXPECT_TRUE(views[1]->setOrder("Priority;Path"));
    EXPECT_TRUE(views[1]->setFilter("[RecordType] = ' A'"));
    EXPECT_TRUE(views[2]->setFilter("[RecordType] = 'DA'"));
    EXPECT_TRUE(views[3]->setOrder("Path"));
    // Cursors somewhere in the middle, and every list built once.
    for (auto& v : views) {
      v->first();
      for (int i = 0; i < v->recordCount() / 2; ++i) v->next();
    }
  }
  View& view(int i) { return i < int(views.size()) ? *views[std::size_t(i)] : table.view(); }
  static constexpr int kViews = 5;  // the four above and the default view

  std::unique_ptr<Table> owned;
  Table& table;
  std::array<std::unique_ptr<View>, 4> views;
};

// One random change through one of the views. Both tables of a comparison
// run the same sequence: they hold the same rows, so the same random numbers
// pick the same rows. `readEvery` reads every view after the change.
void randomStep(Viewed& s, std::mt19937& rng, bool readEvery) {
  Table& t = s.table;
  View& v = s.view(int(rng() % Viewed::kViews));
  auto someId = [&] { return t.rowAt(int(rng() % unsigned(t.rowCount()))).id(); };
  const unsigned what = t.rowCount() < 5 ? 0 : rng() % 8;
  switch (what) {
    case 0:
    case 1:  // append through the view: it moves to the new row when visible
      addRow(v, {{"RecordType", kTypes[rng() % 3]},
                 {"LinkName", kNames[rng() % 6]},
                 {"Path", QStringLiteral("p%1").arg(rng() % 50)},
                 {"Priority", int(rng() % 4)}});
      break;
    case 2:  // edit some row found by ID
      ASSERT_TRUE(t.view().locate("ID", {someId()}));
      ASSERT_TRUE(t.view().edit());
      ASSERT_TRUE(t.view().setValue("LinkName", kNames[rng() % 6]));
      ASSERT_TRUE(t.view().setValue("RecordType", kTypes[rng() % 3]));
      ASSERT_TRUE(t.view().post());
      break;
    case 3:  // edit the view's current row, wherever it moves to
      if (v.hasRecord()) {
        ASSERT_TRUE(v.edit());
        ASSERT_TRUE(v.setValue("Priority", int(rng() % 4)));
        ASSERT_TRUE(v.setValue("Path", QStringLiteral("p%1").arg(rng() % 50)));
        ASSERT_TRUE(v.post());
      }
      break;
    case 4:  // delete some row found by ID
      ASSERT_TRUE(t.view().locate("ID", {someId()}));
      ASSERT_TRUE(t.view().remove());
      break;
    case 5:  // delete the view's current row: it moves on
      if (v.hasRecord()) {
        ASSERT_TRUE(v.remove());
      }
      break;
    case 6:  // locate by a key that is the view's order or not
      v.locate("LinkName", {kNames[rng() % 6]});
      break;
    case 7:  // walk
      if (rng() % 2) v.next(); else v.prior();
      break;
  }
  if (readEvery)
    for (int i = 0; i < Viewed::kViews; ++i) s.view(i).recordCount();
}

struct Cursor {
  qint64 id;
  bool eof, bof;
  int count;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor cursorOf(View& v) { return {v.currentId(), v.eof(), v.bof(), v.recordCount()}; }

std::ostream& operator<<(std::ostream& os, const Cursor& c) {
  return os << "{id " << c.id << ", eof " << c.eof << ", bof " << c.bof << ", count " << c.count << "}";
}

// Compares every view of two setups: cursors first (before anything moves
// them), then locates, then the rows in order.
void expectSameViews(Viewed& a, Viewed& b, const char* when) {
  for (int i = 0; i < Viewed::kViews; ++i) {
    SCOPED_TRACE(testing::Message() << when << ", view " << i);
    EXPECT_EQ(cursorOf(a.view(i)), cursorOf(b.view(i)));
    for (const QString& name : kNames) {
      EXPECT_EQ(a.view(i).locate("LinkName", {name}), b.view(i).locate("LinkName", {name}));
      EXPECT_EQ(a.view(i).currentId(), b.view(i).currentId());
    }
    EXPECT_EQ(visibleIds(a.view(i)), visibleIds(b.view(i)));
  }
}

class BulkViewsTest : public lv::test::RootTest {
 protected:
  void SetUp() override {
    base = root.file("Base.cds");
    Table t(test::linkSchema());
    ASSERT_TRUE(t.open(base));
    std::mt19937 rng(99);
    auto bulk = t.bulk();
    for (int i = 0; i < 120; ++i)
      addRow(t.view(), {{"RecordType", kTypes[rng() % 3]},
                        {"LinkName", kNames[rng() % 6]},
                        {"Path", QStringLiteral("p%1").arg(rng() % 50)},
                        {"Priority", int(rng() % 4)}});
    ASSERT_TRUE(bulk.commit());
  }
  QString copyOfBase(const QString& name) {
    Table t(test::linkSchema());
    const QString path = root.file(name);
    EXPECT_TRUE(t.open(base) && t.saveCopyTo(path));
    return path;
  }
  QString base;
};

TEST_F(BulkViewsTest, ABulkLeavesViewsAsPostByPostChangesDo) {
  // Short runs between reads leave little pending at a merge, long ones a lot.
  for (const int readEveryNth : {1, 7, 60, 100000}) {
    SCOPED_TRACE(testing::Message() << "read every " << readEveryNth << " changes");
    Viewed plain(base, true);
    Viewed bulked(copyOfBase(QStringLiteral("Bulk%1.cds").arg(readEveryNth)), false);
    std::mt19937 rngPlain(readEveryNth), rngBulk(readEveryNth);
    auto bulk = bulked.table.bulk();
    for (int step = 1; step <= 400; ++step) {
      randomStep(plain, rngPlain, false);
      randomStep(bulked, rngBulk, false);
      if (step % readEveryNth == 0) expectSameViews(plain, bulked, "inside the bulk");
      if (HasFatalFailure()) return;
    }
    QString error;
    ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
    expectSameViews(plain, bulked, "after the commit");
    EXPECT_EQ(dump(plain.table), dump(bulked.table));
    // The file holds what memory holds.
    Table reread(test::linkSchema());
    ASSERT_TRUE(reread.open(bulked.table.fileName()));
    EXPECT_EQ(dump(reread), dump(bulked.table));
  }
}

// Deleting many rows in one call leaves table, file and every view as
// deleting them one by one does, in a bulk or not; a rolled-back bulk puts
// them all back.
TEST_F(BulkViewsTest, ManyRowsDeletedAtOnceEndAsDeletedOneByOne) {
  for (const bool inBulk : {false, true}) {
    SCOPED_TRACE(inBulk ? "in a bulk" : "without a bulk");
    Viewed single(copyOfBase(inBulk ? "SingleB.cds" : "Single.cds"), false);
    Viewed many(copyOfBase(inBulk ? "ManyB.cds" : "Many.cds"), false);
    std::mt19937 rng(3);
    std::vector<qint64> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(single.table.rowAt(int(rng() % 120)).id());  // repeats too
    ids.push_back(999999);  // no such row
    {
      View deleter(single.table);  // a cursor of its own, so the compared ones stay put
      auto bulk = single.table.bulk();
      for (qint64 id : ids) {
        if (deleter.locate("ID", {id})) {
          ASSERT_TRUE(deleter.remove());
        }
      }
      ASSERT_TRUE(bulk.commit());
    }
    std::optional<Table::Bulk> bulk;
    if (inBulk) bulk.emplace(many.table.bulk());
    QString error;
    ASSERT_TRUE(many.table.removeRows(ids, &error)) << error.toStdString();
    if (bulk) {
      ASSERT_TRUE(bulk->commit(&error)) << error.toStdString();
    }
    expectSameViews(single, many, "after the deletes");
    EXPECT_EQ(dump(single.table), dump(many.table));
    Table reread(test::linkSchema());
    ASSERT_TRUE(reread.open(many.table.fileName()));
    EXPECT_EQ(dump(reread), dump(many.table));
  }
  Viewed rolled(copyOfBase("Rolled.cds"), false);
  Viewed untouched(copyOfBase("Untouched.cds"), false);
  {
    auto bulk = rolled.table.bulk();
    std::vector<qint64> all;
    for (int i = 0; i < rolled.table.rowCount(); i += 2) all.push_back(rolled.table.rowAt(i).id());
    ASSERT_TRUE(rolled.table.removeRows(all));
    bulk.rollback();
  }
  // (a cursor whose row went and came back need not return to it)
  for (int i = 0; i < Viewed::kViews; ++i) EXPECT_EQ(visibleIds(untouched.view(i)), visibleIds(rolled.view(i)));
  EXPECT_EQ(dump(untouched.table), dump(rolled.table));
}

TEST_F(BulkViewsTest, ARolledBackBulkLeavesViewsAsAfterPostByPostChanges) {
  // The reference reads every view after every change, so nothing is ever
  // pending there when the rollback comes.
  Viewed reference(copyOfBase("Reference.cds"), false);
  Viewed deferred(copyOfBase("Deferred.cds"), false);
  const QStringList before = dump(deferred.table);
  std::mt19937 rngRef(5), rngDef(5);
  {
    auto bulkRef = reference.table.bulk();
    auto bulkDef = deferred.table.bulk();
    for (int step = 0; step < 300; ++step) {
      randomStep(reference, rngRef, true);
      randomStep(deferred, rngDef, false);
      if (HasFatalFailure()) return;
    }
  }  // both roll back
  EXPECT_EQ(dump(deferred.table), before);
  expectSameViews(reference, deferred, "after the rollback");
  // And the rows of each view are the ones a fresh view shows.
  for (int i = 0; i < Viewed::kViews; ++i) {
    View fresh(deferred.table);
    ASSERT_TRUE(fresh.setOrder(deferred.view(i).order()));
    ASSERT_TRUE(fresh.setFilter(deferred.view(i).filter()));
    EXPECT_EQ(visibleIds(deferred.view(i)), visibleIds(fresh)) << "view " << i;
  }
}

}  // namespace
}  // namespace lv::dataset
