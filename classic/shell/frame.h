#pragma once
// What the classic main window offers its tab forms and dialogs: the shared
// record, the file types, and the few moves across windows (open a file,
// show help, change tab, refresh the status bar). Tab forms and dialogs
// reach each other only through this.

#include "classic/shell/file_types.h"
#include "classic/shell/globals.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace lv::classic {

// The tabs, by index.
enum ClassicTab {
  kTabPicture = 0,
  kTabThumb = 1,
  kTabMultiMedia = 2,
  kTabSlideShow = 3,
  kTabOrganize = 4,
  kTabDocument = 5,
  kTabDistribute = 6,
};

class ClassicFrame {
 public:
  virtual ~ClassicFrame() = default;
  virtual TGlobals& globals() = 0;
  virtual const ClassicFileTypes& fileTypes() const = 0;
  // The main window, as parent of message boxes and dialogs.
  virtual QWidget* frameWindow() = 0;

  // Shows a file or address in the tab that suits it.
  virtual void OpenFile(const QString& pathOrAddress) = 0;
  // Asks whether to save the picture when it has unsaved edits (Yes saves).
  virtual void AskSavePicture() = 0;
  virtual void ShowHelp(const QString& page) = 0;
  virtual void activateTab(int index) = 0;
  virtual int activeTab() const = 0;
  // The folder the file list shows and its pattern.
  virtual QString shellFolder() const = 0;
  virtual QStringList shellNameFilters() const = 0;
  // The labels of the filter selector, in row order.
  virtual QStringList filterLabels() const = 0;
  // Replaces the quick folder list.
  virtual void setQuickFolders(const QStringList& lines) = 0;
  virtual QStringList quickFolders() const = 0;
  // A file selected in the shell list while an add mode is on: handed to
  // the organizer, distribution and slide-show tabs whose mode is set.
  virtual void AddFromShell(const QString& path) = 0;
  // Re-applies the colour settings to every classic window.
  virtual void ApplyColors() = 0;
  virtual void SetStatusBarImage() = 0;
  virtual void SetStatusBarText() = 0;
  virtual void SetStatusBarMedia() = 0;
};

}  // namespace lv::classic
