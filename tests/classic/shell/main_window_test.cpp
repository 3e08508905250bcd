/*
 * Drives the whole classic main window through the fixture's start(), its temporary program folder
 * (root) and its recorded dialogs. The tests follow one path: the files read at startup, then
 * OpenFile's routing by extension, zip unpacking, folder browsing, picture history and saving, and
 * finally what close writes back. Dialog answers and file choices are queued on the fixture before
 * the call that asks for them. Work that finishes later, such as folder listing, HTTP fetches and
 * window teardown, is awaited with waitUntil and a timeout.
 */
#include "tests/classic/shell/classic_window_fixture.h"

#include "classic/shell/folder_browser.h"
#include "classic/shell/folder_list_model.h"
#include "classic/shell/get_url_dialog.h"
#include "classic/shell/help_window.h"
#include "classic/shell/open_route.h"
#include "classic/shell/tab_forms.h"
#include "tests/support/loopback_http.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <unistd.h>
#include <zip.h>

namespace lv::classic {
namespace {

using ui::Button;

TEST_F(ClassicWindowTest, StartAndCloseInATemporaryProgramFolder) {
  const QString last = picture("pics/last.png");
  const QString cmd = picture("pics/cmd.png", {64, 48});
  // The first line names a start folder that does not exist and the second the last opened
  // picture. The start below also passes a picture on the command line.
  ASSERT_TRUE(root.write("Options.INI", "/nowhere\r\n" + last.toUtf8() + "\r\n"));
  auto w = start({cmd});
  // Startup creates each of these folders inside the program folder.
  for (const char* f : {"BackUpOrganizer", "SlideShow", "Temp", "Pictures", "EMailAttachments", "Help"})
    EXPECT_TRUE(QFileInfo(root.file(f)).isDir()) << f;
  EXPECT_EQ(w->globals().TempFolder, root.path() + "/Temp/");
  // The command-line file wins over the last file, as start file and as the opened one.
  EXPECT_EQ(w->globals().StartFile, cmd);
  EXPECT_EQ(w->globals().PictureFile, cmd);
  EXPECT_EQ(w->activeTab(), kTabPicture);
  EXPECT_EQ(w->pictureTab()->pictureSize(), QSize(64, 48));
  // A start folder that does not exist here starts at the program folder.
  EXPECT_EQ(w->shellFolder(), root.path());
  EXPECT_EQ(w->windowTitle(), "Lumi Vault 5.3");

  // Close must remove files left in the Temp folder.
  ASSERT_TRUE(root.write("Temp/pic@1.jpg", "undo"));
  w->close();
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/pic@1.jpg")));
  const QByteArray options = root.read("Options.INI");
  // Close writes 27 lines. The equal counts of CRLF and LF mean that no line ends with a bare LF.
  // The first two lines hold the current shell folder and the picture file.
  EXPECT_EQ(options.count("\r\n"), 27);
  EXPECT_EQ(options.count('\n'), 27);
  EXPECT_TRUE(options.startsWith(root.path().toUtf8() + "\r\n" + cmd.toUtf8() + "\r\n"));
}

TEST_F(ClassicWindowTest, EveryChildWindowMenuFamilyAndToolButtonIsFoundByName) {
  auto w = start();
  // Each pair is a form's object name and its tab title, in creation order.
  const char* tabs[][2] = {{"TTabPicture1", "Edit Pictures"},   {"TTabThumb1", "Thumbnails"},
                           {"TTabMultiMedia1", "Multimedia Files"}, {"TTabSlideShow1", "Slide Show"},
                           {"TTabOrganize1", "Organize Files"},  {"TTabDocument1", "Text / Documents"},
                           {"TTabDistribute1", "Distribute Files"}};
  const QList<QMdiSubWindow*> subs = w->PageControl1->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(subs.size(), 7);
  EXPECT_EQ(w->PageControl1->viewMode(), QMdiArea::TabbedView);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(subs[i]->widget()->objectName(), tabs[i][0]);
    EXPECT_EQ(subs[i]->windowTitle(), tabs[i][1]);
    EXPECT_FALSE(subs[i]->windowIcon().isNull());
  }
  // The dialogs are created in this order, each named by its object name.
  EXPECT_EQ(w->dialogOrder(), (QStringList{"TGetURL1", "TAbout1", "TSetConf1", "TSetFolder1", "TQuikTips1"}));
  QStringList menus;
  for (QAction* a : w->menuBar()->actions()) menus << a->menu()->objectName();
  EXPECT_EQ(menus, (QStringList{"File1", "Edit1", "View1", "Image1", "Color1", "Draw1", "Organize1",
                                "EMail1", "SlideShow1", "Utility1", "Help1"}));
  for (const char* b : {"TFindBtn", "TFindNextBtn", "TOpenBtn", "TUpFolderBtn", "TLargeIconBtn",
                        "TSmallIconBtn", "TListIconBtn", "TDetaiIIconBtn", "ThumbBtn", "TBackBtn",
                        "TFwdBtn", "TClrBtn", "TOptnBtn", "THelpBtn", "TSaveBtn", "TPrintBtn",
                        "TEMailBtn", "TPropBtn", "FPictBtn", "FVideoBtn", "FMusicBtn", "FSoundBtn",
                        "FTextBtn", "FZipBtn", "FAllBtn", "FldrBtn", "ScrollBtn"})
    EXPECT_NE(w->findChild<QToolButton*>(b), nullptr) << b;
  EXPECT_EQ(w->findChild<QToolButton*>("TBackBtn")->toolTip(), "Go Back One Picture");
  for (const char* l : {"ListBox1", "ListBox2", "ListBox3", "ListBox4", "ListBox5"})
    EXPECT_NE(w->findChild<QListWidget*>(l), nullptr) << l;
  auto* filter = w->findChild<QComboBox*>("CMBFILTER");
  ASSERT_NE(filter, nullptr);
  // 38 rows, so filter rows run from 0 to 37. Rows 31 and 37 are used by later tests.
  EXPECT_EQ(filter->count(), 38);
  for (int i = 0; i < 5; ++i) EXPECT_NE(w->StatusPanels[i], nullptr);
  // The fifth status panel text begins with nine spaces.
  EXPECT_TRUE(w->StatusPanels[4]->text().startsWith("         "));
}

TEST_F(ClassicWindowTest, TabChangesShowTheirMenuGroups) {
  auto w = start();
  auto visible = [&](const char* name) { return w->findChild<QAction*>(name)->isVisible(); };
  struct Case {
    int tab;
    bool picture, player, document;
  } cases[] = {{kTabPicture, true, false, false},  {kTabMultiMedia, false, true, false},
               {kTabDocument, false, false, true}, {kTabOrganize, false, false, false}};
  for (const Case& c : cases) {
    w->activateTab(c.tab);
    EXPECT_EQ(visible("miCropImage"), c.picture) << c.tab;
    EXPECT_EQ(visible("miPanWindow"), c.picture) << c.tab;
    EXPECT_EQ(visible("miPause"), c.player) << c.tab;
    EXPECT_EQ(visible("miTextFileFindNext"), c.document) << c.tab;
    // After each activation PreviousTab already holds the tab just activated.
    EXPECT_EQ(w->state().PreviousTab, c.tab);
  }
}

TEST_F(ClassicWindowTest, OpenFileRoutesByExtension) {
  lv::test::RecordingUrlOpener urls;
  const QString upper = picture("p/PHOTO.JPG");
  ASSERT_TRUE(root.write("p/notes.txt", "plain words"));
  ASSERT_TRUE(root.write("p/page.htm", "<h1>Heading</h1><script>document.write('x')</script>"));
  ASSERT_TRUE(root.write("p/broken.jpg", "not a picture"));
  ASSERT_TRUE(root.write("p/song.wma", "tag"));
  ASSERT_TRUE(root.write("p/track01.cda", "cd"));
  auto w = start();

  w->OpenFile(upper);
  EXPECT_EQ(w->activeTab(), kTabPicture);
  // The fixture's default test picture is 40 by 30, shown in the second status panel.
  EXPECT_EQ(w->StatusPanels[1]->text(), "40 x 30");

  w->OpenFile(root.file("p/notes.txt"));
  EXPECT_EQ(w->activeTab(), kTabDocument);
  EXPECT_TRUE(w->documentTab()->showingText());
  EXPECT_EQ(w->globals().DocumentFile, root.file("p/notes.txt"));
  // The third panel shows the file size: "plain words" is 11 bytes.
  EXPECT_EQ(w->StatusPanels[2]->text(), "11 Bytes");

  // HTML is rendered by default. With ShowSource set, the same file is shown as text.
  w->OpenFile(root.file("p/page.htm"));
  EXPECT_FALSE(w->documentTab()->showingText());
  w->globals().Options.ShowSource = true;
  w->OpenFile(root.file("p/page.htm"));
  EXPECT_TRUE(w->documentTab()->showingText());

  w->OpenFile(root.file("p/song.wma"));
  EXPECT_EQ(w->activeTab(), kTabMultiMedia);
  EXPECT_TRUE(w->state().Class.IsAudio);

  w->OpenFile("www.example.com/albums");
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0], QUrl("http://www.example.com/albums"));

  // A name without an extension is ignored and gives no message. The .jpg that fails to decode and
  // the .cda file each report kCouldNotLoad.
  w->OpenFile(root.file("p/no-extension"));
  EXPECT_TRUE(dialogs.messages().empty());
  w->OpenFile(root.file("p/broken.jpg"));
  w->OpenFile(root.file("p/track01.cda"));
  EXPECT_EQ(dialogs.messageTexts(), (QStringList{kCouldNotLoad, kCouldNotLoad}));
  EXPECT_EQ(dialogs.messages()[0].title, "Lumi Vault");
  EXPECT_EQ(w->globals().PictureFile, upper);  // the failed load changed nothing
}

