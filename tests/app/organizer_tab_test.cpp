// The "Organize" tab driven as a user would: double clicks, the tree's menu,
// keys, the icon picker, adding many files, and what the trees keep.
#include "tests/app/main_window_fixture.h"

#include "browse/thumbnail_model.h"
#include "catalog/catalog_trees.h"
#include "platform/ui/picture_view.h"
#include "tests/support/wait.h"
#include "tests/support/tree_rows.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

using namespace lv::test;
using lv::catalog::kRoleId;
using lv::catalog::kRoleKey;

namespace {

class OrganizerTabTest : public MainWindowTest {
 protected:
  // Finds the top-level row whose kRoleKey data equals `name`; album headers are keyed by their
  // album name.
  TreeRow header(TLumivault1& w, const QString& name) {
    return lv::test::topLevelItemWith(w.organizeTab()->TreeView1, kRoleKey, name);
  }
  // Setting the current index alone does not run the tab's click handling, so TreeView1Click is
  // called to load the row into the edit fields.
  void select(TLumivault1& w, TreeRow item) {
    w.organizeTab()->TreeView1->setCurrentIndex(item);
    w.organizeTab()->TreeView1Click();
  }
  // Sends both the press and the release, so handlers that react to either one see the key.
  void key(QWidget* target, Qt::Key k) {
    QTest::keyPress(target, k);
    QTest::keyRelease(target, k);
  }
  // Counts catalog rows of one RecordType through a fresh filtered View. The count is independent
  // of the tab's own view and its current position.
  int rowsOf(TLumivault1& w, const QString& kind) {
    lv::dataset::View v(w.catalogTable());
    v.setFilter(lv::dataset::filterText({{"RecordType", kind}}));
    return v.recordCount();
  }
};

// Seeds two albums: " A" headers with "DA" picture rows and " V" with "DV" clip rows. It then
// checks where a double click on each kind of row leads.
TEST_F(OrganizerTabTest, DoubleClicksOpenPicturesAndPlayLists) {
  writePicture("p/1.png", {40, 30}, Qt::red);
  writePicture("p/2.png", {20, 10}, Qt::blue);
  QDir().mkpath(root.file("v"));
  // An empty file is enough, since only the file's existence is checked.
  QFile clip(root.file("v/clip.mp4"));  // any existing file stands for a clip here
  ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
  clip.close();
  // Each seeded row gives record type, name, path and owning album; header rows leave path and
  // owner empty.
  seedCatalog({{" A", "Trip", "", ""},
               {" V", "Clips", "", ""},
               {"DA", "1.png", root.file("p/1.png"), "Trip"},
               {"DA", "2.png", root.file("p/2.png"), "Trip"},
               {"DV", "clip.mp4", root.file("v/clip.mp4"), "Clips"},
               {"DV", "gone.mp4", root.file("v/gone.mp4"), "Clips"}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  const auto& s = w->state();

  // A header: its album becomes current, its pictures listed, uploads offered.
  TreeRow trip = header(*w, "Trip");
  w->organizeTab()->TreeView1->setCurrentIndex(trip);
  // Calling the double-click handler after setting the index stands in for a mouse double click on
  // that row.
  w->organizeTab()->TreeView1DblClick();
  EXPECT_EQ(s.CURR_PHOTOALBUM, "Trip");
  ASSERT_EQ(w->organizeTab()->albumPictureModel()->rowCount(), 2);
  // Each entry is captioned with the row's name and description.
  EXPECT_EQ(w->organizeTab()->albumPictureModel()->index(1, 0).data().toString(), "2.png - d");
  // Opening an album shows the upload button; opening a picture below hides it again.
  EXPECT_TRUE(lv::app::toolButtonShown(w->TUpldGoogBtn));
  EXPECT_EQ(w->activeTab(), MainTab::Organize);

  // A picture: opened in the editor.
  w->organizeTab()->TreeView1->setCurrentIndex(trip->child(0));
  w->organizeTab()->TreeView1DblClick();
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  EXPECT_EQ(s.CURRENT_PATH, root.file("p/1.png"));
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(40, 30));
  EXPECT_FALSE(lv::app::toolButtonShown(w->TUpldGoogBtn));

  // The album picture list: the previous picture becomes the held one.
  w->setActiveTab(MainTab::Organize);
  // Row 1 of the album list is 2.png. Opening it moves the previous current picture, 1.png, into
  // HLDPATH and into Image3.
  w->organizeTab()->ListBox5->setCurrentIndex(w->organizeTab()->albumPictureModel()->index(1, 0));
  w->organizeTab()->ListBox5DblClick();
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  EXPECT_EQ(s.CURRENT_PATH, root.file("p/2.png"));
  EXPECT_EQ(s.HLDPATH, root.file("p/1.png"));
  EXPECT_EQ(w->editTab()->Image1->image().pixelColor(0, 0), QColor(Qt::blue));
  // 40 x 30 is the size of 1.png, so Image3 now shows the held picture.
  EXPECT_EQ(w->editTab()->Image3->image().size(), QSize(40, 30));

  // Enter in the tree works like a double click.
  w->setActiveTab(MainTab::Organize);
  w->organizeTab()->TreeView1->setCurrentIndex(header(*w, "Trip")->child(0));
  key(w->organizeTab()->TreeView1, Qt::Key_Return);
  EXPECT_EQ(s.CURRENT_PATH, root.file("p/1.png"));

  // A play-list file goes to the media tab when it exists, and nowhere when not.
  w->setActiveTab(MainTab::Organize);
  TreeRow clips = header(*w, "Clips");
  // gone.mp4 was never written, so the double click leaves the Organize tab active.
  w->organizeTab()->TreeView1->setCurrentIndex(clips->child(1));  // gone.mp4
  w->organizeTab()->TreeView1DblClick();
  EXPECT_EQ(w->activeTab(), MainTab::Organize);
  w->organizeTab()->TreeView1->setCurrentIndex(clips->child(0));
  w->organizeTab()->TreeView1DblClick();
  EXPECT_EQ(w->activeTab(), MainTab::MultiMedia);
  EXPECT_EQ(s.CURRENT_PATH, root.file("v/clip.mp4"));
}

// Checks that "View Photo" and "Edit Description" act on the selected row. It also checks that
// each sort reorders the catalog view while the tree's listing stays as it was.
TEST_F(OrganizerTabTest, MenuViewPhotoEditDescriptionAndSorts) {
  writePicture("p/b.png", {12, 8});
  // a.png's path is p/z.png and only b.png exists on disk. Name order (a, b, c) therefore differs
  // from path order (b, c, z), which lets the name and location sorts give different results.
  seedCatalog({{" A", "Trip", "", ""},
               {"DA", "c.png", root.file("p/c.png"), "Trip"},
               {"DA", "b.png", root.file("p/b.png"), "Trip"},
               {"DA", "a.png", root.file("p/z.png"), "Trip"}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  QMenu* menu = w->contextMenu(lv::app::ContextMenu::Organizer);
  // Path order is p/b.png, p/c.png, p/z.png, so child 0 is b.png.
  select(*w, header(*w, "Trip")->child(0));  // b.png: children are in path order
  ASSERT_EQ(w->organizeTab()->Edit10->text(), root.file("p/b.png"));
  menuAction(menu, "View Photo")->trigger();
  EXPECT_EQ(w->activeTab(), MainTab::Edit);
  EXPECT_EQ(w->state().CURRENT_PATH, root.file("p/b.png"));
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(12, 8));

  w->setActiveTab(MainTab::Organize);
  // Focus can only move to Edit9 inside the active window, so the window is activated and awaited
  // first.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  menuAction(menu, "Edit Description")->trigger();
  // Polls for up to 2000 ms, since the focus change arrives through events.
  EXPECT_TRUE(waitUntil([&] { return w->organizeTab()->Edit9->hasFocus(); }, 2000));

  // The sorts set the catalog's own order; the tree keeps its listing.
  auto childTexts = [&] {
    QStringList out;
    for (int i = 0; i < header(*w, "Trip")->childCount(); ++i) out << header(*w, "Trip")->child(i)->text(0);
    return out;
  };
  const QStringList before = childTexts();
  auto& v = w->catalogTable().view();
  // Gives the file rows the groups Work, Family and Holiday. Sorting by group then yields Family
  // (b), Holiday (a), Work (c), with the group-less Trip header first.
  for (const auto& [name, group] : {std::pair{"c.png", "Work"}, {"b.png", "Family"}, {"a.png", "Holiday"}}) {
    ASSERT_TRUE(v.locate("Name", {QString(name)}));
    v.edit();
    v.setValue("Type", group);
    ASSERT_TRUE(v.post());
  }
  // The Trip header row lives in the same table, so it shows up in each ordering. Date Added gives
  // the seeding order: Trip, c, b, a.
  const std::pair<const char*, QStringList> sorts[] = {
      {"Sort by Name", {"Trip", "a.png", "b.png", "c.png"}},
      {"Sort by Location", {"Trip", "b.png", "c.png", "a.png"}},  // the album's empty path first
      {"Sort by Date Added", {"Trip", "c.png", "b.png", "a.png"}},
      {"Sort by File Type", {"Trip", "b.png", "a.png", "c.png"}},  // by group name
  };
  for (const auto& [entry, expected] : sorts) {
    menuAction(menu, entry)->trigger();
    QStringList names;
    // Reads the names by walking the window's shared catalog view from first to eof.
    for (v.first(); !v.eof(); v.next()) names << v.text("Name");
    EXPECT_EQ(names, expected) << entry;
  }
  // The tree's children keep the order read before any sort.
  EXPECT_EQ(childTexts(), before);
}

// A double click on Edit10 opens a single-file picture dialog and copies the chosen path into the
// field. A cancelled dialog keeps the text, and saving stores it as the album's Path.
TEST_F(OrganizerTabTest, IconPickerAndMediumButtons) {
  writePicture("icons/star.png", {16, 16});
  seedCatalog({{" A", "Trip", "", ""}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  select(*w, header(*w, "Trip"));
  // Scripts the answer that the next file dialog returns.
  dialogs.chooseFiles({root.file("icons/star.png")});
  QTest::mouseDClick(w->organizeTab()->Edit10, Qt::LeftButton);
  EXPECT_EQ(w->organizeTab()->Edit10->text(), root.file("icons/star.png"));
  // fileCalls() records each dialog request, so this also shows the double click opened exactly
  // one dialog.
  ASSERT_EQ(dialogs.fileCalls().size(), 1u);
  EXPECT_EQ(dialogs.fileCalls()[0].request.filters, lv::app::ToQtNameFilters(lv::app::kPictureFilter));
  EXPECT_FALSE(dialogs.fileCalls()[0].multiple);
  // Cancelled: the field keeps its text. Saved: the album shows the icon path.
  QTest::mouseDClick(w->organizeTab()->Edit10, Qt::LeftButton);  // no answer scripted: cancels
  EXPECT_EQ(w->organizeTab()->Edit10->text(), root.file("icons/star.png"));
  w->organizeTab()->OrgSavBtn->click();
  lv::dataset::View v(w->catalogTable());
  // The album row is found by its record type and name together.
  ASSERT_TRUE(v.locate("RecordType;Name", {" A", "Trip"}));
  EXPECT_EQ(v.text("Path"), root.file("icons/star.png"));

  // The medium buttons choose the kind of file row.
  for (auto [button, kind] : {std::pair{w->organizeTab()->RDVIDEO, "DV"}, {w->organizeTab()->RDMUSIC, "DM"}, {w->organizeTab()->RDALBUM, "DA"}}) {
    button->click();
    EXPECT_EQ(w->state().CURR_TYPE, kind);
  }
}

// The Delete key asks first. "No" keeps all three rows, while "Yes" removes only the selected
// file, keeping the album header and the other file.
TEST_F(OrganizerTabTest, DeleteKeyAsksAndRemovesOnlyThatFile) {
  seedCatalog({{" A", "Trip", "", ""},
               {"DA", "1.jpg", "/p/1.jpg", "Trip"},
               {"DA", "2.jpg", "/p/2.jpg", "Trip"}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  select(*w, header(*w, "Trip")->child(1));
  // The scripted button is what the next question dialog returns.
  dialogs.answer(lv::ui::Button::No);
  key(w->organizeTab()->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(w->catalogTable().rowCount(), 3);
  dialogs.answer(lv::ui::Button::Yes);
  key(w->organizeTab()->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Photo - 2.jpg from Photo Album Trip ?");
  EXPECT_EQ(w->catalogTable().rowCount(), 2);
  EXPECT_EQ(rowsOf(*w, " A"), 1);
  ASSERT_EQ(header(*w, "Trip")->childCount(), 1);
  // The remaining child is identified by its path key, which is 1.jpg's.
  EXPECT_EQ(header(*w, "Trip")->child(0)->data(0, kRoleKey).toString(), "/p/1.jpg");
}

// With 80 albums the tree scrolls. Saving and adding files must keep the same current album and
// the same scroll offset.
TEST_F(OrganizerTabTest, TreesKeepSelectionAndScrollAfterChanges) {
  QStringList names;
  // Zero-padding to two digits makes name order match number order, so "Album 09" sorts before
  // "Album 10".
  for (int i = 0; i < 80; ++i) names << QString("Album %1").arg(i, 2, 10, QChar('0'));
  {
    // The catalog is written straight to its file before the window starts, all 80 rows inside one
    // bulk commit. The table is gone when the block ends, before start().
    lv::app::ensureWorkingFolders(root.path());
    lv::dataset::Table t(lv::catalog::catalogSchema());
    ASSERT_TRUE(t.open(root.file("Favorites/Favorites.cds")));
    auto bulk = t.bulk();
    for (const QString& n : names) {
      t.view().append();
      t.view().setValue("RecordType", " A");
      t.view().setValue("Name", n);
      ASSERT_TRUE(t.view().post());
    }
    ASSERT_TRUE(bulk.commit());
  }
  auto w = start();
  // A 500-pixel-high window leaves "Album 60" below the first screen of the tree.
  w->resize(900, 500);
  w->setActiveTab(MainTab::Organize);
  TreeRow chosen = header(*w, "Album 60");
  w->organizeTab()->TreeView1->scrollTo(chosen);
  select(*w, chosen);
  const int scroll = w->organizeTab()->TreeView1->verticalScrollBar()->value();
  // A positive offset shows the precondition holds: the chosen row needed scrolling to reach.
  ASSERT_GT(scroll, 0);
  // The id is kept so the current row can be compared after the tree is rebuilt, rather than the
  // row itself.
  const QVariant id = chosen->data(0, kRoleId);

  // Describe and save: the same album stays selected and in view.
  w->organizeTab()->Edit9->setText("Beach days");
  w->organizeTab()->OrgSavBtn->click();
  ASSERT_TRUE(currentItem(w->organizeTab()->TreeView1).isValid());
  EXPECT_EQ(currentItem(w->organizeTab()->TreeView1)->data(0, kRoleId), id);
  EXPECT_EQ(w->organizeTab()->TreeView1->verticalScrollBar()->value(), scroll);
  EXPECT_EQ(w->state().CURR_PHOTOALBUM, "Album 60");

  // Adding files keeps it too, and the files land in that album.
  dialogs.chooseFiles({"/p/x.jpg", "/p/y.jpg"});
  // The two scripted files are added to the current album, which becomes the row's two children.
  w->TOpenBtnClick();
  EXPECT_EQ(currentItem(w->organizeTab()->TreeView1)->data(0, kRoleId), id);
  EXPECT_EQ(currentItem(w->organizeTab()->TreeView1)->childCount(), 2);
  EXPECT_EQ(w->organizeTab()->TreeView1->verticalScrollBar()->value(), scroll);
}

// Large adds run behind the "AlbumAddProgress" dialog. A cancel keeps only whole steps of 250
// rows, and a file of the wrong kind stops the add early.
TEST_F(OrganizerTabTest, ManyFilesAreAddedInStepsAndCanBeCancelled) {
  seedCatalog({{" A", "Trip", "", ""}, {" M", "Songs", "", ""}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  auto files = [](const QString& stem, int n, const QString& ext) {
    QStringList out;
    // For example, files("a", 600, "jpg") gives /p/a0000.jpg through /p/a0599.jpg.
    for (int i = 0; i < n; ++i) out << QString("/p/%1%2.%3").arg(stem).arg(i, 4, 10, QChar('0')).arg(ext);
    return out;
  };
  // The QPointer turns null once the dialog is deleted, which is what `gone` waits for.
  auto progress = [&] { return QPointer<QProgressDialog>(w->findChild<QProgressDialog*>("AlbumAddProgress")); };
  // The dialog goes away (later) when the add ends.
  auto gone = [](QPointer<QProgressDialog>& p) {
    return waitUntil(
        [&] {
          // Objects passed to deleteLater are only destroyed when DeferredDelete events are
          // delivered, so each poll sends them first.
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return !p;
        },
        20000);
  };

  // All of them, behind a progress dialog that goes away at the end.
  select(*w, header(*w, "Trip"));
  dialogs.chooseFiles(files("a", 600, "jpg"));
  w->TOpenBtnClick();
  QPointer<QProgressDialog> p = progress();
  ASSERT_TRUE(p);
  // The dialog's maximum is the number of chosen files.
  EXPECT_EQ(p->maximum(), 600);
  ASSERT_TRUE(gone(p));
  EXPECT_EQ(rowsOf(*w, "DA"), 600);
  EXPECT_EQ(header(*w, "Trip")->childCount(), 600);

  // Cancelled part-way: what was added stays, in whole steps, nothing more.
  dialogs.chooseFiles(files("b", 3000, "jpg"));
  w->TOpenBtnClick();
  p = progress();
  ASSERT_TRUE(p);
  // Waits until at least one step is reported before cancelling, so some rows are surely added.
  ASSERT_TRUE(waitUntil([&] { return p && p->value() > 0; }, 20000));
  const int shown = p->value();
  QPushButton* cancel = p->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(gone(p));
  const int added = rowsOf(*w, "DA") - 600;
  // The dialog's last value matches the rows added, so it counts rows that were kept.
  EXPECT_EQ(added, shown);
  EXPECT_GT(added, 0);
  EXPECT_LT(added, 3000);
  // Only whole steps stay, for example 250, 500 or 750 of the 3000 files.
  EXPECT_EQ(added % 250, 0);

  // A file of the wrong kind stops the add where it stands, with the refusal.
  select(*w, header(*w, "Songs"));
  QStringList songs = files("s", 400, "mp3");
  // Swaps entry 300 for a picture while the Songs album is current. Rows 0 to 299 are kept, which
  // is 300 rows and not a whole step, followed by the refusal message.
  songs[300] = "/p/picture.jpg";
  dialogs.chooseFiles(songs);
  w->TOpenBtnClick();
  p = progress();
  ASSERT_TRUE(p);
  ASSERT_TRUE(gone(p));
  EXPECT_EQ(rowsOf(*w, "DM"), 300);
  ASSERT_FALSE(dialogs.messageTexts().isEmpty());
  EXPECT_EQ(dialogs.messageTexts().last(), lv::app::kWrongKindMessage);
}

}  // namespace

namespace {

// With no group chosen, both buttons pick a group themselves. With the six or more default groups
// they pick "Vacation"; with only two groups, Save picks "Band", the first.
TEST_F(OrganizerTabTest, NewAndSaveChooseTheSixthGroupOrTheFirst) {
  seedCatalog({{" A", "Trip", "", ""}});
  auto w = start();
  w->setActiveTab(MainTab::Organize);
  select(*w, header(*w, "Trip"));
  // Index -1 clears the choice, so the button has to pick a group itself.
  w->organizeTab()->CMBGROUP->setCurrentIndex(-1);
  w->organizeTab()->OrgNewBtn->click();
  EXPECT_EQ(w->organizeTab()->CMBGROUP->currentText(), "Vacation");  // the sixth of the defaults
  // Fewer groups than six: the first.
  w->organizeTab()->CMBGROUP->clear();
  w->organizeTab()->CMBGROUP->addItems({"Band", "Club"});
  w->organizeTab()->CMBGROUP->setCurrentIndex(-1);
  w->organizeTab()->OrgSavBtn->click();
  lv::dataset::View v(w->catalogTable());
  // "New Photo Album 1" is the name the New button gave the album.
  ASSERT_TRUE(v.locate("RecordType;Name", {" A", "New Photo Album 1"}));
  EXPECT_EQ(v.text("Type"), "Band");
}

}  // namespace
