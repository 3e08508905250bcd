// Backup and restore of the table files, with scripted answers.
#include "app/options/backup.h"

#include "app/options/options_store.h"
#include "catalog/catalog_schema.h"
#include "mail/account_schema.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

using namespace lv::app;
using lv::dataset::Table;
using lv::test::RootTest;
using lv::ui::Button;

namespace {

// The first text field of a layout wide enough for the marker the tests
// put in each row.
QString markerField(const lv::dataset::Schema& schema) {
  // Scans the layout in its own field order and takes the first text field of width 20 or more.
  // When no field qualifies, the name comes back empty.
  for (const auto& f : schema)
    if (f.type == lv::dataset::FieldType::Text && f.width >= 20) return f.name;
  return {};
}

// Appends through the table's view, writes the marker into the column markerField picks, and
// posts. It returns false as soon as the append or the post fails.
bool addRow(Table& t, const QString& marker) {
  auto& v = t.view();
  if (!v.append()) return false;
  v.setValue(markerField(t.schema()), marker);
  return v.post();
}

// Reads the marker column of every row, in row order, so a test can compare a table's whole
// content with one list.
QStringList markers(const Table& t) {
  QStringList out;
  const QString field = markerField(t.schema());
  for (int i = 0; i < t.rowCount(); ++i) out << t.rowAt(i).value(field).toString();
  return out;
}

QStringList markersInFile(const QString& path, const lv::dataset::Schema& schema) {
  const auto t = Table::loadForeign(path, schema);
  // A file that cannot be loaded with this layout gives "<unreadable>", which no expected marker
  // list equals. A loadable table with no rows gives an empty list instead.
  return t ? markers(*t) : QStringList{"<unreadable>"};
}

// A working folder with every table file, the five the main window keeps
// open held open here as well, each holding one row marked with its name.
class BackupTest : public RootTest {
 protected:
  void SetUp() override {
    // tableFiles takes the state, so ROOTPATH must be set before it is called.
    state.ROOTPATH = root.path();
    // The folders are made before any table opens. The backup folder starts empty, so the first
    // backupAll in a test asks no replace question.
    for (const char* folder : {"Favorites", "SlideShow", "backup"}) QDir().mkpath(root.file(folder));
    tables = tableFiles(state);
    // Each working table gets a fresh Table on its path with one posted row, "work " followed by
    // its file name, before anything else touches the file.
    for (WorkingTable& t : tables) {
      auto table = std::make_unique<Table>(*t.schema);
      ASSERT_TRUE(table->open(t.path)) << t.path.toStdString();
      ASSERT_TRUE(addRow(*table, "work " + t.fileName));
      // Options and groups are opened only while they are used.
      if (t.fileName == kOptionsFile || t.fileName == lv::catalog::kGroupsFile) continue;
      // Reached only for the tables that stay open. The pointer is taken before the move, since
      // the unique_ptr is empty afterwards.
      t.table = table.get();
      // open owns the object for the fixture's life, which keeps t.table valid in every test.
      open.push_back(std::move(table));
    }
  }
  // Linear search by file name. An unknown name throws std::logic_error, which gtest reports as a
  // test failure rather than handing back a bad reference.
  const WorkingTable& working(const QString& name) const {
    for (const WorkingTable& t : tables)
      if (t.fileName == name) return t;
    throw std::logic_error("no such table");
  }
  QString backupDir() const { return root.file("backup"); }
  // Maps every file in the folder, hidden ones included, to its bytes. Because std::map is
  // ordered, two snapshots compare equal only when all names and contents match. A file that fails
  // to open reads as empty bytes.
  std::map<QString, QByteArray> snapshot(const QString& folder) const {
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
      QFile f(QDir(folder).filePath(name));
      f.open(QIODevice::ReadOnly);
      out[name] = f.readAll();
    }
    return out;
  }
  // Works like snapshot, but over the working paths and keyed by bare file name, so working files
  // from different folders land in one map.
  std::map<QString, QByteArray> workingFiles() const {
    std::map<QString, QByteArray> out;
    for (const WorkingTable& t : tables) {
      QFile f(t.path);
      f.open(QIODevice::ReadOnly);
      out[t.fileName] = f.readAll();
    }
    return out;
  }

