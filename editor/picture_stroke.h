#pragma once
// A stroke on the working picture: press, moves and release of the pointer
// with whatever tool is on (a figure, a dot or line, an arc, a shape, text,
// a merge). While the button is held, rectangle-like tools show a rubber
// band that the view paints over the picture; the picture's pixels change
// only at the release, which also adds a history state and marks the
// picture changed. Also the settings of the "Draw" and "Shapes" pages that
// act on the picture's pen at once.
//
// Positions are picture pixels (the view maps the pointer at every zoom);
// each is taken as the pixel it falls in.

#include "core/app_state.h"
#include "editor/draw_status.h"
#include "editor/edit_session.h"
#include "editor/merge_source.h"
#include "editor/rubber_band.h"
#include "editor/shape_library.h"
#include "editor/text_tool.h"
#include "editor/tool_switches.h"
#include "platform/imaging/canvas.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace lv::editor {

// The pages of the editor's tool panel, in order.
enum class EditPage { Edit, Draw, Shapes, Text, Merge };

// Pen width slider of "Draw": DRAWPEN_THK and the picture's pen width at
// once. Returns the status text (the width in scientific form).
QString setDrawPenWidth(core::AppState& s, imaging::Canvas& canvas, int value);
// The arc sliders: start and sweep angles.
void setArcStart(core::AppState& s, int degrees);
void setArcSweep(core::AppState& s, int degrees);
// The drawing colour panel: DRAW_COLOR, and the picture's fill colour while
// "Draw" is the active page.
void setDrawColour(core::AppState& s, imaging::Canvas& canvas, core::Argb colour, EditPage active);
// Pen width slider of "Shapes": DRWSHPPEN_THK and the picture's pen width at once.
void setShapePenWidth(core::AppState& s, imaging::Canvas& canvas, int value);

// What the tool pages hold when the picture is pressed or released.
struct StrokeInputs {
  EditPage page = EditPage::Draw;  // the active page
  bool fill = false;               // "Fill Rectangle or Circle"
  ShapePanel shape;
  TextSettings text;
};

class PictureStroke {
 public:
  PictureStroke(core::AppState& s, ToolLamps& lamps, imaging::Canvas& canvas, ShapeTool& shapes,
                MergeSource& merge);

  // The press. The right button switches every tool off (the lamps change);
  // another starts a stroke while drawing is on. Returns the status text,
  // or nothing when the status stays as it is.
  std::optional<QString> press(Qt::MouseButton button, QPointF at, const StrokeInputs& in);

  struct Move {
    QString status;
    std::optional<RubberBand> band;  // none: the tool draws only at the release
  };
  // A move while a stroke is in progress; nothing otherwise.
  std::optional<Move> move(QPointF at);

  struct Release {
    QString status;
    bool drawn = false;  // the picture was drawn on and a history state added
    QString error;       // the history state could not be written
  };
  // The release while drawing is on: the tool draws into `picture` (the
  // working picture), one history state belonging to the shown picture's
  // file is added and the picture is marked changed. Without a picture
  // nothing is drawn or added. Nothing at all while drawing is off.
  std::optional<Release> release(QPointF at, QImage& picture, HistoryOwners& owners,
                                 const StrokeInputs& in);

  bool inProgress() const { return s_.MOUSEDOWN_FLG; }

 private:
  void draw(const StrokeInputs& in);

  core::AppState& s_;
  ToolLamps& lamps_;
  imaging::Canvas& canvas_;
  ShapeTool& shapes_;
  MergeSource& merge_;
};

}  // namespace lv::editor
