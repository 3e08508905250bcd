#include "platform/zip/safe_extract.h"

#include "tests/support/temp_root.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <vector>

namespace lv::zip {
namespace {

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
    zip_source_t* src = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
    const zip_int64_t index = zip_file_add(z, e.name, src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(src);
      zip_discard(z);
      return false;
    }
    if (e.mode) zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                 zip_uint32_t(e.mode) << 16);
  }
  return zip_close(z) == 0;
}

TEST(SafeExtract, EntryNames) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.txt", true},         {"sub/b.txt", true},     {"./c.txt", true},
      {"a..b.txt", true},      {"..\\x.txt", true},     {"sub/", true},
      {"", false},             {"/etc/passwd", false},  {"../x.txt", false},
      {"sub/../../x", false},  {"sub/..", false},       {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSafeEntryName(c.name), c.safe) << c.name;
}

TEST(SafeExtract, HostileEntriesAreRefusedAndNothingLandsOutside) {
  lv::test::TempRoot root;
  const QString archive = root.file("in.zip");
  ASSERT_TRUE(makeArchive(archive, {
                                       {"a.txt", "alpha"},
                                       {"sub/b.txt", "beta", S_IFREG | 0644},
                                       {"../evil.txt", "x"},
                                       {"sub/../../evil2.txt", "x"},
                                       {"/tmp/lv-abs-evil.txt", "x"},
                                       {"link", "/etc/passwd", S_IFLNK | 0777},
                                       {"dev", "", S_IFCHR | 0644},
                                       {"fifo", "", S_IFIFO | 0644},
                                       {"empty/", "", S_IFDIR | 0755},
                                       {"back\\slash.txt", "bs"},
                                   }));
  const QString dest = root.file("out/in");
  const ExtractResult r = extractAll(archive, dest);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.written, (QStringList{"a.txt", "sub/b.txt", "back\\slash.txt"}));
  EXPECT_EQ(r.refused, (QStringList{"../evil.txt", "sub/../../evil2.txt", "/tmp/lv-abs-evil.txt",
                                    "link", "dev", "fifo"}));
  EXPECT_EQ(root.read("out/in/a.txt"), "alpha");
  EXPECT_EQ(root.read("out/in/sub/b.txt"), "beta");
  EXPECT_TRUE(QFileInfo(root.file("out/in/empty")).isDir());
  EXPECT_FALSE(QFileInfo::exists(root.file("out/evil.txt")));
  EXPECT_FALSE(QFileInfo::exists(root.file("evil2.txt")));
  EXPECT_FALSE(QFileInfo::exists("/tmp/lv-abs-evil.txt"));
  EXPECT_FALSE(QFileInfo::exists(root.file("out/in/link")));
  EXPECT_FALSE(QFileInfo::exists(root.file("out/in/dev")));
  // Everything that exists is under the destination.
  QStringList all = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  all.sort();
  EXPECT_EQ(all, (QStringList{"in.zip", "out"}));
}

TEST(SafeExtract, ExistingLinksUnderTheDestinationAreNotFollowed) {
  lv::test::TempRoot root;
  ASSERT_TRUE(root.write("outside/keep.txt", "keep"));
  ASSERT_TRUE(QDir().mkpath(root.file("dest")));
  ASSERT_EQ(::symlink(root.file("outside").toLocal8Bit(), root.file("dest/dir").toLocal8Bit()), 0);
  ASSERT_EQ(::symlink(root.file("outside/keep.txt").toLocal8Bit(),
                      root.file("dest/file.txt").toLocal8Bit()), 0);
  ASSERT_TRUE(makeArchive(root.file("a.zip"), {{"dir/new.txt", "n"}, {"file.txt", "overwrite"}}));
  const ExtractResult r = extractAll(root.file("a.zip"), root.file("dest"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.refused, (QStringList{"dir/new.txt", "file.txt"}));
  EXPECT_FALSE(QFileInfo::exists(root.file("outside/new.txt")));
  EXPECT_EQ(root.read("outside/keep.txt"), "keep");
}

TEST(SafeExtract, SizeAndEntryCapsStopWithoutAHalfFile) {
  lv::test::TempRoot root;
  ASSERT_TRUE(makeArchive(root.file("big.zip"),
                          {{"small.txt", "12345"}, {"big.bin", QByteArray(100000, 'z')}}));
  ExtractLimits limits;
  limits.maxTotalBytes = 50000;
  ExtractResult r = extractAll(root.file("big.zip"), root.file("d"), limits);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(r.written, QStringList{"small.txt"});
  EXPECT_FALSE(QFileInfo::exists(root.file("d/big.bin")));

  limits = {};
  limits.maxEntries = 1;
  r = extractAll(root.file("big.zip"), root.file("e"), limits);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.written.isEmpty());

  ASSERT_TRUE(root.write("not.zip", "this is no archive"));
  r = extractAll(root.file("not.zip"), root.file("f"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("not.zip"));
}

}  // namespace
}  // namespace lv::zip
