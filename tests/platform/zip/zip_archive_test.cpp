/*
 * Round-trip tests for `writeArchive`, `listArchive` and `extractAll` on the same archives. Each
 * written archive is checked independently with `unzip -t`, then listed (names, sizes, kinds) and
 * unpacked byte for byte against its sources. A second test shows that a failed write leaves no
 * archive, or leaves an older one byte-identical, and names the file at fault in its error.
 */
#include "platform/zip/zip_archive.h"

#include "platform/zip/safe_extract.h"
#include "tests/support/temp_root.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace lv::zip {
namespace {

// Fixture on `RootTest`, whose `root` holds each test's files; its one helper checks archives with
// the system `unzip`.
class ZipArchive : public lv::test::RootTest {
 protected:
  // `unzip -t` on the archive: true when every entry tests good (for an
  // archive without entries: when unzip finds it a well-formed empty one).
  static bool unzipTests(const QString& archive, bool empty) {
    // A missing `unzip` is reported as a failure and not skipped, so the external check cannot be
    // bypassed quietly.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) {
      ADD_FAILURE() << "unzip is not installed (scripts/install-deps)";
      return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("unzip", {"-tq", archive});
    // A hang past 30 seconds or a crash counts as a failed test.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return false;
    const QByteArray said = p.readAll();
    // An archive without entries passes only on the exit code and message of a well-formed empty
    // zipfile; the normal path requires exit 0 with "No errors detected".
    if (empty) return p.exitCode() == 1 && said.contains("zipfile is empty");
    return p.exitCode() == 0 && said.contains("No errors detected");
  }
};

TEST_F(ZipArchive, RoundTrips) {
  // 5 MiB is a multiple of 4, so the loop below fills it with whole 32-bit words.
  QByteArray big(5 * 1024 * 1024, '\0');
  QRandomGenerator rng(7);
  // The fixed seed makes the data the same on every run, and random words do not compress, so this
  // entry is a large, near-incompressible case.
  for (qsizetype i = 0; i < big.size(); i += 4) *reinterpret_cast<quint32*>(big.data() + i) = rng.generate();
  ASSERT_TRUE(root.write("src/big.bin", big));
  ASSERT_TRUE(root.write("src/text.txt", QByteArray(100000, 'a')));
  ASSERT_TRUE(root.write(QString::fromUtf8("src/Grüße ☃.jpg"), "snow"));

  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
  } cases[] = {
      {"empty", {}},
      {"5 MB", {{root.file("src/big.bin"), "big.bin"}}},
      {"UTF-8 names and folders",
       {{root.file(QString::fromUtf8("src/Grüße ☃.jpg")), QString::fromUtf8("TRAZ_ThumbNails/_Grüße ☃.jpg")},
        {root.file("src/text.txt"), "text.txt"}}},
  };
  for (const Case& c : cases) {
    // Each case gets its own archive named after its label.
    const QString archive = root.file(QString("out/%1.zip").arg(c.what));
    QDir().mkpath(root.file("out"));
    const WriteResult w = writeArchive(archive, c.entries);
    ASSERT_TRUE(w.ok) << c.what << ": " << w.error.toStdString();
    EXPECT_TRUE(unzipTests(archive, c.entries.empty())) << c.what;

    const ListResult l = listArchive(archive);
    ASSERT_TRUE(l.ok) << c.what << ": " << l.error.toStdString();
    ASSERT_EQ(l.entries.size(), c.entries.size()) << c.what;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(l.entries[i].name, c.entries[i].name);
      // The listed size is the uncompressed size, which must equal the source file's size.
      EXPECT_EQ(l.entries[i].size, QFileInfo(c.entries[i].source).size());
      EXPECT_EQ(l.entries[i].kind, EntryKind::File);
    }
    const QString dest = root.file(QString("unpacked/%1").arg(c.what));
    const ExtractResult x = extractAll(archive, dest);
    ASSERT_TRUE(x.ok) << c.what << ": " << x.error.toStdString();
    for (const ArchiveEntry& e : c.entries) {
      // Entry names double as relative paths under `dest`, so the UTF-8 name lands inside
      // "TRAZ_ThumbNails/".
      QFile a(e.source), b(dest + "/" + e.name);
      ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << e.name.toStdString();
      EXPECT_TRUE(a.readAll() == b.readAll()) << e.name.toStdString();
    }
  }
  // Text is deflated, not stored.
  const ListResult l = listArchive(root.file("out/UTF-8 names and folders.zip"));
  ASSERT_TRUE(l.ok);
  // `entries[1]` is text.txt, 100,000 'a's; a compressed size under 10,000 bytes shows it was
  // deflated.
  EXPECT_LT(l.entries[1].compressedSize, 10000);
}

TEST_F(ZipArchive, AFailedWriteLeavesNoArchiveAndKeepsAnOlderOne) {
  ASSERT_TRUE(root.write("a.txt", "a"));
  const QString archive = root.file("album.zip");

  // A missing second source fails the whole write; its path must appear in the error, and no
  // partial archive may exist.
  WriteResult w = writeArchive(archive, {{root.file("a.txt"), "a.txt"}, {root.file("gone.jpg"), "gone.jpg"}});
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.error.contains(root.file("gone.jpg"))) << w.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(archive));

  ASSERT_TRUE(writeArchive(archive, {{root.file("a.txt"), "a.txt"}}).ok);
  const QByteArray older = root.read("album.zip");
  // Three bad inputs follow: a missing source, a repeated entry name, and a folder as the source.
  // Each must fail, name the archive, and leave the older "album.zip" byte-identical.
  for (const std::vector<ArchiveEntry>& bad :
       {std::vector<ArchiveEntry>{{root.file("a.txt"), "x"}, {root.file("gone.jpg"), "y"}},
        std::vector<ArchiveEntry>{{root.file("a.txt"), "x"}, {root.file("a.txt"), "x"}},
        std::vector<ArchiveEntry>{{root.path(), "folder"}}}) {
    w = writeArchive(archive, bad);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.error.contains(archive)) << w.error.toStdString();
    EXPECT_EQ(root.read("album.zip"), older);
  }
  // A folder that cannot be written: the error names the archive, nothing is left.
  w = writeArchive(root.file("no/such/folder/x.zip"), {{root.file("a.txt"), "a.txt"}});
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.error.contains("x.zip"));
  // Listing hidden files too shows that neither failed write left a temporary file beside the
  // archive.
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "album.zip"}));
}

}  // namespace
}  // namespace lv::zip
