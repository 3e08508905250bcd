/*
 * Builds and runs the main window: the constructor makes the tool bars, tabs and status bar,
 * connects each button, and then runs FormCreate, which derives every working path in state_ from
 * the root folder and opens the five tables. A catalog file that is large enough is prepared on a
 * worker thread; awaitCatalog takes it in on the GUI thread, either from a queued call or earlier
 * when catalogTable() or FormClose needs it, and only then fills the trees and album lists.
 * Tool-bar clicks go to the active tab through core::Tab::takes and run. showEvent runs FormShow
 * once and holds back start-up problems until the window is exposed; closeEvent runs FormClose
 * once to save the window place, clear the temp folder and close the tables.
 */
#include "app/main_window.h"

#include "app/help/help_window.h"
#include "app/help/message_window.h"
#include "app/help/quick_start.h"
#include "app/options/options_store.h"
#include "app/options/styles.h"
#include "app/working_folders.h"
#include "batch/batch_tab.h"
#include "browse/thumbnail_model.h"
#include "browse/thumbs_tab.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "catalog/organize_tab.h"
#include "editor/edit_tab.h"
#include "mail/account_schema.h"
#include "mail/mail_tab.h"
#include "media/media_tab.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"
#include "print/print_window.h"
#include "sharing/lan_exchange.h"
#include "sharing/tether_window.h"
#include "slideshow/slideshow_tab.h"

#include <QApplication>
#include <QLocale>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace lv::app {

using core::ToolAction;

namespace {

// Maps a tab index to a MainTab. It must stay in the same order as the pages added in buildTabs,
// or activeTab and setActiveTab would name the wrong page.
const MainTab kTabOrder[] = {MainTab::ThumbNails, MainTab::Edit,       MainTab::Organize,
                             MainTab::SlideShow,  MainTab::Batch,      MainTab::MultiMedia,
                             MainTab::CloudEMail};

}  // namespace

// The tables are created with their schemas before any tab exists. The widgets are built before
// the connect calls because those calls need the button pointers.
TLumivault1::TLumivault1(const StartOptions& start, QWidget* parent)
    : QMainWindow(parent),
      ClientDataSet1(std::make_unique<dataset::Table>(catalog::catalogSchema())),
      ClientDataSet2(std::make_unique<dataset::Table>(catalog::slideShowPictureSchema())),
      ClientDataSet3(std::make_unique<dataset::Table>(catalog::slideShowSoundSchema())),
      ClientDataSet5(std::make_unique<dataset::Table>(catalog::slideShowHeaderSchema())),
      ClientDataSet4(std::make_unique<dataset::Table>(mail::accountSchema())) {
  setObjectName("TLumivault1");
  buildToolBars();
  buildTabs();
  buildStatusBar();
  connect(TOpenBtn, &QToolButton::clicked, this, &TLumivault1::TOpenBtnClick);
  connect(TPrevBtn, &QToolButton::clicked, this, &TLumivault1::TPrevBtnClick);
  connect(TNextBtn, &QToolButton::clicked, this, &TLumivault1::TNextBtnClick);
  connect(UndoBtn, &QToolButton::clicked, this, &TLumivault1::UndoBtnClick);
  connect(DeleteBtn, &QToolButton::clicked, this, &TLumivault1::DeleteBtnClick);
  connect(FavoriteBtn, &QToolButton::clicked, this, &TLumivault1::FavoriteBtnClick);
  connect(GroupBtn, &QToolButton::clicked, this, &TLumivault1::GroupBtnClick);
  connect(SaveBtn, &QToolButton::clicked, this, &TLumivault1::SaveBtnClick);
  connect(THelpBtn, &QToolButton::clicked, this, &TLumivault1::THelpBtnClick);
  connect(MHelpBtn, &QToolButton::clicked, this, &TLumivault1::THelpBtnClick);
  connect(OptionsBtn, &QToolButton::clicked, this, &TLumivault1::OptionsBtnClick);
  connect(PrintBtn, &QToolButton::clicked, this, &TLumivault1::PrintBtnClick);
  connect(TabControl1, &QTabWidget::currentChanged, this, &TLumivault1::TabControl1Change);
  // The timer is created here but only started at the end of FormCreate.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TLumivault1::Timer1Timer);
  // The received-pictures window is made first because setReceivedWindow needs it. The exchange
  // must also exist before FormShow hands it the profile name.
  TTetherWin1_ = new sharing::TTetherWin1(*this, this);
  lanExchange_ = new sharing::LanExchange(*this, {}, this);
  lanExchange_->setReceivedWindow(TTetherWin1_);
  connect(TTetherWin1_, &sharing::TTetherWin1::helpRequested, this, &TLumivault1::THelpBtnClick);
  connect(SendPictBtn, &QToolButton::clicked, this, &TLumivault1::SendPictBtnClick);
  // The Send button follows the peer list: it is enabled only while sendEnabled() is true.
  connect(lanExchange_, &sharing::LanExchange::deviceListChanged, this,
          [this] { SendPictBtn->setEnabled(lanExchange_->sendEnabled()); });
  TQuikStart1_ = new TQuikStart1(this);
  // FormCreate runs after the timer, the exchange and the quick-start window exist, because it
  // starts the timer and FormShow then uses the others.
  FormCreate(start);
  TabOrganize->OpenGroups();
}

