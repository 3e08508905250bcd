// Replacing files through a temporary file and a rename.

#include "platform/imaging/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <optional>

#include "tests/platform/imaging/imaging_test_util.h"
#include "tests/platform/imaging/write_failure.h"
#include "tests/support/temp_root.h"

namespace lv::imaging {
namespace {

using namespace lv::imaging::test;

// Each test gets the fresh root folder from RootTest, so folderEntries can list every file left
// behind, temporary ones included.
class AtomicWriteTest : public lv::test::RootTest {};

TEST_F(AtomicWriteTest, ReplacingKeepsThePermissionBits) {
  // The read-only 0444 case must also succeed, because replacing the file must not depend on
  // opening the old one for writing.
  for (int mode : {0600, 0640, 0755, 0444}) {
    // The mode in octal names the file, e.g. 0640 gives "file-640", so each mode has its own file.
    const QString name = QString("file-%1").arg(mode, 0, 8);
    ASSERT_TRUE(root.write(name, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(root.file(name)).constData(), mode_t(mode)), 0);
    QString error;
    ASSERT_TRUE(writeFileAtomically(root.file(name), "new contents", &error))
        << error.toStdString();
    EXPECT_EQ(root.read(name), QByteArray("new contents"));
    EXPECT_EQ(fileMode(root.file(name)), mode) << name.toStdString();
  }
  // Four modes give four files, so any temporary file left after a replace would push the count
  // above four.
  EXPECT_EQ(folderEntries(root.path()).size(), 4);
}

// With no old file to copy bits from, the mode is 0666 with the umask bits removed, e.g. 0666 &
// ~027 is 0640 and 0666 & ~077 is 0600.
TEST_F(AtomicWriteTest, NewFileGetsItsModeFromTheUmask) {
  const struct {
    mode_t mask;
    int mode;
  } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}};
  for (const auto& c : cases) {
    // The umask is process-wide, so it is put back right after the write and before any ASSERT can
    // return early and leave it changed for later tests.
    const mode_t saved = ::umask(c.mask);
    const QString name = QString("new-%1").arg(c.mode, 0, 8);
    QString error;
    const bool ok = writeFileAtomically(root.file(name), "fresh", &error);
    ::umask(saved);
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(fileMode(root.file(name)), c.mode);
    EXPECT_EQ(root.read(name), QByteArray("fresh"));
  }
}

TEST_F(AtomicWriteTest, ReplacingKeepsTheOwnerWhenAllowed) {
  // Giving a file to another user needs effective user id 0; for anyone else the test is skipped
  // rather than failed.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  ASSERT_TRUE(root.write("owned", "old"));
  // The file is given an owner and group that differ from the test's own, and the replacement must
  // carry both over.
  ASSERT_EQ(::chown(QFile::encodeName(root.file("owned")).constData(), 4321, 4322), 0);
  QString error;
  ASSERT_TRUE(writeFileAtomically(root.file("owned"), "new", &error)) << error.toStdString();
  const QFileInfo info(root.file("owned"));
  EXPECT_EQ(info.ownerId(), 4321u);
  EXPECT_EQ(info.groupId(), 4322u);
}

// The link must stay a link, the file it names must get the new contents, and real/ must hold
// nothing but that file afterwards, so no temporary file is left beside the target.
TEST_F(AtomicWriteTest, WritingThroughALinkReplacesTheFileItNames) {
  ASSERT_TRUE(root.write("real/picture.png", "old"));
  ASSERT_TRUE(QFile::link(root.file("real/picture.png"), root.file("link.png")));
  QString error;
  ASSERT_TRUE(writeFileAtomically(root.file("link.png"), "new", &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(root.file("link.png")).isSymLink());
  EXPECT_EQ(root.read("real/picture.png"), QByteArray("new"));
  EXPECT_EQ(folderEntries(root.file("real")), QStringList{"picture.png"});
}

// Each case makes the write fail at a different step, and every time the old file, the error text
// and the folder listings must show that nothing changed.
TEST_F(AtomicWriteTest, FailuresLeaveTheTargetAndNoTemporaryFile) {
  ASSERT_TRUE(root.write("keep", "original"));
  ASSERT_TRUE(QDir().mkpath(root.file("a-folder")));
  const struct {
    const char* what;
    QString path;
    bool limitFileSize;
  } cases[] = {
      {"disk full while writing", root.file("keep"), true},
      {"target is a folder", root.file("a-folder"), false},
      {"folder missing", root.file("missing/keep"), false},
      {"folder is a file", root.file("keep/inner"), false},
  };
  for (const auto& c : cases) {
    QString error;
    bool ok = true;
    {
      // The limit lives only in this inner block, so it is lifted before the checks below run; at
      // 16 bytes the 4096-byte write cannot finish, which is the "disk full while writing" case.
      std::optional<FileSizeLimit> limit;
      if (c.limitFileSize) limit.emplace(16);
      ok = writeFileAtomically(c.path, QByteArray(4096, 'x'), &error);
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_EQ(root.read("keep"), QByteArray("original")) << c.what;
    // Only the two entries made before the loop may remain, so a temporary file left by any failed
    // case shows up here or in a-folder.
    EXPECT_EQ(folderEntries(root.path()), (QStringList{"a-folder", "keep"})) << c.what;
    EXPECT_TRUE(folderEntries(root.file("a-folder")).isEmpty()) << c.what;
  }
}

}  // namespace
}  // namespace lv::imaging
