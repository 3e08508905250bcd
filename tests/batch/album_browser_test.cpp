// The album in a real browser: Debian's headless Chromium loads the pages
// as files, and unpacked from their archive from a loopback web server.
// Every picture must load and a caption outside ASCII must read back exactly.
#include "batch/html_album.h"

#include "platform/zip/safe_extract.h"
#include "tests/batch/album_fixture.h"
#include "tests/support/temp_root.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace lv::batch;

namespace {

// Builds a real album with three pictures and checks it in headless Chromium, driven by a Python
// Selenium script. One test opens the pages straight from disk. The other unpacks the album's
// archive and serves it over loopback with Python's http.server. The browser script gets the page
// URL and the expected captions as a JSON array, and its exit code decides the result. Every test
// skips when Chromium, chromedriver or selenium is missing.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Both binaries must exist, and python3 must import selenium with exit code 0; anything else makes
// SetUp skip the test.
bool browserAvailable() {
  if (!QFileInfo::exists("/usr/bin/chromium") || !QFileInfo::exists("/usr/bin/chromedriver")) return false;
  return QProcess::execute(kPython, {"-c", "import selenium"}) == 0;
}

// Runs the browser script on `url`; its output, and whether it matched.
bool loadInBrowser(const QString& url, const QStringList& captions, QString* seen) {
  // Merged channels put the script's error output into `seen` too, so a failing expectation prints
  // everything the script said.
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The captions go as one compact JSON argument, so names with spaces or non-ASCII letters reach
  // the script intact.
  p.start(kPython, {LV_ALBUM_BROWSER_SCRIPT, url,
                    QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(captions)).toJson(QJsonDocument::Compact))});
  // After 90 s the script is killed. A killed process does not end with NormalExit, so the call
  // then returns false.
  if (!p.waitForFinished(90000)) p.kill();
  *seen = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class AlbumInBrowser : public lv::test::RootTest {
 protected:
  void SetUp() override {
    if (!browserAvailable()) GTEST_SKIP() << "Chromium, its driver or python3-selenium is not installed";
  }
  // Writes three solid pictures whose hues are 0, 90 and 180. The names include a space and
  // non-ASCII letters, so the pages must encode them correctly.
  std::shared_ptr<AlbumJob> album(bool local) {
    auto job = std::make_shared<AlbumJob>();
    const QStringList names = {"Zoë été.png", "b.jpg", "c d.png"};
    for (int i = 0; i < names.size(); ++i) {
      job->sources << root.file("in/" + names[i]);
      EXPECT_TRUE(lv::test::writeSolid(job->sources.last(), {160, 120}, QColor::fromHsv(i * 90, 200, 200)));
    }
    job->firstPage = root.file(local ? "local/album.htm" : "web/album.htm");
    job->settings.title = "Été";
    job->settings.localUse = local;
    job->perRow = 5;
    job->perCol = 6;
    // Only the web album is zipped; the second test unpacks that archive as its site.
    job->zip = !local;
    return job;
  }
};

TEST_F(AlbumInBrowser, LoadsAsAFile) {
  auto job = album(true);
  ASSERT_TRUE(lv::test::runAlbum(job).ok);
  QString seen;
  // The local test passes the full source paths as captions, while the web test passes bare names.
  EXPECT_TRUE(loadInBrowser(QUrl::fromLocalFile(job->firstPage).toString(QUrl::FullyEncoded), job->sources, &seen))
      << seen.toStdString();
}

TEST_F(AlbumInBrowser, LoadsUnpackedFromItsArchiveFromAWebServer) {
  auto job = album(false);
  ASSERT_TRUE(lv::test::runAlbum(job).ok);
  const QString site = root.file("site");
  ASSERT_TRUE(lv::zip::extractAll(job->archive, site).ok);
  // Listening on port 0 makes the system pick a free port. The probe is closed at once so the web
  // server can bind that port.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  probe.close();
  QProcess server;
  server.start(kPython, {"-m", "http.server", "--bind", "127.0.0.1", "--directory", site, QString::number(port)});
  ASSERT_TRUE(server.waitForStarted());
  bool up = false;
  // Polls up to 100 times. Each try waits up to 100 ms for a connection and then sleeps 50 ms, so
  // the wait tops out near 15 s.
  for (int i = 0; i < 100 && !up; ++i) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    up = s.waitForConnected(100);
    if (!up) QThread::msleep(50);
  }
  ASSERT_TRUE(up) << "the web server did not start";
  QString seen;
  const bool ok = loadInBrowser(QStringLiteral("http://127.0.0.1:%1/album.htm").arg(port),
                                {"Zoë été.png", "b.jpg", "c d.png"}, &seen);
  // The server is stopped before the result is checked, so a failed expectation does not leave it
  // running.
  server.terminate();
  server.waitForFinished(5000);
  EXPECT_TRUE(ok) << seen.toStdString();
}

}  // namespace
