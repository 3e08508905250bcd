/*
 * Carries the editor's strokes on the working picture. The free functions write pen, colour and
 * arc settings into AppState and, for pen widths and the Draw page's fill, onto the canvas at
 * once. `PictureStroke::press` records the start in AppState (the WKBGNREG fields plus P1 or
 * WKRECT as the tool needs). `move` updates the end and returns a rubber band for figure tools.
 * `release` sets P2, draws through `draw` inside one canvas scene, then adds a history state.
 * MOUSEDOWN_FLG links press to move, and every call acts only while DRAW_FLG is on.
 */
#include "editor/picture_stroke.h"

#include <cmath>

namespace lv::editor {

QString setDrawPenWidth(core::AppState& s, imaging::Canvas& canvas, int value) {
  s.DRAWPEN_THK = float(value);
  canvas.setStrokeWidth(value);
  return scientificText(value);
}

void setArcStart(core::AppState& s, int degrees) { s.WKARCANGLE = float(degrees); }
void setArcSweep(core::AppState& s, int degrees) { s.WKARCANGLE2 = float(degrees); }

void setDrawColour(core::AppState& s, imaging::Canvas& canvas, core::Argb colour, EditPage active) {
  s.DRAW_COLOR = colour;
  // On other pages only DRAW_COLOR changes. `draw` applies it to stroke and fill at release for
  // drawing-tool modes.
  if (active == EditPage::Draw) canvas.setFillColor(QColor::fromRgba(colour));
}

void setShapePenWidth(core::AppState& s, imaging::Canvas& canvas, int value) {
  s.DRWSHPPEN_THK = float(value);
  canvas.setStrokeWidth(value);
}

namespace {

// Maps the three rectangle-like modes to figures. Every other mode gives none, which callers use
// to tell figure tools apart.
std::optional<imaging::FigureKind> figureKind(const QString& mode) {
  if (mode == draw_mode::Rectangle) return imaging::FigureKind::Rectangle;
  if (mode == draw_mode::RoundRectangle) return imaging::FigureKind::RoundedRectangle;
  if (mode == draw_mode::Ellipse) return imaging::FigureKind::Ellipse;
  return std::nullopt;
}

// The modes whose stroke and fill take DRAW_COLOR in `draw`.
bool drawingToolMode(const QString& mode) {
  return figureKind(mode) || mode == draw_mode::Line || mode == draw_mode::Arc || mode == draw_mode::Point;
}

}  // namespace

PictureStroke::PictureStroke(core::AppState& s, ToolLamps& lamps, imaging::Canvas& canvas,
                             ShapeTool& shapes, MergeSource& merge)
    : s_(s), lamps_(lamps), canvas_(canvas), shapes_(shapes), merge_(merge) {}

std::optional<QString> PictureStroke::press(Qt::MouseButton button, QPointF at, const StrokeInputs& in) {
  if (button == Qt::RightButton) {
    // The right button ends every tool instead of starting a stroke.
    switchAllToolsOff(s_, lamps_);
    return std::nullopt;
  }
  if (!s_.DRAW_FLG) return std::nullopt;
  at = pixelOf(at);
  s_.WKBGNREG_X = s_.WKENDREG_X = float(at.x());
  s_.WKBGNREG_Y = s_.WKENDREG_Y = float(at.y());
  s_.MOUSEDOWN_FLG = true;
  const QString& mode = s_.DRAW_MODE;
  // These tools start at P1. P2 is set only at release.
  if (mode == draw_mode::Line || mode == draw_mode::Arc || mode == draw_mode::Point) s_.P1 = at;
  // Figure tools start with a 1x1 rectangle, so a click without moves still draws a figure.
  if (figureKind(mode)) s_.WKRECT = QRectF(at, QSizeF(1, 1));
  if (mode == draw_mode::Font) pressText(s_, canvas_, at, in.text);
  if (mode == draw_mode::Merge) merge_.pressMerge(at);
  return pointerStatus(at);
}

std::optional<PictureStroke::Move> PictureStroke::move(QPointF at) {
  // Moves between strokes are ignored.
  if (!s_.DRAW_FLG || !s_.MOUSEDOWN_FLG) return std::nullopt;
  at = pixelOf(at);
  s_.WKENDREG_X = float(at.x());
  s_.WKENDREG_Y = float(at.y());
  Move m;
  m.status = pointerStatus(at);
  if (const auto kind = figureKind(s_.DRAW_MODE)) {
    // Normalized, so dragging up or left still gives a positive rectangle.
    s_.WKRECT = QRectF(QPointF(s_.WKBGNREG_X, s_.WKBGNREG_Y), at).normalized();
    m.band = RubberBand{{*kind, s_.WKRECT}, canvas_.strokeColor(), canvas_.strokeWidth()};
  }
  return m;
}

void PictureStroke::draw(const StrokeInputs& in) {
  // The pen width comes from the active page's slider value. Other pages keep the canvas's current
  // width.
  if (in.page == EditPage::Draw) canvas_.setStrokeWidth(s_.DRAWPEN_THK);
  if (in.page == EditPage::Shapes) canvas_.setStrokeWidth(s_.DRWSHPPEN_THK);
  const QString& mode = s_.DRAW_MODE;
  if (drawingToolMode(mode)) {
    canvas_.setStrokeColor(QColor::fromRgba(s_.DRAW_COLOR));
    canvas_.setFillColor(QColor::fromRgba(s_.DRAW_COLOR));
  }
  // A point is a line from the press pixel to the release pixel.
  if (mode == draw_mode::Point || mode == draw_mode::Line) {
    canvas_.drawLine(s_.P1, s_.P2);
  } else if (const auto kind = figureKind(mode)) {
    const imaging::Figure figure{*kind, s_.WKRECT};
    // Fill comes first so the outline is drawn over it.
    if (in.fill) canvas_.fillFigure(figure);
    canvas_.drawFigure(figure);
  } else if (mode == draw_mode::Arc) {
    // The radii are the per-axis distances from press to release, drawn around P1. For example,
    // press (100,100) and release (160,130) give radii 60x30.
    const QSizeF radii(std::abs(s_.P2.x() - s_.P1.x()), std::abs(s_.P2.y() - s_.P1.y()));
    canvas_.drawArc(s_.P1, radii, s_.WKARCANGLE, s_.WKARCANGLE2);
  } else if (mode == draw_mode::Shape && s_.DRAW2_FLG) {
    shapes_.DrawShape(canvas_, QPointF(s_.WKBGNREG_X, s_.WKBGNREG_Y), in.shape);
  } else if (mode == draw_mode::Merge && s_.DRAW2_FLG) {
    merge_.drawMerge(canvas_);
  } else if (mode == draw_mode::Font) {
    // Text goes into WKRECT.
    drawText(canvas_, s_.WKRECT, in.text);
  }
}

std::optional<PictureStroke::Release> PictureStroke::release(QPointF at, QImage& picture,
                                                             HistoryOwners& owners,
                                                             const StrokeInputs& in) {
  // Unlike `move`, release does not check MOUSEDOWN_FLG.
  if (!s_.DRAW_FLG) return std::nullopt;
  at = pixelOf(at);
  s_.WKENDREG_X = float(at.x());
  s_.WKENDREG_Y = float(at.y());
  s_.P2 = at;
  Release r;
  // When the scene cannot begin, nothing is drawn, but the stroke still ends below.
  if (canvas_.beginScene(picture)) {
    draw(in);
    canvas_.endScene();
    r.drawn = true;
  }
  s_.MOUSEDOWN_FLG = false;
  r.status = pointerStatus(at);
  if (!r.drawn) return r;  // no picture: nothing to remember
  // A failed history write leaves its text in `r.error`. The picture is still marked as needing a
  // save.
  AddUndoImage(s_, owners, picture, owners.shownOwner, &r.error);
  s_.NEEDSAVE_FLG = true;
  return r;
}

}  // namespace lv::editor
