/*
 * Builds the folder panel and keeps its views, the global state and the folder history in step. A
 * QFileSystemModel tree shows folders only, while a FolderListModel feeds two views held in a
 * stack, a list and a details tree that share one selection model. navigate is the single way to
 * change folder: it updates the list, tree, folder combo and history lists and sets the
 * stale-thumbnail flag before emitting folderChanged. The filter combo and buttons set name
 * filters on the list model from the file-type rows and record the row and pattern in MainState. A
 * click either hands the file to the frame while an add mode is on, or records it as the current
 * selection.
 */
#include "classic/shell/folder_browser.h"

#include "classic/shell/folder_list_model.h"
#include "classic/shell/list_boxes.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace lv::classic {
namespace {

using ui::named;

// Folder and file icons from the style: no per-file type look-ups, so large
// folders list quickly.
class PlainIcons final : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override {
    // Drives and folders get the style's folder icon; everything else gets the file icon.
    return QApplication::style()->standardIcon(type == Folder || type == Drive
                                                   ? QStyle::SP_DirIcon
                                                   : QStyle::SP_FileIcon);
  }
  QIcon icon(const QFileInfo& info) const override {
    // Only isDir is checked, so no file type or content is read for each entry.
    return icon(info.isDir() ? Folder : File);
  }
};

PlainIcons& plainIcons() {
  // A single provider serves the whole program; the models keep a pointer to it, so it must
  // outlive them, which a function-local static does.
  static PlainIcons icons;
  return icons;
}

}  // namespace