  AppState state;
  // Filled by tableFiles in SetUp. For the held-open tables, each entry's table pointer points
  // into open.
  std::vector<WorkingTable> tables;
  // Owns the five held-open Table objects and is destroyed with the fixture.
  std::vector<std::unique_ptr<Table>> open;
  // Tests that script answers build their own ScriptedDialogs and check that object's messages
  // instead.
  lv::test::ScriptedDialogs dialogs;
};

// The order in which backupAll and restoreAll ask about the files, used to build the expected
// question lists. It holds one name per working table file.
const QStringList kBackupOrder = {"Favorites.cds", "SlideShows.cds", "SlideShowsAUD.cds", "SlideShowsHDR.cds",
                                  "Options.cds",   "EMailCfg.cds",   "Groups.cds"};

TEST_F(BackupTest, BackupCopiesEveryTableUnderItsWorkingName) {
  // The backup folder is still empty, so no replace question is asked and all seven files copy.
  const BackupResult r = backupAll(nullptr, backupDir(), tables);
  EXPECT_EQ(r.copied, 7);
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("\n").toStdString();
  EXPECT_EQ(r.statusText(), "7 Files Copied.");
  // Both lists are sorted before they are compared, since the folder listing need not follow
  // backup order.
  QStringList names = QDir(backupDir()).entryList(QDir::Files | QDir::Hidden);
  QStringList expected = kBackupOrder;
  names.sort();
  expected.sort();
  EXPECT_EQ(names, expected);  // no temporary or extra file left
  for (const WorkingTable& t : tables) {
    SCOPED_TRACE(t.fileName.toStdString());
    const QString copy = QDir(backupDir()).filePath(t.fileName);
    EXPECT_EQ(markersInFile(copy, *t.schema), QStringList{"work " + t.fileName});
    // The mask keeps only the group and other read and write bits, and every copy must have all of
    // them cleared, since the copies carry the mail account table.
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                               QFile::WriteOther),
              0);
  }
  // The user is told, once, that the copy holds the mail accounts but not their passwords.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // The single message begins with the same text the status line shows.
  EXPECT_TRUE(dialogs.messages()[0].text.startsWith("7 Files Copied."));
  EXPECT_TRUE(dialogs.messages()[0].text.contains("EMailCfg.cds"));
  EXPECT_TRUE(dialogs.messages()[0].text.contains("not their passwords"));
}

TEST_F(BackupTest, AnsweringNoToEveryReplaceQuestionWritesNothing) {
  // A first backup fills the folder, so every file in the second run already exists.
  ASSERT_EQ(backupAll(nullptr, backupDir(), tables).copied, 7);
  // New rows make the working tables differ from the copies, so any file that got written would
  // show up in the snapshot.
  for (auto& t : open) ASSERT_TRUE(addRow(*t, "changed since"));
  const auto backupBefore = snapshot(backupDir());
  const auto workingBefore = workingFiles();

  lv::test::ScriptedDialogs answers;
  // One answer per replace question. Each No counts as declined, not as failed.
  for (int i = 0; i < 7; ++i) answers.answer(Button::No);
  const BackupResult r = backupAll(nullptr, backupDir(), tables);
  EXPECT_EQ(r.copied, 0);
  EXPECT_EQ(r.declined, 7);
  EXPECT_EQ(r.statusText(), "No file was copied.");
  QStringList expected;
  // The questions name the backup-side path of each file, in backup order.
  for (const QString& name : kBackupOrder) expected << replaceQuestion(QDir(backupDir()).filePath(name));
  EXPECT_EQ(answers.messageTexts(), expected);
  // Pins the exact wording of one question, including its path under the backup folder.
  EXPECT_EQ(expected.first(), "File: " + backupDir() + "/Favorites.cds AlreadyExists. Do you want to Replace the File ?");
  // Every replace question is shown as a warning.
  for (const auto& m : answers.messages()) EXPECT_EQ(m.severity, lv::ui::Severity::Warning);
  // Neither the copies nor the working files change when every answer is No.
  EXPECT_EQ(snapshot(backupDir()), backupBefore);
  EXPECT_EQ(workingFiles(), workingBefore);
}

