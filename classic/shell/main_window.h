#pragma once
// The classic main window TLumivault1: a frame around the folder browser,
// the seven tab forms (MDI children in tabbed view), menus, tool bar and
// status bar. It owns TGlobals and runs start-up and close.

#include "classic/shell/frame.h"
#include "classic/shell/main_state.h"
#include "platform/files/picture_history.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QNetworkAccessManager;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace lv::classic {

class FolderBrowser;
class ScannerPanel;
class TAbout1;
class TGetURL1;
class TMDIChild9;
class TQuikTips1;
class TSetConf1;
class TSetFolder1;
class TTabDistribute1;
class TTabDocument1;
class TTabMultiMedia1;
class TTabOrganize1;
class TTabPicture1;
class TTabSlideShow1;
class TTabThumb1;
class ClassicTabForm;

struct ClassicStart {
  QString programFolder;   // the executable's folder (tests: a temporary one)
  QStringList arguments;   // the command line without the program name
};

class TLumivault1 : public QMainWindow, public ClassicFrame {
  Q_OBJECT
 public:
  explicit TLumivault1(ClassicStart start, QWidget* parent = nullptr);
  ~TLumivault1() override;

  // The start-up run when the window is first shown: settings, working
  // folders, file types, tab forms, dialogs, the file to open. False (after
  // a message naming the folder) when the program folder cannot be written;
  // the program then ends.
  bool startUp();

  // ClassicFrame
  TGlobals& globals() override { return g_; }
  const ClassicFileTypes& fileTypes() const override { return types_; }
  QWidget* frameWindow() override { return this; }
  void OpenFile(const QString& pathOrAddress) override;
  void AskSavePicture() override;
  void ShowHelp(const QString& page) override;
  void activateTab(int index) override;
  int activeTab() const override;
  QString shellFolder() const override;
  QStringList shellNameFilters() const override;
  QStringList filterLabels() const override;
  void setQuickFolders(const QStringList& lines) override;
  QStringList quickFolders() const override;
  void AddFromShell(const QString& path) override;
  void ApplyColors() override;
  void SetStatusBarImage() override;
  void SetStatusBarText() override;
  void SetStatusBarMedia() override;

  // Operations of the menus and tool bar.
  void OpenPictDialog();
  bool SaveCurrentFile();
  void CopyRenameFile(QChar mode);  // 'C' copy, 'R' rename
  void DeleteFile();
  void CreateNewFolder();
  void ConvertFile();
  void UnZipFile();
  void TBackBtnClick();
  void TFwdBtnClick();
  void ShowUrlDialog();
  void ShowSettings(const QString& page);  // "C" colours, "O" options
  void ShowFolderListDialog();
  void ShowTips(const QString& mode);      // "N" start-up, "X" quick
  // Opens an address from the web-address dialog: pictures are fetched into
  // Temp and shown in the picture tab, everything else goes to OpenFile.
  void OpenAddress(const QString& address);
  void TwainSelectSource();
  void TwainAcquire();
  static int GetFileSize(const QString& path);

  MainState& state() { return state_; }
  FolderBrowser* browser() const { return browser_; }
  const files::PictureHistory& pictureHistory() const { return history_; }
  TTabPicture1* pictureTab() const { return TabPicture1; }
  TTabDocument1* documentTab() const { return TabDocument1; }
  TTabMultiMedia1* mediaTab() const { return TabMultiMedia1; }
  TGetURL1* urlDialog() const { return GetURL1; }
  TMDIChild9* helpWindow() const { return helpWindow_; }
  ScannerPanel* scanner() const { return Frame2; }
  // Dialogs made at start, in the order they were made.
  QStringList dialogOrder() const;
  bool notYetActivated() const { return notActivated_; }

  QMdiArea* PageControl1;
  QListWidget* ListBox1;
  QLabel* StatusPanels[5];

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildUi();
  void buildMenus();
  void buildToolBar();
  void CreateTabForms();
  void CreateDialogs();
  void PageControl1Change(int index);
  void Timer1Timer();
  void openPicture(const QString& path, bool fromHistory);
  void openDocument(const QString& path, bool asText, bool webDocument);
  bool savePictureAs();
  void showHistory();
  void walkHistory(bool forward);
  void information(const QString& text);
  bool question(const QString& text);
  QMdiSubWindow* subWindow(int index) const;
  void setMenuGroup(const QList<QAction*>& group, bool shown);

  ClassicStart start_;
  TGlobals g_;
  MainState state_;
  ClassicFileTypes types_;
  files::PictureHistory history_;
  bool notActivated_ = true;
  bool started_ = false;
  bool closing_ = false;
  int wantedTab_ = 0;

  FolderBrowser* browser_ = nullptr;
  QSplitter* Splitter1 = nullptr;
  QToolBar* AdvToolBar1 = nullptr;
  QTimer* Timer1 = nullptr;
  ScannerPanel* Frame2 = nullptr;

  TTabPicture1* TabPicture1 = nullptr;
  TTabThumb1* TabThumb1 = nullptr;
  TTabMultiMedia1* TabMultiMedia1 = nullptr;
  TTabSlideShow1* TabSlideShow1 = nullptr;
  TTabOrganize1* TabOrganize1 = nullptr;
  TTabDocument1* TabDocument1 = nullptr;
  TTabDistribute1* TabDistribute1 = nullptr;
  QList<ClassicTabForm*> tabs_;
  QList<QMdiSubWindow*> subWindows_;

  TGetURL1* GetURL1 = nullptr;
  TAbout1* About1 = nullptr;
  TSetConf1* SetConf1 = nullptr;
  TSetFolder1* SetFolder1 = nullptr;
  TQuikTips1* QuikTips1 = nullptr;
  TMDIChild9* helpWindow_ = nullptr;

  QNetworkAccessManager* network_ = nullptr;
  QObject* download_ = nullptr;
  QList<QAction*> pictureItems_;
  QList<QAction*> playerItems_;
  QList<QAction*> documentItems_;
};

}  // namespace lv::classic
