// The options dialog, run from the main window's "Options" button with
// scripted answers.
#include "app/options/options_dialog.h"

#include "app/help/help_pages.h"
#include "app/help/help_window.h"
#include "app/main_window.h"
#include "batch/batch_tab.h"
#include "browse/thumbs_tab.h"
#include "catalog/organize_tab.h"
#include "editor/edit_tab.h"
#include "mail/mail_tab.h"
#include "slideshow/slideshow_tab.h"
#include "app/options/styles.h"
#include "app/options/options_store.h"
#include "catalog/catalog_schema.h"
#include "platform/ui/picture_view.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace lv::app;
using lv::test::RootTest;
using lv::ui::Button;

namespace {

class OptionsDialogTest : public RootTest {
 protected:
  // The dialog can change the application's style sheet, so each test puts back the sheet it
  // started with.
  void SetUp() override { sheetBefore_ = qApp->styleSheet(); }
  void TearDown() override { qApp->setStyleSheet(sheetBefore_); }

  // Builds the main window on the temporary root, shows it and waits until it is exposed. EXPECT
  // is used here because gtest's ASSERT cannot appear in a function that returns a value.
  std::unique_ptr<TLumivault1> start(QStringList args = {"lumivault"}) {
    auto w = std::make_unique<TLumivault1>(StartOptions{root.path(), args});
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // Presses "Options" and runs `act` on the dialog while it is open.
  void withOptions(TLumivault1& w, const std::function<void(TSetOptn1&)>& act) {
    // The exec hook runs the action on the open dialog and returns whatever result the action
    // left. A test ends the dialog through OK, Cancel, accept or reject.
    dialogs.onExec([act](QDialog& d) {
      act(static_cast<TSetOptn1&>(d));
      return d.result();
    });
    // The click opens the dialog through the scripted exec, and the tests check its effects as
    // soon as withOptions returns.
    w.OptionsBtn->click();
  }
  static void onTab(TSetOptn1& d, QWidget* tab) { d.TabControl1->setCurrentWidget(tab); }
  static QListWidgetItem* styleItem(TSetOptn1& d, const QString& name) {
    // Exact text match on the list entries, giving nullptr when the style is not listed.
    const auto found = d.ListBox1->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  QString stored(const QString& field) {
    lv::dataset::Table t(optionsSchema());
    // Reads the first row of Options.cds under the root. It returns "<no record>" when the file
    // cannot be opened or has no rows, so a missing record never matches an expected value.
    if (!t.open(root.file("Options.cds")) || t.rowCount() == 0) return "<no record>";
    return t.rowAt(0).value(field).toString();
  }
  static QColor listTextColourOf(QWidget* view) {
    // Polishing first makes the widget take up the current style sheet before its palette is read.
    view->ensurePolished();
    return view->palette().color(QPalette::Text);
  }
  void writePicture(const QString& rel, QColor c) {
    QImage img(QSize(40, 30), QImage::Format_RGB32);
    img.fill(c);
    // The parent folder is made first, because the picture is saved into a subfolder of the root.
    QDir().mkpath(QFileInfo(root.file(rel)).absolutePath());
    ASSERT_TRUE(img.save(root.file(rel)));
  }

  lv::test::ScriptedDialogs dialogs;
  lv::test::FixedRandom random{7};

 private:
  QString sheetBefore_;
};

TEST_F(OptionsDialogTest, ControlsCarryTheirNamesAndTexts) {
  auto w = start();
  withOptions(*w, [](TSetOptn1& d) {
    EXPECT_EQ(d.windowTitle(), "Lumi Vault Options");
    EXPECT_EQ(d.objectName(), "TSetOptn1");
    QStringList tabs;
    for (int i = 0; i < d.TabControl1->count(); ++i) tabs << d.TabControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Styles", "Options", "EMail", "Backup"}));
    EXPECT_EQ(d.TabControl1->currentWidget(), d.TabOptions);  // opens on "Options"

    // The list holds 31 style names and starts on the style the window opened with.
    EXPECT_EQ(d.ListBox1->count(), 31);
    EXPECT_EQ(d.ListBox1->toolTip(), "Select Style for Window");
    EXPECT_EQ(d.ListBox1->currentItem()->text(), "Air.Style");

    // Controls are looked up by object name, so the names themselves are part of what is tested.
    const std::pair<const char*, const char*> checks[] = {
        {"CHKHORZGRID", "Use Horizontal Grid Lines"},
        {"CHKVERTGRID", "Use Vertical Grid Lines"},
        {"CHKTOEMAIL", "Automatically Fill To EMail Address with above Addresses"},
        {"CHKRMTSAVE", "Automatically Save Transfered Files to above Location"},
        {"CHKQKSTOF", "Do Not Display Quick Start Window on Start Up."}};
    for (const auto& [name, text] : checks) {
      auto* box = d.findChild<QCheckBox*>(name);
      ASSERT_NE(box, nullptr) << name;
      EXPECT_EQ(box->text(), text);
    }
    const std::pair<const char*, const char*> radios[] = {{"RDBACKUP", "Backup All Lumivault Files"},
                                                          {"RDRESTORE", "Restore All Lumivault Files"}};
    for (const auto& [name, text] : radios) {
      auto* r = d.findChild<QRadioButton*>(name);
      ASSERT_NE(r, nullptr) << name;
      EXPECT_EQ(r->text(), text);
    }
    EXPECT_TRUE(d.RDBACKUP->isChecked());
    // Edit1 through Edit15 must all exist as line edits.
    for (int i = 1; i <= 15; ++i)
      EXPECT_NE(d.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)), nullptr) << "Edit" << i;
    for (const char* name : {"ALBCOUNT", "VIDCOUNT", "MUSCOUNT"}) {
      auto* box = d.findChild<QSpinBox*>(name);
      ASSERT_NE(box, nullptr) << name;
      // All three counters accept values from 1 to 32000.
      EXPECT_EQ(std::pair(box->minimum(), box->maximum()), std::pair(1, 32000));
    }
    for (const char* name : {"CMBSLS", "CMBPHOTOALB"}) EXPECT_NE(d.findChild<QComboBox*>(name), nullptr) << name;
    const std::pair<const char*, const char*> buttons[] = {{"OKBtn", "OK"}, {"CancelBtn", "Cancel"}, {"HelpBtn", "Help"}};
    for (const auto& [name, text] : buttons) {
      auto* b = d.findChild<QPushButton*>(name);
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->text(), text);
    }
    // Rejecting leaves the rejected result for the exec hook to return.
    d.reject();
  });
  // One press of Options gives exactly one exec.
  EXPECT_EQ(dialogs.execCount(), 1);
}

