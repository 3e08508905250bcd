// Not a timing: every shape of the shape library stamped once through the
// editor's own rules (fill, the shape's outline, the inner and the outer
// copy), labelled with its list name, on one sheet for a person to look at.
//
//   shape_sheet out.png
#include "editor/shape_library.h"
#include "platform/imaging/canvas.h"
#include "platform/imaging/picture_io.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace lv::editor;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: shape_sheet out.png\n");
    return 2;
  }
  constexpr int kColumns = 8, kCellW = 180, kCellH = 140;
  const int rows = (kShapeCount + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCellW, rows * kCellH, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::white);

  lv::core::AppState s;
  ShapeTool shapes(s);
  lv::imaging::Canvas canvas;
  ShapePanel panel;
  panel.colour = 0xFF1F4E9A;  // inner and outer copies
  QFont labelFont("DejaVu Sans");
  labelFont.setPixelSize(10);
  for (int i = 0; i < kShapeCount; ++i) {
    const QPoint cell((i % kColumns) * kCellW, (i / kColumns) * kCellH);
    panel.index = i;
    shapes.shapeClicked(panel);
    s.PATHFILL_CLR = 0xFF9ED89A;  // a light fill, so the copies drawn over it show
    s.DRWOUT_FLG = true;
    canvas.setStrokeColor(Qt::black);
    canvas.setStrokeWidth(1);
    const bool arc = shapeTable()[i].family == ShapeFamily::Arc;
    // Arcs are centred on the press point, the others hang from it.
    const QPointF at = arc ? QPointF(cell) + QPointF(kCellW / 2, 58) : QPointF(cell) + QPointF(45, 8);
    canvas.beginScene(sheet);
    shapes.DrawShape(canvas, at, panel);
    canvas.endScene();
    QPainter p(&sheet);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(QRect(cell, QSize(kCellW - 1, kCellH - 1)));
    p.setPen(Qt::black);
    p.setFont(labelFont);
    p.drawText(QRect(cell.x(), cell.y() + kCellH - 22, kCellW, 20), Qt::AlignCenter,
               QString("%1 %2").arg(i).arg(shapeTable()[i].name));
  }
  QString error;
  if (!lv::imaging::savePicture(sheet, QString::fromLocal8Bit(argv[1]), -1, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
