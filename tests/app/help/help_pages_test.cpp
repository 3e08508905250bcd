// The rules behind the help and getting-started windows: which help page fits
// what the user is doing, which lines make each page, and the built-in texts.

#include "app/help/help_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lv::app {
namespace {

// ---- Choosing the help page -----------------------------------------------

struct Requests {
  // Each flag maps to one AppState request flag. They all default to false, so a case's designated
  // initializer names only the flags it raises, and `{}` means no request at all.
  bool print = false, options = false, cloud = false, tethering = false, camera = false;
};

// One row of the page-choice table. `editSubTabIsEdit` picks the edit sub-tab (true) or the draw
// sub-tab (false); the rows show it only matters on MainTab::Edit. `expected` is the help page
// number.
struct PageChoiceCase {
  const char* name;
  MainTab tab;
  bool editSubTabIsEdit;
  Requests requests;
  int expected;
};

// The rows follow the priority order. First comes the tab alone. Print then beats options, and
// both beat the tab. Camera, tethering and cloud beat everything before them, in rising order. For
// example, print plus options on Organize gives 6 rather than 5 or 3, and options plus camera on
// ThumbNails gives 12.
const PageChoiceCase kPageChoices[] = {
    // The active tab alone.
    {"edit sub-tab", MainTab::Edit, true, {}, 1},
    {"draw sub-tab", MainTab::Edit, false, {}, 8},
    {"slide show", MainTab::SlideShow, true, {}, 2},
    {"organize", MainTab::Organize, true, {}, 3},
    {"organize, sub-tab flag ignored", MainTab::Organize, false, {}, 3},
    {"cloud and mail", MainTab::CloudEMail, true, {}, 4},
    {"thumbnails", MainTab::ThumbNails, true, {}, 7},
    {"batch", MainTab::Batch, true, {}, 9},
    {"multimedia", MainTab::MultiMedia, true, {}, 10},
    // Printing and options windows overrule the tab.
    {"options on batch", MainTab::Batch, true, {.options = true}, 5},
    {"options on multimedia", MainTab::MultiMedia, true, {.options = true}, 5},
    {"print on draw sub-tab", MainTab::Edit, false, {.print = true}, 6},
    {"print beats options", MainTab::Organize, true, {.print = true, .options = true}, 6},
    {"print on multimedia", MainTab::MultiMedia, true, {.print = true}, 6},
    // Cloud, received files and camera overrule everything before them.
    {"camera", MainTab::SlideShow, true, {.camera = true}, 12},
    {"tethering beats camera", MainTab::Batch, true, {.tethering = true, .camera = true}, 13},
    {"cloud beats tethering and camera", MainTab::Edit, true,
     {.cloud = true, .tethering = true, .camera = true}, 14},
    {"cloud beats print", MainTab::Organize, true, {.print = true, .cloud = true}, 14},
    {"camera beats options", MainTab::ThumbNails, true, {.options = true, .camera = true}, 12},
};

// Each row gets a fresh AppState, so no request flag carries over from an earlier row.
// SCOPED_TRACE puts the row's name on any failure.
TEST(HelpPageChoice, FollowsTabThenCallingWindow) {
  for (const PageChoiceCase& c : kPageChoices) {
    SCOPED_TRACE(c.name);
    AppState state;
    state.FRMPRINT_FLG = c.requests.print;
    state.FRMOPTIONS_FLG = c.requests.options;
    state.FRMCLOUD_FLG = c.requests.cloud;
    state.FRMTETH_FLG = c.requests.tethering;
    state.FRMCAM_FLG = c.requests.camera;
    EXPECT_EQ(helpPageFor(c.tab, c.editSubTabIsEdit, state), c.expected);
  }
}

// FRMOPTNS_FLG is a separate field from FRMOPTIONS_FLG and must survive, like HELPWIN_FLG and
// CANCEL_FLG. The final check shows that, once cleared, no request is left to overrule the
// Organize tab, so the choice falls back to page 3.
TEST(HelpPageChoice, ClearingResetsTheFiveRequestFlagsOnly) {
  AppState state;
  state.FRMPRINT_FLG = state.FRMOPTIONS_FLG = state.FRMCLOUD_FLG = state.FRMTETH_FLG =
      state.FRMCAM_FLG = true;
  state.HELPWIN_FLG = state.CANCEL_FLG = state.FRMOPTNS_FLG = true;
  clearHelpRequestFlags(state);
  EXPECT_FALSE(state.FRMPRINT_FLG);
  EXPECT_FALSE(state.FRMOPTIONS_FLG);
  EXPECT_FALSE(state.FRMCLOUD_FLG);
  EXPECT_FALSE(state.FRMTETH_FLG);
  EXPECT_FALSE(state.FRMCAM_FLG);
  EXPECT_TRUE(state.HELPWIN_FLG);
  EXPECT_TRUE(state.CANCEL_FLG);
  EXPECT_TRUE(state.FRMOPTNS_FLG);
  EXPECT_EQ(helpPageFor(MainTab::Organize, true, state), 3);
}

// ---- Help pages and text --------------------------------------------------

struct HelpPageCase {
  // The help page number, from 1 to kHelpPageCount.
  int page;
  // An inclusive range of indices into helpText(). For example, {0, 18} covers 19 lines.
  LineRange lines;
  const char* heading;  // the first non-empty line of the page
};

const HelpPageCase kHelpPages[] = {
    {1, {0, 18}, "WELCOME TO LUMI VAULT - EDITING PICTURES"},
    {2, {18, 30}, "SLIDE SHOWS"},
    {3, {30, 39}, "ORGANIZER"},
    {4, {40, 66}, "E-MAIL"},
    {5, {67, 93}, "SETTINGS"},
    {6, {94, 103}, "PRINTING"},
    {7, {104, 115}, "THUMBNAILS"},
    {8, {116, 137}, "DRAWING AND TEXT"},
    {9, {138, 155}, "BATCH WORK"},
    {10, {156, 164}, "MULTIMEDIA"},
    {11, {185, 213}, "ABOUT LUMI VAULT"},
    {12, {166, 175}, "CAMERA"},
    {13, {176, 183}, "EXCHANGE WITH OTHER COMPUTERS"},
    {14, {215, 230}, "CLOUD PHOTO SERVICES"},
};

// A whitespace-only line counts as empty, but the line is returned untrimmed. The result is an
// empty QString when every line is blank or the list is empty.
QString firstNonEmpty(const QStringList& lines) {
  for (const QString& l : lines)
    if (!l.trimmed().isEmpty()) return l;
  return {};
}

// For each page, the test checks the range, then checks that the slice has count() lines whose
// ends match the full text at `first` and `last`. Finally it checks that the heading is the first
// non-blank line, so a page may open with blank lines.
TEST(HelpText, HasAllLinesAndEveryPageItsTopic) {
  const QStringList& text = helpText();
  ASSERT_EQ(text.size(), kHelpLineCount);
  // Ties the table's length to kHelpPageCount, so a page added to the code without a row here
  // fails.
  ASSERT_EQ(std::size(kHelpPages), std::size_t(kHelpPageCount));
  for (const HelpPageCase& c : kHelpPages) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(helpPageLines(c.page), c.lines);
    const QStringList shown = helpPageText(c.page);
    ASSERT_EQ(shown.size(), c.lines.count());
    EXPECT_EQ(shown.first(), text.at(c.lines.first));
    EXPECT_EQ(shown.last(), text.at(c.lines.last));
    EXPECT_EQ(firstNonEmpty(shown), QString::fromLatin1(c.heading));
  }
}