TEST_F(OptionsDialogTest, OpeningTwiceListsEachSlideShowAndAlbumOnce) {
  auto w = start();
  // The dialog fills its combos from the thumbnail tab's lists each time it opens.
  w->thumbsTab()->CMBSLSTHM->addItems({"Summer", "Winter"});
  w->thumbsTab()->CMBFAVORITES->addItems({"Family", "Friends", "Trips"});
  w->state().START_FAVORITES = "Friends";
  // The second opening must not append the items a second time.
  for (int round = 0; round < 2; ++round) {
    withOptions(*w, [](TSetOptn1& d) {
      EXPECT_EQ(d.CMBSLS->count(), 2);
      EXPECT_EQ(d.CMBPHOTOALB->count(), 3);
      EXPECT_EQ(d.CMBSLS->currentIndex(), -1);  // no start slide show chosen yet
      // The album combo starts on START_FAVORITES, which names one of the listed albums.
      EXPECT_EQ(d.CMBPHOTOALB->currentText(), "Friends");
      d.reject();
    });
  }
  EXPECT_EQ(dialogs.execCount(), 2);
}

TEST_F(OptionsDialogTest, OkOnStylesAppliesTheStyleWithItsListColourAndPanelLook) {
  // Each case pairs a style file with the list text colour and panel look it must produce.
  const struct {
    const char* style;
    Argb colour;
    const char* look;
  } cases[] = {{"Dark.style", 0xFFFFFFFF, "panelstyle"}, {"Jet.Style", 0xFFF0FBFF, "pushpanel"},
               {"Light.Style", 0xFF000000, "panelstyle"}};
  auto w = start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    withOptions(*w, [&](TSetOptn1& d) {
      onTab(d, d.TabStyles);
      d.ListBox1->setCurrentItem(styleItem(d, c.style));
      // OK on the Styles tab applies the chosen style and stores it.
      d.OKBtn->click();
    });
    EXPECT_EQ(w->state().STYLE_NAME, c.style);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    // The applied sheet is the exact bytes of the style file in the root's Styles folder.
    EXPECT_EQ(qApp->styleSheet().toUtf8(), root.read(QStringLiteral("Styles/") + c.style));
    EXPECT_EQ(stored("Style"), c.style);
    // The mail grid's text colour follows the chosen style.
    EXPECT_EQ(listTextColourOf(w->mailTab()->StringGrid4).rgba(), c.colour);
    // Panels on three different tabs carry the look as a property.
    for (QWidget* panel : {w->slideShowTab()->Panel1, w->batchTab()->Panel4, w->organizeTab()->Panel9})
      EXPECT_EQ(panel->property(kPanelLookProperty).toString(), c.look) << panel->objectName().toStdString();
  }
  // The next start opens with the chosen style.
  w->close();
  w.reset();
  // Clearing the sheet before the restart shows that the new window loads the stored style by
  // itself.
  qApp->setStyleSheet(QString());
  auto again = start();
  EXPECT_EQ(again->state().STYLE_NAME, "Light.Style");
  // Light.Style was the last case, so it is the stored style, and its shipped bytes must be the
  // applied sheet.
  EXPECT_EQ(qApp->styleSheet().toUtf8(), shippedStyle("Light.Style"));
}

