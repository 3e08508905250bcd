// The "MultiMedia" tab built alone on a stand-in for the main window.
#include "media/media_tab.h"

#include "catalog/catalog_trees.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree_rows.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeView>

using namespace lv;
using lv::test::FakeFrame;
using lv::test::topLevelItem;
using lv::test::topLevelItemCount;
using lv::test::TreeRow;

namespace {

class MediaTabAlone : public lv::test::RootTest {
 protected:
  lv::test::ScriptedDialogs dialogs;
};

TEST_F(MediaTabAlone, DeleteAsksAndRemovesOnlyTheChosenFile) {
  FakeFrame frame(root.path());
  dataset::View seed(frame.catalogTable());
  // Three rows: a " V" row named Clips with no path or link, and two "DV" files whose LinkName
  // ties them to Clips, so the tree shows Clips at the top with two children.
  for (const auto& [kind, name, path] : {std::tuple{" V", "Clips", ""}, {"DV", "a.mp4", "/v/a.mp4"},
                                         {"DV", "b.mp4", "/v/b.mp4"}}) {
    seed.append();
    seed.setValue("RecordType", kind);
    seed.setValue("Name", name);
    seed.setValue("Path", path);
    seed.setValue("LinkName", QString(kind) == " V" ? "" : "Clips");
    ASSERT_TRUE(seed.post());
  }
  multimedia::TabMedia tab(frame);
  tab.FormCreate();
  // FormCreate sets these defaults before any tree is loaded.
  EXPECT_EQ(tab.CMBTIME2->currentText(), "5 Seconds");
  EXPECT_EQ(tab.ListBox12->currentRow(), 0);
  // The tree is built only when the frame's LoadOrganizerTrees runs this hook.
  frame.onLoadOrganizerTrees = [&] {
    tab.refreshTree();
  };
  frame.LoadOrganizerTrees();
  ASSERT_EQ(topLevelItem(tab.TreeView3, 0)->childCount(), 2);

  // Picks a.mp4; a "No" answer must leave all three rows, a "Yes" removes only this one.
  tab.TreeView3->setCurrentIndex(topLevelItem(tab.TreeView3, 0)->child(0));
  dialogs.answer(ui::Button::No);
  tab.DeleteBtnClick();
  EXPECT_EQ(frame.catalogTable().rowCount(), 3);
  dialogs.answer(ui::Button::Yes);
  tab.DeleteBtnClick();
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Video - a.mp4 from Video List - Clips ?");
  EXPECT_EQ(frame.catalogTable().rowCount(), 2);
  ASSERT_EQ(topLevelItem(tab.TreeView3, 0)->childCount(), 1);
  // The remaining child is found by its path, kept under kRoleKey.
  EXPECT_EQ(topLevelItem(tab.TreeView3, 0)->child(0)->data(0, catalog::kRoleKey).toString(), "/v/b.mp4");
}

}  // namespace