// The worker's lambda captures this, so destruction waits for any read that is still running.
TLumivault1::~TLumivault1() {
  if (catalogRead_.valid()) catalogRead_.wait();
}

void TLumivault1::buildTabs() {
  TabControl1 = new QTabWidget(this);
  TabControl1->setObjectName("TabControl1");
  TabThumbs = new browse::TabThumbs(*this);
  TabEdit = new editor::TabEdit(*this);
  TabOrganize = new catalog::TabOrganize(*this);
  TabSlideShow = new slideshow::TabSlideShow(*this);
  TabBatch = new batch::TabBatch(*this);
  TabMedia = new multimedia::TabMedia(*this);
  TabEMail = new mail::TabEMail(*this);
  // Same order as kTabOrder.
  const std::pair<QWidget*, MainTab> pages[] = {
      {TabThumbs, MainTab::ThumbNails}, {TabEdit, MainTab::Edit},
      {TabOrganize, MainTab::Organize}, {TabSlideShow, MainTab::SlideShow},
      {TabBatch, MainTab::Batch},       {TabMedia, MainTab::MultiMedia},
      {TabEMail, MainTab::CloudEMail}};
  for (const auto& [page, tab] : pages) TabControl1->addTab(page, tabText(tab));
  // A narrow window stays possible (its thumbnails drop to two columns).
  TabControl1->setMinimumSize(160, 160);
  setCentralWidget(TabControl1);
}

// ---------------------------------------------------------------- start-up

void TLumivault1::FormCreate(const StartOptions& start) {
  AppState& s = state_;
  s.FIRST_TIME_FLG = false;
  // The root is made absolute and cleaned, for example "." in /home/u/lv becomes /home/u/lv. Every
  // other folder below is built from it with FILE_DELIM.
  s.ROOTPATH = QDir::cleanPath(QDir(start.root).absolutePath());

  s.HELPPATH = s.ROOTPATH;
  s.STYLE_PATH = s.ROOTPATH + s.FILE_DELIM + "Styles" + s.FILE_DELIM;
  s.BMP_PATH = s.ROOTPATH + s.FILE_DELIM + "Bmps" + s.FILE_DELIM;
  setWindowTitle(s.HLDCAPTION);

  s.clearUndoSlots();
  s.SAVETOTRAN_FOLDER = s.ROOTPATH + s.FILE_DELIM + "Pictures" + s.FILE_DELIM;
  TabBatch->FormCreate();

  s.PARM_FILE = lastArgument(start.arguments);

  // A folder that cannot be made is reported, but start-up still goes on; report queues the
  // message until the window shows.
  const QStringList failed = ensureWorkingFolders(s.ROOTPATH);
  for (const QString& f : failed)
    report(QStringLiteral("The folder %1 could not be created.").arg(s.rootFile(f)));
  installShippedStyles(s.STYLE_PATH);  // only styles missing there; a user's file stays

  s.PICTFOLDER = s.ROOTPATH + s.FILE_DELIM + "Temp" + s.FILE_DELIM;
  s.COPYMOVETO_FOLDER = s.WKDWNLD_PATH = s.ROOTPATH + s.FILE_DELIM + "Pictures" + s.FILE_DELIM;

  FillPasswordTables();

  // The catalog is prepared on a worker thread only if it is an existing file of at least
  // backgroundCatalogBytes (4 << 20 = 4194304 bytes by default). A 5 MB catalog is read in the
  // background; a smaller or missing file is opened right here.
  const QString catalogFile = s.folderFile(catalog::kCatalogFolder, s.CURRENT_PHOTOALBUMFILE);
  if (const QFileInfo f(catalogFile); f.isFile() && f.size() >= start.backgroundCatalogBytes)
    readCatalogInBackground(catalogFile);
  else
    OpenCatalogTable(catalogFile);
  OpenSlideShowTables(s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWFILE),
                      s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWAUDFILE),
                      s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWHDRFILE));
  OpenMailAccounts();

  TabEdit->FillEffectCategories();  // the transitions fill themselves in their tabs

  FillFileTypeTables(s.types);
  TabThumbs->FillFilterList();  // SKIP_FLG is set as well; nothing reacts meanwhile
  // The defaults go in before OpenOptions, which reads the stored options into the same state.
  SetWindowDefaults();

  OpenOptions();

  s.SELEXT = "jpg";
  SetAllPictureTypes(s.types);

  // A START_THUMBNAILS made only of blanks counts as empty, so the delimiter stays the start
  // folder.
  s.SETFOLDER = s.FILE_DELIM;
  if (!s.START_THUMBNAILS.trimmed().isEmpty()) s.SETFOLDER = s.START_THUMBNAILS;

  TabThumbs->ShowFolderThumbNails();
  FillAlbumLists();

  s.SKIP_FLG = false;
  s.WKFILTER = kPictureFilter;
  TabEdit->resetControls(s.IMAGE1_HEIGHT);
  // Index 1 is Edit in kTabOrder. If it is already current, currentChanged will not fire, so the
  // change handler is called directly to set up the tool bars.
  if (TabControl1->currentIndex() != 1) TabControl1->setCurrentIndex(1);
  else TabControl1Change();

  TabEMail->FormCreate();

  // While a background read runs, the trees and album pictures are left for awaitCatalog to fill.
  if (!catalogReading()) {
    LoadOrganizerTrees();
    TabOrganize->ShowAlbumPictures();
  }
  TabSlideShow->LoadSlideShowTree();
  FillSlideShowLists();

  TabMedia->FormCreate();
  Timer1->start();
  s.FIRST_TIME_FLG = false;
}

