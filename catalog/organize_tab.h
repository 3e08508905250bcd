#pragma once
// The "Organize" tab: photo albums and play lists in the organizer tree, the
// detail panel, the album picture list, the tree's menu, and the group and
// album selection dialogs.

#include "catalog/catalog_tables.h"
#include "core/tab.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace lv::browse {
class ThumbnailLoader;
class ThumbnailModel;
}

namespace lv::catalog {

class CatalogTreeModel;
class TGroup1;
class TSelectFile1;

class TabOrganize : public core::Tab {
  Q_OBJECT
 public:
  explicit TabOrganize(core::Frame& frame, QWidget* parent = nullptr);
  ~TabOrganize() override;

  // Start-up: the groups file, read into the group dialog and CMBGROUP.
  void OpenGroups();
  // First showing: "New" only while the tree is empty; the rest off.
  void FormShow();
  // Brings the organizer tree up to date with the catalog, keeping the
  // selected row (by ID) and the scroll position; CURR_PHOTOALBUM follows
  // the row still selected.
  void refreshTree();
  CatalogTreeModel* treeModel() const { return treeModel_; }
  bool hasTreeItems() const;
  void setAddMediaEnabled(bool enabled);
  // Pictures of the current photo album in the album picture list.
  void ShowAlbumPictures();
  // The selected priority and group (the first of each when none is).
  core::CatalogChoice catalogChoice();

  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;
  void openFiles(const QStringList& paths) override;
  QMenu* contextMenu() override { return organizerMenu_; }

  browse::ThumbnailModel* albumPictureModel() const { return albumModel_; }
  TGroup1* groupDialog() const { return TGroup1_; }

  // Controls (the object name of each is its member name).
  QTreeView* TreeView1 = nullptr;
  QListView* ListBox5 = nullptr;
  QWidget* Panel9 = nullptr;
  QPushButton *OrgNewBtn = nullptr, *OrgSavBtn = nullptr, *OrgAddBtn = nullptr,
              *OrgDelBtn = nullptr;
  QComboBox *CMBGROUP = nullptr, *CMBPRIORITY = nullptr;
  QLineEdit *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit13 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QRadioButton *RDALBUM = nullptr, *RDVIDEO = nullptr, *RDMUSIC = nullptr;

 public slots:
  void TreeView1Click();
  void TreeView1DblClick();
  void ListBox5DblClick();
  void OrgNewBtnClick();
  void OrgSavBtnClick();
  void OrgAddBtnClick();
  void OrgDelBtnClick();
  void mnuViewClick();
  void mnuEditClick();
  void mnuDelAllClick();
  // The four sort entries of the menu: "Name", "Path", "ID", "Type".
  void sortCatalog(const QString& order);
  void Edit10DblClick();
  void RDALBUMChange();
  void RDVIDEOChange();
  void RDMUSICChange();
  // Group maintenance (the tool bar's "Groups").
  void GroupBtnClick();
  // "Album": picks the current photo album in the selection dialog.
  void SelectAlbum();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  void addFilesToAlbum(const QStringList& files);
  void openInEditor(const QString& path);

  std::unique_ptr<browse::ThumbnailLoader> loader_;  // the album pictures' own
  browse::ThumbnailModel* albumModel_ = nullptr;
  CatalogTreeModel* treeModel_ = nullptr;
  QMenu* organizerMenu_ = nullptr;
  TGroup1* TGroup1_ = nullptr;            // group maintenance, made at start
  TSelectFile1* TSelectFile1_ = nullptr;  // album selection, made at start
  qint64 selectedRowId_ = 0;  // row shown in the panel (0: a new header)
};

}  // namespace lv::catalog
