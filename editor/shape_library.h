#pragma once
// The shape library: 68 ready-made shapes stamped onto the working picture
// with the top-left of their 90 x 90 design box at the press point, filled,
// outlined, and with two derived outline copies, "inner" and "outer" (every
// coordinate of the shape's path moved or multiplied by an amount).

#include "core/app_state.h"
#include "platform/imaging/canvas.h"
#include "platform/imaging/path_data.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lv::editor {

enum class ShapeFamily { Path, Circle, Arc, Ellipse };

struct ShapeDef {
  const char* name;
  ShapeFamily family;
  const char* path = nullptr;  // path data (paths)
  QRectF preview;              // the ellipse's rectangle in the preview (circles, ellipses)
  QRectF picture;              // the same relative to the press point
  double start = 0, sweep = 0; // degrees (arcs)
};

inline constexpr int kShapeCount = 68;
// Arcs have this radius around (40,40) in the preview and around the press point on the picture.
inline constexpr double kArcRadius = 40;
inline constexpr QPointF kPreviewArcCentre{40, 40};

// The shapes in list order.
const std::array<ShapeDef, kShapeCount>& shapeTable();
QStringList shapeNames();

// The circle family (full circles and arcs) has no path to derive outlines
// from: the outline groups and amounts are disabled for it.
bool outlinesEnabled(int index);

enum class ShapeRole { Fill, Inner, Outer };  // which part the colour panel sets
enum class Outline { Inner, Outer };
// The " INN " / " OUT " choice: "+", "x", or neither.
enum class OutlineOp { None, Add, Multiply };

// What the "Shapes" page holds.
struct ShapePanel {
  int index = -1;  // the chosen shape; -1 for none
  ShapeRole role = ShapeRole::Fill;
  OutlineOp innerOp = OutlineOp::Add;
  QString innerAmount = QStringLiteral("-2");
  OutlineOp outerOp = OutlineOp::Add;
  QString outerAmount = QStringLiteral("4");
  core::Argb colour = 0xFFFFFFFF;  // the colour panel (white at start)
};

// An amount field's text as a real number; nothing when it is none (the
// outline is then left out).
std::optional<double> outlineAmount(const QString& text);

class ShapeTool {
 public:
  explicit ShapeTool(core::AppState& s);

  // A shape clicked in the list: ShowShapePreview, then the inner outline on the preview.
  void shapeClicked(const ShapePanel& panel);
  // The "Fill" role chosen: the fill colour from the panel, fills on.
  void fillRoleChosen(const ShapePanel& panel);
  // The panel's colour changed: stored as the inner or outer colour while
  // that role is chosen ("Inner"/"Outer" chosen call DrawInnerOutline /
  // DrawOuterOutline on the preview).
  void panelColourChanged(const ShapePanel& panel);

  // The chosen shape drawn into the preview; a different shape than the
  // last one starts on a fresh transparent preview and takes the role
  // buttons as its part flags.
  void ShowShapePreview(const ShapePanel& panel);
  // The path of shape `index` (empty for circles, arcs, ellipses and no
  // shape). Returns whether the outline groups are enabled.
  bool LoadShapePath(int index);
  // Every coordinate of the path cut to a whole number, then moved or
  // multiplied by `amount` as the outline's "+"/"x" choice says, then rounded.
  void OffsetPathData(Outline mode, double amount, const ShapePanel& panel);
  // The path offset by the amount field and stroked in the panel's colour
  // (which becomes the outline's stored colour), onto `picture` (a canvas
  // in a scene) or, without one, onto the preview. Returns false when the
  // amount is no number and nothing was drawn.
  bool DrawInnerOutline(const ShapePanel& panel, imaging::Canvas* picture = nullptr);
  bool DrawOuterOutline(const ShapePanel& panel, imaging::Canvas* picture = nullptr);
  // The stamp at `at` (the press point) onto `picture`, a canvas in a
  // scene: the shape in the canvas's stroke colour, filled with the fill
  // colour when fills are on, then the inner and outer outlines as flagged.
  void DrawShape(imaging::Canvas& picture, QPointF at, const ShapePanel& panel);

  const QImage& preview() const { return preview_; }
  const imaging::PathData& pathData() const { return path_; }  // WkPathData
  bool outlinesEnabled() const { return outlinesEnabled_; }

 private:
  bool drawOutline(Outline which, const ShapePanel& panel, imaging::Canvas* picture);

  core::AppState& s_;
  imaging::PathData path_;
  QImage preview_;
  imaging::Canvas previewCanvas_;
  bool outlinesEnabled_ = true;
};

}  // namespace lv::editor