// ALPHA_ARR and ALPHCNV_ARR are filled from index 1 to 92 with the characters starting at '!'. For
// example, i = 1 gives ALPHA_ARR[1] = chars[0] and ALPHCNV_ARR[1] = chars[37], while i = 92 wraps
// to chars[0].
void TLumivault1::FillPasswordTables() {
  // 92 printable characters, and the same characters in a second order.
  QString chars;
  for (char c = '!'; chars.size() < 92; ++c) chars += QLatin1Char(c);
  for (int i = 1; i <= 92; ++i) {
    state_.ALPHA_ARR[i] = chars.at(i - 1);
    state_.ALPHCNV_ARR[i] = chars.at((i * 37) % 92);  // 37 is prime to 92: a permutation
  }
}

// Returns true if the table opened directly, or after the unreadable file was set aside. The first
// free name is taken: path.unreadable, then .unreadable2, .unreadable3 and so on. A missing file,
// a failed rename or a failed reopen is reported and returns false; after a rename, the error
// reported is the one from the second open.
bool TLumivault1::openTable(dataset::Table& table, const QString& path, bool setAsideWhenUnreadable) {
  QString error;
  if (table.open(path, &error)) return true;
  if (setAsideWhenUnreadable && QFileInfo::exists(path)) {
    // Keep the unreadable file under another name and start an empty table.
    QString aside = path + ".unreadable";
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = path + QStringLiteral(".unreadable%1").arg(n);
    if (QFile::rename(path, aside)) {
      QString again;
      if (table.open(path, &again)) {
        report(QStringLiteral("%1\nThe file was kept as %2 and an empty table was started.")
                   .arg(error, aside));
        return true;
      }
      error = again;
    }
  }
  report(QStringLiteral("%1\nThe program goes on without it; changes to it are not saved.").arg(error));
  return false;
}

// The catalog is never set aside: an unreadable catalog stays where it is.
void TLumivault1::OpenCatalogTable(const QString& path) {
  openTable(*ClientDataSet1, path, false);
  catalogOpened(state_.LASTPICTURE.isEmpty());
}

