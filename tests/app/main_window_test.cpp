/*
 * Drives the real main window through its start-up, close, toolbar buttons, tabs and dialogs, each
 * test on a fresh working folder from the fixture. Several tests start the window two or three
 * times on the same folder: a close stores options that the next start reads back. That carries
 * geometry, counters and the last picture across starts. Catalog contents come from seedCatalog
 * before start. Dialogs are answered by queued answers or exec handlers set up before the action
 * that opens them. Catalog reading at start is checked both at once and on another thread.
 */
#include "tests/app/main_window_fixture.h"

#include "app/help/help_window.h"
#include "app/help/quick_start.h"

#include "app/options/options_store.h"
#include "app/working_folders.h"
#include "catalog/catalog_schema.h"
#include "platform/files/picture_history.h"
#include "platform/media/video_view.h"
#include "platform/ui/close_on_signal.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_trees.h"
#include "catalog/group_dialog.h"
#include "catalog/groups.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/ui/picture_view.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"
#include "tests/support/tree_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QTableWidget>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <csignal>
#include <sys/stat.h>

using namespace lv::app;
using namespace lv::test;


// On an empty folder the first start creates every working folder and table file, opens the
// options file and shows the quick-start window. Everything else in this test is a default value.
TEST_F(MainWindowTest, FirstRunMakesFoldersAndTablesAndOpensOnTheEditTab) {
  auto w = start();
  for (const QString& f : workingFolderNames())
    EXPECT_TRUE(QFileInfo(root.file(f)).isDir()) << f.toStdString();
  for (const QString& f : kTableFiles) {
    const QFileInfo fi(root.file(f));
    EXPECT_TRUE(fi.isFile()) << f.toStdString();
    // No table file may be readable by group or others, or writable by others.
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0)
        << f.toStdString();
  }
  EXPECT_TRUE(QFileInfo(root.file("Options.cds")).isFile());
  EXPECT_EQ(w->geometry(), QRect(50, 50, 969, 628));
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  EXPECT_EQ(w->editTab()->TabControl2->currentIndex(), 0);
  EXPECT_TRUE(w->editTab()->Image1->isEmpty());
  // Nothing follows the " - " while no album is current.
  EXPECT_EQ(w->windowTitle(), "Lumi Vault 7.9 for Windows - ");
  EXPECT_TRUE(w->startupProblems().isEmpty()) << w->startupProblems().join("\n").toStdString();
  const AppState& s = w->state();
  EXPECT_FALSE(s.SKIP_FLG);
  EXPECT_EQ(s.ROOTPATH, root.path());
  EXPECT_EQ(s.PICTFOLDER, root.path() + "/Temp/");
  EXPECT_EQ(s.SAVETOTRAN_FOLDER, root.path() + "/Pictures/");
  EXPECT_EQ(s.STYLE_PATH, root.path() + "/Styles/");
  EXPECT_EQ(s.SETFOLDER, "/");
  EXPECT_EQ(s.WKFILTER, kPictureFilter);
  EXPECT_EQ(s.filters.HLDFILTER_INDEX, 9);
  EXPECT_EQ(s.filters.HLDFILTER_INDEX4, 12);
  // The thumbnail filter box lists nine entries and starts on TOTAL_FILTERS.
  EXPECT_EQ(w->thumbsTab()->CMBFILTER->count(), 9);
  EXPECT_EQ(w->thumbsTab()->CMBFILTER->currentIndex(), TOTAL_FILTERS);
  EXPECT_EQ(w->mediaTab()->CMBTIME2->currentText(), "5 Seconds");
  EXPECT_TRUE(w->batchTab()->RDBTCOPY->isChecked());
  EXPECT_EQ(w->batchTab()->Edit6->text(), "100");
  EXPECT_EQ(w->batchTab()->Edit5->text(), "80");
  EXPECT_TRUE(w->organizeTab()->OrgNewBtn->isEnabled());
  EXPECT_FALSE(w->organizeTab()->OrgSavBtn->isEnabled());
  // The ":42" comes from the fixture's FixedRandom{42}.
  EXPECT_EQ(w->localProfileName(), "SlidewellApp1:42");
  EXPECT_TRUE(w->quickStartWindow()->isVisible());
  // Entry one of ALPHA_ARR holds a single character, and its converted form differs.
  EXPECT_EQ(s.ALPHA_ARR[1].size(), 1);
  EXPECT_NE(s.ALPHA_ARR[1], s.ALPHCNV_ARR[1]);
}

// Three starts on one folder: the first creates an empty options file, the second writes a record
// at close, and the third reads that record back.
TEST_F(MainWindowTest, PlaceSizeAndCountersSurviveCloseAndRestart) {
  {
    auto w = start();  // first run creates an empty options file
    w->close();
  }
  {
    auto w = start();  // second run adds the record
    w->setGeometry(120, 80, 1000, 700);
    w->state().WKALBCOUNT = 7;
    w->state().QKSTRTNO_FLG = true;
    w->close();
  }
  auto w = start();
  EXPECT_EQ(w->geometry(), QRect(120, 80, 1000, 700));
  EXPECT_EQ(w->state().WKALBCOUNT, 7);
  EXPECT_TRUE(w->state().QKSTRTNO_FLG);
  EXPECT_FALSE(w->quickStartWindow()->isVisible());  // switched off by the stored choice
  EXPECT_FALSE(w->state().SKIP_FLG);  // reading the options leaves the start-up guard alone
}

// A stored position far off every screen (9000, 7000) is moved back onto the primary screen, while
// the stored size 969x628 is kept.
TEST_F(MainWindowTest, AStoredPlaceOffEveryScreenIsBroughtBack) {
  { start()->close(); }
  {
    auto w = start();
    w->setGeometry(9000, 7000, 969, 628);
    w->close();
  }
  auto w = start();
  EXPECT_EQ(w->size(), QSize(969, 628));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w->geometry().topLeft()));
}

// The cases run in order on one folder, and each case closes its window. The missing-file case
// therefore relies on the previous case having closed with b.png shown.
TEST_F(MainWindowTest, CommandLineFileOpensInTheEditor) {
  writePicture("a.png", {30, 20}, Qt::red);
  writePicture("b.png", {40, 10}, Qt::blue);
  struct Case { QStringList args; QSize shown; } cases[] = {
      {{"lumivault", root.file("a.png")}, {30, 20}},
      {{"lumivault", root.file("a.png"), root.file("b.png")}, {40, 10}},  // the last counts
      // a missing file is ignored: the picture stored at the last close comes back
      {{"lumivault", root.file("missing.png")}, {40, 10}},
  };
  for (const auto& c : cases) {
    auto w = start(c.args);
    EXPECT_EQ(w->editTab()->Image1->image().size(), c.shown) << c.args.join(' ').toStdString();
    // For the missing file the expected path is b.png, the picture stored by the previous close.
    const QString shownFile = c.args.last().endsWith("missing.png") ? root.file("b.png") : c.args.last();
    EXPECT_EQ(w->state().CURRENT_PHOTOPATH, shownFile);
    EXPECT_EQ(w->Label3A->text(), shownFile);
    EXPECT_TRUE(w->startupProblems().isEmpty());
    w->close();
  }
}