TEST_F(ClassicWindowTest, AZipArchiveIsUnzippedSafelyAfterTheQuestion) {
  const QString archive = root.file("in/Holiday.2020.zip");
  QDir().mkpath(root.file("in"));
  int err = 0;
  zip_t* z = zip_open(archive.toLocal8Bit().constData(), ZIP_CREATE, &err);
  ASSERT_NE(z, nullptr);
  // One normal entry and one whose path climbs out of the folder it would be unpacked into.
  const char ok[] = "fine", evil[] = "evil";
  zip_file_add(z, "a.txt", zip_source_buffer(z, ok, 4, 0), 0);
  zip_file_add(z, "../escape.txt", zip_source_buffer(z, evil, 4, 0), 0);
  ASSERT_EQ(zip_close(z), 0);
  auto w = start();
  // Answering No to the unzip question leaves the archive untouched.
  dialogs.answer(Button::No);
  w->OpenFile(archive);
  EXPECT_FALSE(QFileInfo::exists(root.file("in/Holiday")));
  // One entry that would land outside refuses the whole archive.
  dialogs.answer(Button::Yes);
  w->OpenFile(archive);
  EXPECT_FALSE(QFileInfo::exists(root.file("in/Holiday/a.txt")));
  EXPECT_FALSE(QFileInfo::exists(root.file("in/escape.txt")));
  // Three messages: the first question, the second question, and the refusal that names the bad
  // entry.
  ASSERT_EQ(dialogs.messages().size(), 3u);
  EXPECT_EQ(dialogs.messages()[0].text, "Do You want to UnZip the File - " + archive + "?");
  EXPECT_TRUE(dialogs.messages()[2].text.contains("../escape.txt"));
  // A clean archive is unpacked into the folder named after it.
  const QString clean = root.file("in/Clean.zip");
  z = zip_open(clean.toLocal8Bit().constData(), ZIP_CREATE, &err);
  ASSERT_NE(z, nullptr);
  zip_file_add(z, "a.txt", zip_source_buffer(z, ok, 4, 0), 0);
  ASSERT_EQ(zip_close(z), 0);
  dialogs.answer(Button::Yes);
  w->OpenFile(clean);
  EXPECT_EQ(root.read("in/Clean/a.txt"), "fine");
  EXPECT_EQ(dialogs.messages().size(), 4u);  // the question only
}

