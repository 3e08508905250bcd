#include "batch/batch_tab.h"

#include "core/context_menus.h"
#include "platform/ui/named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lv::batch {

using ui::named;

TabBatch::TabBatch(core::Frame& frame, QWidget* parent) : Tab(frame, "TabBatch", parent) {
  auto* h = new QHBoxLayout(this);
  ListBox11 = named(new QListWidget(this), "ListBox11");
  Panel4 = named(new QWidget(this), "Panel4");
  auto* pv = new QVBoxLayout(Panel4);
  // Batch mode and the use of the HTML pages are two separate choices.
  auto* modes = named(new QGroupBox(Panel4), "GRPMODE");
  auto* mv = new QVBoxLayout(modes);
  RDBTCOPY = named(new QRadioButton("Copy", modes), "RDBTCOPY");
  mv->addWidget(RDBTCOPY);
  auto* html = named(new QGroupBox(Panel4), "GRPHTMLUSE");
  auto* hv = new QVBoxLayout(html);
  RDUSE1 = named(new QRadioButton("Use HTML Pages on Local Computer", html), "RDUSE1");
  hv->addWidget(RDUSE1);
  Edit6 = named(new QLineEdit(Panel4), "Edit6");
  Edit5 = named(new QLineEdit(Panel4), "Edit5");
  for (QWidget* w : std::initializer_list<QWidget*>{modes, html, Edit6, Edit5}) pv->addWidget(w);
  pv->addStretch(1);
  h->addWidget(ListBox11, 1);
  h->addWidget(Panel4, 1);
  batchMenu_ = core::makeContextMenu(this, core::ContextMenu::Batch, "PopupMenu3");
}

void TabBatch::FormCreate() {
  Edit6->setText(state().HPWIDTH);
  Edit5->setText(state().HPHEIGHT);
}

void TabBatch::FormShow() {
  RDBTCOPY->setChecked(true);
  RDUSE1->setChecked(true);
}

}  // namespace lv::batch