TEST_F(BackupTest, ADeclinedFileDoesNotStopTheOthers) {
  ASSERT_EQ(backupAll(nullptr, backupDir(), tables).copied, 7);
  for (auto& t : open) ASSERT_TRUE(addRow(*t, "newer"));
  lv::test::ScriptedDialogs answers;
  answers.answer(Button::No);  // keep the old catalog copy
  // Favorites.cds is first in backup order, so the single No falls on it and the six Yes answers
  // cover the rest.
  for (int i = 0; i < 6; ++i) answers.answer(Button::Yes);
  const BackupResult r = backupAll(nullptr, backupDir(), tables);
  EXPECT_EQ(std::tuple(r.copied, r.declined), std::tuple(6, 1));
  // The declined catalog copy still holds only the first backup's row.
  EXPECT_EQ(markersInFile(QDir(backupDir()).filePath("Favorites.cds"), lv::catalog::catalogSchema()),
            QStringList{"work Favorites.cds"});
  // A replaced copy matches the working file as it is now: the SetUp row followed by the row added
  // after the first backup.
  EXPECT_EQ(markersInFile(QDir(backupDir()).filePath("SlideShows.cds"), lv::catalog::slideShowPictureSchema()),
            (QStringList{"work SlideShows.cds", "newer"}));
}

TEST_F(BackupTest, TablesWithoutAFileAreLeftOutAndAClosedTableIsReadFromItsFile) {
  // Groups.cds is not held open, so removing its file leaves no Table behind it.
  ASSERT_TRUE(QFile::remove(working("Groups.cds").path));
  open.front()->close();  // the catalog could not be opened at start, say
  // With no file for groups, only six files are copied, and no question is asked because the
  // backup folder is still empty.
  const BackupResult r = backupAll(nullptr, backupDir(), tables);
  EXPECT_EQ(r.copied, 6);
  EXPECT_FALSE(QFileInfo::exists(QDir(backupDir()).filePath("Groups.cds")));
  // The closed catalog's copy is read from its file on disk, which still holds its SetUp row.
  EXPECT_EQ(markersInFile(QDir(backupDir()).filePath("Favorites.cds"), lv::catalog::catalogSchema()),
            QStringList{"work Favorites.cds"});
}

TEST_F(BackupTest, BackupIntoTheWorkingFolderNeverWritesOverAWorkingFile) {
  const auto before = workingFiles();
  lv::test::ScriptedDialogs answers;
  for (int i = 0; i < 3; ++i) answers.answer(Button::Yes);  // Options, EMailCfg, Groups are there
  // Backing up into the root makes the copy target the very path of a working file for those three
  // tables.
  const BackupResult r = backupAll(nullptr, root.path(), tables);
  // Each of the three is reported as a failure even after a Yes, and no working file is written.
  EXPECT_EQ(r.failures.size(), 3);
  EXPECT_EQ(workingFiles(), before);
  // The held-open tables still take rows after the attempt.
  for (auto& t : open) EXPECT_TRUE(addRow(*t, "still writable"));
}

// ---------------------------------------------------------------- restore

class RestoreTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    // The base SetUp has opened the tables, and a full backup now goes into the empty backup
    // folder.
    ASSERT_EQ(backupAll(nullptr, backupDir(), tables).copied, 7);
    // Later work that the restore is to undo.
    for (auto& t : open) ASSERT_TRUE(addRow(*t, "after the backup"));
    // The options table is opened only to add a row and closes when this local goes out of scope.
    // Only the groups file still matches its backup afterwards.
    Table options(optionsSchema());
    ASSERT_TRUE(options.open(working("Options.cds").path));
    ASSERT_TRUE(addRow(options, "after the backup"));
  }
  // Scripts n identical answers. The default of seven gives one answer per backup file.
  void answerAll(lv::test::ScriptedDialogs& d, Button b, int n = 7) {
    for (int i = 0; i < n; ++i) d.answer(b);
  }
};

