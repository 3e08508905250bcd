#pragma once
// Rules of the main window that need no widgets: what a tab change enables,
// which context menu a tab has, how many thumbnail columns fit, where a
// stored window place lands.

#include "core/context_menus.h"
#include "core/file_types.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

// Rounds halves to the nearest even whole number.
int roundHalfEven(double v);

// Thumbnail columns for a window width.
int thumbnailColumns(int windowWidth);

// The file named on the command line: the last argument after the program
// name, or empty.
QString lastArgument(const QStringList& arguments);

// Texts of the seven main tabs, in order.
QString tabText(MainTab tab);
std::optional<MainTab> tabFromText(const QString& text);

struct TabChangeInput {
  MainTab tab = MainTab::Edit;
  bool thumbListEmpty = true;
  bool slideShowTreeHasItems = false;
  bool organizerTreeHasItems = false;
  bool playingMusicList = false;  // PLAY_MLIST_FLG
  QString currentPhotoPath;       // CURRENT_PHOTOPATH
  QString currentSlideShow;       // CURRENT_SLIDESHOW
  QString currentAlbum;           // CURR_PHOTOALBUM
  QString currentThumbs;          // CURRENT_THUMBS
  QString currentPath;            // CURRENT_PATH
};

// What a main-tab change does to the tool bar, status label and caption.
struct TabChrome {
  bool openEnabled = true;
  bool saveEnabled = true;
  bool undoEnabled = false;
  bool previousEnabled = false;
  bool nextEnabled = false;
  bool addMediaEnabled = true;  // only changed on "Organize"
  QString favoriteText = QStringLiteral("Favorite");
  bool mailToolBar = false;      // ToolBar3 instead of ToolBar1
  bool showPlayerView = false;   // media player view
  bool showAlbumPicture = false; // the playing music list's picture
  std::optional<QString> status;          // new status label text
  std::optional<QString> captionSuffix;   // caption = HLDCAPTION + " - " + suffix
};
TabChrome tabChrome(const TabChangeInput& in);

// A stored window place that shows on none of `screens` is moved onto the
// first one, keeping its size; a place that shows is kept as it is.
QRect placeOnScreens(const QRect& stored, const QList<QRect>& screens);

// Name under which this copy shows itself to others on the local network.
QString profileName(const QString& localUser, int randomNumber);

}  // namespace lv::app
