/*
 * Builds the album selection dialog and fills it from a catalog table. FormShow lists every row
 * whose RecordType is " A" by its Name, with a small icon read from its Path when that file
 * exists. OKBtnClick stores the current item's text and accepts the dialog. FormShow has to run
 * before each showing, because it clears both the list and the previous choice; chosenAlbum then
 * reports the text of the last accepted item.
 */
#include "catalog/select_file_dialog.h"

#include "platform/imaging/picture_io.h"
#include "platform/ui/named.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::catalog {

using ui::named;

TSelectFile1::TSelectFile1(QWidget* parent) : QDialog(parent) {
  setObjectName("TSelectFile1");
  setWindowTitle("Select Favorite File");
  ListBox1 = named(new QListWidget(this), "ListBox1");
  ListBox1->setIconSize(QSize(20, 20));
  Label1 = named(new QLabel("Enter File Name for Favorites:", this), "Label1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  OKBtn = named(new QPushButton("Select", this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = named(new QPushButton("Cancel", this), "CancelBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* v = new QVBoxLayout(this);
  v->addWidget(ListBox1, 1);
  v->addWidget(Label1);
  v->addWidget(Edit1);
  v->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TSelectFile1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Double-clicking an item goes through the same slot as the Select button.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSelectFile1::OKBtnClick);
}

// The previous choice is cleared first, so a dialog closed with Cancel leaves chosenAlbum empty
// instead of holding the last album.
void TSelectFile1::FormShow(const dataset::Table& catalog) {
  chosen_.clear();
  ListBox1->clear();
  ListBox1->setMinimumHeight(145);
  // Only the list is used for picking, so the file-name label and entry are hidden on every
  // showing.
  Label1->hide();
  Edit1->hide();
  OKBtn->setText("Select");
  // Field positions are looked up once by name, so the loop does not depend on the column order of
  // the table.
  const int kind = catalog.fieldIndex("RecordType"), name = catalog.fieldIndex("Name"),
            path = catalog.fieldIndex("Path");
  for (int i = 0; i < catalog.rowCount(); ++i) {
    const dataset::RowRef row = catalog.rowAt(i);
    // Only rows whose RecordType text is exactly " A", leading space included, are listed; every
    // other value is skipped.
    if (row.value(kind).toString() != " A") continue;
    auto* item = new QListWidgetItem(row.value(name).toString(), ListBox1);
    item->setSizeHint(QSize(0, 60));
    const QString icon = row.value(path).toString();
    // The icon comes from the row's Path only when it names an existing regular file; a picture
    // that fails to load leaves the item without an icon, but the name is still listed.
    if (!icon.isEmpty() && QFileInfo(icon).isFile()) {
      const QImage img = imaging::loadScaled(icon, QSize(20, 20));
      if (!img.isNull()) item->setIcon(QPixmap::fromImage(img));
    }
  }
}

void TSelectFile1::OKBtnClick() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;  // nothing chosen: nothing happens
  // The item text is the row's Name, and it is what the caller reads back through chosenAlbum.
  chosen_ = item->text();
  accept();
}

}  // namespace lv::catalog
