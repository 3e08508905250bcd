// Thumbnails of a folder of 12-megapixel JPEGs: our loader against
// vipsthumbnail and ImageMagick's convert -thumbnail on the same files, in one
// run, with the JPEG decode floor (djpeg -scale 1/8, decoding only) beside
// them. Prints wall time, CPU time, peak memory and the ratios. Then the next
// run of the program on the same folder (a fresh process reading the shared
// thumbnail folder the first run filled), and a folder of 10,000 pictures:
// how long listing it blocks the window and how long until the first screen
// (30 thumbnails) is shown.
//
//   bench_thumbnails [count]          (default 200 files)
//
// The shared thumbnail folder is a temporary one: the user's own is never
// touched.
//
// The pictures are generated once into /tmp/lv-bench-thumbnails-4000x3000 (in
// a child process, so their generation does not count towards our memory) and
// reused by later runs. Every tool writes 128-px JPEG thumbnails (quality 85)
// into its own temporary folder and runs on two cores: our loader with two
// threads, the others as two processes at a time through xargs -P2, each
// held to one thread.

#include "bench/common/child_run.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browse/folder_listing.h"
#include "browse/thumbnail_loader.h"
#include "browse/thumbnail_model.h"
#include "core/file_types.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kThumb = 128;
const char* const kCacheDir = "/tmp/lv-bench-thumbnails-4000x3000";
const char* const kLargeDir = "/tmp/lv-bench-thumbnails-10000";
constexpr int kLargeCount = 10000;
constexpr int kFirstScreen = 30;

QString fileName(int i) { return QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')); }

// A cheap picture that still compresses like a photo: smooth colour fields,
// a per-file pattern and some noise.
QImage makePicture(int seed) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  quint32 state = 2463534242u + quint32(seed) * 7919u;
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const int noise = int(state & 15) - 8;
      const int r = (x * 200 / kWidth + seed * 37) % 256;
      const int g = (y * 220 / kHeight + ((x / (40 + seed % 50)) % 2) * 25) % 256;
      const int b = (((x + seed * 13) ^ (y / 3)) & 0x7F) + 60;
      line[x] = qRgb(std::clamp(r + noise, 0, 255), std::clamp(g + noise, 0, 255),
                     std::clamp(b + noise, 0, 255));
    }
  }
  return image;
}

int generate(const QString& dir, int count) {
  QDir().mkpath(dir);
  QThreadPool pool;
  pool.setMaxThreadCount(2);
  for (int i = 0; i < count; ++i) {
    const QString path = dir + QLatin1Char('/') + fileName(i);
    if (QFileInfo(path).size() > 0) continue;
    pool.start([path, i] {
      QImageWriter writer(path + QStringLiteral(".part"), "jpeg");
      writer.setQuality(90);
      if (writer.write(makePicture(i)))
        QFile::rename(path + QStringLiteral(".part"), path);
      else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    });
  }
  pool.waitForDone();
  return 0;
}

using lv::bench::cpuSeconds;

struct Figures {
  double wall = 0;  // seconds
  double cpu = 0;   // seconds, user + system
  long peakKB = 0;  // largest resident set of one process
  int outputs = 0;  // thumbnails written
  bool ran = false;
};

int countFiles(const QString& dir) {
  return int(QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
}

// Runs a shell command; figures of it and all its children.
Figures runShell(const QString& command, const QString& outDir) {
  const lv::bench::ChildRun r = lv::bench::runShell(command);
  Figures f;
  f.wall = r.wall;
  f.cpu = r.cpu;
  f.peakKB = r.peakKB;
  f.outputs = countFiles(outDir);
  f.ran = r.ran;
  return f;
}

long statusKB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
  return -1;
}

void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