TEST(HelpText, LinesOnNoPageAreOnlyTheGaps) {
  std::set<int> covered;
  for (int page = 1; page <= kHelpPageCount; ++page)
    for (int i = helpPageLines(page).first; i <= helpPageLines(page).last; ++i) covered.insert(i);
  std::set<int> gaps;
  for (int i = 0; i < kHelpLineCount; ++i)
    if (!covered.count(i)) gaps.insert(i);
  EXPECT_EQ(gaps, (std::set<int>{165, 184, 214}));
}

// Both addresses must appear in the About text in their toString() form, and both must use https.
TEST(HelpText, AboutPageNamesTheAddressesItOpens) {
  const QString about = helpPageText(kHelpAbout).join('\n');
  EXPECT_TRUE(about.contains(helpAboutUrl().toString())) << about.toStdString();
  EXPECT_TRUE(about.contains(helpMobileUrl().toString()));
  EXPECT_EQ(helpAboutUrl().scheme(), "https");
  EXPECT_EQ(helpMobileUrl().scheme(), "https");
}

// Page 0, negative pages and the page one past the last give a zero-count range and empty text
// rather than failing.
TEST(HelpText, PagesOutsideTheTableAreEmpty) {
  for (int page : {0, -1, kHelpPageCount + 1}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(helpPageLines(page).count(), 0);
    EXPECT_TRUE(helpPageText(page).isEmpty());
  }
}

