// The "Edit" tab built alone on a stand-in for the main window.
#include "editor/edit_tab.h"

#include "browse/picture_history.h"
#include "platform/ui/picture_view.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QFileInfo>
#include <QListWidget>

using namespace lv;
using lv::test::FakeFrame;

namespace {

class EditTabAlone : public lv::test::RootTest {
 protected:
  lv::test::ScriptedDialogs dialogs;
};

TEST_F(EditTabAlone, OpenAnEffectUndoAndFavoriteWithoutAMainWindow) {
  QImage red(30, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  QDir().mkpath(root.file("p"));
  ASSERT_TRUE(red.save(root.file("p/a.png")));
  FakeFrame frame(root.path());
  editor::TabEdit tab(frame);
  tab.FillEffectCategories();

  tab.openFiles({root.file("p/a.png")});
  EXPECT_EQ(tab.Image1->image().size(), QSize(30, 20));
  EXPECT_EQ(frame.statusText, root.file("p/a.png"));
  EXPECT_EQ(frame.state().PICTFILENAME, "a.png");
  EXPECT_EQ(tab.pictureHistory().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(root.file("Temp/a@1.png")));

  // An effect adds a state; Undo brings the picture as loaded back.
  tab.ListBox1->setCurrentItem(tab.ListBox1->findItems("  Color", Qt::MatchExactly).value(0));
  tab.ListBox2->setCurrentItem(tab.ListBox2->findItems("  Invert", Qt::MatchExactly).value(0));
  tab.ListBox2Click();
  EXPECT_EQ(tab.Image1->image().pixelColor(0, 0), QColor(Qt::cyan));
  EXPECT_TRUE(QFileInfo::exists(root.file("Temp/a@2.png")));
  tab.UndoBtnClick();
  EXPECT_EQ(tab.Image1->image().pixelColor(0, 0), QColor(Qt::red));

  // Favorite files the picture into the current album with the organizer's
  // priority and group, and asks for the trees again.
  frame.state().CURR_PHOTOALBUM = "Trip";
  tab.FavoriteBtnClick();
  dataset::View v(frame.catalogTable());
  ASSERT_TRUE(v.locate("RecordType;Path", {"DA", root.file("p/a.png")}));
  EXPECT_EQ(v.text("LinkName"), "Trip");
  EXPECT_EQ(v.text("Priority"), frame.choice.priority);
  EXPECT_EQ(v.text("Type"), frame.choice.group);
  EXPECT_TRUE(frame.calls.contains("LoadOrganizerTrees"));
}

}  // namespace
