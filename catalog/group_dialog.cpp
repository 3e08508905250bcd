/*
 * Maintains the groups table through a dialog: the grid lists every group, the edit fields show
 * the row under the table's cursor, and four buttons add, edit, save and delete. The grid's hidden
 * first column holds each row's ID, and selecting a grid row moves the table cursor to that ID
 * before showCurrent copies the fields. OpenDataFile must run first; it opens or reloads the file
 * through openGroups, refills the organizer's group combo box and rebuilds the grid. Save reopens
 * the same file, so both the grid and the combo box follow every saved change.
 */
#include "catalog/group_dialog.h"

#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "catalog/groups.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lv::catalog {

using ui::named;

TGroup1::TGroup1(dataset::Table& catalog, QComboBox* groupList, QWidget* parent)
    : QDialog(parent), groups_(groupsSchema()), catalog_(catalog), groupList_(groupList) {
  setObjectName("TGroup1");
  setWindowTitle("Group Maintenance");
  Grid1 = named(new QTableWidget(0, 4, this), "Grid1");
  Grid1->setHorizontalHeaderLabels({"ID", "Name", "Description", "DateTIme"});
  // The ID column stays in the model, hidden, because the selection handler reads it to find the
  // row.
  Grid1->setColumnHidden(0, true);
  Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->horizontalHeader()->setStretchLastSection(true);
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit1->setToolTip("Enter Name of Group");
  Edit1->setMaxLength(20);
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit2->setToolTip("Enter Description of Group");
  Edit2->setMaxLength(200);
  Label3 = named(new QLabel(this), "Label3");
  AddBtn = named(new QPushButton("Add", this), "AddBtn");
  AddBtn->setToolTip("Add New Group");
  EdtBtn = named(new QPushButton("Edit", this), "EdtBtn");
  EdtBtn->setToolTip("Edit Group Information");
  SavBtn = named(new QPushButton("Save", this), "SavBtn");
  SavBtn->setToolTip("Save Group Information");
  DeltBtn = named(new QPushButton("Delete", this), "DeltBtn");
  DeltBtn->setToolTip("Delete Group Information");

  auto* form = new QFormLayout;
  form->addRow("Name:", Edit1);
  form->addRow("Description:", Edit2);
  form->addRow("DateTIme", Label3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {AddBtn, EdtBtn, SavBtn, DeltBtn}) buttons->addWidget(b);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Grid1, 1);
  v->addLayout(form);
  v->addLayout(buttons);
  resize(520, 420);

  connect(AddBtn, &QPushButton::clicked, this, &TGroup1::AddBtnClick);
  connect(EdtBtn, &QPushButton::clicked, this, &TGroup1::EdtBtnClick);
  connect(SavBtn, &QPushButton::clicked, this, &TGroup1::SavBtnClick);
  connect(DeltBtn, &QPushButton::clicked, this, &TGroup1::DeltBtnClick);
  // Only the new row is taken from the signal. While a record is being edited or inserted the
  // cursor is left where it is, so clicking another row cannot move away from an unposted record.
  // Column 0 is never null because fillGrid fills every cell.
  connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row < 0 || groups_.view().state() != dataset::View::State::Browse) return;
    groups_.view().locate("ID", {Grid1->item(row, 0)->data(Qt::DisplayRole)});
    showCurrent();
  });
  // The creation date comes from the injected clock, so AddBtnClick can show it right after
  // append.
  groups_.onNewRecord = [](dataset::View& v) {
    v.setValue("DateCreated", FlopDate(ui::clock().now()));
  };
}

bool TGroup1::OpenDataFile(const QString& path, QString* error) {
  path_ = path;
  const QStringList names = openGroups(groups_, path, ui::clock().now(), error);
  // This fails only when there are no names and no rows, so a table that still holds rows keeps
  // the dialog usable even after a failed reload.
  if (names.isEmpty() && groups_.rowCount() == 0) return false;
  if (groupList_) {
    // The blocker stops the combo box's change signals from firing for each intermediate state
    // while it is emptied and refilled.
    QSignalBlocker guard(groupList_);
    groupList_->clear();
    groupList_->addItems(names);
    if (groupList_->count() > 0) groupList_->setCurrentIndex(0);
  }
  fillGrid();
  return true;
}

