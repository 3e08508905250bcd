#pragma once
// The options dialog "Lumi Vault Options": the window style, start-up
// choices, folders and counters, the mail addresses, and backup and restore
// of all table files. It is made once and keeps its controls between uses.

#include "core/app_state.h"
#include "app/options/backup.h"
#include "app/options/options_store.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

// What the dialog needs from the main window. An entry left empty does
// nothing (or gives nothing).
struct OptionsLinks {
  std::function<QStringList()> slideShowEntries;  // the main window's slide-show selector
  std::function<QStringList()> albumEntries;      // the main window's album selector
  std::function<void()> setOptions;               // SetOptions of the main window
  std::function<bool()> updateOptionsFile;        // UpDateOptionsFile; false: not stored (reported)
  // Text colour of the mail list (and the cloud lists); none: the style's own.
  std::function<void(std::optional<Argb>)> setListTextColour;
  std::function<void()> showHelp;                  // help, on the options page
  std::function<std::vector<WorkingTable>()> workingTables;  // the table files, with open tables
  std::function<void()> tablesRestored;            // rebuild what shows the restored tables
  // The local-network row ("Connect", CMBUSERS, the pairing code).
  std::function<QWidget*()> lanPanel;
};

class TSetOptn1 : public QDialog {
  Q_OBJECT
 public:
  TSetOptn1(AppState& state, OptionsLinks links, QWidget* parent = nullptr);

  // FormShow, then the dialog runs modally through the ui port.
  int run();

  // The controls the options record holds.
  OptionsDialogValues values() const;
  // Fills the controls the options read gives (addresses, folders, user
  // name, check boxes) and selects the start slide show when listed.
  void setValues(const OptionsDialogValues& v);
  // Selects `name` in the style list (exact match); nothing when not listed.
  void selectStyle(const QString& name);
  // The text of the backup panel ("Copying Files", "3 Files Copied.", ...).
  QString statusText() const;
  const QString& workFolder() const { return WKFOLDER; }

  // Controls (the object name of each is its member name).
  QTabWidget* TabControl1 = nullptr;
  QWidget *TabStyles = nullptr, *TabOptions = nullptr, *TabEMail = nullptr, *TabBackup = nullptr;
  QListWidget* ListBox1 = nullptr;
  QComboBox *CMBSLS = nullptr, *CMBPHOTOALB = nullptr;
  QCheckBox *CHKHORZGRID = nullptr, *CHKVERTGRID = nullptr, *CHKTOEMAIL = nullptr,
            *CHKRMTSAVE = nullptr, *CHKQKSTOF = nullptr;
  // Edit1 "From", Edit2 .. Edit11 "To" addresses.
  std::array<QLineEdit*, 11> mailEdits{};
  QLineEdit *Edit1 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr,
            *Edit15 = nullptr;
  QSpinBox *ALBCOUNT = nullptr, *VIDCOUNT = nullptr, *MUSCOUNT = nullptr;
  QRadioButton *RDBACKUP = nullptr, *RDRESTORE = nullptr;
  QLabel* CopyPanel = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

 public slots:
  void FormShow();
  void ListBox1ItemClick(QListWidgetItem* item);
  void OKBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();
  void Edit12DblClick();
  void Edit14DblClick();
  void Edit15DblClick();
  // Closing without OK also undoes a style that was only tried in the list.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  void FormCreate();
  bool acceptStyle();
  bool acceptOptions();
  void backupAllFiles();
  void restoreAllFiles();
  void setStatus(const QString& text);
  void undoTriedStyle();

  AppState& s_;
  OptionsLinks links_;
  QString WKFOLDER;      // folder of the last backup or restore
  Argb FONT_COLOR = 0xFFFFFFFF;
  bool styleTried_ = false;
  QString sheetBeforeTry_;
};

}  // namespace lv::app