// A stored last picture that cannot be read leaves the editor empty. It is reported as one
// start-up problem naming the file, and it is cleared from the state.
TEST_F(MainWindowTest, ABrokenStartPictureIsReportedOnceAndStartUpFinishes) {
  ASSERT_TRUE(root.write("broken.jpg", "not a jpeg at all"));
  { start()->close(); }
  {
    auto w = start();
    w->state().LASTPICTURE = root.file("broken.jpg");  // stored as the last picture
    w->close();
  }
  auto w = start();
  EXPECT_TRUE(w->editTab()->Image1->isEmpty());
  ASSERT_EQ(w->startupProblems().size(), 1);
  EXPECT_TRUE(w->startupProblems()[0].contains(root.file("broken.jpg")));
  // The start-up guard flag is off and the form has finished showing, so later control changes are
  // handled again.
  EXPECT_FALSE(w->state().SKIP_FLG);
  EXPECT_TRUE(w->formShowDone());
  EXPECT_TRUE(w->state().LASTPICTURE.isEmpty());
  // The filter selector reacts again after start-up.
  w->thumbsTab()->CMBFILTER->setCurrentIndex(1);
  EXPECT_EQ(w->state().types.FILETYPE_ARR[0], "TIFF");
  EXPECT_EQ(w->state().types.FILETYPE_ARR[2], "");
}

// Closing deletes loose files in Temp, but files inside a Temp subfolder survive. Pictures is left
// alone and DRWIMAGE_ARR[1] is emptied.
TEST_F(MainWindowTest, CloseEmptiesTempButKeepsItsFoldersAndStoresTheWindow) {
  auto w = start();
  ASSERT_TRUE(root.write("Temp/pic@2.jpg", "snapshot"));
  ASSERT_TRUE(root.write("Temp/keep/inner.txt", "inner"));
  ASSERT_TRUE(root.write("Pictures/mine.jpg", "mine"));
  w->state().DRWIMAGE_ARR[1] = "pic@1.jpg";
  w->close();
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/pic@2.jpg")));
  EXPECT_EQ(root.read("Temp/keep/inner.txt"), "inner");
  EXPECT_EQ(root.read("Pictures/mine.jpg"), "mine");
  EXPECT_TRUE(w->state().DRWIMAGE_ARR[1].isEmpty());
}

// Each tab decides the visible toolbar, the Favorite button's text, the title and label, the
// open-dialog filter and which buttons are enabled.
TEST_F(MainWindowTest, TabChangesSwapToolBarsAndButtons) {
  auto w = start();
  w->state().CURR_PHOTOALBUM = "Holiday";
  w->setActiveTab(MainTab::CloudEMail);
  EXPECT_FALSE(w->ToolBar1->isVisible());
  EXPECT_TRUE(w->ToolBar3->isVisible());
  w->setActiveTab(MainTab::Organize);
  EXPECT_TRUE(w->ToolBar1->isVisible());
  EXPECT_FALSE(w->ToolBar3->isVisible());
  EXPECT_EQ(w->FavoriteBtn->text(), "Album");
  EXPECT_FALSE(w->TOpenBtn->isEnabled());  // empty organizer tree
  EXPECT_EQ(w->windowTitle(), "Lumi Vault 7.9 for Windows - Holiday");
  EXPECT_EQ(w->Label3A->text(), "Holiday");
  // The Organize tab proposes open-dialog filter entry 3.
  EXPECT_EQ(w->openDialogFilterIndex(), 3);
  w->setActiveTab(MainTab::ThumbNails);
  EXPECT_FALSE(w->SaveBtn->isEnabled());  // no thumbnails
  EXPECT_EQ(w->FavoriteBtn->text(), "Favorite");
  EXPECT_EQ(w->openDialogFilter(), kPictureFilter);
  w->setActiveTab(MainTab::MultiMedia);
  // MultiMedia offers audio and video together.
  EXPECT_EQ(w->openDialogFilter(), JoinFilters(kAudioFilter, kVideoFilter));
  EXPECT_TRUE(w->mediaTab()->MediaPlayerControl2->isVisible());
  w->setActiveTab(MainTab::Edit);
  EXPECT_FALSE(w->mediaTab()->MediaPlayerControl2->isVisible());
  EXPECT_TRUE(w->UndoBtn->isEnabled());
  EXPECT_TRUE(w->TPrevBtn->isEnabled());
  // The upload buttons stay hidden on the Edit tab.
  for (auto* b : {w->TUpldGoogBtn, w->TUpldFBBtn, w->TUpldflckrBtn}) EXPECT_FALSE(toolButtonShown(b));
}

// Each toolbar button is found by object name, and its tooltip only has to start with the listed
// hint.
TEST_F(MainWindowTest, ToolBarButtonsCarryTheirTextsAndHints) {
  auto w = start();
  struct Case { const char* name; const char* text; const char* hint; } cases[] = {
      {"TOpenBtn", "Open", "Open Photo or Multimedia File for Tab Function"},
      {"TPrevBtn", "Previous", "View Previous Photo"},
      {"TNextBtn", "Next", "View Next Photo"},
      {"THelpBtn", "Help", "Help with Lumi Vault"},
      {"UndoBtn", "Undo", "Undo Last Edit"},
      {"FavoriteBtn", "Favorite", "Save current Photo to Favorites"},
      {"SaveBtn", "Save", "Permanently Save Edits to Photo"},
      {"PrintBtn", "Print", "Print Photo"},
      {"OptionsBtn", "Options", "Set Lumi Vault Options"},
      {"DeleteBtn", "Delete", "Delete Photo, Photo in Organizer or Photo in Slide Show"},
      {"SendPictBtn", "Send", "Send Photo to another User on the LAN"},
      {"GroupBtn", "Groups", "Create Groups for Photo Organizer or Favorites"},
      {"OrgEMBtn", "EMail", "EMail Photo"},
      {"ShareBtn", "Internet", "Load Photo on the Internet"},
      {"CameraBtn", "Camera", "Take Photo on Device Camera"},
  };
  for (const auto& c : cases) {
    auto* b = w->ToolBar1->findChild<QToolButton*>(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->text(), c.text);
    EXPECT_TRUE(b->toolTip().startsWith(c.hint)) << c.name;
  }
  const QStringList tabs = {"ThumbNails", "Edit", "Organize", "Slide Show", "Batch", "MultiMedia",
                            "Cloud / EMail"};
  ASSERT_EQ(w->TabControl1->count(), 7);
  // The seven main tabs appear in this order.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(w->TabControl1->tabText(i), tabs[i]);
  // Help sits at the right end of the window.
  const QPoint helpRight = w->THelpBtn->mapTo(w.get(), QPoint(w->THelpBtn->width(), 0));
  // The right edge of the Help button must lie 13 to 37 pixels from the window's right edge.
  EXPECT_NEAR(w->width() - helpRight.x(), 25, 12);
}

