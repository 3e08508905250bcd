/*
 * Runs the main window's start-up, file opening, picture history, status bar and close. startUp
 * runs once: it reads Options.INI and Colors.Ini into TGlobals and MainState, makes the working
 * folders, sets up the folder browser, then builds the tab forms and the dialogs, each given this
 * window as its ClassicFrame. OpenFile classifies a path or address with RouteOpen and passes it
 * to the picture, media or document tab; pictures also enter the history walked by the back and
 * forward buttons. closeEvent writes the start folder, window place and options back to
 * Options.INI.
 */
#include "classic/shell/main_window.h"

#include "classic/shell/about_dialog.h"
#include "classic/shell/classic_path.h"
#include "classic/shell/color_scheme.h"
#include "classic/shell/doc_view.h"
#include "classic/shell/folder_browser.h"
#include "classic/shell/get_url_dialog.h"
#include "classic/shell/help_window.h"
#include "classic/shell/list_boxes.h"
#include "classic/shell/open_route.h"
#include "classic/shell/scanner_panel.h"
#include "classic/shell/set_conf_dialog.h"
#include "classic/shell/set_folder_dialog.h"
#include "classic/shell/tab_forms.h"
#include "classic/shell/tips_window.h"
#include "platform/files/temp_folder.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace lv::classic {

using ui::named;

namespace {
// The value an installation writes as the last file.
const QString kInstalledWelcome =
    QStringLiteral("C:\\Program Files (x86)\\Lumi Vault5.3\\Help\\Welcome.htm");
const QString kTitle = QStringLiteral("Lumi Vault");
}  // namespace

TLumivault1::TLumivault1(ClassicStart start, QWidget* parent)
    : QMainWindow(parent), start_(std::move(start)) {
  setObjectName("TLumivault1");
  // Stays true until the first paint after startUp; until then folder changes are not stored and
  // activation reapplies colours.
  notActivated_ = true;
  InitFileTypes(types_);
  buildUi();
}

TLumivault1::~TLumivault1() = default;

void TLumivault1::buildUi() {
  setWindowTitle(state_.Caption);
  Splitter1 = named(new QSplitter(Qt::Horizontal, this), "Splitter1");
  browser_ = new FolderBrowser(*this, state_, Splitter1);
  PageControl1 = named(new QMdiArea(Splitter1), "PageControl1");
  // Each tab form is a maximized MDI child shown as a tab; subWindows_ keeps them in tab-index
  // order.
  PageControl1->setViewMode(QMdiArea::TabbedView);
  PageControl1->setTabsClosable(false);
  PageControl1->setTabsMovable(false);
  PageControl1->setDocumentMode(true);
  Splitter1->addWidget(browser_);
  Splitter1->addWidget(PageControl1);
  // Only the tab area grows with the window; 230 and 480 are the starting widths.
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({230, 480});
  setCentralWidget(Splitter1);

  // The picture history list stays hidden; showHistory still fills it and selects the current
  // position.
  ListBox1 = named(new QListWidget(this), "ListBox1");
  ListBox1->hide();
  Frame2 = new ScannerPanel(PageControl1);
  Frame2->hide();

  auto* bar = named(new QStatusBar(this), "StatusBar1");
  const int widths[5] = {300, 200, 200, 200, 180};
  for (int i = 0; i < 5; ++i) {
    StatusPanels[i] = named(new QLabel(bar), QStringLiteral("StatusPanel%1").arg(i));
    StatusPanels[i]->setTextFormat(Qt::PlainText);
    StatusPanels[i]->setMinimumWidth(i == 4 ? 180 : 60);
    StatusPanels[i]->setMaximumWidth(widths[i]);
    // Panel 0 gets three times the stretch of the others; panel 4 holds the clock set by
    // Timer1Timer.
    bar->addWidget(StatusPanels[i], i == 0 ? 3 : 1);
  }
  setStatusBar(bar);
  Timer1 = named(new QTimer(this), "Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TLumivault1::Timer1Timer);

  buildMenus();
  buildToolBar();
  connect(PageControl1, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // Ignored while closing; indexOf gives -1 for a window not in subWindows_, which
    // PageControl1Change also ignores.
    if (w && !closing_) PageControl1Change(int(subWindows_.indexOf(w)));
  });
  connect(browser_, &FolderBrowser::folderChanged, this, [this] {
    // Navigation during start-up is not stored as the start folder.
    if (!notActivated_) state_.Window.StartFolder = browser_->folder();
  });
}

