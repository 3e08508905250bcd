/*
 * Drives the organizer tab. It has a tree of album and play-list headers with their files, built
 * from the catalog table; a thumbnail list of the current photo album; and a panel for editing the
 * selected row. Selecting a tree row, by click or by arrow keys, finds the catalog row by its ID,
 * fills the panel and sets the shared AppState fields CURR_TYPE and CURR_PHOTOALBUM plus
 * selectedRowId_. Save, Delete, Add Media and the menu then work from those. Files are added in
 * steps of kAddStep through AlbumAdd and addStep, each step in one bulk transaction. After a
 * change the frame reloads the trees and ShowAlbumPictures reads the album again.
 */
#include "catalog/organize_tab.h"

#include "browse/thumbnail_loader.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tree_model.h"
#include "catalog/catalog_trees.h"
#include "catalog/group_dialog.h"
#include "catalog/select_file_dialog.h"
#include "core/context_menus.h"
#include "platform/dataset/table.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace lv::catalog {

using core::AppState;
using core::ToolAction;
using ui::named;

namespace {

// Files added per step; a larger choice is added in steps behind a progress
// dialog that can cancel between them.
constexpr int kAddStep = 250;

// This warning is shown when Add Media runs with no tree row selected.
const QString kSelectAlbumMessage =
    QStringLiteral("You must Select Video Play List, Music to Music Play List or Photo Albums.");

// Holds one add across its steps. next is the index of the first file not yet handled, and a
// non-empty problem stops later steps. lookup is built over the catalog once and told about each
// coming batch through expect. It is held by a shared_ptr so the timer callback and finish share
// it.
struct AlbumAdd {
  AlbumAdd(dataset::Table& catalog, QStringList f, QChar l, QString a, core::CatalogChoice c)
      : files(std::move(f)), letter(l), album(std::move(a)), choice(std::move(c)), lookup(catalog) {}
  QStringList files;
  QChar letter;
  QString album;
  core::CatalogChoice choice;
  KindPathLookup lookup;
  qsizetype next = 0;
  QString problem;
  bool done() const { return !problem.isEmpty() || next >= files.size(); }
};

// Adds the next step of files in one transaction. The first file of the
// wrong kind (or one that cannot be catalogued) stops the whole add.
void addStep(dataset::Table& catalogTable, AlbumAdd& job, AppState& s) {
  // Each step commits its own transaction, even after a break, so files added before a stop remain
  // in the catalog.
  auto bulk = catalogTable.bulk();
  // With 600 files the steps cover the ranges [0,250), [250,500) and [500,600).
  const qsizetype end = std::min(job.next + kAddStep, job.files.size());
  job.lookup.expect(job.files.mid(job.next, end - job.next));
  for (; job.next < end; ++job.next) {
    const QString& file = job.files[job.next];
    // CURRENT_PATH ends as the last file tried, which OrgAddBtnClick then keeps in HLDPATH2.
    s.CURRENT_PATH = file;
    if (!core::IsAcceptedForAlbumKind(s.types, file, headerKind(job.letter))) {
      job.problem = core::kWrongKindMessage;
      break;
    }
    AddFileRequest r;
    r.kind = fileKind(job.letter);
    r.path = file;
    r.album = job.album;
    r.priority = job.choice.priority;
    r.group = job.choice.group;
    r.now = ui::clock().now();
    QString error;
    // Either case ends the step, and the error text becomes the warning shown by finish.
    if (AddCatalogFile(catalogTable, r, &error, &job.lookup) == AddFileResult::PathTooLong ||
        !error.isEmpty()) {
      job.problem = error;
      break;
    }
  }
  QString error;
  // A failed commit replaces any earlier problem.
  if (!bulk.commit(&error)) job.problem = error;
}

// With no group chosen: the sixth, or the first when there are fewer.
void chooseDefaultGroup(QComboBox* groups) {
  // A choice already made is kept. With nine groups, index 5 (the sixth entry) is chosen; with
  // three, index 0.
  if (groups->currentIndex() >= 0 || groups->count() == 0) return;
  groups->setCurrentIndex(groups->count() > 5 ? 5 : 0);
}

}  // namespace