TEST_F(MainWindowTest, ThumbnailColumnsFollowTheWindowWidth) {
  auto w = start();
  // The widths are not in ascending order, so growing and shrinking are both covered. The step
  // from 299 to 300 is the boundary between two and three columns.
  for (auto [width, cols] : {std::pair{299, 2}, {300, 3}, {750, 6}, {600, 5}}) {
    w->resize(width, 500);
    // Lets the resize events be handled before the column count is read.
    QApplication::processEvents();
    ASSERT_EQ(w->width(), width);
    EXPECT_EQ(w->thumbnailColumnCount(), cols) << width;
  }
}

// The menu button opens the menu of the active tab: the picture menu on Edit and the organizer
// menu on Organize. On Slide Show, none of the picture, organizer or batch menus opens.
TEST_F(MainWindowTest, ContextMenuFollowsTheTab) {
  auto w = start();
  w->MnuBtn1Click();
  QMenu* picture = w->contextMenu(ContextMenu::Picture);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isVisible());
  picture->hide();
  w->setActiveTab(MainTab::Organize);
  w->MnuBtn1Click();
  EXPECT_TRUE(w->contextMenu(ContextMenu::Organizer)->isVisible());
  // The organizer menu's entries in order, with "-" for separators.
  EXPECT_EQ(menuTexts(w->contextMenu(ContextMenu::Organizer)),
            QStringList({"View Photo", "Edit Description", "-", "Delete", "Delete All", "-", "Sort by Name",
                         "Sort by Location", "Sort by Date Added", "Sort by File Type"}));
  w->contextMenu(ContextMenu::Organizer)->hide();
  w->setActiveTab(MainTab::SlideShow);
  w->MnuBtn1Click();
  for (auto m : {ContextMenu::Picture, ContextMenu::Organizer, ContextMenu::Batch})
    EXPECT_FALSE(w->contextMenu(m)->isVisible());
}

// Both files hold bytes that are not a table.
TEST_F(MainWindowTest, DamagedTablesAreReportedAndNeverOverwritten) {
  ensureWorkingFolders(root.path());
  const QByteArray garbage("this is not a table file, but the user's data");
  ASSERT_TRUE(root.write("Favorites/Favorites.cds", garbage));
  ASSERT_TRUE(root.write("SlideShow/SlideShows.cds", garbage));
  auto w = start();
  // The favorites file is reported and left exactly as it was.
  EXPECT_EQ(root.read("Favorites/Favorites.cds"), garbage);
  // The slide-show picture table starts empty; the old bytes are kept aside.
  EXPECT_EQ(root.read("SlideShow/SlideShows.cds.unreadable"), garbage);
  EXPECT_TRUE(w->slideShowTable().isOpen());
  // Two problems in table order, and start-up still ends on the Edit tab.
  ASSERT_EQ(w->startupProblems().size(), 2);
  EXPECT_TRUE(w->startupProblems()[0].contains("Favorites.cds"));
  EXPECT_TRUE(w->startupProblems()[1].contains("SlideShows.cds"));
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  w->close();
  // Closing does not write over the damaged favorites file either.
  EXPECT_EQ(root.read("Favorites/Favorites.cds"), garbage);
}

TEST_F(MainWindowTest, TerminationSignalClosesLikeTheUser) {
  { start()->close(); }  // creates the options file
  auto w = start();
  // After this call, SIGTERM is expected to close the window as a user close would: it hides, Temp
  // is emptied and the geometry 70,90,900,600 comes back on the next start.
  lv::ui::closeOnTerminationSignals(w.get());
  w->setGeometry(70, 90, 900, 600);
  ASSERT_TRUE(root.write("Temp/pic@3.png", "snap"));
  ::raise(SIGTERM);
  ASSERT_TRUE(lv::test::waitUntil([&] { return !w->isVisible(); }));
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/pic@3.png")));
  auto again = start();
  EXPECT_EQ(again->geometry(), QRect(70, 90, 900, 600));
}

// Help opens on a page chosen by the active tab: page 3 for Organize, page 5 for Batch. A second
// press reuses the window that is already open.
TEST_F(MainWindowTest, HelpOpensOnThePageOfTheActiveTab) {
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  w->THelpBtn->click();
  auto* help = w->findChild<THelpWin1*>("THelpWin1");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->currentPage(), 3);
  EXPECT_TRUE(w->state().HELPWIN_FLG);
  w->setActiveTab(MainTab::Batch);
  w->state().FRMOPTIONS_FLG = true;  // asked from the options dialog
  w->THelpBtn->click();
  EXPECT_EQ(w->findChildren<THelpWin1*>().size(), 1);  // the same window again
  EXPECT_EQ(help->currentPage(), 5);
  // The options-dialog flag is cleared after the help request that used it.
  EXPECT_FALSE(w->state().FRMOPTIONS_FLG);
}

