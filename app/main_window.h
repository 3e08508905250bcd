#pragma once
// The main window of Lumivault: it owns the working state of the run, the
// catalog tables, the tool bars and the seven tabs.

#include "core/app_state.h"
#include "app/shell_rules.h"
#include "editor/edit_session.h"
#include "editor/effect_controller.h"
#include "platform/dataset/table.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;

namespace lv::ui {
class PictureView;
}
namespace lv::catalog {
class TGroup1;
class TSelectFile1;
}
namespace lv::files {
class PictureHistory;
}
namespace lv::browse {
class ThumbnailLoader;
class ThumbnailModel;
}

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

class TQuikStart1;
class TSetOptn1;

// Shows or hides a button that sits on a tool bar.
void setToolButtonShown(QToolButton* button, bool shown);
bool toolButtonShown(const QToolButton* button);

struct StartOptions {
  QString root;            // the working folder (ROOTPATH)
  QStringList arguments;   // the program's arguments, program name first
};

class TLumivault1 : public QMainWindow {
  Q_OBJECT
 public:
  const editor::EffectController& effectController() const { return effects_; }
  explicit TLumivault1(const StartOptions& start, QWidget* parent = nullptr);
  ~TLumivault1() override;

  AppState& state() { return state_; }
  const AppState& state() const { return state_; }

  MainTab activeTab() const;
  void setActiveTab(MainTab tab);
  // Messages that start-up reported (tables that could not be opened, a
  // picture that could not be loaded, folders that could not be made).
  const QStringList& startupProblems() const { return startupProblems_; }
  // The menu MnuBtn1 shows on the active tab (null when the tab has none).
  QMenu* contextMenu(ContextMenu which) const;
  int thumbnailColumnCount() const { return thumbColumns_; }
  // Filter text and 1-based entry the open dialog offers now.
  const QString& openDialogFilter() const { return openDialogFilter_; }
  int openDialogFilterIndex() const { return openDialogFilterIndex_; }
  const QString& localProfileName() const { return localProfileName_; }
  browse::ThumbnailModel* thumbnailModel() const { return thumbModel_; }
  browse::ThumbnailModel* albumPictureModel() const { return albumModel_; }
  browse::ThumbnailLoader* thumbnailLoader() const { return thumbLoader_.get(); }
  const files::PictureHistory& pictureHistory() const { return *history_; }
  bool formShowDone() const { return formShowDone_; }
  // False when the organizer's detail fields start disabled (empty catalog,
  // or a file named on the command line).
  bool organizerFieldsEnabled() const { return organizerFieldsEnabled_; }
  TQuikStart1* quickStartWindow() const { return TQuikStart1_; }
  catalog::TGroup1* groupDialog() const { return TGroup1_; }

  // Tables open for the whole run.
  dataset::Table& catalogTable() { return *ClientDataSet1; }
  dataset::Table& slideShowTable() { return *ClientDataSet2; }
  dataset::Table& slideShowSoundTable() { return *ClientDataSet3; }
  dataset::Table& slideShowHeaderTable() { return *ClientDataSet5; }
  dataset::Table& mailAccountTable() { return *ClientDataSet4; }

  // Routines other parts of the program call.
  void LoadPicture();
  void ChkSaveEdits();
  void SetOpenDialogFilter();
  // Loads a picture file into Image1 and Image2; reports a failure to the
  // user (naming the file) and returns false.
  bool loadPictureFile(const QString& path);
  // Adds a ready-made picture (received, or taken by the camera) to the
  // thumbnail list under a bare file name.
  void AddThumbNailBitmap(const QImage& picture, const QString& name);
  // Options (main_window_options.cpp).
  void SetOptions();
  bool UpDateOptionsFile();
  void FillToAddresses(const QStringList& storedToAddresses);
  TSetOptn1* optionsDialog() const { return TSetOptn1_; }