TabOrganize::TabOrganize(core::Frame& frame, QWidget* parent)
    : Tab(frame, "TabOrganize", parent), loader_(std::make_unique<browse::ThumbnailLoader>()) {
  buildControls();
  buildMenu();
  albumModel_ = new browse::ThumbnailModel(this);
  ListBox5->setModel(albumModel_);
  CMBPRIORITY->addItems(priorityTexts());
  CMBPRIORITY->setCurrentIndex(-1);  // none chosen until the user or a row chooses one
  connect(OrgDelBtn, &QPushButton::clicked, this, &TabOrganize::OrgDelBtnClick);
  connect(OrgNewBtn, &QPushButton::clicked, this, &TabOrganize::OrgNewBtnClick);
  connect(OrgSavBtn, &QPushButton::clicked, this, &TabOrganize::OrgSavBtnClick);
  connect(OrgAddBtn, &QPushButton::clicked, this, &TabOrganize::OrgAddBtnClick);
  // The tree model reads the same catalog table that every edit in this tab writes to.
  treeModel_ = new CatalogTreeModel(frame_.catalogTable(), CatalogTreeModel::Kind::Organizer, state().types, this);
  showCatalogTree(TreeView1, treeModel_);
  connect(TreeView1, &QTreeView::clicked, this, &TabOrganize::TreeView1Click);
  connect(TreeView1, &QTreeView::doubleClicked, this, &TabOrganize::TreeView1DblClick);
  connect(ListBox5, &QListView::doubleClicked, this, &TabOrganize::ListBox5DblClick);
  connect(RDALBUM, &QRadioButton::toggled, this, [this](bool on) { if (on) RDALBUMChange(); });
  connect(RDVIDEO, &QRadioButton::toggled, this, [this](bool on) { if (on) RDVIDEOChange(); });
  connect(RDMUSIC, &QRadioButton::toggled, this, [this](bool on) { if (on) RDMUSICChange(); });
  // The filter handles the keys in the tree and the list, and the double-click on Edit10.
  for (QWidget* w : std::initializer_list<QWidget*>{TreeView1, ListBox5, Edit10}) w->installEventFilter(this);
  TSelectFile1_ = new TSelectFile1(frame_.dialogParent());
  // The group dialog is given CMBGROUP, so each OpenDataFile refills the organizer's group list.
  TGroup1_ = new TGroup1(frame_.catalogTable(), CMBGROUP, frame_.dialogParent());
}

TabOrganize::~TabOrganize() = default;

