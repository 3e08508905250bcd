#include "app/main_window.h"

#include "app/help/help_window.h"
#include "app/help/message_window.h"
#include "app/help/quick_start.h"
#include "app/options/styles.h"
#include "app/options/options_store.h"
#include "app/working_folders.h"
#include "browse/folder_listing.h"
#include "browse/thumbnail_loader.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "catalog/catalog_trees.h"
#include "catalog/group_dialog.h"
#include "catalog/select_file_dialog.h"
#include "editor/geometry.h"
#include "mail/account_schema.h"
#include "platform/files/picture_history.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace lv::app {

namespace {


const MainTab kTabOrder[] = {MainTab::ThumbNails, MainTab::Edit,       MainTab::Organize,
                             MainTab::SlideShow,  MainTab::Batch,      MainTab::MultiMedia,
                             MainTab::CloudEMail};

}  // namespace

TLumivault1::TLumivault1(const StartOptions& start, QWidget* parent)
    : QMainWindow(parent),
      ClientDataSet1(std::make_unique<dataset::Table>(catalog::catalogSchema())),
      ClientDataSet2(std::make_unique<dataset::Table>(catalog::slideShowPictureSchema())),
      ClientDataSet3(std::make_unique<dataset::Table>(catalog::slideShowSoundSchema())),
      ClientDataSet5(std::make_unique<dataset::Table>(catalog::slideShowHeaderSchema())),
      ClientDataSet4(std::make_unique<dataset::Table>(mail::accountSchema())) {
  thumbLoader_ = std::make_unique<browse::ThumbnailLoader>();
  history_ = std::make_unique<files::PictureHistory>();
  buildUi();
  thumbModel_ = new browse::ThumbnailModel(this);
  ListBox7->setModel(thumbModel_);
  albumModel_ = new browse::ThumbnailModel(this);
  ListBox5->setModel(albumModel_);
  connect(OrgDelBtn, &QPushButton::clicked, this, &TLumivault1::OrgDelBtnClick);
  connect(OrgNewBtn, &QPushButton::clicked, this, &TLumivault1::OrgNewBtnClick);
  connect(OrgSavBtn, &QPushButton::clicked, this, &TLumivault1::OrgSavBtnClick);
  connect(TreeView1, &QTreeWidget::itemClicked, this, &TLumivault1::TreeView1Click);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TLumivault1::ListBox1Click);
  connect(ListBox2, &QListWidget::itemClicked, this, &TLumivault1::ListBox2Click);
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TLumivault1::TreeView1DblClick);
  connect(ListBox5, &QListView::doubleClicked, this, &TLumivault1::ListBox5DblClick);
  connect(RDALBUM, &QRadioButton::toggled, this, [this](bool on) { if (on) RDALBUMChange(); });
  connect(RDVIDEO, &QRadioButton::toggled, this, [this](bool on) { if (on) RDVIDEOChange(); });
  connect(RDMUSIC, &QRadioButton::toggled, this, [this](bool on) { if (on) RDMUSICChange(); });
  for (QWidget* w : std::initializer_list<QWidget*>{TreeView1, ListBox5, Edit10}) w->installEventFilter(this);
  CMBPRIORITY->addItems(catalog::priorityTexts());
  connect(ListBox7, &QListView::doubleClicked, this, &TLumivault1::ListBox7DblClick);
  connect(CMBFAVORITES, &QComboBox::currentIndexChanged, this, &TLumivault1::CMBFAVORITESChange);
  connect(CMBSLSTHM, &QComboBox::currentIndexChanged, this, &TLumivault1::CMBSLSTHMChange);
  connect(TPrevBtn, &QToolButton::clicked, this, &TLumivault1::TPrevBtnClick);
  connect(TNextBtn, &QToolButton::clicked, this, &TLumivault1::TNextBtnClick);
  TQuikStart1_ = new TQuikStart1(this);
  Image1->installEventFilter(this);
  Image1->setAcceptDrops(true);
  connect(TOpenBtn, &QToolButton::clicked, this, &TLumivault1::TOpenBtnClick);
  connect(OrgAddBtn, &QPushButton::clicked, this, &TLumivault1::TOpenBtnClick);
  connect(UndoBtn, &QToolButton::clicked, this, &TLumivault1::UndoBtnClick);
  connect(DeleteBtn, &QToolButton::clicked, this, &TLumivault1::DeleteBtnClick);
  connect(FavoriteBtn, &QToolButton::clicked, this, &TLumivault1::FavoriteBtnClick);
  connect(GroupBtn, &QToolButton::clicked, this, &TLumivault1::GroupBtnClick);
  connect(SaveBtn, &QToolButton::clicked, this, &TLumivault1::SaveBtnClick);
  connect(TabControl1, &QTabWidget::currentChanged, this, &TLumivault1::TabControl1Change);
  FormCreate(start);
  TSelectFile1_ = new catalog::TSelectFile1(this);
  TGroup1_ = new catalog::TGroup1(*ClientDataSet1, CMBGROUP, this);
  QString error;
  if (!TGroup1_->OpenDataFile(state_.rootFile(catalog::kGroupsFile), &error)) report(error);
}

