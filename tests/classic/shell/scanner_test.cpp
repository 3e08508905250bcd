/*
 * Runs the scanner path against SANE's test backend: first listing the sources, then acquiring
 * twice and checking where the pictures land. A fixed clock makes the Twain file names
 * predictable, and the test waits on busy() after each step.
 */
#include "tests/classic/shell/classic_window_fixture.h"

#include "classic/shell/scanner_panel.h"
#include "classic/shell/tab_forms.h"

#include <QListWidget>

namespace lv::classic {
namespace {

// SANE's "test" backend as the only scanner (SANE reads its configuration
// folder once per process).
lv::test::TempRoot& saneConfig() {
  // The folder is created once and never deleted, so SANE_CONFIG_DIR stays valid for every test in
  // the process.
  static lv::test::TempRoot* config = [] {
    auto* c = new lv::test::TempRoot;
    c->write("dll.conf", "test\n");
    c->write("test.conf", "number_of_devices 1\nmode Color\ndepth 8\nresolution 25.0\n"
                          "test-picture \"Color pattern\"\nbr_x 80.0\nbr_y 100.0\n");
    qputenv("SANE_CONFIG_DIR", c->path().toLocal8Bit());
    return c;
  }();
  return *config;
}

TEST_F(ClassicWindowTest, ScannerSourcesAndAcquireThroughSane) {
  saneConfig();
  lv::test::FixedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
  auto w = start();
  w->TwainSelectSource();
  EXPECT_FALSE(w->isEnabled());  // listing runs off the window's thread
  ASSERT_TRUE(lv::test::waitUntil([&] { return !w->scanner()->busy(); }, 10000));
  EXPECT_TRUE(w->isEnabled());
  // The test backend is configured for exactly one device.
  ASSERT_EQ(w->scanner()->ListBox5->count(), 1);
  EXPECT_TRUE(w->scanner()->ListBox5->item(0)->text().contains("test:0"));
  EXPECT_TRUE(w->scanner()->isVisible());

  for (int i = 0; i < 2; ++i) {
    w->TwainAcquire();
    ASSERT_TRUE(lv::test::waitUntil([&] { return !w->scanner()->busy(); }, 10000));
  }
  // The fixed clock gives 02012025030405 (day, month, year, hour, minute, second), and the second
  // scan in that same second gets -2.
  const QString first = root.file("Pictures/Twain02012025030405.JPG");
  const QString second = root.file("Pictures/Twain02012025030405-2.JPG");
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));  // the same second does not overwrite
  // The last scan becomes the unmodified picture on the picture tab.
  EXPECT_EQ(w->globals().PictureFile, second);
  EXPECT_EQ(w->activeTab(), kTabPicture);
  EXPECT_FALSE(w->pictureTab()->picture().isNull());
  EXPECT_FALSE(w->globals().PictureModified);
  EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace lv::classic