// The same catalog read at once or on another thread while the window
// comes up ends in the same trees, lists and start-up state.
class CatalogAtStartTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks how the catalog is read. With 0 as the threshold, any catalog file is read
// on another thread; otherwise the fixture's default threshold applies.
TEST_P(CatalogAtStartTest, FillsTheTreesAndAlbumLists) {
  const bool background = GetParam();
  writePicture("pics/1.png", {64, 48});
  // Three headers: album "Zoo", album "Beach" and a video list also named "Beach". The picture
  // belongs to the album and the video to the video list.
  seedCatalog({{" A", "Zoo", "", ""},
               {" A", "Beach", "", ""},
               {" V", "Beach", "", ""},
               {"DA", "1.png", root.file("pics/1.png"), "Beach"},
               {"DV", "c.mp4", "/v/c.mp4", "Beach"}});
  auto w = start({"lumivault"}, background ? 0 : StartOptions().backgroundCatalogBytes);
  // Whichever way the catalog is read, the checks wait until reading has finished.
  ASSERT_TRUE(lv::test::waitUntil([&] { return !w->catalogReading(); }));
  // Headers come by kind, then as they were made (their album and path are alike).
  ASSERT_EQ(topLevelItemCount(w->organizeTab()->TreeView1), 3);
  // "Zoo" was made first and has no files. Rows 1 and 2 are the two "Beach" headers, each holding
  // its one file.
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->data(0, lv::catalog::kRoleKey).toString(), "Zoo");
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->childCount(), 0);
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 1)->childCount(), 1);
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 2)->childCount(), 1);  // the video list keeps its video
  // The media tree shows only the video list, whose child is keyed by its path "/v/c.mp4".
  ASSERT_EQ(topLevelItemCount(w->mediaTab()->TreeView3), 1);
  EXPECT_EQ(topLevelItem(w->mediaTab()->TreeView3, 0)->child(0)->data(0, lv::catalog::kRoleKey).toString(),
            "/v/c.mp4");
  EXPECT_EQ(w->state().CURR_PHOTOALBUM, "Zoo");
  // Three headers, but each selector lists two names in name order: Beach, then Zoo.
  for (QComboBox* c : {w->thumbsTab()->CMBFAVORITES, w->mediaTab()->CMBALBUMS, w->mailTab()->CMBALBUMS2}) {
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(0), "Beach");
    EXPECT_EQ(c->itemText(1), "Zoo");
  }
  // OrgNewBtn stays off until an organizer item is chosen, even after switching to Organize.
  EXPECT_FALSE(w->organizeTab()->OrgNewBtn->isEnabled());
  EXPECT_TRUE(w->organizerFieldsEnabled());
  w->setActiveTab(MainTab::Organize);
  EXPECT_FALSE(w->organizeTab()->OrgNewBtn->isEnabled());
  EXPECT_TRUE(w->organizeTab()->OrgAddBtn->isEnabled());
  // The picture of the album's file shows as its icon once it is read.
  TreeRow file = topLevelItem(w->organizeTab()->TreeView1, 1)->child(0);
  // The file row's icon starts as builtin icon 0. The wait passes once its cacheKey differs, which
  // means the picture has been read.
  const qint64 builtin = lv::catalog::builtinIcon(0).cacheKey();
  EXPECT_TRUE(lv::test::waitUntil([&] { return file->icon(0).cacheKey() != builtin; }));
}

INSTANTIATE_TEST_SUITE_P(ReadAtOnceOrInTheBackground, CatalogAtStartTest, ::testing::Bool());

// The window is built without being shown and no event runs. The catalog is read on another thread
// because the threshold is 0.
TEST_F(MainWindowTest, ACatalogStillBeingReadIsWaitedForByWhoeverUsesIt) {
  seedCatalog({{" A", "Beach", "", ""}, {"DA", "1.png", "/p/1.png", "Beach"}});
  TLumivault1 w(StartOptions{root.path(), {"lumivault"}, 0});
  // No event has run yet: the trees are still empty, but the table answers in full.
  EXPECT_TRUE(w.catalogReading());
  EXPECT_EQ(topLevelItemCount(w.organizeTab()->TreeView1), 0);
  // Asking for the table gives all rows at once. Afterwards reading is over, and the tree and
  // album list are filled.
  EXPECT_EQ(w.catalogTable().rowCount(), 2);
  EXPECT_FALSE(w.catalogReading());
  EXPECT_EQ(topLevelItemCount(w.organizeTab()->TreeView1), 1);
  EXPECT_EQ(w.thumbsTab()->CMBFAVORITES->count(), 1);
  // A change made now is kept (nothing read later overwrites it).
  auto& v = w.catalogTable().view();
  ASSERT_TRUE(v.append());
  v.setValue("RecordType", " A");
  v.setValue("Name", "Zoo");
  ASSERT_TRUE(v.post());
  // Lets pending events run before the close, so a late part of the background read could still
  // overwrite the change. The reopened file must hold all three rows.
  QTest::qWait(50);
  w.close();
  lv::dataset::Table again(lv::catalog::catalogSchema());
  ASSERT_TRUE(again.open(root.file("Favorites/Favorites.cds")));
  EXPECT_EQ(again.rowCount(), 3);
}

// A window closed, or destroyed without close, while its catalog is read in the background must
// stop reading and leave the file's one row in place.
TEST_F(MainWindowTest, ClosingWhileTheCatalogIsReadEndsCleanly) {
  seedCatalog({{" A", "Beach", "", ""}});
  {
    TLumivault1 w(StartOptions{root.path(), {"lumivault"}, 0});
    w.close();
    EXPECT_FALSE(w.catalogReading());
  }
  {
    TLumivault1 w(StartOptions{root.path(), {"lumivault"}, 0});  // destroyed without a close
  }
  lv::dataset::Table again(lv::catalog::catalogSchema());
  ASSERT_TRUE(again.open(root.file("Favorites/Favorites.cds")));
  EXPECT_EQ(again.rowCount(), 1);
}

TEST_F(MainWindowTest, AnEmptyCatalogLeavesTheOrganizerFieldsOff) {
  auto w = start();
  EXPECT_FALSE(w->organizerFieldsEnabled());
  EXPECT_EQ(topLevelItemCount(w->organizeTab()->TreeView1), 0);
  EXPECT_TRUE(w->state().CURR_PHOTOALBUM.isEmpty());
}

// The three show names are written in non-alphabetical order: Winter, Autumn, Summer. Every
// selector keeps that order instead of sorting by name.
TEST_F(MainWindowTest, SlideShowSelectorsListEveryShowInTableOrder) {
  ensureWorkingFolders(root.path());
  {
    lv::dataset::Table t(lv::catalog::slideShowHeaderSchema());
    ASSERT_TRUE(t.open(root.file("SlideShow/SlideShowsHDR.cds")));
    for (const char* name : {"Winter", "Autumn", "Summer"}) {
      t.view().append();
      t.view().setValue("Name", name);
      ASSERT_TRUE(t.view().post());
    }
  }
  auto w = start();
  for (QComboBox* c : {w->slideShowTab()->CMBSLS, w->thumbsTab()->CMBSLSTHM, w->mailTab()->CMBSLS2}) {
    ASSERT_EQ(c->count(), 3) << c->objectName().toStdString();
    EXPECT_EQ(c->itemText(0), "Winter");
    EXPECT_EQ(c->itemText(2), "Summer");
  }
  EXPECT_FALSE(w->state().SKIP_FLG);
}