TLumivault1::~TLumivault1() = default;

void TLumivault1::report(const QString& message) {
  startupProblems_ << message;
  ui::warn(this, message);
}

// ---------------------------------------------------------------- start-up

void TLumivault1::FormCreate(const StartOptions& start) {
  AppState& s = state_;
  s.FIRST_TIME_FLG = false;
  s.ROOTPATH = QDir::cleanPath(QDir(start.root).absolutePath());

  s.HELPPATH = s.ROOTPATH;
  s.STYLE_PATH = s.ROOTPATH + s.FILE_DELIM + "Styles" + s.FILE_DELIM;
  s.BMP_PATH = s.ROOTPATH + s.FILE_DELIM + "Bmps" + s.FILE_DELIM;
  ViewBtn->setVisible(true);
  setWindowTitle(s.HLDCAPTION);

  s.clearUndoSlots();
  s.SAVETOTRAN_FOLDER = s.ROOTPATH + s.FILE_DELIM + "Pictures" + s.FILE_DELIM;
  Edit6->setText(s.HPWIDTH);
  Edit5->setText(s.HPHEIGHT);

  s.PARM_FILE = lastArgument(start.arguments);

  const QStringList failed = ensureWorkingFolders(s.ROOTPATH);
  for (const QString& f : failed)
    report(QStringLiteral("The folder %1 could not be created.").arg(s.rootFile(f)));
  installShippedStyles(s.STYLE_PATH);  // only styles missing there; a user's file stays

  s.PICTFOLDER = s.ROOTPATH + s.FILE_DELIM + "Temp" + s.FILE_DELIM;
  s.COPYMOVETO_FOLDER = s.WKDWNLD_PATH = s.ROOTPATH + s.FILE_DELIM + "Pictures" + s.FILE_DELIM;

  FillPasswordTables();

  OpenCatalogTable(s.folderFile(catalog::kCatalogFolder, s.CURRENT_PHOTOALBUMFILE));
  OpenSlideShowTables(s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWFILE),
                      s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWAUDFILE),
                      s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWHDRFILE));
  OpenMailAccounts();

  Image1->setImage(Image2->image());

  // Effect categories, and the transitions for the two shows.
  ListBox1->clear();
  for (const QString& c : imaging::effects::categories()) ListBox1->addItem("  " + c);
  const QStringList transitions = imaging::effects::effectNames("Transition");
  for (QListWidget* list : {ListBox4, ListBox12}) {
    list->clear();
    list->addItems(transitions);
    if (list->count() > 0) list->setCurrentRow(0);
  }

  FillFileTypeTables(s.types);
  {
    QSignalBlocker guard(CMBFILTER);  // SKIP_FLG is set as well; nothing reacts meanwhile
    CMBFILTER->clear();
    CMBFILTER->addItems(FilterLabels(s.types));
    CMBFILTER->setCurrentIndex(TOTAL_FILTERS);
  }
  SetWindowDefaults();

  OpenOptions();

  s.SELEXT = "jpg";
  SetAllPictureTypes(s.types);

  s.SETFOLDER = s.FILE_DELIM;
  if (!s.START_THUMBNAILS.trimmed().isEmpty()) s.SETFOLDER = s.START_THUMBNAILS;

  ShowFolderThumbNails();
  FillAlbumLists();

  s.SKIP_FLG = false;
  {
    QSignalBlocker guard(TrackBar1);
    TrackBar1->setValue(0);
  }
  s.WKFILTER = kPictureFilter;

  TabControl2->setCurrentIndex(0);
  if (TabControl1->currentIndex() != 1) TabControl1->setCurrentIndex(1);
  else TabControl1Change();

  Image1->resize(std::max(Image1->width(), 1), s.IMAGE1_HEIGHT);

  StringGrid4->setColumnWidth(0, 100);
  StringGrid4->setColumnWidth(1, 200);
  StringGrid4->setColumnWidth(2, 200);

  LoadOrganizerTrees();
  ShowAlbumPictures();
  LoadSlideShowTree();
  FillSlideShowLists();

  if (CMBTIME2->count() > 2) CMBTIME2->setCurrentIndex(2);
  s.FIRST_TIME_FLG = false;
  inStartup_ = false;
}

