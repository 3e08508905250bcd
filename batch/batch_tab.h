#pragma once
// The "Batch" tab: a list of pictures and one operation for all of them
// (copy, move, rename, send, edit, HTML album, a sheet of twelve). Runs go on
// worker threads; the tab shows their progress and can cancel them.

#include "batch/batch_adjust.h"
#include "core/tab.h"

#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lv::ui {
class PictureView;
}
namespace lv::browse {
class ThumbnailLoader;
}

namespace lv::batch {

class BatchRun;
struct AlbumJob;
struct FileJob;
struct MergeJob;

class TabBatch : public core::Tab {
  Q_OBJECT
 public:
  explicit TabBatch(core::Frame& frame, QWidget* parent = nullptr);
  ~TabBatch() override;

  // Start-up: the HTML picture size in the two size edits.
  void FormCreate();
  // First showing: "Copy" and "Use HTML Pages on Local Computer" chosen.
  void FormShow();
  // Closing: a run stops before its next file and is waited for.
  void FormClose();
  QMenu* contextMenu() override { return batchMenu_; }
  bool takes(core::ToolAction action) const override;
  void openFiles(const QStringList& paths) override;

  // The listed paths, in order.
  QStringList batchFiles() const;
  bool running() const;
  // The current slider values and "Apply" boxes.
  Adjustments adjustments() const;

  void AddBatchFile(const QString& path);
  void ResetBatchSliders();
  bool CheckBatchTarget();
  bool CheckHtmlTarget();

  // Controls (the object name of each is its member name).
  QListWidget* ListBox11 = nullptr;
  QWidget* Panel4 = nullptr;
  QGroupBox* RDBTMODE = nullptr;
  QRadioButton *RDBTCOPY = nullptr, *RDBTMOVE = nullptr, *RDBTRENAME = nullptr,
               *RDBTSEND = nullptr, *RDBTEDIT = nullptr, *RDBTHTML = nullptr, *RDBMERG = nullptr;
  QLineEdit* Edit4 = nullptr;
  QPushButton *BTOKBtn = nullptr, *BTCANCELBtn = nullptr;
  QProgressBar* ProgressBar3 = nullptr;
  ui::PictureView *Image5 = nullptr, *Image10 = nullptr;
  QWidget* Panel6 = nullptr;
  QSlider *TrackBar6 = nullptr, *TrackBar7 = nullptr, *TrackBar8 = nullptr, *TrackBar9 = nullptr;
  QCheckBox *CHKBRIGHT = nullptr, *CHKCONTRAST = nullptr, *CHKHUE = nullptr, *CHKBLUR = nullptr;
  QWidget* Panel7 = nullptr;
  QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr;
  QCheckBox *CHKASPECTRATIO = nullptr, *CHKZIP = nullptr;
  QRadioButton *RDUSE1 = nullptr, *RDUSE2 = nullptr;
  QComboBox *CMBCLRB = nullptr, *CMBCLRT = nullptr;
  QAction *MenuItem21 = nullptr, *MenuItem22 = nullptr;

 public slots:
  void ListBox11Click();
  void ListBox11DblClick();
  void MenuItem21Click();
  void MenuItem22Click();
  void RDBTCOPYClick();
  void RDBTMOVEClick();
  void RDBTRENAMEClick();
  void RDBTSENDClick();
  void RDBTEDITClick();
  void RDBTHTMLClick();
  void RDBMERGClick();
  void Edit4DblClick();
  void Image5DblClick();
  void BTOKBtnClick();
  void BTCANCELBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel6(QWidget* parent);
  void buildPanel7(QWidget* parent);
  void setMode(const QString& dstMode);
  void previewAdjustment(int which);
  void commitPreview();
  void loadPreview(const QString& path);
  void runFiles();
  void runHtml();
  void runMerge();
  void SendPictures();
  void startRun(std::unique_ptr<BatchRun> run);
  void runProgress(int done, int total, const QString& label);
  void runFinished();
  void showTargetMessage(const QString& message, QWidget* focus);
  QString itemPath(const QListWidgetItem* item) const;

  QMenu* batchMenu_ = nullptr;
  browse::ThumbnailLoader* loader_ = nullptr;
  int thumbGeneration_ = -1;
  std::unique_ptr<BatchRun> run_;
  bool busy_ = false;  // from the start of a run until its end is handled
  QString runMode_;
  std::shared_ptr<FileJob> fileJob_;
  std::shared_ptr<AlbumJob> albumJob_;
  std::shared_ptr<MergeJob> mergeJob_;
};

}  // namespace lv::batch
