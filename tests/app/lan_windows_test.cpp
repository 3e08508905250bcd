// Two running copies, each the real main window in its own working folder,
// in one process inside the LAN sandbox: both "Connect" in the options, an
// album goes across (twice), the edited picture follows, and with another
// pairing code nothing is listed.
#include "app/main_window.h"

#include "browse/thumbs_tab.h"
#include "catalog/catalog_schema.h"
#include "catalog/organize_tab.h"
#include "editor/edit_tab.h"
#include "platform/ui/picture_view.h"
#include "sharing/lan_exchange.h"
#include "sharing/tether_window.h"
#include "tests/support/lan_sandbox.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lv::app {
namespace {

using test::waitUntil;

// Counts the records that a fresh view over the table shows when filtered by the field/value
// pairs, turned into a filter text by dataset::filterText. The test uses it to count B's album
// rows, for example the three "DA" rows linked to "Trip" and the single " A" header named "Trip".
int rows(dataset::Table& t, const std::vector<std::pair<QString, QString>>& where) {
  dataset::View v(t);
  v.setFilter(dataset::filterText(where));
  return v.recordCount();
}

// Both windows share this fixture's scripted dialogs. Each window gets its own temporary folder,
// so the two copies never see each other's catalog or picture files.
class LanWindowsTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the two windows are only started when the LAN sandbox is
  // available.
  void SetUp() override { LV_REQUIRE_LAN_SANDBOX(); }

