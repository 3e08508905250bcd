// The getting-started window: nine pages, "Next" wraps to the first,
// "Back" stops at the first, and every showing starts again at page 1.

#include "app/help/help_pages.h"
#include "app/help/quick_start.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lv::app {
namespace {

// Splits the shown text on '\n' to compare it line by line with a page's slice.
QStringList shownLines(const TQuikStart1& w) {
  return w.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The slice of quickStartText() that the page's range names.
QStringList expectedLines(int page) {
  const LineRange r = quickStartPageLines(page);
  return quickStartText().mid(r.first, r.count());
}

TEST(QuickStartWindow, CaptionAndButtons) {
  TQuikStart1 w;
  EXPECT_EQ(w.objectName(), "TQuikStart1");
  EXPECT_EQ(w.windowTitle(), "Getting Started");
  EXPECT_TRUE(w.Memo1->isReadOnly());
  EXPECT_EQ(w.findChild<QPushButton*>("NextBtn")->text(), "Next");
  EXPECT_EQ(w.findChild<QPushButton*>("PrevBtn")->text(), "Back");
  EXPECT_EQ(w.findChild<QPushButton*>("CloseBtn")->text(), "Close");
}

// The steps check both ends. Back on page 1 stays at 1, and Next on page 9 wraps to 1, after which
// Back stays at 1 again.
TEST(QuickStartWindow, PagesThroughAllNineAndAround) {
  TQuikStart1 w;
  w.show();
  ASSERT_EQ(w.WkIndex, 1);
  const struct {
    char button;  // N = Next, B = Back
    int page;
  } steps[] = {
      {'B', 1}, {'N', 2}, {'N', 3}, {'B', 2}, {'N', 3}, {'N', 4}, {'N', 5}, {'N', 6},
      {'N', 7}, {'N', 8}, {'N', 9}, {'N', 1}, {'B', 1}, {'N', 2},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    QTest::mouseClick(steps[i].button == 'N' ? w.NextBtn : w.PrevBtn, Qt::LeftButton);
    EXPECT_EQ(w.WkIndex, steps[i].page);
    EXPECT_EQ(shownLines(w), expectedLines(steps[i].page));
  }
}

// Close only hides. The next show resets WkIndex to 1 and shows page 1's text, whichever page was
// open.
TEST(QuickStartWindow, ShowingAgainStartsAtPageOne) {
  TQuikStart1 w;
  w.show();
  QTest::mouseClick(w.NextBtn, Qt::LeftButton);
  QTest::mouseClick(w.NextBtn, Qt::LeftButton);
  ASSERT_EQ(w.WkIndex, 3);
  QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  w.show();
  EXPECT_EQ(w.WkIndex, 1);
  EXPECT_EQ(shownLines(w), expectedLines(1));
}

// Return reads on like Next, moving from 1 to 2, and Escape hides the window.
TEST(QuickStartWindow, EscapeClosesAndEnterReadsOn) {
  TQuikStart1 w;
  w.show();
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(w.WkIndex, 2);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace lv::app