  // Controls (the object name of each is its member name).
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QToolButton *TOpenBtn = nullptr, *TPrevBtn = nullptr, *TNextBtn = nullptr, *THelpBtn = nullptr,
              *UndoBtn = nullptr, *FavoriteBtn = nullptr, *SaveBtn = nullptr, *PrintBtn = nullptr,
              *OptionsBtn = nullptr, *DeleteBtn = nullptr, *SendPictBtn = nullptr,
              *GroupBtn = nullptr, *OrgEMBtn = nullptr, *ShareBtn = nullptr,
              *CameraBtn = nullptr, *TUpldGoogBtn = nullptr, *TUpldFBBtn = nullptr,
              *TUpldflckrBtn = nullptr;
  QToolButton *MSetUpBtn = nullptr, *MRecvBtn = nullptr, *MSendBtn = nullptr, *MReplyBtn = nullptr,
              *MFrwdBtn = nullptr, *MHelpBtn = nullptr, *MDeleteBtn = nullptr;
  QPushButton* ViewBtn = nullptr;
  QComboBox* CMBEMACCNT = nullptr;
  QTabWidget* TabControl1 = nullptr;
  QWidget *TabThumbs = nullptr, *TabEdit = nullptr, *TabOrganize = nullptr,
          *TabSlideShow = nullptr, *TabBatch = nullptr, *TabMedia = nullptr, *TabEMail = nullptr;
  QToolButton* MnuBtn1 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label3A = nullptr;
  // ThumbNails
  QComboBox *CMBFILTER = nullptr, *CMBFAVORITES = nullptr, *CMBSLSTHM = nullptr;
  QListView* ListBox7 = nullptr;
  // Edit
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
  // Organize
  QTreeWidget* TreeView1 = nullptr;
  QListView* ListBox5 = nullptr;
  QWidget* Panel9 = nullptr;
  QPushButton *OrgNewBtn = nullptr, *OrgSavBtn = nullptr, *OrgAddBtn = nullptr,
              *OrgDelBtn = nullptr;
  QComboBox *CMBGROUP = nullptr, *CMBPRIORITY = nullptr;
  QLineEdit *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit13 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QRadioButton *RDALBUM = nullptr, *RDVIDEO = nullptr, *RDMUSIC = nullptr;
  // Slide Show
  QWidget* Panel1 = nullptr;
  QTreeWidget* TreeView2 = nullptr;
  QListWidget* ListBox4 = nullptr;
  QComboBox* CMBSLS = nullptr;
  // Batch
  QListWidget* ListBox11 = nullptr;
  QWidget* Panel4 = nullptr;
  QRadioButton *RDBTCOPY = nullptr, *RDUSE1 = nullptr;
  QLineEdit *Edit5 = nullptr, *Edit6 = nullptr;
  // MultiMedia
  QWidget* MediaPlayerControl2 = nullptr;
  ui::PictureView* Image11 = nullptr;
  QTreeWidget* TreeView3 = nullptr;
  QComboBox *CMBALBUMS = nullptr, *CMBTIME2 = nullptr;
  QListWidget* ListBox12 = nullptr;
  // Cloud / EMail
  QTableWidget* StringGrid4 = nullptr;
  QPlainTextEdit* Memo4 = nullptr;
  QListWidget* ListBox6 = nullptr;
  QLineEdit *MailFromEdit = nullptr, *MailToEdit = nullptr;
  QTabWidget* TabControl3 = nullptr;
  QComboBox *CMBALBUMS2 = nullptr, *CMBSLS2 = nullptr;
  QRadioButton* RDALBUMCLD = nullptr;

 public slots:
  void TabControl1Change();
  void TabControl2Change();
  void TabControl3Change();
  void MnuBtn1Click();
  void THelpBtnClick();
  void OptionsBtnClick();
  void CMBFILTERChange();
  void TOpenBtnClick();
  void FavoriteBtnClick();
  void OrgDelBtnClick();
  void TreeView1Click();
  void OrgNewBtnClick();
  void OrgSavBtnClick();
  void mnuDelAllClick();
  // Effects on the editor's "Edit" panel.
  void ListBox1Click();
  void ListBox2Click();
  void ApplyEffect();
  void EffectTrackChange(int index, double value);
  void EffectColorChange(int index, const QColor& colour);
  void EffectPointChange(int index, QPointF at);
  // Computes a change still waiting (or shown only as a preview) now.
  void settleEffect();
  void TreeView1DblClick();
  void ListBox5DblClick();
  void mnuViewClick();
  void mnuEditClick();
  void Edit10DblClick();
  void RDALBUMChange();
  void RDVIDEOChange();
  void RDMUSICChange();
  // The four sort entries of the organizer menu: "Name", "Path", "ID", "Type".
  void sortCatalog(const QString& order);
  void GroupBtnClick();
  void DeleteBtnClick();
  void MoveBtnClick();
  void UndoBtnClick();
  void SaveBtnClick();
  void RotateBtnClick();
  void TrackBar1Change();
  void FlipBtnClick();
  void ResizeBtnClick();
  void ResizePicture();
  void RSzeHBtnChangeTracking();
  void RSzeWBtnChange();
  void PictureMenuClick(int entry);
  void ListBox7DblClick();
  void CMBFAVORITESChange();
  void CMBSLSTHMChange();
  void TPrevBtnClick();
  void TNextBtnClick();  // index into the picture menu's entries

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  void buildToolBars();
  void buildTabs();
  void buildStatusBar();
  void buildMenus();
  QWidget* buildThumbsTab();
  QWidget* buildEditTab();
  QWidget* buildOrganizeTab();
  QWidget* buildSlideShowTab();
  QWidget* buildBatchTab();
  QWidget* buildMediaTab();
  QWidget* buildMailTab();

