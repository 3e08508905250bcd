// The "Slide Show" tab built alone on a stand-in for the main window: shows
// are named, saved, filled, chosen, narrowed and widened, and deleted through
// the tab's controls, and what lands in the table files is checked.
#include "slideshow/slideshow_tab.h"

#include "catalog/catalog_schema.h"
#include "catalog/catalog_trees.h"
#include "platform/imaging/effects/effect_registry.h"
#include "slideshow/colour_picker.h"
#include "slideshow/flat_player.h"
#include "slideshow/solid_player.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace lv;
using slideshow::TabSlideShow;

namespace {

// A sound that never plays (the players here are opened, not listened to).
class SilentSound : public slideshow::SoundPort {
 public:
  // Both actions do nothing and both state queries answer false, so a player given this sound
  // never sees a track playing or ending.
  void play(const QString&) override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  bool ended() const override { return false; }
};

// Each test gets a fresh temporary root from RootTest, scripted dialog answers, a frame whose
// tables live under that root, and the tab built on that frame.
class SlideShowTab : public lv::test::RootTest {
 protected:
  // Members are built in declaration order, so frame is already open on the root when tab receives
  // it; makeSound is replaced so every player the tab opens gets a SilentSound.
  SlideShowTab() : frame(root.path()), tab(frame) {
    tab.makeSound = [] { return std::make_unique<SilentSound>(); };
  }
  // The destructor body runs before the members are destroyed, so a player a test left open is
  // closed while tab and frame still exist.
  ~SlideShowTab() override {
    if (QWidget* p = tab.player()) p->close();
  }