FolderBrowser::FolderBrowser(ClassicFrame& frame, MainState& state, QWidget* parent)
    : QWidget(parent), frame_(frame), state_(state) {
  setObjectName("FolderPanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);

  ShellComboBox1 = named(new QComboBox(this), "ShellComboBox1");
  ShellComboBox1->setEditable(true);
  ShellComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ShellComboBox1->setToolTip("Folder");
  layout->addWidget(ShellComboBox1);

  treeModel_ = new QFileSystemModel(this);
  treeModel_->setIconProvider(&plainIcons());
  // Folders only, drives included; files are listed by the list model, not by the tree.
  treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // Watching from "/" lets the tree reach any folder that navigate selects.
  treeModel_->setRootPath("/");
  ShellTreeView1 = named(new QTreeView(this), "ShellTreeView1");
  ShellTreeView1->setModel(treeModel_);
  // Only the name column stays visible.
  for (int c = 1; c < treeModel_->columnCount(); ++c) ShellTreeView1->hideColumn(c);
  ShellTreeView1->setHeaderHidden(true);
  ShellTreeView1->setUniformRowHeights(true);
  layout->addWidget(ShellTreeView1, 2);

  listModel_ = new FolderListModel(this);
  listModel_->setIcons(plainIcons().icon(QAbstractFileIconProvider::Folder),
                       plainIcons().icon(QAbstractFileIconProvider::File));
  listStack_ = new QStackedWidget(this);
  ShellListView1 = named(new QListView(listStack_), "ShellListView1");
  ShellListView1->setModel(listModel_);
  // Batched layout places 500 items at a time, so a large folder does not block the window while
  // it is laid out.
  ShellListView1->setLayoutMode(QListView::Batched);
  ShellListView1->setBatchSize(500);
  ShellListView1->setUniformItemSizes(true);
  ShellListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ShellDetailsView1 = named(new QTreeView(listStack_), "ShellDetailsView1");
  ShellDetailsView1->setModel(listModel_);
  // Both views share the list view's selection model, so a selection made in one is kept when
  // setViewStyle switches to the other.
  ShellDetailsView1->setSelectionModel(ShellListView1->selectionModel());
  ShellDetailsView1->setRootIsDecorated(false);
  ShellDetailsView1->setItemsExpandable(false);
  ShellDetailsView1->setUniformRowHeights(true);
  ShellDetailsView1->setSortingEnabled(true);
  // The details view starts sorted by name, and clicking a header asks the list model to sort by
  // that column.
  ShellDetailsView1->sortByColumn(0, Qt::AscendingOrder);
  ShellDetailsView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ShellDetailsView1->header()->resizeSection(0, 220);
  listStack_->addWidget(ShellListView1);
  listStack_->addWidget(ShellDetailsView1);
  layout->addWidget(listStack_, 3);

  CMBFILTER = named(new QComboBox(this), "CMBFILTER");
  CMBFILTER->setEditable(true);
  CMBFILTER->setInsertPolicy(QComboBox::NoInsert);
  CMBFILTER->setToolTip("File types shown in the list; type a pattern and press Enter");
  const ClassicFileTypes& t = frame_.fileTypes();
  // The combo rows follow the filter-table order, so a combo index is a filter row number, which
  // CMBFILTERChange relies on.
  for (int row = 0; row < kFilterRows; ++row) CMBFILTER->addItem(t.FILELABEL_ARR[row]);
  // Long labels and paths must not widen the panel.
  for (QComboBox* c : {ShellComboBox1, CMBFILTER}) {
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(16);
  }
  layout->addWidget(CMBFILTER);

  auto* buttons = new QGridLayout;
  buttons->setSpacing(2);
  FPictBtn = filterButton("FPictBtn", "Pictures", "Show All Picture Files", FilterButton::Pictures);
  FVideoBtn = filterButton("FVideoBtn", "Video", "Show Audio-Video Files", FilterButton::Video);
  FMusicBtn = filterButton("FMusicBtn", "Music", "Show Music Files", FilterButton::Music);
  FSoundBtn = filterButton("FSoundBtn", "Sound", "Show Wave Files", FilterButton::Sound);
  FTextBtn = filterButton("FTextBtn", "Text", "Show Text Files", FilterButton::Text);
  FZipBtn = filterButton("FZipBtn", "Zip", "Show Zip/Cab Files", FilterButton::Zip);
  FAllBtn = filterButton("FAllBtn", "All", "Show All Files", FilterButton::All);
  FldrBtn = named(new QToolButton(this), "FldrBtn");
  FldrBtn->setText("Next Folder");
  FldrBtn->setToolTip("Go to Next Folder/Filter on the List");
  ScrollBtn = named(new QToolButton(this), "ScrollBtn");
  ScrollBtn->setText("Scroll Back");
  ScrollBtn->setToolTip("Scroll Back Folder");
  const QList<QToolButton*> all = {FPictBtn, FVideoBtn, FMusicBtn, FSoundBtn, FTextBtn,
                                   FZipBtn,  FAllBtn,   FldrBtn,   ScrollBtn};
  // Nine buttons in a three-column grid: index i goes to row i / 3 and column i % 3, so FAllBtn
  // (index 6) lands at row 2, column 0.
  for (int i = 0; i < all.size(); ++i) {
    // The classicButton property is what the colour scheme's style sheet selects to paint these
    // buttons.
    all[i]->setProperty("classicButton", true);
    all[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(all[i], i / 3, i % 3);
  }
  layout->addLayout(buttons);

  ListBox2 = named(new QListWidget(this), "ListBox2");
  ListBox3 = named(new QListWidget(this), "ListBox3");
  ListBox4 = named(new QListWidget(this), "ListBox4");
  // These three lists are never shown: ListBox2 holds the quick folder lines, and ListBox3 and
  // ListBox4 hold the history lists filled by showHistories.
  for (QListWidget* l : {ListBox2, ListBox3, ListBox4}) l->hide();

  // activated fires only on a user's choice, not on setCurrentIndex, so CMBFILTERChange setting
  // the index itself does not trigger itself again.
  connect(CMBFILTER, qOverload<int>(&QComboBox::activated), this,
          &FolderBrowser::CMBFILTERChange);
  // Pressing Enter on typed text applies it as a pattern instead of a row.
  connect(CMBFILTER->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { CMBFILTERPattern(CMBFILTER->currentText()); });
  connect(ShellComboBox1->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { navigate(ShellComboBox1->currentText()); });
  connect(ShellComboBox1, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { navigate(ShellComboBox1->itemText(i)); });
  connect(ShellTreeView1, &QTreeView::clicked, this,
          [this](const QModelIndex& i) { navigate(treeModel_->filePath(i)); });
  connect(FldrBtn, &QToolButton::clicked, this, &FolderBrowser::FldrBtnClick);
  connect(ScrollBtn, &QToolButton::clicked, this, &FolderBrowser::ScrollBtnClick);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(ShellListView1),
                               static_cast<QAbstractItemView*>(ShellDetailsView1)}) {
    connect(v, &QAbstractItemView::clicked, this, &FolderBrowser::onSelected);
    connect(v, &QAbstractItemView::doubleClicked, this, &FolderBrowser::onDoubleClicked);
    // The event filter sees key presses in both views, so Escape can cancel a search from either
    // one.
    v->installEventFilter(this);
  }
  // currentChanged also covers keyboard moves, which the clicked signal does not.
  connect(ShellListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
  // The tree reads its folders on a thread: show the current one again as
  // the folders on its way arrive.
  connect(treeModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (folder_.startsWith(path)) showInTree();
  });
  connect(listModel_, &FolderListModel::folderLoaded, this, &FolderBrowser::listLoaded);
  setViewStyle(ViewStyle::List);
}