void TabOrganize::buildControls() {
  auto* h = new QHBoxLayout(this);
  TreeView1 = named(new QTreeView(this), "TreeView1");
  ListBox5 = named(new QListView(this), "ListBox5");
  ListBox5->setIconSize(QSize(80, 80));
  ListBox5->setViewMode(QListView::ListMode);  // picture left, caption beside it
  ListBox5->setWordWrap(true);
  ListBox5->setUniformItemSizes(true);
  ListBox5->setSpacing(5);
  Panel9 = named(new QWidget(this), "Panel9");
  auto* pv = new QVBoxLayout(Panel9);
  auto* media = named(new QGroupBox("Select Photo Album or Play Lists for Files", Panel9), "GRPMEDIA");
  auto* mv = new QHBoxLayout(media);
  RDALBUM = named(new QRadioButton("Photos", media), "RDALBUM");
  RDVIDEO = named(new QRadioButton("Videos", media), "RDVIDEO");
  RDMUSIC = named(new QRadioButton("Music", media), "RDMUSIC");
  RDALBUM->setChecked(true);
  for (auto* r : {RDALBUM, RDVIDEO, RDMUSIC}) mv->addWidget(r);
  pv->addWidget(media);
  auto field = [&](const char* name, const QString& label, const QString& hint) {
    auto* e = named(new QLineEdit(Panel9), name);
    e->setToolTip(hint);
    pv->addWidget(new QLabel(label, Panel9));
    pv->addWidget(e);
    return e;
  };
  Edit8 = field("Edit8", "Enter Photo Album or Photo Name", "Enter Name of Photo Album");
  Edit9 = field("Edit9", "Photo Album Description or Photo Description", "Enter Description of Photo Album");
  Edit10 = field("Edit10", "Photo Album Icon Location or Photo File Location",
                 "Select location of Icon to show for Photo Album, Video Play List or Music Play List - Double Click to Locate");
  CMBPRIORITY = named(new QComboBox(Panel9), "CMBPRIORITY");
  CMBPRIORITY->setToolTip("Set Priority");
  pv->addWidget(CMBPRIORITY);
  Edit13 = field("Edit13", "Photo Album or Photo Search Word", "Enter Search word for Photo or Album");
  Memo2 = named(new QPlainTextEdit(Panel9), "Memo2");
  Memo2->setToolTip("Enter Comments for Photo or Album");
  pv->addWidget(new QLabel("Photo Album or Photo File Comments", Panel9));
  pv->addWidget(Memo2);
  OrgNewBtn = named(new QPushButton("New", Panel9), "OrgNewBtn");
  OrgSavBtn = named(new QPushButton("Save", Panel9), "OrgSavBtn");
  OrgAddBtn = named(new QPushButton("Add Media", Panel9), "OrgAddBtn");
  OrgDelBtn = named(new QPushButton("Delete", Panel9), "OrgDelBtn");
  OrgNewBtn->setToolTip("Add New Photo Album or Play List");
  OrgSavBtn->setToolTip("Save Photo Album or Play List");
  OrgAddBtn->setToolTip("Add Files to Photo Album or Play List");
  OrgDelBtn->setToolTip("Delete Photo or File from Album or Play List");
  for (auto* b : {OrgNewBtn, OrgSavBtn, OrgAddBtn, OrgDelBtn}) pv->addWidget(b);
  CMBGROUP = named(new QComboBox(Panel9), "CMBGROUP");
  CMBGROUP->setToolTip("Select Group");
  pv->addWidget(CMBGROUP);
  pv->addStretch(1);
  // The panel keeps the height its fields need and scrolls in a short window.
  auto* panelScroll = named(new QScrollArea(this), "Panel9Scroll");
  panelScroll->setWidget(Panel9);
  panelScroll->setWidgetResizable(true);
  panelScroll->setFrameShape(QFrame::NoFrame);
  panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area is at least the panel's hinted width plus a fixed 20 pixels.
  panelScroll->setMinimumWidth(Panel9->minimumSizeHint().width() + 20);
  h->addWidget(TreeView1, 2);
  h->addWidget(ListBox5, 2);
  h->addWidget(panelScroll, 1);
}

void TabOrganize::buildMenu() {
  organizerMenu_ = core::makeContextMenu(this, core::ContextMenu::Organizer, "PopupMenu2");
  const QList<QAction*> org = organizerMenu_->actions();
  // This depends on the action order from makeContextMenu: view, edit, delete, delete all, then
  // the four sort orders.
  connect(org[0], &QAction::triggered, this, &TabOrganize::mnuViewClick);
  connect(org[1], &QAction::triggered, this, &TabOrganize::mnuEditClick);
  connect(org[2], &QAction::triggered, this, &TabOrganize::OrgDelBtnClick);
  connect(org[3], &QAction::triggered, this, &TabOrganize::mnuDelAllClick);
  const char* orders[] = {"Name", "Path", "ID", "Type"};
  for (int i = 0; i < 4; ++i)
    connect(org[4 + i], &QAction::triggered, this, [this, o = QString(orders[i])] { sortCatalog(o); });
  // Separators are inserted only after org is captured, so the indices above still refer to the
  // original actions.
  organizerMenu_->insertSeparator(org[2]);
  organizerMenu_->insertSeparator(org[4]);
}

void TabOrganize::OpenGroups() {
  QString error;
  // When the file cannot be opened and has no rows, CMBGROUP is left as it was and the error goes
  // to the frame.
  if (!TGroup1_->OpenDataFile(state().rootFile(kGroupsFile), &error)) frame_.report(error);
}

void TabOrganize::FormShow() {
  // New is offered only on an empty tree; the other buttons wait for a tree click, which enables
  // all four.
  OrgNewBtn->setEnabled(!hasTreeItems());
  OrgSavBtn->setEnabled(false);
  OrgAddBtn->setEnabled(false);
  OrgDelBtn->setEnabled(false);
}