  // Names and saves a new show with the panel as it stands.
  void saveShow(const QString& name, const QString& description = "About it") {
    // The button reads "New Show" only while the selector is showing; clicking it switches to the
    // name edits, so checking first keeps a second saveShow from toggling back to choosing.
    if (tab.SSNewBtn->text() == "New Show") tab.SSNewBtnClick();
    tab.Edit11->setText(name);
    tab.Edit12->setText(description);
    tab.Edit11Exit();
    tab.SaveBtnClick();
    // What the main window's FillSlideShowLists puts into the selector
    // (read here without touching the header cursor's filter).
    QStringList names;
    // The names come from the header rows in row order, which is save order; tests that pick a
    // show look it up with findText or by that order.
    dataset::Table& headers = frame.slideShowHeaderTable();
    for (int i = 0; i < headers.rowCount(); ++i) names << headers.rowAt(i).value("Name").toString();
    tab.setSlideShowNames(names);
  }
  // Writes a 40 by 30 solid red picture under the root and returns its path; it is used where the
  // pixels must exist (the Image4 preview, the player), while paths only passed to openFiles are
  // stored without the file being there.
  QString picture(const QString& name) {
    const QString path = root.file(name);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // Selects the tree item of a show (by name) or of a file (by path), like a click.
  QTreeWidgetItem* click(const QString& key) {
    // Walks every item of TreeView2, shows and files alike, comparing the key kept under
    // catalog::kRoleKey: a show's item holds its name, a file's item its path; the first match is
    // made current and selected before TreeView2Click runs.
    for (QTreeWidgetItemIterator it(tab.TreeView2); *it; ++it)
      if ((*it)->data(0, catalog::kRoleKey).toString() == key) {
        tab.TreeView2->setCurrentItem(*it);
        (*it)->setSelected(true);
        tab.TreeView2Click();
        return *it;
      }
    // ADD_FAILURE marks the test failed but lets it go on, and callers then get nullptr.
    ADD_FAILURE() << "no tree item " << key.toStdString();
    return nullptr;
  }
  // Only top-level items are read, and those are the shows, in tree order.
  QStringList treeShows() const {
    QStringList names;
    for (int i = 0; i < tab.TreeView2->topLevelItemCount(); ++i)
      names << tab.TreeView2->topLevelItem(i)->data(0, catalog::kRoleKey).toString();
    return names;
  }
  // Reads one show's picture and sound rows back from the files named by the current slide show
  // and audio settings, so checks see what reached the files rather than what the tree shows.
  slideshow::ShowRows filesOf(const QString& show) {
    const auto& s = frame.state();
    return slideshow::readShowFiles(s.folderFile("SlideShow", s.CURRENT_SLIDESHOWFILE),
                                    s.folderFile("SlideShow", s.CURRENT_SLIDESHOWAUDFILE), show);
  }

  // Answers queued with answer() are consumed by the tab's message boxes, whose texts are
  // collected for messageTexts().
  lv::test::ScriptedDialogs dialogs;
  lv::test::FakeFrame frame;
  TabSlideShow tab;
};

// At the start, the transition list holds every registered transition name with the first one
// current, and 2-D and the first screen size are checked.
TEST_F(SlideShowTab, ControlsStartAsTheyShould) {
  const QStringList transitions = imaging::effects::effectNames("Transition");
  ASSERT_EQ(tab.ListBox4->count(), transitions.size());
  EXPECT_EQ(tab.ListBox4->currentItem()->text(), transitions.first());
  // The 21 entries include " 3 Seconds" at 0, " 5 Seconds" as the default, "10 Seconds" at 7, "20
  // Seconds" at 17, "30 Seconds" at 19 and a single space at 20; one-digit counts carry a leading
  // space.
  ASSERT_EQ(tab.CMBTIME->count(), 21);
  EXPECT_EQ(tab.CMBTIME->currentText(), " 5 Seconds");
  EXPECT_EQ(tab.CMBTIME->itemText(17), "20 Seconds");
  EXPECT_EQ(tab.CMBTIME->itemText(20), " ");
  EXPECT_TRUE(tab.RDSSSIZE0->isChecked());
  EXPECT_TRUE(tab.RD2D->isChecked());
  EXPECT_EQ(tab.SSStopBtn->text(), "All");
  EXPECT_EQ(tab.SSNewBtn->text(), "New Show");
  EXPECT_EQ(tab.Edit11->maxLength(), 50);
  QStringList menu;
  for (QAction* a : tab.PopupMenu2->actions()) menu << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(menu, QStringList({"New Slide Show", "Delete File from Show", "Delete All", "-", "Sort by Name",
                               "Sort by Location", "Sort by Date Added", "Sort by File Type"}));
  // Leaving one entry after the second call shows that setSlideShowNames clears the selector
  // before filling it.
  tab.setSlideShowNames({"Winter", "Autumn"});
  tab.setSlideShowNames({"Summer"});  // a new list replaces the old one
  ASSERT_EQ(tab.CMBSLS->count(), 1);
  EXPECT_FALSE(tab.hasTreeItems());
  EXPECT_FALSE(tab.takes(core::ToolAction::Open));  // no show to add files to yet
  tab.shown();
  EXPECT_EQ(tab.Panel1->width(), 350);
}

TEST_F(SlideShowTab, NewShowTogglesBetweenChoosingAndNaming) {
  tab.show();
  tab.SSNewBtnClick();
  EXPECT_TRUE(tab.CMBSLS->isHidden());
  EXPECT_FALSE(tab.Edit11->isHidden());
  EXPECT_EQ(tab.SSNewBtn->text(), "Old Show");
  EXPECT_EQ(tab.Edit11->text(), "New Slide Show");
  EXPECT_EQ(tab.Edit12->text(), "New Slide Show Description");
  tab.SSNewBtnClick();
  EXPECT_FALSE(tab.CMBSLS->isHidden());
  EXPECT_TRUE(tab.Edit11->isHidden());
  EXPECT_EQ(tab.SSNewBtn->text(), "New Show");
}

// The 3-D choice, screen size and frame settings go into the header row on save; choosing the show
// in CMBSLS copies them back onto the panel and into the frame's state.
TEST_F(SlideShowTab, HeaderStoresTheCodesAndChoosingTheShowSetsThemAgain) {
  tab.RDCYLNDR->click();
  tab.RDSSSIZE2->setChecked(true);
  tab.RDINNCLR->setChecked(true);
  EXPECT_TRUE(tab.RDINNCLR->isHidden());  // a 3-D show has no frames
  tab.SSINNSPINF->setValue(3);
  saveShow("Trip");
  dataset::Table& headers = frame.slideShowHeaderTable();
  ASSERT_EQ(headers.rowCount(), 1);
  const dataset::RowRef row = headers.rowAt(0);
  EXPECT_EQ(row.value("Name").toString(), "Trip");
  // The checked cylinder button is stored as GeomDisp 4, and RDSSSIZE2 as PcntScreen 2.
  EXPECT_EQ(row.value("GeomDisp").toInt(), 4);
  EXPECT_EQ(row.value("PcntScreen").toInt(), 2);
  EXPECT_EQ(row.value("BackColor").toLongLong(), 4278190080LL);
  EXPECT_EQ(row.value("InnFrmClr").toLongLong(), -7722014LL);
  EXPECT_EQ(row.value("InnFrmSiz").toInt(), 3);
  EXPECT_EQ(row.value("IconPath").toString(), "");
  // Saving also has the frame refill its show lists, which shows up in frame.calls.
  EXPECT_TRUE(frame.calls.contains("FillSlideShowLists"));

  // The panel changes; choosing "Trip" puts it back as stored.
  tab.RD2D->setChecked(true);
  tab.RDSSSIZE0->setChecked(true);
  tab.SSINNSPINF->setValue(0);
  // The inner frame colour in state is changed first, so the check after choosing proves it came
  // back from the stored row.
  frame.state().INNERFRAM_CLR = 0xFF000000;
  // "Trip" is put at index 1, so setCurrentIndex(1) changes the selection and loads its row.
  tab.setSlideShowNames({"Other", "Trip"});
  tab.CMBSLS->setCurrentIndex(1);
  EXPECT_TRUE(tab.RDCYLNDR->isChecked());
  EXPECT_TRUE(tab.RDSSSIZE2->isChecked());
  EXPECT_EQ(tab.SSINNSPINF->value(), 3);
  EXPECT_EQ(frame.state().INNERFRAM_CLR, 0xFF8A2BE2u);
  EXPECT_EQ(frame.state().CURRENT_SLIDESHOW, "Trip");
  EXPECT_EQ(tab.Edit12->text(), "About it");
  EXPECT_TRUE(tab.RDINNCLR->isHidden());

  // The colour picker paints the colour chosen by the radio buttons.
  tab.RDOUTCLR->setChecked(true);
  tab.ColorPicker1->setColor(0xFF123456);
  tab.ColorPicker1Click();
  EXPECT_EQ(frame.state().OUTERFRAM_CLR, 0xFF123456u);
  EXPECT_EQ(frame.state().BACKGRND_CLR, 0xFF000000u);
}

// A name of only spaces is refused like an empty one: the one queued Ok answers the warning, and
// neither a header row nor a tree item appears.
TEST_F(SlideShowTab, AnEmptyNameOnlyWarns) {
  tab.SSNewBtnClick();
  tab.Edit11->setText("   ");
  dialogs.answer(ui::Button::Ok);
  tab.SaveBtnClick();
  EXPECT_EQ(dialogs.messageTexts(), QStringList{"You must Enter a Slide Show Name and Description before saving."});
  EXPECT_EQ(frame.slideShowHeaderTable().rowCount(), 0);
  EXPECT_FALSE(tab.hasTreeItems());
}

// The extension, whatever its case, picks the table: mp3, wav and rmi rows go to the sound table,
// jpg and mp4 rows to the picture table, and Type holds the extension in lower case.
TEST_F(SlideShowTab, FilesGoToTheTableTheirTypeNames) {
  saveShow("Trip");
  EXPECT_TRUE(tab.takes(core::ToolAction::Open));
  struct Case {
    const char* file;
    bool sound;
    const char* type;
  };
  const Case cases[] = {{"a.jpg", false, "jpg"}, {"b.MP3", true, "mp3"}, {"c.Wav", true, "wav"},
                        {"d.mp4", false, "mp4"}, {"e.rmi", true, "rmi"}};
  QStringList paths;
  for (const Case& c : cases) paths << root.file(c.file);
  tab.openFiles(paths);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dataset::View v(c.sound ? frame.slideShowSoundTable() : frame.slideShowTable());
    ASSERT_TRUE(v.locate("Name;Path", {"Trip", root.file(c.file)}));
    EXPECT_EQ(v.text("Type"), c.type);
    if (!c.sound) {
      // Picture rows also take the time box's text: the default " 5 Seconds" is stored as " 5",
      // keeping its leading space.
      EXPECT_EQ(v.text("TranTime"), " 5");
    }
  }
  EXPECT_EQ(frame.slideShowTable().rowCount(), 2);
  EXPECT_EQ(frame.slideShowSoundTable().rowCount(), 3);
  ASSERT_EQ(tab.TreeView2->topLevelItemCount(), 1);
  ASSERT_EQ(tab.TreeView2->topLevelItem(0)->childCount(), 5);
  // Pictures first, then sounds; labels as the tree shows them.
  const QString label = tab.TreeView2->topLevelItem(0)->child(0)->text(0);
  // A child's label joins three leading spaces and the name, then the path, the time text and the
  // transition, with " - " between them.
  EXPECT_TRUE(label.startsWith("   a.jpg - " + root.file("a.jpg") + " -  5 Seconds - " +
                               tab.ListBox4->item(0)->text() + " - "))
      << label.toStdString();
  EXPECT_TRUE(tab.TreeView2->topLevelItem(0)->child(4)->text(0).contains(" - rmi - "));