TEST_F(ClassicWindowTest, FilterRowsAndTypedPatternsIgnoreCase) {
  for (const char* f : {"m/a.JPG", "m/b.jpg", "m/c.Png", "m/d.txt", "m/e.TIFF", "m/f.Jpeg"})
    ASSERT_TRUE(root.write(f, "x"));
  auto w = start();
  FolderBrowser* b = w->browser();
  ASSERT_TRUE(b->navigate(root.file("m")));
  struct Case {
    int row;
    int count;
  } cases[] = {{0, 3}, {31, 5}, {34, 1}, {37, 6}, {18, 0}};
  for (const Case& c : cases) {
    b->CMBFILTERChange(c.row);
    EXPECT_EQ(w->state().Window.FilterIndex, c.row);
    // Cleared each round so that the later check can see the typed pattern set it again.
    w->globals().ThumbsStale = false;
    lv::test::waitUntil([&] { return b->listedCount() == c.count; }, 3000);
    EXPECT_EQ(b->listedCount(), c.count) << c.row;
  }
  // Return in the editable box applies a typed pattern: no row is selected (-1) and the text is
  // kept as FilterPattern.
  b->CMBFILTER->setEditText("*.png");
  QTest::keyClick(b->CMBFILTER->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w->state().Window.FilterIndex, -1);
  EXPECT_EQ(w->state().FilterPattern, "*.png");
  EXPECT_TRUE(w->globals().ThumbsStale);
  lv::test::waitUntil([&] { return b->listedCount() == 1; }, 3000);
  EXPECT_EQ(b->listedCount(), 1);
  // Only the row is stored: after a restart a typed pattern gives way to
  // the default pattern.
  w->close();
  auto again = start();
  EXPECT_EQ(again->state().Window.FilterIndex, -1);
  EXPECT_EQ(again->browser()->nameFilters(), QStringList{"*.JPG"});
  // The shell folder, unlike the typed pattern, survives the restart.
  EXPECT_EQ(again->shellFolder(), root.file("m"));
}

