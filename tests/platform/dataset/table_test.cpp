// Tables and their files: round trips, IDs, write-through, file checks,
// foreign files, copies and failed writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/dataset/table.h"
#include "tests/platform/dataset/dataset_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::dataset {
namespace {

using test::addRow;
using test::dump;
using test::fileBytes;
using test::rawExec;
using test::rawQuery;
using test::Values;

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600

// Keeps all of 07777, the permission bits plus setuid, setgid and sticky, so a stray special bit
// fails the 0600 checks; 0 when stat fails, so a missing file never passes them.
mode_t fileMode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Makes a table file with `rows` catalog-like rows.
void makeLinkFile(const QString& path, int rows) {
  // The rows are added inside one bulk and written by its single commit. Each Path carries 80
  // padding characters, so 300 rows give a file of many 4096-byte blocks, which the damaged-file
  // cases need. ASSERT here returns only from this helper.
  Table t(test::linkSchema());
  QString error;
  ASSERT_TRUE(t.open(path, &error)) << error.toStdString();
  auto bulk = t.bulk();
  for (int i = 0; i < rows; ++i)
    addRow(t.view(), {{"RecordType", " A"},
                      {"LinkName", QString("Name %1").arg(i)},
                      {"Path", QString("/photos/%1/%2").arg(i).arg(QString(80, u'x'))},
                      {"Priority", i}});
  ASSERT_TRUE(bulk.commit(&error)) << error.toStdString();
}

using TableFileTest = lv::test::RootTest;

TEST_F(TableFileTest, RoundTripsEveryFieldTypeThroughReopen) {
  const QString path = root.file("Types.cds");
  // Values at the edges of each type: the smallest Int16, the largest Int32 and Int64, a Memo
  // longer than any Text width, and false rather than null.
  const Values full{{"Name", "abc" + kGrin + "x"},  // cut to 4 code points: "abc" + grin
                    {"Notes", QString(3000, u'n') + kGrin},
                    {"Small", -32768},
                    {"Medium", 2147483647},
                    {"Big", Q_INT64_C(9223372036854775807)},
                    {"Flag", false}};
  // Empty text, zeros and true, to tell stored zeros and empty text apart from null.
  const Values zeros{{"Name", ""}, {"Small", 0}, {"Medium", 0}, {"Big", 0}, {"Flag", true}};
  // No field is set, so every field of the third row must stay null.
  const Values nulls{};
  {
    Table t(test::allTypesSchema());
    ASSERT_TRUE(t.open(path));
    // A new file starts IDs at 1 and hands them out in append order, so the three rows are 1, 2
    // and 3.
    ASSERT_EQ(addRow(t.view(), full), 1);
    ASSERT_EQ(addRow(t.view(), zeros), 2);
    ASSERT_EQ(addRow(t.view(), nulls), 3);
  }
  Table t(test::allTypesSchema());
  QString error;
  // The checks below read a reopened table, so every value has made the full trip through the
  // file.
  ASSERT_TRUE(t.open(path, &error)) << error.toStdString();
  View& v = t.view();
  ASSERT_EQ(t.rowCount(), 3);

  ASSERT_TRUE(v.locate("ID", {1}));
  EXPECT_EQ(v.text("Name"), "abc" + kGrin);
  EXPECT_EQ(v.text("Notes"), QString(3000, u'n') + kGrin);
  EXPECT_EQ(v.value("Small"), QVariant(-32768));
  EXPECT_EQ(v.integer("Medium"), 2147483647);
  EXPECT_EQ(v.integer("Big"), Q_INT64_C(9223372036854775807));
  EXPECT_FALSE(v.isNull("Flag"));
  EXPECT_FALSE(v.boolean("Flag"));
  EXPECT_EQ(v.value("Flag"), QVariant(false));

  ASSERT_TRUE(v.locate("ID", {2}));
  EXPECT_TRUE(v.isNull("Name"));  // empty text is stored as null
  EXPECT_EQ(v.text("Name"), QString());
  for (const char* f : {"Small", "Medium", "Big"}) {
    EXPECT_FALSE(v.isNull(f)) << f;  // 0 is not null
    EXPECT_EQ(v.integer(f), 0) << f;
  }
  EXPECT_TRUE(v.boolean("Flag"));

  ASSERT_TRUE(v.locate("ID", {3}));
  for (const char* f : {"Name", "Notes", "Small", "Medium", "Big", "Flag"}) {
    EXPECT_TRUE(v.isNull(f)) << f;  // "not set" differs from false and 0
    EXPECT_FALSE(v.value(f).isValid()) << f;
  }
  // In the file, empty text is NULL too.
  EXPECT_EQ(rawQuery(path, "SELECT Name IS NULL FROM rows WHERE ID = 2"), QVariant(qlonglong(1)));
}

// fits must be true exactly when the text would be stored unchanged, so it is compared with input
// == stored for each case.
TEST_F(TableFileTest, CutsTooLongTextAtCodePointsAndRefusesBadNumbers) {
  Table t(test::allTypesSchema());
  ASSERT_TRUE(t.open(root.file("Cut.cds")));
  View& v = t.view();
  struct Case {
    QString input;
    QString stored;
  };
  const Case cases[] = {
      {"abcdef", "abcd"},
      {"abc" + kGrin, "abc" + kGrin},       // exactly four code points
      {"abcd" + kGrin, "abcd"},             // the pair is dropped whole
      {kGrin + kGrin + kGrin + kGrin + kGrin, kGrin + kGrin + kGrin + kGrin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.toStdString());
    EXPECT_EQ(t.fits("Name", c.input), c.input == c.stored);
    const qint64 id = addRow(v, {{"Name", c.input}});
    // A separate reader opened per case shows the cut value is what reached the file, not only
    // what is held in memory.
    Table reader(test::allTypesSchema());
    ASSERT_TRUE(reader.open(t.fileName()));
    ASSERT_TRUE(reader.view().locate("ID", {id}));
    EXPECT_EQ(reader.view().text("Name"), c.stored);
  }

  struct Bad {
    const char* field;
    QVariant value;
  };
  // One past each end of Int16 (range -32768 to 32767), one past Int32, text that is not wholly a
  // number, a fraction, and flag values other than a plain boolean.
  const Bad refused[] = {{"Small", 32768}, {"Small", -32769}, {"Medium", Q_INT64_C(2147483648)},
                         {"Big", "12abc"}, {"Big", 1.5},      {"Flag", 2},
                         {"Flag", "maybe"}};
  // All refused values go to one appended row; each refusal must name its field and leave it null.
  // The cancel that follows discards the row, so nothing is posted.
  ASSERT_TRUE(v.append());
  for (const Bad& b : refused) {
    SCOPED_TRACE(b.field);
    QString error;
    EXPECT_FALSE(v.setValue(b.field, b.value, &error));
    EXPECT_TRUE(error.contains(b.field)) << error.toStdString();
    EXPECT_TRUE(v.isNull(b.field));
  }
  v.cancel();
}

// addRow leaves the cursor on the posted row, so each remove deletes the newest row. IDs run 1, 2,
// 3, then 4 after 3 is deleted, 5 after reopening, and 6 after removeAll and another reopen: the
// counter survives deletes, reopening and emptying the table.
TEST_F(TableFileTest, NeverReusesAutoIncIds) {
  const QString path = root.file("Ids.cds");
  {
    Table t(test::linkSchema());
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(addRow(t.view(), {{"LinkName", "a"}}), 1);
    EXPECT_EQ(addRow(t.view(), {{"LinkName", "b"}}), 2);
    EXPECT_EQ(addRow(t.view(), {{"LinkName", "c"}}), 3);
    ASSERT_TRUE(t.view().remove());  // the highest
    EXPECT_EQ(addRow(t.view(), {{"LinkName", "d"}}), 4);
    ASSERT_TRUE(t.view().remove());
  }
  Table t(test::linkSchema());
  ASSERT_TRUE(t.open(path));
  EXPECT_EQ(addRow(t.view(), {{"LinkName", "e"}}), 5);
  ASSERT_TRUE(t.removeAll());
  t.close();
  ASSERT_TRUE(t.open(path));
  EXPECT_EQ(t.rowCount(), 0);
  EXPECT_EQ(addRow(t.view(), {{"LinkName", "f"}}), 6);
}

// The account layout has no AutoInc field, yet each row still gets a nonzero ID distinct from the
// others, and that ID stays the same through a reload and when another table reads the same file.
TEST_F(TableFileTest, RowsWithoutAnIdKeepTheirIdentity) {
  const QString path = root.file("Accounts.cds");
  Table t(test::accountSchema());
  ASSERT_TRUE(t.open(path));
  const qint64 home = addRow(t.view(), {{"Account", "home"}, {"Server", "mail.example"}, {"Port", 993}});
  const qint64 work = addRow(t.view(), {{"Account", "work"}, {"Port", 143}});
  EXPECT_NE(home, 0);
  EXPECT_NE(work, 0);
  EXPECT_NE(home, work);

  View byName(t);
  ASSERT_TRUE(byName.setOrder("Account"));
  ASSERT_TRUE(byName.locate("Account", {"work"}));
  ASSERT_TRUE(t.reload());
  EXPECT_EQ(byName.currentId(), work);  // the cursor follows the row through a reload
  ASSERT_TRUE(byName.edit());
  ASSERT_TRUE(byName.setValue("Port", 587));
  ASSERT_TRUE(byName.post());

  Table other(test::accountSchema());
  ASSERT_TRUE(other.open(path));
  EXPECT_EQ(dump(other), dump(t));
  ASSERT_TRUE(other.view().locate("Account", {"work"}));
  EXPECT_EQ(other.view().currentId(), work);
  EXPECT_EQ(other.view().integer("Port"), 587);
}

// After each step expectFileMatches reads the file with a second table and compares whole dumps,
// so every append, edit and delete must reach the file without closing the table.
TEST_F(TableFileTest, WritesEveryChangeThroughAtOnce) {
  const QString path = root.file("Through.cds");
  Table t(test::linkSchema());
  ASSERT_TRUE(t.open(path));
  View& v = t.view();
  auto expectFileMatches = [&](const char* step) {
    SCOPED_TRACE(step);
    Table reader(test::linkSchema());
    QString error;
    ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
    EXPECT_EQ(dump(reader), dump(t));
  };
  addRow(v, {{"LinkName", "one"}, {"Priority", 1}});
  addRow(v, {{"LinkName", "two"}, {"Priority", 2}});
  expectFileMatches("after appends");
  ASSERT_TRUE(v.locate("LinkName", {"one"}));
  ASSERT_TRUE(v.edit());
  ASSERT_TRUE(v.setValue("Path", "/new/path"));
  // An invalid QVariant sets the field to null, and that must reach the file too.
  ASSERT_TRUE(v.setValue("Priority", QVariant()));
  ASSERT_TRUE(v.post());
  expectFileMatches("after an edit");
  ASSERT_TRUE(v.remove());
  expectFileMatches("after a delete");
  EXPECT_EQ(t.rowCount(), 1);
}

// Each table keeps its own copy of the rows in memory, so b sees what a writes only once b
// reloads.
TEST_F(TableFileTest, SecondTableSeesChangesOnlyAfterReload) {
  const QString path = root.file("Shared.cds");
  Table a(test::linkSchema()), b(test::linkSchema());
  ASSERT_TRUE(a.open(path));
  addRow(a.view(), {{"LinkName", "first"}});
  addRow(a.view(), {{"LinkName", "second"}});
  ASSERT_TRUE(b.open(path));
  ASSERT_TRUE(b.view().locate("LinkName", {"second"}));

  addRow(a.view(), {{"LinkName", "third"}});
  EXPECT_EQ(b.rowCount(), 2);
  EXPECT_EQ(b.view().recordCount(), 2);
  QString error;
  ASSERT_TRUE(b.reload(&error)) << error.toStdString();
  EXPECT_EQ(b.rowCount(), 3);
  EXPECT_EQ(b.view().text("LinkName"), "second");  // still on the same row
  EXPECT_EQ(dump(b), dump(a));

  // b deletes a row that a still holds: a's edit of it fails instead of
  // silently changing nothing.
  ASSERT_TRUE(b.view().locate("LinkName", {"first"}));
  ASSERT_TRUE(b.view().remove());
  ASSERT_TRUE(a.view().locate("LinkName", {"first"}));
  ASSERT_TRUE(a.view().edit());
  ASSERT_TRUE(a.view().setValue("Priority", 7));
  // The row is gone from the file, so the post is refused with an error naming the file rather
  // than updating nothing.
  EXPECT_FALSE(a.view().post(&error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
  a.view().cancel();
  ASSERT_TRUE(a.reload());
  EXPECT_EQ(dump(a), dump(b));
}

TEST_F(TableFileTest, CreatesPrivateFilesAndJournals) {
  // With umask 0 a 0600 mode can only come from the table choosing it; the old umask is put back
  // before any ASSERT can leave the test.
  const mode_t old = ::umask(0);
  const QString path = root.file("Private.cds");
  Table t(test::linkSchema());
  const bool opened = t.open(path);
  ::umask(old);
  ASSERT_TRUE(opened);
  EXPECT_EQ(fileMode(path), mode_t(0600));

  // While a bulk is open the journal file exists and must be private too; after commit it is
  // removed, matching journal mode "delete".
  auto bulk = t.bulk();
  addRow(t.view(), {{"LinkName", "x"}});
  ASSERT_TRUE(QFile::exists(path + "-journal"));
  EXPECT_EQ(fileMode(path + "-journal"), mode_t(0600));
  ASSERT_TRUE(bulk.commit());
  EXPECT_FALSE(QFile::exists(path + "-journal"));
  EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), QVariant(QString("delete")));
}

TEST_F(TableFileTest, OpenFailsForAMissingFolder) {
  Table t(test::linkSchema());
  QString error;
  EXPECT_FALSE(t.open(root.file("missing/Links.cds"), &error));
  EXPECT_TRUE(error.contains(root.file("missing/Links.cds"))) << error.toStdString();
  EXPECT_FALSE(t.isOpen());
}

// Files that are not exactly ours, made by other means.
struct BadFile {
  // A label for SCOPED_TRACE and the step that writes the bad file at a given path.
  const char* what;
  std::function<void(const QString& path)> make;
};

// Definitions of the link layout's first four columns; the cases below add Priority with another
// type, drop it, drop STRICT or rename the table.
const QString kForeignColumns =
    "\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"RecordType\" TEXT, \"LinkName\" TEXT, \"Path\" TEXT";

// write puts raw bytes in place; ours starts from a valid file and runs SQL on it; raw builds a
// file from SQL alone.
std::vector<BadFile> badFiles() {
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  auto ours = [](const QString& path, const QString& sql) {
    makeLinkFile(path, 3);
    QString error;
    ASSERT_TRUE(rawExec(path, sql, &error)) << error.toStdString();
  };
  auto raw = [](const QString& path, const QString& sql) {
    QString error;
    ASSERT_TRUE(rawExec(path, sql, &error)) << error.toStdString();
  };
  return {
      {"garbage bytes", [=](const QString& p) { write(p, QByteArray("this is not a table\n").repeated(300)); }},
      {"zero bytes", [=](const QString& p) { write(p, QByteArray()); }},
      {"truncated copy",
       [=](const QString& p) {
         makeLinkFile(p, 300);
         const QByteArray full = fileBytes(p);
         // More than four 4096-byte blocks are required, so halving the file removes whole blocks
         // and not only a tail.
         ASSERT_GT(full.size(), 4 * 4096);
         write(p, full.left(full.size() / 2));
       }},
      {"last page cut off",
       [=](const QString& p) {
         makeLinkFile(p, 300);
         const QByteArray full = fileBytes(p);
         write(p, full.left(full.size() - 4096));
       }},
      {"a middle page wiped",
       [=](const QString& p) {
         makeLinkFile(p, 300);
         QByteArray bytes = fileBytes(p);
         ASSERT_GT(bytes.size(), 6 * 4096);
         // Overwrites the fifth 4096-byte block (offset 16384) with a repeated filler byte,
         // keeping the file's length.
         bytes.replace(4 * 4096, 4096, QByteArray(4096, '\x55'));
         write(p, bytes);
       }},
      {"extra column", [=](const QString& p) { ours(p, "ALTER TABLE rows ADD COLUMN Extra TEXT"); }},
      {"extra trigger",
       [=](const QString& p) { ours(p, "CREATE TRIGGER t AFTER INSERT ON rows BEGIN DELETE FROM rows; END"); }},
      {"extra view", [=](const QString& p) { ours(p, "CREATE VIEW v AS SELECT * FROM rows"); }},
      {"extra index", [=](const QString& p) { ours(p, "CREATE INDEX i ON rows(LinkName)"); }},
      {"extra table", [=](const QString& p) { ours(p, "CREATE TABLE other (x INTEGER)"); }},
      {"another table name",
       [=](const QString& p) { raw(p, "CREATE TABLE things (" + kForeignColumns + ", \"Priority\" INTEGER) STRICT"); }},
      {"another column type",
       [=](const QString& p) { raw(p, "CREATE TABLE rows (" + kForeignColumns + ", \"Priority\" TEXT) STRICT"); }},
      {"not strict",
       [=](const QString& p) { raw(p, "CREATE TABLE rows (" + kForeignColumns + ", \"Priority\" INTEGER)"); }},
      {"missing column", [=](const QString& p) { raw(p, "CREATE TABLE rows (" + kForeignColumns + ") STRICT"); }},
  };
}

// For each bad file both open and loadForeign must refuse with an error naming the path, leave its
// bytes unchanged and create no journal or WAL file next to it.
TEST_F(TableFileTest, RefusesDamagedOrForeignFilesAndLeavesThemAlone) {
  for (const BadFile& bad : badFiles()) {
    SCOPED_TRACE(bad.what);
    // Spaces become underscores in the file name, e.g. "extra column" gives bad/extra_column.cds.
    const QString path = root.file(QString("bad/%1.cds").arg(QString(bad.what).replace(' ', '_')));
    QDir().mkpath(QFileInfo(path).absolutePath());
    bad.make(path);
    const QByteArray before = fileBytes(path);
    ASSERT_TRUE(QFile::exists(path));

    Table t(test::linkSchema());
    QString error;
    EXPECT_FALSE(t.open(path, &error));
    EXPECT_FALSE(t.isOpen());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), before);