// The rows are stored z.png first. With no last picture known, a.png (21x13, first by name) opens
// in Image1 and z.png (5x7, last by name) goes to Image3.
TEST_F(MainWindowTest, FirstCatalogPictureByNameOpensWhenNoLastPictureIsKnown) {
  writePicture("pics/a.png", {21, 13});
  writePicture("pics/z.png", {5, 7});
  seedCatalog({{"DA", "z.png", root.file("pics/z.png"), "Album"},
               {"DA", "a.png", root.file("pics/a.png"), "Album"}});
  auto w = start();
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(21, 13));  // "a.png" comes first by name
  EXPECT_EQ(w->editTab()->Image3->image().size(), QSize(5, 7));    // the last by name, kept aside
  EXPECT_EQ(w->state().CURRENT_PHOTOPATH, root.file("pics/a.png"));
}

TEST_F(MainWindowTest, RightClickOnThePictureShowsThePictureMenu) {
  auto w = start();
  // The signal is emitted directly, as a right click would do, at point (5, 5).
  emit w->editTab()->Image1->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(w->contextMenu(ContextMenu::Picture)->isVisible());
  w->contextMenu(ContextMenu::Picture)->hide();
}

TEST_F(MainWindowTest, LoadingRemembersAStateAndUndoSaveAndCloseWork) {
  writePicture("pics/a.png", {30, 20}, Qt::red);
  auto w = start({"lumivault", root.file("pics/a.png")});
  EXPECT_EQ(w->state().PICTFILENAME, "a.png");
  EXPECT_TRUE(QFileInfo::exists(root.file("Temp/a@1.png")));
  // The first showing loads the start file a second time: a second state.
  const int loaded = w->state().IMAGE_ARRPOS;
  // Two loads at start mean at least one history position.
  ASSERT_GE(loaded, 1);

  // Undo returns to a stored state of the same 30x20 picture.
  w->UndoBtn->click();
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(30, 20));

  // Save on the Edit tab: the dialog proposes the picture and its filter entry.
  dialogs.chooseFiles({root.file("pics/copy.jpg")});
  w->SaveBtn->click();
  ASSERT_EQ(dialogs.fileCalls().size(), 1u);
  EXPECT_EQ(dialogs.fileCalls()[0].request.caption, "Save Picture or Create New Picture");
  EXPECT_EQ(dialogs.fileCalls()[0].request.proposedName, root.file("pics/a.png"));
  // Entry 5 is the filter for a ".png" picture.
  EXPECT_EQ(dialogs.fileCalls()[0].request.selectedFilter, 5);  // "Png"
  EXPECT_TRUE(QFileInfo::exists(root.file("pics/copy.jpg")));

  // An edit not yet saved is offered for saving at close; OK writes it back.
  QImage edited(30, 20, QImage::Format_ARGB32);
  edited.fill(Qt::blue);
  w->editTab()->Image1->setImage(edited);
  // With NEEDSAVE_FLG set, close asks through a dialog. Accepting it writes the blue edit back to
  // a.png before Temp is emptied.
  w->state().NEEDSAVE_FLG = true;
  dialogs.onExec([](QDialog& d) {
    d.accept();
    return int(QDialog::Accepted);
  });
  w->close();
  EXPECT_EQ(dialogs.execCount(), 1);
  EXPECT_EQ(w->state().MESSAGEWIN_MSG, "Do you want to Save Changes to the File - a.png ?");
  EXPECT_EQ(QImage(root.file("pics/a.png")).pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/a@1.png")));  // Temp emptied after
}

// Starts from a 640x480 picture, so the resize fields show 480 and 640.
TEST_F(MainWindowTest, GeometryButtonsAndPictureMenu) {
  writePicture("pics/p.png", {640, 480}, Qt::red);
  auto w = start({"lumivault", root.file("pics/p.png")});
  EXPECT_EQ(w->editTab()->RSzeHBtn->text(), "480");
  EXPECT_EQ(w->editTab()->RSzeWBtn->text(), "640");
  const int states = w->state().IMAGE_ARRPOS;

  // Resize: the first press opens the fields; typing a height couples the width.
  w->editTab()->ResizeBtn->click();
  EXPECT_TRUE(w->editTab()->RSzeHBtn->isVisible());
  EXPECT_TRUE(w->state().RESIZEON_FLG);
  w->editTab()->RSzeHBtn->clear();
  // With the width tied to the height, typing 300 gives 300 * 640 / 480 = 400.
  QTest::keyClicks(w->editTab()->RSzeHBtn, "300");
  EXPECT_EQ(w->editTab()->RSzeWBtn->text(), "400");
  w->editTab()->ResizeBtn->click();
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(400, 300));
  EXPECT_TRUE(w->state().NEEDSAVE_FLG);
  // The resize marks the picture for saving but adds no history state.
  EXPECT_EQ(w->state().IMAGE_ARRPOS, states);  // no history state for geometry

  // Rotation starts from the picture as loaded (the resize is dropped).
  w->editTab()->RotateBtn->click();
  EXPECT_TRUE(w->editTab()->TrackBar1->isVisible());
  EXPECT_FALSE(w->editTab()->RSzeHBtn->isVisible());
  EXPECT_FALSE(w->state().RESIZEON_FLG);
  w->editTab()->TrackBar1->setValue(90);
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(480, 640));
  EXPECT_EQ(w->editTab()->Label26->text(), "90");

  // Flip mirrors left to right first.
  QImage marked = w->editTab()->Image1->image();
  marked.setPixelColor(0, 0, Qt::blue);
  w->editTab()->Image1->setImage(marked);
  w->editTab()->FlipBtn->click();
  // A blue pixel at (0, 0) ends up at (width - 1, 0) after the flip.
  EXPECT_EQ(w->editTab()->Image1->image().pixelColor(marked.width() - 1, 0), QColor(Qt::blue));
  EXPECT_TRUE(w->editTab()->Switch1->isVisible());

  // Picture menu: view only.
  QMenu* menu = w->contextMenu(ContextMenu::Picture);
  const int height = w->editTab()->Image1->height();
  // Menu entries are used by position: 0 grows the view by 10 pixels, 2 zooms by 0.05, 3 zooms
  // out, 5 stretches and 4 returns to the picture's own size.
  menu->actions()[0]->trigger();  // Increase Picture Size
  EXPECT_EQ(w->editTab()->Image1->height(), height + 10);
  menu->actions()[2]->trigger();  // Zoom In
  EXPECT_DOUBLE_EQ(w->editTab()->Image1->scale(), 1.05);
  // Thirty zoom-outs from 1.05 stop at the lower bound of 0.05.
  for (int i = 0; i < 30; ++i) menu->actions()[3]->trigger();  // Zoom Out, bounded
  EXPECT_NEAR(w->editTab()->Image1->scale(), 0.05, 1e-9);
  menu->actions()[5]->trigger();
  EXPECT_EQ(w->editTab()->Image1->fit(), lv::ui::PictureView::Fit::Stretch);
  menu->actions()[4]->trigger();
  EXPECT_EQ(w->editTab()->Image1->fit(), lv::ui::PictureView::Fit::OwnSize);
  // Cleared so the close at the end of the test opens no save question.
  w->state().NEEDSAVE_FLG = false;  // nothing to ask at the end of the test
}

