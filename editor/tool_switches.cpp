/*
 * Every switch writes to the AppState flags and DRAW_MODE and lights or puts out the matching
 * lamp. The shape, text and merge switches share toggleTool, which clears all four tools through
 * SwitchDrawToolsOff before turning its own on. The area marking flag DRAW3_FLG is touched only by
 * toggleAreaMarking, switchAllToolsOff and switchAreaMarkingOff.
 */
#include "editor/tool_switches.h"

namespace lv::editor {

bool chooseDrawTool(core::AppState& s, ToolLamps& lamps, QLatin1String mode) {
  s.DRAW_MODE = mode;
  s.DRAW_FLG = true;
  lamps.set(Lamp::Draw, true);
  return mode == draw_mode::Arc;
}

void SwitchDrawToolsOff(core::AppState& s, ToolLamps& lamps) {
  for (Lamp l : {Lamp::Draw, Lamp::Shape, Lamp::Text, Lamp::Merge}) lamps.set(l, false);
  s.DRAW_FLG = s.DRAW2_FLG = s.DRAW4_FLG = false;
  s.DRAW_MODE.clear();
}

void toggleDrawing(core::AppState& s, ToolLamps& lamps) {
  // Turning on first clears the other tools and empties DRAW_MODE, while turning off keeps
  // DRAW_MODE.
  if (!s.DRAW_FLG) {
    SwitchDrawToolsOff(s, lamps);
    lamps.set(Lamp::Draw, true);
    s.DRAW_FLG = true;
  } else {
    lamps.set(Lamp::Draw, false);
    s.DRAW_FLG = false;
  }
}

namespace {

// The shape and merge switches share DRAW2_FLG; the text switch has DRAW4_FLG.
void toggleTool(core::AppState& s, ToolLamps& lamps, bool& flag, Lamp lamp, QLatin1String mode) {
  // The shape and merge switches share DRAW2_FLG. With shape on, pressing merge lands here:
  // DRAW2_FLG and DRAW_FLG go false and the mode empties, but only the merge lamp is set off, so
  // the shape lamp stays lit.
  if (flag) {
    lamps.set(lamp, false);
    s.DRAW_FLG = flag = false;
    s.DRAW_MODE.clear();
    return;
  }
  SwitchDrawToolsOff(s, lamps);
  lamps.set(lamp, true);
  s.DRAW_FLG = flag = true;
  s.DRAW_MODE = mode;
}

}  // namespace

void toggleShapeTool(core::AppState& s, ToolLamps& lamps) {
  toggleTool(s, lamps, s.DRAW2_FLG, Lamp::Shape, draw_mode::Shape);
}

void toggleTextTool(core::AppState& s, ToolLamps& lamps) {
  toggleTool(s, lamps, s.DRAW4_FLG, Lamp::Text, draw_mode::Font);
}

void toggleMergeTool(core::AppState& s, ToolLamps& lamps) {
  toggleTool(s, lamps, s.DRAW2_FLG, Lamp::Merge, draw_mode::Merge);
}

void toggleAreaMarking(core::AppState& s, ToolLamps& lamps) {
  s.DRAW3_FLG = !s.DRAW3_FLG;
  lamps.set(Lamp::MergeArea, s.DRAW3_FLG);
}

void switchAllToolsOff(core::AppState& s, ToolLamps& lamps) {
  s.DRAW_FLG = s.DRAW2_FLG = s.DRAW3_FLG = s.DRAW4_FLG = false;
  // A default ToolLamps has all five lamps off, and DRAW_MODE is left as it is.
  lamps = ToolLamps{};
}

void switchAreaMarkingOff(core::AppState& s, ToolLamps& lamps) {
  s.DRAW3_FLG = false;
  lamps.set(Lamp::MergeArea, false);
}

}  // namespace lv::editor