TEST_F(OptionsDialogTest, TriedStylesShowAtOnceAndCancelPutsTheLookBack) {
  auto w = start();
  const QString startSheet = qApp->styleSheet();
  // The window starts on Air.Style.
  ASSERT_EQ(startSheet.toUtf8(), shippedStyle("Air.Style"));
  // Two styles of the user's own, to reach the colour rules of 13 and 15.
  ASSERT_TRUE(root.write("Styles/MacBlue.Style", "QWidget { background: #223; }"));
  ASSERT_TRUE(root.write("Styles/RubyGraphite.style", "QWidget { background: #322; }"));
  withOptions(*w, [&](TSetOptn1& d) {
    onTab(d, d.TabStyles);
    const struct {
      const char* style;
      Argb colour;
    } tries[] = {{"Light.Style", 0xFF000000},     // 9 to 12: black
                 {"MacBlue.Style", 0xFF000000},   // 13: keeps the colour before
                 {"RubyGraphite.style", 0xFFFAEBD7},
                 {"Dark.style", 0xFFFFFFFF}};
    // Each try selects an item and then emits itemClicked directly, since setCurrentItem alone
    // does not emit that signal. The sheet and colour change before OK or Cancel is pressed.
    for (const auto& t : tries) {
      SCOPED_TRACE(t.style);
      QListWidgetItem* item = styleItem(d, t.style);
      d.ListBox1->setCurrentItem(item);
      emit d.ListBox1->itemClicked(item);
      EXPECT_EQ(qApp->styleSheet().toUtf8(), root.read(QStringLiteral("Styles/") + t.style));
      EXPECT_EQ(listTextColourOf(w->mailTab()->StringGrid4).rgba(), t.colour);
    }
    // A style without a file changes nothing.
    QListWidgetItem* missing = styleItem(d, "Vapor.Style");
    // The sheet still equals the shipped Dark.style bytes, the last style that was tried.
    emit d.ListBox1->itemClicked(missing);
    EXPECT_EQ(qApp->styleSheet().toUtf8(), shippedStyle("Dark.style"));
    // Cancel must undo every style tried while the dialog was open.
    d.CancelBtn->click();
  });
  EXPECT_EQ(qApp->styleSheet(), startSheet);
  EXPECT_EQ(w->state().STYLE_NAME, "Air.Style");
  EXPECT_EQ(listTextColourOf(w->mailTab()->StringGrid4).rgba(), 0xFFFFFFFFu);
  // The list selection also returns to the starting style, as seen through the window's dialog
  // after it closed.
  EXPECT_EQ(w->optionsDialog()->ListBox1->currentItem()->text(), "Air.Style");
}

TEST_F(OptionsDialogTest, PressingOptionsKeepsTheWindowPlaceAndThePictureBeingEdited) {
  // A red picture is written to disk before the window starts.
  writePicture("pics/stored.png", Qt::red);
  {
    // A separate state reads the options as a start would, names the red picture as the last one
    // and saves the window options, so the next start loads it into the editor.
    AppState s;
    s.ROOTPATH = root.path();
    readOptionsAtStart(s);
    readOptionsAtStart(s);
    s.LASTPICTURE = root.file("pics/stored.png");
    ASSERT_TRUE(SaveWindowOptions(s));
  }
  auto w = start();
  // The start loaded the stored picture into the editor.
  ASSERT_FALSE(w->editTab()->Image1->isEmpty());
  QImage edited(QSize(40, 30), QImage::Format_RGB32);
  edited.fill(Qt::blue);  // an edit not saved yet
  // A blue image replaces it in the editor without being saved.
  w->editTab()->Image1->setImage(edited);
  w->setGeometry(QRect(120, 90, 900, 600));
  // The geometry is read back because the window system may adjust the requested one.
  const QRect placed = w->geometry();

  withOptions(*w, [](TSetOptn1& d) { d.reject(); });
  // Opening and cancelling the dialog neither moves the window nor loads the stored picture over
  // the edit.
  EXPECT_EQ(w->geometry(), placed);
  EXPECT_EQ(w->editTab()->Image1->image(), edited);
}

