// The "Batch" tab built alone on a stand-in for the main window.
#include "batch/batch_tab.h"

#include "tests/support/fake_frame.h"
#include "tests/support/temp_root.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

using namespace lv;

namespace {

class BatchTabAlone : public lv::test::RootTest {};

TEST_F(BatchTabAlone, StartsWithTheHtmlSizeCopyModeAndItsMenu) {
  lv::test::FakeFrame frame(root.path());
  frame.state().HPWIDTH = "120";
  batch::TabBatch tab(frame);
  tab.FormCreate();
  tab.FormShow();
  EXPECT_EQ(tab.Edit6->text(), "120");
  EXPECT_EQ(tab.Edit5->text(), "80");
  EXPECT_TRUE(tab.RDBTCOPY->isChecked());
  EXPECT_TRUE(tab.RDUSE1->isChecked());
  ASSERT_NE(tab.contextMenu(), nullptr);
  QStringList entries;
  for (const QAction* a : tab.contextMenu()->actions()) entries << a->text();
  EXPECT_EQ(entries, QStringList({"Delete", "Delete All"}));
}

}  // namespace