// Choosing one file on the ThumbNails tab opens its whole folder. Only the two pictures that can
// be read are listed; the text file and the broken JPEG are not.
TEST_F(MainWindowTest, OpenAFolderAsThumbnailsAndDoubleClickIntoTheEditor) {
  writePicture("shots/a.png", {40, 30}, Qt::red);
  writePicture("shots/b.png", {20, 10}, Qt::green);
  ASSERT_TRUE(root.write("shots/notes.txt", "text"));
  ASSERT_TRUE(root.write("shots/broken.jpg", "not a picture"));
  auto w = start();
  w->setActiveTab(MainTab::ThumbNails);
  dialogs.chooseFiles({root.file("shots/a.png")});
  w->TOpenBtn->click();
  auto* model = w->thumbsTab()->thumbnailModel();
  ASSERT_TRUE(lv::test::waitUntil([&] {
    return model->rowCount() == 2 && model->isLoaded(0) && model->isLoaded(1);
  }));
  // The comparison uses sets because the row order of the two pictures is not fixed.
  EXPECT_EQ(QSet<QString>({model->keyAt(0), model->keyAt(1)}),
            QSet<QString>({root.file("shots/a.png"), root.file("shots/b.png")}));
  EXPECT_EQ(w->state().CURRENT_THUMBS, root.file("shots"));
  EXPECT_TRUE(w->SaveBtn->isEnabled());

  const int row = model->rowOf(root.file("shots/b.png"));
  w->thumbsTab()->ListBox7->setCurrentIndex(model->index(row));
  // A double-click switches to Edit and loads the clicked picture, here the 20x10 b.png.
  emit w->thumbsTab()->ListBox7->doubleClicked(model->index(row));
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(20, 10));
  EXPECT_EQ(w->state().CURRENT_PHOTOPATH, root.file("shots/b.png"));
}

// Opening a and then b fills a two-entry history that Previous and Next walk through.
TEST_F(MainWindowTest, OpenOnTheEditTabAndStepThroughTheHistory) {
  writePicture("p/a.png", {11, 11}, Qt::red);
  writePicture("p/b.png", {22, 22}, Qt::green);
  auto w = start();
  for (const char* f : {"p/a.png", "p/b.png"}) {
    dialogs.chooseFiles({root.file(f)});
    w->TOpenBtn->click();
  }
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(22, 22));
  EXPECT_EQ(w->state().SETFOLDER, root.file("p") + "/");
  w->TPrevBtn->click();  // a real load: names follow the pixels
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(11, 11));
  EXPECT_EQ(w->state().CURRENT_PHOTOPATH, root.file("p/a.png"));
  EXPECT_EQ(w->state().PICTFILENAME, "a.png");
  // At the first entry Previous stays where it is.
  w->TPrevBtn->click();  // at the start: stays
  EXPECT_EQ(w->state().CURRENT_PHOTOPATH, root.file("p/a.png"));
  w->TNextBtn->click();
  EXPECT_EQ(w->state().CURRENT_PHOTOPATH, root.file("p/b.png"));
  EXPECT_EQ(w->editTab()->pictureHistory().size(), 2);  // moving never adds to the history
}

// The only header is a music list " M" named "Songs".
TEST_F(MainWindowTest, AddingFilesToAnAlbumChecksTheirKind) {
  seedCatalog({{" M", "Songs", "", ""}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  dialogs.chooseFiles({"/music/a.mp3"});
  // Without a selected header, the add is refused with a message and nothing is added.
  w->organizeTab()->OrgAddBtn->click();  // nothing selected
  EXPECT_EQ(dialogs.messageTexts().last(),
            "You must Select Video Play List, Music to Music Play List or Photo Albums.");
  w->organizeTab()->TreeView1->setCurrentIndex(topLevelItem(w->organizeTab()->TreeView1, 0));
  dialogs.chooseFiles({"/music/a.mp3", "/photos/b.jpg", "/music/c.mp3"});
  // The files are checked in order. The JPEG stops the add with the wrong-kind message, so c.mp3,
  // which comes after it, is not added either.
  w->organizeTab()->OrgAddBtn->click();
  EXPECT_EQ(dialogs.messageTexts().last(), kWrongKindMessage);
  ASSERT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->childCount(), 1);  // the first file only
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->child(0)->data(0, lv::catalog::kRoleKey).toString(),
            "/music/a.mp3");
  // Two rows: the header and a.mp3.
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
}

// The thumbnail model holds a small image, but Save copies the 400x300 file it was made from.
TEST_F(MainWindowTest, SavingAThumbnailWritesThePhotoNotTheThumbnail) {
  writePicture("shots/big.png", {400, 300}, Qt::red);
  auto w = start();
  w->setActiveTab(MainTab::ThumbNails);
  dialogs.chooseFiles({root.file("shots/big.png")});
  w->TOpenBtn->click();
  auto* model = w->thumbsTab()->thumbnailModel();
  ASSERT_TRUE(lv::test::waitUntil([&] { return model->rowCount() == 1 && model->isLoaded(0); }));
  w->thumbsTab()->ListBox7->setCurrentIndex(model->index(0));
  dialogs.chooseFiles({root.file("out/copy.png")});
  QDir().mkpath(root.file("out"));
  w->SaveBtn->click();
  EXPECT_EQ(dialogs.fileCalls().back().request.caption, "Save Photo in ThumbNail to Folder");
  EXPECT_EQ(QImage(root.file("out/copy.png")).size(), QSize(400, 300));

  QImage taken(8, 6, QImage::Format_RGB32);
  taken.fill(Qt::blue);
  // A camera picture is appended after the existing thumbnail and keyed by the name it was given.
  w->AddThumbNailBitmap(taken, "camera-1.jpg");
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->rowOf("camera-1.jpg"), 1);
}

