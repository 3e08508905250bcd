#pragma once
// Drawing onto a picture. A Canvas keeps its stroke colour and width, fill
// colour and font from one drawing scene to the next and whatever picture it
// draws on, so a program can replace its working picture (load, undo, an
// effect) and the next stroke still uses the pen and font last set.
//
// Coordinates are picture pixels. For lines, figures, arcs and paths a whole
// number names the centre of that pixel: a 1-pixel outline through (10,10)
// and (20,10) covers exactly pixels 10..20 of row 10. Fills cover the
// figure's area exactly (their edge pixels partly), and an outline drawn
// over a fill covers those edge pixels. Text boxes and picture rectangles
// are measured from pixel edges: a box from 10 to 20 covers pixels 10..19.
//
// Angles are degrees, clockwise from the positive x axis (y points down).
// Everything is drawn antialiased and fully opaque (source over).

#include "platform/imaging/path_data.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace lv::imaging {

struct TextFont {
  QString family;  // handed to the font system as written; it substitutes missing families
  int pixelSize = 12;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  QFont toQFont() const;
  bool operator==(const TextFont&) const = default;
};

struct TextOptions {
  bool wordWrap = true;  // lines break at word boundaries to fit the box width
  Qt::LayoutDirection direction = Qt::LeftToRight;
  // Qt::AlignLeading/Trailing follow `direction`; AlignLeft/Right with
  // Qt::AlignAbsolute are the box's own edges.
  Qt::Alignment horizontal = Qt::AlignLeading;
  Qt::Alignment vertical = Qt::AlignTop;  // AlignTop, AlignVCenter or AlignBottom
};

enum class FigureKind { Rectangle, RoundedRectangle, Ellipse };

// A rectangle-based figure between two corner points (in any order).
struct Figure {
  FigureKind kind = FigureKind::Rectangle;
  QRectF rect;
  double radiusX = 10, radiusY = 10;  // corners of a rounded rectangle
  QPainterPath path() const;
  bool operator==(const Figure&) const = default;
};

// Paints `figure`'s outline with `painter` (whose coordinates are picture
// pixels) exactly as Canvas::drawFigure would draw it into the picture: for
// rubber bands painted over a view of the picture.
void paintOutline(QPainter& painter, const Figure& figure, const QColor& colour, double width);

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Pen and brush; they stay until changed. At the start: opaque black
  // stroke 1 pixel wide, opaque black fill, the default family at 12 pixels.
  QColor strokeColor() const { return stroke_; }
  void setStrokeColor(const QColor& c) { stroke_ = c; }
  double strokeWidth() const { return width_; }
  void setStrokeWidth(double w) { width_ = w; }  // 0 or less: outlines draw nothing
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& c) { fill_ = c; }
  const TextFont& font() const { return font_; }
  void setFont(const TextFont& f) { font_ = f; }

  // A scene draws onto `picture` until endScene (the picture must outlive
  // it). A null picture opens no scene: the drawing calls then do nothing.
  // Pictures in formats that cannot be painted on are converted first.
  bool beginScene(QImage& picture);
  void endScene();
  bool inScene() const { return painter_ != nullptr; }

  // A line with square ends (they reach half the pen width past the end
  // points); one of length zero is a square dot as wide as the pen.
  void drawLine(QPointF from, QPointF to);
  void drawFigure(const Figure& figure);
  void fillFigure(const Figure& figure);
  // The arc of the ellipse around `centre` with the radii, from `startDegrees`
  // through `sweepDegrees`; fillArc fills its sector (the pie).
  void drawArc(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees);
  void fillArc(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees);
  void drawPath(const PathData& path);
  void fillPath(const PathData& path);
  // `text` (lines separated by "\n") in the font and the fill colour, laid
  // out in `box` as `options` say. Lines are not cut at the box's edges.
  void fillText(const QRectF& box, const QString& text, const TextOptions& options);
  // The part `sourceRect` of `source` scaled smoothly into `target`. Where
  // the part reaches past the source, only the source's pixels are drawn, at
  // their places in `target`. Rectangles are rounded to whole pixels.
  void drawPicture(const QImage& source, const QRectF& sourceRect, const QRectF& target);

  // Arcs as paths, for tests and overlays: the open arc and the closed sector.
  static QPainterPath arcPath(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees);
  static QPainterPath sectorPath(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees);

 private:
  void stroke(const QPainterPath& path);
  void fill(const QPainterPath& path);

  QColor stroke_{0, 0, 0};
  double width_ = 1;
  QColor fill_{0, 0, 0};
  TextFont font_;
  QImage* picture_ = nullptr;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace lv::imaging