void TLumivault1::FillPasswordTables() {
  // 92 printable characters, and the same characters in a second order.
  QString chars;
  for (char c = '!'; chars.size() < 92; ++c) chars += QLatin1Char(c);
  for (int i = 1; i <= 92; ++i) {
    state_.ALPHA_ARR[i] = chars.at(i - 1);
    state_.ALPHCNV_ARR[i] = chars.at((i * 37) % 92);  // 37 is prime to 92: a permutation
  }
}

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

void TLumivault1::OpenCatalogTable(const QString& path) {
  AppState& s = state_;
  dataset::Table& t = *ClientDataSet1;
  openTable(t, path, false);
  t.view().setOrder("Name");
  if (t.rowCount() == 0 || !s.PARM_FILE.isEmpty()) {
    organizerFieldsEnabled_ = false;
    return;
  }
  if (!s.LASTPICTURE.isEmpty()) return;
  const auto [first, last] = catalog::firstAndLastByName(t);
  const dataset::RowRef firstRow = t.rowAt(first);
  if (firstRow.value("RecordType").toString() == "DA") {
    s.CURRENT_PATH = s.HLDPATH = firstRow.value("Path").toString();
    if (QFileInfo::exists(s.CURRENT_PATH) && loadPictureFile(s.CURRENT_PATH)) LoadPicture();
  }
  const dataset::RowRef lastRow = t.rowAt(last);
  const QString lastPath = lastRow.value("Path").toString();
  if (lastRow.value("RecordType").toString() == "DA" && QFileInfo::exists(lastPath))
    Image3->setImage(imaging::loadPicture(lastPath));
}

void TLumivault1::OpenSlideShowTables(const QString& picturePath, const QString& soundPath,
                                      const QString& headerPath) {
  openTable(*ClientDataSet2, picturePath, true);
  openTable(*ClientDataSet3, soundPath, true);
  openTable(*ClientDataSet5, headerPath, false);
}

void TLumivault1::OpenMailAccounts() {
  openTable(*ClientDataSet4, state_.rootFile(mail::kAccountFile), false);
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
  if (r.outcome == OptionsReadResult::Failed) {
    report(r.error);
  } else if (r.outcome == OptionsReadResult::Read) {
    if (!r.fromAddress.isEmpty()) MailFromEdit->setText(r.fromAddress);
    if (!r.toAddress.isEmpty()) MailToEdit->setText(r.toAddress);
  }
  applyWindowPlace();
  AppState& s = state_;
  if (!s.LASTPICTURE.isEmpty() && QFileInfo::exists(s.LASTPICTURE)) {
    s.CURRENT_PATH = s.HLDPATH = s.LASTPICTURE;
    if (loadPictureFile(s.LASTPICTURE)) LoadPicture();
  }
}

void TLumivault1::applyWindowPlace() {
  const QRect stored(state_.WINLEFT, state_.WINTOP, state_.WINWIDTH, state_.WINHEIGHT);
  QList<QRect> screens;
  for (QScreen* sc : QGuiApplication::screens()) screens << sc->availableGeometry();
  setGeometry(placeOnScreens(stored, screens));
}

// Extension points filled by the thumbnail browser, the catalog, slide-show
// editing, the local-network exchange and the options.
void TLumivault1::ShowFolderThumbNails() {
  AppState& s = state_;
  s.TOTLTHMBDSP = 1;
  ui::BusyCursor busy;
  if (!QFileInfo(s.SETFOLDER).isDir()) {
    s.SETFOLDER = s.ROOTPATH + s.FILE_DELIM + "Pictures";
    return;
  }
  const QStringList files = browse::listPictureFiles(s.SETFOLDER, s.types);
  if (files.isEmpty()) return;
  thumbModel_->showFiles(*thumbLoader_, files, QSize(85, 85),
                         browse::ThumbnailModel::WhenUnreadable::Remove);
  s.TOTLTHMBDSP += int(files.size());
  SaveBtn->setEnabled(true);
  s.CURRENT_THUMBS = s.SETFOLDER;
  Label3A->setText(s.CURRENT_THUMBS);
}
void TLumivault1::FillAlbumLists() {
  const QStringList names = catalog::photoAlbumNames(*ClientDataSet1);
  for (QComboBox* c : {CMBFAVORITES, CMBALBUMS, CMBALBUMS2}) {
    QSignalBlocker guard(c);
    c->clear();
    c->addItems(names);
  }
}

