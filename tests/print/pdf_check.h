#pragma once
// Reading back printed PDF files with poppler-utils (pdfinfo, pdftotext,
// pdfimages), and a QPrinter that writes one.

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

namespace lv::test {

// A high-resolution printer that writes `path` as PDF on A4 with 15 mm
// margins (the default paper would follow the locale).
inline std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(path);
  p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  return p;
}

// Standard output of a poppler tool, empty when it fails.
inline QString popplerOutput(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of pdfinfo's report ("Pages", "Title").
inline QString pdfInfo(const QString& pdf, const QString& field) {
  const QRegularExpression line("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption);
  return line.match(popplerOutput("pdfinfo", {pdf})).captured(1).trimmed();
}

inline QString pdfText(const QString& pdf) { return popplerOutput("pdftotext", {"-layout", pdf, "-"}); }

struct PdfImage {
  int page, width, height, xPpi, yPpi;
};
// The images pdfimages -list reports.
inline std::vector<PdfImage> pdfImages(const QString& pdf) {
  std::vector<PdfImage> out;
  const QStringList lines = popplerOutput("pdfimages", {"-list", pdf}).split('\n');
  for (int i = 2; i < lines.size(); ++i) {
    const QStringList f = lines[i].simplified().split(' ');
    if (f.size() < 14 || f[2] != "image") continue;
    out.push_back({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[12].toInt(), f[13].toInt()});
  }
  return out;
}

}  // namespace lv::test
