// The "Organize" tab built alone on a stand-in for the main window.
#include "catalog/organize_tab.h"

#include "catalog/catalog_trees.h"
#include "core/file_types.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree_rows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>

using namespace lv;
using lv::test::FakeFrame;
using lv::test::topLevelItem;
using lv::test::topLevelItemCount;
using lv::test::TreeRow;

namespace {

class OrganizeTabAlone : public lv::test::RootTest {
 protected:
  lv::test::ScriptedDialogs dialogs;
};

TEST_F(OrganizeTabAlone, NewSaveAddAndOpenWithoutAMainWindow) {
  FakeFrame frame(root.path());
  catalog::TabOrganize tab(frame);
  frame.onLoadOrganizerTrees = [&] {
    tab.refreshTree();
  };
  tab.OpenGroups();
  ASSERT_EQ(tab.CMBGROUP->count(), 9);

  tab.OrgNewBtnClick();
  EXPECT_EQ(tab.Edit8->text(), "New Photo Album 1");
  tab.CMBPRIORITY->setCurrentIndex(2);
  tab.OrgSavBtnClick();
  EXPECT_EQ(frame.state().WKALBCOUNT, 2);
  EXPECT_EQ(frame.countersSaved, 1);
  EXPECT_TRUE(frame.calls.contains("FillAlbumLists"));
  ASSERT_EQ(topLevelItemCount(tab.TreeView1), 1);
  EXPECT_EQ(frame.state().CURR_PHOTOALBUM, "New Photo Album 1");

  // Files go into the selected album with the chosen priority; the song
  // stops the add where it stands.
  tab.TreeView1->setCurrentIndex(topLevelItem(tab.TreeView1, 0));
  frame.filesToOpen = {"/p/a.jpg", "/p/b.png", "/m/c.mp3", "/p/d.jpg"};
  tab.OrgAddBtnClick();
  EXPECT_EQ(dialogs.messageTexts().last(), core::kWrongKindMessage);
  TreeRow album = topLevelItem(tab.TreeView1, 0);
  ASSERT_EQ(album->childCount(), 2);
  dataset::View v(frame.catalogTable());
  ASSERT_TRUE(v.locate("RecordType;Path", {"DA", "/p/b.png"}));
  EXPECT_EQ(v.text("Priority"), catalog::priorityTexts()[2]);
  EXPECT_EQ(v.text("LinkName"), "New Photo Album 1");

  // A double click on a picture asks the editor, after the save question.
  frame.calls.clear();
  tab.TreeView1->setCurrentIndex(album->child(0));
  tab.TreeView1DblClick();
  EXPECT_EQ(frame.calls, QStringList({"ChkSaveEdits", "showPictureInEditor /p/a.jpg"}));
}

}  // namespace