bool TabOrganize::hasTreeItems() const { return treeModel_->rowCount() > 0; }
void TabOrganize::setAddMediaEnabled(bool enabled) { OrgAddBtn->setEnabled(enabled); }

// ---------------------------------------------------------------- tool bar

bool TabOrganize::takes(ToolAction action) const {
  return action == ToolAction::Open || action == ToolAction::Delete || action == ToolAction::Favorite;
}

void TabOrganize::run(ToolAction action) {
  // run acts only on Delete and Favorite.
  if (action == ToolAction::Delete) OrgDelBtnClick();
  else if (action == ToolAction::Favorite) SelectAlbum();
}

void TabOrganize::openFiles(const QStringList& paths) { addFilesToAlbum(paths); }

void TabOrganize::OrgAddBtnClick() {
  const QStringList files = frame_.chooseFilesToOpen(true);
  if (files.isEmpty()) return;
  addFilesToAlbum(files);
  // For an add of up to kAddStep files this is the last file tried. A larger add is still running
  // when this line runs.
  state().HLDPATH2 = state().CURRENT_PATH;
}

core::CatalogChoice TabOrganize::catalogChoice() {
  core::CatalogChoice c;
  // A missing priority falls back to the first priority text without changing the combo box, while
  // a missing group below selects the first entry in the box itself.
  c.priority = CMBPRIORITY->currentIndex() >= 0 ? CMBPRIORITY->currentText() : priorityTexts().first();
  if (CMBGROUP->count() > 0 && CMBGROUP->currentIndex() < 0) CMBGROUP->setCurrentIndex(0);
  c.group = CMBGROUP->currentText();
  return c;
}

void TabOrganize::GroupBtnClick() {
  TGroup1_->show();
  TGroup1_->raise();
}

void TabOrganize::SelectAlbum() {
  AppState& s = state();
  s.FRMSAVE_FLG = "OO";
  s.CANCEL_FLG = true;
  TSelectFile1_->FormShow(frame_.catalogTable());
  // If the dialog is cancelled or no album is chosen, CANCEL_FLG stays true.
  if (ui::dialogs().exec(*TSelectFile1_) != QDialog::Accepted || TSelectFile1_->chosenAlbum().isEmpty())
    return;
  s.CANCEL_FLG = false;
  s.CURR_PHOTOALBUM = TSelectFile1_->chosenAlbum();
  ShowAlbumPictures();
  frame_.setStatusText(s.CURR_PHOTOALBUM);
}

// ---------------------------------------------------------------- tree

void TabOrganize::refreshTree() {
  // refreshCatalogTree tries to keep the row whose ID is selectedRowId_. A kept file row gives its
  // album from kRoleSecond and a kept header gives it from kRoleKey; if nothing is kept, the first
  // top-level row is used.
  const QModelIndex kept = refreshCatalogTree(TreeView1, treeModel_, selectedRowId_);
  if (!hasTreeItems()) return;
  // The current album stays the one of the row still selected.
  if (kept.isValid())
    state().CURR_PHOTOALBUM = kept.parent().isValid() ? kept.data(kRoleSecond).toString()
                                                      : kept.data(kRoleKey).toString();
  else
    state().CURR_PHOTOALBUM = treeModel_->index(0, 0).data(kRoleKey).toString();
}

