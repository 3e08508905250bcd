// Time from process start to the main window shown, in an empty working
// folder (first run) and in a folder that already holds its tables (later
// runs), against a bare Qt main window as the floor.
//
//   bench_startup [runs]
//   bench_startup --seed <folder>      (only make a 100,000-row catalog there)
//   bench_startup --role lumivault <folder>   (one start, e.g. under a profiler;
//                                              LV_SCREENSHOT=file.png saves the window)
//
// Each run is a fresh process (this program started again with a role
// argument), on the offscreen platform unless QT_QPA_PLATFORM says otherwise;
// the time is taken by the parent from starting the process until the child
// reports its window shown, so process creation counts the same for all.
#include "app/main_window.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int child(int argc, char** argv, const QString& role, const QString& root) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> w;
  if (role == "bare") {
    w = std::make_unique<QMainWindow>();
    w->resize(969, 628);
  } else {
    w = std::make_unique<lv::app::TLumivault1>(lv::app::StartOptions{root, {"lumivault"}});
  }
  w->show();
  const QString shot = qEnvironmentVariable("LV_SCREENSHOT");
  QTimer::singleShot(0, [&] {
    if (!shot.isEmpty()) w->grab().save(shot);
    std::printf("shown\n");
    std::fflush(stdout);
    app.quit();
  });
  app.exec();
  if (role != "bare") w->close();  // store the window values like a real close
  return 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from starting the process until it says its window is shown.
double runOnce(const QString& self, const QString& role, const QString& root) {
  QProcess p;
  p.setProgram(self);
  p.setArguments({"--role", role, root});
  QElapsedTimer t;
  t.start();
  p.start();
  while (!p.canReadLine() && p.waitForReadyRead(60000)) {
  }
  const double ms = t.nsecsElapsed() / 1e6;
  p.waitForFinished(60000);
  return ms;
}

// A working folder whose catalog holds `rows` rows: 1,000 photo albums and
// their pictures (the files need not exist).
void seedCatalog(const QString& root, int rows) {
  QDir(root).mkpath("Favorites");
  lv::dataset::Table t(lv::catalog::catalogSchema());
  if (!t.open(root + "/Favorites/Favorites.cds")) qFatal("cannot make the catalog");
  auto bulk = t.bulk();
  auto& v = t.view();
  const int albums = 1000;
  for (int i = 0; i < rows; ++i) {
    v.append();
    const QString album = QStringLiteral("Album %1").arg(i % albums, 4, 10, QLatin1Char('0'));
    if (i < albums) {
      v.setValue("RecordType", " A");
      v.setValue("Name", album);
      v.setValue("Description", "Pictures of " + album);
      v.setValue("LastUpdated", "20260101120000");
    } else {
      const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
      v.setValue("RecordType", "DA");
      v.setValue("Name", name);
      v.setValue("Description", name + " Description");
      v.setValue("Path", "/home/user/Pictures/2026/" + name);
      v.setValue("LinkName", album);
      v.setValue("SearchWord", name);
      v.setValue("Comments", name + " Enter Comments Here");
    }
    v.post();
  }
  if (!bulk.commit()) qFatal("cannot fill the catalog");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--role")
    return child(1, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc >= 3 && std::string(argv[1]) == "--seed") {  // a folder to profile by hand
    QCoreApplication app(argc, argv);
    seedCatalog(QString::fromLocal8Bit(argv[2]), 100000);
    return 0;
  }

  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  const QString self = QCoreApplication::applicationFilePath();
  std::vector<double> bare, first, later, big;
  QTemporaryDir keep, large;
  seedCatalog(large.path(), 100000);
  runOnce(self, "lumivault", keep.path());  // warm the caches once
  runOnce(self, "lumivault", large.path());
  for (int i = 0; i < runs; ++i) {
    bare.push_back(runOnce(self, "bare", keep.path()));
    QTemporaryDir empty;
    first.push_back(runOnce(self, "lumivault", empty.path()));
    later.push_back(runOnce(self, "lumivault", keep.path()));
    big.push_back(runOnce(self, "lumivault", large.path()));
  }
  const double b = median(bare), f = median(first), l = median(later), g = median(big);
  std::printf("process start to window shown, median of %d runs (ms)\n", runs);
  std::printf("  bare Qt main window      %8.1f\n", b);
  std::printf("  Lumivault, empty folder  %8.1f   ratio to bare %.2f\n", f, b > 0 ? f / b : 0);
  std::printf("  Lumivault, later start   %8.1f   ratio to bare %.2f\n", l, b > 0 ? l / b : 0);
  std::printf("  Lumivault, 100,000-row catalog (trees built) %8.1f   ratio to bare %.2f\n", g,
              b > 0 ? g / b : 0);
  return 0;
}
