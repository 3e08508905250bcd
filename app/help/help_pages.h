#pragma once
// The built-in help and getting-started texts and the rules that pick what
// they show: which help page fits what the user is doing, which lines make a
// page, and how the contents list and the getting-started pages are stepped.
// Nothing here needs a window.

#include "core/app_state.h"
#include "core/file_types.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

// Lines `first` to `last` of a text, both included, numbered from 0.
struct LineRange {
  int first = 0;
  int last = -1;
  int count() const { return last - first + 1; }
  bool operator==(const LineRange&) const = default;
};

// The lines of `text` inside `range`, in order. Lines outside the text are
// left out, so a range past the end gives fewer lines (or none).
QStringList linesIn(const QStringList& text, LineRange range);

// Splits a text file's contents into lines ("\n" or "\r\n"); a final line
// break does not start another line.
QStringList splitLines(const QString& contents);

// ---- Help -----------------------------------------------------------------

inline constexpr int kHelpLineCount = 231;
inline constexpr int kHelpPageCount = 14;

// Help pages, numbered 1..kHelpPageCount.
enum HelpPage : int {
  kHelpEdit = 1,
  kHelpSlideShow = 2,
  kHelpOrganize = 3,
  kHelpEMail = 4,
  kHelpSettings = 5,
  kHelpPrinting = 6,
  kHelpThumbNails = 7,
  kHelpDraw = 8,
  kHelpBatch = 9,
  kHelpMultiMedia = 10,
  kHelpAbout = 11,
  kHelpCamera = 12,
  kHelpExchange = 13,
  kHelpCloud = 14,
};

// The lines of help page `page`; an empty range for a page that does not
// exist.
LineRange helpPageLines(int page);

// The built-in help text, kHelpLineCount lines.
const QStringList& helpText();

// The lines help page `page` shows.
QStringList helpPageText(int page);

// One entry of the help window's contents list.
struct HelpContentsEntry {
  const char* text;
  int page;
};
inline constexpr std::array<HelpContentsEntry, 10> kHelpContents{{
    {"Photo Edit", kHelpEdit},
    {"Slide Show", kHelpSlideShow},
    {"Organize", kHelpOrganize},
    {"EMail", kHelpEMail},
    {"Settings", kHelpSettings},
    {"Printing", kHelpPrinting},
    {"Draw", kHelpDraw},
    {"Distribute", kHelpBatch},
    {"MultiMedia", kHelpMultiMedia},
    {"About", kHelpAbout},
}};
// Position of the "About" entry, which also opens the program's web pages.
inline constexpr int kHelpAboutEntry = 9;

// Web pages "About" opens in the browser.
QUrl helpAboutUrl();
QUrl helpMobileUrl();

// The help page that fits what the user is doing: the active main tab (and,
// on "Edit", whether its "Edit" sub-tab is the one shown), overruled by the
// window that asked for help, as told by the flags FRMPRINT_FLG,
// FRMOPTIONS_FLG, FRMCLOUD_FLG, FRMTETH_FLG and FRMCAM_FLG.
int helpPageFor(MainTab activeTab, bool editSubTabIsEdit, const AppState& flags);

// Clears the five flags helpPageFor reads.
void clearHelpRequestFlags(AppState& state);

// ---- Getting started ------------------------------------------------------

inline constexpr int kQuickStartLineCount = 116;
inline constexpr int kQuickStartPageCount = 9;

// The lines of getting-started page `page` (1..kQuickStartPageCount); an
// empty range for a page that does not exist.
LineRange quickStartPageLines(int page);

// The built-in getting-started text, kQuickStartLineCount lines.
const QStringList& quickStartText();

// The lines getting-started page `page` shows.
QStringList quickStartPageText(int page);

// The page "Next" leads to: the following one, and from the last back to 1.
int nextQuickStartPage(int page);
// The page "Back" leads to: the one before, and page 1 stays on page 1.
int previousQuickStartPage(int page);

}  // namespace lv::app
