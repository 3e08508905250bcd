// The "Organize" tab: photo albums and play lists, their detail panel, the
// album picture list and the tree's menu.
#include "app/main_window.h"

#include "app/help/message_window.h"
#include "app/options/options_store.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_tables.h"
#include "catalog/catalog_trees.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace lv::app {

namespace {

// Files added per step; a larger choice is added in steps behind a progress
// dialog that can cancel between them.
constexpr int kAddStep = 250;

// One add job, shared between its steps: next is the index of the first file not yet tried, and a
// non-empty problem ends the job. The kind lookup is built from the catalog once and reused by
// every step. The job is held by a shared pointer so that the finish lambda and the timer lambda
// both keep it alive until the last step has run.
struct AlbumAdd {
  AlbumAdd(dataset::Table& catalog, QStringList f, QChar l, QString a, QString g)
      : files(std::move(f)), letter(l), album(std::move(a)), group(std::move(g)), lookup(catalog) {}
  QStringList files;
  QChar letter;
  QString album, group;
  catalog::KindPathLookup lookup;
  qsizetype next = 0;
  QString problem;
  bool done() const { return !problem.isEmpty() || next >= files.size(); }
};

// Adds the next step of files in one transaction. The first file of the
// wrong kind (or one that cannot be catalogued) stops the whole add.
void addStep(dataset::Table& catalogTable, AlbumAdd& job, AppState& s) {
  // One bulk per step, so the rows of a step are committed together. For example, with next at 500
  // and 1200 files, end is min(750, 1200) = 750, so this step tries files 500 to 749.
  auto bulk = catalogTable.bulk();
  const qsizetype end = std::min(job.next + kAddStep, job.files.size());
  for (; job.next < end; ++job.next) {
    const QString& file = job.files[job.next];
    // Each file becomes the current path before it is checked, so after a stop the current path is
    // the file that stopped the add.
    s.CURRENT_PATH = file;
    // A file that is not accepted for the header kind of the job's letter sets the problem and
    // stops the loop. next then stays on that file, so done() is true.
    if (!IsAcceptedForAlbumKind(s.types, file, catalog::headerKind(job.letter))) {
      job.problem = kWrongKindMessage;
      break;
    }
    catalog::AddFileRequest r;
    r.kind = catalog::fileKind(job.letter);
    r.path = file;
    r.album = job.album;
    r.priority = catalog::priorityTexts().first();
    r.group = job.group;
    r.now = ui::clock().now();
    QString error;
    // A path-too-long result, or any error text, ends the job with that text.
    if (catalog::AddCatalogFile(catalogTable, r, &error, &job.lookup) == catalog::AddFileResult::PathTooLong ||
        !error.isEmpty()) {
      job.problem = error;
      break;
    }
  }
  // The commit runs even after a break, so files added before the stopping one in this step are
  // kept. A failed commit replaces any earlier problem with its own error.
  QString error;
  if (!bulk.commit(&error)) job.problem = error;
}

// With no group chosen: the sixth, or the first when there are fewer.
void chooseDefaultGroup(QComboBox* groups) {
  // A group already chosen, or an empty list, is left alone. With 8 groups, index 5 is chosen;
  // with 3 groups, index 0 is chosen.
  if (groups->currentIndex() >= 0 || groups->count() == 0) return;
  groups->setCurrentIndex(groups->count() > 5 ? 5 : 0);
}

}  // namespace

