#include "slideshow/slideshow_tab.h"

#include "platform/imaging/effects/effect_registry.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lv::slideshow {

using ui::named;

TabSlideShow::TabSlideShow(core::Frame& frame, QWidget* parent) : Tab(frame, "TabSlideShow", parent) {
  auto* h = new QHBoxLayout(this);
  TreeView2 = named(new QTreeWidget(this), "TreeView2");
  TreeView2->setHeaderHidden(true);
  Panel1 = named(new QWidget(this), "Panel1");
  auto* pv = new QVBoxLayout(Panel1);
  CMBSLS = named(new QComboBox(Panel1), "CMBSLS");
  pv->addWidget(new QLabel("Select Slide Show:", Panel1));
  pv->addWidget(CMBSLS);
  ListBox4 = named(new QListWidget(Panel1), "ListBox4");
  ListBox4->setToolTip("Select Transition between Photos");
  pv->addWidget(ListBox4);
  h->addWidget(TreeView2, 1);
  h->addWidget(Panel1);
  // The transitions between pictures, the first chosen.
  ListBox4->addItems(imaging::effects::effectNames("Transition"));
  if (ListBox4->count() > 0) ListBox4->setCurrentRow(0);
}

void TabSlideShow::LoadSlideShowTree() {}

void TabSlideShow::setSlideShowNames(const QStringList& names) {
  QSignalBlocker guard(CMBSLS);
  CMBSLS->clear();
  CMBSLS->addItems(names);
}

bool TabSlideShow::hasTreeItems() const { return TreeView2->topLevelItemCount() > 0; }

void TabSlideShow::shown() { Panel1->setFixedWidth(350); }

}  // namespace lv::slideshow