  void FormCreate(const StartOptions& start);
  void FormShow();
  void FormClose();
  void FormResize();

  // Start-up steps.
  void FillPasswordTables();
  void OpenCatalogTable(const QString& path);
  void OpenSlideShowTables(const QString& picturePath, const QString& soundPath,
                           const QString& headerPath);
  void OpenMailAccounts();
  void SetWindowDefaults();
  void OpenOptions();
  void ShowFolderThumbNails();
  void FillAlbumLists();
  void LoadOrganizerTrees();
  void ShowAlbumPictures();
  void LoadSlideShowTree();
  void FillSlideShowLists();
  void FindList();
  void OpenOptionsForDialog();
  void setListTextColour(std::optional<Argb> colour);
  void ClearTempFolder();
  void applyWindowPlace();
  void placePicture();
  void takeShownPicture();
  void addFilesToAlbum(const QStringList& files);
  bool showPictureInEditor(const QString& path);
  void playMediaFile(const QString& path);
  bool organizerEvent(QObject* watched, QEvent* event);
  void scheduleEffect();
  void setEffectDragging(bool dragging);
  void showHistoryEntry(const std::optional<QString>& entry);
  void saveSelectedThumbnail();
  void applyStyle();
  bool openTable(dataset::Table& table, const QString& path, bool setAsideWhenUnreadable);
  void report(const QString& message);

  AppState state_;
  editor::EffectController effects_;  // the effect now applied (Filter)
  bool effectPending_ = false;         // a parameter change waits to be computed
  bool effectDragging_ = false;        // a slider or grip is held: preview only
  editor::HistoryOwners undoOwners_;
  std::unique_ptr<browse::ThumbnailLoader> thumbLoader_;
  browse::ThumbnailModel* thumbModel_ = nullptr;
  browse::ThumbnailModel* albumModel_ = nullptr;  // pictures of the current album
  std::unique_ptr<files::PictureHistory> history_;
  std::unique_ptr<dataset::Table> ClientDataSet1;  // catalog
  std::unique_ptr<dataset::Table> ClientDataSet2;  // slide-show pictures
  std::unique_ptr<dataset::Table> ClientDataSet3;  // slide-show sounds
  std::unique_ptr<dataset::Table> ClientDataSet5;  // slide-show headers
  std::unique_ptr<dataset::Table> ClientDataSet4;  // mail accounts
  QMenu *pictureMenu_ = nullptr, *organizerMenu_ = nullptr, *batchMenu_ = nullptr;
  TQuikStart1* TQuikStart1_ = nullptr;  // getting-started window, made at start
  catalog::TGroup1* TGroup1_ = nullptr;  // group maintenance, made at start
  catalog::TSelectFile1* TSelectFile1_ = nullptr;  // album selection, made at start
  TSetOptn1* TSetOptn1_ = nullptr;      // options dialog, made when first asked for
  QStringList startupProblems_;
  QString localProfileName_;
  QString openDialogFilter_;
  int openDialogFilterIndex_ = 1;
  int thumbColumns_ = 6;
  bool formShowDone_ = false;
  bool organizerFieldsEnabled_ = true;
  qint64 selectedRowId_ = 0;  // catalog row shown in the organizer's panel (0: a new header)
  bool closing_ = false;
  bool inStartup_ = true;
};

}  // namespace lv::app