void TLumivault1::LoadSlideShowTree() {}
void TLumivault1::FillSlideShowLists() {
  const bool skip = state_.SKIP_FLG;
  state_.SKIP_FLG = true;
  dataset::View& headers = ClientDataSet5->view();
  headers.clearFilter();
  QStringList names;
  const int nameField = ClientDataSet5->fieldIndex("Name");
  for (int i = 0; i < ClientDataSet5->rowCount(); ++i)
    names << ClientDataSet5->rowAt(i).value(nameField).toString();
  for (QComboBox* c : {CMBSLS, CMBSLSTHM, CMBSLS2}) {
    QSignalBlocker guard(c);
    c->clear();
    c->addItems(names);
  }
  state_.SKIP_FLG = skip;
}
void TLumivault1::FindList() {}
void TLumivault1::ChkSaveEdits() {
  settleEffect();
  QString error;
  const bool ok = editor::ChkSaveEdits(
      state_, undoOwners_, Image1->image(),
      [this](const QString& question) { return askMessageWindow(this, state_, question); }, &error);
  if (!ok) ui::warn(this, error);
}

bool TLumivault1::loadPictureFile(const QString& path) {
  QString error;
  const QImage img = imaging::loadPicture(path, &error);
  if (img.isNull()) {
    report(error);
    if (state_.LASTPICTURE == path) state_.LASTPICTURE.clear();
    return false;
  }
  Image1->setImage(img);
  Image2->setImage(img);
  return true;
}

void TLumivault1::LoadPicture() {
  AppState& s = state_;
  history_->append(s.CURRENT_PATH);
  s.LASTPICTURE = s.CURRENT_PATH;
  takeShownPicture();
}

void TLumivault1::takeShownPicture() {
  // The names, the size fields and a new undo state follow the picture now
  // in Image1, which was read from CURRENT_PATH.
  AppState& s = state_;
  Label3A->setText(s.CURRENT_PATH);
  const int cut = InStrRev(s.CURRENT_PATH, s.FILE_DELIM2);
  s.PICTFILENAME = cut < 0 ? s.CURRENT_PATH : s.CURRENT_PATH.mid(cut);
  s.CURRENT_PHOTOPATH = s.CURRENT_PATH;
  QString error;
  if (!editor::AddUndoImage(s, undoOwners_, Image1->image(), s.CURRENT_PATH, &error))
    ui::warn(this, error);
  RSzeHBtn->setText(QString::number(Image1->image().height()));
  RSzeWBtn->setText(QString::number(Image1->image().width()));
  placePicture();
}

void TLumivault1::placePicture() {
  // A picture that fits is centred; a larger one gets a control of its own
  // size at the top left, so the scroll box scrolls over all of it.
  const QSize pic = Image1->image().size();
  if (pic.width() <= Image1->width() && pic.height() <= Image1->height()) {
    ScrollBox1->setAlignment(Qt::AlignCenter);
  } else {
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->resize(pic);
  }
}

void TLumivault1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!formShowDone_) {
    formShowDone_ = true;
    FormShow();
  }
}

void TLumivault1::FormShow() {
  AppState& s = state_;
  if (!s.PARM_FILE.isEmpty()) s.LASTPICTURE = s.PARM_FILE;
  if (!s.LASTPICTURE.isEmpty() && QFileInfo::exists(s.LASTPICTURE)) {
    s.CURRENT_PATH = s.HLDPATH = s.LASTPICTURE;
    if (loadPictureFile(s.LASTPICTURE)) LoadPicture();
  }

  localProfileName_ = profileName(s.LOCAL_USER, ui::random().between(0, 149));

  RDBTCOPY->setChecked(true);
  RDUSE1->setChecked(true);
  s.filters.HLDFILTER_INDEX = 9;
  s.filters.HLDFILTER_INDEX3 = 3;

  FindList();
  SetOptions();

  OrgNewBtn->setEnabled(TreeView1->topLevelItemCount() == 0);
  OrgSavBtn->setEnabled(false);
  OrgAddBtn->setEnabled(false);
  OrgDelBtn->setEnabled(false);

  applyStyle();
  SetOpenDialogFilter();

  if (!s.QKSTRTNO_FLG) TQuikStart1_->show();
}