TEST_F(RestoreTest, RestoreBringsTheBackupBackIntoTheOpenTables) {
  lv::test::ScriptedDialogs answers;
  // Seven Yes answers, one per replace question, are all needed for seven restores.
  answerAll(answers, Button::Yes);
  const RestoreResult r = restoreAll(nullptr, backupDir(), tables);
  EXPECT_EQ(r.restored, 7);
  EXPECT_FALSE(r.refused);
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("\n").toStdString();
  EXPECT_EQ(r.statusText(), "7 Files Restored.");
  QStringList expected;
  // Restore questions name the working path that would be replaced, not the backup file.
  for (const QString& name : kBackupOrder) expected << replaceQuestion(working(name).path);
  EXPECT_EQ(answers.messageTexts(), expected);
  for (const WorkingTable& t : tables) {
    SCOPED_TRACE(t.fileName.toStdString());
    // Each working file is back to its single SetUp row, and the rows added after the backup are
    // gone.
    EXPECT_EQ(markersInFile(t.path, *t.schema), QStringList{"work " + t.fileName});
    // Options and groups have no held-open Table, so only the other five are checked further.
    if (!t.table) continue;
    // The table objects see the restored rows and can be written again.
    ASSERT_TRUE(t.table->isOpen());
    EXPECT_EQ(markers(*t.table), QStringList{"work " + t.fileName});
    EXPECT_TRUE(addRow(*t.table, "after the restore"));
    // A row added through the restored table lands in its file after the restored row.
    EXPECT_EQ(markersInFile(t.path, *t.schema), (QStringList{"work " + t.fileName, "after the restore"}));
  }
}

TEST_F(RestoreTest, BackupNamesInAnyCaseReachTheWorkingFiles) {
  // Each spelling gets its own folder, holding only the options and mail backups under names that
  // differ from the working ones in case.
  for (const char* spelling : {"OPTIONS.CDS", "Options.CDS", "options.cds"}) {
    SCOPED_TRACE(spelling);
    const QString dir = root.file(QStringLiteral("case-%1").arg(spelling));
    QDir().mkpath(dir);
    ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath("Options.cds"), QDir(dir).filePath(spelling)));
    ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath("EMailCfg.cds"), QDir(dir).filePath("EMAILCFG.CDS")));
    {
      Table options(optionsSchema());  // differ from the backup again
      ASSERT_TRUE(options.open(working("Options.cds").path));
      ASSERT_TRUE(addRow(options, "differs"));
    }
    lv::test::ScriptedDialogs answers;
    // Only two backup files are present, so two questions are asked.
    answerAll(answers, Button::Yes, 2);
    const RestoreResult r = restoreAll(nullptr, dir, tables);
    EXPECT_EQ(r.restored, 2);
    // Options is read back from disk because no Table holds it open. The mail table is checked
    // through its open Table.
    EXPECT_EQ(markersInFile(working("Options.cds").path, optionsSchema()), QStringList{"work Options.cds"});
    EXPECT_EQ(markers(*working("EMailCfg.cds").table), QStringList{"work EMailCfg.cds"});
    // No second file beside the working one.
    EXPECT_EQ(QDir(root.path()).entryList({"options.cds", "emailcfg.cds"}, QDir::Files).size(), 2)
        << QDir(root.path()).entryList(QDir::Files).join(" ").toStdString();
  }
}

TEST_F(RestoreTest, AnUnusableBackupFileIsNamedAndNothingIsReplaced) {
  struct Spoil {
    const char* what;
    const char* file;
    std::function<void(const QString&)> spoil;
  };
  // Three ways to spoil one backup file: content that is not a table, a truncated file, and a
  // valid groups-layout table under the mail file's name.
  const Spoil cases[] = {
      {"not a table file", "SlideShowsHDR.cds",
       [](const QString& p) {
         QFile f(p);
         // A failed ASSERT inside a lambda returns from the lambda only, and the failure is still
         // recorded.
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(QByteArray(4096, 'x'));
       }},
      {"cut short", "Favorites.cds",
       [](const QString& p) { ASSERT_TRUE(QFile::resize(p, QFileInfo(p).size() / 2)); }},
      {"another table's layout", "EMailCfg.cds",
       [](const QString& p) {
         // The mail backup is removed so that open creates a new groups-layout table file at that
         // path.
         ASSERT_TRUE(QFile::remove(p));
         Table groups(lv::catalog::groupsSchema());
         ASSERT_TRUE(groups.open(p));
         ASSERT_TRUE(addRow(groups, "Family"));
       }},
  };
  // Each case copies all seven backups into its own folder and spoils just one, so the refusal
  // must come from that file alone.
  for (const Spoil& c : cases) {
    SCOPED_TRACE(c.what);
    const QString dir = root.file(QStringLiteral("spoilt-%1").arg(c.file));
    QDir().mkpath(dir);
    for (const QString& name : kBackupOrder)
      ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath(name), QDir(dir).filePath(name)));
    const QString bad = QDir(dir).filePath(c.file);
    c.spoil(bad);
    const auto before = workingFiles();

    lv::test::ScriptedDialogs answers;  // no question may be asked
    // The bad file must be caught before any replace question, and the only message must name it.
    const RestoreResult r = restoreAll(nullptr, dir, tables);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.restored, 0);
    EXPECT_EQ(r.statusText(), "No file was restored.");
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.contains(bad)) << answers.messages()[0].text.toStdString();
    EXPECT_TRUE(answers.messages()[0].text.startsWith("Nothing was restored."));
    // Nothing is replaced, not even the files that come before the spoilt one in backup order.
    EXPECT_EQ(workingFiles(), before);
    for (auto& t : open) {
      EXPECT_TRUE(t->isOpen());
      // The held-open tables still hold the row added after the backup.
      EXPECT_TRUE(t->view().locate(markerField(t->schema()), {"after the backup"}));
    }
  }
  // The working tables still take changes after all this.
  for (auto& t : open) EXPECT_TRUE(addRow(*t, "still writable"));
}