void TLumivault1::LoadOrganizerTrees() {
  // The trees are rebuilt from the table; the selected item (by row ID) and
  // the scroll position of each are kept.
  const catalog::TreePlace organizerPlace = catalog::treePlace(TreeView1);
  const catalog::TreePlace mediaPlace = catalog::treePlace(TreeView3);
  // This order hands the builder the rows grouped by record type, then by album, then by path.
  ClientDataSet1->view().setOrder("RecordType;LinkName;Path");
  const catalog::OrganizerTrees trees = catalog::buildOrganizerTrees(*ClientDataSet1);
  catalog::fillTreeWidget(TreeView1, trees.organizer, state_.types);
  catalog::fillTreeWidget(TreeView3, trees.media, state_.types);
  catalog::restoreTreePlace(TreeView3, mediaPlace);
  // In the organizer tree a positive selectedRowId_ picks the item. Without one, only the saved
  // place is used.
  const QTreeWidgetItem* kept = catalog::restoreTreePlace(
      TreeView1, organizerPlace, selectedRowId_ > 0 ? QVariant(selectedRowId_) : QVariant());
  // With no albums at all, CURR_PHOTOALBUM keeps its old value.
  if (trees.organizer.empty()) return;
  // The current album stays the one of the item still selected.
  if (kept)
    state_.CURR_PHOTOALBUM = kept->parent() ? kept->data(0, catalog::kRoleSecond).toString()
                                            : kept->data(0, catalog::kRoleKey).toString();
  else
    state_.CURR_PHOTOALBUM = trees.organizer.front().key;
}

void TLumivault1::addFilesToAlbum(const QStringList& files) {
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) {
    ui::warn(this, "You must Select Video Play List, Music to Music Play List or Photo Albums.");
    return;
  }
  // The kind and the album come from the selected item, whatever the radio
  // buttons say.
  QTreeWidgetItem* header = item->parent() ? item->parent() : item;
  const QChar letter = catalog::mediumLetter(header->data(0, catalog::kRoleMedium).toInt());
  if (CMBGROUP->count() > 0 && CMBGROUP->currentIndex() < 0) CMBGROUP->setCurrentIndex(0);
  // The files, the album key and the group text are copied into the job when it starts. Changing
  // the combo during a long add does not change the group written.
  auto job = std::make_shared<AlbumAdd>(*ClientDataSet1, files, letter,
                                        header->data(0, catalog::kRoleKey).toString(), CMBGROUP->currentText());
  // The trees and the picture list are rebuilt before any warning is shown, so the tree already
  // shows the files that were added before the stop.
  auto finish = [this, job] {
    LoadOrganizerTrees();
    ShowAlbumPictures();
    state_.filters.HLDFILTER_INDEX = 9;
    if (!job->problem.isEmpty()) ui::warn(this, job->problem);
  };
  // Up to kAddStep files are added in one step, under a busy cursor. With 250 files there is a
  // single call; with 251 files the progress dialog is used.
  if (files.size() <= kAddStep) {
    ui::BusyCursor busy;
    addStep(*ClientDataSet1, *job, state_);
    finish();
    return;
  }
  // Many files: one step per turn of the event loop, so the window paints
  // and the user can cancel; the dialog keeps the window itself still.
  auto* progress = new QProgressDialog(this);
  progress->setObjectName("AlbumAddProgress");
  progress->setWindowTitle("Add Media");
  auto* label = new QLabel(progress);
  // Plain text, so an album name is never read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText("Adding files to " + job->album);
  progress->setLabel(label);
  // The range counts files, and the value is set to job->next after each step.
  progress->setRange(0, int(files.size()));
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(0);
  // Auto close and auto reset are off, so reaching the maximum neither hides nor resets the dialog
  // before end() runs. The dialog is closed only through end().
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  // The timer is a child of the dialog, so it is destroyed along with it.
  auto* timer = new QTimer(progress);
  // end() stops the timer first, so no further step runs. The dialog is deleted later, because
  // end() may be running inside one of its own signals.
  auto end = [progress, timer, finish] {
    timer->stop();
    progress->hide();
    progress->deleteLater();
    finish();
  };
  connect(progress, &QProgressDialog::canceled, progress, end);
  // The dialog is the connection's context, so the slot is dropped once the dialog is deleted. For
  // example, with 600 files three ticks bring next to 250, 500 and then 600, and the third tick
  // calls end().
  connect(timer, &QTimer::timeout, progress, [this, job, progress, timer, end] {
    // While the window is closing, finish() is not called, so no rebuild and no warning take
    // place.
    if (closing_) {  // the tables are closed: stop where the add stands
      timer->stop();
      return progress->deleteLater();
    }
    if (progress->wasCanceled()) return end();
    addStep(*ClientDataSet1, *job, state_);
    progress->setValue(int(job->next));
    if (job->done()) end();
  });
  progress->setValue(0);
  // An interval of 0 runs one step on each pass of the event loop, with painting and input handled
  // in between.
  timer->start(0);
}


