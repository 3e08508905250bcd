/*
 * A modeless dialog where a web address is typed or picked from a saved list, then passed on
 * through openAddress. The list is loaded from PictList.Ini in the program folder each time the
 * dialog is shown, and written back when it closes. The globals flag UrlDialogOpen is set on show
 * and cleared by saveList(), so the list is saved once even when both closeEvent() and done() run.
 */
#include "classic/shell/get_url_dialog.h"

#include "classic/shell/classic_path.h"
#include "classic/shell/list_boxes.h"
#include "classic/shell/navigation.h"
#include "classic/shell/text_lines.h"
#include "platform/ui/named.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

TGetURL1::TGetURL1(ClassicFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame) {
  setObjectName("TGetURL1");
  setWindowTitle("Get Pictures and Multimedia Files on the Internet");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Web address of a picture or multimedia file:", this));
  Edit1 = named(new QLineEdit(this), "Edit1");
  layout->addWidget(Edit1);
  ListBox1 = named(new QListWidget(this), "ListBox1");
  layout->addWidget(ListBox1);
  auto* row = new QHBoxLayout;
  OKBtn = named(new QPushButton("OK", this), "OKBtn");
  DeleteBtn = named(new QPushButton("Delete", this), "DeleteBtn");
  CancelBtn = named(new QPushButton("Close", this), "CancelBtn");
  HelpBtn = named(new QPushButton("Help", this), "HelpBtn");
  for (QPushButton* b : {OKBtn, DeleteBtn, CancelBtn, HelpBtn}) {
    // Without this a button would become the dialog default, and Enter in Edit1 would press it as
    // well as running OKBtnClick.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
  resize(520, 320);

  connect(Edit1, &QLineEdit::returnPressed, this, &TGetURL1::OKBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TGetURL1::OKBtnClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TGetURL1::DeleteBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { frame_.ShowHelp("Internet.htm"); });
  connect(ListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { Edit1->setText(i->text()); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    Edit1->setText(i->text());
    OKBtnClick();
  });
}

QString TGetURL1::listFile() const {
  return ClassicPath::join(frame_.globals().ProgramFolder, "\\PictList.Ini");
}

void TGetURL1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ListBox1->clear();
  // Lines are trimmed and blank ones skipped; the list is rebuilt on every show, so deleted
  // entries not yet saved come back.
  if (const auto lines = ReadTextLines(listFile())) {
    for (const QString& l : *lines)
      if (!l.trimmed().isEmpty()) ListBox1->addItem(l.trimmed());
  }
  frame_.globals().UrlDialogOpen = true;
  move(x(), 150);
}

QStringList TGetURL1::addresses() const { return itemTexts(ListBox1); }

void TGetURL1::OKBtnClick() {
  const QString address = Edit1->text().trimmed();
  if (address.isEmpty()) return;
  QStringList list = addresses();
  // The widget gains the address only when AddUrl returns true for the current list and the
  // address holds no line break.
  if (AddUrl(list, address) && !HasLineBreak(address)) ListBox1->addItem(address);
  move(x(), 400);
  emit openAddress(address);
}

// Deleting the item takes it out of the list; with no current item this deletes a null pointer and
// does nothing.
void TGetURL1::DeleteBtnClick() { delete ListBox1->currentItem(); }

void TGetURL1::saveList() {
  const QStringList list = addresses();
  // An empty list is not written, so the file keeps its earlier lines.
  if (!list.isEmpty()) WriteTextLines(listFile(), list);
  frame_.globals().UrlDialogOpen = false;
}

void TGetURL1::closeEvent(QCloseEvent* event) {
  // QDialog::closeEvent can itself call reject() and so done(); the flag makes the second
  // saveList() call a no-op.
  if (frame_.globals().UrlDialogOpen) saveList();
  QDialog::closeEvent(event);
}

void TGetURL1::done(int result) {
  if (frame_.globals().UrlDialogOpen) saveList();
  QDialog::done(result);
}

}  // namespace lv::classic
