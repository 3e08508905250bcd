/*
 * Builds the about box: a large bold product line, one line describing the program, and an OK
 * button that accepts the dialog.
 */
#include "classic/shell/about_dialog.h"

#include "platform/ui/named.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::classic {

TAbout1::TAbout1(ClassicFrame&, QWidget* parent) : QDialog(parent) {
  setObjectName("TAbout1");
  setWindowTitle("About Lumi Vault");
  auto* layout = new QVBoxLayout(this);
  auto* name = ui::named(new QLabel("Lumi Vault 5.3", this), "ProductName");
  QFont f = name->font();
  // The product line is six points above the label's default size and bold, so it stands out over
  // the description.
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  name->setFont(f);
  layout->addWidget(name);
  layout->addWidget(ui::named(
      new QLabel("Look at, edit, organize, show and send pictures and multimedia files.", this),
      "Comments"));
  auto* ok = ui::named(new QPushButton("OK", this), "OKButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace lv::classic