void TLumivault1::applyStyle() {
  const AppState& s = state_;
  if (!styleNames().contains(s.STYLE_NAME)) return;
  QFile f(s.STYLE_PATH + s.STYLE_NAME);
  if (!f.open(QIODevice::ReadOnly)) return;  // a missing style keeps the built-in look
  qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

// ---------------------------------------------------------------- closing

void TLumivault1::closeEvent(QCloseEvent* e) {
  if (!closing_) {
    closing_ = true;
    FormClose();
  }
  e->accept();
}

void TLumivault1::FormClose() {
  AppState& s = state_;
  if (!s.FIRST_TIME_FLG) ChkSaveEdits();

  const QRect g = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry() : geometry();
  s.WINLEFT = g.left();
  s.WINTOP = g.top();
  s.WINHEIGHT = g.height();
  s.WINWIDTH = g.width();
  s.IMAGE1_HEIGHT = roundHalfEven(Image1->height());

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
  const int i = TabControl1->currentIndex();
  return i >= 0 && i < int(std::size(kTabOrder)) ? kTabOrder[i] : MainTab::Edit;
}

void TLumivault1::setActiveTab(MainTab tab) {
  for (int i = 0; i < int(std::size(kTabOrder)); ++i)
    if (kTabOrder[i] == tab) TabControl1->setCurrentIndex(i);
}

void TLumivault1::TabControl1Change() {
  const AppState& s = state_;
  TabChangeInput in;
  in.tab = activeTab();
  in.thumbListEmpty = thumbModel_->rowCount() == 0;
  in.slideShowTreeHasItems = TreeView2->topLevelItemCount() > 0;
  in.organizerTreeHasItems = TreeView1->topLevelItemCount() > 0;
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
  if (in.tab == MainTab::Organize) OrgAddBtn->setEnabled(c.addMediaEnabled);
  FavoriteBtn->setText(c.favoriteText);
  for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, false);
  if (in.tab == MainTab::SlideShow) Panel1->setFixedWidth(350);
  ToolBar1->setVisible(!c.mailToolBar);
  ToolBar3->setVisible(c.mailToolBar);
  MediaPlayerControl2->setVisible(c.showPlayerView);
  Image11->setVisible(c.showAlbumPicture);
  if (c.status) Label3A->setText(*c.status);
  if (c.captionSuffix) setWindowTitle(s.HLDCAPTION + " - " + *c.captionSuffix);
  SetOpenDialogFilter();
}

void TLumivault1::TabControl2Change() {
  if (TabControl2->currentIndex() != 0) Image1->setFit(ui::PictureView::Fit::OwnSize);
}

void TLumivault1::TabControl3Change() {
  RDALBUMCLD->setEnabled(TabControl3->tabText(TabControl3->currentIndex()) != "DropBox");
}

void TLumivault1::SetOpenDialogFilter() {
  const DialogFilter f = OpenDialogFilterFor(activeTab(), state_.CURR_TYPE, state_.filters);
  if (f.changeFilter) openDialogFilter_ = f.filterText;
  if (f.changeIndex) openDialogFilterIndex_ = f.index;
}

void TLumivault1::THelpBtnClick() {
  showHelp(this, state_, activeTab(), TabControl2->currentIndex() == 0);
}

void TLumivault1::CMBFILTERChange() {
  if (state_.SKIP_FLG || CMBFILTER->currentIndex() < 0) return;
  ui::BusyCursor busy;
  SetFilterPictureTypes(state_.types, CMBFILTER->currentIndex());
  ShowFolderThumbNails();
}

// ---------------------------------------------------------------- thumbnails

void TLumivault1::CMBFAVORITESChange() {
  AppState& s = state_;
  if (s.SKIP_FLG || CMBFAVORITES->currentIndex() < 0) return;
  s.CURRENT_THUMBS = CMBFAVORITES->currentText();
  dataset::View v(*ClientDataSet1);
  v.setOrder("RecordType;LinkName;Path");
  v.setFilter(dataset::filterText({{"RecordType", "DA"}, {"LinkName", s.CURRENT_THUMBS}}));
  QStringList paths;
  for (v.first(); !v.eof(); v.next()) paths << v.text("Path");
  thumbModel_->showFiles(*thumbLoader_, paths, QSize(75, 75),
                         browse::ThumbnailModel::WhenUnreadable::ShowEmpty);
  Label3A->setText(s.CURRENT_THUMBS);
}

void TLumivault1::CMBSLSTHMChange() {
  AppState& s = state_;
  if (s.SKIP_FLG || CMBSLSTHM->currentIndex() < 0) return;
  dataset::View v(*ClientDataSet2);
  v.setOrder("Name");
  v.setFilter(dataset::filterText({{"Name", CMBSLSTHM->currentText()}}));
  QStringList paths;
  for (v.first(); !v.eof(); v.next()) paths << v.text("Path");
  thumbModel_->showFiles(*thumbLoader_, paths, QSize(75, 75),
                         browse::ThumbnailModel::WhenUnreadable::ShowEmpty);
}

void TLumivault1::ListBox7DblClick() {
  AppState& s = state_;
  const QModelIndex at = ListBox7->currentIndex();
  if (!at.isValid()) return;
  ChkSaveEdits();
  const QString key = thumbModel_->keyAt(at.row());
  if (QFileInfo(key).isFile()) {
    if (showPictureInEditor(key)) s.HLDPATH = s.CURRENT_PATH;
    return;
  }
  // A picture added by name only (received or taken by the camera).
  s.CURRENT_PATH = s.SAVETOTRAN_FOLDER + QFileInfo(key).fileName();
  Image1->setImage(at.data(Qt::DecorationRole).value<QImage>());
  if (QFileInfo(s.HLDPATH).isFile()) Image3->setImage(imaging::loadPicture(s.HLDPATH));
  s.HLDPATH = s.CURRENT_PATH;
  LoadPicture();
  setActiveTab(MainTab::Edit);
}

