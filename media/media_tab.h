#pragma once
// The "MultiMedia" tab: the player view, the media tree of video and music
// play lists, and the album show's album, time and transition lists.

#include "catalog/catalog_tables.h"
#include "core/tab.h"

class QComboBox;
class QListWidget;
class QTreeWidget;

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
  // Shows the media tree built from the catalog, keeping the selected item
  // and the scroll position.
  void showTree(const std::vector<catalog::TreeItem>& items);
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
  QTreeWidget* TreeView3 = nullptr;
  QComboBox *CMBALBUMS = nullptr, *CMBTIME2 = nullptr;
  QListWidget* ListBox12 = nullptr;

 public slots:
  // Deletes the chosen file of a play list after a question.
  void DeleteBtnClick();
};

}  // namespace lv::multimedia