bool TLumivault1::startUp() {
  // Later calls return true without repeating the setup.
  if (started_) return true;
  started_ = true;
  // 1-2: command line and start values.
  if (!start_.arguments.isEmpty()) state_.CommandLineFile = start_.arguments.last();
  setWindowTitle(state_.Caption);
  // 3: the program folder.
  g_.ProgramFolder = QDir::cleanPath(QFileInfo(start_.programFolder).absoluteFilePath());
  state_.Window.StartFolder = g_.ProgramFolder;
  // 4: settings.
  SetDefaultColors(g_.Colors);
  SetDefaultOptions(g_.Options);
  GetPath(ClassicPath::join(g_.ProgramFolder, "\\Options.INI"), state_.Window, g_.Options);
  g_.CurrentFile = state_.Window.LastFile;
  if (!state_.CommandLineFile.isEmpty()) g_.CurrentFile = state_.CommandLineFile;
  g_.StartFile = g_.CurrentFile;
  // 5: the window's place, colours.
  WindowSettings& w = state_.Window;
  // Negative positions become 0 and the size is at least 200 x 150, so a bad saved place still
  // gives a visible window.
  w.Left = std::max(w.Left, 0);
  w.Top = std::max(w.Top, 0);
  setGeometry(w.Left, w.Top, std::max(w.Width, 200), std::max(w.Height, 150));
  LoadColors(ClassicPath::join(g_.ProgramFolder, "\\Colors.Ini"), g_.Colors);
  // 6: working folders.
  for (const char* name : {"\\BackUpOrganizer", "\\SlideShow", "\\Temp", "\\Pictures",
                           "\\EMailAttachments", "\\Help"}) {
    const QString dir = ClassicPath::join(g_.ProgramFolder, name);
    // Temp is made by the platform helper; the other folders are made when absent. Any failure, or
    // an unwritable program folder, ends start-up with a message and false.
    const bool made = QString(name) == "\\Temp" ? files::makeTempFolder(g_.ProgramFolder)
                                                : (QFileInfo(dir).isDir() || QDir().mkdir(dir));
    if (!made || !QFileInfo(g_.ProgramFolder).isWritable()) {
      ui::dialogs().message(this, ui::Severity::Error, kTitle,
                            "Lumi Vault cannot write to its program folder " + g_.ProgramFolder +
                                " - please start it from a folder you can write to.",
                            {ui::Button::Ok});
      return false;
    }
  }
  g_.TempFolder = ClassicPath::join(g_.ProgramFolder, "\\Temp\\");
  // 7: folder list, file types, filter, start folder.
  if (const auto quick = LoadFolderList(ClassicPath::join(g_.ProgramFolder, "\\FldrList.Ini")))
    browser_->setQuickFolders(*quick);
  if (!QFileInfo(w.StartFolder).isDir()) w.StartFolder = g_.ProgramFolder;
  // A saved row inside the filter table selects that row; any other value, -1 included, types the
  // default pattern "JPG|*.JPG" into the filter box.
  if (w.FilterIndex >= 0 && w.FilterIndex < kFilterRows) {
    browser_->CMBFILTERChange(w.FilterIndex);
  } else {
    w.FilterIndex = -1;
    browser_->CMBFILTER->setEditText(state_.FilterPattern);
    browser_->applyNameFilters(PatternNameFilters(state_.FilterPattern));
  }
  browser_->navigate(w.StartFolder);
  browser_->setGridLines(g_.Options.GridLines);
  g_.ThumbsStale = true;
  g_.SlideShowAddMode = g_.OrganizerAddMode = g_.DistributeAddMode = false;
  state_.HistoryPos = 0;
  g_.ConfigPage = "C";
  // 8: tab forms, then the dialogs.
  CreateTabForms();
  CreateDialogs();
  ApplyColors();
  activateTab(kTabPicture);
  // 9: the file to open.
  QString first = state_.CommandLineFile.isEmpty() ? w.LastFile : state_.CommandLineFile;
  // The welcome page path written at installation is redirected to this program folder's own Help
  // folder.
  if (first == kInstalledWelcome) first = ClassicPath::join(g_.ProgramFolder, "\\Help\\Welcome.htm");
  if (!first.isEmpty() && QFileInfo::exists(first)) OpenFile(first);
  // 10: scanner sources are listed when the source panel is first shown.
  Timer1->start();
  // Called once directly so the clock shows at once instead of after the first second.
  Timer1Timer();
  return true;
}