void TLumivault1::readCatalogInBackground(const QString& path) {
  // The LASTPICTURE test is captured now, at the same point where the synchronous path makes it.
  // This matters because OpenOptions later in FormCreate may change LASTPICTURE.
  catalogLastPictureEmpty_ = state_.LASTPICTURE.isEmpty();
  // Read in the trees' order, so that they need not sort it again.
  const dataset::Schema schema = catalog::catalogSchema();
  // (the destructor waits for this thread, so the window outlives it)
  catalogRead_ = std::async(std::launch::async, [this, schema, path] {
    dataset::Table::Prepared read = dataset::Table::prepareOpen(schema, path, "RecordType;LinkName;Path");
    // The queued call is posted before the lambda returns. Its get() may therefore block for a
    // moment until the future becomes ready.
    QMetaObject::invokeMethod(this, [this] { awaitCatalog(); }, Qt::QueuedConnection);
    return read;
  });
}

// Runs at most once: after get(), the future is invalid and later calls return at once. If the
// read is not finished, get() blocks. While closing, the lists and trees are not refilled. If
// FormShow has already run, the organizer's FormShow runs again so that its buttons match the
// filled tree.
void TLumivault1::awaitCatalog() {
  if (!catalogRead_.valid()) return;
  const dataset::Table::Prepared read = catalogRead_.get();  // no longer valid: this runs once
  QString error;
  if (!ClientDataSet1->open(read, &error))
    report(QStringLiteral("%1\nThe program goes on without it; changes to it are not saved.").arg(error));
  catalogOpened(catalogLastPictureEmpty_);
  if (closing_) return;
  FillAlbumLists();
  LoadOrganizerTrees();
  TabOrganize->ShowAlbumPictures();
  if (formShowDone_) TabOrganize->FormShow();  // its buttons follow the tree
}

// Any caller that asks for the catalog forces a pending read to finish first.
dataset::Table& TLumivault1::catalogTable() {
  awaitCatalog();
  return *ClientDataSet1;
}

// The table is ordered by Name. An empty catalog or a file named on the command line disables the
// organizer fields and picks no picture. Otherwise pictures are picked only when LASTPICTURE was
// empty: the first row by name, if it is a "DA" row, opens in the editor when its file exists, or
// else its path becomes CURRENT_PATH and HLDPATH. The last such row, when its file exists, becomes
// the target picture.
void TLumivault1::catalogOpened(bool lastPictureWasEmpty) {
  AppState& s = state_;
  dataset::Table& t = *ClientDataSet1;
  t.view().setOrder("Name");
  if (t.rowCount() == 0 || !s.PARM_FILE.isEmpty()) {
    organizerFieldsEnabled_ = false;
    return;
  }
  if (!lastPictureWasEmpty) return;
  const auto [first, last] = catalog::firstAndLastByName(t);
  const dataset::RowRef firstRow = t.rowAt(first);
  const QString firstPath = firstRow.value("Path").toString();
  if (firstRow.value("RecordType").toString() == "DA") {
    if (QFileInfo::exists(firstPath)) TabEdit->openStartPicture(firstPath);
    else s.CURRENT_PATH = s.HLDPATH = firstPath;
  }
  const dataset::RowRef lastRow = t.rowAt(last);
  const QString lastPath = lastRow.value("Path").toString();
  if (lastRow.value("RecordType").toString() == "DA" && QFileInfo::exists(lastPath))
    TabEdit->setTargetPicture(imaging::loadPicture(lastPath));
}

void TLumivault1::OpenSlideShowTables(const QString& picturePath, const QString& soundPath,
                                      const QString& headerPath) {
  // The picture and sound tables are set aside when they cannot be read; the header table is not.
  openTable(*ClientDataSet2, picturePath, true);
  openTable(*ClientDataSet3, soundPath, true);
  openTable(*ClientDataSet5, headerPath, false);
}

void TLumivault1::OpenMailAccounts() {
  openTable(*ClientDataSet4, state_.rootFile(mail::kAccountFile), false);
  // The mail tool bar is handed to the mail tab before the tab opens its accounts.
  TabEMail->attachToolBar({MSetUpBtn, MRecvBtn, MSendBtn, MReplyBtn, MFrwdBtn, MDeleteBtn, CMBEMACCNT});
  TabEMail->OpenMailAccounts();
}

void TLumivault1::SetWindowDefaults() {
  state_.STYLE_NAME = "Air.Style";
  state_.WINLEFT = 50;
  state_.WINTOP = 50;
  state_.WINHEIGHT = 628;
  state_.WINWIDTH = 969;
  state_.IMAGE1_HEIGHT = 230;
  state_.LASTPICTURE.clear();
  state_.QKSTRTNO_FLG = false;
}