    error.clear();
    EXPECT_EQ(Table::loadForeign(path, test::linkSchema(), &error), nullptr);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    EXPECT_FALSE(QFile::exists(path + "-wal"));
  }
}

TEST_F(TableFileTest, ForeignLoadReadsWithoutWritingEvenFromOddPaths) {
  // The folder and file names hold spaces, ?, #, % and non-ASCII letters.
  const QString path = root.file(QString::fromUtf8("odd ?#% d\xC3\xA9j\xC3\xA0/backup #1 100%.cds"));
  QDir().mkpath(QFileInfo(path).absolutePath());
  makeLinkFile(path, 20);
  Table original(test::linkSchema());
  ASSERT_TRUE(original.open(path));
  const QStringList rows = dump(original);
  original.close();
  const QByteArray before = fileBytes(path);

  QString error;
  std::unique_ptr<Table> loaded = Table::loadForeign(path, test::linkSchema(), &error);
  ASSERT_NE(loaded, nullptr) << error.toStdString();
  EXPECT_TRUE(loaded->isOpen());
  // The loaded table has no file name and must leave nothing behind: afterward the folder holds
  // only the original file.
  EXPECT_TRUE(loaded->fileName().isEmpty());
  EXPECT_EQ(dump(*loaded), rows);
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // A missing file is an error that names it.
  EXPECT_EQ(Table::loadForeign(path + ".missing", test::linkSchema(), &error), nullptr);
  EXPECT_TRUE(error.contains(path + ".missing"));
}