void TabOrganize::addFilesToAlbum(const QStringList& files) {
  const QModelIndex item = TreeView1->currentIndex();
  if (!item.isValid()) {
    ui::warn(this, kSelectAlbumMessage);
    return;
  }
  // The kind and the album come from the selected row, whatever the radio
  // buttons say.
  const QModelIndex header = item.parent().isValid() ? item.parent() : item;
  const QChar letter = mediumLetter(header.data(kRoleMedium).toInt());
  // The priority and group are read once here, so changing the combo boxes during a stepped add
  // does not affect it.
  auto job = std::make_shared<AlbumAdd>(frame_.catalogTable(), files, letter,
                                        header.data(kRoleKey).toString(), catalogChoice());
  // finish reloads the trees and thumbnails before the problem is shown, so the files added before
  // a stop are visible.
  auto finish = [this, job] {
    frame_.LoadOrganizerTrees();
    ShowAlbumPictures();
    state().filters.HLDFILTER_INDEX = 9;
    if (!job->problem.isEmpty()) ui::warn(this, job->problem);
  };
  // Up to kAddStep files are added in one synchronous step under a busy cursor.
  if (files.size() <= kAddStep) {
    ui::BusyCursor busy;
    addStep(frame_.catalogTable(), *job, state());
    finish();
    return;
  }
  // Many files: one step per turn of the event loop, so the window paints
  // and the user can cancel; the dialog keeps the window itself still.
  auto* progress = new QProgressDialog(frame_.dialogParent());
  progress->setObjectName("AlbumAddProgress");
  progress->setWindowTitle("Add Media");
  auto* label = new QLabel(progress);
  // Plain text keeps markup-like characters in an album name from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText("Adding files to " + job->album);
  progress->setLabel(label);
  // The range counts files, and the value shown is job->next after each step.
  progress->setRange(0, int(files.size()));
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(0);
  // The dialog is not closed or reset automatically when it reaches its maximum; end alone hides
  // and deletes it.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  // Parenting the timer to the dialog deletes it together with the dialog.
  auto* timer = new QTimer(progress);
  auto end = [progress, timer, finish] {
    timer->stop();
    progress->hide();
    progress->deleteLater();
    finish();
  };
  // Cancel ends the add at once, and end stops the timer so no further step runs.
  connect(progress, &QProgressDialog::canceled, progress, end);
  connect(timer, &QTimer::timeout, progress, [this, job, progress, timer, end] {
    // finish is not called on this path.
    if (frame_.closing()) {  // the tables are closed: stop where the add stands
      timer->stop();
      return progress->deleteLater();
    }
    if (progress->wasCanceled()) return end();
    addStep(frame_.catalogTable(), *job, state());
    progress->setValue(int(job->next));
    if (job->done()) end();
  });
  progress->setValue(0);
  // A zero interval fires once per pass of the event loop, so one step runs per timeout.
  timer->start(0);
}

void TabOrganize::ShowAlbumPictures() {
  // Pictures of the current photo album, by path; read on a view of our own
  // so no filter is left on the catalog.
  AppState& s = state();
  dataset::View v(frame_.catalogTable());
  // The filter keeps photo rows (DA) linked to the current album, and the order makes them come
  // out by path.
  v.setOrder("RecordType;LinkName;Path");
  v.setFilter(dataset::filterText({{"RecordType", "DA"}, {"LinkName", s.CURR_PHOTOALBUM}}));
  core::SetAllPictureTypes(s.types);
  QStringList paths, captions, hints;
  for (v.first(); !v.eof(); v.next()) {
    // Rows whose extension is not a listed picture type are skipped, so paths, captions and hints
    // stay index-aligned.
    if (!core::IsListedPictureType(s.types, core::UpperFileExt(v.text("Path")))) continue;
    paths << v.text("Path");
    captions << v.text("Name") + " - " + v.text("Description");
    hints << v.text("SearchWord");
  }
  // Unreadable files still get an empty entry, so the list rows match the paths.
  albumModel_->showFiles(*loader_, paths, QSize(80, 80), browse::ThumbnailModel::WhenUnreadable::ShowEmpty);
  albumModel_->setLabels(captions, hints);
}

void TabOrganize::OrgDelBtnClick() {
  const QModelIndex item = TreeView1->currentIndex();
  if (!item.isValid()) return;
  const QChar letter = mediumLetter(item.data(kRoleMedium).toInt());
  dataset::Table& catalog = frame_.catalogTable();
  QString error;
  // A top-level row is an album header, and deleting it deletes the album. A negative result from
  // deleteAlbum signals failure.
  if (!item.parent().isValid()) {
    const QString name = item.data(kRoleKey).toString();
    if (!ui::askYesNo(this, "Do you want to Delete this Photo Album - " + name.trimmed() + " ?")) return;
    // The header's own kind decides which files go with it.
    if (deleteAlbum(catalog, headerKind(letter), name, &error) < 0) ui::warn(this, error);
    // The trees are reloaded even after a failed delete.
    frame_.LoadOrganizerTrees();
    ShowAlbumPictures();
    return;
  }
  const QString path = item.data(kRoleKey).toString();
  // The file name is the text after the last FILE_DELIM2; it is used only in the question.
  const QString file = path.mid(core::InStrRev(path, state().FILE_DELIM2));
  const QString album = item.data(kRoleSecond).toString();
  if (!ui::askYesNo(this, "Do you want to Delete this Photo - " + file + " from Photo Album " + album + " ?"))
    return;
  dataset::View v(catalog);
  if (!v.locate("ID", {item.data(kRoleId)})) return;  // only a row that was found
  if (!v.remove(&error)) {
    ui::warn(this, error);
    return;
  }
  frame_.LoadOrganizerTrees();  // a video or music file leaves the media tree too
  ShowAlbumPictures();
}

