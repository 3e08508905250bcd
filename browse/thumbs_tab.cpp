#include "browse/thumbs_tab.h"

#include "browse/folder_listing.h"
#include "browse/thumbnail_loader.h"
#include "browse/thumbnail_model.h"
#include "platform/dataset/table.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace lv::browse {

using core::AppState;
using core::ToolAction;
using ui::named;

namespace {

// Every entry takes its whole cell, whatever the size of its picture, so a
// caption is never cut under a tall picture (the list takes one size for all).
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* view = qobject_cast<const QListView*>(parent());
    if (view && view->gridSize().isValid()) return view->gridSize() - QSize(4, 4);
    return QStyledItemDelegate::sizeHint(option, index);
  }
};

}  // namespace

TabThumbs::TabThumbs(core::Frame& frame, QWidget* parent)
    : Tab(frame, "TabThumbs", parent), loader_(std::make_unique<ThumbnailLoader>()) {
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  CMBFILTER = named(new QComboBox(this), "CMBFILTER");
  CMBFILTER->setToolTip("Select Filter to display Photos");
  CMBFAVORITES = named(new QComboBox(this), "CMBFAVORITES");
  CMBSLSTHM = named(new QComboBox(this), "CMBSLSTHM");
  row->addWidget(CMBFILTER, 2);
  row->addWidget(CMBFAVORITES, 1);
  row->addWidget(CMBSLSTHM, 1);
  v->addLayout(row);
  ListBox7 = named(new QListView(this), "ListBox7");
  ListBox7->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox7->setViewMode(QListView::IconMode);
  ListBox7->setResizeMode(QListView::Adjust);
  ListBox7->setMovement(QListView::Static);
  ListBox7->setUniformItemSizes(true);
  ListBox7->setItemDelegate(new CellDelegate(ListBox7));
  v->addWidget(ListBox7, 1);
  model_ = new ThumbnailModel(this);
  ListBox7->setModel(model_);
  connect(CMBFILTER, &QComboBox::currentIndexChanged, this, &TabThumbs::CMBFILTERChange);
  connect(CMBFAVORITES, &QComboBox::currentIndexChanged, this, &TabThumbs::CMBFAVORITESChange);
  connect(CMBSLSTHM, &QComboBox::currentIndexChanged, this, &TabThumbs::CMBSLSTHMChange);
  connect(ListBox7, &QListView::doubleClicked, this, &TabThumbs::ListBox7DblClick);
  ListBox7->viewport()->installEventFilter(this);
  // The pictures on screen are made first: after a new listing is laid out,
  // and whenever the list scrolls.
  connect(model_, &QAbstractItemModel::modelReset, this,
          [this] { QTimer::singleShot(0, this, &TabThumbs::reportVisibleRows); });
  connect(ListBox7->verticalScrollBar(), &QScrollBar::valueChanged, this, &TabThumbs::reportVisibleRows);
}

TabThumbs::~TabThumbs() = default;

void TabThumbs::FillFilterList() {
  QSignalBlocker guard(CMBFILTER);  // SKIP_FLG is set as well; nothing reacts meanwhile
  CMBFILTER->clear();
  CMBFILTER->addItems(core::FilterLabels(state().types));
  CMBFILTER->setCurrentIndex(core::TOTAL_FILTERS);
}

void TabThumbs::setAlbumNames(const QStringList& names) {
  QSignalBlocker guard(CMBFAVORITES);
  CMBFAVORITES->clear();
  CMBFAVORITES->addItems(names);
}

void TabThumbs::setSlideShowNames(const QStringList& names) {
  QSignalBlocker guard(CMBSLSTHM);
  CMBSLSTHM->clear();
  CMBSLSTHM->addItems(names);
}