// Previous and Next load the entry they move to for real (after offering to
// save an edit), so what a later save writes always matches the names.
void TLumivault1::TPrevBtnClick() { showHistoryEntry(history_->previous()); }
void TLumivault1::TNextBtnClick() { showHistoryEntry(history_->next()); }

void TLumivault1::showHistoryEntry(const std::optional<QString>& entry) {
  AppState& s = state_;
  if (!entry || *entry == s.CURRENT_PATH) return;
  const QString path = *entry;
  ChkSaveEdits();
  if (!loadPictureFile(path)) return;
  s.CURRENT_PATH = path;
  takeShownPicture();  // a real load, but the history itself stays as it is
}

// ---------------------------------------------------------------- opening

void TLumivault1::TOpenBtnClick() {
  AppState& s = state_;
  ui::FileRequest r;
  r.caption = "Open Pictures To View or Add To Favorites or Slide Show";
  r.proposedName = s.HLDPATH2;
  r.filters = ToQtNameFilters(openDialogFilter_);
  r.selectedFilter = openDialogFilterIndex_;
  r.defaultSuffix = "jpg";
  const ui::FileChoice c = ui::dialogs().openFiles(this, r, true);
  if (!c.accepted()) return;
  const QString& first = c.paths.first();
  switch (activeTab()) {
    case MainTab::Edit: {
      ChkSaveEdits();
      if (!loadPictureFile(first)) break;
      s.CURRENT_PATH = first;
      s.SETFOLDER = QFileInfo(first).absolutePath() + s.FILE_DELIM;
      Image3->setImage(Image1->image());
      LoadPicture();
      break;
    }
    case MainTab::ThumbNails: {
      const int cut = InStrRev(first, s.FILE_DELIM2);
      s.SETFOLDER = cut < 0 ? first : first.left(cut - 1);
      setWindowTitle(s.HLDCAPTION + " - " + s.SETFOLDER);
      ShowFolderThumbNails();
      break;
    }
    case MainTab::Organize: addFilesToAlbum(c.paths); break;
    default: break;  // the slide-show, batch and media tabs add their own handling
  }
  s.HLDPATH2 = s.CURRENT_PATH;
}

void TLumivault1::FavoriteBtnClick() {
  AppState& s = state_;
  if (activeTab() == MainTab::Organize) {
    // "Album": pick the current photo album.
    s.FRMSAVE_FLG = "OO";
    s.CANCEL_FLG = true;
    TSelectFile1_->FormShow(*ClientDataSet1);
    if (ui::dialogs().exec(*TSelectFile1_) != QDialog::Accepted || TSelectFile1_->chosenAlbum().isEmpty())
      return;
    s.CANCEL_FLG = false;
    s.CURR_PHOTOALBUM = TSelectFile1_->chosenAlbum();
    ShowAlbumPictures();
    Label3A->setText(s.CURR_PHOTOALBUM);
    return;
  }
  if (activeTab() != MainTab::Edit || s.CURRENT_PATH.isEmpty()) return;
  catalog::AddFileRequest r;
  r.kind = "DA";
  r.path = s.CURRENT_PATH;
  r.album = s.CURR_PHOTOALBUM;
  r.priority = catalog::priorityTexts().first();
  if (CMBGROUP->count() > 0 && CMBGROUP->currentIndex() < 0) CMBGROUP->setCurrentIndex(0);
  r.group = CMBGROUP->currentText();
  r.now = ui::clock().now();
  QString error;
  const catalog::AddFileResult result = catalog::AddCatalogFile(*ClientDataSet1, r, &error);
  if (result == catalog::AddFileResult::NoAlbum)
    ui::warn(this, "You must Select Video Play List, Music to Music Play List or Photo Albums.");
  else if (!error.isEmpty())
    ui::warn(this, error);
  LoadOrganizerTrees();
}






void TLumivault1::GroupBtnClick() {
  TGroup1_->show();
  TGroup1_->raise();
}