void TLumivault1::CreateTabForms() {
  TabPicture1 = new TTabPicture1(*this);
  TabThumb1 = new TTabThumb1(*this);
  TabMultiMedia1 = new TTabMultiMedia1(*this);
  TabSlideShow1 = new TTabSlideShow1(*this);
  TabOrganize1 = new TTabOrganize1(*this);
  TabDocument1 = new TTabDocument1(*this);
  TabDistribute1 = new TTabDistribute1(*this);
  tabs_ = {TabPicture1, TabThumb1,    TabMultiMedia1, TabSlideShow1,
           TabOrganize1, TabDocument1, TabDistribute1};
  const QStyle::StandardPixmap icons[] = {
      QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView, QStyle::SP_MediaPlay,
      QStyle::SP_MediaSeekForward,       QStyle::SP_DirHomeIcon,       QStyle::SP_FileIcon,
      QStyle::SP_DriveNetIcon};
  // icons[i] must stay in step with tabs_; both hold seven entries.
  for (int i = 0; i < tabs_.size(); ++i) {
    QMdiSubWindow* sub = PageControl1->addSubWindow(tabs_[i], Qt::SubWindow);
    sub->setObjectName(tabs_[i]->objectName() + "Window");
    sub->setWindowTitle(tabs_[i]->windowTitle());
    sub->setWindowIcon(style()->standardIcon(icons[i]));
    sub->showMaximized();
    subWindows_ << sub;
  }
}

void TLumivault1::CreateDialogs() {
  GetURL1 = new TGetURL1(*this, this);
  About1 = new TAbout1(*this, this);
  SetConf1 = new TSetConf1(*this, this);
  SetFolder1 = new TSetFolder1(*this, this);
  QuikTips1 = new TQuikTips1(*this, this);
  connect(GetURL1, &TGetURL1::openAddress, this, &TLumivault1::OpenAddress);
}

QStringList TLumivault1::dialogOrder() const {
  QStringList out;
  // Null pointers are skipped, so before CreateDialogs the list is empty.
  for (QObject* d : std::initializer_list<QObject*>{GetURL1, About1, SetConf1, SetFolder1, QuikTips1})
    if (d) out << d->objectName();
  return out;
}

void TLumivault1::closeEvent(QCloseEvent* event) {
  // Close query, then close: errors are ignored; the window always closes.
  AskSavePicture();
  g_.SlideShowAddMode = g_.OrganizerAddMode = g_.DistributeAddMode = false;
  // An empty program folder means startUp never set it, so nothing is cleared or saved.
  if (g_.ProgramFolder.isEmpty()) {
    event->accept();
    return;
  }
  files::clearTempFolder(g_.ProgramFolder);
  if (g_.UrlDialogOpen && GetURL1) GetURL1->saveList();
  // Set before the help window closes so subWindowActivated signals during shutdown are ignored.
  closing_ = true;
  // The help window's closeEvent stores its place in the options before MakePath writes them.
  if (helpWindow_) helpWindow_->close();
  WindowSettings& w = state_.Window;
  if (!browser_->folder().isEmpty()) w.StartFolder = browser_->folder();
  const QRect r = geometry();
  w.Left = r.left();
  w.Top = r.top();
  w.Height = r.height();
  w.Width = r.width();
  MakePath(ClassicPath::join(g_.ProgramFolder, "\\Options.INI"), w, g_.Options, g_.ProgramFolder);
  Timer1->stop();
  event->accept();
}

void TLumivault1::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (notActivated_ && started_) {
    notActivated_ = false;
    // Tips are shown through a zero timer so the dialog opens after this paint has finished.
    if (g_.Options.ShowTips) QTimer::singleShot(0, this, [this] { ShowTips("N"); });
  }
}

void TLumivault1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && notActivated_ && started_)
    ApplyColors();
}

void TLumivault1::Timer1Timer() {
  // The locale's short date and time, preceded by nine spaces.
  StatusPanels[4]->setText(QString(9, ' ') +
                           QLocale().toString(ui::clock().now(), QLocale::ShortFormat));
}

void TLumivault1::information(const QString& text) {
  ui::dialogs().message(this, ui::Severity::Information, kTitle, text, {ui::Button::Ok});
}

bool TLumivault1::question(const QString& text) {
  return ui::dialogs().message(this, ui::Severity::Question, kTitle, text,
                               {ui::Button::Yes, ui::Button::No}) == ui::Button::Yes;
}

