/*
 * Holds the fixed table of drawable shapes and the ShapeTool that previews and stamps them. Each
 * entry belongs to a family: path data parsed into `path_`, a circle or ellipse with separate
 * preview and picture boxes, or an arc given by start and sweep angles with radius kArcRadius.
 * ShapeTool keeps the loaded path, a preview picture with its own canvas, and the selection,
 * drawing flags and colours in AppState. Outline offsets change `path_` in place. `DrawShape` and
 * `ShowShapePreview` reload it first, so offsets from one use do not carry into the next.
 */
#include "editor/shape_library.h"

#include <cmath>

namespace lv::editor {

namespace {

// (left, top, right, bottom)
constexpr QRectF box(double l, double t, double r, double b) { return QRectF(l, t, r - l, b - t); }

// Factories for each family. Fields a family does not use stay empty or zero.
ShapeDef path(const char* name, const char* data) { return {name, ShapeFamily::Path, data, {}, {}, 0, 0}; }
ShapeDef circle(const char* name, QRectF preview, QRectF picture) {
  return {name, ShapeFamily::Circle, nullptr, preview, picture, 0, 0};
}
ShapeDef ellipse(const char* name, QRectF preview, QRectF picture) {
  return {name, ShapeFamily::Ellipse, nullptr, preview, picture, 0, 0};
}
// Arcs keep only their start and sweep angles. Centre and radius are supplied where they are
// drawn.
ShapeDef arc(const char* name, double start, double sweep) {
  return {name, ShapeFamily::Arc, nullptr, {}, {}, start, sweep};
}

}  // namespace

// Built once on first use as a function-local static. List order is the index the panel uses:
// paths 0-14, CIRCLE at 15, arcs 16-27, sized circles 28-30, then paths and ellipses from 31 on.
const std::array<ShapeDef, kShapeCount>& shapeTable() {
  static const std::array<ShapeDef, kShapeCount> shapes = {{
    path("ARROW B", "m 20, 50, L20, 50, 60, 50, 40, 80, 20, 50, M40, 50, L40, 50, 40, 10"),
    path("ARROW L", "m 10, 30, L10, 30, 40, 10, 40, 50, 10, 30, M40, 30, L40, 30, 80, 30"),
    path("ARROW R", "m 80, 30, L80, 30, 50, 10, 50, 50, 80, 30, M50, 30, L50, 30, 10, 30"),
    path("ARROW T", "m 40, 10, L40, 10, 60, 40, 20, 40, 40, 10, M40, 40, L40, 40, 40, 80"),
    path("ARROW2 L AND B", "m 50, 60, L50, 60, 70, 60, 60, 75, 50, 60, M60, 60, L60,60,60,10, M40, 50, L40, 50, 40, 10,M 10, 30, L10, 30, 40, 10, 40, 50, 10, 30,M 40, 30, L40, 30, 80, 30"),
    path("ARROW2 L AND R", "m 10, 30, L10, 30, 30, 20, 30, 40, 10, 30, M30, 30, L30, 30, 60, 30, M80,30,L80,30,60,20,60,40,80,30"),
    path("ARROW2 L AND T", "m 60, 10, L60, 10, 70, 30, 50, 30, 60, 10, M60, 30, L60, 30, 60, 70, M40, 50, L40, 50, 40, 30, M10, 50, L10, 50, 40, 30, 40, 70, 10, 50, M40, 50, L40, 50, 80, 50"),
    path("ARROW2 R AND B", "m 80, 30, L80, 30, 50, 10, 50, 50, 80, 30, M50, 30, L50, 30, 10, 30, M20, 60, L20, 60, 40, 60, 30, 75, 20, 60, M30,60, L30,60,30,10"),
    path("ARROW2 R AND T", "m 80, 50, L80, 50, 50, 30, 50, 70, 80, 50, M50, 50, L50, 50, 10, 50, M20, 10, L20, 10, 30, 30, 10, 30, 20, 10, M20, 30, L20, 30, 20, 70"),
    path("ARROW2 T AND B", "m 40, 10, L40, 10, 60, 30, 20, 30, 40, 10, M40, 30, L40, 30, 40, 55, M40,75, L40, 75, 60, 55, 20, 55, 40, 75"),
    path("ARROW3 L AND B AND R", "m 40, 60, L40, 60, 60, 60, 50, 75, 40, 60, M50,60, L50,60,50,10, M40, 50, L40, 50, 40, 10,M 10, 30, L10, 30, 40, 10, 40, 50, 10, 30, M40, 30, L40, 30, 60, 30, M80,30,L80,30,60,20,60,40,80,30"),
    path("ARROW3 L AND T AND B", "m 10, 30, L10, 30, 40, 10, 40, 50, 10, 30, M40, 30, L40, 30, 80, 30, M60, 10, L60, 10, 80, 30, 40, 30, 60, 10, M60, 30, L60, 30, 60, 60, M60,75, L60, 75, 80, 55, 40, 55, 60, 75"),
    path("ARROW3 L AND T AND R", "m 50, 10, L50, 10, 60, 30, 40, 30, 50, 10, M50, 30, L50, 30, 50, 70, M 10, 60, L10, 60, 40, 40, 40, 80, 10, 60, M40, 60, L40, 60, 60, 60, M80,60, L80,60,60,50,60,70,80,60"),
    path("ARROW3 T AND R AND B", "m 30, 10, L30, 10, 50, 30, 10, 30, 30, 10, M30, 40, L30, 30, 30, 55, M30,75, L30, 75, 50, 55, 10, 55, 30, 75, M 80, 40, L80, 40, 50, 20, 50, 60, 80, 40, M50, 40, L50, 40, 10, 40"),
    path("ARROW4 L AND T AND R AND B", "m 10, 40, L10, 40, 30, 30, 30, 50, 10, 40, M30, 40, L30, 40, 60, 40, M80, 40, L80, 40, 60, 30, 60, 50, 80, 40, M35, 60, L35, 60, 55, 60, 45, 75, 35, 60, M45, 60, L45,60,45,20,M 45,0, L45, 0, 55, 20, 35, 20, 45, 0"),
    circle("CIRCLE", box(10, 10, 80, 80), box(0, 0, 80, 80)),
    arc("CIRCLE 180 B", 0, 180),
    arc("CIRCLE 180 L", 90, 180),
    arc("CIRCLE 180 R", 270, 180),
    arc("CIRCLE 180 T", 180, 180),
    arc("CIRCLE 270 LB", 0, 270),
    arc("CIRCLE 270 LT", 90, 270),
    arc("CIRCLE 270 RB", 270, 270),
    arc("CIRCLE 270 RT", 180, 270),
    arc("CIRCLE 90 LB", 0, 90),
    arc("CIRCLE 90 LT", 90, 90),
    arc("CIRCLE 90 RB", 270, 90),
    arc("CIRCLE 90 RT", 180, 90),
    circle("CIRCLE LARGE", box(5, 5, 85, 85), box(5, 5, 85, 85)),
    circle("CIRCLE MEDIUM", box(20, 20, 70, 70), box(20, 20, 70, 70)),
    circle("CIRCLE SMALL", box(40, 40, 50, 50), box(40, 40, 50, 50)),
    path("CROSS LARGE", "m 40, 10, L40, 10, 60, 10, 60, 30, 80, 30, 80, 50, 60, 50, 60, 70, 40, 70, 40, 50,20,50,20,30,40,30,40,10"),
    path("CROSS MEDIUM", "m 40, 20, L40, 20, 50, 20, 50, 40, 70, 40, 70, 50, 50, 50, 50, 70, 40, 70, 40, 50,20,50,20,40,40,40,40,20"),
    path("CROSS SMALL", "m 40, 25, L40, 25, 45, 25, 45, 45, 65, 45, 65, 50, 45, 50, 45, 70, 40, 70, 40, 50,20,50,20,45,40,45,40,25"),
    path("DIAMOND", "m 40, 15, L40, 15, 60, 40, 40, 60, 20, 40, 40, 15"),
    ellipse("ELLIPSE LARGE", box(5, 15, 75, 60), box(5, 15, 75, 60)),
    ellipse("ELLIPSE MEDIUM", box(15, 25, 50, 50), box(15, 25, 50, 50)),
    ellipse("ELLIPSE SMALL", box(40, 40, 60, 50), box(40, 40, 60, 50)),
    path("HEXAGON", "m 30, 20, L30, 20, 50, 20, 70, 40, 50, 60, 30, 60, 10, 40, 30,20"),
    path("OCTAGON", "m 30, 20, L30, 20, 50, 20, 60, 30, 60, 50, 50, 60, 30, 60, 20,50,20,30, 30,20"),
    path("PARALLELOGRAM B", "m 20, 20, L20, 20, 60, 40, 60, 70, 20, 50, 20, 20"),
    path("PARALLELOGRAM L", "m 10, 20, L10, 20, 50, 20, 70, 40, 30, 40, 10, 20"),
    path("PARALLELOGRAM R", "m 30, 20, L30, 20, 70, 20, 50, 40, 10, 40, 30, 20"),
    path("PARALLELOGRAM T", "m 20, 40, L20, 40, 60, 20, 60, 50, 20, 70, 20, 40"),
    path("PENTAGON", "m 40, 20, L40, 20, 60, 40, 50, 60, 30, 60, 20,40, 40, 20"),
    path("RECTANGLE", "m 20, 20, L20, 20, 70, 20, 70, 60, 20, 60, 20, 20"),
    path("RECTANGLE LARGE", "m 10, 20, L10, 20, 80, 20, 80, 70, 10, 70, 10, 20"),
    path("SQUARE", "m 30, 30, L30, 30, 60, 30, 60, 60, 30, 60, 30, 30"),
    path("SQUARE LARGE", "m 10, 10, L10, 10, 70, 10, 70, 70, 10, 70, 10, 10"),
    path("STAR4", "m 40, 10, L40, 10, 50, 40, 70, 45, 50, 50, 40, 80, 30, 50, 10, 45, 30, 40, 40 ,10"),
    path("STAR5", "m 30, 5, L30, 5, 37, 21, 53, 21, 39, 32, 45, 49, 31, 39, 16, 48, 20, 32, 7, 21,26, 20, 30, 5"),
    path("TRAPEZOID B", "m 20, 20, L20, 20, 60, 20, 50, 40, 30, 40, 20, 20"),
    path("TRAPEZOID L", "m 20, 30, L20, 30, 60, 20, 60, 60, 20, 50, 20, 30"),
    path("TRAPEZOID R", "m 20, 10, L20, 10, 60, 20, 60, 40, 20, 60, 20, 10"),
    path("TRAPEZOID T", "m 30, 20, L30, 20, 60, 20, 70, 40, 10, 40, 30, 20"),
    path("TRIANGLE EQUILATERAL B", "m 20, 20, L20, 20, 60, 20, 40, 60, 20, 20"),
    path("TRIANGLE EQUILATERAL L", "m 10, 50, L10, 50, 40, 20, 40, 70, 10, 50"),
    path("TRIANGLE EQUILATERAL R", "m 20, 60, L20, 60, 20, 20, 50, 40, 20, 60"),
    path("TRIANGLE EQUILATERAL T", "m 40, 20, L40, 20, 60, 60, 20, 60, 40, 20"),
    path("TRIANGLE ISOSCELES B", "m 10, 10, L10, 10, 80, 10, 50, 80, 10, 10"),
    path("TRIANGLE ISOSCELES L", "m 70, 70, L70, 70, 10, 40, 70, 10, 70, 70"),
    path("TRIANGLE ISOSCELES R", "m 10, 70, L10, 70, 10, 10, 70, 40, 10, 70"),
    path("TRIANGLE ISOSCELES T", "m 10, 70, L10, 70, 40, 10, 70, 70, 10, 70"),
    path("TRIANGLE LARGE", "m 10, 80, L10, 80, 40, 10, 80, 80, 10, 80"),
    path("TRIANGLE RIGHT LB", "m 10, 70, L10, 70, 10, 10, 80, 70, 10, 70"),
    path("TRIANGLE RIGHT LT", "m 10, 10, L10, 10, 70, 10, 10, 70, 10, 10"),
    path("TRIANGLE RIGHT RB", "m 70, 70, L70, 70, 10, 70, 70, 10, 70, 70"),
    path("TRIANGLE RIGHT RT", "m 10, 10, L10, 10, 70, 10, 70, 70, 10, 10"),
  }};
  return shapes;
}

QStringList shapeNames() {
  QStringList names;
  // Names follow table order, so a list row's index is its table index.
  for (const ShapeDef& d : shapeTable()) names << QString::fromLatin1(d.name);
  return names;
}

// False exactly for indices 15-30, the circle and arc entries. Any index outside that range,
// negative ones included, counts as enabled.
bool outlinesEnabled(int index) { return index < 15 || index > 30; }

std::optional<double> outlineAmount(const QString& text) {
  bool ok = false;
  // The text is trimmed, then parsed. Empty text, non-numbers and non-finite values give none, so
  // that outline is skipped.
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

ShapeTool::ShapeTool(core::AppState& s) : s_(s) {}

namespace {

const ShapeDef* shapeAt(int index) {
  // Out-of-range indices give null, which every caller checks before reading a definition.
  return index >= 0 && index < kShapeCount ? &shapeTable()[std::size_t(index)] : nullptr;
}

imaging::PathData::Offset offsetOf(OutlineOp op) {
  // None maps to Offset::None, as does any value outside the switch's cases.
  switch (op) {
    case OutlineOp::Add: return imaging::PathData::Offset::Add;
    case OutlineOp::Multiply: return imaging::PathData::Offset::Multiply;
    case OutlineOp::None: break;
  }
  return imaging::PathData::Offset::None;
}

}  // namespace

void ShapeTool::shapeClicked(const ShapePanel& panel) {
  // A shape click redraws the preview and then draws the inner outline over it.
  ShowShapePreview(panel);
  DrawInnerOutline(panel);
}

void ShapeTool::fillRoleChosen(const ShapePanel& panel) {
  s_.PATHFILL_CLR = panel.colour;
  // Choosing the fill role turns filling on with the panel's current colour.
  s_.DRWFIL_FLG = true;
}

void ShapeTool::panelColourChanged(const ShapePanel& panel) {
  // Only the Inner and Outer roles store a colour here. The fill colour is stored by
  // `fillRoleChosen` and `ShowShapePreview`.
  if (panel.role == ShapeRole::Inner) s_.PATHINN_CLR = panel.colour;
  if (panel.role == ShapeRole::Outer) s_.PATHOUT_CLR = panel.colour;
}

bool ShapeTool::LoadShapePath(int index) {
  // Cleared first, so non-path shapes and invalid indices leave an empty path.
  path_.clear();
  const ShapeDef* d = shapeAt(index);
  if (d && d->family == ShapeFamily::Path) path_.setData(QString::fromLatin1(d->path));
  outlinesEnabled_ = editor::outlinesEnabled(index);
  return outlinesEnabled_;
}

void ShapeTool::ShowShapePreview(const ShapePanel& panel) {
  LoadShapePath(panel.index);
  // Choosing a different shape clears the preview and makes the panel's role the only drawing
  // flag. Clicking the same shape again keeps the flags and draws over the existing preview.
  if (panel.index != s_.HLDLIST8_INDEX) {
    // The preview is allocated once at 90x90 and reused after that.
    if (preview_.isNull()) preview_ = QImage(90, 90, QImage::Format_ARGB32_Premultiplied);
    preview_.fill(Qt::transparent);
    s_.HLDLIST8_INDEX = panel.index;
    s_.DRWFIL_FLG = panel.role == ShapeRole::Fill;
    s_.DRWINN_FLG = panel.role == ShapeRole::Inner;
    s_.DRWOUT_FLG = panel.role == ShapeRole::Outer;
  }
  // Setting this flag makes a later `drawOutline` draw onto this preview instead of replacing it.
  s_.IMAGENOBITMAP_FLG = true;
  if (s_.DRWFIL_FLG) s_.PATHFILL_CLR = panel.colour;
  const ShapeDef* d = shapeAt(panel.index);
  // With an invalid index, or a scene that cannot begin, only the flags and colour above change.
  if (!d || !previewCanvas_.beginScene(preview_)) return;
  // The fill goes under the outline, so the outline shows at its full width.
  const bool fill = panel.role == ShapeRole::Fill;
  imaging::Canvas& c = previewCanvas_;
  c.setFillColor(QColor::fromRgba(s_.PATHFILL_CLR));
  switch (d->family) {
    case ShapeFamily::Circle:
    case ShapeFamily::Ellipse: {
      const imaging::Figure f{imaging::FigureKind::Ellipse, d->preview};
      if (fill) c.fillFigure(f);
      c.drawFigure(f);
      break;
    }
    case ShapeFamily::Arc:
      // The preview uses the fixed kPreviewArcCentre, whereas `DrawShape` centres arcs on the
      // press point.
      if (fill) c.fillArc(kPreviewArcCentre, {kArcRadius, kArcRadius}, d->start, d->sweep);
      c.drawArc(kPreviewArcCentre, {kArcRadius, kArcRadius}, d->start, d->sweep);
      break;
    case ShapeFamily::Path:
      if (fill) c.fillPath(path_);
      c.drawPath(path_);
      break;
  }
  c.endScene();
}

void ShapeTool::OffsetPathData(Outline mode, double amount, const ShapePanel& panel) {
  // Inner uses `panel.innerOp` and outer uses `panel.outerOp`. Both change `path_` in place, so
  // after an inner outline the outer offset applies to the already offset path.
  path_.offsetCoordinates(offsetOf(mode == Outline::Inner ? panel.innerOp : panel.outerOp), amount);
}

bool ShapeTool::drawOutline(Outline which, const ShapePanel& panel, imaging::Canvas* picture) {
  const std::optional<double> amount =
      outlineAmount(which == Outline::Inner ? panel.innerAmount : panel.outerAmount);
  // The panel colour is stored as this outline's colour even when the amount does not parse.
  core::Argb& colour = which == Outline::Inner ? s_.PATHINN_CLR : s_.PATHOUT_CLR;
  colour = panel.colour;
  // On the preview without IMAGENOBITMAP_FLG, a fresh transparent 87x83 picture replaces the
  // previous preview.
  if (!picture && !s_.IMAGENOBITMAP_FLG) {
    preview_ = QImage(87, 83, QImage::Format_ARGB32_Premultiplied);
    preview_.fill(Qt::transparent);
  }
  if (amount) {
    OffsetPathData(which, *amount, panel);
    // On the picture the caller's scene is already open, so it draws directly. On the preview a
    // scene is begun and ended here.
    imaging::Canvas& c = picture ? *picture : previewCanvas_;
    c.setStrokeColor(QColor::fromRgba(colour));
    if (picture) {
      c.drawPath(path_);
    } else if (c.beginScene(preview_)) {
      c.drawPath(path_);
      c.endScene();
    }
  }
  // A preview call turns on this outline's flag, so later stamps in `DrawShape` draw it too.
  if (!picture) {
    s_.IMAGENOBITMAP_FLG = true;
    (which == Outline::Inner ? s_.DRWINN_FLG : s_.DRWOUT_FLG) = true;
  }
  // Returns whether the amount parsed, that is whether an outline was drawn.
  return amount.has_value();
}

bool ShapeTool::DrawInnerOutline(const ShapePanel& panel, imaging::Canvas* picture) {
  return drawOutline(Outline::Inner, panel, picture);
}

bool ShapeTool::DrawOuterOutline(const ShapePanel& panel, imaging::Canvas* picture) {
  return drawOutline(Outline::Outer, panel, picture);
}

void ShapeTool::DrawShape(imaging::Canvas& picture, QPointF at, const ShapePanel& panel) {
  // The path is reloaded each stamp, then translated by the press point, so every stamp starts
  // from the table's coordinates.
  LoadShapePath(panel.index);
  const ShapeDef* d = shapeAt(panel.index);
  if (!d) return;
  // Filling follows DRWFIL_FLG, not the panel's current role.
  const bool fill = s_.DRWFIL_FLG;
  if (fill) picture.setFillColor(QColor::fromRgba(s_.PATHFILL_CLR));
  switch (d->family) {
    case ShapeFamily::Path:
      path_.translate(at.x(), at.y());
      if (fill) picture.fillPath(path_);
      picture.drawPath(path_);
      break;
    case ShapeFamily::Circle:
    case ShapeFamily::Ellipse: {
      // The picture box is moved by the press point. For example, CIRCLE LARGE's box (5,5)-(85,85)
      // pressed at (100,100) becomes (105,105)-(185,185).
      const imaging::Figure f{imaging::FigureKind::Ellipse, d->picture.translated(at)};
      if (fill) picture.fillFigure(f);
      picture.drawFigure(f);
      break;
    }
    case ShapeFamily::Arc:
      // Arcs are centred on the press point with the fixed radius kArcRadius.
      if (fill) picture.fillArc(at, {kArcRadius, kArcRadius}, d->start, d->sweep);
      picture.drawArc(at, {kArcRadius, kArcRadius}, d->start, d->sweep);
      break;
  }
  // Outlines use the caller's open scene and offset the already translated `path_`, inner before
  // outer.
  if (s_.DRWINN_FLG) DrawInnerOutline(panel, &picture);
  if (s_.DRWOUT_FLG) DrawOuterOutline(panel, &picture);
}

}  // namespace lv::editor
