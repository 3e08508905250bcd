// Two copies' exchanges (each on its own stand-in window and working folder)
// and foreign managers, on loopback inside the LAN sandbox: the device list,
// a picture and an album package going across, a wrong pairing code.
#include "sharing/lan_exchange.h"

#include "sharing/lan_rules.h"
#include "platform/ui/picture_view.h"
#include "sharing/tether_window.h"
#include "tests/support/fake_frame.h"
#include "tests/support/lan_sandbox.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace lv::sharing {
namespace {

using test::waitUntil;

// Every copy uses the same UDP port and binds TCP to loopback; 300 ms discovery keeps the waits
// short.
net::LanOptions sandboxOptions() {
  net::LanOptions o;
  o.udpPort = 20298;  // targets left empty: loopback's broadcast, the only one here
  o.tcpBind = QHostAddress::LocalHost;
  o.discoveryMs = 300;
  return o;
}

struct Copy {
  test::TempRoot root;
  test::FakeFrame frame{root.path()};
  TTetherWin1 window{frame};
  LanExchange lan{frame, sandboxOptions()};
  int handled = 0;

  Copy(const QString& profile, const QString& code) {
    lan.setProfileText(profile);
    lan.setPairingCode(code);
    lan.setReceivedWindow(&window);
    // handled counts resources B has finished with, whether accepted or declined, as the album
    // test's No round shows.
    QObject::connect(&lan, &LanExchange::resourceHandled, [this] { ++handled; });
  }
  // Counts rows matching the field/value pairs through a View of its own.
  int rows(dataset::Table& t, const std::vector<std::pair<QString, QString>>& where) {
    dataset::View v(t);
    v.setFilter(dataset::filterText(where));
    return v.recordCount();
  }
};

// A manager of another kind on the same network.
std::unique_ptr<net::LanManager> foreignManager(const QString& profile) {
  auto m = std::make_unique<net::LanManager>(sandboxOptions());
  m->setPairingCode(kDefaultPairingCode);
  m->addLocalProfile(profile);
  EXPECT_TRUE(m->listen());
  return m;
}

class LanExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { LV_REQUIRE_LAN_SANDBOX(); }
  test::ScriptedDialogs dialogs_;
};