void TLumivault1::OpenOptions() {
  const OptionsReadResult r = readOptionsAtStart(state_);
  if (r.outcome == OptionsReadResult::Failed) report(r.error);
  else if (r.outcome == OptionsReadResult::Read) TabEMail->setAddresses(r.fromAddress, r.toAddress);
  applyWindowPlace();
  const AppState& s = state_;
  if (!s.LASTPICTURE.isEmpty() && QFileInfo::exists(s.LASTPICTURE)) TabEdit->openStartPicture(s.LASTPICTURE);
}

// The stored rectangle, 50,50 at 969×628 by default, is fitted against each screen's available
// geometry by placeOnScreens.
void TLumivault1::applyWindowPlace() {
  const QRect stored(state_.WINLEFT, state_.WINTOP, state_.WINWIDTH, state_.WINHEIGHT);
  QList<QRect> screens;
  for (QScreen* sc : QGuiApplication::screens()) screens << sc->availableGeometry();
  setGeometry(placeOnScreens(stored, screens));
}

void TLumivault1::FillAlbumLists() {
  if (catalogReading()) return;  // filled when the catalog is in
  const QStringList names = catalog::photoAlbumNames(*ClientDataSet1);
  TabThumbs->setAlbumNames(names);
  TabMedia->setAlbumNames(names);
  TabEMail->setAlbumNames(names);
}

// SKIP_FLG is raised while the lists refill and then restored to its earlier value, not simply
// cleared. A call made during FormCreate, while the flag is already up, therefore keeps it up.
void TLumivault1::FillSlideShowLists() {
  const bool skip = state_.SKIP_FLG;
  state_.SKIP_FLG = true;
  const QStringList names = slideShowNames();
  TabSlideShow->setSlideShowNames(names);
  TabThumbs->setSlideShowNames(names);
  TabEMail->setSlideShowNames(names);
  state_.SKIP_FLG = skip;
}

QStringList TLumivault1::slideShowNames() {
  // In the header table's own order.
  ClientDataSet5->view().clearFilter();
  QStringList names;
  const int nameField = ClientDataSet5->fieldIndex("Name");
  for (int i = 0; i < ClientDataSet5->rowCount(); ++i)
    names << ClientDataSet5->rowAt(i).value(nameField).toString();
  return names;
}

void TLumivault1::LoadOrganizerTrees() {
  if (catalogReading()) return;  // loaded when the catalog is in
  // Each tree's model reads the catalog in its own order and changes only
  // the rows that differ.
  ClientDataSet1->view().setOrder("RecordType;LinkName;Path");
  TabMedia->refreshTree();
  TabOrganize->refreshTree();
}

// At start nothing is looked for and no socket opens: the search for peers
// begins with "Connect" in the options. "Send" waits for a listed peer.
void TLumivault1::FindList() { SendPictBtn->setEnabled(lanExchange_->sendEnabled()); }

// On Organize, the checked radio button chooses the kind: 'V' for video, 'M' for music, 'A'
// otherwise. On any other tab except Edit and SlideShow, the click does nothing.
void TLumivault1::SendPictBtnClick() {
  switch (activeTab()) {
    case MainTab::Edit:
      lanExchange_->SendEditedPicture(TabEdit->Image1->image(), state_.PICTFILENAME);
      break;
    case MainTab::Organize: {
      const QChar kind = TabOrganize->RDVIDEO->isChecked()   ? QChar('V')
                         : TabOrganize->RDMUSIC->isChecked() ? QChar('M')
                                                             : QChar('A');
      lanExchange_->sendAlbum(kind, state_.CURR_PHOTOALBUM);
      break;
    }
    case MainTab::SlideShow:
      lanExchange_->sendSlideShow(state_.CURRENT_SLIDESHOW);
      break;
    default:
      break;
  }
}

// The received show becomes current and its header is saved before the tree and lists are
// refilled, so that it appears in them.
void TLumivault1::slideShowReceived(const QString& name) {
  state_.CURRENT_SLIDESHOW = name;
  TabSlideShow->SaveSlideShowHeader();
  TabSlideShow->LoadSlideShowTree();
  FillSlideShowLists();
}

// Only the first show runs FormShow. Later show events, such as a restore after minimizing, do not
// run it again.
void TLumivault1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!formShowDone_) {
    formShowDone_ = true;
    FormShow();
    // Problems met while starting are shown over the window, once it stands.
    QTimer::singleShot(0, this, &TLumivault1::showStartupProblems);
  }
}

