// A photo album's favourites printed to PDF: 100 generated 12-megapixel
// JPEGs (made once under /tmp and reused), each drawn at its printed size.
// Wall time, CPU time, peak memory and PDF size of our print, against
// GraphicsMagick scaling the same files to the same pixel size into one PDF,
// in the same run. Each side runs as a child process.
//
//   bench_print [count]
#include "bench/common/child_run.h"
#include "print/print_layout.h"
#include "print/print_surface.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <cstdio>

namespace {

using namespace lv;

// A fixed folder, so the generated pictures survive between runs and are reused.
const QString kFolder = "/tmp/lv-bench-print";

// Only missing files are drawn and saved, at JPEG quality 90, so later runs just check that they
// exist; names are zero-padded, e.g. photo007.jpg.
QStringList makePictures(int count) {
  QDir().mkpath(kFolder);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path = QString("%1/photo%2.jpg").arg(kFolder).arg(i, 3, 10, QChar('0'));
    if (!QFileInfo::exists(path)) {
      QImage img(4000, 3000, QImage::Format_RGB32);
      QPainter p(&img);
      QLinearGradient g(0, 0, 4000, 3000);
      g.setColorAt(0, QColor::fromHsv(i * 37 % 360, 200, 250));
      g.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 255, 90));
      p.fillRect(img.rect(), g);
      for (int k = 0; k < 40; ++k)
        p.fillRect(QRect((k * 733 + i * 97) % 3600, (k * 411 + i * 53) % 2700, 400, 300),
                   QColor::fromHsv(k * 9 % 360, 255, 255));
      p.end();
      img.save(path, "JPEG", 90);
    }
    paths << path;
  }
  return paths;
}

// The pixel size our print sends each favourite at.
QSize printedSize() {
  auto printer = print::pdfFilePrinter(QDir::tempPath() + "/lv-bench-size.pdf");
  const QSize page = printer->pageLayout().paintRectPixels(printer->resolution()).size();
  // Page pixels per layout unit; the 19000 x 19000 box is scaled by these and then passed to
  // decodeSize at the printer's resolution.
  const double xRes = double(page.width()) / print::kListPageX;
  const double yRes = double(page.height()) / print::kListPageY;
  const QSize box(int(19000 * xRes), int(19000 * yRes));
  return print::decodeSize(box, printer->resolution());
}

int child(const QString& out, int count) {
  std::vector<print::FavoriteRow> rows;
  for (const QString& path : makePictures(count))
    rows.push_back({path, QFileInfo(path).fileName() + " Description", "12/14/2026 10:00"});
  auto printer = print::pdfFilePrinter(out);
  print::PrinterSurface surface(*printer);
  const print::PrintResult r =
      print::PrintFavoritesList(surface, "Bench", rows, QDateTime::currentDateTime());
  // Success needs both an ok result and at least one page.
  return r.ok() && r.pages > 0 ? 0 : 1;
}

void report(const char* name, const bench::ChildRun& r, const QString& pdf) {
  // "!!" marks a tool that failed; the PDF size is read from the file, so report must come before
  // the files are removed.
  std::printf("%-24s %s wall %7.2f s  cpu %7.2f s  peak %6.1f MB  pdf %7.2f MB\n", name,
              r.ran ? "  " : "!!", r.wall, r.cpu, r.peakKB / 1024.0,
              QFileInfo(pdf).size() / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  // The branch the parent re-enters through runShell, so our print is measured as its own process.
  if (argc >= 4 && QString(argv[1]) == "--child") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return child(argv[2], QString(argv[3]).toInt());
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // A non-numeric argument converts to 0, and then no pictures are made.
  const int count = argc > 1 ? QString(argv[1]).toInt() : 100;
  std::printf("making %d 4000x3000 JPEGs in %s (once)\n", count, qPrintable(kFolder));
  const QStringList files = makePictures(count);
  const QSize size = printedSize();
  std::printf("printed size of each picture: %dx%d pixels\n", size.width(), size.height());

  const QString ours = QDir::tempPath() + "/lv-bench-print-ours.pdf";
  const QString gm = QDir::tempPath() + "/lv-bench-print-gm.pdf";
  const bench::ChildRun a = bench::runShell(QString("'%1' --child '%2' %3")
                                                .arg(QCoreApplication::applicationFilePath(), ours)
                                                .arg(count));
  const QString geometry = QString("%1x%2").arg(size.width()).arg(size.height());
  const bench::ChildRun b = bench::runShell(
      QString("gm convert -size %1 %2/photo*.jpg -resize %1 -quality 90 '%3'").arg(geometry, kFolder, gm));
  report("ours (favourites list)", a, ours);
  report("gm convert", b, gm);
  // Ratios are printed only when both sides ran.
  if (a.ran && b.ran)
    std::printf("ratios ours/gm: wall %.2f  cpu %.2f  peak %.2f  pdf %.2f\n", a.wall / b.wall,
                a.cpu / b.cpu, double(a.peakKB) / b.peakKB,
                double(QFileInfo(ours).size()) / QFileInfo(gm).size());
  QFile::remove(ours);
  QFile::remove(gm);
  return a.ran && b.ran ? 0 : 1;
}