// There are ten entries for fourteen pages. Pages 7, 12, 13 and 14 have none, and the rest appear
// in rising page order. Batch work (page 9) is listed as "Distribute".
TEST(HelpContents, EntriesAndTheirPages) {
  const std::pair<const char*, int> expected[] = {
      {"Photo Edit", 1}, {"Slide Show", 2}, {"Organize", 3}, {"EMail", 4},     {"Settings", 5},
      {"Printing", 6},   {"Draw", 8},       {"Distribute", 9}, {"MultiMedia", 10}, {"About", 11},
  };
  ASSERT_EQ(kHelpContents.size(), std::size(expected));
  for (std::size_t i = 0; i < kHelpContents.size(); ++i) {
    EXPECT_STREQ(kHelpContents[i].text, expected[i].first);
    EXPECT_EQ(kHelpContents[i].page, expected[i].second) << expected[i].first;
  }
  // kHelpAboutEntry must index the "About" entry, which the expected list puts last.
  EXPECT_STREQ(kHelpContents[kHelpAboutEntry].text, "About");
}

// ---- Line helpers ---------------------------------------------------------

TEST(TextLines, SplitAndSlice) {
  // Only the final line break's empty piece is dropped: "\n" gives one empty line and "" gives
  // none. Inner blank lines stay, so "a\n\nc\n\n" keeps both the blank between a and c and one
  // trailing blank. "\r\n" counts as a single break.
  const struct {
    const char* contents;
    QStringList lines;
  } splits[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nc\n\n", {"a", "", "c", ""}},
  };
  for (const auto& s : splits) {
    SCOPED_TRACE(s.contents);
    EXPECT_EQ(splitLines(QString::fromLatin1(s.contents)), s.lines);
  }

  // linesIn clamps the range to the list. {2, 9} stops at l3, {-2, 0} starts at l0, and a range
  // wholly past the end yields nothing, as does a default LineRange.
  const QStringList text{"l0", "l1", "l2", "l3"};
  EXPECT_EQ(linesIn(text, {1, 2}), (QStringList{"l1", "l2"}));
  EXPECT_EQ(linesIn(text, {3, 3}), (QStringList{"l3"}));
  EXPECT_EQ(linesIn(text, {2, 9}), (QStringList{"l2", "l3"}));
  EXPECT_EQ(linesIn(text, {-2, 0}), (QStringList{"l0"}));
  EXPECT_TRUE(linesIn(text, {5, 9}).isEmpty());
  EXPECT_TRUE(linesIn(text, {}).isEmpty());
}

// ---- Getting started ------------------------------------------------------

TEST(QuickStartText, HasAllLinesAndNinePages) {
  // Unlike help pages, the nine ranges run from 0 to 104 without gaps or shared lines. Each
  // heading is the page's very first line, not the first non-blank one.
  const QStringList& text = quickStartText();
  ASSERT_EQ(text.size(), kQuickStartLineCount);
  const struct {
    LineRange lines;
    const char* heading;
  } pages[kQuickStartPageCount] = {
      {{0, 19}, "GETTING STARTED WITH LUMI VAULT"},
      {{20, 26}, "STEP 1 - LOOK AT YOUR PICTURES"},
      {{27, 37}, "STEP 2 - EDIT A PICTURE"},
      {{38, 48}, "STEP 3 - KEEP YOUR BEST PICTURES IN ALBUMS"},
      {{49, 69}, "STEP 4 - MAKE A SLIDE SHOW"},
      {{70, 78}, "STEP 5 - WORK ON MANY PICTURES AT ONCE"},
      {{79, 84}, "STEP 6 - MUSIC AND VIDEO"},
      {{85, 94}, "STEP 7 - SHARE YOUR PICTURES"},
      {{95, 104}, "STEP 8 - MAKE IT YOURS"},
  };
  // Pages are 1-based, hence pages[page - 1].
  for (int page = 1; page <= kQuickStartPageCount; ++page) {
    SCOPED_TRACE(page);
    const auto& expected = pages[page - 1];
    EXPECT_EQ(quickStartPageLines(page), expected.lines);
    const QStringList shown = quickStartPageText(page);
    ASSERT_EQ(shown.size(), expected.lines.count());
    EXPECT_EQ(shown.first(), QString::fromLatin1(expected.heading));
    EXPECT_EQ(shown.last(), text.at(expected.lines.last));
  }
  // Page 0 and the page one past the last give zero-count ranges.
  EXPECT_EQ(quickStartPageLines(0).count(), 0);
  EXPECT_EQ(quickStartPageLines(kQuickStartPageCount + 1).count(), 0);
}

// Next adds one and wraps 9 to 1. Back subtracts one but stays at 1.
TEST(QuickStartPaging, NextWrapsAndBackStopsAtOne) {
  const struct {
    int from, next, back;
  } steps[] = {
      {1, 2, 1}, {2, 3, 1}, {5, 6, 4}, {8, 9, 7}, {9, 1, 8},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.from);
    EXPECT_EQ(nextQuickStartPage(s.from), s.next);
    EXPECT_EQ(previousQuickStartPage(s.from), s.back);
  }
}

}  // namespace
}  // namespace lv::app
