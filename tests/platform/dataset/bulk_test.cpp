// Bulk changes: one transaction, and memory and file put back on failure.

#include <gtest/gtest.h>

#include "platform/dataset/table.h"
#include "tests/platform/dataset/dataset_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::dataset {
namespace {

using test::addRow;
using test::dump;
using test::visibleIds;

// Each test starts from Bulk.cds holding five committed rows, "row 1" to "row 5" with Priority 1
// to 5, so IDs 1 to 5 exist.
class TableBulkTest : public lv::test::RootTest {
 protected:
  void SetUp() override {
    path = root.file("Bulk.cds");
    ASSERT_TRUE(table.open(path));
    auto bulk = table.bulk();
    for (int i = 1; i <= 5; ++i) addRow(table.view(), {{"LinkName", QString("row %1").arg(i)}, {"Priority", i}});
    ASSERT_TRUE(bulk.commit());
  }

  // Opens the file through a second Table, so the result shows what is on disk, not this table's
  // memory.
  QStringList fileRows() const {
    Table reader(test::linkSchema());
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    return dump(reader);
  }

  // Appends, edits and deletes a few rows through `view`.
  void mixedChanges(View& view) {
    // Net change is one row fewer: one added, ID 2 renamed, IDs 5 and 1 removed.
    addRow(view, {{"LinkName", "added"}});
    ASSERT_TRUE(view.locate("ID", {2}));
    ASSERT_TRUE(view.edit());
    ASSERT_TRUE(view.setValue("LinkName", "changed"));
    ASSERT_TRUE(view.post());
    ASSERT_TRUE(view.locate("ID", {5}));
    ASSERT_TRUE(view.remove());
    ASSERT_TRUE(view.locate("ID", {1}));
    ASSERT_TRUE(view.remove());
  }

  QString path;
  Table table{test::linkSchema()};
};

TEST_F(TableBulkTest, CommitsManyChangesInOneTransaction) {
  const QStringList before = fileRows();
  {
    auto bulk = table.bulk();
    ASSERT_TRUE(bulk.ok());
    for (int i = 0; i < 1000; ++i) addRow(table.view(), {{"LinkName", QString("bulk %1").arg(i)}});
    mixedChanges(table.view());
    // Worked count: 5 rows plus 1000 appended plus 1 added minus 2 removed gives 1004.
    EXPECT_EQ(table.rowCount(), 1004);
    EXPECT_EQ(fileRows(), before);  // nothing is visible in the file yet
    QString error;
    ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
  }
  EXPECT_EQ(fileRows(), dump(table));
  EXPECT_EQ(table.rowCount(), 1004);
}

TEST_F(TableBulkTest, AbandonedBulkPutsMemoryAndFileBack) {
  const QStringList before = dump(table);
  View ordered(table);
  ASSERT_TRUE(ordered.setOrder("LinkName"));
  // An ordered view with its cursor on ID 3 must see all five rows again once the bulk is given
  // up.
  ASSERT_TRUE(ordered.locate("ID", {3}));
  {
    auto bulk = table.bulk();
    mixedChanges(table.view());
    ASSERT_TRUE(table.removeAll());
    addRow(ordered, {{"LinkName", "only"}});
    EXPECT_EQ(ordered.recordCount(), 1);
  }
  EXPECT_EQ(dump(table), before);
  EXPECT_EQ(fileRows(), before);
  EXPECT_EQ(ordered.recordCount(), 5);
  EXPECT_EQ(visibleIds(ordered), (std::vector<qint64>{1, 2, 3, 4, 5}));
  // IDs handed out inside the rolled-back bulk never reached the file.
  EXPECT_EQ(addRow(table.view(), {{"LinkName", "after"}}), 6);
}

// A rolled-back inner bulk spoils the outer one: the table is restored at once, later posts are
// refused and the outer commit fails with a message.
TEST_F(TableBulkTest, RolledBackInnerBulkFailsTheOuterOne) {
  const QStringList before = dump(table);
  auto outer = table.bulk();
  addRow(table.view(), {{"LinkName", "outer"}});
  {
    auto inner = table.bulk();
    addRow(table.view(), {{"LinkName", "inner"}});
    inner.rollback();
  }
  EXPECT_FALSE(outer.ok());
  EXPECT_EQ(dump(table), before);  // put back at once
  QString error;
  ASSERT_TRUE(table.view().append());
  ASSERT_TRUE(table.view().setValue("LinkName", "refused"));
  EXPECT_FALSE(table.view().post(&error));
  table.view().cancel();
  EXPECT_FALSE(outer.commit(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(dump(table), before);
  EXPECT_EQ(fileRows(), before);
  // The next bulk works normally.
  auto next = table.bulk();
  addRow(table.view(), {{"LinkName", "next"}});
  ASSERT_TRUE(next.commit(&error)) << error.toStdString();
  EXPECT_EQ(fileRows(), dump(table));
}

TEST_F(TableBulkTest, FailedCommitPutsMemoryBackAndSaysWhy) {
  const QStringList before = dump(table);
  auto bulk = table.bulk();
  mixedChanges(table.view());
  // Moving the file makes the commit fail; the error must name the path.
  ASSERT_TRUE(QFile::rename(path, path + ".moved"));  // the file is no longer where it was
  QString error;
  EXPECT_FALSE(bulk.commit(&error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
  EXPECT_EQ(dump(table), before);
  ASSERT_TRUE(QFile::rename(path + ".moved", path));
  EXPECT_EQ(fileRows(), before);
}

// Closing the table ends the bulk: it is no longer ok, it cannot commit, and reopening shows the
// rows from before.
TEST_F(TableBulkTest, CloseInsideABulkRollsBack) {
  const QStringList before = dump(table);
  auto bulk = table.bulk();
  mixedChanges(table.view());
  table.close();
  EXPECT_FALSE(bulk.ok());
  EXPECT_FALSE(bulk.commit());
  ASSERT_TRUE(table.open(path));
  EXPECT_EQ(dump(table), before);
}

}  // namespace
}  // namespace lv::dataset