TEST_F(ClassicWindowTest, QuickFolderListWrapsAndAppliesItsFilter) {
  QDir().mkpath(root.file("one"));
  QDir().mkpath(root.file("two - with dash"));
  auto w = start();
  FolderBrowser* b = w->browser();
  // With no quick folders, a click only shows this hint.
  b->FldrBtnClick();
  EXPECT_EQ(dialogs.messageTexts(),
            QStringList{"Folder List Empty - Use Set Folder List on the Utilities Menu."});
  // Each line is folder, label and filter row, joined by " - ".
  w->setQuickFolders({root.file("one") + " - BMP Formats - 2",
                      root.file("two - with dash") + " - Bad - 99"});
  b->FldrBtnClick();
  // The first click goes to entry 0 and applies its row 2. The list selection then moves to the
  // entry the next click will use.
  EXPECT_EQ(w->shellFolder(), root.file("one"));
  EXPECT_EQ(w->state().Window.FilterIndex, 2);
  EXPECT_EQ(b->ListBox2->currentRow(), 1);
  b->FldrBtnClick();  // cut at the first " - ": that folder does not exist
  EXPECT_EQ(w->shellFolder(), root.file("one"));
  EXPECT_EQ(w->state().Window.FilterIndex, 2);  // row 99 ignored
  EXPECT_EQ(b->ListBox2->currentRow(), 0);      // wrapped
}

TEST_F(ClassicWindowTest, FolderHistoriesFollowNavigation) {
  for (const char* f : {"a", "b", "c"}) QDir().mkpath(root.file(f));
  auto w = start();
  FolderBrowser* b = w->browser();
  for (const char* f : {"a", "b", "a", "c"}) b->navigate(root.file(f));
  EXPECT_EQ(b->ListBox3->count(), 4);  // program folder, a, b, c
  // ListBox4 keeps every visit: the program folder plus the four navigations.
  EXPECT_EQ(b->ListBox4->count(), 5);
  // Back from c returns to a, the visit before it, and adds to neither list.
  b->FolderBack();
  EXPECT_EQ(w->shellFolder(), root.file("a"));
  EXPECT_EQ(b->ListBox4->count(), 5);
  // Scroll goes up the distinct list from a to b and marks the thumbnails stale.
  b->ScrollBtnClick();
  EXPECT_EQ(w->shellFolder(), root.file("b"));
  EXPECT_TRUE(w->globals().ThumbsStale);
}