void TLumivault1::OpenFile(const QString& text) {
  // True only for an existing regular file; web addresses give false.
  const bool local = QFileInfo(text).isFile();
  const OpenRoute r = RouteOpen(types_, text, g_.Options.ShowSource, local);
  state_.Class = r.cls;
  switch (r.kind) {
    case OpenKind::Nothing: return;
    case OpenKind::Picture: openPicture(text, false); return;
    case OpenKind::Media:
    case OpenKind::DatFile: {
      // Media and DAT files need a local file; otherwise the switch ends in the could-not-load
      // message.
      if (!local) break;
      g_.CurrentFile = text;
      state_.FileSize = GetFileSize(text);
      // The second argument is true for DAT files and for video classes.
      TabMultiMedia1->SetMediaFile(text, r.kind == OpenKind::DatFile || r.cls.IsVideo);
      activateTab(kTabMultiMedia);
      SetStatusBarMedia();
      return;
    }
    case OpenKind::CdAudio: break;  // no CD tracks to play from a file here
    case OpenKind::WebAddress:
      g_.CurrentFile = text;
      // When no browser takes the address, control falls through to the could-not-load message.
      if (DocView::openInBrowser(text)) return;
      break;
    case OpenKind::Document:
      if (!local) break;
      openDocument(text, r.asText, r.cls.IsWebDocument);
      return;
    case OpenKind::ZipArchive:
      g_.CurrentFile = text;
      // Returns whether or not the user agrees to unzip.
      if (question("Do You want to UnZip the File - " + text + "?")) UnZipFile();
      return;
  }
  information(kCouldNotLoad);
}

void TLumivault1::openPicture(const QString& path, bool fromHistory) {
  // A history walk has already asked about saving in walkHistory.
  if (!fromHistory) AskSavePicture();
  // On failure the globals, history and tab are left unchanged.
  if (!TabPicture1->LoadTabPicture(path)) {
    information(kCouldNotLoad);
    return;
  }
  g_.CurrentFile = g_.PictureFile = path;
  g_.PictureModified = false;
  TabPicture1->TabEdited = false;
  state_.Window.LastFile = path;
  // Only new opens are appended to the history; a history walk just moves the position.
  if (!fromHistory) {
    g_.PictureFromUrl = false;
    history_.append(path);
  }
  state_.HistoryPos = history_.position();
  showHistory();
  activateTab(kTabPicture);
  SetStatusBarImage();
}

void TLumivault1::openDocument(const QString& path, bool asText, bool webDocument) {
  Q_UNUSED(webDocument);
  if (!TabDocument1->ShowDocument(path, asText)) {
    information(kCouldNotLoad);
    return;
  }
  g_.CurrentFile = g_.DocumentFile = path;
  state_.FileSize = GetFileSize(path);
  activateTab(kTabDocument);
  SetStatusBarText();
}

void TLumivault1::showHistory() { showList(ListBox1, history_.entries(), history_.position()); }

void TLumivault1::TBackBtnClick() { walkHistory(false); }
void TLumivault1::TFwdBtnClick() { walkHistory(true); }

void TLumivault1::walkHistory(bool forward) {
  // An empty history does nothing, not even the save question.
  if (history_.isEmpty()) return;
  AskSavePicture();
  // The picture is loaded again without being appended to the history.
  if (const auto p = forward ? history_.next() : history_.previous()) openPicture(*p, true);
  state_.HistoryPos = history_.position();
  showHistory();
}

void TLumivault1::AskSavePicture() {
  // Asks only when the picture or its tab was edited and a picture file is known.
  const bool edited = g_.PictureModified || (TabPicture1 && TabPicture1->TabEdited);
  if (!edited || g_.PictureFile.isEmpty()) return;
  if (question("Do You want to Save the Picture - " + g_.PictureFile + "?")) savePictureAs();
}

int TLumivault1::GetFileSize(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return 0;
  // Missing or unreadable files give 0; larger sizes are capped, so a 3 GB file reports
  // 2147483647.
  return int(std::min<qint64>(info.size(), std::numeric_limits<int>::max()));
}

void TLumivault1::ShowHelp(const QString& page) {
  g_.HelpFile = ClassicPath::join(g_.ProgramFolder, "\\Help\\" + page);
  if (!helpWindow_) {
    helpWindow_ = new TMDIChild9(*this, this);
    // The help window frees itself on close, so the pointer is cleared here and ShowHelp builds a
    // new one next time.
    connect(helpWindow_, &QObject::destroyed, this, [this] { helpWindow_ = nullptr; });
  }
  helpWindow_->showHelpFile();
}

void TLumivault1::activateTab(int index) {
  if (index < 0 || index >= subWindows_.size()) return;
  // Kept so showEvent can restore this tab after the tab area activates its last child.
  wantedTab_ = index;
  PageControl1->setActiveSubWindow(subWindows_[index]);
}

void TLumivault1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The tab area activates its last child when it is first shown: put the
  // tab chosen during start-up back.
  QTimer::singleShot(0, this, [this] { activateTab(wantedTab_); });
}

