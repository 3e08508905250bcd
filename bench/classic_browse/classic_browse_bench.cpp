// Lumivault Classic's folder browser on a folder of 10,000 files, half of
// them matching the filter: from the navigation until the file list holds
// every match and has painted its first screen, in the list and in the
// details view; against `ls -l` of the same folder in the same run.
//   build/bench/classic_browse/bench_classic_browse [runs]
#include "bench/common/child_run.h"
#include "classic/shell/folder_browser.h"
#include "classic/shell/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using lv::classic::FolderBrowser;
using lv::classic::TLumivault1;

constexpr int kFiles = 10000;

// The folder of 10,000 small files, made once under /tmp and reused.
QString folderOfFiles() {
  const QString dir = QDir::tempPath() + "/lv-bench-classic-10000";
  if (QDir(dir).entryList(QDir::Files).size() == kFiles) return dir;
  QDir().mkpath(dir);
  for (int i = 0; i < kFiles; ++i) {
    // Half match "JPEG and JPEG2000" (in both cases), half do not.
    const QString name = i % 2 ? QStringLiteral("doc%1.txt").arg(i)
                               : QString::fromLatin1(i % 4 ? "IMG_%1.JPG" : "img_%1.jpg").arg(i);
    QFile f(dir + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write("x");
  }
  return dir;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds from the navigation to a painted list holding all `expected` rows.
double browse(const QString& folder, FolderBrowser::ViewStyle style, int expected) {
  QTemporaryDir program;
  TLumivault1 w({program.path(), {}});
  w.startUp();
  w.show();
  QApplication::processEvents();
  FolderBrowser* b = w.browser();
  b->setViewStyle(style);
  b->CMBFILTERChange(0);
  QElapsedTimer t;
  t.start();
  b->navigate(folder);
  while (b->listedCount() < expected) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  b->listView()->viewport()->repaint();
  const double s = double(t.nsecsElapsed()) / 1e9;
  if (b->listedCount() != expected) std::fprintf(stderr, "listed %d of %d\n", b->listedCount(), expected);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const QString folder = folderOfFiles();
  std::vector<double> ls, list, details;
  lv::bench::runShell("ls -l '" + folder + "' > /dev/null");  // warm the cache for both
  for (int i = 0; i < runs; ++i) {
    ls.push_back(lv::bench::runShell("ls -l '" + folder + "' > /dev/null").wall);
    list.push_back(browse(folder, FolderBrowser::ViewStyle::List, kFiles / 2));
    details.push_back(browse(folder, FolderBrowser::ViewStyle::Details, kFiles / 2));
  }
  const double base = median(ls);
  std::printf("folder of %d files, %d matching; median of %d runs\n", kFiles, kFiles / 2, runs);
  std::printf("%-28s %8.1f ms  1.00\n", "ls -l", base * 1000);
  std::printf("%-28s %8.1f ms  %.2f\n", "shell list, list view", median(list) * 1000,
              median(list) / base);
  std::printf("%-28s %8.1f ms  %.2f\n", "shell list, details view", median(details) * 1000,
              median(details) / base);
  return 0;
}