void TLumivault1::FormShow() {
  AppState& s = state_;
  // A file named on the command line takes the place of the remembered last picture.
  if (!s.PARM_FILE.isEmpty()) s.LASTPICTURE = s.PARM_FILE;
  if (!s.LASTPICTURE.isEmpty() && QFileInfo::exists(s.LASTPICTURE)) TabEdit->openStartPicture(s.LASTPICTURE);

  localProfileName_ = profileName(s.LOCAL_USER, ui::random().between(0, 149));
  lanExchange_->setProfileText(localProfileName_);
  lanExchange_->setPairingCodeFile(s.rootFile(QStringLiteral("Pairing.code")));

  TabBatch->FormShow();
  s.filters.HLDFILTER_INDEX = 9;
  s.filters.HLDFILTER_INDEX3 = 3;

  FindList();
  SetOptions();

  TabOrganize->FormShow();

  applyStyle();
  SetOpenDialogFilter();

  // The quick-start window opens unless the user has turned it off.
  if (!s.QKSTRTNO_FLG) TQuikStart1_->show();
}

void TLumivault1::applyStyle() {
  const AppState& s = state_;
  // Only a name that styleNames() lists is loaded.
  if (!styleNames().contains(s.STYLE_NAME)) return;
  QFile f(s.STYLE_PATH + s.STYLE_NAME);
  if (!f.open(QIODevice::ReadOnly)) return;  // a missing style keeps the built-in look
  qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

// Every message is kept in startupProblems_. Before the window stands it is queued; after that it
// is shown at once.
void TLumivault1::report(const QString& message) {
  startupProblems_ << message;
  if (!startupShown_) {
    pendingProblems_ << message;  // shown once the window stands
    return;
  }
  ui::warn(this, message);
}

// Retries every 20 ms while the window is not yet exposed, at most 99 times, or about 1980 ms;
// after that the messages are shown anyway. With no window handle or nothing pending, they are
// shown at once. Once closing starts, the rest are dropped.
void TLumivault1::showStartupProblems() {
  // Shown once the window is really on the screen (a window manager maps it
  // a moment after it is shown), for at most about two seconds.
  if (!pendingProblems_.isEmpty() && windowHandle() && !windowHandle()->isExposed() && ++exposeWaits_ < 100) {
    QTimer::singleShot(20, this, &TLumivault1::showStartupProblems);
    return;
  }
  startupShown_ = true;
  while (!pendingProblems_.isEmpty() && !closing_) ui::warn(this, pendingProblems_.takeFirst());
  pendingProblems_.clear();
}

// ---------------------------------------------------------------- closing

void TLumivault1::closeEvent(QCloseEvent* e) {
  // closing_ makes FormClose run only once, even if closeEvent comes again.
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  e->accept();
}

void TLumivault1::FormClose() {
  AppState& s = state_;
  // The order matters: the catalog is taken in, batch and media stop, and edits are checked before
  // the options are saved, the temp folder is emptied and the tables are closed last.
  awaitCatalog();  // a read still running ends before the tables close
  TabBatch->FormClose();  // a batch run stops before its next file
  Timer1->stop();
  TabMedia->FormClose();  // the open media file is paused and closed
  if (!s.FIRST_TIME_FLG) TabEdit->ChkSaveEdits();

  // When the window is maximized, minimized or full screen, its normal geometry is stored, so the
  // next start opens at the normal size.
  const QRect g = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry() : geometry();
  s.WINLEFT = g.left();
  s.WINTOP = g.top();
  s.WINHEIGHT = g.height();
  s.WINWIDTH = g.width();
  // Halves round to the even neighbour: 230.5 becomes 230 and 231.5 becomes 232.
  s.IMAGE1_HEIGHT = roundHalfEven(TabEdit->pictureHeight());

  QString error;
  if (!SaveWindowOptions(s, &error)) ui::warn(this, error);

  ClearTempFolder();
  for (auto* t : {ClientDataSet1.get(), ClientDataSet2.get(), ClientDataSet3.get(),
                  ClientDataSet5.get(), ClientDataSet4.get()})
    t->close();
}

void TLumivault1::ClearTempFolder() {
  clearTempFolder(state_.ROOTPATH);
  state_.clearUndoSlots();
}

// ---------------------------------------------------------------- tabs

MainTab TLumivault1::activeTab() const {
  // An index outside kTabOrder, such as -1 when there is no current page, counts as Edit.
  const int i = TabControl1->currentIndex();
  return i >= 0 && i < int(std::size(kTabOrder)) ? kTabOrder[i] : MainTab::Edit;
}

// A tab that is not in kTabOrder leaves the selection unchanged.
void TLumivault1::setActiveTab(MainTab tab) {
  for (int i = 0; i < int(std::size(kTabOrder)); ++i)
    if (kTabOrder[i] == tab) TabControl1->setCurrentIndex(i);
}

// Null when the current page is not a core::Tab.
core::Tab* TLumivault1::currentTab() const { return qobject_cast<core::Tab*>(TabControl1->currentWidget()); }

// Gathers the active tab and the current state into TabChangeInput, and tabChrome decides the
// buttons. The mail tool bar replaces the main one, and the upload buttons are hidden on every
// change. The status and caption change only when tabChrome gives a value for them. Finally the
// new page is told it is shown.
void TLumivault1::TabControl1Change() {
  const AppState& s = state_;
  TabChangeInput in;
  in.tab = activeTab();
  in.thumbListEmpty = TabThumbs->thumbnailModel()->rowCount() == 0;
  in.slideShowTreeHasItems = TabSlideShow->hasTreeItems();
  in.organizerTreeHasItems = TabOrganize->hasTreeItems();
  in.playingMusicList = s.PLAY_MLIST_FLG;
  in.currentPhotoPath = s.CURRENT_PHOTOPATH;
  in.currentSlideShow = s.CURRENT_SLIDESHOW;
  in.currentAlbum = s.CURR_PHOTOALBUM;
  in.currentThumbs = s.CURRENT_THUMBS;
  in.currentPath = s.CURRENT_PATH;
  const TabChrome c = tabChrome(in);

  TOpenBtn->setEnabled(c.openEnabled);
  SaveBtn->setEnabled(c.saveEnabled);
  UndoBtn->setEnabled(c.undoEnabled);
  TPrevBtn->setEnabled(c.previousEnabled);
  TNextBtn->setEnabled(c.nextEnabled);
  if (in.tab == MainTab::Organize) TabOrganize->setAddMediaEnabled(c.addMediaEnabled);
  FavoriteBtn->setText(c.favoriteText);
  setUploadButtonsShown(false);
  ToolBar1->setVisible(!c.mailToolBar);
  ToolBar3->setVisible(c.mailToolBar);
  TabMedia->showViews(c.showPlayerView, c.showAlbumPicture);
  if (c.status) Label3A->setText(*c.status);
  if (c.captionSuffix) setCaptionSuffix(*c.captionSuffix);
  SetOpenDialogFilter();
  if (core::Tab* t = currentTab()) t->shown();
}

// The filter text and the index are each kept from before unless their change flag is set.
void TLumivault1::SetOpenDialogFilter() {
  const DialogFilter f = OpenDialogFilterFor(activeTab(), state_.CURR_TYPE, state_.filters);
  if (f.changeFilter) openDialogFilter_ = f.filterText;
  if (f.changeIndex) openDialogFilterIndex_ = f.index;
}

void TLumivault1::setStatusText(const QString& text) { Label3A->setText(text); }
void TLumivault1::setCaptionSuffix(const QString& suffix) { setWindowTitle(state_.HLDCAPTION + " - " + suffix); }
void TLumivault1::setOpenEnabled(bool enabled) { TOpenBtn->setEnabled(enabled); }
void TLumivault1::setSaveEnabled(bool enabled) { SaveBtn->setEnabled(enabled); }

void TLumivault1::setUploadButtonsShown(bool shown) {
  for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, shown);
}