TEST_F(ClassicWindowTest, BackAndForwardWalkThePictureHistory) {
  const QString a = picture("h/a.png", {10, 10});
  const QString b = picture("h/b.png", {20, 20});
  auto w = start();
  w->TBackBtnClick();  // empty history: nothing
  EXPECT_TRUE(dialogs.messages().empty());
  w->OpenFile(a);
  w->OpenFile(b);
  w->TBackBtnClick();
  EXPECT_EQ(w->globals().PictureFile, a);
  EXPECT_EQ(w->state().HistoryPos, 0);
  w->TBackBtnClick();  // at 0: stays, reloads the same picture
  EXPECT_EQ(w->globals().PictureFile, a);
  EXPECT_EQ(w->state().HistoryPos, 0);
  EXPECT_EQ(w->ListBox1->count(), 2);  // walking does not append
  w->TFwdBtnClick();
  EXPECT_EQ(w->globals().PictureFile, b);
  EXPECT_EQ(w->pictureTab()->pictureSize(), QSize(20, 20));
}

TEST_F(ClassicWindowTest, UnsavedEditsAreSavedAsThePictureOnAnyTab) {
  const QString a = picture("e/a.png");
  const QString b = picture("e/b.png");
  auto w = start();
  w->OpenFile(a);
  // The picture is marked edited and then its tab is left. The save question still comes on the
  // next OpenFile.
  w->pictureTab()->TabEdited = true;
  w->activateTab(kTabOrganize);
  dialogs.answer(Button::Yes);
  dialogs.chooseFiles({root.file("e/saved")}, 5);  // "Portable Network Graphics (PNG)"
  w->OpenFile(b);
  EXPECT_EQ(dialogs.messages()[0].text, "Do You want to Save the Picture - " + a + "?");
  // The chosen name had no extension, and the PNG filter added .png.
  EXPECT_TRUE(QImage(root.file("e/saved.png")).size() == QSize(40, 30));
  EXPECT_EQ(w->globals().PictureFile, b);
}

TEST_F(ClassicWindowTest, SaveAsAddsTheExtensionBeforeAskingToReplace) {
  const QString a = picture("s/a.png");
  ASSERT_TRUE(root.write("s/out.jpg", "old"));
  auto w = start();
  w->OpenFile(a);
  // Filter 1 adds .jpg to the bare name, so the replace question names out.jpg. Answering No stops
  // the save, returns false and keeps the old file.
  dialogs.chooseFiles({root.file("s/out")}, 1);
  dialogs.answer(Button::No);
  EXPECT_FALSE(w->SaveCurrentFile());
  EXPECT_EQ(dialogs.messages().back().text, "Do You want to Replace File - " + root.file("s/out.jpg") + "?");
  EXPECT_EQ(root.read("s/out.jpg"), "old");
  dialogs.chooseFiles({root.file("s/out.jpg")}, 1);
  dialogs.answer(Button::Yes);
  EXPECT_TRUE(w->SaveCurrentFile());
  EXPECT_EQ(QImage(root.file("s/out.jpg")).size(), QSize(40, 30));
  // The picture save dialog offered 15 file types.
  EXPECT_EQ(dialogs.fileCalls()[0].request.filters.size(), 15);

  // A text file on the document tab is copied; copying onto itself keeps it.
  ASSERT_TRUE(root.write("s/t.txt", "text"));
  w->OpenFile(root.file("s/t.txt"));
  // Copying a text file onto itself counts as success and keeps its content.
  dialogs.chooseFiles({root.file("s/t.txt")});
  EXPECT_TRUE(w->SaveCurrentFile());
  EXPECT_EQ(root.read("s/t.txt"), "text");
  dialogs.chooseFiles({root.file("s/copy.txt")});
  EXPECT_TRUE(w->SaveCurrentFile());
  EXPECT_EQ(root.read("s/copy.txt"), "text");
  w->activateTab(kTabThumb);
  EXPECT_FALSE(w->SaveCurrentFile());  // nothing to save on this tab
}

