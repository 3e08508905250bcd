// Time from process start to the main window shown, in an empty working
// folder (first run) and in a folder that already holds its tables (later
// runs), against a bare Qt main window as the floor.
//
//   bench_startup [runs]
//   bench_startup --seed <folder>      (only make a 100,000-row catalog there)
//   bench_startup --role lumivault <folder>   (one start, e.g. under a profiler;
//                                              LV_SCREENSHOT=file.png saves the window)
//   bench_startup --installed <destdir> [runs]   (on an X display: the installed
//                                                 program through its launcher)
//
// Each run is a fresh process (this program started again with a role
// argument), on the offscreen platform unless QT_QPA_PLATFORM says otherwise;
// the time is taken by the parent from starting the process until the child
// reports its window shown, so process creation counts the same for all.
//
// --installed compares real executables, which report nothing: on an X
// display (Xvfb), the time from starting each until a window of its process
// is mapped, by the same polling for all three: the bare Qt window, the
// build-tree lumivault in an empty folder and in one with its tables, and the
// program installed under <destdir> (cmake --install with DESTDIR) started
// through its launcher's Exec line, first start (the data folder is made)
// and later start.
#include "app/main_window.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "platform/ui/close_on_signal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

int child(int argc, char** argv, const QString& role, const QString& root) {
  lv::ui::catchTerminationSignals();
  // (the mapped bare window of --installed needs the X display)
  if (role != "bare-wait" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> w;
  if (role == "bare" || role == "bare-wait") {
    w = std::make_unique<QMainWindow>();
    w->resize(969, 628);
  } else {
    w = std::make_unique<lv::app::TLumivault1>(lv::app::StartOptions{root, {"lumivault"}});
  }
  w->show();
  if (role == "bare-wait") {  // stays until SIGTERM
    lv::ui::closeOnTerminationSignals(w.get());
    return app.exec();
  }
  const QString shot = qEnvironmentVariable("LV_SCREENSHOT");
  auto* main = dynamic_cast<lv::app::TLumivault1*>(w.get());
  QTimer::singleShot(0, [&] {
    if (!shot.isEmpty()) w->grab().save(shot);
    std::printf("shown\n");
    std::fflush(stdout);
    // A large catalog comes in after the window shows: until its trees are
    // filled, the longest the window stays busy in one go.
    QElapsedTimer pass;
    qint64 longest = 0;
    while (main && main->catalogReading()) {
      pass.start();
      app.processEvents();  // what is there, without waiting
      longest = std::max(longest, pass.nsecsElapsed());
      QThread::msleep(1);
    }
    std::printf("ready %.1f\n", longest / 1e6);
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

// Milliseconds from starting the process until it says its window is shown,
// until it says its catalog is in, and the longest the window was busy in
// one go in between.
struct Start {
  double shown = 0, ready = 0, longestBlock = 0;
};

Start runOnce(const QString& self, const QString& role, const QString& root) {
  QProcess p;
  p.setProgram(self);
  p.setArguments({"--role", role, root});
  QElapsedTimer t;
  t.start();
  p.start();
  Start r;
  while (r.ready == 0 && p.waitForReadyRead(60000)) {
    while (p.canReadLine()) {
      const QByteArray line = p.readLine().trimmed();
      if (line == "shown") r.shown = t.nsecsElapsed() / 1e6;
      if (line.startsWith("ready ")) {
        r.ready = t.nsecsElapsed() / 1e6;
        r.longestBlock = line.mid(6).toDouble();
      }
    }
  }
  p.waitForFinished(60000);
  return r;
}

// Milliseconds from starting `program` until a window of its process is
// mapped on the X display; the process is then ended with SIGTERM.
double untilMapped(const QString& program, const QStringList& args, const QString& folder,
                   const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForStarted(20000)) qFatal("cannot start %s", qPrintable(program));
  double ms = -1;
  while (t.elapsed() < 60000) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.processId())});
    search.waitForFinished();
    if (!search.readAllStandardOutput().trimmed().isEmpty()) {
      ms = t.nsecsElapsed() / 1e6;
      break;
    }
  }
  // (a process that has ended has no id: kill(0) would hit our own group)
  if (p.state() == QProcess::Running && p.processId() > 0) ::kill(pid_t(p.processId()), SIGTERM);
  if (!p.waitForFinished(30000)) p.kill();
  return ms;
}

