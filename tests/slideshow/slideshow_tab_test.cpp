// The "Slide Show" tab built alone on a stand-in for the main window.
#include "slideshow/slideshow_tab.h"

#include "platform/imaging/effects/effect_registry.h"
#include "tests/support/fake_frame.h"
#include "tests/support/temp_root.h"

#include <QComboBox>
#include <QListWidget>

using namespace lv;

namespace {

class SlideShowTabAlone : public lv::test::RootTest {};

TEST_F(SlideShowTabAlone, ListsShowsAndTransitionsAndTakesNoToolAction) {
  lv::test::FakeFrame frame(root.path());
  slideshow::TabSlideShow tab(frame);
  const QStringList transitions = imaging::effects::effectNames("Transition");
  ASSERT_EQ(tab.ListBox4->count(), transitions.size());
  EXPECT_EQ(tab.ListBox4->currentItem()->text(), transitions.first());
  tab.setSlideShowNames({"Winter", "Autumn"});
  tab.setSlideShowNames({"Summer"});  // a new list replaces the old one
  ASSERT_EQ(tab.CMBSLS->count(), 1);
  EXPECT_EQ(tab.CMBSLS->itemText(0), "Summer");
  EXPECT_FALSE(tab.hasTreeItems());
  tab.shown();
  EXPECT_EQ(tab.Panel1->width(), 350);
  for (auto a : {core::ToolAction::Open, core::ToolAction::Save, core::ToolAction::Delete, core::ToolAction::Undo})
    EXPECT_FALSE(tab.takes(a));
}

}  // namespace