TEST_F(ClassicWindowTest, CopyAndRenameFiles) {
  ASSERT_TRUE(root.write("f/a.txt", "A"));
  auto w = start();
  // CopyRenameFile asks twice, source first and then target, so both answers are queued ahead.
  dialogs.chooseFiles({root.file("f/a.txt")});
  dialogs.chooseFiles({root.file("f/b.txt")});
  w->CopyRenameFile('C');
  EXPECT_EQ(root.read("f/b.txt"), "A");
  // This dialog offers 37 filters.
  EXPECT_EQ(dialogs.fileCalls()[0].request.filters.size(), 37);
  dialogs.chooseFiles({root.file("f/a.txt")});
  dialogs.chooseFiles({root.file("f/b.txt")});
  w->CopyRenameFile('R');
  EXPECT_FALSE(QFileInfo::exists(root.file("f/a.txt")));
  EXPECT_EQ(root.read("f/b.txt"), "A");
  // A missing source gives one copy error message.
  dialogs.chooseFiles({root.file("f/missing.txt")});
  dialogs.chooseFiles({root.file("f/c.txt")});
  w->CopyRenameFile('C');
  EXPECT_EQ(dialogs.messageTexts(), QStringList{"Error Copying File - File not Copied."});
  // ConvertFile refuses a text file with a message.
  w->globals().CurrentFile = root.file("f/b.txt");
  w->ConvertFile();
  EXPECT_EQ(dialogs.messageTexts().last(), "Can Only Convert Image or Picture Files.");
}

TEST_F(ClassicWindowTest, WebAddressDialogFetchesFromALoopbackServer) {
  QByteArray png;
  {
    QImage img(33, 22, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
  }
  lv::test::LoopbackHttp http;
  http.route("/pics/remote.png", {200, png, {}});
  // The remembered URL list starts with one address and is read at start.
  ASSERT_TRUE(root.write("PictList.Ini", "http://old.example/a.jpg\r\n"));
  auto w = start();
  w->ShowUrlDialog();
  TGetURL1* d = w->urlDialog();
  EXPECT_TRUE(w->globals().UrlDialogOpen);
  ASSERT_EQ(d->ListBox1->count(), 1);
  d->Edit1->setText(http.url("/pics/remote.png").toString());
  d->OKBtnClick();
  // The fetch finishes later, so the test waits for the picture size.
  ASSERT_TRUE(lv::test::waitUntil([&] { return w->pictureTab()->pictureSize() == QSize(33, 22); }));
  EXPECT_TRUE(w->globals().PictureFromUrl);
  // A picture loaded from a URL leaves the size panel empty.
  EXPECT_TRUE(w->StatusPanels[1]->text().isEmpty());
  EXPECT_EQ(d->ListBox1->count(), 2);
  // The same address in other letter case. It is not added to the list again because case is
  // ignored, but the server has no route for that path, so the load fails.
  d->Edit1->setText(http.url("/PICS/REMOTE.PNG").toString().replace("http", "HTTP"));
  d->OKBtnClick();  // already listed (case ignored); the server has no such path
  ASSERT_TRUE(lv::test::waitUntil([&] { return !dialogs.messages().empty(); }));
  EXPECT_EQ(dialogs.messageTexts(), QStringList{kCouldNotLoad});
  EXPECT_EQ(d->ListBox1->count(), 2);
  w->close();
  // Close writes the list back, one CRLF-ended line per address.
  EXPECT_EQ(root.read("PictList.Ini"),
            "http://old.example/a.jpg\r\n" + http.url("/pics/remote.png").toString().toUtf8() + "\r\n");
}

TEST_F(ClassicWindowTest, HelpWindowPlaceComesFromTheOptionsAndGoesBack) {
  auto w = start();
  ASSERT_TRUE(root.write("Help/Index.htm", "<h1>Index</h1>"));
  // Out-of-range values are clamped when the window opens: a left over 1000 becomes 100 and a
  // height over 2000 becomes 250.
  w->globals().Options.HelpLeft = 1500;
  w->globals().Options.HelpHeight = 2500;
  w->ShowHelp("Index.htm");
  TMDIChild9* h = w->helpWindow();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->windowTitle(), "Help with Index");
  EXPECT_EQ(h->geometry().left(), 100);
  EXPECT_EQ(h->geometry().height(), 250);
  EXPECT_TRUE(w->globals().HelpWindowOpen);
  // Typing in the index box selects a matching topic, here "Save File As".
  h->EditIndexChange("SAVE");
  EXPECT_EQ(h->ListBox1->currentItem()->text(), "Save File As");
  // Closing stores the window's current place back into the options.
  h->setGeometry(120, 130, 640, 480);
  h->close();
  EXPECT_FALSE(w->globals().HelpWindowOpen);
  EXPECT_EQ(w->globals().Options.HelpLeft, 120);
  EXPECT_EQ(w->globals().Options.HelpWidth, 640);
  // The window object goes away only after close returns, so the test waits for it.
  ASSERT_TRUE(lv::test::waitUntil([&] { return w->helpWindow() == nullptr; }));
}

