#pragma once
// The switches of the picture tools: drawing, shapes, text, merge and the
// marking of the merge area. What is on lives in the working state's flags
// (DRAW_FLG … DRAW4_FLG, DRAW_MODE) and in the five on/off lamps beside the
// switches, which do not always follow the flags (a tool button turns
// drawing on without putting out another tool's lamp).

#include "core/app_state.h"

#include <QLatin1String>

#include <array>

namespace lv::editor {

// DRAW_MODE's values.
namespace draw_mode {
inline constexpr QLatin1String Line{"LINE"};
inline constexpr QLatin1String Rectangle{"RECTANGLE"};
inline constexpr QLatin1String RoundRectangle{"RNDRECTANGLE"};
inline constexpr QLatin1String Ellipse{"ELLIPSE"};
inline constexpr QLatin1String Arc{"ARC"};
inline constexpr QLatin1String Point{"POINT"};
inline constexpr QLatin1String Shape{"SHAPE"};
inline constexpr QLatin1String Merge{"MERGE"};
inline constexpr QLatin1String Font{"FONT"};
}  // namespace draw_mode

// The on/off pictures: ImageOnOff (drawing), ImageOnOff2 (shapes),
// ImageOnOff3 (text), ImageOnOff4 (merge), ImageOnOff5 (merge area).
enum class Lamp { Draw, Shape, Text, Merge, MergeArea };

struct ToolLamps {
  std::array<bool, 5> on{};  // all off at start
  bool operator[](Lamp l) const { return on[std::size_t(l)]; }
  void set(Lamp l, bool lit) { on[std::size_t(l)] = lit; }
  bool operator==(const ToolLamps&) const = default;
};

// One of the six drawing tool buttons (TDLine … TDDots): its mode, drawing
// on, the drawing lamp lit. Other tools' flags and lamps stay. Returns
// whether the arc sliders and their end labels show (only for "ARC").
bool chooseDrawTool(core::AppState& s, ToolLamps& lamps, QLatin1String mode);

// Drawing, shape, text and merge tools off (flags, lamps, mode emptied);
// the merge area marking stays as it is.
void SwitchDrawToolsOff(core::AppState& s, ToolLamps& lamps);

// The drawing switch (TDOnOff): on with no tool chosen, or off keeping the mode.
void toggleDrawing(core::AppState& s, ToolLamps& lamps);
// The shape tool's switch (TDrwOnOffBtn).
void toggleShapeTool(core::AppState& s, ToolLamps& lamps);
// The text tool's switch (TDrwOnOffBtn2).
void toggleTextTool(core::AppState& s, ToolLamps& lamps);
// The merge tool's switch (TDMergeBtn); the shape tool being on counts as its own.
void toggleMergeTool(core::AppState& s, ToolLamps& lamps);
// The merge area marking switch (TDrwOnOffBtn3), apart from all the others.
void toggleAreaMarking(core::AppState& s, ToolLamps& lamps);

// The right button on the working picture: every tool and the area
// marking off, every lamp out; DRAW_MODE keeps its value.
void switchAllToolsOff(core::AppState& s, ToolLamps& lamps);
// The right button on the merge source: area marking off.
void switchAreaMarkingOff(core::AppState& s, ToolLamps& lamps);

}  // namespace lv::editor
