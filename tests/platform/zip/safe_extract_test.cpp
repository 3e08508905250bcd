/*
 * Tests for `isSafeEntryName` and `extractAll`. They cover which entry names pass in the default
 * and `EntryNames::Bare` modes, and check that a normal archive unpacks into the destination. They
 * also check that every hostile archive is refused as a whole, leaving `written` empty and the
 * folder tree byte for byte as it was. Archives are made two ways: `makeArchive` goes through
 * libzip for well-formed input, and `buildZip`/`RawEntry` forge headers that libzip would not
 * write, such as wrong CRCs, lying sizes, links and bombs. `snapshot` records a tree before and
 * after each attempt so that any stray write, link follow or leftover staging folder shows up as a
 * difference.
 */
#include "platform/zip/safe_extract.h"

#include "tests/platform/zip/raw_zip.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <map>
#include <vector>

namespace lv::zip {
namespace {

using lv::test::buildZip;
using lv::test::RawEntry;
using lv::test::storedEntry;

// One entry for `makeArchive`; a non-zero `mode` is a full Unix `st_mode` (type bits and
// permissions) stored in the entry's external attributes.
struct Entry {
  const char* name;
  QByteArray bytes;
  mode_t mode = 0;  // 0: a plain entry without Unix attributes
};

// Writes an archive with the entries exactly as named (libzip keeps names as given).
bool makeArchive(const QString& path, const std::vector<Entry>& entries) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const Entry& e : entries) {
    // With a free flag of 0 libzip does not take the bytes; they belong to the caller's `entries`,
    // which stay alive until `zip_close` below reads them.
    zip_source_t* src = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
    const zip_int64_t index = zip_file_add(z, e.name, src, ZIP_FL_ENC_UTF_8);
    // When `zip_file_add` fails the source is still the caller's, so it is freed here, and
    // `zip_discard` drops the archive without writing anything.
    if (index < 0) {
      zip_source_free(src);
      zip_discard(z);
      return false;
    }
    // Unix modes live in the upper 16 bits of the external attributes, so `S_IFDIR | 0755` is
    // shifted left by 16 before it is stored.
    if (e.mode) zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                 zip_uint32_t(e.mode) << 16);
  }
  // libzip writes the archive only at `zip_close`, so a write failure shows up here and not at
  // `zip_file_add`.
  return zip_close(z) == 0;
}

// Everything under `dir` (links as links) with its bytes: a picture of a
// folder to compare before and after.
std::map<QString, QByteArray> snapshot(const QString& dir) {
  // Keys are paths relative to `dir` (with their leading slash), so two snapshots of the same root
  // compare entry by entry.
  std::map<QString, QByteArray> all;
  QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QFileInfo fi(p);
    // A link is recorded by its target and never followed, so redirecting a link counts as a
    // change; directories record empty bytes.
    QByteArray content = fi.isSymLink() ? "link:" + fi.symLinkTarget().toUtf8() : QByteArray();
    if (!fi.isSymLink() && fi.isFile()) {
      QFile f(p);
      if (f.open(QIODevice::ReadOnly)) content = f.readAll();
    }
    // `p.mid(dir.size())` cuts the root prefix, for example "/root/dest/old.txt" becomes
    // "/dest/old.txt" when `dir` is "/root".
    all[p.mid(dir.size())] = content;
  }
  return all;
}

