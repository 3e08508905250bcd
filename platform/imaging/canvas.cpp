/*
 * Draws onto a QImage through one QPainter that a Canvas opens in beginScene and closes in
 * endScene; outside a scene every drawing call does nothing. Lines, figures, arcs and paths go
 * through stroke, which shifts by half a pixel so whole numbers are pixel centres and fills the
 * area the pen sweeps; fill uses the same shift with the fill colour. Text and pictures reset the
 * transform, so their boxes are measured from pixel edges. Geometry that is not finite or lies too
 * far out is skipped before it reaches the painter.
 */
#include "platform/imaging/canvas.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace lv::imaging {

namespace {

// Geometry beyond this many pixels from the origin (or not finite) is not
// drawn: no picture is that large, and the rasterizer's fixed-point
// arithmetic does not hold such numbers.
constexpr double kCoordinateLimit = 1e7;

// Checks all four edges of a bounding rectangle; one NaN, infinity or edge beyond the limit
// rejects the whole shape.
bool drawable(const QRectF& r) {
  for (double v : {r.left(), r.top(), r.right(), r.bottom()})
    if (!std::isfinite(v) || std::abs(v) > kCoordinateLimit) return false;
  return true;
}

// Formats the painter draws on directly; beginScene converts a picture in any other format first.
bool paintable(QImage::Format f) {
  switch (f) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_RGB16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
      return true;
    default:
      return false;
  }
}

// Whole-number points are pixel centres.
void toPixelCentres(QPainter& p) { p.setTransform(QTransform::fromTranslate(0.5, 0.5)); }

// Outlines are filled as the area the pen sweeps: Qt's own thin-pen stroker
// leaves corners partly covered. Line ends are square, so a line covers both
// of its end pixels and one of length zero is a dot.
void strokePath(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
  // controlPointRect bounds every control point, so checking it covers the whole path, curves
  // included.
  if (width <= 0 || path.isEmpty() || !drawable(path.controlPointRect())) return;
  QPainterPathStroker stroker(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  QPainterPath area = stroker.createStroke(path);
  // Winding fill keeps overlapping parts of the swept area, as in a self-crossing path, from
  // cancelling into holes.
  area.setFillRule(Qt::WindingFill);
  p.fillPath(area, colour);
}

QRectF arcBox(QPointF centre, QSizeF radii) {
  return QRectF(centre.x() - radii.width(), centre.y() - radii.height(), 2 * radii.width(),
                2 * radii.height());
}

}  // namespace

QFont TextFont::toQFont() const {
  QFont f;
  if (!family.isEmpty()) f.setFamily(family);
  f.setPixelSize(std::max(1, pixelSize));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  return f;
}

QPainterPath Figure::path() const {
  const QRectF r = rect.normalized();
  QPainterPath p;
  switch (kind) {
    case FigureKind::Rectangle: p.addRect(r); break;
    case FigureKind::RoundedRectangle: p.addRoundedRect(r, radiusX, radiusY); break;
    case FigureKind::Ellipse: p.addEllipse(r); break;
  }
  return p;
}

void paintOutline(QPainter& painter, const Figure& figure, const QColor& colour, double width) {
  painter.save();
  // Gives the same half-pixel shift as toPixelCentres, but multiplies it onto the caller's
  // transform instead of replacing it, so a view's zoom still applies.
  painter.translate(0.5, 0.5);
  painter.setRenderHint(QPainter::Antialiasing);
  strokePath(painter, figure.path(), colour, width);
  painter.restore();
}

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

bool Canvas::beginScene(QImage& picture) {
  // Closes any scene still open, so a second beginScene leaves no painter on the earlier picture.
  endScene();
  if (picture.isNull()) return false;
  // The caller's QImage is replaced by the converted copy, with premultiplied alpha where it had
  // an alpha channel, so it comes back in the new format.
  if (!paintable(picture.format()))
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
  picture_ = &picture;
  painter_ = std::make_unique<QPainter>(&picture);
  if (!painter_->isActive()) {
    painter_.reset();
    picture_ = nullptr;
    return false;
  }
  painter_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
  return true;
}

void Canvas::endScene() {
  // The painter is ended before it is released, and picture_ is cleared so nothing keeps pointing
  // at a picture the caller may now replace.
  if (painter_) painter_->end();
  painter_.reset();
  picture_ = nullptr;
}

void Canvas::stroke(const QPainterPath& path) {
  if (!painter_) return;
  toPixelCentres(*painter_);
  strokePath(*painter_, path, stroke_, width_);
}

void Canvas::fill(const QPainterPath& path) {
  if (!painter_ || path.isEmpty() || !drawable(path.controlPointRect())) return;
  toPixelCentres(*painter_);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(fill_);
  painter_->drawPath(path);
}

void Canvas::drawLine(QPointF from, QPointF to) {
  if (!painter_ || width_ <= 0) return;
  if (from == to) {
    // The stroker gives a line of length zero no area: the square its caps would cover.
    QPainterPath dot;
    // Example: width 3 at (5,5) gives the square 3.5 to 6.5, which the half-pixel shift puts on
    // pixel edges 4 to 7: pixels 4, 5 and 6.
    dot.addRect(QRectF(from.x() - width_ / 2, from.y() - width_ / 2, width_, width_));
    if (!drawable(dot.controlPointRect())) return;
    toPixelCentres(*painter_);
    painter_->fillPath(dot, stroke_);
    return;
  }
  QPainterPath line(from);
  line.lineTo(to);
  stroke(line);
}