// The launcher's Exec line of the program installed under `destdir`, with
// its command found in the installed bin/ and no file to open.
QStringList installedExec(const QString& destdir) {
  QFile f(destdir + "/usr/share/applications/org.lumivault.Lumivault.desktop");
  if (!f.open(QIODevice::ReadOnly)) qFatal("no installed launcher under %s", qPrintable(destdir));
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("Exec=")) {
      QStringList exec = QString::fromUtf8(line.mid(5)).split(' ', Qt::SkipEmptyParts);
      exec.removeAll("%f");
      exec.first() = destdir + "/usr/bin/" + exec.first();
      return exec;
    }
  qFatal("the launcher has no Exec line");
}

int installedLaunch(const QString& self, const QString& destdir, int runs) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "--installed needs an X display (e.g. Xvfb) in DISPLAY\n");
    return 2;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.remove("LUMIVAULT_HOME");
  QStringList exec = installedExec(destdir);
  const QString launcher = exec.takeFirst();
  QTemporaryDir keep, home, start;
  const auto homeEnv = [&](const QString& h) {
    QProcessEnvironment e = env;
    e.insert("HOME", h);
    return e;
  };
  untilMapped(LUMIVAULT_BIN, {}, keep.path(), env);  // warm the caches once
  untilMapped(launcher, exec, start.path(), homeEnv(home.path()));
  std::vector<double> bare, first, later, installedFirst, installedLater;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(untilMapped(self, {"--role", "bare-wait", keep.path()}, keep.path(), env));
    QTemporaryDir empty, freshHome;
    first.push_back(untilMapped(LUMIVAULT_BIN, {}, empty.path(), env));
    later.push_back(untilMapped(LUMIVAULT_BIN, {}, keep.path(), env));
    installedFirst.push_back(untilMapped(launcher, exec, start.path(), homeEnv(freshHome.path())));
    installedLater.push_back(untilMapped(launcher, exec, start.path(), homeEnv(home.path())));
  }
  const double b = median(bare);
  const auto row = [&](const char* what, const std::vector<double>& v) {
    std::printf("  %-44s %8.1f   ratio to bare %.2f\n", what, median(v), b > 0 ? median(v) / b : 0);
  };
  std::printf("process start to window mapped on X, median of %d runs (ms)\n", runs);
  std::printf("  %-44s %8.1f\n", "bare Qt main window", b);
  row("build tree, empty folder", first);
  row("build tree, later start", later);
  row("installed, launcher Exec, first start", installedFirst);
  row("installed, launcher Exec, later start", installedLater);
  return 0;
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
  if (argc >= 3 && std::string(argv[1]) == "--installed")
    return installedLaunch(QCoreApplication::applicationFilePath(), QString::fromLocal8Bit(argv[2]),
                           argc > 3 ? std::max(1, atoi(argv[3])) : 9);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  const QString self = QCoreApplication::applicationFilePath();
  std::vector<double> bare, first, later, big, bigReady, bigBlock;
  QTemporaryDir keep, large;
  seedCatalog(large.path(), 100000);
  runOnce(self, "lumivault", keep.path());  // warm the caches once
  runOnce(self, "lumivault", large.path());
  for (int i = 0; i < runs; ++i) {
    bare.push_back(runOnce(self, "bare", keep.path()).shown);
    QTemporaryDir empty;
    first.push_back(runOnce(self, "lumivault", empty.path()).shown);
    later.push_back(runOnce(self, "lumivault", keep.path()).shown);
    const Start s = runOnce(self, "lumivault", large.path());
    big.push_back(s.shown);
    bigReady.push_back(s.ready);
    bigBlock.push_back(s.longestBlock);
  }
  const double b = median(bare), f = median(first), l = median(later), g = median(big);
  std::printf("process start to window shown, median of %d runs (ms)\n", runs);
  std::printf("  bare Qt main window      %8.1f\n", b);
  std::printf("  Lumivault, empty folder  %8.1f   ratio to bare %.2f\n", f, b > 0 ? f / b : 0);
  std::printf("  Lumivault, later start   %8.1f   ratio to bare %.2f\n", l, b > 0 ? l / b : 0);
  std::printf("  Lumivault, 100,000-row catalog %8.1f   ratio to bare %.2f\n", g, b > 0 ? g / b : 0);
  std::printf("    ... its trees and album lists filled at %8.1f; window busy at most %.1f in one go\n",
              median(bigReady), median(bigBlock));
  return 0;
}