void TLumivault1::ShowAlbumPictures() {
  // Pictures of the current photo album, by path; read on a view of our own
  // so no filter is left on the catalog.
  dataset::View v(*ClientDataSet1);
  v.setOrder("RecordType;LinkName;Path");
  v.setFilter(dataset::filterText({{"RecordType", "DA"}, {"LinkName", state_.CURR_PHOTOALBUM}}));
  SetAllPictureTypes(state_.types);
  // Each path is the model's key (ListBox5DblClick reads it back with keyAt). Each caption is
  // "Name - Description", and each hint is the row's SearchWord.
  QStringList paths, captions, hints;
  for (v.first(); !v.eof(); v.next()) {
    // Rows whose extension is not a listed picture type are left out, even though they belong to
    // the album.
    if (!IsListedPictureType(state_.types, UpperFileExt(v.text("Path")))) continue;
    paths << v.text("Path");
    captions << v.text("Name") + " - " + v.text("Description");
    hints << v.text("SearchWord");
  }
  albumModel_->showFiles(*thumbLoader_, paths, QSize(80, 80),
                         browse::ThumbnailModel::WhenUnreadable::ShowEmpty);
  albumModel_->setLabels(captions, hints);
}

// Deletes the selected header together with its files, or a single file row, after asking first.
void TLumivault1::OrgDelBtnClick() {
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (TreeView1->topLevelItemCount() == 0 || !item) return;
  const int medium = item->data(0, catalog::kRoleMedium).toInt();
  const QChar letter = catalog::mediumLetter(medium);
  QString error;
  if (!item->parent()) {
    const QString name = item->data(0, catalog::kRoleKey).toString();
    if (!ui::askYesNo(this, "Do you want to Delete this Photo Album - " + name.trimmed() + " ?"))
      return;
    // The header's own kind decides which files go with it.
    if (catalog::deleteAlbum(*ClientDataSet1, catalog::headerKind(letter), name, &error) < 0)
      ui::warn(this, error);
    LoadOrganizerTrees();
    ShowAlbumPictures();
    return;
  }
  const QString path = item->data(0, catalog::kRoleKey).toString();
  // Only the part of the path from the position InStrRev gives for FILE_DELIM2 is shown in the
  // question.
  const QString file = path.mid(InStrRev(path, state_.FILE_DELIM2));
  const QString album = item->data(0, catalog::kRoleSecond).toString();
  if (!ui::askYesNo(this, "Do you want to Delete this Photo - " + file + " from Photo Album " + album + " ?"))
    return;
  dataset::View v(*ClientDataSet1);
  // When no row has the item's ID, nothing is removed and the tree is left unchanged.
  if (!v.locate("ID", {item->data(0, catalog::kRoleId)})) return;  // only a row that was found
  if (!v.remove(&error)) {
    ui::warn(this, error);
    return;
  }
  // Only this item is removed from the tree, without a full rebuild; the album's picture list is
  // refreshed.
  delete item;
  ShowAlbumPictures();
}

