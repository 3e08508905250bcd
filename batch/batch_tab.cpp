/*
 * Lists pictures and applies one chosen operation to all of them. The constructor lays out the
 * list and previews on the left and the mode, target, adjustment and HTML controls on the right.
 * Each mode radio calls setMode, which stores the mode in the shared state and shows the matching
 * panel. OK checks the target, then either attaches the files to mail at once or builds a job in
 * runFiles, runHtml or runMerge and hands a BatchRun to startRun. Progress and the end of a run
 * come back through queued slots, and runFinished restores the controls and reports according to
 * the mode recorded when the run began. The two preview views work as a pair: Image10 keeps the
 * base picture and Image5 shows it with the latest adjustment applied.
 */
#include "batch/batch_tab.h"

#include "batch/batch_files.h"
#include "batch/batch_rules.h"
#include "batch/batch_run.h"
#include "batch/html_album.h"
#include "batch/merge_sheet.h"
#include "batch/web_colours.h"
#include "browse/thumbnail_loader.h"
#include "core/context_menus.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

namespace lv::batch {

using ui::named;

// The sheet of "Merge 12", made on a worker.
struct MergeJob {
  // Inputs are copied on the GUI thread before the run starts, so the worker step never reads a
  // widget.
  QStringList sources;
  // Text of Edit4 when OK was pressed; mergeSaveTarget turns it into the save target on the
  // worker.
  QString edit4;
  QImage sheet;
  // Where the sheet was saved, with the edit text to show afterwards and any problem with the
  // target.
  MergeTarget target;
  // Load, save and target problems are all collected here instead of failing the run; runFinished
  // joins them into the status line.
  QStringList problems;
};

namespace {

// Data role holding each row's path; itemPath and batchFiles read it rather than the row text.
constexpr int kPathRole = Qt::UserRole;
// Used both as the list's icon size and as the size asked of the thumbnail loader.
const QSize kListThumb(75, 56);

// Slider positions are hundredths of the adjustment's value.
constexpr double kSliderScale = 100.0;

// The real range becomes integer positions, e.g. min 0.01 and max 10 give positions 1 to 1000;
// adjustments() divides back by kSliderScale.
QSlider* makeSlider(QWidget* parent, const char* name, double min, double max) {
  auto* s = named(new QSlider(Qt::Horizontal, parent), name);
  s->setRange(int(min * kSliderScale), int(max * kSliderScale));
  s->setTracking(false);  // a preview per release, not per pixel dragged
  return s;
}

// One or two workers whatever the core count, e.g. 8 cores still give 2 and a reported 1 gives 1.
int workerThreads() { return std::clamp(QThread::idealThreadCount(), 1, 2); }

}  // namespace

TabBatch::TabBatch(core::Frame& frame, QWidget* parent) : Tab(frame, "TabBatch", parent) {
  auto* h = new QHBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  h->addWidget(split);

  auto* left = new QWidget(split);
  auto* lv = new QVBoxLayout(left);
  ListBox11 = named(new QListWidget(left), "ListBox11");
  ListBox11->setIconSize(kListThumb);
  ListBox11->setWordWrap(true);
  ListBox11->setSelectionMode(QAbstractItemView::SingleSelection);
  Image5 = named(new ui::PictureView(left), "Image5");
  Image5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* scroll = new QScrollArea(left);
  scroll->setWidget(Image5);
  scroll->setWidgetResizable(true);
  Image10 = named(new ui::PictureView(left), "Image10");
  Image10->setVisible(false);
  lv->addWidget(ListBox11, 2);
  lv->addWidget(scroll, 3);

  Panel4 = named(new QWidget(split), "Panel4");
  auto* pv = new QVBoxLayout(Panel4);
  RDBTMODE = named(new QGroupBox("Mode", Panel4), "RDBTMODE");
  auto* mv = new QVBoxLayout(RDBTMODE);
  // Each mode radio is added to the Mode group box, and its object name is the member name.
  const auto radio = [&](const char* text, const char* name) {
    auto* r = named(new QRadioButton(text, RDBTMODE), name);
    mv->addWidget(r);
    return r;
  };
  RDBTCOPY = radio("Copy", "RDBTCOPY");
  RDBTMOVE = radio("Move", "RDBTMOVE");
  RDBTRENAME = radio("Rename", "RDBTRENAME");
  RDBTSEND = radio("Send", "RDBTSEND");
  RDBTEDIT = radio("Edit", "RDBTEDIT");
  RDBTHTML = radio("HTML", "RDBTHTML");
  RDBMERG = radio("Merge 12", "RDBMERG");
  pv->addWidget(RDBTMODE);

  pv->addWidget(new QLabel("Save Files to Location:", Panel4));
  Edit4 = named(new QLineEdit(Panel4), "Edit4");
  // The event filter turns a double-click in this edit into the target dialog, since QLineEdit has
  // no double-click signal.
  Edit4->installEventFilter(this);
  pv->addWidget(Edit4);
  // Both panels are built now but start hidden; setMode shows at most one of them.
  buildPanel6(Panel4);
  buildPanel7(Panel4);
  pv->addWidget(Panel6);
  pv->addWidget(Panel7);

  auto* buttons = new QHBoxLayout;
  BTOKBtn = named(new QPushButton("OK", Panel4), "BTOKBtn");
  BTCANCELBtn = named(new QPushButton("Cancel", Panel4), "BTCANCELBtn");
  // Cancel stays disabled until startRun enables it, and runFinished disables it again.
  BTCANCELBtn->setEnabled(false);
  buttons->addWidget(BTOKBtn);
  buttons->addWidget(BTCANCELBtn);
  pv->addLayout(buttons);
  ProgressBar3 = named(new QProgressBar(Panel4), "ProgressBar3");
  // Shows e.g. "3 of 12"; the range starts at the list size and runProgress moves it to the run's
  // own total.
  ProgressBar3->setFormat("%v of %m");
  ProgressBar3->setVisible(false);
  pv->addWidget(ProgressBar3);
  pv->addStretch(1);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  // The popup's first two actions become MenuItem21, whose slot removes the selected row, and
  // MenuItem22, whose slot clears the list and both previews.
  batchMenu_ = core::makeContextMenu(this, core::ContextMenu::Batch, "PopupMenu3");
  const QList<QAction*> entries = batchMenu_->actions();
  MenuItem21 = named(entries.value(0), "MenuItem21");
  MenuItem22 = named(entries.value(1), "MenuItem22");
  connect(MenuItem21, &QAction::triggered, this, &TabBatch::MenuItem21Click);
  connect(MenuItem22, &QAction::triggered, this, &TabBatch::MenuItem22Click);

  connect(ListBox11, &QListWidget::itemClicked, this, &TabBatch::ListBox11Click);
  connect(ListBox11, &QListWidget::itemDoubleClicked, this, &TabBatch::ListBox11DblClick);
  connect(RDBTCOPY, &QRadioButton::clicked, this, &TabBatch::RDBTCOPYClick);
  connect(RDBTMOVE, &QRadioButton::clicked, this, &TabBatch::RDBTMOVEClick);
  connect(RDBTRENAME, &QRadioButton::clicked, this, &TabBatch::RDBTRENAMEClick);
  connect(RDBTSEND, &QRadioButton::clicked, this, &TabBatch::RDBTSENDClick);
  connect(RDBTEDIT, &QRadioButton::clicked, this, &TabBatch::RDBTEDITClick);
  connect(RDBTHTML, &QRadioButton::clicked, this, &TabBatch::RDBTHTMLClick);
  // buildPanel7 has already created these radios; picking either HTML-use choice also switches the
  // tab to HTML mode through RDBTHTMLClick.
  connect(RDUSE1, &QRadioButton::clicked, this, &TabBatch::RDBTHTMLClick);
  connect(RDUSE2, &QRadioButton::clicked, this, &TabBatch::RDBTHTMLClick);
  connect(RDBMERG, &QRadioButton::clicked, this, &TabBatch::RDBMERGClick);
  connect(BTOKBtn, &QPushButton::clicked, this, &TabBatch::BTOKBtnClick);
  connect(BTCANCELBtn, &QPushButton::clicked, this, &TabBatch::BTCANCELBtnClick);
  // A double-click on the preview toggles its fit and copies the picture to the editor, through
  // eventFilter.
  Image5->installEventFilter(this);

  // One thumbnail worker; each request returns a generation number that the lambda below compares
  // with the latest one.
  loader_ = new browse::ThumbnailLoader(1, this);
  connect(loader_, &browse::ThumbnailLoader::thumbnailReady, this,
          [this](int generation, const QString& path, const QImage& image) {
            // A result from an earlier request is dropped, e.g. thumbnails still arriving after
            // openFiles has asked again for a longer list.
            if (generation != thumbGeneration_) return;
            // Every row with that path gets the icon, so a file listed twice shows it twice.
            for (int i = 0; i < ListBox11->count(); ++i)
              if (itemPath(ListBox11->item(i)) == path)
                ListBox11->item(i)->setIcon(QIcon(QPixmap::fromImage(image)));
          });
}

// Any run is cancelled and waited for, so no worker is still busy when the tab's members go away.
TabBatch::~TabBatch() { FormClose(); }

// The row order Brightness, Contrast, Hue, Blur gives the index 0 to 3 that previewAdjustment
// casts to Adjustment.
void TabBatch::buildPanel6(QWidget* parent) {
  Panel6 = named(new QWidget(parent), "Panel6");
  auto* g = new QFormLayout(Panel6);
  TrackBar6 = makeSlider(Panel6, "TrackBar6", -1, 1);
  TrackBar7 = makeSlider(Panel6, "TrackBar7", 0, 2);
  TrackBar8 = makeSlider(Panel6, "TrackBar8", -1, 1);
  TrackBar9 = makeSlider(Panel6, "TrackBar9", 0.01, 10);
  CHKBRIGHT = named(new QCheckBox("Apply", Panel6), "CHKBRIGHT");
  CHKCONTRAST = named(new QCheckBox("Apply", Panel6), "CHKCONTRAST");
  CHKHUE = named(new QCheckBox("Apply", Panel6), "CHKHUE");
  CHKBLUR = named(new QCheckBox("Apply", Panel6), "CHKBLUR");
  const std::tuple<const char*, QSlider*, QCheckBox*> rows[] = {
      {"Brightness", TrackBar6, CHKBRIGHT}, {"Contrast", TrackBar7, CHKCONTRAST},
      {"Hue", TrackBar8, CHKHUE}, {"Blur", TrackBar9, CHKBLUR}};
  int which = 0;
  for (const auto& [label, slider, box] : rows) {
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(box);
    g->addRow(label, row);
    // With tracking off this fires on release or on setValue, and previews only this row's
    // adjustment over the base in Image10.
    connect(slider, &QSlider::valueChanged, this, [this, which] { previewAdjustment(which); });
    // Toggling an Apply box either way copies the current preview into the base, so later slider
    // moves build on it.
    connect(box, &QCheckBox::toggled, this, &TabBatch::commitPreview);
    ++which;
  }
  // Contrast and blur start at 1.0, position 100, their neutral value; brightness and hue rest at
  // position 0.
  TrackBar7->setValue(int(1 * kSliderScale));
  TrackBar9->setValue(int(1 * kSliderScale));
  Panel6->setVisible(false);
}

// HTML album controls: picture size, aspect choice, local or web use, colours, title and zip.
void TabBatch::buildPanel7(QWidget* parent) {
  Panel7 = named(new QWidget(parent), "Panel7");
  auto* f = new QFormLayout(Panel7);
  Edit5 = named(new QLineEdit(Panel7), "Edit5");
  Edit6 = named(new QLineEdit(Panel7), "Edit6");
  f->addRow("Height:", Edit5);
  f->addRow("Width:", Edit6);
  CHKASPECTRATIO =
      named(new QCheckBox("Maintain Picture Aspect Ratio (Height/Width)", Panel7), "CHKASPECTRATIO");
  CHKASPECTRATIO->setChecked(true);
  f->addRow(CHKASPECTRATIO);
  auto* use = named(new QGroupBox(" Create HTML Pages for Local or Web Use ", Panel7), "GRPHTMLUSE");
  auto* uv = new QVBoxLayout(use);
  RDUSE1 = named(new QRadioButton("Use HTML Pages on Local Computer", use), "RDUSE1");
  RDUSE2 = named(new QRadioButton("Use HTML Pages on the Web", use), "RDUSE2");
  RDUSE1->setChecked(true);
  uv->addWidget(RDUSE1);
  uv->addWidget(RDUSE2);
  f->addRow(use);
  CMBCLRB = named(new QComboBox(Panel7), "CMBCLRB");
  CMBCLRT = named(new QComboBox(Panel7), "CMBCLRT");
  // Both colour lists get the same named web colours, each with a 12-pixel swatch of its colour.
  for (QComboBox* c : {CMBCLRB, CMBCLRT}) {
    for (const QString& n : webColourNames()) {
      QPixmap swatch(12, 12);
      swatch.fill(webColour(n));
      c->addItem(QIcon(swatch), n);
    }
  }
  // White page and black text by default; on these non-editable combos the text is selected only
  // if it is one of the listed names.
  CMBCLRB->setCurrentText("White");
  CMBCLRT->setCurrentText("Black");
  f->addRow("BackGround", CMBCLRB);
  f->addRow("Text Color", CMBCLRT);
  Edit7 = named(new QLineEdit(Panel7), "Edit7");
  f->addRow("Title:", Edit7);
  CHKZIP = named(new QCheckBox("Create Zip File using Title as Name", Panel7), "CHKZIP");
  f->addRow(CHKZIP);
  Panel7->setVisible(false);
}

// Edit6 is the width and Edit5 the height, matching their form labels.
void TabBatch::FormCreate() {
  Edit6->setText(state().HPWIDTH);
  Edit5->setText(state().HPHEIGHT);
}

void TabBatch::FormShow() {
  RDBTCOPY->setChecked(true);
  RDUSE1->setChecked(true);
  // An empty stored mode falls back to Copy.
  setMode(state().DSTMODE.isEmpty() ? mode::Copy : state().DSTMODE);
}

void TabBatch::FormClose() {
  // Nothing to stop when no run has been started.
  if (!run_) return;
  run_->cancel();
  run_->wait();
}

bool TabBatch::takes(core::ToolAction action) const { return action == core::ToolAction::Open; }

QString TabBatch::itemPath(const QListWidgetItem* item) const {
  // A null item gives an empty path, so callers may pass currentItem() unchecked.
  return item ? item->data(kPathRole).toString() : QString();
}

QStringList TabBatch::batchFiles() const {
  QStringList out;
  for (int i = 0; i < ListBox11->count(); ++i) out << itemPath(ListBox11->item(i));
  return out;
}

bool TabBatch::running() const { return busy_; }

// ---------------------------------------------------------------- the list

void TabBatch::AddBatchFile(const QString& path) {
  // The row shows the full path, keeps it under kPathRole and as tooltip, and is 60 pixels high to
  // fit the 56-pixel icons.
  auto* item = new QListWidgetItem(path, ListBox11);
  item->setData(kPathRole, path);
  item->setSizeHint(QSize(0, 60));
  item->setToolTip(path);
}

void TabBatch::openFiles(const QStringList& paths) {
  // No files are added while a run is using the list.
  if (running()) return;
  for (const QString& p : paths) AddBatchFile(p);
  // Thumbnails arrive as they are made; a file that cannot be read stays a
  // row with its path.
  thumbGeneration_ = loader_->request(batchFiles(), kListThumb);
  // The whole list is requested again, not only the new paths, and the new generation makes
  // earlier results stale; an empty list stops here.
  if (ListBox11->count() == 0) return;
  ListBox11->setCurrentRow(0);
  // The first row is selected and previewed, then the sliders go back to neutral, which redraws
  // the preview from the base.
  loadPreview(itemPath(ListBox11->item(0)));
  ResetBatchSliders();
  state().filters.HLDFILTER_INDEX = frame_.openDialogFilterIndex();
}

void TabBatch::loadPreview(const QString& path) {
  // Both views get the loaded picture: Image10 as the base for adjustments, Image5 as what is
  // shown.
  const QImage picture = imaging::loadPicture(path);
  Image10->setImage(picture);
  Image5->setImage(picture);
}

void TabBatch::ListBox11Click() {
  if (QListWidgetItem* item = ListBox11->currentItem()) loadPreview(itemPath(item));
}

void TabBatch::ListBox11DblClick() {
  QListWidgetItem* item = ListBox11->currentItem();
  if (!item) return;
  // Pending edits get their chance to be saved and the current path is remembered before the
  // editor shows the double-clicked file.
  frame_.ChkSaveEdits();
  state().HLDPATH = state().CURRENT_PATH;
  frame_.showPictureInEditor(itemPath(item));
}

void TabBatch::MenuItem21Click() {
  if (running()) return;
  // Deleting the item removes its row; with no current item this deletes null and nothing happens.
  delete ListBox11->currentItem();
}

void TabBatch::MenuItem22Click() {
  if (running()) return;
  // Both previews are cleared too, so no picture of a removed file stays as the adjustment base.
  ListBox11->clear();
  Image5->clear();
  Image10->clear();
}

// ---------------------------------------------------------------- modes

void TabBatch::setMode(const QString& dstMode) {
  // The mode lives in the shared state, where OK, the target dialog and startRun read it.
  state().DSTMODE = dstMode;
  // Send needs no target, so the edit is disabled, which also keeps eventFilter from opening its
  // dialog.
  Edit4->setEnabled(dstMode != mode::Send);
  Panel6->setVisible(dstMode == mode::Edit);
  Panel7->setVisible(dstMode == mode::Html);
  // Edit and Merge start from what is shown: the displayed picture becomes the base.
  if (dstMode == mode::Edit || dstMode == mode::Merge) Image10->setImage(Image5->image());
}

void TabBatch::RDBTCOPYClick() { setMode(mode::Copy); }
void TabBatch::RDBTMOVEClick() { setMode(mode::Move); }
void TabBatch::RDBTRENAMEClick() { setMode(mode::Rename); }
void TabBatch::RDBTSENDClick() { setMode(mode::Send); }
void TabBatch::RDBTEDITClick() { setMode(mode::Edit); }
void TabBatch::RDBMERGClick() { setMode(mode::Merge); }

void TabBatch::RDBTHTMLClick() {
  // Checked here because the two HTML-use radios also call this slot.
  RDBTHTML->setChecked(true);
  setMode(mode::Html);
  Edit7->setFocus();
}

void TabBatch::Edit4DblClick() {
  core::AppState& s = state();
  const bool html = s.DSTMODE == mode::Html;
  // Asks for a save target and turns the choice, through chooseTarget, into the edit text, the
  // remembered folder and the rename base.
  ui::FileRequest request;
  request.caption = QStringLiteral("Select Folder to Move or Copy Files To, Enter Name for Rename");
  // HTML proposes a page name; the other modes propose a plain base name.
  request.proposedName = html ? QStringLiteral("a.htm") : QStringLiteral("a");
  request.filters = targetDialogFilters(s.DSTMODE);
  // The dialog opens in the folder typed in the edit or, when it is blank, in the last copy or
  // move folder.
  request.directory = Edit4->text().trimmed().isEmpty() ? s.COPYMOVETO_FOLDER : Edit4->text().trimmed();
  const ui::FileChoice choice = ui::dialogs().saveFile(frame_.dialogParent(), request);
  if (!choice.accepted()) return;
  const QString chosen = choice.paths.first();
  // The offered filters are remembered joined by ";;", the separator Qt file dialogs use.
  s.WKFILTER = request.filters.join(";;");
  const TargetChoice t = chooseTarget(s.DSTMODE, chosen, s.RENAME_FILE);
  s.RENAME_FILE = t.renameFile;
  s.COPYMOVETO_FOLDER = t.folder;
  Edit4->setText(t.edit4);
  // A blank title takes the chosen path; a title already typed is kept.
  if (html && Edit7->text().trimmed().isEmpty()) Edit7->setText(chosen);
}

bool TabBatch::eventFilter(QObject* watched, QEvent* event) {
  // Only double-clicks on the two watched widgets are consumed; everything else goes to the base
  // filter.
  if (event->type() == QEvent::MouseButtonDblClick) {
    // A disabled edit, as in Send mode, lets the double-click pass through.
    if (watched == Edit4 && Edit4->isEnabled()) {
      Edit4DblClick();
      return true;
    }
    if (watched == Image5) {
      Image5DblClick();
      return true;
    }
  }
  return Tab::eventFilter(watched, event);
}

// ---------------------------------------------------------------- adjustments

Adjustments TabBatch::adjustments() const {
  Adjustments a;
  // Positions back to values, e.g. TrackBar7 at 150 gives contrast 1.5.
  a.brightness = TrackBar6->value() / kSliderScale;
  a.contrast = TrackBar7->value() / kSliderScale;
  a.hue = TrackBar8->value() / kSliderScale;
  a.blur = TrackBar9->value() / kSliderScale;
  a.applyBrightness = CHKBRIGHT->isChecked();
  a.applyContrast = CHKCONTRAST->isChecked();
  a.applyHue = CHKHUE->isChecked();
  a.applyBlur = CHKBLUR->isChecked();
  return a;
}

void TabBatch::previewAdjustment(int which) {
  // Applies this one adjustment, with the value adjustments() holds for it, to the base picture
  // and shows the result in Image5.
  const auto a = Adjustment(which);
  Image5->setImage(adjust(Image10->image(), a, adjustments().value(a)));
}

// The shown preview becomes the new base.
void TabBatch::commitPreview() { Image10->setImage(Image5->image()); }

void TabBatch::ResetBatchSliders() {
  // Neutral values: no brightness or hue change, contrast and blur at 1.
  const std::pair<QSlider*, double> neutral[] = {
      {TrackBar6, 0}, {TrackBar7, 1}, {TrackBar8, 0}, {TrackBar9, 1}};
  int which = 0;
  for (const auto& [slider, value] : neutral) {
    const int position = int(value * kSliderScale);
    // setValue on an unchanged slider emits nothing, so the preview is redrawn directly; either
    // way each slider ends neutral and Image5 is refreshed from the base.
    if (slider->value() == position)
      previewAdjustment(which);  // the change handler runs as for a move
    else
      slider->setValue(position);
    ++which;
  }
}

void TabBatch::Image5DblClick() {
  // Each double-click flips between own size and stretched, even on an empty view.
  Image5->setFit(Image5->fit() == ui::PictureView::Fit::OwnSize ? ui::PictureView::Fit::Stretch
                                                                 : ui::PictureView::Fit::OwnSize);
  // With a picture shown, it is also copied to the editor with the selected row's path.
  if (Image5->isEmpty()) return;
  frame_.ChkSaveEdits();
  frame_.copyImageToEditor(Image5->image(), itemPath(ListBox11->currentItem()));
}

// ---------------------------------------------------------------- running

void TabBatch::showTargetMessage(const QString& message, QWidget* focus) {
  state().MESSAGEWIN_MSG = message;
  // The message is kept in the shared state; focus moves to the control at fault only when
  // askMessageWindow returns true.
  if (frame_.askMessageWindow(message)) focus->setFocus();
}

bool TabBatch::CheckBatchTarget() {
  // The rules are in batch::CheckBatchTarget; this wrapper passes the row count, mode and edit
  // text and picks the focus: the list when there are no files, the edit otherwise.
  const TargetCheck c = batch::CheckBatchTarget(ListBox11->count(), state().DSTMODE, Edit4->text());
  if (c.ok()) return true;
  showTargetMessage(c.message, c.fault == TargetFault::NoFiles ? static_cast<QWidget*>(ListBox11) : Edit4);
  return false;
}

void TabBatch::BTOKBtnClick() {
  // A busy tab or a rejected target ends here; then the stored mode picks the run, and every mode
  // other than Send, HTML and Merge goes to runFiles.
  if (running() || !CheckBatchTarget()) return;
  const QString m = state().DSTMODE;
  if (m == mode::Send)
    SendPictures();
  else if (m == mode::Html)
    runHtml();
  else if (m == mode::Merge)
    runMerge();
  else
    runFiles();
}

void TabBatch::BTCANCELBtnClick() {
  // Only asks the run to stop; the controls come back when runFinished handles its end.
  if (run_) run_->cancel();
}

void TabBatch::SendPictures() {
  // Sending is not a run: the files go to mail at once and the list is emptied.
  frame_.attachToMail(batchFiles());
  ListBox11->clear();
}

void TabBatch::runFiles() {
  core::AppState& s = state();
  const QString m = s.DSTMODE;
  // runFolder picks the target folder from the mode, the edit text and the remembered folder;
  // Rename also passes its new base name to planBatch.
  const QString folder = runFolder(m, Edit4->text(), s.COPYMOVETO_FOLDER);
  Plan plan = planBatch(m, batchFiles(), folder, m == mode::Rename ? renameBase(Edit4->text()) : QString());
  // A plan error is reported and nothing starts.
  if (!plan.ok()) {
    frame_.report(plan.error);
    return;
  }
  auto job = std::make_shared<FileJob>();
  // When the plan writes over listed files, the user must agree first, and only then is the job
  // allowed to write its own sources.
  if (plan.replacesOriginals) {
    if (!ui::askYesNo(frame_.dialogParent(),
                      QStringLiteral("The adjusted pictures will replace the listed files in %1. "
                                     "Replace the original pictures?")
                          .arg(folder)))
      return;
    job->writeOwnSources = true;
  }
  // Rename remembers its folder and base, which the next target dialog passes to chooseTarget.
  if (m == mode::Rename) {
    s.COPYMOVETO_FOLDER = folder;
    s.RENAME_FILE = renameBase(Edit4->text());
  }
  job->steps = std::move(plan.steps);
  job->adjustments = adjustments();
  // JPEG quality never goes below 90, e.g. a setting of 75 saves at 90 and 95 at 95.
  job->jpegQuality = std::max(90, s.JPG_QUAL);
  // Move and Rename delete the sources; Copy and Edit keep them.
  job->deleteSources = m == mode::Move || m == mode::Rename;
  fileJob_ = job;
  startRun(makeFileRun(job, workerThreads()));
}

bool TabBatch::CheckHtmlTarget() {
  // normaliseHtmlTarget completes the page name; an error moves focus back to the edit.
  const HtmlTarget t = normaliseHtmlTarget(Edit4->text(), state().ROOTPATH);
  if (!t.error.isEmpty()) {
    ui::warn(frame_.dialogParent(), t.error);
    Edit4->setFocus();
    return false;
  }
  // The completed path replaces what was typed and is stored as the album's first page.
  Edit4->setText(t.path);
  state().HTML_PATH = t.path;
  // A new page needs no question; an existing one goes ahead only if the user agrees to replace
  // it.
  if (!QFileInfo::exists(t.path)) return true;
  if (!ui::askYesNo(frame_.dialogParent(), kReplacePageQuestion + t.path)) return false;
  Edit4->setFocus();
  return true;
}

void TabBatch::runHtml() {
  core::AppState& s = state();
  if (!CheckHtmlTarget()) return;
  const QStringList files = batchFiles();
  // Thumbnails and zip entries are keyed by file name, so two sources sharing a name stop the
  // album before anything is written.
  if (const QString clash = albumNameClash(files); !clash.isEmpty()) {
    frame_.report(clash);
    return;
  }
  auto job = std::make_shared<AlbumJob>();
  job->firstPage = s.HTML_PATH;
  job->sources = files;
  s.HTMLUSE_FLG = RDUSE1->isChecked();
  s.HTMLZIP_FLG = CHKZIP->isChecked();
  s.HTMLASPECT_FLG = CHKASPECTRATIO->isChecked();
  s.TOTAL_PICS = int(files.size());
  s.HPHEIGHT = Edit5->text();
  s.HPWIDTH = Edit6->text();
  s.TOPATH = QFileInfo(job->firstPage).path();
  s.PAGE_TITLE = Edit7->text();
  // Leading digits of the size edits, e.g. "200px" wide and "500" high, give 4 per row and 2 per
  // column; a size outside the tables keeps the previous count.
  const int w = leadingNumber(s.HPWIDTH), h = leadingNumber(s.HPHEIGHT);
  s.PICSPERROW = SetPicsPerRow(w, s.PICSPERROW);
  s.PICSPERCOL = SetPicsPerCol(h, s.PICSPERCOL);
  job->perRow = s.PICSPERROW;
  job->perCol = s.PICSPERCOL;
  // The thumbnail box is at least 1 by 1 even when a size edit holds no number.
  job->box = QSize(std::max(w, 1), std::max(h, 1));
  job->zip = s.HTMLZIP_FLG;
  job->settings.title = s.PAGE_TITLE;
  job->settings.localUse = s.HTMLUSE_FLG;
  job->settings.aspect = s.HTMLASPECT_FLG;
  // Colours go to the pages as text and to the thumbnail painter as a QColor.
  job->settings.backColour = colourText(webColour(CMBCLRB->currentText()));
  job->settings.textColour = colourText(webColour(CMBCLRT->currentText()));
  job->background = webColour(CMBCLRB->currentText());
  // The page folder must exist and its thumbnail folder be emptied before any worker writes
  // thumbnails there.
  if (!QDir().mkpath(s.TOPATH)) {
    frame_.setStatusText(kAlbumErrorStatus + s.TOPATH);
    return;
  }
  if (const QString error = prepareThumbnailFolder(s.TOPATH); !error.isEmpty()) {
    frame_.setStatusText(kAlbumErrorStatus + error);
    return;
  }
  albumJob_ = job;
  startRun(makeAlbumRun(job, workerThreads()));
}

void TabBatch::runMerge() {
  auto job = std::make_shared<MergeJob>();
  job->sources = batchFiles();
  job->edit4 = Edit4->text();
  mergeJob_ = job;
  // One step: build the sheet, derive the save target from the captured edit text, save at quality
  // 90 and collect problems; the step index is unused.
  auto work = [job](int) {
    job->sheet = MergeBatchPictures(job->sources, &job->problems);
    job->target = mergeSaveTarget(job->edit4);
    QString error;
    if (!job->target.path.isEmpty() && !imaging::savePicture(job->sheet, job->target.path, 90, &error))
      job->problems << error;
    if (!job->target.problem.isEmpty()) job->problems << job->target.problem;
    // The step returns an empty string; merge problems travel in the job and runFinished shows
    // them.
    return QString();
  };
  // One label, no finish step and one thread.
  startRun(std::make_unique<BatchRun>(QStringList{"Merge 12"}, work, BatchRun::Finish{}, 1));
}

void TabBatch::startRun(std::unique_ptr<BatchRun> run) {
  run_ = std::move(run);
  // The mode is captured now so runFinished reports by the mode this run used.
  runMode_ = state().DSTMODE;
  // Queued connections deliver the run's signals on the tab's own thread, where widgets may be
  // touched.
  connect(run_.get(), &BatchRun::progress, this, &TabBatch::runProgress, Qt::QueuedConnection);
  connect(run_.get(), &BatchRun::finished, this, &TabBatch::runFinished, Qt::QueuedConnection);
  // OK and the mode group stay disabled until runFinished, so neither a second run nor a mode
  // change can start meanwhile.
  BTOKBtn->setEnabled(false);
  BTCANCELBtn->setEnabled(true);
  RDBTMODE->setEnabled(false);
  // The bar starts with the list size as maximum; runProgress replaces it with the run's total.
  ProgressBar3->setRange(0, int(ListBox11->count()));
  ProgressBar3->setValue(0);
  ProgressBar3->setVisible(true);
  // running() and runProgress both read busy_, so it is set before the run starts.
  busy_ = true;
  run_->start();
}

void TabBatch::runProgress(int done, int total, const QString& label) {
  // Progress delivered after runFinished has cleared busy_ is ignored.
  if (!busy_) return;
  ProgressBar3->setMaximum(total);
  ProgressBar3->setValue(done);
  if (label.isEmpty()) return;
  // HTML labels are shown as they are; other modes prefix the item being worked on, e.g. done 2 of
  // 5 gives "3 of 5 - label", and min keeps the last report at "5 of 5".
  if (runMode_ == mode::Html)
    frame_.setStatusText(label);
  else
    frame_.setStatusText(QStringLiteral("%1 of %2 - %3").arg(std::min(done + 1, total)).arg(total).arg(label));
}

void TabBatch::runFinished() {
  // Acts only when a run exists and has stopped; wait then joins it before its report is read.
  if (!run_ || run_->running()) return;
  run_->wait();
  const RunReport r = run_->report();
  busy_ = false;
  BTOKBtn->setEnabled(true);
  BTCANCELBtn->setEnabled(false);
  RDBTMODE->setEnabled(true);
  ProgressBar3->setVisible(false);
  // Totals in the messages are the list's row count.
  const int total = int(ListBox11->count());
  if (runMode_ == mode::Html) {
    // HTML results come from the album job that the workers and the finish step filled.
    const AlbumJob& job = *albumJob_;
    if (r.ok) {
      const QLocale locale;
      const QDateTime now = ui::clock().now();
      // Reports the pictures that got a thumbnail, the date and time, the list size and the page
      // count, then opens the first page.
      frame_.setStatusText(QStringLiteral("     %1 Pictures Added - %2   %3   of   %4 Total Files to %5 HTML Pages")
                               .arg(job.counted)
                               .arg(locale.toString(now.date(), QLocale::ShortFormat),
                                    locale.toString(now.time(), QLocale::LongFormat))
                               .arg(total)
                               .arg(job.paging ? job.paging->lastPage : 0));
      // No paging leaves the last page at 0.
      state().LAST_PAGE = job.paging ? job.paging->lastPage : 0;
      ui::urlOpener().open(QUrl::fromLocalFile(job.firstPage));
    } else if (r.cancelled) {
      frame_.setStatusText(QStringLiteral("The album was cancelled after %1 of %2 pictures.").arg(r.done).arg(total));
    } else {
      // An error that is the bare album status is shown once rather than prefixed a second time.
      frame_.setStatusText(r.error == kAlbumErrorStatus ? r.error : kAlbumErrorStatus + r.error);
    }
    return;
  }
  if (runMode_ == mode::Merge) {
    // The sheet and its problems are shown whatever the run report says, and the edit takes the
    // target text mergeSaveTarget chose.
    const MergeJob& job = *mergeJob_;
    Image5->setImage(job.sheet);
    Image10->setImage(job.sheet);
    Edit4->setText(job.target.edit4);
    frame_.setStatusText(job.problems.join("  "));
    return;
  }
  // Success empties the list and both previews; a cancelled run keeps them.
  if (r.ok) {
    frame_.setStatusText(QStringLiteral("%1 of %2 Files Done").arg(r.done).arg(total));
    ListBox11->clear();
    Image5->clear();
    Image10->clear();
    return;
  }
  if (r.cancelled) {
    frame_.setStatusText(QStringLiteral("Cancelled after %1 of %2 Files.").arg(r.done).arg(total));
    return;
  }
  // A failure: the list stays. When deleting the sources failed, the rows of
  // those already gone leave it.
  if (r.done == total && (runMode_ == mode::Move || runMode_ == mode::Rename))
    for (int i = ListBox11->count() - 1; i >= 0; --i)
      if (!QFileInfo::exists(itemPath(ListBox11->item(i)))) delete ListBox11->item(i);
  // The status line shows only the first line of the error; report gets all of it.
  frame_.setStatusText(r.error.section('\n', 0, 0));
  frame_.report(r.error);
}

}  // namespace lv::batch
