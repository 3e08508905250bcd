#include "media/media_tab.h"

#include "catalog/catalog_tree_model.h"
#include "catalog/catalog_trees.h"
#include "platform/dataset/table.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace lv::multimedia {

using ui::named;

TabMedia::TabMedia(core::Frame& frame, QWidget* parent) : Tab(frame, "TabMedia", parent) {
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  MediaPlayerControl2 = named(new QWidget(this), "MediaPlayerControl2");
  MediaPlayerControl2->setMinimumSize(160, 120);
  Image11 = named(new ui::PictureView(this), "Image11");
  Image11->hide();
  left->addWidget(MediaPlayerControl2, 1);
  left->addWidget(Image11, 1);
  auto* right = new QVBoxLayout;
  TreeView3 = named(new QTreeView(this), "TreeView3");
  treeModel_ = new catalog::CatalogTreeModel(frame_.catalogTable(), catalog::CatalogTreeModel::Kind::Media,
                                             state().types, this);
  catalog::showCatalogTree(TreeView3, treeModel_);
  CMBALBUMS = named(new QComboBox(this), "CMBALBUMS");
  CMBTIME2 = named(new QComboBox(this), "CMBTIME2");
  for (int s : {3, 4, 5, 6, 7, 8, 9, 10}) CMBTIME2->addItem(QStringLiteral("%1 Seconds").arg(s, 2));
  ListBox12 = named(new QListWidget(this), "ListBox12");
  ListBox12->setToolTip("Select Transition between Photos");
  right->addWidget(TreeView3, 2);
  right->addWidget(CMBALBUMS);
  right->addWidget(CMBTIME2);
  right->addWidget(ListBox12, 1);
  h->addLayout(left, 2);
  h->addLayout(right, 1);
  // The transitions of the album show, the first chosen.
  ListBox12->addItems(imaging::effects::effectNames("Transition"));
  if (ListBox12->count() > 0) ListBox12->setCurrentRow(0);
}

void TabMedia::FormCreate() {
  if (CMBTIME2->count() > 2) CMBTIME2->setCurrentIndex(2);
}

void TabMedia::refreshTree() { catalog::refreshCatalogTree(TreeView3, treeModel_); }

void TabMedia::setAlbumNames(const QStringList& names) {
  QSignalBlocker guard(CMBALBUMS);
  CMBALBUMS->clear();
  CMBALBUMS->addItems(names);
}

void TabMedia::showViews(bool playerView, bool albumPicture) {
  MediaPlayerControl2->setVisible(playerView);
  Image11->setVisible(albumPicture);
}

void TabMedia::PlayFile(const QString& path) {
  // Until the player is built the file only becomes the current one.
  state().CURRENT_PATH = path;
}

bool TabMedia::takes(core::ToolAction action) const { return action == core::ToolAction::Delete; }

void TabMedia::run(core::ToolAction action) {
  if (action == core::ToolAction::Delete) DeleteBtnClick();
}

void TabMedia::DeleteBtnClick() {
  const QModelIndex item = TreeView3->currentIndex();
  if (!item.isValid() || !item.parent().isValid()) return;
  const QString label = item.data().toString();
  const QString file = label.mid(core::InStrRev(label, state().FILE_DELIM2));
  const QString list = item.parent().data(catalog::kRoleKey).toString();
  // The same question serves video and music lists.
  const QString question = "Do you want to Delete this Video - " + file + " from Video List - " + list + " ?";
  if (!ui::askYesNo(this, question, ui::Severity::Question)) return;
  dataset::View v(frame_.catalogTable());
  QString error;
  if (v.locate("ID", {item.data(catalog::kRoleId)}) && !v.remove(&error)) ui::warn(this, error);
  frame_.LoadOrganizerTrees();
}

}  // namespace lv::multimedia