FolderBrowser::~FolderBrowser() = default;

QToolButton* FolderBrowser::filterButton(const char* name, const QString& text,
                                         const QString& hint, FilterButton which) {
  auto* b = named(new QToolButton(this), name);
  b->setText(text);
  b->setToolTip(hint);
  // Each button captures its enum value and goes through SelectFilter, so the slide-show add mode
  // is paused around the change.
  connect(b, &QToolButton::clicked, this, [this, which] { SelectFilter(FilterButtonRow(which)); });
  return b;
}

bool FolderBrowser::navigate(const QString& folder, bool fromBackForward) {
  const QFileInfo info(folder);
  // Empty text, or anything that is not an existing folder, returns false and changes nothing.
  if (folder.isEmpty() || !info.isDir()) return false;
  // Example: "/home/lv/../lv/" becomes "/home/lv", so each folder has one spelling in the combo
  // and the history.
  const QString target = QDir::cleanPath(info.absoluteFilePath());
  // The list model is asked first; if it refuses, folder_ and every view stay on the old folder.
  if (!listModel_->setFolder(target)) return false;
  folder_ = target;
  showInTree();
  // Each folder is added to the combo only once, at the top; later visits only select it.
  if (ShellComboBox1->findText(folder_) < 0) ShellComboBox1->insertItem(0, folder_);
  ShellComboBox1->setCurrentIndex(ShellComboBox1->findText(folder_));
  // Thumbnails are marked stale on every change of folder, filter or current item.
  frame_.globals().ThumbsStale = true;
  // fromBackForward tells the history that this visit came from FolderBack or FolderForward.
  history_.visited(folder_, fromBackForward);
  showHistories();
  emit folderChanged(folder_);
  return true;
}

QString FolderBrowser::folder() const { return folder_; }

void FolderBrowser::applyNameFilters(const QStringList& filters) {
  listModel_->setNameFilters(filters);
}

QStringList FolderBrowser::nameFilters() const { return listModel_->nameFilters(); }

void FolderBrowser::CMBFILTERChange(int row) {
  // Rows out of range are ignored.
  if (row < 0 || row >= kFilterRows) return;
  CMBFILTER->setCurrentIndex(row);
  const ClassicFileTypes& t = frame_.fileTypes();
  applyNameFilters(FilterNameFilters(t, row));
  frame_.globals().ThumbsStale = true;
  // Both the row and its stored pattern are remembered; for row 33 the stored pattern is empty
  // even though filters were built for it.
  state_.Window.FilterIndex = row;
  state_.FilterPattern = t.FILEFILTR_ARR[row];
}

