// Batch work on a folder of 12-megapixel JPEGs: Copy (decode and encode at
// quality 90), Edit with the four adjustments, and the album's 100 x 80
// thumbnails, ours against libvips and ImageMagick's mogrify on the same
// files in the same run. Every tool runs on two cores: our runs with two
// workers, the others as two processes at a time (xargs -P2), each held to
// one thread. Each run is a child process, so wall time, CPU time and peak
// memory are measured the same way for all.
//
//   bench_batch [count]        (default 200 files)
//
// The pictures are the ones bench_thumbnails generates into
// /tmp/lv-bench-thumbnails-4000x3000; run it once first.

#include "batch/batch_files.h"
#include "batch/batch_run.h"
#include "batch/html_album.h"
#include "bench/common/child_run.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace lv;
using bench::ChildRun;

namespace {

const char* const kFolder = "/tmp/lv-bench-thumbnails-4000x3000";

// Runs `work` in a child process; its figures like runShell's.
ChildRun runForked(const std::function<bool()>& work) {
  ChildRun r;
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
  r.wall = double(timer.nsecsElapsed()) / 1e9;
  r.cpu = bench::cpuSeconds(usage);
  r.peakKB = usage.ru_maxrss;
  r.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

bool runToEnd(std::unique_ptr<batch::BatchRun> run) {
  run->start();
  run->wait();
  if (!run->report().ok) std::fprintf(stderr, "%s\n", qPrintable(run->report().error));
  return run->report().ok;
}

void printRow(const char* what, const ChildRun& r, const ChildRun& ours) {
  if (!r.ran) {
    std::printf("  %-44s did not run\n", what);
    return;
  }
  std::printf("  %-44s %7.2f s wall %7.2f s CPU %7.0f MB peak   ours/this: %.2f wall, %.2f CPU\n", what, r.wall,
              r.cpu, r.peakKB / 1024.0, ours.wall / r.wall, ours.cpu / r.cpu);
}

QString xargs(const QStringList& files, const QString& perFile) {
  QString list;
  for (const QString& f : files) list += f + '\n';
  QFile names(QDir::tempPath() + "/lv-bench-batch-list.txt");
  names.open(QIODevice::WriteOnly | QIODevice::Truncate);
  names.write(list.toUtf8());
  names.close();
  return QStringLiteral("tr '\\n' '\\0' < %1 | VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 "
                        "xargs -0 -P2 -I{} sh -c '%2' _ {}")
      .arg(names.fileName(), perFile);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  QStringList files = QDir(kFolder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
  if (files.size() < count) {
    std::fprintf(stderr, "%s holds %lld pictures; run bench_thumbnails first.\n", kFolder,
                 static_cast<long long>(files.size()));
    return 1;
  }
  files = files.mid(0, count);
  for (QString& f : files) f = QString(kFolder) + '/' + f;
  const bool vips = QFileInfo::exists("/usr/bin/vips"), mogrify = QFileInfo::exists("/usr/bin/mogrify");
  std::printf("%d pictures of 4000x3000 from %s, two at a time\n\n", count, kFolder);

  // Copy.
  {
    QTemporaryDir ours, v, m;
    const ChildRun us = runForked([&] {
      auto job = std::make_shared<batch::FileJob>();
      job->steps = batch::planBatch(batch::mode::Copy, files, ours.path()).steps;
      job->jpegQuality = 90;
      return runToEnd(batch::makeFileRun(job, 2));
    });
    std::printf("Copy (decode, encode at quality 90)\n");
    printRow("ours", us, us);
    if (vips) printRow("vips copy (xargs -P2)", bench::runShell(xargs(files, QString("vips copy \"$1\" %1/$(basename \"$1\")[Q=90]").arg(v.path()))), us);
    if (mogrify) printRow("mogrify -quality 90 (xargs -P2)", bench::runShell(xargs(files, QString("mogrify -path %1 -quality 90 \"$1\"").arg(m.path()))), us);
  }
  // Edit with the four adjustments.
  {
    QTemporaryDir ours, v, m;
    const ChildRun us = runForked([&] {
      auto job = std::make_shared<batch::FileJob>();
      job->steps = batch::planBatch(batch::mode::Edit, files, ours.path()).steps;
      job->jpegQuality = 90;
      job->adjustments = {0.1, 1.2, 0.1, 1.0, true, true, true, true};
      return runToEnd(batch::makeFileRun(job, 2));
    });
    std::printf("\nEdit: brightness, contrast, hue, blur (vips: linear and blur only)\n");
    printRow("ours", us, us);
    if (vips)
      printRow("vips linear | gaussblur (xargs -P2)",
               bench::runShell(xargs(files, QString("vips linear \"$1\" %1/$(basename \"$1\").v 1.2 25 && vips gaussblur "
                                                    "%1/$(basename \"$1\").v %1/$(basename \"$1\")[Q=90] 3 && rm %1/$(basename \"$1\").v")
                                                .arg(v.path()))),
               us);
    if (mogrify)
      printRow("mogrify -brightness-contrast -modulate -blur",
               bench::runShell(xargs(files, QString("mogrify -path %1 -brightness-contrast 10x20 -modulate 100,100,118 "
                                                    "-blur 0x3 -quality 90 \"$1\"")
                                                .arg(m.path()))),
               us);
  }
  // Album thumbnails.
  {
    QTemporaryDir ours, v, m;
    const ChildRun us = runForked([&] {
      auto job = std::make_shared<batch::AlbumJob>();
      job->firstPage = ours.path() + "/album.htm";
      job->sources = files;
      job->perRow = 5;
      job->perCol = 6;
      if (!batch::prepareThumbnailFolder(ours.path()).isEmpty()) return false;
      return runToEnd(batch::makeAlbumRun(job, 2));
    });
    std::printf("\nAlbum: 100 x 80 thumbnails (ours also writes the pages)\n");
    printRow("ours", us, us);
    if (vips) printRow("vipsthumbnail -s 100x80 (xargs -P2)", bench::runShell(xargs(files, QString("vipsthumbnail -s 100x80 -o %1/_%s.jpg[Q=90] \"$1\"").arg(v.path()))), us);
    if (mogrify) printRow("mogrify -thumbnail 100x80 (xargs -P2)", bench::runShell(xargs(files, QString("mogrify -path %1 -thumbnail 100x80 -quality 90 \"$1\"").arg(m.path()))), us);
  }
  return 0;
}