namespace {

QStringList entries(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

QStringList TabThumbs::albumEntries() const { return entries(CMBFAVORITES); }
QStringList TabThumbs::slideShowEntries() const { return entries(CMBSLSTHM); }

void TabThumbs::ShowFolderThumbNails() {
  AppState& s = state();
  s.TOTLTHMBDSP = 1;
  ui::BusyCursor busy;
  if (!QFileInfo(s.SETFOLDER).isDir()) {
    s.SETFOLDER = s.ROOTPATH + s.FILE_DELIM + "Pictures";
    return;
  }
  const QStringList files = listPictureFiles(s.SETFOLDER, s.types);
  if (files.isEmpty()) return;
  model_->showFiles(*loader_, files, QSize(85, 85), ThumbnailModel::WhenUnreadable::Remove);
  s.TOTLTHMBDSP += int(files.size());
  frame_.setSaveEnabled(true);
  s.CURRENT_THUMBS = s.SETFOLDER;
  frame_.setStatusText(s.CURRENT_THUMBS);
}

void TabThumbs::CMBFILTERChange() {
  if (state().SKIP_FLG || CMBFILTER->currentIndex() < 0) return;
  ui::BusyCursor busy;
  core::SetFilterPictureTypes(state().types, CMBFILTER->currentIndex());
  ShowFolderThumbNails();
}

void TabThumbs::CMBFAVORITESChange() {
  AppState& s = state();
  if (s.SKIP_FLG || CMBFAVORITES->currentIndex() < 0) return;
  s.CURRENT_THUMBS = CMBFAVORITES->currentText();
  dataset::View v(frame_.catalogTable());
  v.setOrder("RecordType;LinkName;Path");
  v.setFilter(dataset::filterText({{"RecordType", "DA"}, {"LinkName", s.CURRENT_THUMBS}}));
  QStringList paths;
  for (v.first(); !v.eof(); v.next()) paths << v.text("Path");
  model_->showFiles(*loader_, paths, QSize(75, 75), ThumbnailModel::WhenUnreadable::ShowEmpty);
  frame_.setStatusText(s.CURRENT_THUMBS);
}

void TabThumbs::CMBSLSTHMChange() {
  if (state().SKIP_FLG || CMBSLSTHM->currentIndex() < 0) return;
  dataset::View v(frame_.slideShowTable());
  v.setOrder("Name");
  v.setFilter(dataset::filterText({{"Name", CMBSLSTHM->currentText()}}));
  QStringList paths;
  for (v.first(); !v.eof(); v.next()) paths << v.text("Path");
  model_->showFiles(*loader_, paths, QSize(75, 75), ThumbnailModel::WhenUnreadable::ShowEmpty);
}

void TabThumbs::ListBox7DblClick() {
  AppState& s = state();
  const QModelIndex at = ListBox7->currentIndex();
  if (!at.isValid()) return;
  frame_.ChkSaveEdits();
  const QString key = model_->keyAt(at.row());
  if (QFileInfo(key).isFile()) {
    if (frame_.showPictureInEditor(key)) s.HLDPATH = s.CURRENT_PATH;
    return;
  }
  // A picture added by name only (received or taken by the camera).
  frame_.showImageInEditor(at.data(Qt::DecorationRole).value<QImage>(),
                           s.SAVETOTRAN_FOLDER + QFileInfo(key).fileName());
}

void TabThumbs::AddThumbNailBitmap(const QImage& picture, const QString& name) {
  model_->addPicture(QFileInfo(name).fileName(), QFileInfo(name).fileName(), picture);
  ++state().TOTLTHMBDSP;
}

// ---------------------------------------------------------------- tool bar

bool TabThumbs::takes(ToolAction action) const {
  return action == ToolAction::Open || action == ToolAction::Save || action == ToolAction::Delete;
}

void TabThumbs::run(ToolAction action) {
  if (action == ToolAction::Save) {
    saveSelectedThumbnail();
  } else if (action == ToolAction::Delete) {
    // Takes the entry off the list; the file itself stays where it is.
    const QModelIndex at = ListBox7->currentIndex();
    if (at.isValid()) model_->removeRows(at.row(), 1);
  }
}

void TabThumbs::openFiles(const QStringList& paths) {
  // The folder of the chosen file is shown.
  AppState& s = state();
  const QString& first = paths.first();
  const int cut = core::InStrRev(first, s.FILE_DELIM2);
  s.SETFOLDER = cut < 0 ? first : first.left(cut - 1);
  frame_.setCaptionSuffix(s.SETFOLDER);
  ShowFolderThumbNails();
}

void TabThumbs::saveSelectedThumbnail() {
  const QModelIndex at = ListBox7->currentIndex();
  if (!at.isValid()) return;
  const QString key = model_->keyAt(at.row());
  ui::FileRequest r;
  r.caption = "Save Photo in ThumbNail to Folder";
  r.proposedName = key;
  r.filters = core::ToQtNameFilters(state().WKFILTER);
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

// ---------------------------------------------------------------- layout

void TabThumbs::setColumnCount(int columns) {
  columns_ = std::max(1, columns);
  applyColumns();
}

bool TabThumbs::eventFilter(QObject* watched, QEvent* event) {
  // The cells follow the list's own width, also when it changes while the
  // tab is hidden or first shown.
  if (watched == ListBox7->viewport() && event->type() == QEvent::Resize) {
    applyColumns();
    reportVisibleRows();
  }
  return Tab::eventFilter(watched, event);
}

void TabThumbs::applyColumns() {
  // Cells wide enough that exactly `columns_` fit across the list.
  const int cell = std::max(40, (ListBox7->viewport()->width() - 4) / columns_);
  ListBox7->setGridSize(QSize(cell, cell + 20));
  ListBox7->setIconSize(QSize(cell - 16, cell - 16));
}

void TabThumbs::reportVisibleRows() {
  // The first row on screen is the one under the first cell's middle (the
  // second line's when the first is scrolled nearly out); the last is as many
  // lines on as fit, plus one partly shown.
  const QSize grid = ListBox7->gridSize();
  if (!grid.isValid() || model_->rowCount() == 0) return;
  QModelIndex first = ListBox7->indexAt(QPoint(grid.width() / 2, grid.height() / 2));
  if (!first.isValid()) first = ListBox7->indexAt(QPoint(grid.width() / 2, grid.height() * 3 / 2));
  const int top = first.isValid() ? first.row() : 0;
  const int lines = ListBox7->viewport()->height() / grid.height() + 2;
  model_->setVisibleRows(top, top + lines * columns_ - 1);
}

}  // namespace lv::browse