void FolderBrowser::CMBFILTERPattern(const QString& text) {
  const QStringList filters = PatternNameFilters(text);
  // A pattern that yields no filters is ignored, so the list keeps its previous filters.
  if (filters.isEmpty()) return;
  applyNameFilters(filters);
  frame_.globals().ThumbsStale = true;
  state_.FilterPattern = text.trimmed();
  // FilterIndex -1 records that the filter came from typed text rather than a row.
  state_.Window.FilterIndex = -1;
}

void FolderBrowser::SelectFilter(int row) {
  TGlobals& g = frame_.globals();
  const bool adding = g.SlideShowAddMode;
  g.SlideShowAddMode = false;  // the list's selection changes meanwhile
  CMBFILTERChange(row);
  // The earlier add mode is restored afterwards, whether it was on or off.
  g.SlideShowAddMode = adding;
}

void FolderBrowser::FldrBtnClick() {
  // An empty quick list only shows a message.
  if (ListBox2->count() == 0) {
    ui::dialogs().message(frame_.frameWindow(), ui::Severity::Information, "Lumi Vault",
                          "Folder List Empty - Use Set Folder List on the Utilities Menu.",
                          {ui::Button::Ok});
    return;
  }
  // With no current line, the first line is used.
  if (ListBox2->currentRow() < 0) ListBox2->setCurrentRow(0);
  const int at = ListBox2->currentRow();
  const QuickFolder q = ParseQuickFolder(ListBox2->item(at)->text());
  // The line's row is applied only when it is a valid filter row; its folder is visited either
  // way, and navigate ignores a folder that does not exist.
  if (q.row >= 0 && q.row < kFilterRows) CMBFILTERChange(q.row);
  navigate(q.folder);
  // The line that NextQuickIndex gives after this one becomes current for the next click.
  ListBox2->setCurrentRow(NextQuickIndex(at, ListBox2->count()));
}

void FolderBrowser::ScrollBtnClick() {
  // showHistories runs even when there is nothing to scroll back to.
  if (const auto f = history_.scrollBack()) navigate(*f);
  showHistories();
}

void FolderBrowser::FolderBack() {
  // Passes true so the history knows this visit came from moving back.
  if (const auto f = history_.back()) navigate(*f, true);
}

void FolderBrowser::FolderForward() {
  if (const auto f = history_.forward()) navigate(*f, true);
}

void FolderBrowser::UpFolder() {
  QDir dir(folder_);
  // cdUp fails at the top of the disk, and then nothing happens.
  if (dir.cdUp()) navigate(dir.absolutePath());
}

void FolderBrowser::setViewStyle(ViewStyle style) {
  style_ = style;
  // Details only switches the stack; the list view's settings are left as they were.
  if (style == ViewStyle::Details) {
    listStack_->setCurrentWidget(ShellDetailsView1);
    return;
  }
  listStack_->setCurrentWidget(ShellListView1);
  // Every other style wraps its items and lays them out again on resize.
  ShellListView1->setWrapping(true);
  ShellListView1->setResizeMode(QListView::Adjust);
  switch (style) {
    case ViewStyle::LargeIcons:
      ShellListView1->setViewMode(QListView::IconMode);
      ShellListView1->setIconSize(QSize(48, 48));
      ShellListView1->setGridSize(QSize(96, 80));
      ShellListView1->setMovement(QListView::Static);
      break;
    case ViewStyle::SmallIcons:
      ShellListView1->setViewMode(QListView::ListMode);
      ShellListView1->setFlow(QListView::LeftToRight);
      ShellListView1->setIconSize(QSize(16, 16));
      ShellListView1->setGridSize(QSize(180, 20));
      break;
    // Details never reaches this switch because of the return above; it is listed beside List so
    // that every value is handled.
    case ViewStyle::List:
    case ViewStyle::Details:
      ShellListView1->setViewMode(QListView::ListMode);
      ShellListView1->setFlow(QListView::TopToBottom);
      ShellListView1->setIconSize(QSize(16, 16));
      ShellListView1->setGridSize(QSize(200, 20));
      break;
  }
}