void TLumivault1::DeleteBtnClick() {
  switch (activeTab()) {
    case MainTab::ThumbNails: {
      // Takes the entry off the list; the file itself stays where it is.
      const QModelIndex at = ListBox7->currentIndex();
      if (at.isValid()) thumbModel_->removeRows(at.row(), 1);
      break;
    }
    case MainTab::MultiMedia: {
      QTreeWidgetItem* item = TreeView3->currentItem();
      if (TreeView3->topLevelItemCount() == 0 || !item || !item->parent()) break;
      const QString label = item->text(0);
      const QString file = label.mid(InStrRev(label, state_.FILE_DELIM2));
      const QString list = item->parent()->data(0, catalog::kRoleKey).toString();
      // The same question serves video and music lists.
      const QString question = "Do you want to Delete this Video - " + file + " from Video List - " + list + " ?";
      if (!ui::askYesNo(this, question, ui::Severity::Question)) break;
      dataset::View v(*ClientDataSet1);
      QString error;
      if (v.locate("ID", {item->data(0, catalog::kRoleId)}) && !v.remove(&error)) ui::warn(this, error);
      LoadOrganizerTrees();
      break;
    }
    case MainTab::Organize: OrgDelBtnClick(); break;
    default: break;  // the slide-show, batch and mail tabs add their own
  }
}

void TLumivault1::MoveBtnClick() {
  // The tool panel goes to the other side of the picture.
  const bool panelFirst = Splitter4->indexOf(TabControl2) == 0;
  Splitter4->setOrientation(Qt::Horizontal);
  Splitter4->insertWidget(panelFirst ? 1 : 0, TabControl2);
  MoveBtn->setText(panelFirst ? "Left" : "Right");
}


// ---------------------------------------------------------------- editing

void TLumivault1::UndoBtnClick() {
  settleEffect();
  QImage working = Image1->image();
  QString error;
  if (!editor::UndoLastEdit(state_, undoOwners_, working, &error)) {
    ui::warn(this, error);
    return;
  }
  Image1->setImage(working);
}

void TLumivault1::SaveBtnClick() {
  settleEffect();
  AppState& s = state_;
  if (activeTab() == MainTab::ThumbNails) return saveSelectedThumbnail();
  if (activeTab() != MainTab::Edit || Image1->isEmpty()) return;
  ui::FileRequest r;
  r.caption = "Save Picture or Create New Picture";
  r.directory = s.HLDPATH2;
  r.proposedName = s.CURRENT_PATH;
  r.filters = ToQtNameFilters(s.WKFILTER);
  r.selectedFilter = editor::saveFilterIndex(s.CURRENT_PATH);
  if (r.selectedFilter == 0) r.selectedFilter = openDialogFilterIndex_;
  r.defaultSuffix = UpperFileExt(s.CURRENT_PATH);
  const ui::FileChoice c = ui::dialogs().saveFile(this, r);
  if (!c.accepted()) return;
  QString error;
  if (!imaging::savePicture(Image1->image(), c.paths.first(), -1, &error)) ui::warn(this, error);
}

void TLumivault1::saveSelectedThumbnail() {
  const QModelIndex at = ListBox7->currentIndex();
  if (!at.isValid()) return;
  const QString key = thumbModel_->keyAt(at.row());
  ui::FileRequest r;
  r.caption = "Save Photo in ThumbNail to Folder";
  r.proposedName = key;
  r.filters = ToQtNameFilters(state_.WKFILTER);
  r.selectedFilter = 3;
  const ui::FileChoice c = ui::dialogs().saveFile(this, r);
  if (!c.accepted()) return;
  // The list holds only small pictures: the photo itself is read again, so a
  // thumbnail never replaces a photo.
  QString error;
  QImage picture = QFileInfo(key).isFile() ? imaging::loadPicture(key, &error)
                                           : at.data(Qt::DecorationRole).value<QImage>();
  if (picture.isNull() || !imaging::savePicture(picture, c.paths.first(), -1, &error))
    ui::warn(this, error.isEmpty() ? QStringLiteral("The picture could not be saved.") : error);
}

void TLumivault1::AddThumbNailBitmap(const QImage& picture, const QString& name) {
  thumbModel_->addPicture(QFileInfo(name).fileName(), QFileInfo(name).fileName(), picture);
  ++state_.TOTLTHMBDSP;
}

bool TLumivault1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Image1) return organizerEvent(watched, event) || QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: state_.FOCUSEDCONTROL = "IMAGE1"; break;
    case QEvent::MouseButtonDblClick:
      Image1->setFit(Image1->fit() == ui::PictureView::Fit::Stretch ? ui::PictureView::Fit::OwnSize
                                                                    : ui::PictureView::Fit::Stretch);
      state_.FOCUSEDCONTROL = "IMAGE1";
      return true;
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      // A dropped local picture file becomes the working, base and target
      // picture; anything else is ignored.
      auto* e = static_cast<QDropEvent*>(event);
      const QMimeData* m = e->mimeData();
      QString path = m->hasUrls() && !m->urls().isEmpty() ? m->urls().first().toLocalFile() : m->text().trimmed();
      if (path.startsWith("file:")) path = QUrl(path).toLocalFile();
      if (QFileInfo(path).isFile()) {
        const QImage img = imaging::loadPicture(path);
        if (!img.isNull()) {
          Image1->setImage(img);
          Image2->setImage(img);
          Image3->setImage(img);
          undoOwners_.shownOwner = path;
        }
      }
      e->acceptProposedAction();
      return true;
    }
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- geometry

