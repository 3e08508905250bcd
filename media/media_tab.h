#pragma once
// The "MultiMedia" tab: the player view, the media tree of video and music
// play lists, and the album show's album, time and transition lists.

#include "catalog/catalog_tables.h"
#include "core/tab.h"

class QComboBox;
class QListWidget;
class QTreeView;

namespace lv::catalog {
class CatalogTreeModel;
}

namespace lv::ui {
class PictureView;
}

namespace lv::multimedia {

class TabMedia : public core::Tab {
  Q_OBJECT
 public:
  explicit TabMedia(core::Frame& frame, QWidget* parent = nullptr);

  // Start-up: the third show time ("5 Seconds") chosen.
  void FormCreate();
  // Brings the media tree up to date with the catalog, keeping the selected
  // row and the scroll position.
  void refreshTree();
  catalog::CatalogTreeModel* treeModel() const { return treeModel_; }
  void setAlbumNames(const QStringList& names);  // CMBALBUMS
  // The player view, or the album picture while a music list plays.
  void showViews(bool playerView, bool albumPicture);
  // Takes a video or music file to play.
  void PlayFile(const QString& path);

  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;

  // Controls (the object name of each is its member name).
  QWidget* MediaPlayerControl2 = nullptr;
  ui::PictureView* Image11 = nullptr;
  QTreeView* TreeView3 = nullptr;
  QComboBox *CMBALBUMS = nullptr, *CMBTIME2 = nullptr;
  QListWidget* ListBox12 = nullptr;

 public slots:
  // Deletes the chosen file of a play list after a question.
  void DeleteBtnClick();

 private:
  catalog::CatalogTreeModel* treeModel_ = nullptr;
};

}  // namespace lv::multimedia