TEST_F(ClassicWindowTest, TheInstallersWelcomePageIsMappedToTheHelpFolder) {
  ASSERT_TRUE(root.write("Help/Welcome.htm", "<h1>Welcome</h1>"));
  // The second line holds a Windows install path to the welcome page. Its Help file part is mapped
  // into the program folder's Help folder and opened as rendered HTML.
  ASSERT_TRUE(root.write("Options.INI",
                         "/\r\nC:\\Program Files (x86)\\Lumi Vault5.3\\Help\\Welcome.htm\r\n"));
  auto w = start();
  EXPECT_EQ(w->activeTab(), kTabDocument);
  EXPECT_EQ(w->globals().DocumentFile, root.file("Help/Welcome.htm"));
  EXPECT_FALSE(w->documentTab()->showingText());
}

TEST_F(ClassicWindowTest, NewFolderAndDeleteToTheTrash) {
  // The desktop trash lives under the data folder: a temporary one here.
  lv::test::TempRoot data;
  // Points the desktop data folder at a temporary one. Test mode is switched off so that
  // QStandardPaths reads XDG_DATA_HOME, and both are restored at the end.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  QStandardPaths::setTestModeEnabled(false);
  ASSERT_TRUE(root.write("d/old.txt", "old"));
  auto w = start();
  FolderBrowser* b = w->browser();
  ASSERT_TRUE(b->navigate(root.file("d")));
  // Row 37 lists all files, so old.txt can be selected.
  b->CMBFILTERChange(37);
  w->CreateNewFolder();
  // The second new folder gets " (2)" because the first name is taken.
  w->CreateNewFolder();
  EXPECT_TRUE(QFileInfo(root.file("d/New Folder")).isDir());
  EXPECT_TRUE(QFileInfo(root.file("d/New Folder (2)")).isDir());

  b->listView()->setCurrentIndex(b->listModel()->indexOf("old.txt"));
  dialogs.answer(Button::No);
  w->DeleteFile();
  EXPECT_TRUE(QFileInfo::exists(root.file("d/old.txt")));
  dialogs.answer(Button::Yes);
  w->DeleteFile();
  EXPECT_FALSE(QFileInfo::exists(root.file("d/old.txt")));
  EXPECT_EQ(dialogs.messages().size(), 2u);  // the two questions, no failure
  // The deleted file lies under the trash's files folder with its content.
  EXPECT_EQ(data.read("Trash/files/old.txt"), "old");
  QStandardPaths::setTestModeEnabled(true);
  qunsetenv("XDG_DATA_HOME");
}

TEST_F(ClassicWindowTest, AProgramFolderThatCannotBeWrittenEndsTheStart) {
  // Root ignores permissions, so a plain file named Temp blocks the folder instead. Otherwise the
  // program folder is made read-only.
  if (::geteuid() == 0) {
    ASSERT_TRUE(root.write("Temp", "a file where the folder must go"));
  } else {
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  // Built directly instead of through start() so that startUp's result can be checked.
  TLumivault1 w(ClassicStart{root.path(), {}});
  EXPECT_FALSE(w.startUp());
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messages()[0].text.contains(root.path()));
  // Write permission is given back so that the temporary folder can be removed.
  QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace lv::classic