  // The same picture again: one row, the new time and transition.
  tab.CMBTIME->setCurrentIndex(7);  // "10 Seconds"
  tab.ListBox4->setCurrentRow(1);
  tab.openFiles({root.file("a.jpg")});
  dataset::View v(frame.slideShowTable());
  v.setFilter(dataset::filterText({{"Path", root.file("a.jpg")}}));
  ASSERT_EQ(v.recordCount(), 1);
  EXPECT_EQ(v.text("TranTime"), "10");
  EXPECT_EQ(v.text("TranEffect"), tab.ListBox4->item(1)->text());

  // A path the table cannot keep whole is refused, nothing written.
  const QString longPath = root.file(QString(210, 'x') + ".jpg");
  tab.openFiles({longPath});
  EXPECT_EQ(frame.slideShowTable().rowCount(), 2);
  // Exactly one report reaches the frame, and it carries the refused path.
  ASSERT_EQ(frame.reports.size(), 1);
  EXPECT_TRUE(frame.reports.first().contains("xxxx"));
}

// Clicking the show's item clears SAVESSPICT_FLG and hides Image4; clicking a picture sets the
// flag, shows its preview and loads its stored time and transition into the controls.
TEST_F(SlideShowTab, ClickingAPictureShowsItsTimeAndTransitionAndTheyRewriteIt) {
  saveShow("Trip");
  const QString a = picture("a.jpg");
  // The controls hold index 0 and row 2 when the file is added, then index 5 and row 0 before the
  // clicks, so the later checks prove the controls were reloaded from the row.
  tab.CMBTIME->setCurrentIndex(0);  // " 3 Seconds"
  tab.ListBox4->setCurrentRow(2);
  tab.openFiles({a});
  tab.CMBTIME->setCurrentIndex(5);
  tab.ListBox4->setCurrentRow(0);
  click("Trip");
  EXPECT_FALSE(frame.state().SAVESSPICT_FLG);
  EXPECT_TRUE(tab.Image4->isHidden());
  click(a);
  EXPECT_TRUE(frame.state().SAVESSPICT_FLG);
  EXPECT_EQ(frame.state().CURRENT_SSPICTURE, a);
  EXPECT_EQ(tab.CMBTIME->currentText(), " 3 Seconds");
  EXPECT_EQ(tab.ListBox4->currentRow(), 2);
  EXPECT_EQ(tab.Edit12->text(), "About it");
  EXPECT_FALSE(tab.Image4->isHidden());
  EXPECT_FALSE(tab.Image4->pixmap().isNull());

  // The time box and the transition list act on the selected picture.
  tab.CMBTIME->setCurrentIndex(19);  // "30 Seconds"
  // CMBTIMEClick and ListBox4Click each rewrite the selected picture's row, and that picture stays
  // the tree's current item afterwards.
  tab.CMBTIMEClick();
  tab.ListBox4->setCurrentRow(3);
  tab.ListBox4Click();
  const auto rows = filesOf("Trip");
  ASSERT_EQ(rows.pictures.size(), 1u);
  EXPECT_EQ(rows.pictures[0].tranTime, "30");
  EXPECT_EQ(rows.pictures[0].tranEffect, tab.ListBox4->item(3)->text());
  ASSERT_NE(tab.TreeView2->currentItem(), nullptr);
  EXPECT_EQ(tab.TreeView2->currentItem()->data(0, catalog::kRoleKey).toString(), a);

  // Save with the picture selected rewrites its time too; a blank time is stored empty.
  tab.CMBTIME->setCurrentIndex(20);
  // With a picture selected, Save writes only that row again; the picture table still has one row.
  tab.SaveBtnClick();
  EXPECT_EQ(filesOf("Trip").pictures[0].tranTime, "");
  EXPECT_EQ(frame.slideShowTable().rowCount(), 1);
}

// Choosing "Bob's" narrows the tree to that show, and Delete answered Yes removes its picture rows
// and header row while "Other" keeps its picture and its sound.
TEST_F(SlideShowTab, ANameWithAQuoteSavesFiltersAndDeletes) {
  saveShow("Bob's");
  tab.openFiles({root.file("x.jpg")});
  saveShow("Other");
  tab.openFiles({root.file("y.jpg"), root.file("z.mp3")});
  tab.CMBSLS->setCurrentIndex(tab.CMBSLS->findText("Bob's"));
  EXPECT_EQ(treeShows(), QStringList{"Bob's"});
  ASSERT_EQ(tab.TreeView2->topLevelItem(0)->childCount(), 1);
  click("Bob's");
  dialogs.answer(ui::Button::Yes);
  tab.run(core::ToolAction::Delete);
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Slide Show - Bob's ?");
  EXPECT_TRUE(filesOf("Bob's").pictures.empty());
  EXPECT_EQ(filesOf("Other").pictures.size(), 1u);
  EXPECT_EQ(filesOf("Other").sounds.size(), 1);
  EXPECT_EQ(slideshow::slideShowNames(frame.slideShowHeaderTable()), QStringList{"Other"});
}

// Each save narrows the tree to the show just saved; SSStopBtnClick while the button reads "All"
// lists every show again, in save order.
TEST_F(SlideShowTab, SaveNarrowsTheTreeAndAllWidensIt) {
  saveShow("One");
  saveShow("Two");
  EXPECT_EQ(treeShows(), QStringList{"Two"});
  tab.SSStopBtnClick();
  EXPECT_EQ(treeShows(), QStringList({"One", "Two"}));
}

// DeleteSlideShowItem asks through the dialogs: Yes removes the row from the file at once (filesOf
// reads the file) and the tree child with it, and No leaves the row in place.
TEST_F(SlideShowTab, ADeletedPictureLeavesTheFileAtOnceAndNoLongerPlays) {
  saveShow("Trip");
  const QString a = picture("a.jpg"), b = picture("b.jpg");
  tab.openFiles({a, b});
  ASSERT_EQ(filesOf("Trip").pictures.size(), 2u);
  click(a);
  dialogs.answer(ui::Button::Yes);
  tab.DeleteSlideShowItem();
  EXPECT_EQ(dialogs.messageTexts().last(), "Do you want to Delete this Photo or Music - a.jpg from Slide Show Trip ?");
  const auto rows = filesOf("Trip");
  ASSERT_EQ(rows.pictures.size(), 1u);
  EXPECT_EQ(rows.pictures[0].path, b);
  EXPECT_EQ(tab.TreeView2->topLevelItem(0)->childCount(), 1);

  // Answering No keeps it.
  click(b);
  dialogs.answer(ui::Button::No);
  tab.DeleteSlideShowItem();
  EXPECT_EQ(filesOf("Trip").pictures.size(), 1u);
}

// The menu deletes ask through frame.askMessageWindow, not the dialogs: with nothing selected
// nothing is asked, and Delete All answered no keeps every row, while answered yes it empties
// Trip's pictures and sounds but keeps its header and Keep's rows.
TEST_F(SlideShowTab, MenuDeletesActOnTheSelectedItemAndItsShowOnly) {
  saveShow("Keep");
  tab.openFiles({root.file("k.jpg")});
  saveShow("Trip");
  tab.openFiles({root.file("a.jpg"), root.file("b.jpg"), root.file("m.mid")});
  tab.mnuDeleteFileClick();  // nothing selected: nothing asked
  EXPECT_TRUE(frame.questions.isEmpty());
  click(root.file("b.jpg"));
  tab.mnuDeleteFileClick();
  EXPECT_EQ(frame.questions.last(), "Do You Want to Delete - b.jpg from Slide Show - Trip?");
  EXPECT_EQ(filesOf("Trip").pictures.size(), 1u);
  click("Trip");
  frame.answerOk = false;
  tab.mnuDeleteAllClick();
  EXPECT_EQ(filesOf("Trip").sounds.size(), 1);
  frame.answerOk = true;
  tab.mnuDeleteAllClick();
  EXPECT_EQ(frame.questions.last(), "Do You Want to Delete All Pictures from Slide Show - Trip? If Creating a New "
                                    "Slide Show, Save with New Name before Deleting.");
  EXPECT_TRUE(filesOf("Trip").pictures.empty());
  EXPECT_TRUE(filesOf("Trip").sounds.isEmpty());
  EXPECT_EQ(filesOf("Keep").pictures.size(), 1u);
  EXPECT_EQ(treeShows(), QStringList{"Trip"});  // the show stays
  EXPECT_EQ(tab.TreeView2->topLevelItem(0)->childCount(), 0);
}

// Sorting reorders the show's children in the tree: by ID they stay in the order added, while by
// Path and by Type a.jpg comes before b.png.
TEST_F(SlideShowTab, SortsReorderTheShowsPictures) {
  saveShow("Trip");
  tab.openFiles({root.file("b.png"), root.file("a.jpg")});
  auto firstChild = [this] { return tab.TreeView2->topLevelItem(0)->child(0)->data(0, catalog::kRoleKey).toString(); };
  EXPECT_EQ(firstChild(), root.file("b.png"));  // by ID (as added)
  tab.sortPictures("Path");
  EXPECT_EQ(firstChild(), root.file("a.jpg"));
  tab.sortPictures("ID");
  EXPECT_EQ(firstChild(), root.file("b.png"));
  tab.sortPictures("Type");
  EXPECT_EQ(firstChild(), root.file("a.jpg"));
}

// Sounds and videos go to the frame as PlayFile and turn SSStopBtn into "Stop"; a picture calls
// ChkSaveEdits, then showPictureInEditor, in that order, and sets CURRENT_PATH.
TEST_F(SlideShowTab, DoubleClickHandsSoundsToTheMediaTabAndPicturesToTheEditor) {
  saveShow("Trip");
  tab.openFiles({root.file("s.mp3"), root.file("v.mp4"), root.file("p.jpg")});
  click(root.file("s.mp3"));
  tab.TreeView2DblClick();
  EXPECT_TRUE(frame.calls.contains("PlayFile " + root.file("s.mp3")));
  EXPECT_EQ(tab.SSStopBtn->text(), "Stop");
  click(root.file("v.mp4"));
  tab.TreeView2DblClick();
  EXPECT_TRUE(frame.calls.contains("PlayFile " + root.file("v.mp4")));
  click(root.file("p.jpg"));
  tab.TreeView2DblClick();
  EXPECT_EQ(frame.calls.mid(frame.calls.size() - 2),
            QStringList({"ChkSaveEdits", "showPictureInEditor " + root.file("p.jpg")}));
  EXPECT_EQ(frame.state().CURRENT_PATH, root.file("p.jpg"));
  tab.SSStopBtnClick();
  EXPECT_EQ(tab.SSStopBtn->text(), "All");
}

// A cube show opens here as a modal TSSRun1 player; SLIDESHOW_FLG and the status text are set
// while it is open, and closing it clears the flag and player().
TEST_F(SlideShowTab, RunShowWithoutOpenGLPlaysACubeShowFlat) {
  tab.RDCUBE->click();
  saveShow("Trip");
  tab.openFiles({picture("a.jpg")});
  tab.SSRunBtnClick();  // nothing selected: nothing opens
  EXPECT_EQ(tab.player(), nullptr);
  click("Trip");
  tab.SSRunBtnClick();
  ASSERT_NE(tab.player(), nullptr);
  // qobject_cast gives nullptr for a player of any other class, so this assertion proves the flat
  // player was the one opened.
  auto* flat = qobject_cast<slideshow::TSSRun1*>(tab.player());
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(frame.state().SLIDESHOW_FLG);
  EXPECT_FALSE(frame.statusText.isEmpty());
  EXPECT_EQ(flat->windowModality(), Qt::WindowModal);
  flat->close();
  EXPECT_EQ(tab.player(), nullptr);
  EXPECT_FALSE(frame.state().SLIDESHOW_FLG);
}

}  // namespace