TEST_F(OptionsDialogTest, TheThumbnailFolderIsTakenOnlyFromThePicker) {
  QDir().mkpath(root.file("pics/2025"));
  auto w = start();
  withOptions(*w, [](TSetOptn1& d) {
    // Text typed into the field by hand is ignored on OK.
    d.Edit14->setText("/typed/by/hand");
    d.OKBtn->click();
  });
  EXPECT_EQ(w->state().START_THUMBNAILS, "");
  EXPECT_EQ(stored("ThumbPath"), "");

  // The folder picker is scripted to return this folder on its next call.
  dialogs.chooseFolder(root.file("pics/2025"));
  withOptions(*w, [&](TSetOptn1& d) {
    // Double-clicking the field opens the picker, and the picked folder is taken into the state at
    // once.
    QTest::mouseDClick(d.Edit14, Qt::LeftButton);
    EXPECT_EQ(d.Edit14->text(), root.file("pics/2025"));
    EXPECT_EQ(w->state().START_THUMBNAILS, root.file("pics/2025"));  // at once
    d.OKBtn->click();
  });
  ASSERT_FALSE(dialogs.fileCalls().empty());
  // The last file dialog call was the picker with this caption.
  EXPECT_EQ(dialogs.fileCalls().back().request.caption, "Select ThumbNail Startup Folder");
  EXPECT_EQ(stored("ThumbPath"), root.file("pics/2025"));
}

TEST_F(OptionsDialogTest, TheFolderForPhonePhotosIsNeverTheFileSystemRoot) {
  auto w = start();
  const QString pictures = root.path() + "/Pictures/";
  withOptions(*w, [](TSetOptn1& d) {
    // The file system root is refused with a message, and the dialog stays open.
    d.Edit12->setText("/");
    d.OKBtn->click();
    EXPECT_NE(d.result(), QDialog::Accepted);  // refused: the dialog stays open
    // An empty field is accepted and falls back to the Pictures folder under the root, ending in a
    // slash.
    d.Edit12->clear();
    d.OKBtn->click();
  });
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messages()[0].text.contains("top folder"));
  EXPECT_EQ(w->state().SAVETOTRAN_FOLDER, pictures);
  EXPECT_EQ(stored("SaveToFolder"), pictures);

  QDir().mkpath(root.file("phone"));
  dialogs.chooseFolder(root.file("phone"));
  withOptions(*w, [&](TSetOptn1& d) {
    QTest::mouseDClick(d.Edit12, Qt::LeftButton);
    // The picked folder gets a trailing slash, both in the field and in the state.
    EXPECT_EQ(d.Edit12->text(), root.file("phone/"));
    EXPECT_EQ(w->state().SAVETOTRAN_FOLDER, root.file("phone/"));
    d.OKBtn->click();
  });
  EXPECT_EQ(dialogs.fileCalls().back().request.caption, "Select Folder for Mobile Photo Transfers");
  EXPECT_EQ(stored("SaveToFolder"), root.file("phone/"));
}

