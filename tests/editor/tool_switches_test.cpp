/*
 * Checks how the tool buttons, the switches and the two right presses set the tool flags, the
 * drawing mode and five lamps. act turns each test step into one of the tool_switches calls.
 * lampText turns the lamps into a string of five digits, one per lamp, in the order drawing,
 * shape, text, merge and area. Each case plays its steps on a fresh AppState and ToolLamps, then
 * compares the four flags, the mode text and the lamp string. The last test checks the value that
 * chooseDrawTool returns.
 */
#include "editor/tool_switches.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <string>

using namespace lv::editor;
using lv::core::AppState;

namespace {

enum class Act { Line, Rect, RndRect, Ellipse, Arc, Dots, DrawSwitch, ShapeSwitch, TextSwitch, MergeSwitch,
                 AreaSwitch, RightPress, SourceRightPress };

// Each step maps to exactly one switch function, so a case's list of Acts reads as the user's
// clicks in order.
void act(AppState& s, ToolLamps& lamps, Act a) {
  switch (a) {
    case Act::Line: chooseDrawTool(s, lamps, draw_mode::Line); break;
    case Act::Rect: chooseDrawTool(s, lamps, draw_mode::Rectangle); break;
    case Act::RndRect: chooseDrawTool(s, lamps, draw_mode::RoundRectangle); break;
    case Act::Ellipse: chooseDrawTool(s, lamps, draw_mode::Ellipse); break;
    case Act::Arc: chooseDrawTool(s, lamps, draw_mode::Arc); break;
    case Act::Dots: chooseDrawTool(s, lamps, draw_mode::Point); break;
    case Act::DrawSwitch: toggleDrawing(s, lamps); break;
    case Act::ShapeSwitch: toggleShapeTool(s, lamps); break;
    case Act::TextSwitch: toggleTextTool(s, lamps); break;
    case Act::MergeSwitch: toggleMergeTool(s, lamps); break;
    case Act::AreaSwitch: toggleAreaMarking(s, lamps); break;
    case Act::RightPress: switchAllToolsOff(s, lamps); break;
    case Act::SourceRightPress: switchAreaMarkingOff(s, lamps); break;
  }
}

// "1" for a lit lamp, drawing … merge area.
std::string lampText(const ToolLamps& l) {
  std::string t;
  // The order of ToolLamps::on sets the digit order. The cases show this is drawing, shape, text,
  // merge and area, so the text switch alone gives "00100".
  for (bool on : l.on) t += on ? '1' : '0';
  return t;
}

}  // namespace

TEST(ToolSwitches, SequencesGiveFlagsModeAndLamps) {
  struct Case {
    std::vector<Act> acts;
    bool draw, draw2, draw3, draw4;
    const char* mode;
    const char* lamps;
  } cases[] = {
      {{}, false, false, false, false, "LINE", "00000"},
      {{Act::Rect}, true, false, false, false, "RECTANGLE", "10000"},
      {{Act::Ellipse, Act::Dots}, true, false, false, false, "POINT", "10000"},
      {{Act::DrawSwitch}, true, false, false, false, "", "10000"},
      {{Act::DrawSwitch, Act::DrawSwitch}, false, false, false, false, "", "00000"},
      {{Act::RndRect, Act::DrawSwitch}, false, false, false, false, "RNDRECTANGLE", "00000"},
      {{Act::ShapeSwitch}, true, true, false, false, "SHAPE", "01000"},
      {{Act::ShapeSwitch, Act::ShapeSwitch}, false, false, false, false, "", "00000"},
      // A tool button leaves the shape tool's flag and lamp.
      {{Act::ShapeSwitch, Act::Line}, true, true, false, false, "LINE", "11000"},
      // "Merge" while shapes are on only switches shapes off; its lamp stays lit.
      {{Act::ShapeSwitch, Act::MergeSwitch}, false, false, false, false, "", "01000"},
      {{Act::ShapeSwitch, Act::MergeSwitch, Act::MergeSwitch}, true, true, false, false, "MERGE", "00010"},
      {{Act::MergeSwitch, Act::ShapeSwitch}, false, false, false, false, "", "00010"},
      {{Act::TextSwitch}, true, false, false, true, "FONT", "00100"},
      {{Act::TextSwitch, Act::TextSwitch}, false, false, false, false, "", "00000"},
      {{Act::Rect, Act::TextSwitch}, true, false, false, true, "FONT", "00100"},
      // The drawing switch, found on, only turns drawing off.
      {{Act::TextSwitch, Act::DrawSwitch}, false, false, false, true, "FONT", "00100"},
      // The area marking stands apart from every other switch ...
      {{Act::AreaSwitch}, false, false, true, false, "LINE", "00001"},
      {{Act::AreaSwitch, Act::ShapeSwitch, Act::DrawSwitch}, false, true, true, false, "SHAPE", "01001"},
      {{Act::AreaSwitch, Act::ShapeSwitch, Act::DrawSwitch, Act::DrawSwitch}, true, false, true, false, "", "10001"},
      {{Act::AreaSwitch, Act::AreaSwitch}, false, false, false, false, "LINE", "00000"},
      {{Act::AreaSwitch, Act::Arc, Act::SourceRightPress}, true, false, false, false, "ARC", "10000"},
      // ... but the right press on the picture puts everything out, keeping the mode.
      {{Act::AreaSwitch, Act::TextSwitch, Act::RightPress}, false, false, false, false, "FONT", "00000"},
      {{Act::ShapeSwitch, Act::Rect, Act::RightPress}, false, false, false, false, "RECTANGLE", "00000"},
      {{Act::Rect, Act::RightPress, Act::Ellipse}, true, false, false, false, "ELLIPSE", "10000"},
  };
  // Every case starts from a new AppState and ToolLamps, so no case depends on an earlier one.
  // Failure messages name the case by its index.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    AppState s;
    ToolLamps lamps;
    for (Act a : c.acts) act(s, lamps, a);
    EXPECT_EQ(s.DRAW_FLG, c.draw) << "case " << i;
    EXPECT_EQ(s.DRAW2_FLG, c.draw2) << "case " << i;
    EXPECT_EQ(s.DRAW3_FLG, c.draw3) << "case " << i;
    EXPECT_EQ(s.DRAW4_FLG, c.draw4) << "case " << i;
    EXPECT_EQ(s.DRAW_MODE, c.mode) << "case " << i;
    EXPECT_EQ(lampText(lamps), c.lamps) << "case " << i;
  }
}

TEST(ToolSwitches, ArcSlidersShowOnlyForTheArcTool) {
  AppState s;
  ToolLamps lamps;
  // All calls share one state, so this also shows that switching from another tool to the arc tool
  // returns true, and leaving the arc tool returns false.
  for (QLatin1String mode : {draw_mode::Line, draw_mode::Rectangle, draw_mode::RoundRectangle,
                             draw_mode::Ellipse, draw_mode::Point})
    EXPECT_FALSE(chooseDrawTool(s, lamps, mode)) << mode.data();
  EXPECT_TRUE(chooseDrawTool(s, lamps, draw_mode::Arc));
}
