#pragma once
// Reading back printed PDF files with poppler-utils (pdfinfo, pdftotext,
// pdfimages).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace lv::test {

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
  QString colour;  // "rgb", "gray", ...
};
// The images pdfimages -list reports.
inline std::vector<PdfImage> pdfImages(const QString& pdf) {
  std::vector<PdfImage> out;
  const QStringList lines = popplerOutput("pdfimages", {"-list", pdf}).split('\n');
  for (int i = 2; i < lines.size(); ++i) {
    const QStringList f = lines[i].simplified().split(' ');
    if (f.size() < 14 || f[2] != "image") continue;
    out.push_back({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[12].toInt(), f[13].toInt(), f[5]});
  }
  return out;
}

}  // namespace lv::test