void TabOrganize::TreeView1Click() {
  AppState& s = state();
  // All four buttons are enabled before the row is checked, even when it is not found.
  for (QPushButton* b : {OrgNewBtn, OrgSavBtn, OrgAddBtn, OrgDelBtn}) b->setEnabled(true);
  frame_.setUploadButtonsShown(false);
  const QModelIndex item = TreeView1->currentIndex();
  if (!item.isValid()) return;
  // The panel is filled from the row found by its ID (never from the label).
  dataset::View v(frame_.catalogTable());
  // An ID no longer in the table leaves the panel as it was.
  if (!v.locate("ID", {item.data(kRoleId)})) return;
  const int medium = item.data(kRoleMedium).toInt();
  const QChar letter = mediumLetter(medium);
  const bool header = !item.parent().isValid();
  {
    // The blockers stop the RD*Change handlers from overwriting CURR_TYPE, which is set from the
    // row just below. Medium 0 is photos, 1 is videos and anything else is music.
    QSignalBlocker a(RDALBUM), b(RDVIDEO), c(RDMUSIC);
    (medium == 0 ? RDALBUM : medium == 1 ? RDVIDEO : RDMUSIC)->setChecked(true);
  }
  s.CURR_TYPE = header ? headerKind(letter) : fileKind(letter);
  // A header names its own album; a file row names the album it is linked to.
  s.CURR_PHOTOALBUM = header ? v.text("Name") : v.text("LinkName");
  Edit8->setText(v.text("Name"));
  Edit9->setText(v.text("Description"));
  Edit10->setText(v.text("Path"));
  Edit13->setText(v.text("SearchWord"));
  Memo2->setPlainText(v.text("Comments"));
  const int p = CMBPRIORITY->findText(v.text("Priority").trimmed());
  // A priority or group text that is not in the list leaves that combo box on its previous choice.
  if (p >= 0) CMBPRIORITY->setCurrentIndex(p);
  const int g = CMBGROUP->findText(v.text("Type").trimmed());
  if (g >= 0) CMBGROUP->setCurrentIndex(g);
  // Save, the View menu item and refreshTree all use this ID.
  selectedRowId_ = v.currentId();
  if (header) {
    ShowAlbumPictures();
    if (medium == 0) frame_.setUploadButtonsShown(true);
  }
  frame_.SetOpenDialogFilter();
}

void TabOrganize::OrgNewBtnClick() {
  AppState& s = state();
  chooseDefaultGroup(CMBGROUP);
  QString base;
  int count = 0;
  // The comma operator sets three values per branch. The counter is only read here, and it is
  // incremented on Save: WKALBCOUNT 3 gives "New Photo Album 3".
  if (RDVIDEO->isChecked()) base = "New Video List ", count = s.WKVIDCOUNT, s.CURR_TYPE = " V";
  else if (RDMUSIC->isChecked()) base = "New Music List ", count = s.WKMUSCOUNT, s.CURR_TYPE = " M";
  else base = "New Photo Album ", count = s.WKALBCOUNT, s.CURR_TYPE = " A";
  Edit8->setText(base + QString::number(count));
  Edit9->setText(Edit8->text() + " Description");
  Edit10->clear();
  Edit13->setText(Edit9->text());
  Memo2->setPlainText("Enter " + Edit8->text() + " Comments Here");
  selectedRowId_ = 0;  // a new header
  OrgSavBtn->setEnabled(true);
  Edit8->setFocus();
}