TEST_F(MainWindowTest, DeleteOnTheMediaTabAsksAndRemovesOnlyThatFile) {
  seedCatalog({{" V", "Clips", "", ""},
               {"DV", "a.mp4", "/v/a.mp4", "Clips"},
               {"DV", "b.mp4", "/v/b.mp4", "Clips"}});
  auto w = start();
  w->setActiveTab(MainTab::MultiMedia);
  ASSERT_EQ(topLevelItem(w->mediaTab()->TreeView3, 0)->childCount(), 2);
  w->mediaTab()->TreeView3->setCurrentIndex(topLevelItem(w->mediaTab()->TreeView3, 0)->child(0));
  // No leaves all three rows. Yes then removes only a.mp4, and b.mp4 remains as the list's one
  // child.
  dialogs.answer(lv::ui::Button::No);
  w->DeleteBtn->click();
  EXPECT_EQ(w->catalogTable().rowCount(), 3);
  w->mediaTab()->TreeView3->setCurrentIndex(topLevelItem(w->mediaTab()->TreeView3, 0)->child(0));
  dialogs.answer(lv::ui::Button::Yes);
  w->DeleteBtn->click();
  EXPECT_EQ(dialogs.messageTexts().last(),
            "Do you want to Delete this Video - a.mp4 from Video List - Clips ?");
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
  ASSERT_EQ(topLevelItem(w->mediaTab()->TreeView3, 0)->childCount(), 1);
  EXPECT_EQ(topLevelItem(w->mediaTab()->TreeView3, 0)->child(0)->data(0, lv::catalog::kRoleKey).toString(), "/v/b.mp4");
}

// Each press swaps the side of the edit panel and the button's text. The panel's index in the
// splitter is 0 on the left and 1 on the right.
TEST_F(MainWindowTest, MoveButtonSwapsThePanelSide) {
  auto w = start();
  EXPECT_EQ(w->editTab()->MoveBtn->text(), "Right");
  w->editTab()->MoveBtn->click();
  EXPECT_EQ(w->editTab()->MoveBtn->text(), "Left");
  EXPECT_EQ(w->editTab()->Splitter4->indexOf(w->editTab()->TabControl2), 1);  // panel right of the picture
  w->editTab()->MoveBtn->click();
  EXPECT_EQ(w->editTab()->MoveBtn->text(), "Right");
  EXPECT_EQ(w->editTab()->Splitter4->indexOf(w->editTab()->TabControl2), 0);
}

// A first start provides nine default groups, "Family" first.
TEST_F(MainWindowTest, GroupsDialogAndFavorite) {
  writePicture("p/a.png", {10, 10});
  seedCatalog({{" A", "Trip", "", ""}});
  auto w = start({"lumivault", root.file("p/a.png")});
  ASSERT_EQ(w->organizeTab()->CMBGROUP->count(), 9);  // the defaults, first start
  EXPECT_EQ(w->organizeTab()->CMBGROUP->itemText(0), "Family");

  // Favorite files the current picture once into the current album.
  w->FavoriteBtn->click();
  // The second press adds nothing: header plus one file makes two rows.
  w->FavoriteBtn->click();
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
  ASSERT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->childCount(), 1);

  auto* g = w->organizeTab()->groupDialog();
  w->GroupBtn->click();
  EXPECT_TRUE(g->isVisible());
  // "Family" is now used by the favorite: it cannot be deleted.
  g->Grid1->setCurrentCell(g->Grid1->findItems("Family", Qt::MatchExactly).first()->row(), 1);
  g->DeltBtn->click();
  EXPECT_EQ(dialogs.messageTexts().last(), lv::catalog::kGroupInUseMessage);
  EXPECT_EQ(g->groups().rowCount(), 9);
  // An unused group is deleted after a Yes; the organizer list keeps it until the next save.
  g->Grid1->setCurrentCell(g->Grid1->findItems("Work", Qt::MatchExactly).first()->row(), 1);
  dialogs.answer(lv::ui::Button::Yes);
  g->DeltBtn->click();
  // The dialog's table drops to eight rows, but the organizer's list still shows nine until the
  // next save.
  EXPECT_EQ(g->groups().rowCount(), 8);
  EXPECT_EQ(w->organizeTab()->CMBGROUP->count(), 9);
  // Add and save a new group: the list is read again, in name order.
  g->AddBtn->click();
  g->Edit1->setText("Band");
  g->Edit2->setText("Rehearsals");
  g->SavBtn->click();
  // After the save, eight remaining groups plus "Band" make nine again, with "Band" at index 1.
  ASSERT_EQ(w->organizeTab()->CMBGROUP->count(), 9);
  EXPECT_EQ(w->organizeTab()->CMBGROUP->itemText(1), "Band");
}