// relax cuts the last 7 characters, " STRICT", from the stored table statement so badly typed
// values can be inserted; tighten then puts STRICT back, so the file looks strict but holds values
// that break it.
TEST_F(TableFileTest, RefusesStoredValuesThatDoNotFitTheirField) {
  // Non-strict copy of our table definition, used to smuggle wrong types in.
  const QString relax =
      "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = substr(sql, 1, length(sql) - 7) "
      "WHERE name = 'rows';";
  const QString tighten =
      "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = sql || ' STRICT' WHERE name = 'rows';";
  struct Case {
    const char* what;
    const char* field;
    QString insert;  // run on a relaxed table
  };
  // RecordType is 2 code points wide, so "AB" plus kGrin is 3 code points and must be refused;
  // 5000000000 is beyond Int32.
  const Case cases[] = {
      {"text in an integer field", "Priority", "INSERT INTO rows (LinkName, Priority) VALUES ('x', 'twelve')"},
      {"blob in a text field", "LinkName", "INSERT INTO rows (LinkName) VALUES (X'4142')"},
      {"too wide text", "LinkName", "INSERT INTO rows (LinkName) VALUES ('" + QString(51, u'w') + "')"},
      {"too wide by code points", "RecordType", "INSERT INTO rows (RecordType) VALUES ('AB" + kGrin + "')"},
      {"out of range", "Priority", "INSERT INTO rows (Priority) VALUES (5000000000)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = root.file(QString("values%1.cds").arg(n++));
    makeLinkFile(path, 2);
    QString error;
    ASSERT_TRUE(rawExec(path, relax, &error)) << error.toStdString();
    ASSERT_TRUE(rawExec(path, c.insert, &error)) << error.toStdString();
    ASSERT_TRUE(rawExec(path, tighten, &error)) << error.toStdString();
    const QByteArray before = fileBytes(path);

    error.clear();
    EXPECT_EQ(Table::loadForeign(path, test::linkSchema(), &error), nullptr);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(c.field)) << error.toStdString();
    Table t(test::linkSchema());
    error.clear();
    EXPECT_FALSE(t.open(path, &error));
    EXPECT_TRUE(error.contains(c.field)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), before);
  }

  // A Flag stored as 2 must be refused on load, not read as true.
  const QString flags = root.file("flags.cds");
  {
    Table t(test::allTypesSchema());
    ASSERT_TRUE(t.open(flags));
    addRow(t.view(), {{"Flag", true}});
  }
  ASSERT_TRUE(rawExec(flags, "UPDATE rows SET Flag = 2"));
  QString error;
  EXPECT_EQ(Table::loadForeign(flags, test::allTypesSchema(), &error), nullptr);
  EXPECT_TRUE(error.contains("Flag")) << error.toStdString();
}