void TabOrganize::OrgSavBtnClick() {
  AppState& s = state();
  dataset::Table& catalog = frame_.catalogTable();
  if (Edit8->text().trimmed().isEmpty()) {
    ui::warn(this, "You must Enter a Photo Album Name and Description before saving.");
    Edit8->setFocus();
    return;
  }
  // Both the icon path and the name are checked against their field sizes before anything is
  // written.
  for (const auto& [field, text] : {std::pair{"Path", Edit10->text()}, {"Name", Edit8->text()}}) {
    if (!catalog.fits(field, text)) {
      ui::warn(this, pathTooLongMessage(text));
      return;
    }
  }
  frame_.setOpenEnabled(true);
  OrgAddBtn->setEnabled(true);
  const bool header = isHeaderKind(s.CURR_TYPE);
  const QChar letter = kindLetter(s.CURR_TYPE);
  dataset::View v(catalog);
  // One transaction covers the renamed file rows and the header row; it is committed together with
  // the post.
  auto bulk = catalog.bulk();
  bool found = false;
  if (header) {
    // The counter for the header's kind is incremented and saved on every header save, edits
    // included.
    int& counter = letter == 'V' ? s.WKVIDCOUNT : letter == 'M' ? s.WKMUSCOUNT : s.WKALBCOUNT;
    ++counter;
    frame_.saveCounters();
    // A header with the same type and name is edited in place rather than duplicated.
    if (v.locate("RecordType;Name", {s.CURR_TYPE, Edit8->text()})) {
      if (v.currentId() != selectedRowId_) ui::warn(this, "Nmae already used.");
      found = true;
    } else if (selectedRowId_ != 0 && v.locate("ID", {selectedRowId_})) {
      // A renamed album keeps its files: they follow the new name.
      const QString old = v.text("Name");
      dataset::View files(catalog);
      files.setFilter(dataset::filterText({{"RecordType", fileKind(letter)}, {"LinkName", old}}));
      // Each post moves a row out of the filter, so the loop restarts at the first row and ends
      // when none are left.
      for (files.first(); files.recordCount() > 0 && !files.eof();) {
        files.edit();
        files.setValue("LinkName", Edit8->text());
        if (!files.post()) break;  // the row left the filter; the next is first again
        files.first();
      }
      found = true;
    }
  } else {
    found = selectedRowId_ != 0 && v.locate("ID", {selectedRowId_});  // a file row: by its ID
  }
  if (found) {
    v.edit();
  } else {
    // A new row is linked to the current album.
    v.append();
    v.setValue("RecordType", s.CURR_TYPE);
    v.setValue("LinkName", s.CURR_PHOTOALBUM);
  }
  // With no priority chosen, the entry at index 5 is used.
  if (CMBPRIORITY->currentIndex() < 0) CMBPRIORITY->setCurrentIndex(5);
  chooseDefaultGroup(CMBGROUP);
  v.setValue("Name", Edit8->text());
  v.setValue("Description", Edit9->text());
  v.setValue("Path", Edit10->text());
  v.setValue("Priority", CMBPRIORITY->currentText());
  v.setValue("Type", CMBGROUP->currentText());
  v.setValue("SearchWord", Edit13->text());
  v.setValue("Comments", Memo2->toPlainText());
  v.setValue("LastUpdated", FlopDate(ui::clock().now()));
  QString error;
  // A failed post or commit cancels the row. The counter saved above stays incremented.
  if (!v.post(&error) || !bulk.commit(&error)) {
    v.cancel();
    ui::warn(this, error);
    return;
  }
  // The new or edited row becomes the selected one, so refreshTree keeps it selected.
  selectedRowId_ = v.currentId();
  if (header) s.CURR_PHOTOALBUM = Edit8->text();
  frame_.LoadOrganizerTrees();
  frame_.FillAlbumLists();
}

void TabOrganize::mnuDelAllClick() {
  if (!frame_.askMessageWindow("Do You Want to Delete All Favorite Records ?")) {
    // Declining clears CANCEL_FLG.
    state().CANCEL_FLG = false;
    return;
  }
  QString error;
  // removeAll empties the whole catalog table, not only the current album.
  if (!frame_.catalogTable().removeAll(&error)) ui::warn(this, error);
  frame_.LoadOrganizerTrees();
  ShowAlbumPictures();
}