void TLumivault1::TreeView1Click() {
  AppState& s = state_;
  for (QPushButton* b : {OrgNewBtn, OrgSavBtn, OrgAddBtn, OrgDelBtn}) b->setEnabled(true);
  // The upload buttons are hidden on each click and shown again only when a photo album header
  // (medium 0) is selected.
  for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, false);
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) return;
  // The panel is filled from the row found by its ID (never from the label).
  dataset::View v(*ClientDataSet1);
  if (!v.locate("ID", {item->data(0, catalog::kRoleId)})) return;
  const int medium = item->data(0, catalog::kRoleMedium).toInt();
  const QChar letter = catalog::mediumLetter(medium);
  const bool header = !item->parent();
  {
    // With their signals blocked, checking a radio button emits nothing, so CURR_TYPE comes only
    // from the item below. Medium 0 is album, 1 is video, and anything else is music.
    QSignalBlocker a(RDALBUM), b(RDVIDEO), c(RDMUSIC);
    (medium == 0 ? RDALBUM : medium == 1 ? RDVIDEO : RDMUSIC)->setChecked(true);
  }
  s.CURR_TYPE = header ? catalog::headerKind(letter) : catalog::fileKind(letter);
  s.CURR_PHOTOALBUM = header ? v.text("Name") : v.text("LinkName");
  Edit8->setText(v.text("Name"));
  Edit9->setText(v.text("Description"));
  Edit10->setText(v.text("Path"));
  Edit13->setText(v.text("SearchWord"));
  Memo2->setPlainText(v.text("Comments"));
  // A priority or group that is not in its list leaves the combo on its previous choice.
  const int p = CMBPRIORITY->findText(v.text("Priority").trimmed());
  if (p >= 0) CMBPRIORITY->setCurrentIndex(p);
  const int g = CMBGROUP->findText(v.text("Type").trimmed());
  if (g >= 0) CMBGROUP->setCurrentIndex(g);
  // The row ID is kept for OrgSavBtnClick, for mnuViewClick and for keeping the selection when the
  // trees are rebuilt.
  selectedRowId_ = v.currentId();
  if (header) {
    ShowAlbumPictures();
    if (medium == 0)
      for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, true);
  }
  // Runs last, once CURR_TYPE has been set for this item.
  SetOpenDialogFilter();
}

void TLumivault1::OrgNewBtnClick() {
  AppState& s = state_;
  chooseDefaultGroup(CMBGROUP);
  QString base;
  int count = 0;
  // The counter only names the new header and is raised when it is saved. For example, WKALBCOUNT
  // 3 gives "New Photo Album 3" with kind " A".
  if (RDVIDEO->isChecked()) base = "New Video List ", count = s.WKVIDCOUNT, s.CURR_TYPE = " V";
  else if (RDMUSIC->isChecked()) base = "New Music List ", count = s.WKMUSCOUNT, s.CURR_TYPE = " M";
  else base = "New Photo Album ", count = s.WKALBCOUNT, s.CURR_TYPE = " A";
  Edit8->setText(base + QString::number(count));
  Edit9->setText(Edit8->text() + " Description");
  Edit10->clear();
  Edit13->setText(Edit9->text());
  Memo2->setPlainText("Enter " + Edit8->text() + " Comments Here");
  // A zero ID makes OrgSavBtnClick append a new header instead of editing the old one.
  selectedRowId_ = 0;  // a new header
  OrgSavBtn->setEnabled(true);
  Edit8->setFocus();
}

