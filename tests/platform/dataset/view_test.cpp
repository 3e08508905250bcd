// Views: order, filter, locate, cursor movement, several views, events.

#include <gtest/gtest.h>

#include <random>

#include "platform/dataset/table.h"
#include "tests/platform/dataset/dataset_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::dataset {
namespace {

using test::addRow;
using test::visibleIds;
using Ids = std::vector<qint64>;

// Six rows chosen so that every order below differs from ID order:
//   ID RecordType LinkName  Path Priority
//   1  "DA"       Zed       p1   10
//   2  " V"       Amy       p2   2
//   3  " A"       O'Brien   p3   null
//   4  " M"       Amy       p4   2
//   5  " A"       null      p5   1
//   6  " A"       O'Brien   p6   10
class TableViewTest : public lv::test::RootTest {
 protected:
  // Opens the table on a file under root and adds the six rows inside one bulk() scope that
  // commit() finishes. The ASSERTs only end SetUp, so the row-count check stops every test from
  // running on a partial start. Rows get IDs 1 to 6 in the order they are added here, which the
  // table above and every expected list rely on.
  void SetUp() override {
    QString error;
    ASSERT_TRUE(table.open(root.file("Links.cds"), &error)) << error.toStdString();
    auto bulk = table.bulk();
    View& v = table.view();
    addRow(v, {{"RecordType", "DA"}, {"LinkName", "Zed"}, {"Path", "p1"}, {"Priority", 10}});
    addRow(v, {{"RecordType", " V"}, {"LinkName", "Amy"}, {"Path", "p2"}, {"Priority", 2}});
    addRow(v, {{"RecordType", " A"}, {"LinkName", "O'Brien"}, {"Path", "p3"}});
    addRow(v, {{"RecordType", " M"}, {"LinkName", "Amy"}, {"Path", "p4"}, {"Priority", 2}});
    addRow(v, {{"RecordType", " A"}, {"Path", "p5"}, {"Priority", 1}});
    addRow(v, {{"RecordType", " A"}, {"LinkName", "O'Brien"}, {"Path", "p6"}, {"Priority", 10}});
    ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
    ASSERT_EQ(table.rowCount(), 6);
  }