int TLumivault1::activeTab() const {
  // -1 when no tab is active.
  return int(subWindows_.indexOf(PageControl1->activeSubWindow()));
}

QMdiSubWindow* TLumivault1::subWindow(int index) const {
  return index >= 0 && index < subWindows_.size() ? subWindows_[index] : nullptr;
}

QString TLumivault1::shellFolder() const { return browser_->folder(); }
QStringList TLumivault1::shellNameFilters() const { return browser_->nameFilters(); }

QStringList TLumivault1::filterLabels() const {
  QStringList out;
  for (int i = 0; i < kFilterRows; ++i) out << types_.FILELABEL_ARR[i];
  return out;
}

void TLumivault1::setQuickFolders(const QStringList& lines) { browser_->setQuickFolders(lines); }
QStringList TLumivault1::quickFolders() const { return browser_->quickFolders(); }

void TLumivault1::AddFromShell(const QString& path) {
  // A file can go to several tabs when more than one add mode is on.
  if (g_.OrganizerAddMode) TabOrganize1->AddFileFromShell(path);
  if (g_.DistributeAddMode) TabDistribute1->AddFileFromShell(path);
  if (g_.SlideShowAddMode) TabSlideShow1->AddFileFromShell(path);
}

void TLumivault1::ApplyColors() {
  ApplyColorScheme(this, ColorRole::MainWindow, g_);
  browser_->setGridLines(g_.Options.GridLines);
  for (ClassicTabForm* t : tabs_) t->ApplyColors();
  if (QuikTips1) ApplyColorScheme(QuikTips1, ColorRole::QuickTips, g_);
  // These four dialogs share the selection colours; the quick tips window has its own role.
  for (QWidget* d : std::initializer_list<QWidget*>{GetURL1, About1, SetConf1, SetFolder1})
    if (d) ApplyColorScheme(d, ColorRole::Selection, g_);
}

void TLumivault1::SetStatusBarImage() {
  StatusPanels[0]->setText(g_.PictureFile);
  const QSize s = TabPicture1 ? TabPicture1->pictureSize() : QSize();
  // Pictures from an address, or an empty size, leave the size and byte panels blank.
  StatusPanels[1]->setText(g_.PictureFromUrl || s.isEmpty()
                               ? QString()
                               : QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()));
  StatusPanels[2]->setText(g_.PictureFromUrl ? QString()
                                             : QStringLiteral("%1 Bytes").arg(GetFileSize(g_.PictureFile)));
}

void TLumivault1::SetStatusBarText() {
  StatusPanels[0]->setText(g_.DocumentFile);
  StatusPanels[1]->clear();
  StatusPanels[2]->setText(QStringLiteral("%1 Bytes").arg(state_.FileSize));
}

void TLumivault1::SetStatusBarMedia() {
  StatusPanels[0]->setText(TabMultiMedia1 ? TabMultiMedia1->mediaFile() : QString());
  StatusPanels[1]->clear();
  StatusPanels[2]->setText(QStringLiteral("%1 Bytes").arg(state_.FileSize));
}

void TLumivault1::setMenuGroup(const QList<QAction*>& group, bool shown) {
  for (QAction* a : group) a->setVisible(shown);
}

void TLumivault1::PageControl1Change(int index) {
  if (index < 0) return;
  // Each menu group is visible only while its own tab is active.
  setMenuGroup(pictureItems_, index == kTabPicture);
  setMenuGroup(playerItems_, index == kTabMultiMedia);
  setMenuGroup(documentItems_, index == kTabDocument);
  state_.PreviousTab = index;
  if (index == kTabPicture) SetStatusBarImage();
  // The thumbnail tab shows the picture's status too.
  if (index == kTabThumb) SetStatusBarImage();
  if (index == kTabMultiMedia) SetStatusBarMedia();
  if (index == kTabDocument) SetStatusBarText();
}

void TLumivault1::ShowUrlDialog() {
  GetURL1->show();
  GetURL1->raise();
  GetURL1->activateWindow();
}

void TLumivault1::ShowSettings(const QString& page) {
  g_.ConfigPage = page;
  // ConfigPage holds the requested page ("C" or "O") while the modal dialog runs.
  ui::dialogs().exec(*SetConf1);
}

void TLumivault1::ShowFolderListDialog() { ui::dialogs().exec(*SetFolder1); }

void TLumivault1::ShowTips(const QString& mode) {
  g_.TipsMode = mode;
  // The tips shown depend on the tab active at the time.
  QuikTips1->showTips(activeTab());
}

}  // namespace lv::classic