void TLumivault1::OrgSavBtnClick() {
  AppState& s = state_;
  if (Edit8->text().trimmed().isEmpty()) {
    ui::warn(this, "You must Enter a Photo Album Name and Description before saving.");
    Edit8->setFocus();
    return;
  }
  // Both Path and Name are checked against the table's field sizes before anything is written.
  for (const auto& [field, text] : {std::pair{"Path", Edit10->text()}, {"Name", Edit8->text()}}) {
    if (!ClientDataSet1->fits(field, text)) {
      ui::warn(this, catalog::pathTooLongMessage(text));
      return;
    }
  }
  TOpenBtn->setEnabled(true);
  OrgAddBtn->setEnabled(true);
  const bool header = catalog::isHeaderKind(s.CURR_TYPE);
  const QChar letter = catalog::kindLetter(s.CURR_TYPE);
  dataset::View v(*ClientDataSet1);
  auto bulk = ClientDataSet1->bulk();
  bool found = false;
  if (header) {
    // The counter of the header's kind is raised on every header save, edits included, and the
    // options are written. A failed write only warns.
    int& counter = letter == 'V' ? s.WKVIDCOUNT : letter == 'M' ? s.WKMUSCOUNT : s.WKALBCOUNT;
    ++counter;
    QString counterError;
    if (!SaveWindowOptions(s, &counterError)) ui::warn(this, counterError);
    // A header with this kind and name already present is the row that gets edited.
    if (v.locate("RecordType;Name", {s.CURR_TYPE, Edit8->text()})) {
      if (v.currentId() != selectedRowId_) ui::warn(this, "Nmae already used.");
      found = true;
    } else if (selectedRowId_ != 0 && v.locate("ID", {selectedRowId_})) {
      // A renamed album keeps its files: they follow the new name.
      const QString old = v.text("Name");
      dataset::View files(*ClientDataSet1);
      files.setFilter(dataset::filterText({{"RecordType", catalog::fileKind(letter)}, {"LinkName", old}}));
      // Each posted row gets the new LinkName, no longer matches the filter, and drops out of it,
      // so first() always lands on the next file. The loop ends when no file is left or a post
      // fails.
      for (files.first(); files.recordCount() > 0 && !files.eof();) {
        files.edit();
        files.setValue("LinkName", Edit8->text());
        if (!files.post()) break;  // the row left the filter; the next is first again
        files.first();
      }
      found = true;
    }
  } else {
    // A file row is edited only when it is found by the kept ID; otherwise a new row is appended.
    found = selectedRowId_ != 0 && v.locate("ID", {selectedRowId_});  // a file row: by its ID
  }
  if (found) {
    v.edit();
  } else {
    v.append();
    v.setValue("RecordType", s.CURR_TYPE);
    v.setValue("LinkName", s.CURR_PHOTOALBUM);
  }
  // With no priority chosen, the sixth entry is used.
  if (CMBPRIORITY->currentIndex() < 0) CMBPRIORITY->setCurrentIndex(5);
  chooseDefaultGroup(CMBGROUP);
  v.setValue("Name", Edit8->text());
  v.setValue("Description", Edit9->text());
  v.setValue("Path", Edit10->text());
  v.setValue("Priority", CMBPRIORITY->currentText());
  v.setValue("Type", CMBGROUP->currentText());
  v.setValue("SearchWord", Edit13->text());
  v.setValue("Comments", Memo2->toPlainText());
  v.setValue("LastUpdated", catalog::FlopDate(ui::clock().now()));
  QString error;
  // A failed post or commit cancels the edit and returns before selectedRowId_ or the trees
  // change.
  if (!v.post(&error) || !bulk.commit(&error)) {
    v.cancel();
    ui::warn(this, error);
    return;
  }
  // The saved row's ID lets the rebuild select it again.
  selectedRowId_ = v.currentId();
  if (header) s.CURR_PHOTOALBUM = Edit8->text();
  LoadOrganizerTrees();
  FillAlbumLists();
}

void TLumivault1::mnuDelAllClick() {
  if (!askMessageWindow(this, state_, "Do You Want to Delete All Favorite Records ?")) {
    // When the user declines, CANCEL_FLG is set back to false.
    state_.CANCEL_FLG = false;
    return;
  }
  QString error;
  if (!ClientDataSet1->removeAll(&error)) ui::warn(this, error);
  TreeView1->clear();
  // After removeAll the table is empty, so the rebuild returns early and CURR_PHOTOALBUM keeps its
  // old value.
  LoadOrganizerTrees();
  ShowAlbumPictures();
}

// The radio handlers set the file kind codes. "DA" is the same code ShowAlbumPictures filters on.
void TLumivault1::RDALBUMChange() { state_.CURR_TYPE = "DA"; }
void TLumivault1::RDVIDEOChange() { state_.CURR_TYPE = "DV"; }
void TLumivault1::RDMUSICChange() { state_.CURR_TYPE = "DM"; }

bool TLumivault1::showPictureInEditor(const QString& path) {
  AppState& s = state_;
  // When loading fails, the current path, the image and the tab are all left unchanged.
  if (!loadPictureFile(path)) return false;
  s.CURRENT_PATH = path;
  // Image3 shows the held picture only when that file exists.
  if (QFileInfo(s.HLDPATH).isFile()) Image3->setImage(imaging::loadPicture(s.HLDPATH));
  LoadPicture();
  setActiveTab(MainTab::Edit);
  return true;
}

