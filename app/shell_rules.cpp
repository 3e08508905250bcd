/*
 * Pure rules behind the main window: rounding, a column count from the width, the command-line
 * file, the two-way mapping between tabs and their texts, the tool-bar and caption state a tab
 * change produces, and moving a stored window place back onto a screen. None of them touches a
 * widget; the caller applies each result.
 */
#include "app/shell_rules.h"

#include <cmath>

namespace lv::app {

int roundHalfEven(double v) { return int(std::nearbyint(v)); }  // FE_TONEAREST is the default

// The bands are 150 pixels wide: 449 gives 3 columns, 450 gives 4, and any width from 750 up stays
// at 6.
int thumbnailColumns(int w) {
  if (w < 300) return 2;
  if (w < 450) return 3;
  if (w < 600) return 4;
  if (w < 750) return 5;
  return 6;
}

// Index 0 is the program itself, so a list of one gives empty, and [prog, a, b] gives b.
QString lastArgument(const QStringList& arguments) {
  return arguments.size() > 1 ? arguments.last() : QString();
}

QString tabText(MainTab tab) {
  switch (tab) {
    case MainTab::ThumbNails: return QStringLiteral("ThumbNails");
    case MainTab::Edit: return QStringLiteral("Edit");
    case MainTab::Organize: return QStringLiteral("Organize");
    case MainTab::SlideShow: return QStringLiteral("Slide Show");
    case MainTab::Batch: return QStringLiteral("Batch");
    case MainTab::MultiMedia: return QStringLiteral("MultiMedia");
    case MainTab::CloudEMail: return QStringLiteral("Cloud / EMail");
  }
  return {};
}

// Works as the inverse of tabText by comparing against every tab's text, so the text must match
// exactly, including the space in "Slide Show"; any other text gives nullopt.
std::optional<MainTab> tabFromText(const QString& text) {
  for (MainTab t : {MainTab::ThumbNails, MainTab::Edit, MainTab::Organize, MainTab::SlideShow,
                    MainTab::Batch, MainTab::MultiMedia, MainTab::CloudEMail})
    if (tabText(t) == text) return t;
  return std::nullopt;
}

// Each tab changes only its own fields on top of TabChrome's defaults. Batch sets no status, and
// MultiMedia and CloudEMail set neither status nor caption, so the label and caption stay as they
// were.
TabChrome tabChrome(const TabChangeInput& in) {
  TabChrome c;  // step 1: the common start
  switch (in.tab) {
    case MainTab::ThumbNails:
      if (in.thumbListEmpty) c.saveEnabled = false;
      c.status = in.currentThumbs;
      c.captionSuffix = in.currentThumbs;
      break;
    case MainTab::Edit:
      c.undoEnabled = c.previousEnabled = c.nextEnabled = true;
      c.status = in.currentPhotoPath;
      c.captionSuffix = in.currentPhotoPath;
      break;
    case MainTab::SlideShow:
      c.openEnabled = in.slideShowTreeHasItems;
      c.undoEnabled = true;
      c.status = in.currentSlideShow;
      c.captionSuffix = in.currentSlideShow;
      break;
    case MainTab::Organize:
      c.favoriteText = QStringLiteral("Album");
      c.openEnabled = c.addMediaEnabled = in.organizerTreeHasItems;
      c.status = in.currentAlbum;
      c.captionSuffix = in.currentAlbum;
      break;
    case MainTab::Batch:
      c.undoEnabled = true;
      c.captionSuffix = in.currentPath;
      break;
    case MainTab::MultiMedia:
      c.showAlbumPicture = in.playingMusicList;
      c.showPlayerView = !in.playingMusicList;
      break;
    case MainTab::CloudEMail: c.mailToolBar = true; break;
  }
  return c;
}

// A place counts as shown when one screen covers a strip of its top 40 pixels that is at least 100
// wide (or the full width) and 20 high. Otherwise it moves to the first screen's corner plus 50
// and is pulled back to fit: a 1900-wide window on a 1920-wide screen from x 0 lands at x 20.
QRect placeOnScreens(const QRect& stored, const QList<QRect>& screens) {
  if (screens.isEmpty()) return stored;
  // Visible enough to be grabbed: a strip of the title area on some screen.
  const QRect grip(stored.left(), stored.top(), stored.width(), std::min(stored.height(), 40));
  for (const QRect& s : screens) {
    const QRect seen = s.intersected(grip);
    if (seen.width() >= std::min(100, stored.width()) && seen.height() >= std::min(20, grip.height()))
      return stored;
  }
  const QRect& s = screens.first();
  QRect moved = stored;
  moved.moveTopLeft(s.topLeft() + QPoint(50, 50));
  if (moved.right() > s.right()) moved.moveLeft(std::max(s.left(), s.right() - moved.width() + 1));
  if (moved.bottom() > s.bottom()) moved.moveTop(std::max(s.top(), s.bottom() - moved.height() + 1));
  return moved;
}

QString profileName(const QString& localUser, int randomNumber) {
  const QString n = QString::number(randomNumber);
  return localUser.trimmed().isEmpty() ? QStringLiteral("SlidewellApp1:") + n
                                       : QStringLiteral("SlidewellApp1:") + localUser + " " + n;
}

}  // namespace lv::app