// ---------------------------------------------------------------- tool bar

QStringList TLumivault1::chooseFilesToOpen(bool many) {
  // Returns an empty list when the dialog is cancelled.
  ui::FileRequest r;
  r.caption = "Open Pictures To View or Add To Favorites or Slide Show";
  r.proposedName = state_.HLDPATH2;
  r.filters = ToQtNameFilters(openDialogFilter_);
  r.selectedFilter = openDialogFilterIndex_;
  r.defaultSuffix = "jpg";
  const ui::FileChoice c = ui::dialogs().openFiles(this, r, many);
  return c.accepted() ? c.paths : QStringList();
}

void TLumivault1::TOpenBtnClick() {
  core::Tab* tab = currentTab();
  // An empty choice or a tab that does not take Open does nothing. After the files are opened,
  // HLDPATH2, the name the dialog proposes next time, takes CURRENT_PATH.
  if (!tab || !tab->takes(ToolAction::Open)) return;  // nothing to open on this tab
  const QStringList files = chooseFilesToOpen(true);
  if (files.isEmpty()) return;
  tab->openFiles(files);
  state_.HLDPATH2 = state_.CURRENT_PATH;
}

void TLumivault1::runToolAction(ToolAction action) {
  core::Tab* tab = currentTab();
  // An action the current tab does not take is ignored.
  if (tab && tab->takes(action)) tab->run(action);
}

