/*
 * Exercises the settings dialog, the quick folder list dialog and the tips window through a
 * started main window. Each is found by object name, filled through its widgets and confirmed with
 * its own handlers. The tests then check what reaches the globals and the ini files, and what
 * Options.INI holds after close.
 */
#include "tests/classic/shell/classic_window_fixture.h"

#include "classic/shell/folder_browser.h"
#include "classic/shell/set_conf_dialog.h"
#include "classic/shell/set_folder_dialog.h"
#include "classic/shell/tips_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>

namespace lv::classic {
namespace {

TEST_F(ClassicWindowTest, SettingsDialogChecksItsFieldsBeforeStoring) {
  auto w = start();
  auto* d = w->findChild<TSetConf1*>("TSetConf1");
  ASSERT_NE(d, nullptr);
  // Height and width must be numbers from 0.5 to 5.0, bounds included, and a resolution row must
  // be chosen. A bad field gives exactly one message and stores nothing.
  struct Case {
    const char* height;
    const char* width;
    int resolution;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"0.4", "2", 0, "Height must be between 0.5 and 5.0 Centimeters."},
      {"5.1", "2", 0, "Height must be between 0.5 and 5.0 Centimeters."},
      {"0.5", "x", 0, "Width must be between 0.5 and 5.0 Centimeters."},
      {"0.5", "5.1", 0, "Width must be between 0.5 and 5.0 Centimeters."},
      {"2", "2", -1, "You must Select a Resolution for Displaying ThumbNails."},
      {"0.5", "5", 10, nullptr},
  };
  for (const Case& c : cases) {
    // ConfigPage "O" opens the second page. GetOptions reloads the fields from the globals each
    // round.
    w->globals().ConfigPage = "O";
    d->GetOptions();
    EXPECT_EQ(d->PageControl1->currentIndex(), 1);
    d->Edit1->setText(c.height);
    d->Edit2->setText(c.width);
    d->CMBRES->setCurrentIndex(c.resolution);
    const size_t before = dialogs.messages().size();
    d->OKBtnClick();
    if (c.message) {
      ASSERT_EQ(dialogs.messages().size(), before + 1) << c.height << " " << c.width;
      EXPECT_EQ(dialogs.messages().back().text, c.message);
      EXPECT_EQ(dialogs.messages().back().title, " Lumi Vault 5.3 ");
      EXPECT_EQ(w->globals().Options.ThumbHeight, 2.2);  // nothing stored
    } else {
      EXPECT_EQ(dialogs.messages().size(), before);
    }
  }
  // Only the last, valid case was stored, and its resolution row 10 gives depth 1.
  EXPECT_EQ(w->globals().Options.ThumbHeight, 0.5);
  EXPECT_EQ(w->globals().Options.ThumbWidth, 5.0);
  EXPECT_EQ(w->globals().Options.ThumbDepth, 1);
}

TEST_F(ClassicWindowTest, SettingsDialogStoresColoursAndOptions) {
  auto w = start();
  auto* d = w->findChild<TSetConf1*>("TSetConf1");
  w->globals().ConfigPage = "C";
  // A depth of 0 shows as the "16 Bits" row and is stored back as 16.
  w->globals().Options.ThumbDepth = 0;
  d->GetOptions();
  EXPECT_EQ(d->PageControl1->currentIndex(), 0);
  EXPECT_EQ(d->CMBRES->currentText(), "16 Bits");
  EXPECT_EQ(d->swatchColors(), w->globals().Colors);
  // Swatch numbers start at 1, so swatches 1 and 27 land in Colors[0] and Colors[26].
  d->setSwatchColor(1, 255);
  d->setSwatchColor(27, 65280);
  d->CHKBOLD->setChecked(true);
  d->CHKGRID->setChecked(true);
  // The label follows the scroll bar at once, before OK.
  d->ScrollBar1->setValue(42);
  EXPECT_EQ(d->Label1->text(), "42");
  d->Edit3->setText("me@example.org");
  d->CHKTIPS->setChecked(true);
  d->OKBtnClick();
  const TGlobals& g = w->globals();
  EXPECT_EQ(g.Colors[0], 255);
  EXPECT_EQ(g.Colors[26], 65280);
  EXPECT_TRUE(g.Options.BoldText && g.Options.GridLines && g.Options.ShowTips);
  EXPECT_EQ(g.Options.JpgQuality, 42);
  EXPECT_EQ(g.Options.ThumbDepth, 16);
  EXPECT_EQ(g.Options.FromAddress, "me@example.org");
  // Colours are written at once and applied to the windows.
  EXPECT_TRUE(root.read("Colors.Ini").startsWith("255\r\n"));
  EXPECT_TRUE(w->styleSheet().contains("#ff0000"));
  EXPECT_TRUE(w->styleSheet().contains("font-weight: bold"));
  // The options reach "Options.INI" at close.
  w->close();
  const QByteArray options = root.read("Options.INI");
  EXPECT_TRUE(options.contains("\r\n42\r\n"));
  // The last four option lines are booleans written as TRUE or FALSE.
  EXPECT_TRUE(options.endsWith("TRUE\r\nTRUE\r\nFALSE\r\nTRUE\r\n"));
}

TEST_F(ClassicWindowTest, FolderListDialogEditsTheQuickList) {
  QDir().mkpath(root.file("pics"));
  auto w = start();
  w->setQuickFolders({"/old - BMP Formats - 2"});
  auto* d = w->findChild<TSetFolder1*>("TSetFolder1");
  // FormShow loads the current quick list and the 38 filter rows.
  d->FormShow();
  EXPECT_EQ(d->CMBFILTER->count(), 38);
  EXPECT_EQ(d->lines(), QStringList{"/old - BMP Formats - 2"});
  d->setTreeFolder(root.file("pics"));
  d->CMBFILTER->setCurrentIndex(31);
  // Appends the tree folder, the filter row's text and the row number, joined by " - ".
  d->AddBtnClick();
  const QString added = root.file("pics") + " - All Picture Files - 31";
  EXPECT_EQ(d->lines(), (QStringList{"/old - BMP Formats - 2", added}));
  d->ListBox1->setCurrentRow(1);
  d->UpBtnClick();
  d->UpBtnClick();  // not past the top
  EXPECT_EQ(d->lines(), (QStringList{added, "/old - BMP Formats - 2"}));
  d->ListBox1->setCurrentRow(1);
  // Down on the last row leaves the selection where it is.
  d->DownBtnClick();
  EXPECT_EQ(d->ListBox1->currentRow(), 1);
  d->DeleteBtnClick();
  EXPECT_EQ(d->lines(), QStringList{added});
  d->OKBtnClick();
  EXPECT_EQ(w->quickFolders(), QStringList{added});
  // OK stores the list and writes FldrList.Ini, one CRLF-ended line per entry.
  EXPECT_EQ(root.read("FldrList.Ini"), added.toUtf8() + "\r\n");
  // The next start reads it back.
  w->close();
  auto again = start();
  EXPECT_EQ(again->quickFolders(), QStringList{added});
  d = again->findChild<TSetFolder1*>("TSetFolder1");
  d->FormShow();
  d->ClearBtnClick();
  EXPECT_TRUE(d->lines().isEmpty());
}

TEST_F(ClassicWindowTest, TipsStartAtTheTabAndCanBeSwitchedOff) {
  // StartTip.Txt holds one tip line per tab in tab order, and | breaks a tip into lines.
  ASSERT_TRUE(root.write("StartTip.Txt", "Pictures tip|second line\r\nThumbnails tip\r\nMedia tip\r\n"));
  ASSERT_TRUE(root.write("TipHelp.Txt", "Quick one\r\n"));
  auto w = start();
  w->globals().Options.ShowTips = true;
  w->activateTab(kTabThumb);
  // Mode "N" starts at the line for the active tab, here the thumbnails.
  w->ShowTips("N");
  auto* t = w->findChild<TQuikTips1*>("TQuikTips1");
  EXPECT_EQ(t->Memo1->text(), "Thumbnails tip");
  // step moves by the given amount, so -1 goes back to the picture tab's tip.
  t->step(-1);
  EXPECT_EQ(t->Memo1->text(), "Pictures tip\nsecond line");
  // Ticking the box switches tips off in the options at once.
  t->CheckBox1->setChecked(true);
  EXPECT_FALSE(w->globals().Options.ShowTips);
  // Mode "X" shows TipHelp.Txt instead and is kept as TipsMode.
  w->ShowTips("X");
  EXPECT_EQ(t->Memo1->text(), "Quick one");
  EXPECT_EQ(w->globals().TipsMode, "X");
}

}  // namespace
}  // namespace lv::classic
