#pragma once
// A stand-in for the main window that a tab can be built on alone: the
// working state and real tables in a temporary working folder, and a record
// of every move the tab asks of the window. Hooks let a test answer the moves
// that reach another tab.

#include "core/frame.h"
#include "platform/dataset/table.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace lv::test {

class FakeFrame : public core::Frame {
 public:
  // Opens (creating) the five tables under `root`, with its working folders.
  explicit FakeFrame(const QString& root);
  ~FakeFrame() override;

  // ---- core::Frame
  core::AppState& state() override { return state_; }
  dataset::Table& catalogTable() override { return *catalog_; }
  dataset::Table& slideShowTable() override { return *slideShows_; }
  dataset::Table& slideShowSoundTable() override { return *sounds_; }
  dataset::Table& slideShowHeaderTable() override { return *headers_; }
  dataset::Table& mailAccountTable() override { return *accounts_; }
  QWidget* dialogParent() override { return &window_; }
  bool closing() const override { return false; }
  core::MainTab activeTab() const override { return active; }
  void setActiveTab(core::MainTab tab) override { active = tab; }
  void setStatusText(const QString& text) override { statusText = text; }
  void setCaptionSuffix(const QString& suffix) override { captionSuffix = suffix; }
  void setOpenEnabled(bool enabled) override { openEnabled = enabled; }
  void setSaveEnabled(bool enabled) override { saveEnabled = enabled; }
  void setUploadButtonsShown(bool shown) override { uploadButtonsShown = shown; }
  QStringList chooseFilesToOpen(bool) override { return filesToOpen; }
  int openDialogFilterIndex() const override { return 1; }
  void SetOpenDialogFilter() override {}
  void report(const QString& message) override { reports << message; }
  bool askMessageWindow(const QString& question) override;
  bool saveCounters() override;
  void showHelpWindow() override { calls << "showHelpWindow"; }
  QString storedToAddresses() override { return toAddresses; }
  void ChkSaveEdits() override { calls << "ChkSaveEdits"; }
  bool showPictureInEditor(const QString& path) override;
  void showImageInEditor(const QImage& picture, const QString& path) override;
  void copyImageToEditor(const QImage& picture, const QString& path) override;
  void attachToMail(const QStringList& paths) override;
  void PlayFile(const QString& path) override { calls << "PlayFile " + path; }
  void LoadOrganizerTrees() override;
  void FillAlbumLists() override { calls << "FillAlbumLists"; }
  void FillSlideShowLists() override { calls << "FillSlideShowLists"; }
  void slideShowReceived(const QString& name) override { calls << "slideShowReceived " + name; }
  void AddThumbNailBitmap(const QImage&, const QString& name) override { calls << "AddThumbNailBitmap " + name; }
  core::CatalogChoice catalogChoice() override { return choice; }

  // ---- what the tab did, and the answers it gets
  core::MainTab active = core::MainTab::Edit;
  QString statusText, captionSuffix;
  bool openEnabled = true, saveEnabled = true, uploadButtonsShown = false;
  QStringList filesToOpen;          // what the open dialog "chooses"
  QStringList reports;
  QStringList questions;            // asked in the message window
  bool answerOk = true;             // the message window's answer
  QStringList calls;                // the cross-tab moves, in order
  QImage editorImage;               // the last picture put into the editor
  QStringList mailAttachments;      // what attachToMail added
  QString toAddresses;              // the stored "To" addresses handed to "New"
  int countersSaved = 0;
  core::CatalogChoice choice{"03 - Good", "Family"};
  std::function<void()> onLoadOrganizerTrees;  // e.g. hands the trees to the tab

 private:
  core::AppState state_;
  QWidget window_;
  std::unique_ptr<dataset::Table> catalog_, slideShows_, sounds_, headers_, accounts_;
};

}  // namespace lv::test
