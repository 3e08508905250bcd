#pragma once
// The main window of Lumivault: a frame around the seven tabs. It owns the
// working state of the run, the tables open for the whole run, the tool
// bars, the tab control and the status bar, start-up and closing; each tool
// bar action goes to the tab that is active.

#include "app/shell_rules.h"
#include "core/frame.h"
#include "platform/dataset/table.h"

#include <QMainWindow>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QTimer;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QPushButton;

namespace lv::core {
class Tab;
enum class ToolAction;
}
namespace lv::browse {
class TabThumbs;
}
namespace lv::editor {
class TabEdit;
}
namespace lv::catalog {
class TabOrganize;
class TGroup1;
}
namespace lv::slideshow {
class TabSlideShow;
}
namespace lv::batch {
class TabBatch;
}
namespace lv::multimedia {
class TabMedia;
}
namespace lv::mail {
class TabEMail;
}

namespace lv::print {
class TPrntPrmpt1;
}
namespace lv::sharing {
class LanExchange;
class TTetherWin1;
}  // namespace lv::sharing

namespace lv::app {

class TQuikStart1;
class TSetOptn1;

// Shows or hides a button that sits on a tool bar.
void setToolButtonShown(QToolButton* button, bool shown);
bool toolButtonShown(const QToolButton* button);

struct StartOptions {
  QString root;            // the working folder (ROOTPATH)
  QStringList arguments;   // the program's arguments, program name first
  // A catalog file at least this large is read on another thread while the
  // window comes up; its trees and lists fill when it has been read.
  qint64 backgroundCatalogBytes = 4 << 20;
};

class TLumivault1 : public QMainWindow, public core::Frame {
  Q_OBJECT
 public:
  explicit TLumivault1(const StartOptions& start, QWidget* parent = nullptr);
  ~TLumivault1() override;

  // The tabs.
  browse::TabThumbs* thumbsTab() const { return TabThumbs; }
  editor::TabEdit* editTab() const { return TabEdit; }
  catalog::TabOrganize* organizeTab() const { return TabOrganize; }
  slideshow::TabSlideShow* slideShowTab() const { return TabSlideShow; }
  batch::TabBatch* batchTab() const { return TabBatch; }
  multimedia::TabMedia* mediaTab() const { return TabMedia; }
  mail::TabEMail* mailTab() const { return TabEMail; }

  const AppState& state() const { return state_; }
  // Messages that start-up reported (tables that could not be opened, a
  // picture that could not be loaded, folders that could not be made).
  const QStringList& startupProblems() const { return startupProblems_; }
  // The menus of the tabs that have one (null for ContextMenu::None).
  QMenu* contextMenu(ContextMenu which) const;
  int thumbnailColumnCount() const;
  // Filter text the open dialog offers now.
  const QString& openDialogFilter() const { return openDialogFilter_; }
  const QString& localProfileName() const { return localProfileName_; }
  bool formShowDone() const { return formShowDone_; }
  // False when the organizer's detail fields start disabled (empty catalog,
  // or a file named on the command line).
  bool organizerFieldsEnabled() const { return organizerFieldsEnabled_; }
  TQuikStart1* quickStartWindow() const { return TQuikStart1_; }
  TSetOptn1* optionsDialog() const { return TSetOptn1_; }
  print::TPrntPrmpt1* printWindow() const { return TPrntPrmpt1_; }

  // Options (main_window_options.cpp).
  void SetOptions();
  bool UpDateOptionsFile();
  void FillToAddresses(const QStringList& storedToAddresses);

  // ---- core::Frame
  AppState& state() override { return state_; }
  dataset::Table& catalogTable() override;
  // True while a large catalog is still being read (see StartOptions).
  bool catalogReading() const { return catalogRead_.valid(); }
  dataset::Table& slideShowTable() override { return *ClientDataSet2; }
  dataset::Table& slideShowSoundTable() override { return *ClientDataSet3; }
  dataset::Table& slideShowHeaderTable() override { return *ClientDataSet5; }
  dataset::Table& mailAccountTable() override { return *ClientDataSet4; }
  QWidget* dialogParent() override { return this; }
  bool closing() const override { return closing_; }
  MainTab activeTab() const override;
  void setActiveTab(MainTab tab) override;
  void setStatusText(const QString& text) override;
  void setCaptionSuffix(const QString& suffix) override;
  void setOpenEnabled(bool enabled) override;
  void setSaveEnabled(bool enabled) override;
  void setUploadButtonsShown(bool shown) override;
  QStringList chooseFilesToOpen(bool many) override;
  int openDialogFilterIndex() const override { return openDialogFilterIndex_; }
  void SetOpenDialogFilter() override;
  void report(const QString& message) override;
  bool askMessageWindow(const QString& question) override;
  bool saveCounters() override;
  void showHelpWindow() override { THelpBtnClick(); }
  QString storedToAddresses() override;
  void ChkSaveEdits() override;
  bool showPictureInEditor(const QString& path) override;
  void showImageInEditor(const QImage& picture, const QString& path) override;
  void copyImageToEditor(const QImage& picture, const QString& path) override;
  void attachToMail(const QStringList& paths) override;
  void PlayFile(const QString& path) override;
  void LoadOrganizerTrees() override;
  void FillAlbumLists() override;
  void FillSlideShowLists() override;
  void slideShowReceived(const QString& name) override;
  void AddThumbNailBitmap(const QImage& picture, const QString& name) override;
  CatalogChoice catalogChoice() override;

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
  QComboBox* CMBEMACCNT = nullptr;
  QTabWidget* TabControl1 = nullptr;
  QToolButton* MnuBtn1 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label3A = nullptr;
  QTimer* Timer1 = nullptr;  // the clock, every second

