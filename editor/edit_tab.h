#pragma once
// The "Edit" tab: the picture being edited with its undo history, the
// geometry controls, the effect panel and the picture menu; the inner tab
// control holds the "Edit", "Draw", "Shapes", "Text" and "Merge" pages.

#include "core/tab.h"
#include "editor/edit_session.h"
#include "editor/effect_controller.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;

namespace lv::ui {
class PictureView;
}
namespace lv::browse {
class PictureHistory;
}

namespace lv::editor {

class TabEdit : public core::Tab {
  Q_OBJECT
 public:
  explicit TabEdit(core::Frame& frame, QWidget* parent = nullptr);
  ~TabEdit() override;

  // Start-up: the effect categories; the rotation slider at 0, the "Edit"
  // page and the picture's stored height.
  void FillEffectCategories();
  void resetControls(int pictureHeight);
  // CURRENT_PATH = HLDPATH = `path`, and the file loaded (LoadPicture) when
  // it can be read.
  void openStartPicture(const QString& path);
  // Keeps `picture` aside as the second picture of transitions (Image3).
  void setTargetPicture(const QImage& picture);

  // Loads a picture file into Image1 and Image2; a failure is reported
  // (naming the file) and gives false.
  bool loadPictureFile(const QString& path);
  // Records CURRENT_PATH, now in Image1, in the history, as LASTPICTURE and
  // as a new undo state.
  void LoadPicture();
  void ChkSaveEdits();
  // Loads `path` as the current picture (Image3 keeps the held picture).
  bool showPicture(const QString& path);
  // Takes a picture without a file of its own under `path`.
  void showImage(const QImage& picture, const QString& path);
  // Whether the inner "Edit" page is the one shown.
  bool onEditPage() const;
  // Height of the picture control (stored at close).
  int pictureHeight() const;

  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;
  void openFiles(const QStringList& paths) override;
  QMenu* contextMenu() override;
  QMenu* pictureMenu() const { return pictureMenu_; }

  const EffectController& effectController() const { return effects_; }
  const browse::PictureHistory& pictureHistory() const { return *history_; }

  // Controls (the object name of each is its member name).
  QTabWidget* TabControl2 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  ui::PictureView *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr, *ListBox3 = nullptr, *ListBox8 = nullptr;
  QWidget* Layout1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QPushButton *RotateBtn = nullptr, *FlipBtn = nullptr, *ResizeBtn = nullptr, *MoveBtn = nullptr;
  QSplitter* Splitter4 = nullptr;
  QLabel* Label26 = nullptr;
  QCheckBox *Switch1 = nullptr, *CHKASPK = nullptr;
  QLineEdit *RSzeHBtn = nullptr, *RSzeWBtn = nullptr;

 public slots:
  void TabControl2Change();
  void UndoBtnClick();
  void SaveBtnClick();
  void FavoriteBtnClick();
  void TPrevBtnClick();
  void TNextBtnClick();
  void MoveBtnClick();
  // Geometry.
  void RotateBtnClick();
  void TrackBar1Change();
  void FlipBtnClick();
  void ResizeBtnClick();
  void ResizePicture();
  void RSzeHBtnChangeTracking();
  void RSzeWBtnChange();
  // `entry` indexes the picture menu's entries.
  void PictureMenuClick(int entry);
  // Effects on the "Edit" page.
  void ListBox1Click();
  void ListBox2Click();
  void ApplyEffect();
  void EffectTrackChange(int index, double value);
  void EffectColorChange(int index, const QColor& colour);
  void EffectPointChange(int index, QPointF at);
  // Computes a change still waiting (or shown only as a preview) now.
  void settleEffect();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  QWidget* buildEffectPanel();
  void takeShownPicture();
  void placePicture();
  void showHistoryEntry(const std::optional<QString>& entry);
  void scheduleEffect();
  void setEffectDragging(bool dragging);

  EffectController effects_;     // the effect now applied (Filter)
  bool effectPending_ = false;   // a parameter change waits to be computed
  bool effectDragging_ = false;  // a slider or grip is held: preview only
  HistoryOwners undoOwners_;
  std::unique_ptr<browse::PictureHistory> history_;
  QMenu* pictureMenu_ = nullptr;
};

}  // namespace lv::editor