void TabOrganize::RDALBUMChange() { state().CURR_TYPE = "DA"; }
void TabOrganize::RDVIDEOChange() { state().CURR_TYPE = "DV"; }
void TabOrganize::RDMUSICChange() { state().CURR_TYPE = "DM"; }

void TabOrganize::openInEditor(const QString& path) {
  // Pending edits are checked before HLDPATH takes the current path.
  frame_.ChkSaveEdits();
  state().HLDPATH = state().CURRENT_PATH;
  frame_.showPictureInEditor(path);
}

void TabOrganize::TreeView1DblClick() {
  AppState& s = state();
  const QModelIndex item = TreeView1->currentIndex();
  if (!item.isValid()) return;
  frame_.setUploadButtonsShown(false);
  const int medium = item.data(kRoleMedium).toInt();
  if (!item.parent().isValid()) {
    s.CURR_PHOTOALBUM = item.data(kRoleKey).toString();
    ShowAlbumPictures();
    if (medium == 0) frame_.setUploadButtonsShown(true);
    return;
  }
  // The file's row, by its ID: the path in the row is the one opened.
  dataset::View v(frame_.catalogTable());
  if (!v.locate("ID", {item.data(kRoleId)})) return;
  const QString path = v.text("Path");
  // Video and music rows are played only when their path is an existing file. Photos open in the
  // editor, where HLDPATH is set only if it is empty.
  if (medium != 0) {
    s.CURRENT_PATH = path;
    if (QFileInfo(path).isFile()) frame_.PlayFile(path);
    return;
  }
  frame_.ChkSaveEdits();
  if (s.HLDPATH.isEmpty()) s.HLDPATH = s.CURRENT_PATH;
  frame_.showPictureInEditor(path);
}

void TabOrganize::ListBox5DblClick() {
  const QModelIndex at = ListBox5->currentIndex();
  if (!at.isValid()) return;
  const QString path = albumModel_->keyAt(at.row());
  dataset::View v(frame_.catalogTable());
  // Only a photo row (DA) with this path is opened.
  if (!v.locate("RecordType;Path", {"DA", path})) return;
  openInEditor(path);
}

void TabOrganize::mnuViewClick() {
  dataset::View v(frame_.catalogTable());
  // Nothing happens when no row has been selected yet.
  if (selectedRowId_ <= 0 || !v.locate("ID", {selectedRowId_})) return;
  openInEditor(v.text("Path"));
}

void TabOrganize::mnuEditClick() { Edit9->setFocus(); }

void TabOrganize::sortCatalog(const QString& order) {
  // Sets the order later readers of the catalog's own cursor see; the trees
  // and the album list keep their order until they are rebuilt.
  frame_.catalogTable().view().setOrder(order);
}

void TabOrganize::Edit10DblClick() {
  ui::FileRequest r;
  r.caption = "Select Icon";
  // The dialog starts in the folder of the current icon path.
  r.directory = QFileInfo(Edit10->text()).absolutePath();
  r.filters = core::ToQtNameFilters(core::kPictureFilter);
  r.selectedFilter = 1;
  const ui::FileChoice c = ui::dialogs().openFiles(this, r, false);
  // Only the first chosen path is used.
  if (c.accepted()) Edit10->setText(c.paths.first());
}

bool TabOrganize::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // The double-click is consumed so the line edit does not also handle it.
  if (watched == Edit10 && type == QEvent::MouseButtonDblClick) {
    Edit10DblClick();
    return true;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return Tab::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool open = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == TreeView1) {
    // Delete and Return are consumed; other keys still reach the tree.
    if (type == QEvent::KeyPress && key == Qt::Key_Delete) {
      OrgDelBtnClick();
      return true;
    }
    if (type == QEvent::KeyPress && open) {
      TreeView1DblClick();
      return true;
    }
    // Moving through the tree with the keys shows each item like a click.
    static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    // This acts on key release, after the view has already moved its current index on the key
    // press.
    if (type == QEvent::KeyRelease && std::find(std::begin(moves), std::end(moves), key) != std::end(moves))
      TreeView1Click();
    return false;
  }
  if (watched == ListBox5 && type == QEvent::KeyPress && open) {
    ListBox5DblClick();
    return true;
  }
  return Tab::eventFilter(watched, event);
}

}  // namespace lv::catalog
