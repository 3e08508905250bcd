// A contact sheet of every effect and transition applied with its default
// settings to one generated photo-like picture (transitions at progress 50
// towards a second picture), each labelled with its name, so a person can
// look at all of them at once.
//
//   contact_sheet <out.png> [photo]
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Draws a sky gradient, a hill, a sun and a red block. second changes only the sky colours, so a
// transition towards the target shows mostly in the sky.
QImage samplePicture(QSize size, bool second) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, second ? QColor(250, 190, 120) : QColor(90, 150, 220));
  sky.setColorAt(1, second ? QColor(120, 60, 90) : QColor(200, 230, 250));
  p.fillRect(img.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 120, 60));
  QPolygonF hill;
  hill << QPointF(0, size.height()) << QPointF(0, size.height() * 0.7)
       << QPointF(size.width() * 0.35, size.height() * 0.45) << QPointF(size.width() * 0.6, size.height() * 0.65)
       << QPointF(size.width(), size.height() * 0.5) << QPointF(size.width(), size.height());
  p.drawPolygon(hill);
  QRadialGradient sun(size.width() * 0.75, size.height() * 0.25, size.height() * 0.12);
  sun.setColorAt(0, QColor(255, 240, 150));
  sun.setColorAt(1, QColor(255, 200, 60));
  p.setBrush(sun);
  p.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.25), size.height() * 0.12, size.height() * 0.12);
  p.setBrush(QColor(180, 40, 40));
  p.drawRect(QRectF(size.width() * 0.15, size.height() * 0.55, size.width() * 0.12, size.height() * 0.2));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: contact_sheet <out.png> [photo]\n");
    return 2;
  }
  const QSize cell(240, 160);
  // A photo given on the command line is scaled to fit the cell. A failed load falls back to the
  // drawn picture below.
  QImage input = argc > 2 ? lv::imaging::loadScaled(QString::fromLocal8Bit(argv[2]), cell)
                          : samplePicture(cell, false);
  if (input.isNull()) input = samplePicture(cell, false);
  // Every effect receives the input in the same format.
  input = input.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Matches the input's size, which after loadScaled can be smaller than the cell in one
  // dimension.
  const QImage target = samplePicture(input.size(), true);
  const QStringList names = lv::imaging::effects::allEffectNames();
  const int columns = 8, labelH = 18;
  // One extra cell for the original, rounded up to whole rows: 30 names give 31 cells, and (31 +
  // 7) / 8 = 4 rows.
  const int rows = int((names.size() + 1 + columns - 1) / columns);
  // Each cell reserves 8 pixels of margin, placed 4 on each side by the offset in place.
  QImage sheet(columns * (cell.width() + 8), rows * (cell.height() + labelH + 8), QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 44));
  QPainter p(&sheet);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  int i = 0;
  // Fills cells row by row; each call uses i for its position and then advances it.
  auto place = [&](const QImage& img, const QString& label) {
    const QPoint at((i % columns) * (cell.width() + 8) + 4, (i / columns) * (cell.height() + labelH + 8) + 4);
    p.fillRect(QRect(at, cell), QColor(90, 90, 96));  // shows transparent parts
    // Scaled to fit the cell while keeping its aspect ratio. A null image leaves only the grey box
    // and the label.
    if (!img.isNull()) p.drawImage(QRect(at, img.size().scaled(cell, Qt::KeepAspectRatio)), img);
    p.drawText(QRect(at.x(), at.y() + cell.height(), cell.width(), labelH), Qt::AlignCenter, label);
    ++i;
  };
  place(input, "(original)");
  for (const QString& name : names) {
    auto e = lv::imaging::effects::createEffect(name);
    if (!e) {
      // An effect that cannot be created still takes a cell, so the grid lists every name.
      place(QImage(), name + " (not available)");
      continue;
    }
    e->setPicture("Input", input);
    e->setPicture("Target", target);
    // Only transitions get Progress; other effects keep all their defaults.
    if (e->isTransition()) e->setNumber("Progress", 50);
    place(e->output(), name);
  }
  p.end();
  // QImage picks the file format from the extension of the given path.
  if (!sheet.save(QString::fromLocal8Bit(argv[1]))) return 1;
  std::printf("%lld effects on %s\n", static_cast<long long>(names.size()), argv[1]);
  return 0;
}