  // Builds and shows one window on the given folder and waits until it is exposed.
  std::unique_ptr<TLumivault1> start(test::TempRoot& root, int number) {
    // The FixedRandom lives until start returns, so it only covers values drawn while the window
    // is constructed and shown. Those include the number in the profile text that the other copy
    // later lists.
    test::FixedRandom random(number);  // the number in the profile text
    auto w = std::make_unique<TLumivault1>(StartOptions{root.path(), {"lumivault"}});
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // "Connect" in the options dialog.
  void connectIn(TLumivault1& w) {
    // The scripted exec clicks ConnectBtn inside the options dialog and then ends the dialog with
    // Rejected. The connection is therefore started from the dialog and no other option is
    // accepted.
    dialogs_.onExec([](QDialog& d) {
      d.findChild<QPushButton*>("ConnectBtn")->click();
      return int(QDialog::Rejected);
    });
    w.OptionsBtnClick();
  }

  // One queue for both windows: answers are consumed in the order the dialogs appear, whichever
  // window asks. This is why each send round queues A's "send it?" before B's "add it?".
  test::ScriptedDialogs dialogs_;
  // rootA holds the sender's catalog and photos. rootB receives them under its Pictures folder.
  test::TempRoot rootA, rootB;
};

TEST_F(LanWindowsTest, AlbumAndPictureGoAcrossAndAnotherCodeListsNothing) {
  // A's album "Trip" of three pictures.
  {
    // The catalog is written before A starts, so A reads the album at start-up like any stored
    // catalog.
    QDir().mkpath(rootA.file("Favorites"));
    dataset::Table t(catalog::catalogSchema());
    ASSERT_TRUE(t.open(rootA.file("Favorites/Favorites.cds")));
    auto& v = t.view();
    v.append();
    // " A" is the album header record and "DA" a picture of an album, tied to its header through
    // LinkName.
    v.setValue("RecordType", " A");
    v.setValue("Name", "Trip");
    ASSERT_TRUE(v.post());
    for (const QString name : {"sea.png", "hill.png", "town.png"}) {
      // The sizes and hues come from the name length: sea.png (7 chars) gives 47x30 at hue 210,
      // while hill.png and town.png (8 chars) both give 48x30 at hue 240.
      QImage img(40 + name.size(), 30, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(name.size() * 30, 200, 200));
      QDir().mkpath(rootA.file("photos"));
      ASSERT_TRUE(img.save(rootA.file("photos/" + name)));
      v.append();
      v.setValue("RecordType", "DA");
      v.setValue("Name", name);
      v.setValue("Path", rootA.file("photos/" + name));
      v.setValue("LinkName", "Trip");
      ASSERT_TRUE(v.post());
    }
  }
  auto a = start(rootA, 11);
  auto b = start(rootB, 22);
  // Nothing is connected yet, so A cannot send.
  EXPECT_FALSE(a->SendPictBtn->isEnabled());
  connectIn(*b);
  // B connects first and A second. The wait then needs A to have found B before Send is enabled.
  connectIn(*a);
  ASSERT_TRUE(waitUntil([&] { return a->SendPictBtn->isEnabled(); }));
  // A lists exactly one device, and its text is B's own profile text.
  EXPECT_EQ(a->lanExchange().deviceTexts(), QStringList{b->lanExchange().profileText()});

  // Sending from the Organize tab takes the current album, so "Trip" is made current first.
  a->state().CURR_PHOTOALBUM = "Trip";
  a->setActiveTab(core::MainTab::Organize);
  // The album is sent twice. The second round must leave B with the same three pictures and one
  // header, not with duplicates.
  for (int round = 0; round < 2; ++round) {
    dialogs_.answer(ui::Button::Yes);  // send it?
    dialogs_.answer(ui::Button::Yes);  // B: add it?
    a->SendPictBtn->click();
    ASSERT_TRUE(waitUntil([&] {
      // The round ends only when B holds three "Trip" pictures, both queued answers are used and A
      // has stopped sending.
      return rows(b->catalogTable(), {{"RecordType", "DA"}, {"LinkName", "Trip"}}) == 3 &&
             dialogs_.allAnswersUsed() && !a->lanExchange().sending();
    })) << "round " << round;
    // Exactly one header row for the album, even after the second round.
    EXPECT_EQ(rows(b->catalogTable(), {{"RecordType", " A"}, {"Name", "Trip"}}), 1);
    // Each received file under B's Pictures folder has the same bytes as A's original photo.
    for (const QString name : {"sea.png", "hill.png", "town.png"})
      EXPECT_EQ(rootB.read("Pictures/" + name), rootA.read("photos/" + name)) << name.toStdString();
  }

  // The edited picture reaches B's received pictures and thumbnails.
  QImage edited(50, 40, QImage::Format_RGB32);
  edited.fill(Qt::blue);
  // On the Edit tab, Send takes the picture shown in the editor, here a 50x40 blue image.
  a->showImageInEditor(edited, rootA.file("edited.png"));
  a->setActiveTab(core::MainTab::Edit);
  a->SendPictBtn->click();
  // The edited picture goes to B's received pictures, not into B's catalog.
  ASSERT_TRUE(waitUntil([&] { return b->receivedPictures().pictureCount() == 1; }));
  const QAbstractItemModel* thumbs = b->thumbsTab()->ListBox7->model();
  bool listed = false;
  // B's thumbnail list must hold an entry whose text starts with "LAN" and ends with ".jpg".
  for (int i = 0; i < thumbs->rowCount(); ++i) {
    const QString text = thumbs->index(i, 0).data().toString();
    listed = listed || (text.startsWith("LAN") && text.endsWith(".jpg"));
  }
  EXPECT_TRUE(listed);

  // B takes another code: A, connecting again, lists nothing.
  const int bRows = b->catalogTable().rowCount();
  // Only B's code changes, so A connects again with its old code.
  b->lanExchange().setPairingCode("99999");
  connectIn(*a);
  // The predicate never holds, so this just lets events run for the whole 1500 ms before the
  // checks.
  waitUntil([] { return false; }, 1500);
  EXPECT_TRUE(a->lanExchange().deviceTexts().isEmpty());
  EXPECT_FALSE(a->SendPictBtn->isEnabled());
  EXPECT_EQ(b->catalogTable().rowCount(), bRows);
  EXPECT_EQ(b->receivedPictures().pictureCount(), 1);
  // No dialog was asked for in this last part, since no answer was queued and all earlier ones are
  // used.
  EXPECT_TRUE(dialogs_.allAnswersUsed());
}

}  // namespace
}  // namespace lv::app