// IDs 1 to 5 are added and 5 is deleted, so the copy must carry the counter at 5 and its next row
// gets 6 although its highest row is 4.
TEST_F(TableFileTest, SavedCopyOpensWithTheSameRowsAndIdCounter) {
  const QString path = root.file("Source.cds");
  const QString copy = root.file("copies/Copy.cds");
  QDir().mkpath(QFileInfo(copy).absolutePath());
  Table t(test::linkSchema());
  ASSERT_TRUE(t.open(path));
  for (int i = 0; i < 5; ++i) addRow(t.view(), {{"LinkName", QString("n%1").arg(i)}, {"Priority", i}});
  ASSERT_TRUE(t.view().locate("ID", {5}));
  ASSERT_TRUE(t.view().remove());  // the counter stays at 5

  QString error;
  ASSERT_TRUE(t.saveCopyTo(copy, &error)) << error.toStdString();
  EXPECT_EQ(fileMode(copy), mode_t(0600));
  EXPECT_EQ(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Copy.cds"});  // no temporary file left
  Table c(test::linkSchema());
  ASSERT_TRUE(c.open(copy, &error)) << error.toStdString();
  EXPECT_EQ(dump(c), dump(t));
  EXPECT_EQ(addRow(c.view(), {{"LinkName", "next"}}), 6);

  // Never over the table's own file.
  const QByteArray own = fileBytes(path);
  // Copying over the table's own file is refused and leaves the file unchanged; a copy into a
  // folder that does not exist also fails.
  EXPECT_FALSE(t.saveCopyTo(path, &error));
  EXPECT_TRUE(error.contains(path));
  EXPECT_EQ(fileBytes(path), own);
  EXPECT_FALSE(t.saveCopyTo(root.file("nowhere/Copy.cds"), &error));
}

// source's saveCopyTo replaces Target.cds while holder has it open. holder's next post must fail
// naming the file and leave its two rows; after a reload it holds source's rows and can write
// again.
TEST_F(TableFileTest, ReplacingAFileStopsItsOtherWritersUntilReload) {
  const QString target = root.file("Target.cds");
  makeLinkFile(target, 2);
  Table holder(test::linkSchema());
  ASSERT_TRUE(holder.open(target));

  Table source(test::linkSchema());
  ASSERT_TRUE(source.open(root.file("Source.cds")));
  addRow(source.view(), {{"LinkName", "from source"}});
  ASSERT_TRUE(source.saveCopyTo(target));

  ASSERT_TRUE(holder.view().append());
  ASSERT_TRUE(holder.view().setValue("LinkName", "lost?"));
  QString error;
  EXPECT_FALSE(holder.view().post(&error));
  EXPECT_TRUE(error.contains(target)) << error.toStdString();
  holder.view().cancel();
  EXPECT_EQ(holder.rowCount(), 2);
  ASSERT_TRUE(holder.reload(&error)) << error.toStdString();
  EXPECT_EQ(dump(holder), dump(source));
  EXPECT_NE(addRow(holder.view(), {{"LinkName", "kept"}}), 0);
}

// The backup has rows 1 and 2 with its counter at 3. In memory, the next row gets 4; the
// rolled-back row is dropped, leaving 3 rows. With no file behind it, reload fails; the saved copy
// keeps the counter, so its next row gets 5.
TEST_F(TableFileTest, ForeignTableCanBeChangedInMemoryAndSaved) {
  const QString backup = root.file("Backup.cds");
  makeLinkFile(backup, 3);
  {
    Table t(test::linkSchema());
    ASSERT_TRUE(t.open(backup));
    ASSERT_TRUE(t.view().locate("ID", {3}));
    ASSERT_TRUE(t.view().remove());  // counter 3, highest row 2
  }
  const QByteArray before = fileBytes(backup);
  QString error;
  auto scratch = Table::loadForeign(backup, test::linkSchema(), &error);
  ASSERT_NE(scratch, nullptr) << error.toStdString();
  EXPECT_EQ(addRow(scratch->view(), {{"LinkName", "added"}}), 4);
  auto bulk = scratch->bulk();
  addRow(scratch->view(), {{"LinkName", "rolled back"}});
  bulk.rollback();
  EXPECT_EQ(scratch->rowCount(), 3);
  EXPECT_FALSE(scratch->reload(&error));

  const QString restored = root.file("Restored.cds");
  ASSERT_TRUE(scratch->saveCopyTo(restored, &error)) << error.toStdString();
  EXPECT_EQ(fileBytes(backup), before);
  Table r(test::linkSchema());
  ASSERT_TRUE(r.open(restored, &error)) << error.toStdString();
  EXPECT_EQ(dump(r), dump(*scratch));
  EXPECT_EQ(addRow(r.view(), {{"LinkName", "after restore"}}), 5);
}

TEST_F(TableFileTest, WriteBlockedByAnotherWriterFailsAndKeepsMemory) {
  const QString path = root.file("Locked.cds");
  makeLinkFile(path, 3);
  Table a(test::linkSchema()), b(test::linkSchema());
  ASSERT_TRUE(a.open(path));
  ASSERT_TRUE(b.open(path));
  // With no busy wait, each write blocked by b's open bulk fails at once instead of waiting.
  a.setBusyTimeout(0);
  const QStringList rows = dump(a);
  View& v = a.view();
  {
    auto lock = b.bulk();  // holds the write lock
    ASSERT_TRUE(lock.ok()) << lock.error().toStdString();
    struct Op {
      const char* what;
      std::function<bool(QString*)> run;
    };
    const Op ops[] = {
        {"append", [&](QString* e) { return v.append() && v.setValue("LinkName", "x") && v.post(e); }},
        {"edit", [&](QString* e) { return v.locate("ID", {2}) && v.edit() && v.setValue("Priority", 99) && v.post(e); }},
        {"delete", [&](QString* e) { return v.locate("ID", {2}) && v.remove(e); }},
        {"delete all", [&](QString* e) { return a.removeAll(e); }},
    };
    for (const Op& op : ops) {
      SCOPED_TRACE(op.what);
      QString error;
      EXPECT_FALSE(op.run(&error));
      EXPECT_TRUE(error.contains(path)) << error.toStdString();
      // cancel clears any insert or edit an op left pending, so the next op starts from browsing.
      v.cancel();
      EXPECT_EQ(dump(a), rows);
    }
    // A bulk cannot start either.
    auto second = a.bulk();
    // A bulk that could not start still allows later calls: a write attempted meanwhile fails, and
    // committing the failed bulk returns false.
    EXPECT_FALSE(second.ok());
    EXPECT_FALSE(second.error().isEmpty());
    QString error;
    EXPECT_FALSE(v.append() && v.setValue("LinkName", "y") && v.post(&error));
    v.cancel();
    EXPECT_FALSE(second.commit(&error));
    EXPECT_EQ(dump(a), rows);
    ASSERT_TRUE(lock.commit());
  }
  EXPECT_NE(addRow(v, {{"LinkName", "now it works"}}), 0);
  ASSERT_TRUE(b.reload());
  EXPECT_EQ(dump(b), dump(a));
}

// The file is deleted under an open table. The post fails but the view stays in Insert state, a
// delete also fails, and reload does not create an empty file in its place; memory keeps the
// original rows throughout.
TEST_F(TableFileTest, WriteToARemovedFileFailsAndKeepsMemory) {
  const QString path = root.file("Gone.cds");
  makeLinkFile(path, 3);
  Table t(test::linkSchema());
  ASSERT_TRUE(t.open(path));
  const QStringList rows = dump(t);
  ASSERT_TRUE(QFile::remove(path));

  QString error;
  ASSERT_TRUE(t.view().append());
  ASSERT_TRUE(t.view().setValue("LinkName", "nowhere"));
  EXPECT_FALSE(t.view().post(&error));
  EXPECT_TRUE(error.contains(path)) << error.toStdString();
  EXPECT_EQ(t.view().state(), View::State::Insert);
  t.view().cancel();
  EXPECT_FALSE(t.view().remove(&error));
  EXPECT_EQ(dump(t), rows);

  EXPECT_FALSE(t.reload(&error));  // reload does not make a new empty file
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(dump(t), rows);
}

}  // namespace
}  // namespace lv::dataset
