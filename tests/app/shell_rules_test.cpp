/*
 * Checks the plain rules behind the main window, each through a free function called with fixed
 * input: thumbnail columns for a width, rounding of halves, which argument is the file to open,
 * what each tab enables and shows, which context menu a tab and control get, where a stored window
 * place lands across screens, and how a profile name is built. No window or file is needed.
 */
#include "app/shell_rules.h"

#include <gtest/gtest.h>

using namespace lv::app;

TEST(ShellRules, ThumbnailColumnsByWidth) {
  // Columns rise by one at 300, 450, 600 and 750 pixels, stay at 2 below 300 and at 6 from 750 on;
  // each pair sits on either side of a step, so 449 gives 3 and 450 gives 4.
  const std::pair<int, int> cases[] = {{100, 2}, {299, 2}, {300, 3}, {449, 3}, {450, 4}, {599, 4},
                                       {600, 5}, {749, 5}, {750, 6}, {2000, 6}};
  for (auto [w, cols] : cases) EXPECT_EQ(thumbnailColumns(w), cols) << w;
}

TEST(ShellRules, RoundHalfEven) {
  // Exact halves go to the even neighbour in both signs, so 0.5 gives 0, 2.5 gives 2 and -1.5
  // gives -2, while 230.4 simply rounds to 230.
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {230.4, 230}, {-1.5, -2}};
  for (auto [v, r] : cases) EXPECT_EQ(roundHalfEven(v), r) << v;
}

TEST(ShellRules, LastArgumentIsTheFile) {
  // A list with only the program name, or an empty list, gives an empty string; with several files
  // the last one wins.
  EXPECT_EQ(lastArgument({"lumivault"}), "");
  EXPECT_EQ(lastArgument({}), "");
  EXPECT_EQ(lastArgument({"lumivault", "/a.jpg"}), "/a.jpg");
  EXPECT_EQ(lastArgument({"lumivault", "/a.jpg", "/b.png"}), "/b.png");
}