// Each case gives the expected answer twice: `relative` for the default rules and `bare` for
// `EntryNames::Bare`.
TEST(SafeExtract, EntryNames) {
  struct Case {
    const char* name;
    bool relative, bare;
  } cases[] = {
      {"a.txt", true, true},          {"sub/b.txt", true, false},   {"./c.txt", true, false},
      {"a..b.txt", true, true},       {"..\\x.txt", true, false},   {"sub/", true, false},
      {"", false, false},             {"/etc/passwd", false, false}, {"../x.txt", false, false},
      {"sub/../../x", false, false},  {"sub/..", false, false},     {"..", false, false},
      {".hidden", true, false},       {"c:x.jpg", true, false},     {"a\\b.jpg", true, false},
      {"Übersicht ☃.jpg", true, true},
  };
  // The cases show that the default mode rejects only empty, absolute and upward names, while a
  // ".." inside a word ("a..b.txt") or behind a backslash passes. Bare additionally refuses
  // folders, a leading dot, backslashes and colons.
  for (const Case& c : cases) {
    EXPECT_EQ(isSafeEntryName(QString::fromUtf8(c.name)), c.relative) << c.name;
    EXPECT_EQ(isSafeEntryName(QString::fromUtf8(c.name), EntryNames::Bare), c.bare) << c.name;
  }
  // A name with an embedded NUL is refused even though each visible part is harmless.
  EXPECT_FALSE(isSafeEntryName(QStringLiteral("a") + QChar(0) + "b"));
}