  // Built with the link schema but not opened until SetUp; tests that need an empty or short-lived
  // table build their own the same way.
  Table table{test::linkSchema()};
};

// Reads positions with rowAt and asks lowerBound and upperBound for key ranges, checking that
// neither moves the cursor that first() placed on row 5.
TEST_F(TableViewTest, PositionsAndBoundsFollowTheOrderWithoutMovingTheCursor) {
  View view(table);
  ASSERT_TRUE(view.setOrder("RecordType;LinkName;Path"));  // 5, 3, 6, 4, 2, 1
  view.first();
  Ids seen;
  // rowAt takes a position in the view's order, 0 to recordCount()-1; positions outside that range
  // give a null row, as the next two lines check.
  for (int p = 0; p < view.recordCount(); ++p) seen.push_back(view.rowAt(p).id());
  EXPECT_EQ(seen, Ids({5, 3, 6, 4, 2, 1}));
  EXPECT_TRUE(view.rowAt(-1).isNull());
  EXPECT_TRUE(view.rowAt(6).isNull());
  EXPECT_EQ(view.currentId(), 5);  // the cursor stays
  struct Case {
    QString fields;
    QVariantList values;
    int lower, upper;
  };
  // Each key covers a prefix of the order. lower is the first position whose key is not less than
  // it, and upper is the first position whose key is greater, so upper minus lower counts the
  // matches. With " A" the rows 5, 3, 6 sit at 0 to 2, giving 0 and 3. " B" matches nothing, so
  // both bounds land at 3, before " M". "ZZ" sorts after "DA", so both give the count, 6.
  const Case cases[] = {
      {"RecordType", {" A"}, 0, 3},
      {"RecordType", {" B"}, 3, 3},  // between kinds: an empty range
      {"RecordType;LinkName", {" A", "O'Brien"}, 1, 3},
      {"RecordType;LinkName", {" A", QVariant()}, 0, 1},  // null sorts first
      {"RecordType;LinkName;Path", {" A", "O'Brien", "p6"}, 2, 3},
      {"RecordType", {"ZZ"}, 6, 6},
      {"LinkName", {"Amy"}, -1, -1},  // not a prefix of the order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.lowerBound(c.fields, c.values), c.lower) << c.fields.toStdString();
    EXPECT_EQ(view.upperBound(c.fields, c.values), c.upper) << c.fields.toStdString();
  }
  // Under the filter only rows 5, 3, 6 remain, so positions count within the filtered list: the
  // end of " A" and the start of the hidden " M" are both 3.
  view.setFilter("[RecordType] = ' A'");
  EXPECT_EQ(view.upperBound("RecordType", {" A"}), 3);
  EXPECT_EQ(view.lowerBound("RecordType", {" M"}), 3);
  // rowById reads the table directly, past the view's filter, which hides row 4 here; an unknown
  // ID gives a null row.
  EXPECT_EQ(table.rowById(4).value("RecordType").toString(), " M");
  EXPECT_TRUE(table.rowById(99).isNull());
}

// The empty order is ID order, and equal keys fall back to ID order. In "Priority;RecordType" the
// null Priority of row 3 comes first, then 1 (row 5). The two 2s split by type, " M" (row 4)
// before " V" (row 2), and the two 10s put " A" (row 6) before "DA" (row 1). The last case shows
// that field names match regardless of case and surrounding spaces.
TEST_F(TableViewTest, OrdersByFieldsWithNullsFirstAndIdTies) {
  struct Case {
    QString order;
    Ids expected;
  };
  const Case cases[] = {
      {"", {1, 2, 3, 4, 5, 6}},
      {"RecordType", {3, 5, 6, 4, 2, 1}},  // " A" < " M" < " V" < "DA", ties by ID
      {"LinkName", {5, 2, 4, 3, 6, 1}},    // null first
      {"Priority", {3, 5, 2, 4, 1, 6}},    // numeric: 2 before 10
      {"RecordType;LinkName;Path", {5, 3, 6, 4, 2, 1}},
      {"Priority;RecordType", {3, 5, 4, 2, 6, 1}},
      {" linkname ; path ", {5, 2, 4, 3, 6, 1}},
  };
  // One view is reused, so each setOrder replaces the previous order rather than adding to it.
  View view(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.toStdString());
    QString error;
    ASSERT_TRUE(view.setOrder(c.order, &error)) << error.toStdString();
    EXPECT_EQ(visibleIds(view), c.expected);
  }
}