void TLumivault1::SaveBtnClick() { runToolAction(ToolAction::Save); }
void TLumivault1::DeleteBtnClick() { runToolAction(ToolAction::Delete); }
void TLumivault1::UndoBtnClick() { runToolAction(ToolAction::Undo); }
void TLumivault1::FavoriteBtnClick() { runToolAction(ToolAction::Favorite); }
void TLumivault1::TPrevBtnClick() { runToolAction(ToolAction::Previous); }
void TLumivault1::TNextBtnClick() { runToolAction(ToolAction::Next); }

void TLumivault1::GroupBtnClick() { TabOrganize->GroupBtnClick(); }

void TLumivault1::PrintBtnClick() {
  // The print window is made at the first Print and reused after that; its links read the status
  // label and open help.
  if (!TPrntPrmpt1_) {
    print::PrintLinks links;
    links.statusText = [this] { return Label3A->text(); };
    links.showHelp = [this] { showHelp(this, state_, activeTab(), TabEdit->onEditPage()); };
    TPrntPrmpt1_ = new print::TPrntPrmpt1(*this, std::move(links), this);
  }
  TPrntPrmpt1_->showFor(activeTab());
}

void TLumivault1::Timer1Timer() {
  // Updates the clock label every second; the media tab's timer runs only while that tab is
  // active.
  Label35->setText(QLocale::system().toString(ui::clock().now(), QLocale::ShortFormat));
  if (activeTab() == MainTab::MultiMedia) TabMedia->Timer1Timer();
}

void TLumivault1::THelpBtnClick() {
  showHelp(this, state_, activeTab(), TabEdit->onEditPage());
}

// ---------------------------------------------------------------- between tabs

bool TLumivault1::askMessageWindow(const QString& question) {
  return app::askMessageWindow(this, state_, question);
}

bool TLumivault1::saveCounters() {
  QString error;
  // Returns false after showing the save error.
  if (SaveWindowOptions(state_, &error)) return true;
  ui::warn(this, error);
  return false;
}

void TLumivault1::ChkSaveEdits() { TabEdit->ChkSaveEdits(); }

bool TLumivault1::showPictureInEditor(const QString& path) {
  // The tab switches to Edit only if the editor showed the picture.
  if (!TabEdit->showPicture(path)) return false;
  setActiveTab(MainTab::Edit);
  return true;
}

void TLumivault1::showImageInEditor(const QImage& picture, const QString& path) {
  TabEdit->showImage(picture, path);
  setActiveTab(MainTab::Edit);
}

// Like showImageInEditor, but the active tab stays as it is.
void TLumivault1::copyImageToEditor(const QImage& picture, const QString& path) {
  TabEdit->showImage(picture, path);
}

void TLumivault1::attachToMail(const QStringList& paths) {
  TabEMail->attach(paths);
  setActiveTab(MainTab::CloudEMail);
}

void TLumivault1::PlayFile(const QString& path) {
  TabMedia->PlayFile(path);
  setActiveTab(MainTab::MultiMedia);
}

void TLumivault1::AddThumbNailBitmap(const QImage& picture, const QString& name) {
  TabThumbs->AddThumbNailBitmap(picture, name);
}

core::CatalogChoice TLumivault1::catalogChoice() { return TabOrganize->catalogChoice(); }

// ---------------------------------------------------------------- menus and layout

QMenu* TLumivault1::contextMenu(ContextMenu which) const {
  switch (which) {
    case ContextMenu::Picture: return TabEdit->pictureMenu();
    case ContextMenu::Organizer: return TabOrganize->contextMenu();
    case ContextMenu::Batch: return TabBatch->contextMenu();
    case ContextMenu::None: break;
  }
  return nullptr;
}

void TLumivault1::MnuBtn1Click() {
  core::Tab* tab = currentTab();
  // The current tab's menu, if it has one, pops up 100,100 from the window's top-left corner.
  if (QMenu* m = tab ? tab->contextMenu() : nullptr) m->popup(mapToGlobal(QPoint(100, 100)));
}

int TLumivault1::thumbnailColumnCount() const { return TabThumbs->columnCount(); }

void TLumivault1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
}

// The thumbnail column count follows the window width on every resize.
void TLumivault1::FormResize() { TabThumbs->setColumnCount(thumbnailColumns(width())); }

}  // namespace lv::app