void Canvas::drawFigure(const Figure& figure) { stroke(figure.path()); }
void Canvas::fillFigure(const Figure& figure) { fill(figure.path()); }

QPainterPath Canvas::arcPath(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees) {
  QPainterPath p;
  // A zero or negative radius gives an empty path, which stroke and fill then skip.
  if (radii.width() <= 0 || radii.height() <= 0) return p;
  const QRectF box = arcBox(centre, radii);
  // Qt counts angles counter-clockwise.
  p.arcMoveTo(box, -startDegrees);
  // Example: start 0 and sweep 90 run from the ellipse's right-hand point down to its bottom
  // point, clockwise on screen.
  p.arcTo(box, -startDegrees, -sweepDegrees);
  return p;
}

QPainterPath Canvas::sectorPath(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees) {
  QPainterPath p;
  if (radii.width() <= 0 || radii.height() <= 0) return p;
  // Starting at the centre and closing back to it makes the pie: centre, out to the arc's start,
  // along the arc and back.
  p.moveTo(centre);
  p.arcTo(arcBox(centre, radii), -startDegrees, -sweepDegrees);
  p.closeSubpath();
  return p;
}

void Canvas::drawArc(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees) {
  stroke(arcPath(centre, radii, startDegrees, sweepDegrees));
}

void Canvas::fillArc(QPointF centre, QSizeF radii, double startDegrees, double sweepDegrees) {
  fill(sectorPath(centre, radii, startDegrees, sweepDegrees));
}

void Canvas::drawPath(const PathData& path) { stroke(path.toPainterPath()); }
void Canvas::fillPath(const PathData& path) { fill(path.toPainterPath()); }

void Canvas::fillText(const QRectF& box, const QString& text, const TextOptions& options) {
  if (!painter_ || text.isEmpty() || !drawable(box)) return;
  const QRectF r = box.normalized();
  QTextOption option;
  option.setWrapMode(options.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  option.setTextDirection(options.direction);
  // The layout takes left and right as the box's edges; leading and
  // trailing follow the text's direction.
  Qt::Alignment h = options.horizontal & Qt::AlignHorizontal_Mask;
  // Qt::AlignLeading has the same value as AlignLeft, so swapping Left and Right under
  // right-to-left (unless AlignAbsolute was asked for) sends leading to the right edge before the
  // result is made absolute. Example: RightToLeft with AlignLeading gives AlignRight |
  // AlignAbsolute.
  if (options.direction == Qt::RightToLeft && !(h & Qt::AlignAbsolute)) {
    if (h & Qt::AlignLeft)
      h = (h & ~Qt::AlignLeft) | Qt::AlignRight;
    else if (h & Qt::AlignRight)
      h = (h & ~Qt::AlignRight) | Qt::AlignLeft;
  }
  option.setAlignment(h | Qt::AlignAbsolute);
  const QFont font = font_.toQFont();

  QString plain = text;
  plain.remove(u'\r');
  std::vector<std::unique_ptr<QTextLayout>> paragraphs;
  double height = 0;
  // Each paragraph gets its own layout, but all are stacked on one running height, so the block's
  // total height is known before the vertical alignment is applied.
  for (const QString& paragraph : plain.split(u'\n')) {
    auto layout = std::make_unique<QTextLayout>(paragraph, font, painter_->device());
    layout->setTextOption(option);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(r.width());
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout->endLayout();
    paragraphs.push_back(std::move(layout));
  }
  double top = r.top();
  // Example: a box 100 high holding text 40 high, centred, starts 30 below the box's top; text
  // taller than the box gives a negative offset and spills past both edges.
  if (options.vertical & Qt::AlignBottom)
    top = r.bottom() - height;
  else if (options.vertical & Qt::AlignVCenter)
    top = r.top() + (r.height() - height) / 2;

  // No half-pixel shift for text: its box is measured from pixel edges.
  painter_->resetTransform();
  painter_->setPen(fill_);
  for (const auto& layout : paragraphs) layout->draw(painter_.get(), QPointF(r.left(), top));
}

void Canvas::drawPicture(const QImage& source, const QRectF& sourceRect, const QRectF& target) {
  if (!painter_ || source.isNull() || !drawable(sourceRect) || !drawable(target)) return;
  // Normalizes, then rounds each edge to the nearest whole pixel, so a reversed rectangle is not
  // treated as empty.
  auto whole = [](const QRectF& r) {
    const QRectF n = r.normalized();
    return QRectF(QPointF(std::round(n.left()), std::round(n.top())),
                  QPointF(std::round(n.right()), std::round(n.bottom())));
  };
  const QRectF area = whole(sourceRect);
  const QRectF box = whole(target);
  if (area.isEmpty() || box.isEmpty()) return;
  // Example: area (-10,0) 20x10 over a 100x100 source gives cut (0,0) 10x10; with target (0,0)
  // 40x20, sx and sy are 2, so the part is placed at (20,0), 20x20.
  const QRectF cut = area & QRectF(source.rect());
  if (cut.isEmpty()) return;
  const double sx = box.width() / area.width(), sy = box.height() / area.height();
  const QRectF placed = whole(QRectF(QPointF(box.left() + (cut.left() - area.left()) * sx,
                                             box.top() + (cut.top() - area.top()) * sy),
                                     QSizeF(cut.width() * sx, cut.height() * sy)));
  if (placed.isEmpty()) return;
  // A copy of the part, so the smooth scaling cannot blend in pixels from
  // beyond the part's edges.
  const QImage part = source.copy(cut.toRect());
  painter_->resetTransform();
  painter_->drawImage(placed, part);
}

}  // namespace lv::imaging