Figures runOurs(const QStringList& paths, const QString& outDir, const QString& shared, int* warmMs) {
  lv::browse::ThumbnailLoader loader(2);
  loader.setSharedFolder(shared);
  Figures f;
  int written = 0;
  bool done = false;
  QObject::connect(&loader, &lv::browse::ThumbnailLoader::thumbnailReady,
                   [&](int, const QString& path, const QImage& image) {
                     if (outDir.isEmpty()) return;
                     QImageWriter writer(outDir + QLatin1Char('/') + QFileInfo(path).fileName(),
                                         "jpeg");
                     writer.setQuality(85);
                     if (writer.write(image)) ++written;
                   });
  QObject::connect(&loader, &lv::browse::ThumbnailLoader::failed,
                   [](int, const QString&, const QString& message) {
                     std::fprintf(stderr, "%s\n", qPrintable(message));
                   });
  QObject::connect(&loader, &lv::browse::ThumbnailLoader::finished, [&](int) { done = true; });

  resetPeak();
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  QElapsedTimer timer;
  timer.start();
  loader.request(paths, QSize(kThumb, kThumb));
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  f.wall = double(timer.nsecsElapsed()) / 1e9;
  getrusage(RUSAGE_SELF, &after);
  f.cpu = cpuSeconds(after) - cpuSeconds(before);
  f.peakKB = statusKB("VmHWM:");
  f.outputs = written;
  f.ran = true;

  // The same folder shown again: from the cache.
  done = false;
  timer.restart();
  QObject::disconnect(&loader, &lv::browse::ThumbnailLoader::thumbnailReady, nullptr, nullptr);
  loader.request(paths, QSize(kThumb, kThumb));
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  *warmMs = int(timer.elapsed());
  return f;
}

// The next run: a fresh process loads the same files with the shared
// thumbnail folder the first run filled. Prints its in-process time.
int nextRun(const QString& shared, const QString& list) {
  QFile f(list);
  if (!f.open(QIODevice::ReadOnly)) return 1;
  QStringList paths;
  for (const QByteArray& p : f.readAll().split('\0'))
    if (!p.isEmpty()) paths << QFile::decodeName(p);
  QElapsedTimer timer;
  timer.start();
  lv::browse::ThumbnailLoader loader(2);
  loader.setSharedFolder(shared);
  bool done = false;
  int delivered = 0;
  QObject::connect(&loader, &lv::browse::ThumbnailLoader::thumbnailReady, [&] { ++delivered; });
  QObject::connect(&loader, &lv::browse::ThumbnailLoader::finished, [&](int) { done = true; });
  loader.request(paths, QSize(kThumb, kThumb));
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::printf("%d %lld %d\n", delivered, timer.nsecsElapsed() / 1000, loader.decodeCount());
  return delivered == paths.size() ? 0 : 1;
}

// A folder of 10,000 pictures: hard links to the generated photos, so each
// is a 12-megapixel JPEG of its own name. Made once.
bool makeLargeFolder(const QStringList& photos) {
  QDir().mkpath(QString::fromLatin1(kLargeDir));
  for (int i = 0; i < kLargeCount; ++i) {
    const QString link = QStringLiteral("%1/img%2.jpg").arg(QLatin1String(kLargeDir)).arg(i, 5, 10, QLatin1Char('0'));
    if (QFileInfo::exists(link)) continue;
    if (::link(QFile::encodeName(photos[i % photos.size()]).constData(), QFile::encodeName(link).constData()) != 0)
      return false;
  }
  return true;
}

struct FirstScreen {
  double listMs = 0;     // listing the folder (on the window's thread)
  double showMs = 0;     // filling the model and starting the loader
  double firstMs = 0;    // from the listing's end until the first screen is shown
  int decodes = 0;
};

// Opens the large folder as the thumbnail tab does and waits until its first
// screen of thumbnails is there.
FirstScreen openLargeFolder(const QString& shared) {
  lv::core::FileTypeTables types;
  lv::core::FillFileTypeTables(types);
  lv::core::SetAllPictureTypes(types);
  lv::browse::ThumbnailLoader loader(2);
  loader.setSharedFolder(shared);
  lv::browse::ThumbnailModel model;
  FirstScreen f;
  QElapsedTimer timer;
  timer.start();
  const QStringList files = lv::browse::listPictureFiles(QString::fromLatin1(kLargeDir), types);
  f.listMs = double(timer.nsecsElapsed()) / 1e6;
  timer.restart();
  model.showFiles(loader, files, QSize(85, 85));
  model.setVisibleRows(0, kFirstScreen - 1);
  f.showMs = double(timer.nsecsElapsed()) / 1e6;
  auto shown = [&] {
    for (int row = 0; row < kFirstScreen; ++row)
      if (!model.isLoaded(row)) return false;
    return true;
  };
  while (!shown()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  f.firstMs = double(timer.nsecsElapsed()) / 1e6;
  f.decodes = loader.decodeCount();
  loader.cancel();
  return f;
}

QString quoted(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace("'", "'\\''") + QLatin1Char('\'');
}

void printRow(const char* name, const Figures& f, int count) {
  if (!f.ran) {
    std::printf("%-34s  did not run (tool missing or failed)\n", name);
    return;
  }
  std::printf("%-34s %8.2f s %8.2f s %9.1f MB %7d/%d\n", name, f.wall, f.cpu,
              double(f.peakKB) / 1024.0, f.outputs, count);
}

}  // namespace