void TLumivault1::TreeView1DblClick() {
  AppState& s = state_;
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (TreeView1->topLevelItemCount() == 0 || !item) return;
  for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, false);
  const int medium = item->data(0, catalog::kRoleMedium).toInt();
  // A header only changes the album shown in the picture list, and for photo albums it shows the
  // upload buttons again.
  if (!item->parent()) {
    s.CURR_PHOTOALBUM = item->data(0, catalog::kRoleKey).toString();
    ShowAlbumPictures();
    if (medium == 0)
      for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, true);
    return;
  }
  // The file's row, by its ID: the path in the row is the one opened.
  dataset::View v(*ClientDataSet1);
  if (!v.locate("ID", {item->data(0, catalog::kRoleId)})) return;
  const QString path = v.text("Path");
  // Video and music files are passed to the media tab only when the file exists.
  if (medium != 0) {
    if (QFileInfo(path).isFile()) playMediaFile(path);
    return;
  }
  ChkSaveEdits();
  // HLDPATH is set only when it is empty, unlike the list and menu paths, which always overwrite
  // it.
  if (s.HLDPATH.isEmpty()) s.HLDPATH = s.CURRENT_PATH;
  showPictureInEditor(path);
}

void TLumivault1::ListBox5DblClick() {
  AppState& s = state_;
  const QModelIndex at = ListBox5->currentIndex();
  if (!at.isValid()) return;
  const QString path = albumModel_->keyAt(at.row());
  dataset::View v(*ClientDataSet1);
  // A picture is opened only when it is still a "DA" row in the catalog.
  if (!v.locate("RecordType;Path", {"DA", path})) return;
  ChkSaveEdits();
  s.HLDPATH = s.CURRENT_PATH;
  showPictureInEditor(path);
}

void TLumivault1::mnuViewClick() {
  AppState& s = state_;
  dataset::View v(*ClientDataSet1);
  // The kept row ID is used, not the current item, so the row last clicked or saved is the one
  // opened.
  if (selectedRowId_ <= 0 || !v.locate("ID", {selectedRowId_})) return;
  ChkSaveEdits();
  s.HLDPATH = s.CURRENT_PATH;
  showPictureInEditor(v.text("Path"));
}

void TLumivault1::mnuEditClick() { Edit9->setFocus(); }

void TLumivault1::sortCatalog(const QString& order) {
  // Sets the order later readers of the catalog's own cursor see; the trees
  // and the album list keep their order until they are rebuilt.
  ClientDataSet1->view().setOrder(order);
}

void TLumivault1::Edit10DblClick() {
  ui::FileRequest r;
  r.caption = "Select Icon";
  // The chooser starts in the folder of the current text, with a single selection, and only the
  // first path is used.
  r.directory = QFileInfo(Edit10->text()).absolutePath();
  r.filters = ToQtNameFilters(kPictureFilter);
  r.selectedFilter = 1;
  const ui::FileChoice c = ui::dialogs().openFiles(this, r, false);
  if (c.accepted()) Edit10->setText(c.paths.first());
}

void TLumivault1::playMediaFile(const QString& path) {
  // The media tab plays it; until it is shown the file becomes the current one.
  state_.CURRENT_PATH = path;
  setActiveTab(MainTab::MultiMedia);
}

// Returning true consumes the event; returning false lets the widget handle it as usual.
bool TLumivault1::organizerEvent(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == Edit10 && type == QEvent::MouseButtonDblClick) {
    Edit10DblClick();
    return true;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool open = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == TreeView1) {
    if (type == QEvent::KeyPress && key == Qt::Key_Delete) {
      OrgDelBtnClick();
      return true;
    }
    if (type == QEvent::KeyPress && open) {
      TreeView1DblClick();
      return true;
    }
    // Moving through the tree with the keys shows each item like a click.
    static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    // On key release the tree has already moved its current item, so the click handler shows the
    // new one. The key still reaches the tree because false is returned.
    if (type == QEvent::KeyRelease && std::find(std::begin(moves), std::end(moves), key) != std::end(moves))
      TreeView1Click();
    return false;
  }
  if (watched == ListBox5 && type == QEvent::KeyPress && open) {
    ListBox5DblClick();
    return true;
  }
  return false;
}

}  // namespace lv::app
