// The "Cloud / EMail" tab built alone on a stand-in for the main window.
#include "mail/mail_tab.h"

#include "tests/support/fake_frame.h"
#include "tests/support/temp_root.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace lv;

namespace {

class MailTabAlone : public lv::test::RootTest {};

TEST_F(MailTabAlone, DropBoxHasNoAlbumDownloadAndStoredAddressesFillTheEdits) {
  lv::test::FakeFrame frame(root.path());
  mail::TabEMail tab(frame);
  tab.TabControl3->setCurrentIndex(3);
  EXPECT_EQ(tab.TabControl3->tabText(3), "DropBox");
  EXPECT_FALSE(tab.RDALBUMCLD->isEnabled());
  tab.TabControl3->setCurrentIndex(1);
  EXPECT_TRUE(tab.RDALBUMCLD->isEnabled());

  tab.setAddresses("me@example.org", "you@example.org;");
  tab.setAddresses(QString(), QString());  // nothing stored: the edits keep their text
  EXPECT_EQ(tab.Edit15->text(), "me@example.org");
  EXPECT_EQ(tab.Edit18->text(), "you@example.org;");
  EXPECT_EQ(tab.Edit18->objectName(), "Edit18");
  tab.setAlbumNames({"Trip", "Zoo"});
  EXPECT_EQ(tab.CMBALBUMS2->count(), 2);
}

}  // namespace