TEST(SafeExtract, AGoodArchiveUnpacksWithItsFolders) {
  lv::test::TempRoot root;
  // Mixes entries with and without Unix modes, a "./" prefix, an explicit folder entry and a
  // backslash, which is kept as part of one file name.
  ASSERT_TRUE(makeArchive(root.file("in.zip"), {{"a.txt", "alpha"},
                                                {"sub/b.txt", "beta", S_IFREG | 0644},
                                                {"./c.txt", "gamma"},
                                                {"empty/", "", S_IFDIR | 0755},
                                                {"back\\slash.txt", "bs"}}));
  // A file already at a written path is replaced, not refused.
  ASSERT_TRUE(root.write("out/a.txt", "old"));  // replaced
  const ExtractResult r = extractAll(root.file("in.zip"), root.file("out"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // `written` lists files in archive order with "./" dropped; the "empty/" folder entry is created
  // but not listed.
  EXPECT_EQ(r.written, (QStringList{"a.txt", "sub/b.txt", "c.txt", "back\\slash.txt"}));
  EXPECT_EQ(root.read("out/a.txt"), "alpha");
  EXPECT_EQ(root.read("out/sub/b.txt"), "beta");
  EXPECT_EQ(root.read("out/c.txt"), "gamma");
  EXPECT_TRUE(QFileInfo(root.file("out/empty")).isDir());
  // No staging folder is left behind.
  EXPECT_EQ(QDir(root.file("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 5);
}

// In Bare mode any entry name that fails the rules refuses the whole archive. The good "x.jpg"
// beside it is not written, and the destination folder is never even created.
TEST(SafeExtract, BareModeTakesPlainFilesOnly) {
  lv::test::TempRoot root;
  ASSERT_TRUE(makeArchive(root.file("ok.zip"), {{"Transfer.cds", "t"}, {"p.jpg", "p"}}));
  ExtractLimits bare;
  bare.names = EntryNames::Bare;
  EXPECT_TRUE(extractAll(root.file("ok.zip"), root.file("d"), bare).ok);
  for (const char* name : {"sub/p.jpg", ".profile", "a\\b.jpg", "c:p.jpg"}) {
    ASSERT_TRUE(makeArchive(root.file("bad.zip"), {{"x.jpg", "x"}, {name, "p"}}));
    const ExtractResult r = extractAll(root.file("bad.zip"), root.file("e"), bare);
    EXPECT_FALSE(r.ok) << name;
    // The refusal message has to quote the offending entry name.
    EXPECT_TRUE(r.error.contains(name)) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.file("e"))) << name;
  }
}

// Each hostile archive is refused as a whole; the destination (with a file
// already in it, and a link pointing out of it) is left exactly as it was.
TEST(SafeExtract, HostileArchivesChangeNothing) {
  // The destination starts with a real file and two links out of it, so writes through or onto a
  // link would alter "outside" and show in the snapshot.
  lv::test::TempRoot root;
  ASSERT_TRUE(root.write("outside/keep.txt", "keep"));
  ASSERT_TRUE(root.write("dest/old.txt", "old"));
  ASSERT_EQ(::symlink(root.file("outside").toLocal8Bit(), root.file("dest/out").toLocal8Bit()), 0);
  ASSERT_EQ(::symlink(root.file("outside/keep.txt").toLocal8Bit(),
                      root.file("dest/keep.txt").toLocal8Bit()), 0);

  // Every case puts this valid entry first, so a refusal must happen before any entry is written,
  // not just when the bad one is reached.
  RawEntry good = storedEntry("old.txt", "new");  // would replace old.txt if allowed
  RawEntry badCrc = storedEntry("b.txt", "bytes");
  // Flipping one bit keeps the data intact but makes the stated CRC wrong.
  badCrc.crc ^= 1;
  RawEntry lyingShort = storedEntry("s.txt", "0123456789");
  // The size field claims 4 bytes for 10 stored bytes; in `lyingLong` it claims 400 for 4.
  lyingShort.size = 4;
  RawEntry lyingLong = storedEntry("l.txt", "0123");
  lyingLong.size = 400;
  std::uint32_t bombCrc = 0;
  RawEntry bomb;
  bomb.name = "bomb.bin";
  bomb.method = 8;
  // `zeroBomb` returns a deflate stream that inflates to 2^30 zero bytes, and it reports that
  // output's CRC through `bombCrc`.
  bomb.stored = lv::test::zeroBomb(std::uint64_t(1) << 30, &bombCrc);
  bomb.crc = bombCrc;
  bomb.size = std::uint32_t(1) << 30;
  RawEntry lyingBomb = bomb;  // states 1 KB, inflates to 1 GB
  lyingBomb.size = 1024;
  RawEntry encrypted = storedEntry("e.txt", "secret");
  // Bit 0 of the general-purpose flags marks the entry as encrypted.
  encrypted.flags |= 1;
  RawEntry link = storedEntry("link", "/etc/passwd");
  link.unix = true;
  // The Unix attributes declare a symbolic link, and the entry's bytes would be its target.
  link.externalAttributes = std::uint32_t(S_IFLNK | 0777) << 16;
  RawEntry fifo = storedEntry("fifo", "");
  fifo.unix = true;
  fifo.externalAttributes = std::uint32_t(S_IFIFO | 0644) << 16;
  RawEntry deflated = storedEntry("d.txt", QByteArray(5000, 'd'));
  deflated.method = 8;
  deflated.stored = lv::test::rawDeflate(QByteArray(5000, 'd'));

  struct Case {
    const char* what;
    std::vector<RawEntry> entries;
    QByteArray cut;  // when set: the archive is cut to this many bytes
    ExtractLimits limits;
  };
  // With a 1 MiB total cap (1 << 20), the 1 GiB bomb is over the limit whether its header states
  // its size honestly or states 1 KB.
  ExtractLimits smallCap;
  smallCap.maxTotalBytes = 1 << 20;
  std::vector<Case> cases = {
      {"zip-slip", {good, storedEntry("../evil.txt", "x")}, {}, {}},
      {"deep zip-slip", {good, storedEntry("a/../../evil.txt", "x")}, {}, {}},
      {"absolute", {good, storedEntry("/tmp/lv-abs-evil.txt", "x")}, {}, {}},
      {"empty name", {good, storedEntry("", "x")}, {}, {}},
      {"link entry", {good, link}, {}, {}},
      {"fifo entry", {good, fifo}, {}, {}},
      {"through a link in the destination", {good, storedEntry("out/new.txt", "x")}, {}, {}},
      {"onto a link in the destination", {good, storedEntry("keep.txt", "x")}, {}, {}},
      {"bad CRC", {good, badCrc}, {}, {}},
      {"states fewer bytes than it holds", {good, lyingShort}, {}, {}},
      {"states more bytes than it holds", {good, lyingLong}, {}, {}},
      {"1 GB bomb", {good, bomb}, {}, smallCap},
      {"1 GB bomb stating 1 KB", {good, lyingBomb}, {}, smallCap},
      {"encrypted", {good, encrypted}, {}, {}},
      {"duplicates", {good, storedEntry("x.txt", "1"), storedEntry("x.txt", "2")}, {}, {}},
      {"duplicates through ./", {good, storedEntry("x.txt", "1"), storedEntry("./x.txt", "2")}, {}, {}},
      {"truncated", {good, deflated}, "cut", {}},
  };
  for (Case& c : cases) {
    QByteArray bytes = buildZip(c.entries);
    // Chopping a third of the bytes removes the end of the archive, and with it the central
    // directory.
    if (!c.cut.isEmpty()) bytes.chop(bytes.size() / 3);
    ASSERT_TRUE(root.write("hostile.zip", bytes));
    // The whole root is snapshotted, not just "dest", so writes to "outside" or to absolute paths
    // are caught too.
    const auto before = snapshot(root.path());
    const ExtractResult r = extractAll(root.file("hostile.zip"), root.file("dest"), c.limits);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.written.isEmpty()) << c.what;
    // Archive-level refusals must name the archive file in the error.
    EXPECT_TRUE(r.error.contains("hostile.zip")) << c.what << ": " << r.error.toStdString();
    EXPECT_EQ(snapshot(root.path()), before) << c.what;
    EXPECT_FALSE(QFileInfo::exists("/tmp/lv-abs-evil.txt")) << c.what;
  }
  // The good entry alone does go through: the refusals above were the others'.
  ASSERT_TRUE(root.write("good.zip", buildZip({good, deflated})));
  const ExtractResult r = extractAll(root.file("good.zip"), root.file("dest"));
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(root.read("dest/old.txt"), "new");
  EXPECT_EQ(root.read("dest/d.txt"), QByteArray(5000, 'd'));
}

// When the fault belongs to one entry, the error quotes that entry's name, whether the fault is a
// bad CRC or a refused name.
TEST(SafeExtract, EntryErrorsNameTheEntry) {
  lv::test::TempRoot root;
  RawEntry badCrc = storedEntry("broken name.txt", "bytes");
  badCrc.crc ^= 1;
  ASSERT_TRUE(root.write("a.zip", buildZip({badCrc})));
  ExtractResult r = extractAll(root.file("a.zip"), root.file("d"));
  EXPECT_TRUE(r.error.contains("broken name.txt")) << r.error.toStdString();
  ASSERT_TRUE(root.write("b.zip", buildZip({storedEntry("../up.txt", "x")})));
  r = extractAll(root.file("b.zip"), root.file("d"));
  EXPECT_TRUE(r.error.contains("../up.txt")) << r.error.toStdString();
  // `refused` lists exactly the entry names that failed the name rules.
  EXPECT_EQ(r.refused, QStringList{"../up.txt"});
  EXPECT_FALSE(QFileInfo::exists(root.file("d")));
}

// 100,001 entries is one over the cap set below, so refusal has to come from counting the entries
// and not from any other check.
TEST(SafeExtract, EntryCountCap) {
  lv::test::TempRoot root;
  // 100,001 empty entries (the count needs the 64-bit end record libzip writes).
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(root.file("many.zip")).constData(), ZIP_CREATE, &err);
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 100001; ++i) {
    // A null buffer of length 0 gives an empty entry.
    zip_source_t* src = zip_source_buffer(z, nullptr, 0, 0);
    const zip_int64_t index = zip_file_add(z, QByteArray::number(i).constData(), src, 0);
    ASSERT_GE(index, 0);
    // Stored mode keeps each empty entry as plain as possible, so the archive's size comes only
    // from the headers.
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(z), 0);
  ExtractLimits limits;
  limits.maxEntries = 100000;
  const ExtractResult r = extractAll(root.file("many.zip"), root.file("d"), limits);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("many.zip"));
  EXPECT_FALSE(QFileInfo::exists(root.file("d")));

  // A file that is not a ZIP at all fails to open, and the error still names it.
  ASSERT_TRUE(root.write("not.zip", "this is no archive"));
  const ExtractResult n = extractAll(root.file("not.zip"), root.file("f"));
  EXPECT_FALSE(n.ok);
  EXPECT_TRUE(n.error.contains("not.zip"));
}

}  // namespace
}  // namespace lv::zip
