/*
 * Paints up to twelve pictures on one fixed-size sheet and picks the file it is saved to;
 * MergeBatchPictures draws each readable picture where mergeLayout puts its size as scaled by
 * mergeDrawnSize.
 */
#include "batch/merge_sheet.h"

#include "batch/batch_rules.h"
#include "platform/imaging/picture_io.h"

#include <QPainter>

#include <cmath>

namespace lv::batch {

namespace {

// nearbyint in the default rounding mode sends halves to even: 75.5 and 76.5 both give 76.
int halfEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

QSize mergeDrawnSize(QSize p) {
  if (p.width() > 300) return {halfEven(p.width() / 4.0), halfEven(p.height() / 4.0)};
  if (p.width() >= 150) return p;
  return p * 4;
}

std::vector<QRect> mergeLayout(const std::vector<QSize>& pictures) {
  std::vector<QRect> out;
  int x = 0, y = 10, c = 0, h = 0;
  for (const QSize& p : pictures) {
    const QSize d = mergeDrawnSize(p);
    h = std::max(h, d.height());
    out.emplace_back(QPoint(x + 10, y), d);
    // The picture is placed before this test, so one that overruns the width still closes its row,
    // and the next row starts 20 pixels below the tallest picture in it.
    if (c > 4 || x > kSheetWidth - d.width()) {
      c = 0;
      y += h + 20;
      x = 0;
      h = 0;
    } else {
      ++c;
      x += d.width() + 10;
    }
  }
  return out;
}

QImage MergeBatchPictures(const QStringList& paths, QStringList* problems) {
  QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor::fromRgba(kSheetColour));
  QPainter painter(&sheet);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  std::vector<QSize> placed;
  // Only the first twelve paths are tried; an unreadable one among them is not replaced by a later
  // path.
  for (const QString& path : paths.mid(0, kSheetMaxPictures)) {
    QString error;
    const QImage picture = imaging::loadPicture(path, &error);
    if (picture.isNull()) {
      if (problems) *problems << error;
      continue;
    }
    // The rows go on from what was placed so far (the same rule as mergeLayout).
    placed.push_back(picture.size());
    // Laying out the whole placed list again means an unreadable picture leaves no gap.
    const QRect r = mergeLayout(placed).back();
    painter.drawImage(r, picture);
  }
  painter.end();
  return sheet;
}

MergeTarget mergeSaveTarget(const QString& edit4) {
  static const QStringList allowed = {"jpg", "bmp", "ico", "tif", "gif",
                                      "png", "psd", "jpeg", "j2k"};
  MergeTarget t;
  t.edit4 = edit4;
  QString name = edit4.trimmed();
  if (name.isEmpty()) return t;
  // A name without a dot gets .jpg, and the field then shows it: "sheet" becomes "sheet.jpg".
  if (!fileNameOf(name).contains('.')) {
    name += QStringLiteral(".jpg");
    t.edit4 = name;
  }
  if (allowed.contains(nameExtension(name).toLower()))
    t.path = name;
  else
    t.problem = QStringLiteral("The sheet was not saved: %1 is not a picture type it can be saved as.")
                    .arg(name);
  return t;
}

}  // namespace lv::batch
