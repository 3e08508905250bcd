#include "app/help/help_pages.h"

#include <QFile>

#include <algorithm>

// The texts are a resource of this static library: make sure the linker keeps
// them and Qt knows them before the first read.
static void initHelpTextResources() { Q_INIT_RESOURCE(help_texts); }

namespace lv::app {
namespace {

QStringList loadText(const QString& resource) {
  initHelpTextResources();
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return splitLines(QString::fromUtf8(file.readAll()));
}

// Help pages 1..14, as line ranges of the help text. Line 18 belongs to
// pages 1 and 2 and line 30 to pages 2 and 3; lines 165, 184 and 214 are on
// no page.
constexpr std::array<LineRange, kHelpPageCount> kHelpPages{{
    {0, 18},     // 1 welcome and picture editing
    {18, 30},    // 2 slide shows
    {30, 39},    // 3 organizer
    {40, 66},    // 4 e-mail
    {67, 93},    // 5 options
    {94, 103},   // 6 printing
    {104, 115},  // 7 thumbnails
    {116, 137},  // 8 drawing and text
    {138, 155},  // 9 batch work
    {156, 164},  // 10 multimedia
    {185, 213},  // 11 about the program
    {166, 175},  // 12 camera
    {176, 183},  // 13 exchange with other computers
    {215, 230},  // 14 cloud services
}};

// Getting-started pages 1..9; lines 105 to 115 are on no page.
constexpr std::array<LineRange, kQuickStartPageCount> kQuickStartPages{{
    {0, 19}, {20, 26}, {27, 37}, {38, 48}, {49, 69}, {70, 78}, {79, 84}, {85, 94}, {95, 104},
}};

}  // namespace

QStringList splitLines(const QString& contents) {
  if (contents.isEmpty()) return {};
  QStringList lines = contents.split(QLatin1Char('\n'));
  if (contents.endsWith(QLatin1Char('\n'))) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

QStringList linesIn(const QStringList& text, LineRange range) {
  QStringList out;
  const int first = std::max(range.first, 0);
  const int last = std::min(range.last, int(text.size()) - 1);
  for (int i = first; i <= last; ++i) out << text.at(i);
  return out;
}

LineRange helpPageLines(int page) {
  if (page < 1 || page > kHelpPageCount) return {};
  return kHelpPages[page - 1];
}

const QStringList& helpText() {
  static const QStringList text = loadText(QStringLiteral(":/help/help.txt"));
  return text;
}

QStringList helpPageText(int page) { return linesIn(helpText(), helpPageLines(page)); }

QUrl helpAboutUrl() { return QUrl(QStringLiteral("https://lumivault.org/")); }
QUrl helpMobileUrl() { return QUrl(QStringLiteral("https://lumivault.org/mobile/")); }

int helpPageFor(MainTab activeTab, bool editSubTabIsEdit, const AppState& flags) {
  // 1. The active tab.
  int page = kHelpEdit;
  switch (activeTab) {
    case MainTab::Edit: page = editSubTabIsEdit ? kHelpEdit : kHelpDraw; break;
    case MainTab::SlideShow: page = kHelpSlideShow; break;
    case MainTab::Organize: page = kHelpOrganize; break;
    case MainTab::CloudEMail: page = kHelpEMail; break;
    case MainTab::ThumbNails: page = kHelpThumbNails; break;
    case MainTab::Batch: page = kHelpBatch; break;
    case MainTab::MultiMedia: page = kHelpMultiMedia; break;
  }
  // 2. The printing and options windows.
  if (flags.FRMPRINT_FLG)
    page = kHelpPrinting;
  else if (flags.FRMOPTIONS_FLG)
    page = kHelpSettings;
  // 3. The cloud, received-files and camera windows.
  if (flags.FRMCLOUD_FLG)
    page = kHelpCloud;
  else if (flags.FRMTETH_FLG)
    page = kHelpExchange;
  else if (flags.FRMCAM_FLG)
    page = kHelpCamera;
  return page;
}

void clearHelpRequestFlags(AppState& state) {
  state.FRMOPTIONS_FLG = false;
  state.FRMPRINT_FLG = false;
  state.FRMCAM_FLG = false;
  state.FRMTETH_FLG = false;
  state.FRMCLOUD_FLG = false;
}

LineRange quickStartPageLines(int page) {
  if (page < 1 || page > kQuickStartPageCount) return {};
  return kQuickStartPages[page - 1];
}

const QStringList& quickStartText() {
  static const QStringList text = loadText(QStringLiteral(":/help/quick_start.txt"));
  return text;
}

QStringList quickStartPageText(int page) {
  return linesIn(quickStartText(), quickStartPageLines(page));
}

int nextQuickStartPage(int page) {
  return page >= 1 && page < kQuickStartPageCount ? page + 1 : 1;
}

int previousQuickStartPage(int page) {
  return page > 1 && page <= kQuickStartPageCount ? page - 1 : 1;
}

}  // namespace lv::app