TEST_F(LanExchangeTest, DeviceListHoldsThisProgramsProfilesAndEntriesMapToThem) {
  Copy a("SlidewellApp1:ann 3", kDefaultPairingCode), b("SlidewellApp1:bob 5", kDefaultPairingCode);
  auto other = foreignManager("OtherApp:x");
  auto phone = foreignManager("SlidewellApp1:phone Mobile");
  b.lan.FindList();  // B answers from now on
  // Nothing to send to until a device is listed.
  EXPECT_FALSE(a.lan.sendEnabled());
  a.lan.FindList();
  // Two entries, bob and the phone: the OtherApp manager is left out and A does not list itself.
  ASSERT_TRUE(waitUntil([&] { return a.lan.deviceTexts().size() == 2; }));
  QCoreApplication::processEvents();
  const QStringList texts = a.lan.deviceTexts();
  EXPECT_TRUE(texts.contains("SlidewellApp1:bob 5"));
  EXPECT_TRUE(texts.contains("SlidewellApp1:phone Mobile"));
  // The first entry is chosen as soon as the list fills.
  EXPECT_EQ(a.lan.chosenEntry(), 0);
  EXPECT_TRUE(a.lan.sendEnabled());

  // The entry chosen is the profile the picture goes to.
  a.lan.CMBUSERSChange(int(texts.indexOf("SlidewellApp1:bob 5")));
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  a.lan.SendEditedPicture(picture, "/home/ann/red.jpg");
  ASSERT_TRUE(waitUntil([&] { return b.window.pictureCount() == 1; }));
  EXPECT_EQ(b.frame.calls.filter("AddThumbNailBitmap LAN").size(), 1);
  EXPECT_TRUE(b.frame.calls.contains("ChkSaveEdits"));
  EXPECT_TRUE(b.window.isVisible());
  // The picture arrives intact: red where red was sent.
  EXPECT_EQ(b.window.Image1->image().pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(b.frame.state().WKCOUNT, 2);

  // The phone leaves: its entry goes.
  phone.reset();
  // The departed manager's entry goes without another FindList.
  ASSERT_TRUE(waitUntil([&] { return a.lan.deviceTexts() == QStringList{"SlidewellApp1:bob 5"}; }));
  EXPECT_TRUE(dialogs_.allAnswersUsed());
}

TEST_F(LanExchangeTest, AlbumArrivesOnceAndAgainUnchangedAndNoChangesNothing) {
  Copy a("SlidewellApp1:ann 3", kDefaultPairingCode), b("SlidewellApp1:bob 5", kDefaultPairingCode);
  {
    dataset::View v(a.frame.catalogTable());
    const auto add = [&](const std::vector<std::pair<QString, QString>>& fields) {
      ASSERT_TRUE(v.append());
      for (const auto& [f, value] : fields) ASSERT_TRUE(v.setValue(f, value));
      ASSERT_TRUE(v.post());
    };
    add({{"RecordType", " A"}, {"Name", "Trip"}});
    for (const char* name : {"a.jpg", "b.png", "c.jpg"}) {
      // Each file is 1000 bytes of its name's first letter, so received copies compare byte for
      // byte.
      a.root.write(QStringLiteral("photos/") + name, QByteArray(1000, name[0]));
      add({{"RecordType", "DA"}, {"Name", name}, {"Path", a.root.file(QStringLiteral("photos/") + name)},
           {"LinkName", "Trip"}});
    }
  }
  b.lan.FindList();
  a.lan.FindList();
  ASSERT_TRUE(waitUntil([&] { return a.lan.sendEnabled(); }));

  // Sending twice checks nothing is duplicated: one album row and three picture rows after either
  // round.
  for (int round = 0; round < 2; ++round) {
    dialogs_.answer(ui::Button::Yes);  // A: send this album?
    dialogs_.answer(ui::Button::Yes);  // B: add it?
    const int before = b.handled;
    ASSERT_TRUE(a.lan.sendAlbum('A', "Trip"));
    // Waits for B to finish and A to stop sending, so the next round starts clean.
    ASSERT_TRUE(waitUntil([&] { return b.handled > before && !a.lan.sending(); }));
    EXPECT_EQ(b.rows(b.frame.catalogTable(), {{"RecordType", " A"}, {"Name", "Trip"}}), 1);
    EXPECT_EQ(b.rows(b.frame.catalogTable(), {{"RecordType", "DA"}, {"LinkName", "Trip"}}), 3);
    for (const char* name : {"a.jpg", "b.png", "c.jpg"})
      EXPECT_EQ(b.root.read(QStringLiteral("Pictures/") + name), QByteArray(1000, name[0]));
  }
  const QStringList questions = dialogs_.messageTexts();
  // Two questions per round: A's offer to send, then B's offer to add.
  ASSERT_EQ(questions.size(), 4);
  EXPECT_EQ(questions[0], "Do you want to Send this Photo Album - Trip to selected PC or Device ?");
  EXPECT_EQ(questions[1],
            "Do You want to Add this Photo Album or Slide Show Trip from SlidewellApp1:ann 3 just Sent ?");
  EXPECT_TRUE(b.frame.calls.contains("LoadOrganizerTrees"));

  // "No": the archive stays in the transfer folder, no table changes.
  {
    dataset::View v(a.frame.catalogTable());
    // c.jpg leaves A's album so this send differs from what B holds.
    ASSERT_TRUE(v.locate("Name", {"c.jpg"}));
    ASSERT_TRUE(v.remove());
  }
  // Removed so the check below proves this send left a new archive.
  QFile::remove(b.root.file("Pictures/Transfer.Zip"));
  const int rowsBefore = b.frame.catalogTable().rowCount();
  dialogs_.answer(ui::Button::Yes);
  dialogs_.answer(ui::Button::No);
  const int before = b.handled;
  ASSERT_TRUE(a.lan.sendAlbum('A', "Trip"));
  ASSERT_TRUE(waitUntil([&] { return b.handled > before; }));
  EXPECT_TRUE(QFileInfo::exists(b.root.file("Pictures/Transfer.Zip")));
  EXPECT_EQ(b.frame.catalogTable().rowCount(), rowsBefore);
  EXPECT_TRUE(dialogs_.allAnswersUsed());
}

TEST_F(LanExchangeTest, WithAnotherCodeNothingIsListedAndNothingArrives) {
  Copy a("SlidewellApp1:ann 3", kDefaultPairingCode), b("SlidewellApp1:bob 5", "2718281");
  b.lan.FindList();
  a.lan.FindList();
  QThread::msleep(100);
  // The condition never holds, so this waits the full 1.2 s for discovery and the refused pairing
  // to play out.
  waitUntil([] { return false; }, 1200);  // discovery and the refused pairing
  EXPECT_TRUE(a.lan.deviceTexts().isEmpty());
  EXPECT_FALSE(a.lan.sendEnabled());
  EXPECT_TRUE(b.lan.deviceTexts().isEmpty());
  // Nothing reached B: no question asked, catalog still empty.
  EXPECT_EQ(b.handled, 0);
  EXPECT_EQ(b.frame.catalogTable().rowCount(), 0);
  EXPECT_TRUE(dialogs_.allAnswersUsed());
}

}  // namespace
}  // namespace lv::sharing