TEST_F(OptionsDialogTest, OkOnOptionsStoresTheSettingsForTheNextStart) {
  auto w = start();
  w->thumbsTab()->CMBSLSTHM->addItems({"Summer", "Winter"});
  w->thumbsTab()->CMBFAVORITES->addItems({"Family"});
  withOptions(*w, [](TSetOptn1& d) {
    // Each kind of control is set once. The vertical grid box is left alone and must stay off.
    d.CMBSLS->setCurrentText("Winter");
    d.CMBPHOTOALB->setCurrentIndex(0);
    d.CHKHORZGRID->setChecked(true);
    d.CHKRMTSAVE->setChecked(true);
    d.CHKQKSTOF->setChecked(true);
    d.Edit13->setText("Ann");
    d.ALBCOUNT->setValue(5);
    d.VIDCOUNT->setValue(6);
    // One below the spin box maximum, to show that large counts survive storage and a restart.
    d.MUSCOUNT->setValue(31999);
    d.OKBtn->click();
  });
  const AppState& s = w->state();
  EXPECT_TRUE(s.HGRIDLINES_FLG);
  EXPECT_FALSE(s.VGRIDLINES_FLG);
  EXPECT_TRUE(s.AUTOSAVETRAN_FLG);
  EXPECT_TRUE(s.QKSTRTNO_FLG);
  EXPECT_EQ(s.LOCAL_USER, "Ann");
  EXPECT_EQ(std::tuple(s.WKALBCOUNT, s.WKVIDCOUNT, s.WKMUSCOUNT), std::tuple(5, 6, 31999));
  // The slide show and album are stored by their text.
  EXPECT_EQ(stored("SlideShow"), "Winter");
  EXPECT_EQ(stored("PhotoAlbum"), "Family");

  w->close();
  w.reset();
  // A fresh window reads the stored settings at start, and the dialog shows them again.
  auto again = start();
  const AppState& a = again->state();
  EXPECT_EQ(std::tuple(a.WKALBCOUNT, a.WKVIDCOUNT, a.WKMUSCOUNT), std::tuple(5, 6, 31999));
  EXPECT_EQ(a.LOCAL_USER, "Ann");
  EXPECT_TRUE(a.QKSTRTNO_FLG);
  EXPECT_TRUE(a.HGRIDLINES_FLG);
  withOptions(*again, [](TSetOptn1& d) {
    EXPECT_TRUE(d.CHKHORZGRID->isChecked());
    EXPECT_TRUE(d.CHKQKSTOF->isChecked());
    EXPECT_EQ(d.Edit13->text(), "Ann");
    EXPECT_EQ(d.MUSCOUNT->value(), 31999);
    d.reject();
  });
}

TEST_F(OptionsDialogTest, TheMailToFieldIsFilledFromScratchEveryTime) {
  auto w = start();
  for (int round = 0; round < 2; ++round) {
    withOptions(*w, [](TSetOptn1& d) {
      onTab(d, d.TabEMail);
      // The same sender and two of the address fields are filled in both rounds, with automatic
      // filling checked.
      d.Edit1->setText("me@example.org");
      d.findChild<QLineEdit*>("Edit2")->setText("a@example.org");
      d.findChild<QLineEdit*>("Edit4")->setText("b@example.org");
      d.CHKTOEMAIL->setChecked(true);
      d.OKBtn->click();
    });
    // Each address ends with a semicolon, and the field is rebuilt rather than appended to, so the
    // second round gives the same text.
    EXPECT_EQ(w->mailTab()->Edit18->text(), "a@example.org;b@example.org;") << "round " << round;
  }
  // Empty entries are skipped, and a second call again replaces the field's text.
  w->FillToAddresses({"x@example.org", "", "y@example.org"});
  w->FillToAddresses({"x@example.org", "", "y@example.org"});
  EXPECT_EQ(w->mailTab()->Edit18->text(), "x@example.org;y@example.org;");

  // The next start fills the field from the stored addresses, once.
  w->close();
  w.reset();
  auto again = start();
  // At start, the sender field takes the address stored from Edit1.
  EXPECT_EQ(again->mailTab()->Edit15->text(), "me@example.org");
  EXPECT_EQ(again->mailTab()->Edit18->text(), "a@example.org;b@example.org;");
  withOptions(*again, [](TSetOptn1& d) { d.reject(); });
  // Opening and cancelling the dialog leaves the field as the start filled it.
  EXPECT_EQ(again->mailTab()->Edit18->text(), "a@example.org;b@example.org;");
}