int main(int argc, char** argv) {
  // The thumbnail model holds pixmaps: a GUI application, on no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 4 && args[1] == QLatin1String("--generate"))
    return generate(args[2], args[3].toInt());
  if (args.size() >= 4 && args[1] == QLatin1String("--next-run")) return nextRun(args[2], args[3]);

  const int count = args.size() >= 2 ? std::max(1, args[1].toInt()) : 200;
  const QString dir = QString::fromLatin1(kCacheDir);

  QElapsedTimer genTimer;
  genTimer.start();
  bool missing = false;
  for (int i = 0; i < count && !missing; ++i)
    missing = QFileInfo(dir + QLatin1Char('/') + fileName(i)).size() <= 0;
  if (missing) {
    std::printf("generating %d JPEGs of %dx%d in %s ...\n", count, kWidth, kHeight, kCacheDir);
    std::fflush(stdout);
    if (QProcess::execute(app.applicationFilePath(),
                          {QStringLiteral("--generate"), dir, QString::number(count)}) != 0) {
      std::fprintf(stderr, "generating the pictures failed\n");
      return 1;
    }
    std::printf("generated in %.1f s\n", double(genTimer.elapsed()) / 1000.0);
  }
  QStringList paths;
  qint64 bytes = 0;
  for (int i = 0; i < count; ++i) {
    paths << dir + QLatin1Char('/') + fileName(i);
    bytes += QFileInfo(paths.last()).size();
  }
  // Warm the page cache for everyone alike.
  for (const QString& p : paths) {
    QFile f(p);
    if (f.open(QIODevice::ReadOnly))
      while (!f.read(1 << 20).isEmpty()) {
      }
  }

  QTemporaryDir out(QDir::tempPath() + QStringLiteral("/lv-bench-thumbs-XXXXXX"));
  const QString oursOut = out.path() + QStringLiteral("/ours");
  const QString vipsOut = out.path() + QStringLiteral("/vips");
  const QString magickOut = out.path() + QStringLiteral("/magick");
  for (const QString& d : {oursOut, vipsOut, magickOut}) QDir().mkpath(d);

  std::printf("%d files of %dx%d, %.0f MB; thumbnails of %d px, JPEG quality 85, 2 cores\n\n",
              count, kWidth, kHeight, double(bytes) / 1e6, kThumb);

  // The shared thumbnail folder starts empty, as for a folder never shown.
  const QString shared = out.path() + QStringLiteral("/cache/thumbnails");
  int warmMs = 0;
  const Figures ours = runOurs(paths, oursOut, shared, &warmMs);

  // The same file list for the next run and the external tools; one thread
  // per process.
  const QString list = out.path() + QStringLiteral("/files");
  {
    QFile f(list);
    if (f.open(QIODevice::WriteOnly))
      for (const QString& p : paths) f.write(QFile::encodeName(p) + '\0');
  }
  Figures next;
  {
    const QString childOut = out.path() + QStringLiteral("/next-run.txt");
    const lv::bench::ChildRun r = lv::bench::runShell(
        QStringLiteral("%1 --next-run %2 %3 > %4")
            .arg(quoted(app.applicationFilePath()), quoted(shared), quoted(list), quoted(childOut)));
    next.wall = r.wall, next.cpu = r.cpu, next.peakKB = r.peakKB, next.ran = r.ran;
    QFile f(childOut);
    if (f.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
      if (parts.size() == 3) {
        next.outputs = parts[0].toInt();
        std::printf("next run, inside the process: %.0f ms for %d thumbnails, %d decoded\n",
                    parts[1].toDouble() / 1000.0, next.outputs, parts[2].toInt());
      }
    }
  }
  const QString env = QStringLiteral("VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 ");
  Figures vips, magick;
  if (!QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
    vips = runShell(env + QStringLiteral("xargs -0 -P2 -n%1 vipsthumbnail -s %2 -o %3 < %4")
                              .arg(QString::number((count + 1) / 2), QString::number(kThumb),
                                   quoted(vipsOut + QStringLiteral("/%s.jpg[Q=85]")), quoted(list)),
                    vipsOut);
  }
  if (QFileInfo::exists(QStringLiteral("/usr/bin/convert"))) {
    magick =
        runShell(env + QStringLiteral(
                           "xargs -0 -P2 -I{} sh -c 'exec /usr/bin/convert \"$1\" -thumbnail %1x%1 "
                           "-quality 85 %2/\"$(basename \"$1\")\"' _ {} < %3")
                           .arg(QString::number(kThumb), quoted(magickOut), quoted(list)),
                 magickOut);
  }

  Figures floor;
  if (!QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
    const lv::bench::ChildRun r = lv::bench::runShell(
        QStringLiteral("xargs -0 -P2 -I{} djpeg -scale 1/8 -outfile /dev/null {} < %1").arg(quoted(list)));
    floor.wall = r.wall, floor.cpu = r.cpu, floor.peakKB = r.peakKB, floor.ran = r.ran;
    floor.outputs = r.ran ? count : 0;
  }

  std::printf("%-34s %10s %10s %12s %9s\n", "tool", "wall", "CPU", "peak memory", "written");
  printRow("Lumivault loader (2 threads)", ours, count);
  printRow("Lumivault next run (new process)", next, count);
  printRow("djpeg -scale 1/8 (xargs -P2)", floor, count);
  printRow("vipsthumbnail -s 128 (xargs -P2)", vips, count);
  printRow("convert -thumbnail (xargs -P2)", magick, count);
  std::printf("\nLumivault, same folder again (cache): %d ms\n", warmMs);
  std::printf("Lumivault per file: %.1f ms wall\n", ours.wall * 1000.0 / count);
  auto ratio = [&](const char* name, const Figures& f) {
    if (!f.ran || ours.wall <= 0) return;
    std::printf(
        "%-12s wall %.2fx ours, CPU %.2fx ours, peak memory %.2fx ours (one process of two)\n",
        name, f.wall / ours.wall, f.cpu / std::max(ours.cpu, 1e-9),
        double(f.peakKB) / double(std::max(ours.peakKB, 1L)));
  };
  std::printf("\n");
  ratio("vips", vips);
  ratio("ImageMagick", magick);
  if (floor.ran)
    std::printf("first run against the decode floor: %.2fx its wall time (aim <= 0.9)\n", ours.wall / floor.wall);
  if (next.ran)
    std::printf("next run against the first: %.3fx its wall time (aim <= 0.05)\n", next.wall / ours.wall);

  if (makeLargeFolder(paths)) {
    const QString largeShared = out.path() + QStringLiteral("/cache-large/thumbnails");
    const FirstScreen cold = openLargeFolder(largeShared);
    const FirstScreen warm = openLargeFolder(largeShared);
    std::printf("\n%d-file folder: listing %.1f ms, model and loader %.1f ms (window blocked %.1f ms per 1,000 files)\n",
                kLargeCount, cold.listMs, cold.showMs, (cold.listMs + cold.showMs) / (kLargeCount / 1000.0));
    std::printf("first %d thumbnails shown %.0f ms after the listing (%d decoded); next run %.0f ms (%d decoded); aim 300 ms\n",
                kFirstScreen, cold.firstMs, cold.decodes, warm.firstMs, warm.decodes);
  } else {
    std::printf("\ncannot make the %d-file folder in %s\n", kLargeCount, kLargeDir);
  }

  std::printf("\naim: faster than both, peak memory under 300 MB: %s\n",
              (vips.ran ? ours.wall < vips.wall : true) &&
                      (magick.ran ? ours.wall < magick.wall : true) && ours.peakKB < 300 * 1024
                  ? "met"
                  : "NOT met");
  return 0;
}