TEST_F(RestoreTest, ARestoreThatDidNothingNeverReportsSuccess) {
  const auto before = workingFiles();
  {
    lv::test::ScriptedDialogs answers;
    // With seven No answers every file is declined, and the status must not claim a restore.
    answerAll(answers, Button::No);
    const RestoreResult r = restoreAll(nullptr, backupDir(), tables);
    EXPECT_EQ(std::tuple(r.restored, r.declined), std::tuple(0, 7));
    EXPECT_EQ(r.statusText(), "No file was restored.");
    EXPECT_EQ(workingFiles(), before);
  }
  {
    QDir().mkpath(root.file("empty"));
    lv::test::ScriptedDialogs answers;
    // A folder with no table files gets one message and no question.
    const RestoreResult r = restoreAll(nullptr, root.file("empty"), tables);
    EXPECT_EQ(r.restored, 0);
    EXPECT_EQ(r.statusText(), "No file was restored.");
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.startsWith("No Lumivault table files were found"));
  }
  {
    // Restoring from the working folder itself finds the working files only.
    lv::test::ScriptedDialogs answers;
    // No answers are scripted, and the working files stay byte for byte the same.
    const RestoreResult r = restoreAll(nullptr, root.path(), tables);
    EXPECT_EQ(r.restored, 0);
    EXPECT_EQ(workingFiles(), before);
  }
}

TEST_F(RestoreTest, TwoFilesThatBothCouldBeTheBackupAreRefused) {
  const QString dir = root.file("twice");
  QDir().mkpath(dir);
  // Both names match Groups.cds only when case is ignored, and neither is the exact working name.
  ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath("Groups.cds"), QDir(dir).filePath("GROUPS.CDS")));
  ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath("Groups.cds"), QDir(dir).filePath("groups.CDS")));
  const auto before = workingFiles();
  lv::test::ScriptedDialogs answers;
  // Two candidates for one table refuse the whole restore before any question is asked.
  const RestoreResult r = restoreAll(nullptr, dir, tables);
  EXPECT_TRUE(r.refused);
  ASSERT_EQ(answers.messages().size(), 1u);
  EXPECT_TRUE(answers.messages()[0].text.contains("GROUPS.CDS"));
  EXPECT_EQ(workingFiles(), before);

  // The exact working name wins over other spellings.
  ASSERT_TRUE(QFile::copy(QDir(backupDir()).filePath("Groups.cds"), QDir(dir).filePath("Groups.cds")));
  // Once the exact name exists, findBackupFile picks it over the two other spellings.
  EXPECT_EQ(findBackupFile(dir, "Groups.cds"), QDir(dir).filePath("Groups.cds"));
}

TEST_F(RestoreTest, AClosedWorkingTableIsOpenedAgainAfterItsRestore) {
  Table* catalog = working("Favorites.cds").table;
  // The catalog's Table is closed before the restore and must come back open, showing the restored
  // rows.
  catalog->close();
  lv::test::ScriptedDialogs answers;
  answerAll(answers, Button::Yes);
  EXPECT_EQ(restoreAll(nullptr, backupDir(), tables).restored, 7);
  ASSERT_TRUE(catalog->isOpen());
  EXPECT_EQ(markers(*catalog), QStringList{"work Favorites.cds"});
}

}  // namespace
