#pragma once
// The "MultiMedia" tab: the player with its view and commands, the media
// tree of video and music play lists, and the album show (a photo album's
// pictures with transitions while a list plays).

#include "core/tab.h"
#include "media/album_show.h"
#include "media/engine_player.h"
#include "media/play_queue.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;
class QTreeView;
class QVariantAnimation;

namespace lv::catalog {
class CatalogTreeModel;
}

namespace lv::imaging::effects {
class Effect;
}

namespace lv::media {
class VideoView;
}

namespace lv::ui {
class PictureView;
}

namespace lv::multimedia {

class TabMedia : public core::Tab {
  Q_OBJECT
 public:
  explicit TabMedia(core::Frame& frame, QWidget* parent = nullptr);
  ~TabMedia() override;

  // Start-up: the third show time ("5 Seconds") chosen, Timer2 running.
  void FormCreate();
  // Window close: pauses and closes the open file.
  void FormClose();
  // Brings the media tree up to date with the catalog, keeping the selected
  // row and the scroll position.
  void refreshTree();
  catalog::CatalogTreeModel* treeModel() const { return treeModel_; }
  void setAlbumNames(const QStringList& names);  // CMBALBUMS
  // The player view, or the album picture while a music list plays.
  void showViews(bool playerView, bool albumPicture);
  // Plays one video or music file handed over by another tab (or the tree).
  void PlayFile(const QString& path);
  // Plays the list selected in the media tree.
  void PlayList();

  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;
  void openFiles(const QStringList& paths) override;

  EnginePlayer& player() { return *player_; }
  PlayQueue& queue() { return *queue_; }
  const AlbumShow& albumShow() const { return albumShow_; }

  // Controls (the object name of each is its member name).
  media::VideoView* MediaPlayerControl2 = nullptr;
  ui::PictureView* Image11 = nullptr;
  QTreeView* TreeView3 = nullptr;
  QPushButton *PlayBtn = nullptr, *StopBtn = nullptr, *StepFrwdBtn = nullptr, *SlowBtn = nullptr,
              *FastBtn = nullptr, *CaptureBtn = nullptr, *ShowAlbumBtn = nullptr;
  QSlider *TrackBar10 = nullptr, *TrackBar11 = nullptr, *TrackBar12 = nullptr;
  QCheckBox* CHKLOOP = nullptr;
  QComboBox *CMBALBUMS = nullptr, *CMBTIME2 = nullptr;
  QListWidget* ListBox12 = nullptr;
  QTimer* Timer2 = nullptr;
  QVariantAnimation* TransitionAni2 = nullptr;

 public slots:
  void TreeView3Click();
  void TreeView3DblClick();
  void PlayBtnClick();
  void StopBtnClick();
  void StepFrwdBtnClick();
  void SlowBtnClick();
  void FastBtnClick();
  void CaptureBtnClick();
  // Every second (the frame's clock): the position slider follows the player.
  void Timer1Timer();
  void Timer2Timer();
  void TrackBar10Change();
  void TrackBar11Change();
  void TrackBar12Change();
  void CMBTIME2Change();
  void ListBox12Click();
  void ShowAlbumBtnClick();
  // Deletes the chosen file of a play list after a question.
  void DeleteBtnClick();
  // "Favorite": adds the playing file to the current list after a question.
  void FavoriteBtnClick();
  // "Save" while playing: adds the playing file to the current list.
  void SaveBtnClick();

 private:
  void buildControls();
  // Ends the album show; the video view (or the album picture) shows.
  void stopAlbumShow(bool playerView);
  void started(const QString& path, const QString& error);
  void changeSpeed(Speed speed);
  void setPositionSlider();
  void albumStep();
  void addPlayingFile(bool ask);
  QPushButton* button(const char* name, const QString& text);

  catalog::CatalogTreeModel* treeModel_ = nullptr;
  EnginePlayer* player_ = nullptr;
  std::unique_ptr<PlayQueue> queue_;
  AlbumShow albumShow_;
  std::unique_ptr<imaging::effects::Effect> TranFilter;
  QImage shownPicture_;  // the album picture on show (the next transition's start)
};

}  // namespace lv::multimedia
