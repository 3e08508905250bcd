/*
 * Builds the quick-folder list from three sources: a directory tree that picks the folder, a file
 * list beside it previewing that folder under the chosen filter, and a filter selector whose row
 * is part of each line. Each show reloads the selector labels, the existing list, the name filters
 * and the tree position from the frame. Add, Delete, Clear, Up and Down only edit ListBox1. OK
 * writes its lines to "FldrList.Ini" and hands the same lines to the frame, while Cancel leaves
 * the frame untouched.
 */
#include "classic/shell/set_folder_dialog.h"

#include "classic/shell/classic_path.h"
#include "classic/shell/list_boxes.h"
#include "classic/shell/navigation.h"
#include "classic/shell/open_route.h"
#include "classic/shell/settings_files.h"
#include "classic/shell/text_lines.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

TSetFolder1::TSetFolder1(ClassicFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame) {
  setObjectName("TSetFolder1");
  setWindowTitle("Select List of Folders for Quick Viewing");
  setModal(true);
  auto* layout = new QGridLayout(this);
  treeModel_ = new QFileSystemModel(this);
  // The tree shows directories only, without "." and "..".
  treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  treeModel_->setRootPath("/");
  ShellTreeView1 = named(new QTreeView(this), "ShellTreeView1");
  ShellTreeView1->setModel(treeModel_);
  // Only the name column stays, since the other file system columns carry no meaning for folders.
  for (int c = 1; c < treeModel_->columnCount(); ++c) ShellTreeView1->hideColumn(c);
  ShellTreeView1->setHeaderHidden(true);
  listModel_ = new QFileSystemModel(this);
  listModel_->setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  // Files not matching the filter are hidden rather than shown greyed.
  listModel_->setNameFilterDisables(false);
  ShellListView1 = named(new QListView(this), "ShellListView1");
  ShellListView1->setModel(listModel_);
  CMBFILTER = named(new QComboBox(this), "CMBFILTER");
  ListBox1 = named(new QListWidget(this), "ListBox1");
  AddBtn = named(new QPushButton("Select Folder with Filter Settings below for Folder List", this),
                 "AddBtn");
  DeleteBtn = named(new QPushButton("Delete", this), "DeleteBtn");
  ClearBtn = named(new QPushButton("Clear all Folders in List", this), "ClearBtn");
  UpBtn = named(new QPushButton("Up", this), "UpBtn");
  DownBtn = named(new QPushButton("Down", this), "DownBtn");
  OKBtn = named(new QPushButton("OK", this), "OKBtn");
  CancelBtn = named(new QPushButton("Cancel", this), "CancelBtn");

  layout->addWidget(ShellTreeView1, 0, 0);
  layout->addWidget(ShellListView1, 0, 1);
  layout->addWidget(AddBtn, 1, 0, 1, 2);
  layout->addWidget(CMBFILTER, 2, 0, 1, 2);
  layout->addWidget(ListBox1, 3, 0, 1, 2);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : {DeleteBtn, ClearBtn, UpBtn, DownBtn}) row->addWidget(b);
  row->addStretch();
  row->addWidget(OKBtn);
  row->addWidget(CancelBtn);
  layout->addLayout(row, 4, 0, 1, 2);
  resize(720, 520);

  // Both views report focus changes to eventFilter, which records which one was used last for
  // AddBtnClick.
  ShellTreeView1->installEventFilter(this);
  ShellListView1->installEventFilter(this);
  connect(ShellTreeView1, &QTreeView::clicked, this,
          [this](const QModelIndex& i) { setTreeFolder(treeModel_->filePath(i)); });
  // activated fires only on a user choice, so the clear and refill in FormShow do not overwrite
  // the filters taken from the frame.
  connect(CMBFILTER, qOverload<int>(&QComboBox::activated), this, [this](int row) {
    listModel_->setNameFilters(FilterNameFilters(frame_.fileTypes(), row));
  });
  connect(AddBtn, &QPushButton::clicked, this, &TSetFolder1::AddBtnClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TSetFolder1::DeleteBtnClick);
  connect(ClearBtn, &QPushButton::clicked, this, &TSetFolder1::ClearBtnClick);
  connect(UpBtn, &QPushButton::clicked, this, &TSetFolder1::UpBtnClick);
  connect(DownBtn, &QPushButton::clicked, this, &TSetFolder1::DownBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TSetFolder1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetFolder1::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The list is replaced, not merged, so each opening starts from the frame's current quick folders.
void TSetFolder1::FormShow() {
  CMBFILTER->clear();
  CMBFILTER->addItems(frame_.filterLabels());
  ListBox1->clear();
  ListBox1->addItems(frame_.quickFolders());
  listModel_->setNameFilters(frame_.shellNameFilters());
  setTreeFolder(frame_.shellFolder());
}

// An empty folder is ignored. setRootPath returns the index that then becomes the list view's
// root.
void TSetFolder1::setTreeFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  const QModelIndex i = treeModel_->index(folder);
  ShellTreeView1->setCurrentIndex(i);
  ShellTreeView1->scrollTo(i);
  ShellListView1->setRootIndex(listModel_->setRootPath(folder));
}

bool TSetFolder1::eventFilter(QObject* watched, QEvent* event) {
  // Only focus-in events count: the list view sets the flag and the tree view clears it.
  if (event->type() == QEvent::FocusIn) listUsedLast_ = watched == ShellListView1;
  return QDialog::eventFilter(watched, event);
}

// The folder always comes from the tree; the list view can only block the addition.
void TSetFolder1::AddBtnClick() {
  const QString folder = treeModel_->filePath(ShellTreeView1->currentIndex());
  if (listUsedLast_) {
    // From the list only an item without extension (a folder) adds the tree's folder.
    const QModelIndex i = ShellListView1->currentIndex();
    if (i.isValid() && !ClassicExtension(listModel_->filePath(i)).isEmpty()) return;
  }
  // A folder with a line break would split into two lines in the saved file, so it is skipped.
  if (folder.isEmpty() || HasLineBreak(folder)) return;
  // With no filter selected the row is clamped to 0, while the text passed is then empty.
  const int row = std::max(CMBFILTER->currentIndex(), 0);
  ListBox1->addItem(QuickFolderLine(folder, CMBFILTER->currentText(), row));
}

// With no current item this deletes a null pointer, which does nothing.
void TSetFolder1::DeleteBtnClick() { delete ListBox1->currentItem(); }
void TSetFolder1::ClearBtnClick() { ListBox1->clear(); }
void TSetFolder1::UpBtnClick() { move(-1); }
void TSetFolder1::DownBtnClick() { move(1); }

// Example: with 3 items, Down on row 2 gives to = 3 ≥ count and nothing moves; Up on row 0 gives
// -1 and nothing moves.
void TSetFolder1::move(int by) {
  const int from = ListBox1->currentRow();
  const int to = from + by;
  if (from < 0 || to < 0 || to >= ListBox1->count()) return;
  QListWidgetItem* item = ListBox1->takeItem(from);
  ListBox1->insertItem(to, item);
  ListBox1->setCurrentRow(to);
}

QStringList TSetFolder1::lines() const { return itemTexts(ListBox1); }

// The same lines go to the file and to the frame. The write's result is not checked before the
// dialog closes.
void TSetFolder1::OKBtnClick() {
  SaveFolderList(ClassicPath::join(frame_.globals().ProgramFolder, "\\FldrList.Ini"), lines());
  frame_.setQuickFolders(lines());
  accept();
}

}  // namespace lv::classic