TEST_F(OptionsDialogTest, BackupThenRestoreBringsTheCatalogBackIntoTheMainWindow) {
  auto w = start();
  // Adds one album row to the main window's open catalog through its view.
  auto addAlbum = [&](const char* name) {
    auto& v = w->catalogTable().view();
    ASSERT_TRUE(v.append());
    v.setValue("RecordType", " A");
    v.setValue("Name", name);
    ASSERT_TRUE(v.post());
  };
  auto albums = [&] {
    QStringList out;
    for (int i = 0; i < w->catalogTable().rowCount(); ++i) out << w->catalogTable().rowAt(i).value("Name").toString();
    return out;
  };
  addAlbum("Before");
  const QString backup = root.file("backup");
  QDir().mkpath(backup);
  // The backup target is picked as a file. Only its folder is used, and the file itself is never
  // created.
  dialogs.chooseFiles({backup + "/Backup.d"});
  withOptions(*w, [&](TSetOptn1& d) {
    onTab(d, d.TabBackup);
    d.OKBtn->click();
    // After a backup, the dialog shows the count in its status and stays open.
    EXPECT_TRUE(d.statusText().endsWith(" Files Copied.")) << d.statusText().toStdString();
    EXPECT_NE(d.result(), QDialog::Accepted);  // the dialog stays open
    d.reject();
  });
  EXPECT_EQ(dialogs.fileCalls().back().request.proposedName, "Backup.d");
  EXPECT_FALSE(QFileInfo::exists(backup + "/Backup.d"));
  EXPECT_TRUE(QFileInfo(backup + "/Favorites.cds").isFile());
  EXPECT_TRUE(QFileInfo(backup + "/Options.cds").isFile());

  // This later album is what the restore must undo.
  addAlbum("After");
  ASSERT_EQ(albums(), (QStringList{"Before", "After"}));
  // The picked backup file names the folder to restore from, and seven Yes answers cover the
  // replace questions.
  dialogs.chooseFiles({backup + "/Favorites.cds"});
  for (int i = 0; i < 7; ++i) dialogs.answer(Button::Yes);
  withOptions(*w, [&](TSetOptn1& d) {
    onTab(d, d.TabBackup);
    d.RDRESTORE->setChecked(true);
    d.OKBtn->click();
    EXPECT_TRUE(d.statusText().endsWith(" Files Restored.")) << d.statusText().toStdString();
    d.reject();
  });
  EXPECT_EQ(dialogs.fileCalls().back().request.proposedName, "Restore.d");
  // The main window's open catalog shows the restored rows.
  EXPECT_EQ(albums(), QStringList{"Before"});
  addAlbum("Later");  // the catalog still takes changes
  EXPECT_EQ(albums(), (QStringList{"Before", "Later"}));
}

TEST_F(OptionsDialogTest, TheCatalogIsCopiedForSharingButNeverOverItself) {
  auto w = start();
  auto& v = w->catalogTable().view();
  ASSERT_TRUE(v.append());
  v.setValue("RecordType", " A");
  v.setValue("Name", "Shared");
  ASSERT_TRUE(v.post());
  QDir().mkpath(root.file("share"));
  const QString target = root.file("share/Favorites.cds");
  const QString working = root.file("Favorites/Favorites.cds");
  const QByteArray workingBefore = root.read("Favorites/Favorites.cds");
  // Two scripted choices follow: first a share folder target, then the working catalog file
  // itself.
  dialogs.chooseFiles({target});
  dialogs.chooseFiles({working});
  withOptions(*w, [&](TSetOptn1& d) {
    // The first double-click copies the catalog, with its row, to the share folder.
    QTest::mouseDClick(d.Edit15, Qt::LeftButton);
    EXPECT_EQ(d.Edit15->text(), target);
    // The second choice is refused with one message, so the field keeps the first target and the
    // working file stays unchanged.
    QTest::mouseDClick(d.Edit15, Qt::LeftButton);
    EXPECT_EQ(d.Edit15->text(), target);
    d.reject();
  });
  const auto& request = dialogs.fileCalls().front().request;
  EXPECT_EQ(request.caption, "Save Favorites.cds to Public Folder for Photo Album Transfer");
  EXPECT_EQ(request.proposedName, "Favorites.cds");
  EXPECT_EQ(request.filters, QStringList{"Favorites (*.cds)"});
  // The copy loads with the catalog layout and holds the single shared row.
  const auto copy = lv::dataset::Table::loadForeign(target, lv::catalog::catalogSchema());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->rowCount(), 1);
  EXPECT_EQ(copy->rowAt(0).value("Name").toString(), "Shared");
  ASSERT_EQ(dialogs.messages().size(), 1u);  // the second choice was refused
  EXPECT_EQ(root.read("Favorites/Favorites.cds"), workingBefore);
  // Copying does not close the window's catalog.
  EXPECT_TRUE(w->catalogTable().isOpen());
}

TEST_F(OptionsDialogTest, HelpOpensTheSettingsPage) {
  auto w = start();
  withOptions(*w, [&](TSetOptn1& d) {
    // Help opens the help window, as a child of the main window, on the settings page.
    d.HelpBtn->click();
    d.reject();
  });
  auto* help = w->findChild<THelpWin1*>("THelpWin1");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->currentPage(), int(kHelpSettings));
  // The options flag is false once the dialog has closed.
  EXPECT_FALSE(w->state().FRMOPTIONS_FLG);
}

}  // namespace