void TLumivault1::RotateBtnClick() {
  Switch1->setVisible(false);
  TrackBar1->setRange(0, 360);
  Label26->setText("0         360");
  const bool show = !TrackBar1->isVisible();
  TrackBar1->setVisible(show);
  Label26->setVisible(show);
  for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, CHKASPK}) w->setVisible(false);
  state_.RESIZEON_FLG = false;
}

void TLumivault1::TrackBar1Change() {
  // Every rotation starts again from the picture as loaded.
  Image1->setImage(editor::rotatePicture(Image2->image(), TrackBar1->value()));
  Label26->setText(QString::number(TrackBar1->value()));
}

void TLumivault1::FlipBtnClick() {
  Switch1->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, TrackBar1, Label26})
    w->setVisible(false);
  Image1->setImage(editor::flipPicture(Image1->image(), Switch1->isChecked()));
}

void TLumivault1::ResizeBtnClick() {
  if (!state_.RESIZEON_FLG) {
    for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, Label26, Switch1}) w->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, CHKASPK}) w->setVisible(true);
    state_.RESIZEON_FLG = true;
    RSzeHBtn->setFocus();
    return;
  }
  ResizePicture();
  placePicture();
}

void TLumivault1::ResizePicture() {
  Image1->setFit(ui::PictureView::Fit::OwnSize);
  const int h = editor::leadingInt(RSzeHBtn->text());
  const int w = editor::leadingInt(RSzeWBtn->text());
  const QImage resized = editor::fitIntoSize(Image1->image(), w, h);
  if (resized.isNull()) {
    ui::warn(this, QStringLiteral("The picture cannot be resized to %1 x %2.").arg(w).arg(h));
    return;
  }
  Image1->setImage(resized);
  state_.NEEDSAVE_FLG = true;
}

void TLumivault1::RSzeHBtnChangeTracking() {
  if (!CHKASPK->isChecked()) return;
  const QSize pic = Image1->image().size();
  const int w = editor::coupledWidth(editor::leadingInt(RSzeHBtn->text()), pic.width(), pic.height());
  if (w >= 0) RSzeWBtn->setText(QString::number(w));
}

void TLumivault1::RSzeWBtnChange() {
  if (!CHKASPK->isChecked()) return;
  const QSize pic = Image1->image().size();
  const int h = editor::coupledHeight(editor::leadingInt(RSzeWBtn->text()), pic.width(), pic.height());
  if (h >= 0) RSzeHBtn->setText(QString::number(h));
}

void TLumivault1::PictureMenuClick(int entry) {
  switch (entry) {
    case 0: Image1->resize(Image1->width(), Image1->height() + 10); break;
    case 1: Image1->resize(Image1->width(), std::max(1, Image1->height() - 10)); break;
    case 2: Image1->setScale(Image1->scale() + 0.05); break;
    case 3:
      // Below 0.05 nothing would be left to see.
      if (Image1->scale() - 0.05 >= 0.05 - 1e-9) Image1->setScale(Image1->scale() - 0.05);
      break;
    case 4: Image1->setFit(ui::PictureView::Fit::OwnSize); break;
    case 5: Image1->setFit(ui::PictureView::Fit::Stretch); break;
    default: break;
  }
}

// ---------------------------------------------------------------- menus

QMenu* TLumivault1::contextMenu(ContextMenu which) const {
  switch (which) {
    case ContextMenu::Picture: return pictureMenu_;
    case ContextMenu::Organizer: return organizerMenu_;
    case ContextMenu::Batch: return batchMenu_;
    case ContextMenu::None: break;
  }
  return nullptr;
}

void TLumivault1::MnuBtn1Click() {
  QMenu* m = contextMenu(contextMenuFor(activeTab(), state_.FOCUSEDCONTROL));
  if (m) m->popup(mapToGlobal(QPoint(100, 100)));
}

// ---------------------------------------------------------------- layout

void TLumivault1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
}

void TLumivault1::FormResize() {
  thumbColumns_ = thumbnailColumns(width());
  // Cells wide enough that exactly `thumbColumns_` fit across the list.
  const int cell = std::max(40, (ListBox7->viewport()->width() - 4) / thumbColumns_);
  ListBox7->setGridSize(QSize(cell, cell + 20));
  ListBox7->setIconSize(QSize(cell - 16, cell - 16));
}

}  // namespace lv::app
