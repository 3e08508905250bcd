// The help window: made once, page chosen on each showing, contents list,
// Next/Previous, the "About" web pages and the growing text.

#include "app/help/help_pages.h"
#include "app/help/help_window.h"
#include "tests/support/scripted_ports.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lv::app {
namespace {

// The state and the parent widget are shared by every showHelp call in a test, so repeated calls
// reach the same window.
class HelpWindowTest : public ::testing::Test {
 protected:
  // The state outlives the main window and so the help window.
  AppState state;
  // Parent of the help window; findChildren on it counts the help windows made.
  QWidget mainWindow;
  // Collects, in order, in `opened` the URLs the window asks to open.
  test::RecordingUrlOpener urls;

  // showHelp returns a reference to the one help window under `mainWindow`, and picks its page
  // from the tab, the sub-tab flag and the request flags in `state`.
  THelpWin1& open(MainTab tab, bool editSubTabIsEdit = true) {
    return showHelp(&mainWindow, state, tab, editSubTabIsEdit);
  }
  // Clicks contents entry `text` with the mouse, opening the list first.
  static void clickEntry(THelpWin1& help, const QString& text) {
    // A hidden list has no on-screen item rectangles, so it must be shown before an item can be
    // clicked.
    if (help.ListBox1->isHidden()) QTest::mouseClick(help.ContentBtn, Qt::LeftButton);
    const auto items = help.ListBox1->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the
    // rectangle's centre.
    const QRect r = help.ListBox1->visualItemRect(items.first());
    QTest::mouseClick(help.ListBox1->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Splitting on '\n' turns the shown text back into lines, keeping empty ones, to compare with
  // text slices.
  static QStringList shownLines(const THelpWin1& help) {
    return help.Memo1->toPlainText().split(QLatin1Char('\n'));
  }
};

// The print request makes the first page 6. The second showing has no request, so it falls back to
// the Organize page.
TEST_F(HelpWindowTest, IsMadeOnceAndShowsThePageForEachRequest) {
  state.FRMPRINT_FLG = true;
  THelpWin1& first = open(MainTab::Organize);
  EXPECT_TRUE(state.HELPWIN_FLG);
  EXPECT_TRUE(first.isVisible());
  EXPECT_FALSE(first.isModal());
  EXPECT_EQ(first.currentPage(), kHelpPrinting);

  first.hide();
  THelpWin1& second = open(MainTab::Organize);
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(mainWindow.findChildren<THelpWin1*>().size(), 1);
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(second.currentPage(), kHelpOrganize);  // the print request was used up

  // Asking again while the window is open still moves it to the new page.
  state.FRMCAM_FLG = true;
  // The window is still visible; the camera request alone moves it to page 12, whatever the tab.
  open(MainTab::Batch);
  EXPECT_EQ(first.currentPage(), kHelpCamera);
}

// With all five requests raised, cloud wins (page 14), and one showing clears all five.
TEST_F(HelpWindowTest, ShowingClearsEveryRequestFlag) {
  state.FRMPRINT_FLG = state.FRMOPTIONS_FLG = state.FRMCLOUD_FLG = state.FRMTETH_FLG =
      state.FRMCAM_FLG = true;
  THelpWin1& help = open(MainTab::Batch);
  EXPECT_EQ(help.currentPage(), kHelpCloud);
  EXPECT_FALSE(state.FRMPRINT_FLG);
  EXPECT_FALSE(state.FRMOPTIONS_FLG);
  EXPECT_FALSE(state.FRMCLOUD_FLG);
  EXPECT_FALSE(state.FRMTETH_FLG);
  EXPECT_FALSE(state.FRMCAM_FLG);
}

// findChild lookups by name check that each control carries the object name it is looked up by.
TEST_F(HelpWindowTest, ControlsCarryTheirTextsAndHints) {
  THelpWin1& help = open(MainTab::Edit);
  EXPECT_EQ(help.objectName(), "THelpWin1");
  EXPECT_EQ(help.windowTitle(), "Lumi Vault Help");
  EXPECT_EQ(help.findChild<QPlainTextEdit*>("Memo1"), help.Memo1);
  EXPECT_TRUE(help.Memo1->isReadOnly());
  EXPECT_EQ(help.Memo1->toolTip(), "Double Click to Enlarge Text");
  const struct {
    QPushButton* button;
    const char* name;
    const char* text;
    const char* hint;
  } buttons[] = {
      {help.ContentBtn, "ContentBtn", "Contents", "Help Table of Contents"},
      {help.NextBtn, "NextBtn", "Next", "Next Help Text"},
      {help.PreviousBtn, "PreviousBtn", "Previous", "Previous Help Text"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(help.findChild<QPushButton*>(b.name), b.button);
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->toolTip(), b.hint);
  }
  // The list holds kHelpContents in order and starts hidden.
  ASSERT_EQ(help.ListBox1->count(), int(kHelpContents.size()));
  for (int row = 0; row < help.ListBox1->count(); ++row)
    EXPECT_EQ(help.ListBox1->item(row)->text(), kHelpContents[row].text);
  EXPECT_TRUE(help.ListBox1->isHidden());
}

TEST_F(HelpWindowTest, ShownPageIsExactlyTheLinesOfItsRange) {
  THelpWin1& help = open(MainTab::Edit);
  const QStringList& text = helpText();
  for (int page = 1; page <= kHelpPageCount; ++page) {
    SCOPED_TRACE(page);
    // Each call must replace the text with exactly its page's slice, not append to it.
    help.showPage(page);
    const LineRange r = helpPageLines(page);
    EXPECT_EQ(shownLines(help), text.mid(r.first, r.count()));
  }
}

TEST_F(HelpWindowTest, ContentsButtonTogglesTheList) {
  THelpWin1& help = open(MainTab::Edit);
  QTest::mouseClick(help.ContentBtn, Qt::LeftButton);
  EXPECT_TRUE(help.ListBox1->isVisible());
  EXPECT_EQ(help.ContentBtn->text(), "Contents Off");
  QTest::mouseClick(help.ContentBtn, Qt::LeftButton);
  EXPECT_FALSE(help.ListBox1->isVisible());
  EXPECT_EQ(help.ContentBtn->text(), "Contents");
}

// Every choice hides the list again, so clickEntry reopens it each time. The current item stays on
// the clicked entry, which Next and Previous start from.
TEST_F(HelpWindowTest, ClickedEntryShowsItsPageAndHidesTheList) {
  THelpWin1& help = open(MainTab::MultiMedia);
  for (const HelpContentsEntry& entry : kHelpContents) {
    SCOPED_TRACE(entry.text);
    clickEntry(help, entry.text);
    EXPECT_EQ(help.currentPage(), entry.page);
    EXPECT_EQ(shownLines(help), helpPageText(entry.page));
    EXPECT_TRUE(help.ListBox1->isHidden());
    EXPECT_EQ(help.ContentBtn->text(), "Contents");
    EXPECT_EQ(help.ListBox1->currentItem()->text(), entry.text);
  }
}

TEST_F(HelpWindowTest, DrawEntryShowsTheDrawingPage) {
  THelpWin1& help = open(MainTab::Edit);
  clickEntry(help, "Draw");
  EXPECT_EQ(help.currentPage(), 8);
  EXPECT_EQ(shownLines(help).first(), "DRAWING AND TEXT");
}

// Organize and MultiMedia open nothing. Clicking About opens the main page, then the mobile page.
// Next from MultiMedia (page 10) also lands on About (page 11) but opens no more.
TEST_F(HelpWindowTest, OnlyAboutOpensTheProgramsWebPages) {
  THelpWin1& help = open(MainTab::Edit);
  clickEntry(help, "Organize");
  clickEntry(help, "MultiMedia");
  EXPECT_TRUE(urls.opened.empty());

  clickEntry(help, "About");
  EXPECT_EQ(help.currentPage(), kHelpAbout);
  EXPECT_TRUE(help.ListBox1->isHidden());
  ASSERT_EQ(urls.opened.size(), 2u);
  EXPECT_EQ(urls.opened[0], QUrl("https://lumivault.org/"));
  EXPECT_EQ(urls.opened[1], QUrl("https://lumivault.org/mobile/"));

  // Reaching "About" with Next opens nothing more.
  clickEntry(help, "MultiMedia");
  QTest::mouseClick(help.NextBtn, Qt::LeftButton);
  EXPECT_EQ(help.currentPage(), kHelpAbout);
  EXPECT_EQ(urls.opened.size(), 2u);
}

// Next and Previous move through the contents rows, not page numbers. From Settings (5) the walk
// goes 6, 8 and 9, skipping page 7, then back 8, 6 and 5.
TEST_F(HelpWindowTest, NextAndPreviousWalkTheContents) {
  THelpWin1& help = open(MainTab::Edit);
  clickEntry(help, "Settings");
  const struct {
    QPushButton* button;
    int page;
  } walk[] = {
      {help.NextBtn, 6},      // Printing
      {help.NextBtn, 8},      // Draw: the thumbnails page has no entry
      {help.NextBtn, 9},      // Distribute
      {help.PreviousBtn, 8},  // Draw
      {help.PreviousBtn, 6},  // Printing
      {help.PreviousBtn, 5},  // Settings
  };
  for (std::size_t i = 0; i < std::size(walk); ++i) {
    SCOPED_TRACE(i);
    QTest::mouseClick(walk[i].button, Qt::LeftButton);
    EXPECT_EQ(help.currentPage(), walk[i].page);
    EXPECT_EQ(shownLines(help), helpPageText(walk[i].page));
  }
}

// The camera page has no entry, so row kHelpAboutEntry, the last row, stays current. Next from the
// last row keeps both the page and the selection.
TEST_F(HelpWindowTest, NextOnTheLastEntryDoesNothing) {
  THelpWin1& help = open(MainTab::Edit);
  clickEntry(help, "About");
  state.FRMCAM_FLG = true;
  open(MainTab::Edit);  // the camera page has no entry: "About" stays selected
  ASSERT_EQ(help.currentPage(), kHelpCamera);
  QTest::mouseClick(help.NextBtn, Qt::LeftButton);
  EXPECT_EQ(help.currentPage(), kHelpCamera);
  EXPECT_EQ(help.ListBox1->currentRow(), kHelpAboutEntry);
}

// Page 7 has no entry, so row 0 stays current. Previous from row 0 leaves page 7 shown rather than
// moving to Photo Edit.
TEST_F(HelpWindowTest, PreviousOnTheFirstEntryDoesNothing) {
  THelpWin1& help = open(MainTab::ThumbNails);  // no entry: the first stays selected
  ASSERT_EQ(help.currentPage(), kHelpThumbNails);
  ASSERT_EQ(help.ListBox1->currentRow(), 0);
  QTest::mouseClick(help.PreviousBtn, Qt::LeftButton);
  EXPECT_EQ(help.currentPage(), kHelpThumbNails);
  EXPECT_EQ(help.ListBox1->currentRow(), 0);
}

// Showing the Organize page selects its row, so Next moves to the following entry, EMail (page 4).
TEST_F(HelpWindowTest, ShowingSelectsTheEntryOfThePageSoNextFollowsIt) {
  THelpWin1& help = open(MainTab::Organize);
  EXPECT_EQ(help.ListBox1->currentItem()->text(), "Organize");
  QTest::mouseClick(help.NextBtn, Qt::LeftButton);
  EXPECT_EQ(help.currentPage(), kHelpEMail);
}

// setCurrentRow picks row 3 without a click. Return then chooses it as a click would and hides the
// list, but leaves the window open.
TEST_F(HelpWindowTest, EnterInTheListChoosesTheEntry) {
  THelpWin1& help = open(MainTab::Edit);
  QTest::mouseClick(help.ContentBtn, Qt::LeftButton);
  help.ListBox1->setCurrentRow(3);  // "EMail"
  QTest::keyClick(help.ListBox1, Qt::Key_Return);
  EXPECT_EQ(help.currentPage(), kHelpEMail);
  EXPECT_TRUE(help.ListBox1->isHidden());
  EXPECT_TRUE(help.isVisible());
}

// Each double-click adds one point. Because showHelp reuses the same window, the grown size is
// still there after hiding and showing again.
TEST_F(HelpWindowTest, DoubleClickGrowsTheTextOnePointEachTimeForTheWindowsLife) {
  THelpWin1& help = open(MainTab::Edit);
  const qreal start = help.Memo1->font().pointSizeF();
  ASSERT_GT(start, 0);
  QTest::mouseDClick(help.Memo1->viewport(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(help.Memo1->font().pointSizeF(), start + 1);
  QTest::mouseDClick(help.Memo1->viewport(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(help.Memo1->font().pointSizeF(), start + 2);

  help.hide();
  open(MainTab::Batch);
  EXPECT_DOUBLE_EQ(help.Memo1->font().pointSizeF(), start + 2);
}

// Escape only hides the window. Help brings back the same object with the page chosen afresh from
// the SlideShow tab.
TEST_F(HelpWindowTest, EscapeClosesAndHelpOpensItAgain) {
  THelpWin1& help = open(MainTab::Edit);
  ASSERT_TRUE(help.isVisible());
  QTest::keyClick(&help, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
  EXPECT_EQ(&open(MainTab::SlideShow), &help);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.currentPage(), kHelpSlideShow);
}

}  // namespace
}  // namespace lv::app
