/*
 * Builds a frame for the tab tests that keeps real tables on disk under a given root and records
 * what it is asked to do instead of acting on it. The constructor fills the state's folders and
 * file types, makes the folders, then opens the catalog, picture, sound, header and mail account
 * tables at the paths the state derives. Each handler appends a line to calls or fills a field
 * that tests read afterwards, and askMessageWindow keeps the question and returns answerOk.
 */
#include "tests/support/fake_frame.h"

#include "catalog/catalog_schema.h"
#include "mail/account_schema.h"

#include <QDir>

#include <gtest/gtest.h>

namespace lv::test {

// The tables are made empty from their schemas here and opened only at the end of the body, after
// the state's root is set and the folders exist.
FakeFrame::FakeFrame(const QString& root)
    : catalog_(std::make_unique<dataset::Table>(catalog::catalogSchema())),
      slideShows_(std::make_unique<dataset::Table>(catalog::slideShowPictureSchema())),
      sounds_(std::make_unique<dataset::Table>(catalog::slideShowSoundSchema())),
      headers_(std::make_unique<dataset::Table>(catalog::slideShowHeaderSchema())),
      accounts_(std::make_unique<dataset::Table>(mail::accountSchema())) {
  state_.ROOTPATH = root;
  state_.PICTFOLDER = root + "/Temp/";
  state_.SAVETOTRAN_FOLDER = root + "/Pictures/";
  state_.SKIP_FLG = false;
  state_.WKFILTER = core::kPictureFilter;
  core::FillFileTypeTables(state_.types);
  core::SetAllPictureTypes(state_.types);
  for (const char* folder : {"Favorites", "SlideShow", "Temp", "Pictures"}) QDir(root).mkpath(folder);
  const std::pair<dataset::Table*, QString> tables[] = {
      {catalog_.get(), state_.folderFile(catalog::kCatalogFolder, catalog::kCatalogFile)},
      {slideShows_.get(), state_.folderFile(catalog::kSlideShowFolder, catalog::kSlideShowFile)},
      {sounds_.get(), state_.folderFile(catalog::kSlideShowFolder, catalog::kSlideShowAudioFile)},
      {headers_.get(), state_.folderFile(catalog::kSlideShowFolder, catalog::kSlideShowHeaderFile)},
      {accounts_.get(), state_.rootFile(mail::kAccountFile)}};
  // A table that fails to open is reported by EXPECT_TRUE, which fails the test without stopping
  // construction.
  for (const auto& [table, path] : tables) {
    QString error;
    EXPECT_TRUE(table->open(path, &error)) << error.toStdString();
  }
}

FakeFrame::~FakeFrame() = default;

bool FakeFrame::askMessageWindow(const QString& question) {
  questions << question;
  state_.MESSAGEWIN_MSG = question;
  // CANCEL_FLG is always the opposite of the answer, set next to MESSAGEWIN_MSG so code that reads
  // the state after asking sees both.
  state_.CANCEL_FLG = !answerOk;
  return answerOk;
}

bool FakeFrame::saveCounters() {
  ++countersSaved;
  return true;
}

bool FakeFrame::showPictureInEditor(const QString& path) {
  calls << "showPictureInEditor " + path;
  active = core::MainTab::Edit;
  return true;
}

void FakeFrame::showImageInEditor(const QImage&, const QString& path) {
  calls << "showImageInEditor " + path;
  active = core::MainTab::Edit;
}

void FakeFrame::copyImageToEditor(const QImage& picture, const QString& path) {
  calls << "copyImageToEditor " + path;
  editorImage = picture;
}

void FakeFrame::attachToMail(const QStringList& paths) {
  calls << "attachToMail";
  mailAttachments << paths;
  active = core::MainTab::CloudEMail;
}

void FakeFrame::LoadOrganizerTrees() {
  calls << "LoadOrganizerTrees";
  // onLoadOrganizerTrees is optional and runs only when a test has set it, after the call is
  // recorded.
  if (onLoadOrganizerTrees) onLoadOrganizerTrees();
}

}  // namespace lv::test
