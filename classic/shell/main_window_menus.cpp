// The main menu and tool bar of the classic main window.
#include "classic/shell/folder_browser.h"
#include "classic/shell/main_window.h"
#include "classic/shell/about_dialog.h"
#include "classic/shell/tab_forms.h"
#include "platform/ui/ports.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace lv::classic {
namespace {

// A stable object name from a caption: "mi" + its words, capitalised.
QString itemName(const QString& caption) {
  QString out = "mi";
  QString cleaned = caption;
  cleaned.remove('&');
  // Any run of characters other than ASCII letters and digits splits words. "Get Pictures and
  // Media on the Internet" gives "miGetPicturesAndMediaOnTheInternet", and "Copy " gives "miCopy".
  for (const QString& word : cleaned.split(QRegularExpression("[^A-Za-z0-9]+"), Qt::SkipEmptyParts))
    out += word.left(1).toUpper() + word.mid(1);
  return out;
}

}  // namespace

// Builds the menu bar. Every menu and action gets an object name, actions given a callback run it
// when triggered, and the picture, player and document actions are gathered into lists so each
// group can be switched together.
void TLumivault1::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  auto menu = [&](const QString& name, const QString& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    return m;
  };
  // run defaults to empty; an action built without one is added and named but does nothing when
  // triggered.
  auto item = [this](QMenu* m, const QString& caption, std::function<void()> run = {}) {
    QAction* a = m->addAction(caption);
    a->setObjectName(itemName(caption));
    // The wrapper drops the triggered signal's checked argument before calling the callback.
    if (run) connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  auto separator = [](QMenu* m) { return m->addSeparator(); };

  QMenu* file = menu("File1", "&File");
  item(file, "&Open", [this] { OpenPictDialog(); });
  item(file, "&Close");
  item(file, "Get Pictures and Media on the Internet", [this] { ShowUrlDialog(); });
  item(file, "Create New Image Background", [this] { AskSavePicture(); });
  separator(file);
  item(file, "&Find");
  item(file, "&Find Next")->setObjectName("miFindNext");
  separator(file);
  item(file, "Save File As", [this] { SaveCurrentFile(); });
  separator(file);
  item(file, "Twain Acquire Files from Camera or Scanner", [this] { TwainAcquire(); });
  item(file, "Twain Select Source", [this] { TwainSelectSource(); });
  separator(file);
  item(file, "Create New Folder", [this] { CreateNewFolder(); });
  item(file, "Copy File", [this] { CopyRenameFile('C'); });
  item(file, "Rename File", [this] { CopyRenameFile('R'); });
  item(file, "Delete File", [this] { DeleteFile(); });
  item(file, "Convert File", [this] { ConvertFile(); });
  // File Properties only copies the last file from the window state into CurrentFile; no dialog
  // opens.
  item(file, "File Properties", [this] { g_.CurrentFile = state_.Window.LastFile; });
  separator(file);
  // The printer and the dialog live on the stack for the one modal run.
  item(file, "Printer Setup", [this] {
    QPrinter printer;
    QPageSetupDialog d(&printer, this);
    ui::dialogs().exec(d);
  });
  item(file, "Print File");
  separator(file);
  item(file, "Exit Program", [this] { close(); });

  QMenu* edit = menu("Edit1", "&Edit");
  item(edit, "Copy ");
  item(edit, "Cut");
  item(edit, "&Paste");
  // Separators join the groups too, so switching a group also switches its dividing lines.
  pictureItems_ << separator(edit);
  pictureItems_ << item(edit, "Undo Image Edit");
  pictureItems_ << separator(edit);
  QMenu* select = edit->addMenu("Select Image Area");
  select->setObjectName("miSelectImageArea");
  // The submenu joins the picture group through its menu action; its five entries are not added to
  // the group one by one.
  pictureItems_ << select->menuAction();
  for (const char* c : {"Rectangular", "Rounded Rectangular", "Circular or Elliptical",
                        "Free Hand", "Cancel Selected Area"})
    item(select, c);
  pictureItems_ << item(edit, "Crop Image");

  QMenu* view = menu("View1", "&View");
  for (const char* c : {"Normal", "Stretched", "Zoom Image", "Fit Image to Window",
                        "Snap Image to Window", "Magnifying Glass", "Pan Window"})
    pictureItems_ << item(view, c);
  // The View menu holds three groups in turn: the picture views, the player controls, and the
  // document and web page commands.
  playerItems_ << separator(view);
  for (const char* c : {"Mazimum Player Size", "Reduce Player Size"}) playerItems_ << item(view, c);
  playerItems_ << separator(view);
  for (const char* c : {"Continous Play", "Pause", "Stop"}) playerItems_ << item(view, c);
  playerItems_ << separator(view);
  playerItems_ << item(view, "Capture Current Frame as Picture");
  documentItems_ << separator(view);
  for (const char* c : {"Toggle between Document and Text", "Previous Web Page", "Next Web Page",
                        "Home Web Page", "Web Page Search"})
    documentItems_ << item(view, c);
  documentItems_ << separator(view);
  for (const char* c : {"Text File Find First", "Text File Find Next"})
    documentItems_ << item(view, c);

  // Image, Color and Draw are created empty here and only get their names.
  menu("Image1", "&Image");
  menu("Color1", "&Color");
  menu("Draw1", "&Draw");

  QMenu* organize = menu("Organize1", "&Organize");
  item(organize, "View Photo Albums and Play Lists", [this] { activateTab(kTabOrganize); });
  item(organize, "Create Photo Album, Video or Music Play List", [this] { activateTab(kTabOrganize); });
  item(organize, "Print Photo Albums or Play Lists");
  item(organize, "Save and Restore Photo Albums and Play Lists");

  QMenu* mail = menu("EMail1", "E&Mail");
  // The mail commands only record a mode letter: "S" to send, "R" to receive.
  item(mail, "Send Pictures, etc.", [this] { g_.MailMode = "S"; });
  item(mail, "Receive EMail", [this] { g_.MailMode = "R"; });
  item(mail, "EMail Address Book");

  QMenu* slides = menu("SlideShow1", "&Slide Show");
  item(slides, "Run Slide Show");
  item(slides, "Create Slide Show", [this] { activateTab(kTabSlideShow); });
  item(slides, "Run Slide Show on Current Folder");

  QMenu* utility = menu("Utility1", "&Utility");
  item(utility, "Set Application Colors", [this] { ShowSettings("C"); });
  item(utility, "Set Application Options", [this] { ShowSettings("O"); });
  item(utility, "Set Up Folder List", [this] { ShowFolderListDialog(); });

  QMenu* help = menu("Help1", "&Help");
  item(help, "Help Contents", [this] { ShowHelp("Index.htm"); });
  item(help, "Search for Help Topic");
  separator(help);
  item(help, "Start Up Tips", [this] { ShowTips("N"); });
  item(help, "Quick Tips", [this] { ShowTips("X"); });
  separator(help);
  item(help, "About Lumi Vault", [this] { ui::dialogs().exec(*About1); });

  // The player and document groups start switched off; the picture group is left as built.
  setMenuGroup(playerItems_, false);
  setMenuGroup(documentItems_, false);
}

