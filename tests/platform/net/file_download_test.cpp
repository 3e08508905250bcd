/*
 * Tests FileDownload against bad addresses and a loopback HTTP server. fetch builds its own
 * network manager and one download, records what the finished signal reports and waits up to 10 s
 * for it. It returns a failed Outcome when start refuses, and an empty optional when finished
 * never came. The server cases check which responses may replace the target file, and that a
 * failure leaves both the old contents and no temporary file behind.
 */
#include "platform/net/file_download.h"

#include "tests/support/loopback_http.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

#include <optional>

namespace lv::net {
namespace {

// What finished reported: success, and on failure its message.
struct Outcome {
  bool ok = false;
  QString error;
};

std::optional<Outcome> fetch(const QUrl& url, const QString& target, FileDownload::Options o = {}) {
  QNetworkAccessManager nam;
  FileDownload d(&nam);
  std::optional<Outcome> out;
  QObject::connect(&d, &FileDownload::finished, [&](bool ok, const QString& e) { out = {ok, e}; });
  // A refused start becomes a failed Outcome, so every caller handles one shape.
  if (!d.start(url, target, o)) return Outcome{false, "not started"};
  lv::test::waitUntil([&] { return out.has_value(); }, 10000);
  return out;
}

TEST(FileDownload, FetchableAddresses) {
  EXPECT_TRUE(isFetchableUrl(QUrl("http://example.org/a.jpg")));
  EXPECT_TRUE(isFetchableUrl(QUrl("HTTPS://example.org/")));
  // Only http and https with a host are fetchable; other schemes, a missing host, an empty or a
  // relative address are refused.
  for (const char* u : {"file:///etc/passwd", "ftp://example.org/a", "javascript:alert(1)",
                        "http:///nohost", "", "a.jpg"})
    EXPECT_FALSE(isFetchableUrl(QUrl(u))) << u;
}

TEST(FileDownload, LoopbackServerCases) {
  lv::test::LoopbackHttp http;
  http.route("/pic.jpg", {200, "JPEGDATA", {}});
  http.route("/moved", {302, "", "Location: /pic.jpg\r\n"});
  http.route("/to-file", {302, "", "Location: file:///etc/passwd\r\n"});
  // 5000 bytes against the 1000-byte cap set below, so this one must fail.
  http.route("/huge", {200, QByteArray(5000, 'h'), {}});
  http.route("/error", {500, "oops", {}});
  lv::test::TempRoot root;

  struct Case {
    const char* path;
    bool ok;
    QByteArray written;  // empty: target keeps "old"
  } cases[] = {
      {"/pic.jpg", true, "JPEGDATA"},
      {"/moved", true, "JPEGDATA"},
      {"/to-file", false, ""},
      {"/huge", false, ""},
      {"/error", false, ""},
      {"/nothing-here", false, ""},
  };
  for (const Case& c : cases) {
    // The target is reset to "old" before each case, so a failure must leave it untouched.
    ASSERT_TRUE(root.write("target.bin", "old"));
    FileDownload::Options o;
    o.maxBytes = 1000;
    const auto out = fetch(http.url(c.path), root.file("target.bin"), o);
    ASSERT_TRUE(out.has_value()) << c.path;
    EXPECT_EQ(out->ok, c.ok) << c.path << " " << out->error.toStdString();
    EXPECT_EQ(out->error.isEmpty(), c.ok) << c.path;
    EXPECT_EQ(root.read("target.bin"), c.ok ? c.written : QByteArray("old")) << c.path;
  }
  // Nothing but the target in the folder: no temporary file stays behind.
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{"target.bin"});
}

TEST(FileDownload, RefusesWhatItCannotFetch) {
  QNetworkAccessManager nam;
  FileDownload d(&nam);
  lv::test::TempRoot root;
  EXPECT_FALSE(d.start(QUrl("file:///etc/hostname"), root.file("x")));
  // A target inside a folder that does not exist is refused by start itself.
  EXPECT_FALSE(d.start(QUrl("http://127.0.0.1:9/x"), root.file("no/such/folder/x")));
  EXPECT_FALSE(QFileInfo::exists(root.file("x")));
}

}  // namespace
}  // namespace lv::net