void TGroup1::fillGrid() {
  dataset::View& v = groups_.view();
  // The blocker keeps currentCellChanged silent while rows are rebuilt; otherwise each insert
  // would locate rows halfway through the rebuild.
  QSignalBlocker guard(Grid1);
  Grid1->setRowCount(0);
  // This walks the table's own cursor in the Name order that openGroups set, which leaves the
  // cursor past the end. That is why it is rewound to the first row so it matches grid row 0.
  for (v.first(); !v.eof(); v.next()) {
    const int row = Grid1->rowCount();
    Grid1->insertRow(row);
    Grid1->setItem(row, 0, new QTableWidgetItem(QString::number(v.currentId())));
    Grid1->setItem(row, 1, new QTableWidgetItem(v.text("Name")));
    Grid1->setItem(row, 2, new QTableWidgetItem(v.text("Description")));
    Grid1->setItem(row, 3, new QTableWidgetItem(v.text("DateCreated")));
  }
  v.first();
  // Column 1 is the first visible column. Signals are still blocked here, so showCurrent is called
  // directly.
  if (Grid1->rowCount() > 0) Grid1->setCurrentCell(0, 1);
  showCurrent();
}

void TGroup1::showCurrent() {
  dataset::View& v = groups_.view();
  Edit1->setText(v.text("Name"));
  Edit2->setText(v.text("Description"));
  Label3->setText(v.text("DateCreated"));
}

void TGroup1::AddBtnClick() {
  // Cancelling first discards any unposted insert or edit before starting a new one.
  groups_.view().cancel();
  groups_.view().append();
  Edit1->clear();
  Edit2->clear();
  Label3->setText(groups_.view().text("DateCreated"));
  Edit1->setFocus();
}

void TGroup1::EdtBtnClick() {
  // Edit is entered only from Browse; an insert or edit already pending keeps its record.
  if (groups_.view().state() == dataset::View::State::Browse) groups_.view().edit();
  Edit1->setFocus();
}

void TGroup1::SavBtnClick() {
  dataset::View& v = groups_.view();
  // Saving straight from Browse enters edit first, so typing into the fields without pressing Edit
  // still updates the current row. If edit() fails, nothing is saved.
  if (v.state() == dataset::View::State::Browse && !v.edit()) return;
  // The record stays in edit or insert state after this warning until Add or Delete cancels it.
  if (Edit1->text().trimmed().isEmpty()) {
    ui::warn(this, "Enter Name of Group");
    return;
  }
  v.setValue("Name", Edit1->text());
  v.setValue("Description", Edit2->text());
  QString error;
  if (!v.post(&error)) {
    ui::warn(this, error);
    return;
  }
  // The path is unchanged, so openGroups reloads, re-sorts by Name and refills the combo box and
  // the grid. No error is shown from this call.
  OpenDataFile(path_);
}

void TGroup1::DeltBtnClick() {
  dataset::View& v = groups_.view();
  // Cancelling first makes remove act on the posted current row rather than on a pending insert.
  v.cancel();
  const QString name = Edit1->text();
  // The name typed in Edit1 is compared exactly with each catalog row's Type field.
  if (groupInUse(catalog_, name)) {
    ui::warn(this, kGroupInUseMessage);
    return;
  }
  if (!v.hasRecord() ||
      !ui::askYesNo(this, "Do you want to Delete the Group - " + name + " ?", ui::Severity::Question))
    return;
  QString error;
  if (!v.remove(&error)) {
    ui::warn(this, error);
    return;
  }
  fillGrid();  // the organizer's list keeps the name until the next open
}

}  // namespace lv::catalog
