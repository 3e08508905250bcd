#pragma once
// The "Edit" tab: the picture being edited with its undo history, the
// geometry controls, the effect panel and the picture menu; the inner tab
// control holds the "Edit", "Draw", "Shapes", "Text" and "Merge" pages.

#include "core/tab.h"
#include "editor/edit_session.h"
#include "editor/effect_controller.h"
#include "editor/merge_source.h"
#include "editor/picture_stroke.h"
#include "editor/shape_library.h"
#include "editor/tool_switches.h"
#include "platform/imaging/canvas.h"

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace lv::ui {
class ColorPanel;
class OnOffPicture;
class PictureView;
}
namespace lv::files {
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
  const files::PictureHistory& pictureHistory() const { return *history_; }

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
  // "Draw" page.
  QToolButton *TDLine = nullptr, *TDRect = nullptr, *TDRndRect = nullptr, *TDEclipse = nullptr,
              *TDArch = nullptr, *TDDots = nullptr, *TDOnOff = nullptr;
  QLabel* ImageDots = nullptr;
  QSlider *TrackBar2 = nullptr, *TrackBar3 = nullptr, *TrackBar4 = nullptr;
  QLabel *Label3 = nullptr, *Label28 = nullptr, *Label6 = nullptr, *Label29 = nullptr;
  ui::ColorPanel* ColorPanel1 = nullptr;
  QCheckBox* CHKFILL = nullptr;
  // The on/off pictures of the five tool switches.
  ui::OnOffPicture *ImageOnOff = nullptr, *ImageOnOff2 = nullptr, *ImageOnOff3 = nullptr,
                   *ImageOnOff4 = nullptr, *ImageOnOff5 = nullptr;
  // "Shapes" page (ListBox8 above).
  ui::PictureView* Image7 = nullptr;
  ui::ColorPanel* ColorPanel3 = nullptr;
  QRadioButton *RDSHAPFILL = nullptr, *RDSHAPINN = nullptr, *RDSHAPOUT = nullptr;
  QRadioButton *RDINN1 = nullptr, *RDINN2 = nullptr, *RDOUT1 = nullptr, *RDOUT2 = nullptr;
  QGroupBox *GroupInner = nullptr, *GroupOuter = nullptr;
  QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;
  QSlider* TrackBar5 = nullptr;
  QToolButton* TDrwOnOffBtn = nullptr;
  // "Text" page.
  QPlainTextEdit* Memo1 = nullptr;
  QListWidget *ListBox9 = nullptr, *ListBox10 = nullptr;
  QCheckBox *CHKFONTBOLD = nullptr, *CHKFONTITALIC = nullptr, *CHKFONTUNDRL = nullptr, *CHKFONTSTRKE = nullptr;
  ui::ColorPanel* ColorPanel2 = nullptr;
  QToolButton* TDrwOnOffBtn2 = nullptr;
  // "Merge" page.
  QPushButton* TDMergeOpnBtn = nullptr;
  ui::PictureView *Image8 = nullptr, *Image9 = nullptr;
  QScrollArea* Image8Box = nullptr;
  QToolButton *TDrwOnOffBtn3 = nullptr, *TDMergeBtn = nullptr;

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
  // "Draw" page.
  void TDLineClick();
  void TDRectClick();
  void TDRndRectClick();
  void TDEclipseClick();
  void TDArchClick();
  void TDDotsClick();
  void TDOnOffClick();
  void TrackBar2Change();
  void TrackBar3Change();
  void TrackBar4Change();
  void ColorPanel1Change();
  // The working picture's pointer handlers (positions in Image1's coordinates).
  void Image1MouseDown(Qt::MouseButton button, QPointF at);
  void Image1MouseMove(QPointF at);
  void Image1MouseUp(QPointF at);
  // "Shapes" page.
  void ListBox8ItemClick();
  void RDSHAPFILLClick();
  void RDSHAPINNClick();
  void RDSHAPOUTClick();
  void ColorPanel3Change();
  void TrackBar5Change();
  void TDrwOnOffBtnClick();
  // "Text" page.
  void TDrwOnOffBtn2Click();
  // "Merge" page and the merge source's pointer handlers (Image8's coordinates).
  void TDMergeOpnBtnClick();
  void TDrwOnOffBtn3Click();
  void TDMergeBtnClick();
  void Image8MouseDown(Qt::MouseButton button, QPointF at);
  void Image8MouseMove(QPointF at);
  void Image8MouseUp(QPointF at);
  void Image8Click();
  void Image8DblClick();
  void Image9DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  QWidget* buildEffectPanel();
  void buildDrawPage(QWidget* page);
  void buildShapesPage(QWidget* page);
  void buildTextPage(QWidget* page);
  void buildMergePage(QWidget* page);
  void drawToolChosen(QLatin1String mode);
  // The five on/off pictures from the lamps.
  void showLamps();
  // What the tool pages hold now.
  StrokeInputs inputs() const;
  ShapePanel shapePanel() const;
  TextSettings textSettings() const;
  EditPage activePage() const;
  void showShapePreview();
  // Routes the mouse events of Image1 and Image8 to their handlers.
  bool pictureMouseEvent(QObject* watched, QMouseEvent* event);
  void takeShownPicture();
  void placePicture();
  void showHistoryEntry(const std::optional<QString>& entry);
  void scheduleEffect();
  void setEffectDragging(bool dragging);

  EffectController effects_;     // the effect now applied (Filter)
  bool effectPending_ = false;   // a parameter change waits to be computed
  bool effectDragging_ = false;  // a slider or grip is held: preview only
  HistoryOwners undoOwners_;
  std::unique_ptr<files::PictureHistory> history_;
  QMenu* pictureMenu_ = nullptr;
  // The picture tools: the working picture's pen, the switches' lamps, the
  // shape library, the merge source and the stroke in progress.
  imaging::Canvas canvas_;
  ToolLamps lamps_;
  ShapeTool shapes_;
  MergeSource merge_;
  PictureStroke stroke_;
  bool fitAfterStroke_ = false;  // a double click waits for its stroke's release
};

}  // namespace lv::editor
