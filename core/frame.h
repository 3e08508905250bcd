#pragma once
// What the main window offers its tabs: the working state, the tables open
// for the whole run, and the few moves that cross from one tab to another.
// The main window implements it; each tab gets it at construction and never
// reaches another tab's widgets.

#include "core/app_state.h"
#include "core/file_types.h"

#include <QString>
#include <QStringList>

class QImage;
class QWidget;

namespace lv::dataset {
class Table;
}

namespace lv::core {

// The priority and group a new catalog row gets: what the organizer's
// selectors show (the first priority when none is chosen).
struct CatalogChoice {
  QString priority;
  QString group;
};

class Frame {
 public:
  virtual ~Frame() = default;

  // ---- shared data
  virtual AppState& state() = 0;
  virtual dataset::Table& catalogTable() = 0;          // ClientDataSet1
  virtual dataset::Table& slideShowTable() = 0;        // ClientDataSet2
  virtual dataset::Table& slideShowSoundTable() = 0;   // ClientDataSet3
  virtual dataset::Table& slideShowHeaderTable() = 0;  // ClientDataSet5
  virtual dataset::Table& mailAccountTable() = 0;      // ClientDataSet4
  // The window dialogs and messages belong to.
  virtual QWidget* dialogParent() = 0;
  // True once the window is closing (the tables are about to close).
  virtual bool closing() const = 0;

  // ---- the window around the tabs
  virtual MainTab activeTab() const = 0;
  virtual void setActiveTab(MainTab tab) = 0;
  // The status line (Label3A).
  virtual void setStatusText(const QString& text) = 0;
  // Caption: HLDCAPTION + " - " + suffix.
  virtual void setCaptionSuffix(const QString& suffix) = 0;
  // Tool-bar buttons a tab switches on or off.
  virtual void setOpenEnabled(bool enabled) = 0;
  virtual void setSaveEnabled(bool enabled) = 0;
  virtual void setUploadButtonsShown(bool shown) = 0;
  // The open dialog with the filter of the active tab; empty when cancelled.
  virtual QStringList chooseFilesToOpen(bool many) = 0;
  // 1-based entry the open dialog offers now.
  virtual int openDialogFilterIndex() const = 0;
  virtual void SetOpenDialogFilter() = 0;
  // Reports a problem to the user (during start-up: after the window shows).
  virtual void report(const QString& message) = 0;
  // The message window: true for "OK".
  virtual bool askMessageWindow(const QString& question) = 0;
  // Stores the window values and counters in the options (the organizer's
  // counters); false with a message shown when that fails.
  virtual bool saveCounters() = 0;
  // Shows the help window (for the active tab).
  virtual void showHelpWindow() = 0;
  // The options' stored "To" addresses, each followed by ";", when the
  // options say to fill them in; empty otherwise.
  virtual QString storedToAddresses() = 0;

  // ---- moves between tabs
  // Offers to save an edited picture (before another replaces it).
  virtual void ChkSaveEdits() = 0;
  // Loads `path` into the editor (LoadPicture) and shows the Edit tab. The
  // caller has called ChkSaveEdits. False when the file cannot be read.
  virtual bool showPictureInEditor(const QString& path) = 0;
  // Puts a picture that has no file of its own (received, taken) into the
  // editor under `path`, and shows the Edit tab.
  virtual void showImageInEditor(const QImage& picture, const QString& path) = 0;
  // Puts a picture into the editor under `path` and stays on the current tab
  // (the caller has called ChkSaveEdits).
  virtual void copyImageToEditor(const QImage& picture, const QString& path) = 0;
  // Adds files to the attachments of the mail being composed (ListBox6) and
  // shows the "Cloud / EMail" tab.
  virtual void attachToMail(const QStringList& paths) = 0;
  // Hands a video or music file to the media tab.
  virtual void PlayFile(const QString& path) = 0;
  // The catalog changed: the organizer and media trees are built again.
  virtual void LoadOrganizerTrees() = 0;
  // The photo albums or slide shows changed: every selector is filled again.
  virtual void FillAlbumLists() = 0;
  virtual void FillSlideShowLists() = 0;
  // A slide show arrived in the slide-show tables: its header is written from
  // the slide-show panel, and the tree and the lists are filled again.
  virtual void slideShowReceived(const QString& name) = 0;
  // Adds a ready-made picture to the thumbnail list under a bare file name.
  virtual void AddThumbNailBitmap(const QImage& picture, const QString& name) = 0;
  // The organizer's priority and group for a new catalog row.
  virtual CatalogChoice catalogChoice() = 0;
};

}  // namespace lv::core