// Builds the fixed tool bar of 24-pixel standard-style icons. As with the menus, a button given an
// empty callback is added but not connected.
void TLumivault1::buildToolBar() {
  AdvToolBar1 = addToolBar("Tools");
  AdvToolBar1->setObjectName("AdvToolBar1");
  AdvToolBar1->setMovable(false);
  AdvToolBar1->setIconSize(QSize(24, 24));
  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                       std::function<void()> run) {
    auto* b = new QToolButton(AdvToolBar1);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    // The dynamic property classicButton is set on every button this lambda makes.
    b->setProperty("classicButton", true);
    if (run) connect(b, &QToolButton::clicked, this, [run] { run(); });
    AdvToolBar1->addWidget(b);
    return b;
  };
  using V = FolderBrowser::ViewStyle;
  button("TFindBtn", QStyle::SP_FileDialogContentsView, "Find Files", {});
  button("TFindNextBtn", QStyle::SP_ArrowDown, "Find Next Location of File Type being Searched", {});
  // Open asks about the unsaved picture first, then shows the Open dialog.
  button("TOpenBtn", QStyle::SP_DialogOpenButton, "Open Picture, Multiimedia or Text File", [this] {
    AskSavePicture();
    OpenPictDialog();
  });
  button("TUpFolderBtn", QStyle::SP_FileDialogToParent, "Move Up one Folder Level",
         [this] { browser_->UpFolder(); });
  // The four view-style buttons only change the file browser's view style.
  button("TLargeIconBtn", QStyle::SP_FileDialogDetailedView, "Large Icons",
         [this] { browser_->setViewStyle(V::LargeIcons); });
  button("TSmallIconBtn", QStyle::SP_FileDialogInfoView, "Small Icons",
         [this] { browser_->setViewStyle(V::SmallIcons); });
  button("TListIconBtn", QStyle::SP_FileDialogListView, "List",
         [this] { browser_->setViewStyle(V::List); });
  button("TDetaiIIconBtn", QStyle::SP_FileDialogDetailedView, "Details",
         [this] { browser_->setViewStyle(V::Details); });
  AdvToolBar1->addSeparator();
  button("ThumbBtn", QStyle::SP_FileDialogContentsView, "Display ThumbNails for current Folder",
         [this] { activateTab(kTabThumb); });
  // Back and Forward step through pictures, not folders.
  button("TBackBtn", QStyle::SP_ArrowBack, "Go Back One Picture", [this] { TBackBtnClick(); });
  button("TFwdBtn", QStyle::SP_ArrowForward, "Go to Next Picture", [this] { TFwdBtnClick(); });
  AdvToolBar1->addSeparator();
  // The colour and options buttons share one tooltip; the first opens the settings on "C", the
  // second on "O".
  button("TClrBtn", QStyle::SP_DesktopIcon, "Set Program Colors and Options",
         [this] { ShowSettings("C"); });
  button("TOptnBtn", QStyle::SP_ComputerIcon, "Set Program Colors and Options",
         [this] { ShowSettings("O"); });
  button("THelpBtn", QStyle::SP_DialogHelpButton, "Help with Lumi Vault",
         [this] { ShowHelp("Index.htm"); });
  button("TSaveBtn", QStyle::SP_DialogSaveButton, "Save Current File to Disk",
         [this] { SaveCurrentFile(); });
  button("TPrintBtn", QStyle::SP_FileIcon, "Print Current Picture", {});
  // The mail button sets the same "R" mode as Receive EMail.
  button("TEMailBtn", QStyle::SP_DriveNetIcon, "Send and Receive EMail", [this] { g_.MailMode = "R"; });
  button("TPropBtn", QStyle::SP_MessageBoxInformation, "File Properties", [this] {
    // Takes the active MDI sub-window's title as the current file; when no sub-window is active,
    // nothing changes.
    if (QMdiSubWindow* w = PageControl1->activeSubWindow()) g_.CurrentFile = w->windowTitle();
  });
}

}  // namespace lv::classic