// The album picker lists photo albums only, so the video list "Clips" is left out.
TEST_F(MainWindowTest, AlbumOnTheOrganizeTabPicksAPhotoAlbum) {
  seedCatalog({{" A", "Trip", "", ""}, {" V", "Clips", "", ""}, {" A", "Zoo", "", ""}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  EXPECT_EQ(w->FavoriteBtn->text(), "Album");
  QStringList listed;
  dialogs.onExec([&](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    // OK with no row chosen leaves the dialog open.
    d.findChild<QPushButton*>("OKBtn")->click();  // nothing selected: nothing happens
    EXPECT_TRUE(d.isVisible());
    // Row 1 is "Zoo" in the listed order Trip, Zoo.
    list->setCurrentRow(1);
    d.findChild<QPushButton*>("OKBtn")->click();
    return d.result();
  });
  w->FavoriteBtn->click();
  EXPECT_EQ(listed, QStringList({"Trip", "Zoo"}));  // photo albums only
  EXPECT_EQ(w->state().CURR_PHOTOALBUM, "Zoo");
  EXPECT_FALSE(w->state().CANCEL_FLG);
  EXPECT_EQ(w->Label3A->text(), "Zoo");

  dialogs.onExec([](QDialog& d) {
    // Closing without a choice sets CANCEL_FLG and keeps "Zoo" as the current album.
    d.reject();  // closed without a choice
    return d.result();
  });
  w->FavoriteBtn->click();
  EXPECT_TRUE(w->state().CANCEL_FLG);
  EXPECT_EQ(w->state().CURR_PHOTOALBUM, "Zoo");
}

// A photo album and a video list share the name "Trip". The album holds two pictures and the list
// holds one video.
TEST_F(MainWindowTest, OrganizerDeleteAndAlbumPictures) {
  writePicture("p/1.png", {30, 30});
  writePicture("p/2.png", {30, 30});
  seedCatalog({{" A", "Trip", "", ""},
               {" V", "Trip", "", ""},
               {"DA", "1.png", root.file("p/1.png"), "Trip"},
               {"DA", "2.png", root.file("p/2.png"), "Trip"},
               {"DV", "c.mp4", "/v/c.mp4", "Trip"}});
  auto w = start();
  // The album picture list shows the current album's pictures, by path.
  auto* pictures = w->organizeTab()->albumPictureModel();
  // The album picture list follows the current album. Its rows are keyed by file path.
  ASSERT_EQ(pictures->rowCount(), 2);
  EXPECT_EQ(pictures->keyAt(0), root.file("p/1.png"));

  w->setActiveTab(MainTab::Organize);
  TreeRow photoAlbum = topLevelItem(w->organizeTab()->TreeView1, 0);
  // Medium 0 marks the photo album. The video list later shows medium 1.
  ASSERT_EQ(photoAlbum->data(0, lv::catalog::kRoleMedium).toInt(), 0);
  w->organizeTab()->TreeView1->setCurrentIndex(photoAlbum->child(1));
  dialogs.answer(lv::ui::Button::Yes);
  w->DeleteBtn->click();  // one file
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Photo - 2.png from Photo Album Trip ?");
  // Deleting 2.png leaves four rows and one listed picture.
  EXPECT_EQ(w->catalogTable().rowCount(), 4);
  EXPECT_EQ(pictures->rowCount(), 1);

  w->organizeTab()->TreeView1->setCurrentIndex(topLevelItem(w->organizeTab()->TreeView1, 0));
  dialogs.answer(lv::ui::Button::Yes);
  // Deleting the album header also removes 1.png. Only the video list and its video remain: two
  // rows.
  w->DeleteBtn->click();  // the photo album with its files, not the same-named video list
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Photo Album - Trip ?");
  ASSERT_EQ(topLevelItemCount(w->organizeTab()->TreeView1), 1);
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->data(0, lv::catalog::kRoleMedium).toInt(), 1);
  EXPECT_EQ(topLevelItem(w->organizeTab()->TreeView1, 0)->childCount(), 1);
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
}

// WKALBCOUNT numbers new albums: at 3 the new album is "New Photo Album 3", and saving raises the
// counter to 4.
TEST_F(MainWindowTest, OrganizerNewSaveRenameAndDescribeByID) {
  seedCatalog({{" A", "Trip", "", ""}, {"DA", "1.jpg", "/p/1.jpg", "Trip"}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  w->state().WKALBCOUNT = 3;
  EXPECT_FALSE(w->organizeTab()->OrgNewBtn->isEnabled());  // until an item is chosen
  w->organizeTab()->TreeView1->setCurrentIndex(topLevelItem(w->organizeTab()->TreeView1, 0));
  w->organizeTab()->TreeView1Click();
  w->organizeTab()->OrgNewBtn->click();
  EXPECT_EQ(w->organizeTab()->Edit8->text(), "New Photo Album 3");
  EXPECT_EQ(w->organizeTab()->Memo2->toPlainText(), "Enter New Photo Album 3 Comments Here");
  w->organizeTab()->OrgSavBtn->click();
  EXPECT_EQ(w->state().WKALBCOUNT, 4);
  EXPECT_EQ(w->catalogTable().rowCount(), 3);
  // The new album appears in the thumbnails' favorites list next to "Trip".
  EXPECT_EQ(w->thumbsTab()->CMBFAVORITES->count(), 2);

  // Describe and rename the first album: its row changes, no row is added,
  // and its file follows the new name. " - " in texts survives.
  auto itemByKey = [&](const QString& key) {
    return lv::test::topLevelItemWith(w->organizeTab()->TreeView1, lv::catalog::kRoleKey, key);
  };
  TreeRow trip = itemByKey("Trip");
  ASSERT_TRUE(trip.isValid());
  w->organizeTab()->TreeView1->setCurrentIndex(trip);
  w->organizeTab()->TreeView1Click();
  EXPECT_EQ(w->state().CURR_TYPE, " A");
  w->organizeTab()->Edit8->setText("Paris - day 1");
  w->organizeTab()->Edit9->setText("Louvre - and more");
  // Saving an existing header changes its row in place, so the count stays three. The file under
  // it now links to the new name.
  w->organizeTab()->OrgSavBtn->click();
  EXPECT_EQ(w->catalogTable().rowCount(), 3);
  TreeRow paris = itemByKey("Paris - day 1");
  ASSERT_TRUE(paris.isValid());
  ASSERT_EQ(paris->childCount(), 1);

  // A file row is saved by its ID.
  w->organizeTab()->TreeView1->setCurrentIndex(paris->child(0));
  w->organizeTab()->TreeView1Click();
  EXPECT_EQ(w->state().CURR_TYPE, "DA");
  EXPECT_EQ(w->organizeTab()->Edit10->text(), "/p/1.jpg");
  w->organizeTab()->Edit9->setText("At the river - evening");
  w->organizeTab()->OrgSavBtn->click();
  EXPECT_EQ(w->catalogTable().rowCount(), 3);
  lv::dataset::View v(w->catalogTable());
  // The file row is found by its kind and path. Its description and LinkName must hold the edited
  // texts.
  ASSERT_TRUE(v.locate("RecordType;Path", {"DA", "/p/1.jpg"}));
  EXPECT_EQ(v.text("Description"), "At the river - evening");
  EXPECT_EQ(v.text("LinkName"), "Paris - day 1");
}

TEST_F(MainWindowTest, EffectCategoriesAndTransitionListsAreFilledAtStart) {
  auto w = start();
  const QStringList categories = lv::imaging::effects::categories();
  ASSERT_EQ(w->editTab()->ListBox1->count(), categories.size());
  // Category entries are shown with two leading spaces.
  EXPECT_EQ(w->editTab()->ListBox1->item(0)->text(), "  " + categories.first());
  const QStringList transitions = lv::imaging::effects::effectNames("Transition");
  // Both transition lists hold every transition, with the first one selected.
  for (QListWidget* list : {w->slideShowTab()->ListBox4, w->mediaTab()->ListBox12}) {
    ASSERT_EQ(list->count(), transitions.size());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->text(), transitions.first());
  }
}

// "Delete All" asks through the message window. Rejecting keeps both rows and clears CANCEL_FLG
// again, while accepting empties the catalog and the tree.
TEST_F(MainWindowTest, DeleteAllAsksThroughTheMessageWindow) {
  seedCatalog({{" A", "Trip", "", ""}, {"DA", "1.jpg", "/p/1.jpg", "Trip"}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  QAction* deleteAll = menuAction(w->contextMenu(ContextMenu::Organizer), "Delete All");
  ASSERT_NE(deleteAll, nullptr);
  dialogs.onExec([](QDialog& d) {
    d.reject();
    return d.result();
  });
  deleteAll->trigger();
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
  EXPECT_FALSE(w->state().CANCEL_FLG);  // reset after the cancel
  EXPECT_EQ(w->state().MESSAGEWIN_MSG, "Do You Want to Delete All Favorite Records ?");
  dialogs.onExec([](QDialog& d) {
    d.accept();
    return d.result();
  });
  deleteAll->trigger();
  EXPECT_EQ(w->catalogTable().rowCount(), 0);
  EXPECT_EQ(topLevelItemCount(w->organizeTab()->TreeView1), 0);
}