 public slots:
  void TabControl1Change();
  void MnuBtn1Click();
  void THelpBtnClick();
  void OptionsBtnClick();
  void GroupBtnClick();
  void PrintBtnClick();
  // Every second: date and time in Label35; the media tab's position slider.
  void Timer1Timer();
  // Tool-bar actions, handed to the active tab.
  void TOpenBtnClick();
  void SaveBtnClick();
  void DeleteBtnClick();
  void UndoBtnClick();
  void FavoriteBtnClick();
  void TPrevBtnClick();
  void TNextBtnClick();
  // Sends to the chosen peer on the local network, by the active tab.
  void SendPictBtnClick();

 public:
  sharing::LanExchange& lanExchange() { return *lanExchange_; }
  sharing::TTetherWin1& receivedPictures() { return *TTetherWin1_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildToolBars();
  void buildTabs();
  void buildStatusBar();

  void FormCreate(const StartOptions& start);
  void FormShow();
  void FormClose();
  void FormResize();

  // Start-up steps.
  void FillPasswordTables();
  void OpenCatalogTable(const QString& path);
  // The rest of OpenCatalogTable, once the rows are in.
  void catalogOpened(bool lastPictureWasEmpty);
  // A large catalog: read it on another thread; awaitCatalog() takes it in
  // (waiting for the read when it is not done), then fills what shows it.
  void readCatalogInBackground(const QString& path);
  void awaitCatalog();
  void OpenSlideShowTables(const QString& picturePath, const QString& soundPath,
                           const QString& headerPath);
  void OpenMailAccounts();
  void SetWindowDefaults();
  void OpenOptions();
  void FindList();
  QStringList slideShowNames();
  void OpenOptionsForDialog();
  void setListTextColour(std::optional<Argb> colour);
  void ClearTempFolder();
  void applyWindowPlace();
  void applyStyle();
  void showStartupProblems();
  bool openTable(dataset::Table& table, const QString& path, bool setAsideWhenUnreadable);
  core::Tab* currentTab() const;
  void runToolAction(core::ToolAction action);

  AppState state_;
  std::unique_ptr<dataset::Table> ClientDataSet1;  // catalog
  std::future<dataset::Table::Prepared> catalogRead_;  // valid while a read runs or waits
  bool catalogLastPictureEmpty_ = true;
  std::unique_ptr<dataset::Table> ClientDataSet2;  // slide-show pictures
  std::unique_ptr<dataset::Table> ClientDataSet3;  // slide-show sounds
  std::unique_ptr<dataset::Table> ClientDataSet5;  // slide-show headers
  std::unique_ptr<dataset::Table> ClientDataSet4;  // mail accounts
  // The seven tabs, in the order they are shown.
  browse::TabThumbs* TabThumbs = nullptr;
  editor::TabEdit* TabEdit = nullptr;
  catalog::TabOrganize* TabOrganize = nullptr;
  slideshow::TabSlideShow* TabSlideShow = nullptr;
  batch::TabBatch* TabBatch = nullptr;
  multimedia::TabMedia* TabMedia = nullptr;
  mail::TabEMail* TabEMail = nullptr;
  TQuikStart1* TQuikStart1_ = nullptr;  // getting-started window, made at start
  TSetOptn1* TSetOptn1_ = nullptr;      // options dialog, made when first asked for
  print::TPrntPrmpt1* TPrntPrmpt1_ = nullptr;  // print window, made at the first "Print"
  sharing::TTetherWin1* TTetherWin1_ = nullptr;  // received-pictures window, made at start
  sharing::LanExchange* lanExchange_ = nullptr;  // the local-network exchange
  QStringList startupProblems_;
  QStringList pendingProblems_;  // reported before the window showed
  int exposeWaits_ = 0;
  bool startupShown_ = false;  // the window stands; problems are shown at once
  QString localProfileName_;
  QString openDialogFilter_;
  int openDialogFilterIndex_ = 1;
  bool formShowDone_ = false;
  bool organizerFieldsEnabled_ = true;
  bool closing_ = false;
};

}  // namespace lv::app