// An order is checked as a whole. An unknown name, an empty part between semicolons, or one bad
// name after a good one all fail with an error, and the earlier "Priority" order and its rows stay
// as they were.
TEST_F(TableViewTest, RefusesUnknownOrderFieldAndKeepsTheOldOrder) {
  View view(table);
  ASSERT_TRUE(view.setOrder("Priority"));
  for (const QString& bad : {QString("Nope"), QString("Priority;;Path"), QString("Priority;Nope")}) {
    SCOPED_TRACE(bad.toStdString());
    QString error;
    EXPECT_FALSE(view.setOrder(bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(view.order(), "Priority");
    EXPECT_EQ(visibleIds(view), (Ids{3, 5, 2, 4, 1, 6}));
  }
}

// Filters compare values exactly, with no case folding or trimming. Null and empty text are equal,
// so "''" finds the null LinkName of row 5 and the null Priority of row 3. A numeric field takes
// its value bare or quoted, and spaces around the whole text are ignored.
TEST_F(TableViewTest, FiltersInMemoryWithExactComparison) {
  struct Case {
    QString filter;
    Ids expected;
  };
  const Case cases[] = {
      {"[RecordType] = ' A'", {3, 5, 6}},
      {"[RecordType] = ' a'", {}},  // case-sensitive
      {"[RecordType] = 'A'", {}},   // the leading space matters
      {"[LinkName] = 'O''Brien'", {3, 6}},
      {filterText({{"RecordType", " A"}, {"LinkName", "O'Brien"}}), {3, 6}},
      {"[LinkName] = ''", {5}},  // null equals empty text
      {"[Priority] = 2", {2, 4}},
      {"[Priority] = '10'", {1, 6}},
      {"[Priority] = ''", {3}},
      {"[RecordType] = ' A' AND [Priority] = 10", {6}},
      {"  [ID] = 4  ", {4}},
  };
  // Each setFilter replaces the one before, so every case runs against all six rows; recordCount
  // must agree with the rows the view walks.
  View view(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.toStdString());
    QString error;
    ASSERT_TRUE(view.setFilter(c.filter, &error)) << error.toStdString();
    EXPECT_EQ(visibleIds(view), c.expected);
    EXPECT_EQ(view.recordCount(), int(c.expected.size()));
  }
}

// filterText joins its pairs with " AND ", quotes each value and doubles every quote inside it: a
// value of two quotes becomes four, and with the outer pair that makes six.
TEST_F(TableViewTest, FilterTextDoublesQuotes) {
  EXPECT_EQ(filterText({{"RecordType", " A"}, {"LinkName", "O'Brien"}}),
            "[RecordType] = ' A' AND [LinkName] = 'O''Brien'");
  EXPECT_EQ(filterText({{"LinkName", "''"}}), "[LinkName] = ''''''");
}

TEST_F(TableViewTest, RefusesMalformedFiltersAndKeepsThePreviousOne) {
  View view(table);
  // Every refused filter below must leave this one in force, both its text and its rows 3, 5, 6;
  // clearFilter at the end then brings back all six rows.
  ASSERT_TRUE(view.setFilter("[RecordType] = ' A'"));
  const QString malformed[] = {
      "[Nope] = 'x'",                          // unknown field
      "[LinkName] = 'x",                       // unterminated quote
      "LinkName = 'x'",                        // no brackets
      "[LinkName 'x'",                         // no closing bracket
      "[LinkName] 'x'",                        // no =
      "[LinkName] = x",                        // bare value for a text field
      "[LinkName] = 'a''",                     // doubled quote eats the closing one
      "[Priority] = 'abc'",                    // not a number
      "[Priority] = 1.5",                      // not a whole number
      "[Priority] = 99999999999",              // out of range for Int32
      "[LinkName] = 'a' OR [Path] = 'b'",      // only AND joins
      "[LinkName] = 'a' AND",                  // nothing after AND
      "[LinkName] = 'a'[Path] = 'b'",          // no AND at all
      "[LinkName] = 'a' AND [Path] = 'b' x",   // trailing junk
      "[LinkName] =",                          // no value
  };
  for (const QString& bad : malformed) {
    SCOPED_TRACE(bad.toStdString());
    QString error;
    EXPECT_FALSE(view.setFilter(bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(view.filter(), "[RecordType] = ' A'");
    EXPECT_EQ(visibleIds(view), (Ids{3, 5, 6}));
  }
  view.clearFilter();
  EXPECT_EQ(view.recordCount(), 6);
}

// Each case uses a new view with its own order and filter and parks the cursor on the last row
// first. A failed locate must leave the cursor there, and a hit must land on the first match in
// the view's order, not the lowest ID. With order RecordType (3, 5, 6, 4, 2, 1) the "Amy" rows are
// 4 and 2, so 4 is found.
TEST_F(TableViewTest, LocatesTheFirstMatchInViewOrderOrStaysPut) {
  struct Case {
    const char* what;
    QString order;
    QString filter;
    QString fields;
    QVariantList values;
    qint64 expected;  // 0: not found
  };
  // With order Priority (3, 5, 2, 4, 1, 6) the text "2" matches rows 2 and 4 and finds 2 first.
  // Fields that are not the order still work: row 6 is the only " A" row with Priority 10. Fewer
  // values than fields, an unknown field and a value that cannot be a number all count as misses.
  const Case cases[] = {
      {"first match by ID", "", "", "LinkName", {"Amy"}, 2},
      {"first match in the view's order", "RecordType", "", "LinkName", {"Amy"}, 4},
      {"order prefix, ties", "LinkName", "", "LinkName", {"O'Brien"}, 3},
      {"two fields on an order prefix", "LinkName;Path", "", "LinkName;Path", {"O'Brien", "p6"}, 6},
      {"two fields, not the order", "Path", "", "RecordType;Priority", {" A", 10}, 6},
      {"ID", "", "", "ID", {4}, 4},
      {"number given as text", "Priority", "", "Priority", {"2"}, 2},
      {"empty text finds null", "", "", "LinkName", {""}, 5},
      {"null finds null", "Path", "", "Priority", {QVariant()}, 3},
      {"case-sensitive miss", "", "", "LinkName", {"amy"}, 0},
      {"prefix miss", "LinkName", "", "LinkName", {"Bob"}, 0},
      {"not a number", "", "", "Priority", {"abc"}, 0},
      {"unknown field", "", "", "Nope", {"x"}, 0},
      {"fewer values than fields", "", "", "LinkName;Path", {"Amy"}, 0},
      {"hidden by the filter", "", "[RecordType] = ' A'", "LinkName", {"Amy"}, 0},
      {"visible under the filter", "", "[RecordType] = ' A'", "Path", {"p3"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View view(table);
    ASSERT_TRUE(view.setOrder(c.order));
    ASSERT_TRUE(view.setFilter(c.filter));
    view.last();
    const qint64 before = view.currentId();
    // An empty view would report 0 here, which could not show the cursor staying put, so every
    // case needs at least one visible row.
    ASSERT_NE(before, 0);
    const bool found = view.locate(c.fields, c.values);
    EXPECT_EQ(found, c.expected != 0);
    EXPECT_EQ(view.currentId(), found ? c.expected : before);
  }
}

// bof and eof behave as flags. A new view starts on its first row with bof set, and last() sets
// eof. A move past either end keeps the row and sets the flag, and moving back from the end clears
// eof.
TEST_F(TableViewTest, WalksForwardAndBackward) {
  View view(table);
  ASSERT_TRUE(view.setOrder("RecordType"));
  EXPECT_TRUE(view.bof());  // a new view starts on its first row
  EXPECT_EQ(view.currentId(), 3);

  Ids backward;
  // bof turns true only when prior() is called on the first row, so row 3 is still pushed before
  // the loop stops; the walk gives 1, 2, 4, 6, 5, 3 and leaves the cursor on 3.
  for (view.last(); !view.bof(); view.prior()) backward.push_back(view.currentId());
  EXPECT_EQ(backward, (Ids{1, 2, 4, 6, 5, 3}));  // bof comes from moving before the first
  EXPECT_EQ(view.currentId(), 3);

  view.last();
  EXPECT_TRUE(view.eof());
  view.next();  // stays on the last row
  EXPECT_TRUE(view.eof());
  EXPECT_EQ(view.currentId(), 1);
  view.prior();
  EXPECT_FALSE(view.eof());
  EXPECT_EQ(view.currentId(), 2);
}

// Field names match regardless of case. A null Priority reads as isNull, integer 0 and an invalid
// QVariant, and ID reads like any other field.
TEST_F(TableViewTest, ReadsFieldsOfTheCurrentRow) {
  View view(table);
  ASSERT_TRUE(view.locate("ID", {3}));
  EXPECT_EQ(view.text("LinkName"), "O'Brien");
  EXPECT_EQ(view.value("linkname").toString(), "O'Brien");
  EXPECT_TRUE(view.isNull("Priority"));
  EXPECT_EQ(view.integer("Priority"), 0);
  EXPECT_FALSE(view.value("Priority").isValid());
  ASSERT_TRUE(view.locate("ID", {6}));
  EXPECT_EQ(view.integer("Priority"), 10);
  EXPECT_EQ(view.integer("ID"), 6);
  EXPECT_FALSE(view.isNull("Priority"));
  // Unknown fields read as null and say why.
  EXPECT_FALSE(view.value("Nope").isValid());
  EXPECT_TRUE(view.isNull("Nope"));
  EXPECT_TRUE(view.lastError().contains("Nope"));
}

// With order RecordType the rows are 3, 5, 6, 4, 2, 1, and removing 6 moves to the next row, 4.
// Row 1, reached by locate, is last, but eof is not yet set; removing it moves back to 2, now
// last, and sets eof.
TEST_F(TableViewTest, DeleteMovesToTheNextRowOrThePreviousAtTheEnd) {
  View view(table);
  ASSERT_TRUE(view.setOrder("RecordType"));  // 3 5 6 4 2 1
  ASSERT_TRUE(view.locate("ID", {6}));
  ASSERT_TRUE(view.remove());
  EXPECT_EQ(view.currentId(), 4);  // the next one
  EXPECT_FALSE(view.eof());

  ASSERT_TRUE(view.locate("ID", {1}));  // the last row, not at eof yet
  ASSERT_FALSE(view.eof());
  ASSERT_TRUE(view.remove());
  EXPECT_EQ(view.currentId(), 2);  // the new last one
  EXPECT_TRUE(view.eof());
  EXPECT_EQ(visibleIds(view), (Ids{3, 5, 4, 2}));
  EXPECT_EQ(table.rowCount(), 4);
}

// Each remove moves on to the next visible row, so the loop never calls next(). eof ends the loop
// once no visible row is left, and the limit of 10 bounds it if eof never comes. The emptied view
// reports bof as well, and clearFilter shows that only the " A" rows 3, 5, 6 were removed.
TEST_F(TableViewTest, DeleteLoopRemovesOnlyVisibleRows) {
  View view(table);
  ASSERT_TRUE(view.setFilter("[RecordType] = ' A'"));
  int deleted = 0;
  for (view.first(); !view.eof() && deleted < 10;) {
    ASSERT_TRUE(view.remove());
    ++deleted;
  }
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(view.recordCount(), 0);
  EXPECT_TRUE(view.bof());
  view.clearFilter();
  EXPECT_EQ(visibleIds(view), (Ids{1, 2, 4}));
}

// Posting re-checks the row against the filter, so row 5, changed to " M", leaves the view but
// stays in the table. With order Path the filter still shows 3 (p3) and 6 (p6); changing 3 to p9
// moves it after 6, and the cursor follows it.
TEST_F(TableViewTest, PostedRowThatLeavesTheFilterDisappearsFromTheView) {
  View view(table);
  ASSERT_TRUE(view.setFilter("[RecordType] = ' A'"));  // 3 5 6
  ASSERT_TRUE(view.locate("ID", {5}));
  ASSERT_TRUE(view.edit());
  ASSERT_TRUE(view.setValue("RecordType", " M"));
  ASSERT_TRUE(view.post());
  EXPECT_EQ(visibleIds(view), (Ids{3, 6}));
  EXPECT_EQ(table.rowCount(), 6);

  // A row that stays visible keeps the cursor, at its new place in the order.
  ASSERT_TRUE(view.setOrder("Path"));
  ASSERT_TRUE(view.locate("ID", {3}));
  ASSERT_TRUE(view.edit());
  ASSERT_TRUE(view.setValue("Path", "p9"));
  ASSERT_TRUE(view.post());
  EXPECT_EQ(view.currentId(), 3);
  view.prior();
  EXPECT_EQ(view.currentId(), 6);
}

// The row added through the view takes the next ID, 7, and becomes current. In LinkName order the
// rows are 5 (null), 2, 4 (Amy), 7 (Bob), 3, 6 (O'Brien), 1, so prior lands on 4 and two next
// calls land on 3.
TEST_F(TableViewTest, AppendedRowIsCurrentWhenVisible) {
  View view(table);
  ASSERT_TRUE(view.setOrder("LinkName"));
  const qint64 id = addRow(view, {{"LinkName", "Bob"}, {"RecordType", " A"}});
  EXPECT_EQ(id, 7);
  view.prior();
  EXPECT_EQ(view.currentId(), 4);  // the last "Amy"
  view.next();
  view.next();
  EXPECT_EQ(view.currentId(), 3);  // the first "O'Brien"
}

// setValue and post need edit or insert state, and in edit state an unknown field, the ID and
// non-numeric text for Priority are each refused. A view on an unopened table is at both bof and
// eof with currentId 0, moves do nothing, and every change or locate fails; opening the empty file
// still leaves no row to edit or remove.
TEST_F(TableViewTest, MisuseIsRefusedWithoutHarm) {
  View view(table);
  QString error;
  EXPECT_FALSE(view.setValue("LinkName", "x", &error));  // Browse state
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(view.post(&error));
  ASSERT_TRUE(view.edit());
  EXPECT_FALSE(view.setValue("Nope", "x", &error));
  EXPECT_FALSE(view.setValue("ID", 99, &error));  // a stored row keeps its ID
  EXPECT_FALSE(view.setValue("Priority", "ten", &error));
  view.cancel();

  Table empty(test::linkSchema());
  View unopened(empty);
  EXPECT_TRUE(unopened.eof());
  EXPECT_TRUE(unopened.bof());
  unopened.next();
  unopened.prior();
  unopened.last();
  EXPECT_EQ(unopened.recordCount(), 0);
  EXPECT_EQ(unopened.currentId(), 0);
  EXPECT_FALSE(unopened.value("LinkName").isValid());
  EXPECT_FALSE(unopened.append());
  EXPECT_FALSE(unopened.edit());
  EXPECT_FALSE(unopened.remove(&error));
  EXPECT_FALSE(unopened.locate("ID", {1}));

  ASSERT_TRUE(empty.open(root.file("Empty.cds"), &error)) << error.toStdString();
  EXPECT_TRUE(unopened.eof());
  EXPECT_FALSE(unopened.remove(&error));
  EXPECT_FALSE(unopened.edit());

  // A view that outlives its table answers safely.
  auto shortLived = std::make_unique<Table>(test::linkSchema());
  ASSERT_TRUE(shortLived->open(root.file("Short.cds")));
  View orphan(*shortLived);
  addRow(orphan, {{"LinkName", "x"}});
  shortLived.reset();
  // Once its table is destroyed, the view's table() is null; it reports no rows and refuses
  // appends, orders and reads.
  EXPECT_EQ(orphan.table(), nullptr);
  EXPECT_EQ(orphan.recordCount(), 0);
  EXPECT_FALSE(orphan.append());
  EXPECT_FALSE(orphan.setOrder("LinkName"));
  EXPECT_FALSE(orphan.value("LinkName").isValid());
}

// Moving while a row is being edited posts the change first and returns the view to Browse;
// locating row 2 again shows the posted Path.
TEST_F(TableViewTest, MovingPostsAPendingChange) {
  View view(table);
  ASSERT_TRUE(view.locate("ID", {2}));
  ASSERT_TRUE(view.edit());
  ASSERT_TRUE(view.setValue("Path", "moved"));
  view.next();
  EXPECT_EQ(view.state(), View::State::Browse);
  EXPECT_EQ(view.currentId(), 3);
  ASSERT_TRUE(view.locate("ID", {2}));
  EXPECT_EQ(view.text("Path"), "moved");
}

// Views on one table keep separate orders, filters and cursors, yet each sees rows changed through
// the other.
TEST_F(TableViewTest, ViewsHaveTheirOwnCursorsAndSeeEachOthersChanges) {
  View a(table), b(table);
  ASSERT_TRUE(a.setOrder("LinkName"));
  ASSERT_TRUE(b.setFilter("[RecordType] = ' A'"));  // 3 5 6
  ASSERT_TRUE(b.locate("ID", {6}));
  a.first();
  EXPECT_EQ(a.currentId(), 5);
  EXPECT_EQ(b.currentId(), 6);

  // b's current row is deleted through a: b moves on and stays usable.
  ASSERT_TRUE(a.locate("ID", {6}));
  ASSERT_TRUE(a.remove());
  EXPECT_EQ(b.recordCount(), 2);
  EXPECT_EQ(b.currentId(), 5);  // 6 was the last visible row: back to the previous
  EXPECT_EQ(b.text("Path"), "p5");

  // A row appended through a appears in b when it passes b's filter.
  addRow(a, {{"RecordType", " A"}, {"LinkName", "New"}});
  // The appended rows get IDs 7 and 8. Only 7 passes b's filter, and b's cursor stays on 5.
  addRow(a, {{"RecordType", "ZZ"}, {"LinkName", "Other"}});
  EXPECT_EQ(b.currentId(), 5);
  EXPECT_EQ(visibleIds(b), (Ids{3, 5, 7}));

  // b edits a row that a deletes before b posts.
  ASSERT_TRUE(b.locate("ID", {3}));
  ASSERT_TRUE(b.edit());
  ASSERT_TRUE(b.setValue("Path", "late"));
  ASSERT_TRUE(a.locate("ID", {3}));
  ASSERT_TRUE(a.remove());
  QString error;
  // The row b was editing is gone, so the post fails with an error; cancel leaves the remaining "
  // A" rows 5 and 7.
  EXPECT_FALSE(b.post(&error));
  EXPECT_FALSE(error.isEmpty());
  b.cancel();
  EXPECT_EQ(visibleIds(b), (Ids{5, 7}));
}

// Views patch their sorted lists after each change; this compares them with
// freshly built views after many random changes, read after every change and
// read only once after a long run.
TEST_F(TableViewTest, PatchedViewsMatchFreshlyBuiltOnes) {
  // writer makes every change; ordered (no filter) and filtered (" A" rows by LinkName) only
  // watch, so their lists change only through patching.
  View writer(table);
  View ordered(table), filtered(table);
  ASSERT_TRUE(ordered.setOrder("Priority;LinkName"));
  ASSERT_TRUE(filtered.setOrder("LinkName"));
  ASSERT_TRUE(filtered.setFilter("[RecordType] = ' A'"));
  // A fixed seed makes each run apply the same changes, so a failure repeats.
  std::mt19937 rng(12345);
  const QString types[] = {" A", " M", "DA"};
  const QString names[] = {"Amy", "Bob", "", "O'Brien", "Zed"};

  // Returns the ID of the row changed or deleted, 0 for an append.
  auto randomChange = [&]() -> qint64 {
    const int what = int(rng() % 3);
    if (what == 0 || table.rowCount() < 3) {
      addRow(writer, {{"RecordType", types[rng() % 3]}, {"LinkName", names[rng() % 5]}, {"Priority", int(rng() % 4)}});
      return 0;
    }
    const qint64 id = table.rowAt(int(rng() % unsigned(table.rowCount()))).id();
    EXPECT_TRUE(writer.locate("ID", {id}));
    if (what == 1) {
      EXPECT_TRUE(writer.edit());
      EXPECT_TRUE(writer.setValue("LinkName", names[rng() % 5]));
      EXPECT_TRUE(writer.setValue("RecordType", types[rng() % 3]));
      EXPECT_TRUE(writer.post());
    } else {
      EXPECT_TRUE(writer.remove());
    }
    return id;
  };
  // A new view with the same order and filter is built from the table as it stands. The patched
  // view must list the same IDs, and its current row, if any, must still be one it can locate.
  auto expectSameAsFresh = [&](View& v) {
    View fresh(table);
    ASSERT_TRUE(fresh.setOrder(v.order()));
    ASSERT_TRUE(fresh.setFilter(v.filter()));
    const qint64 current = v.currentId();
    EXPECT_EQ(visibleIds(v), visibleIds(fresh));
    if (current != 0) {
      EXPECT_TRUE(v.locate("ID", {current}));
    }
  };

  // One bulk scope holds all 3300 changes, and every view is read before commit() at the end.
  auto bulk = table.bulk();
  for (int i = 0; i < 300; ++i) {
    // Other views stay on their row unless that very row changes.
    ASSERT_TRUE(ordered.locate("ID", {table.rowAt(int(rng() % unsigned(table.rowCount()))).id()}));
    const qint64 kept = ordered.currentId();
    // An append returns 0, which never equals kept, so ordered's cursor is checked after every
    // append and after any edit or delete of another row.
    if (randomChange() != kept) {
      EXPECT_EQ(ordered.currentId(), kept);
    }
    // ordered has no filter, so its count must equal the table's after every change.
    ASSERT_EQ(ordered.recordCount(), table.rowCount());
    const qint64 current = filtered.currentId();
    if (current != 0) {
      // The cursor is still on a row that passes the filter.
      EXPECT_EQ(filtered.text("RecordType"), " A");
    }
    // Full comparisons run at i = 0, 50, ..., 250, six in all.
    if (i % 50 == 0) {
      expectSameAsFresh(ordered);
      expectSameAsFresh(filtered);
    }
  }
  // These changes pile up with no reads in between, so the final comparison checks many patches
  // applied before either view is read again.
  for (int i = 0; i < 3000; ++i) randomChange();  // unread
  expectSameAsFresh(ordered);
  expectSameAsFresh(filtered);
  ASSERT_TRUE(bulk.commit());
}

// onNewRecord runs when append() starts a row, so its setValue calls fill defaults that the caller
// can still overwrite. A second Table opened on the same file finds the posted row with those
// defaults.
TEST_F(TableViewTest, NewRecordEventSetsDefaults) {
  table.onNewRecord = [](View& v) {
    v.setValue("RecordType", " A");
    v.setValue("Priority", 5);
  };
  View view(table);
  ASSERT_TRUE(view.append());
  EXPECT_EQ(view.state(), View::State::Insert);
  EXPECT_EQ(view.text("RecordType"), " A");
  ASSERT_TRUE(view.setValue("LinkName", "Defaults"));
  ASSERT_TRUE(view.post());

  Table reader(test::linkSchema());
  ASSERT_TRUE(reader.open(table.fileName()));
  ASSERT_TRUE(reader.view().locate("LinkName", {"Defaults"}));
  EXPECT_EQ(reader.view().text("RecordType"), " A");
  EXPECT_EQ(reader.view().integer("Priority"), 5);
}

// onBeforePost refuses a post by returning false with a veto text, or adjusts values and returns
// true. The first post lacks LinkName, so the veto text becomes post's error, the row stays in
// Insert, and neither the row count nor the file bytes change.
TEST_F(TableViewTest, BeforePostCanVetoOrAdjust) {
  table.onBeforePost = [](View& v, QString* veto) {
    if (v.isNull("LinkName")) {
      *veto = "a link needs a name";
      return false;
    }
    if (v.isNull("Path")) v.setValue("Path", "default/path");
    return true;
  };
  const QByteArray before = test::fileBytes(table.fileName());
  View view(table);
  ASSERT_TRUE(view.append());
  ASSERT_TRUE(view.setValue("RecordType", " A"));
  QString error;
  EXPECT_FALSE(view.post(&error));
  EXPECT_EQ(error, "a link needs a name");
  EXPECT_EQ(view.state(), View::State::Insert);  // still editable
  EXPECT_EQ(table.rowCount(), 6);
  EXPECT_EQ(test::fileBytes(table.fileName()), before);

  ASSERT_TRUE(view.setValue("LinkName", "Named"));
  ASSERT_TRUE(view.post(&error)) << error.toStdString();
  // The hook filled the null Path before the row was stored.
  EXPECT_EQ(view.text("Path"), "default/path");
  EXPECT_EQ(table.rowCount(), 7);

  // A veto on edit leaves the stored row as it was.
  ASSERT_TRUE(view.edit());
  ASSERT_TRUE(view.setValue("LinkName", QVariant()));
  EXPECT_FALSE(view.post());
  view.cancel();
  EXPECT_EQ(view.text("LinkName"), "Named");
}

}  // namespace
}  // namespace lv::dataset