TEST(ShellRules, TabChangeTable) {
  // Each row gives a tab and its list states, then the expected flags, favorite text, mail
  // toolbar, and status and caption suffix, where nullopt expects no value.
  struct Case {
    MainTab tab; bool thumbsEmpty; bool slideItems; bool orgItems;
    bool open, save, undo, prevNext, addMedia; const char* fav; bool mail;
    std::optional<QString> status, caption;
  } cases[] = {
      {MainTab::ThumbNails, true, false, false, true, false, false, false, true, "Favorite", false, "thumbs", "thumbs"},
      {MainTab::ThumbNails, false, false, false, true, true, false, false, true, "Favorite", false, "thumbs", "thumbs"},
      {MainTab::Edit, true, false, false, true, true, true, true, true, "Favorite", false, "photo", "photo"},
      {MainTab::SlideShow, true, false, false, false, true, true, false, true, "Favorite", false, "show", "show"},
      {MainTab::SlideShow, true, true, false, true, true, true, false, true, "Favorite", false, "show", "show"},
      {MainTab::Organize, true, false, false, false, true, false, false, false, "Album", false, "album", "album"},
      {MainTab::Organize, true, false, true, true, true, false, false, true, "Album", false, "album", "album"},
      {MainTab::Batch, true, false, false, true, true, true, false, true, "Favorite", false, std::nullopt, "path"},
      {MainTab::MultiMedia, true, false, false, true, true, false, false, true, "Favorite", false, std::nullopt, std::nullopt},
      {MainTab::CloudEMail, true, false, false, true, true, false, false, true, "Favorite", true, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    TabChangeInput in;
    in.tab = c.tab;
    in.thumbListEmpty = c.thumbsEmpty;
    in.slideShowTreeHasItems = c.slideItems;
    in.organizerTreeHasItems = c.orgItems;
    // Each current name gets its own text, so the status and caption show which one the tab
    // picked, e.g. Batch sets no status but takes the path as caption.
    in.currentThumbs = "thumbs";
    in.currentPhotoPath = "photo";
    in.currentSlideShow = "show";
    in.currentAlbum = "album";
    in.currentPath = "path";
    const TabChrome r = tabChrome(in);
    const QString tab = tabText(c.tab);
    EXPECT_EQ(r.openEnabled, c.open) << tab.toStdString();
    EXPECT_EQ(r.saveEnabled, c.save) << tab.toStdString();
    EXPECT_EQ(r.undoEnabled, c.undo) << tab.toStdString();
    EXPECT_EQ(r.previousEnabled, c.prevNext) << tab.toStdString();
    // Previous and next are checked against one shared flag.
    EXPECT_EQ(r.nextEnabled, c.prevNext) << tab.toStdString();
    EXPECT_EQ(r.addMediaEnabled, c.addMedia) << tab.toStdString();
    EXPECT_EQ(r.favoriteText, c.fav) << tab.toStdString();
    EXPECT_EQ(r.mailToolBar, c.mail) << tab.toStdString();
    EXPECT_EQ(r.status, c.status) << tab.toStdString();
    EXPECT_EQ(r.captionSuffix, c.caption) << tab.toStdString();
  }
}

TEST(ShellRules, MediaTabShowsPlayerOrAlbumPicture) {
  TabChangeInput in;
  in.tab = MainTab::MultiMedia;
  // On the multimedia tab the player view shows until a music list plays, then the album picture
  // takes its place; the edit tab shows neither.
  EXPECT_TRUE(tabChrome(in).showPlayerView);
  in.playingMusicList = true;
  EXPECT_FALSE(tabChrome(in).showPlayerView);
  EXPECT_TRUE(tabChrome(in).showAlbumPicture);
  in.tab = MainTab::Edit;
  EXPECT_FALSE(tabChrome(in).showPlayerView);
  EXPECT_FALSE(tabChrome(in).showAlbumPicture);
}

TEST(ShellRules, ContextMenuPerTab) {
  // The menu depends on tab and control together: on Edit, IMAGE1 gets the picture menu and MEMO1
  // none, while Organize gives its menu for MEMO1.
  EXPECT_EQ(contextMenuFor(MainTab::Edit, "IMAGE1"), ContextMenu::Picture);
  EXPECT_EQ(contextMenuFor(MainTab::Edit, "MEMO1"), ContextMenu::None);
  EXPECT_EQ(contextMenuFor(MainTab::Organize, "MEMO1"), ContextMenu::Organizer);
  EXPECT_EQ(contextMenuFor(MainTab::Batch, "IMAGE1"), ContextMenu::Batch);
  for (MainTab t : {MainTab::ThumbNails, MainTab::SlideShow, MainTab::MultiMedia, MainTab::CloudEMail})
    EXPECT_EQ(contextMenuFor(t, "IMAGE1"), ContextMenu::None);
  EXPECT_EQ(contextMenuEntries(ContextMenu::Organizer).size(), 8);
  EXPECT_EQ(contextMenuEntries(ContextMenu::Picture).first(), "Increase Picture Size");
  EXPECT_EQ(contextMenuEntries(ContextMenu::Batch), QStringList({"Delete", "Delete All"}));
}

TEST(ShellRules, StoredPlaceIsKeptOnScreenOrMovedBack) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  // The screens sit side by side; a window at y 1070 and 628 high shows only its top 10 rows on
  // the first screen and must be moved back.
  struct Case { QRect stored; bool kept; } cases[] = {
      {QRect(50, 50, 969, 628), true},
      {QRect(2000, 100, 969, 628), true},      // on the second screen
      {QRect(1900, 100, 969, 628), true},      // across both
      {QRect(5000, 3000, 969, 628), false},    // a monitor that is gone
      {QRect(-32000, -32000, 969, 628), false}, // stored while minimised
      {QRect(100, 1070, 969, 628), false},     // only a sliver shows
  };
  for (const auto& c : cases) {
    const QRect r = placeOnScreens(c.stored, screens);
    EXPECT_EQ(r.size(), c.stored.size());
    if (c.kept) {
      EXPECT_EQ(r, c.stored);
    } else {
      // A moved window must start inside the first screen and overlap it; its exact spot is not
      // pinned.
      EXPECT_TRUE(screens[0].contains(r.topLeft())) << r.x() << "," << r.y();
      EXPECT_TRUE(screens[0].intersects(r));
    }
  }
}

TEST(ShellRules, ProfileName) {
  // A blank or all-space name leaves just the number after the colon; a given name comes first,
  // then a space and the number.
  EXPECT_EQ(profileName("", 7), "SlidewellApp1:7");
  EXPECT_EQ(profileName("  ", 149), "SlidewellApp1:149");
  EXPECT_EQ(profileName("Ann", 0), "SlidewellApp1:Ann 0");
}