void FolderBrowser::setGridLines(bool on) {
  ShellDetailsView1->setAlternatingRowColors(on);
  // Grid lines are drawn as item borders by a style sheet on the details view; turning them off
  // clears that sheet.
  ShellDetailsView1->setStyleSheet(on ? "QTreeView::item { border-bottom: 1px solid #a0a0a0; "
                                        "border-right: 1px solid #a0a0a0; }"
                                      : QString());
}

QAbstractItemView* FolderBrowser::listView() const {
  // The view currently shown in the stack.
  return style_ == ViewStyle::Details ? static_cast<QAbstractItemView*>(ShellDetailsView1)
                                      : ShellListView1;
}

int FolderBrowser::listedCount() const {
  return listModel_->rowCount();
}

void FolderBrowser::setQuickFolders(const QStringList& lines) {
  ListBox2->clear();
  ListBox2->addItems(lines);
}

QStringList FolderBrowser::quickFolders() const { return itemTexts(ListBox2); }

void FolderBrowser::showInTree() {
  const QModelIndex inTree = treeModel_->index(folder_);
  // Every ancestor is expanded so the folder's row can be shown; as the tree's thread loads more
  // folders, the directoryLoaded connection repeats this.
  for (QModelIndex up = inTree.parent(); up.isValid(); up = up.parent())
    ShellTreeView1->setExpanded(up, true);
  ShellTreeView1->setCurrentIndex(inTree);
  ShellTreeView1->scrollTo(inTree);
}

void FolderBrowser::showHistories() {
  // ListBox3 gets the distinct folders and ListBox4 the full history, each with its own selected
  // line.
  showList(ListBox3, history_.distinct(), history_.distinctSelection());
  showList(ListBox4, history_.history(), history_.historySelection());
}

void FolderBrowser::record(const QModelIndex& index) {
  const QFileInfo info = listModel_->fileInfo(index);
  // The selection is kept as folder, name and row in MainState, and as the full path in
  // CurrentFile.
  state_.SelectedFolder = info.absolutePath();
  state_.SelectedName = info.fileName();
  state_.SelectedIndex = index.row();
  frame_.globals().CurrentFile = info.absoluteFilePath();
}

void FolderBrowser::onSelected(const QModelIndex& index) {
  if (!index.isValid()) return;
  TGlobals& g = frame_.globals();
  // While any add mode is on, a click adds the file through the frame instead of selecting it.
  if (g.OrganizerAddMode || g.DistributeAddMode || g.SlideShowAddMode) {
    const QString path = listModel_->filePath(index);
    // The same file clicked twice in a row is added only once; clicking another file in between
    // allows it again.
    if (path != g.LastAddedFile) {
      g.LastAddedFile = path;
      frame_.AddFromShell(path);
    }
    return;
  }
  record(index);
}

void FolderBrowser::onCurrentChanged(const QModelIndex& index) {
  if (!index.isValid()) return;
  record(index);
  // Keyboard moves reach record only through this slot.
  frame_.globals().ThumbsStale = true;
}

void FolderBrowser::onDoubleClicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QFileInfo info = listModel_->fileInfo(index);
  // Double-clicking a folder enters it; anything else is handed to the frame to open.
  if (info.isDir()) {
    navigate(info.absoluteFilePath());
    return;
  }
  frame_.OpenFile(info.absoluteFilePath());
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    TGlobals& g = frame_.globals();
    // Escape only sets CancelRequest while a search runs; the key still reaches the view, because
    // the base implementation's result is returned.
    if (g.SearchRunning) g.CancelRequest = true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lv::classic
