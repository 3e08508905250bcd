/*
 * Builds and runs the options dialog with four tabs: styles, general options, mail addresses, and
 * backup/restore. The constructor builds the widgets once and seeds the grid flags, the backup
 * radio and the style selection. run() refreshes the combo lists and counters from the shared
 * AppState before each exec. OK acts on whichever tab is current. Styles and the other option tabs
 * validate a candidate copy of the state, write into AppState, then call the links to apply and
 * save. Backup runs backupAll or restoreAll and keeps the dialog open. Every OptionsLinks callback
 * is tested before it is called.
 */
#include "app/options/options_dialog.h"

#include "core/file_types.h"
#include "app/options/styles.h"
#include "catalog/catalog_schema.h"
#include "platform/ui/ports.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lv::app {

using ui::named;

namespace {

// Setting the buddy lets a keyboard mnemonic in the label move focus to its field.
QLabel* caption(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

// Selects the entry equal to `text`, or none.
void selectEntry(QComboBox* box, const QString& text) {
  // findText gives -1 when nothing matches, so an unknown or empty name clears the selection
  // instead of keeping the previous one.
  box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly));
}

QString chosenEntry(const QComboBox* box) {
  // Empty when the box has no entries or none is chosen, so values() never reports text that is
  // not selected.
  return box->count() > 0 && box->currentIndex() >= 0 ? box->currentText() : QString();
}

// Shown in the status panel while either a backup or a restore runs.
const QString kCopyingFiles = QStringLiteral("Copying Files");

}  // namespace

TSetOptn1::TSetOptn1(AppState& state, OptionsLinks links, QWidget* parent)
    : QDialog(parent), s_(state), links_(std::move(links)) {
  setObjectName(QStringLiteral("TSetOptn1"));
  setWindowTitle(QStringLiteral("Lumi Vault Options"));
  setSizeGripEnabled(true);
  // Modal to the main window only: the help window stays usable meanwhile.
  setWindowModality(Qt::WindowModal);
  buildUi();
  FormCreate();
}

void TSetOptn1::buildUi() {
  TabControl1 = named(new QTabWidget(this), "TabControl1");

  // Styles
  TabStyles = named(new QWidget, "TabStyles");
  {
    auto* v = new QVBoxLayout(TabStyles);
    ListBox1 = named(new QListWidget(TabStyles), "ListBox1");
    ListBox1->setToolTip(QStringLiteral("Select Style for Window"));
    // Rows are addressed by styleIndex in selectStyle and FormShow, so this order must match it.
    ListBox1->addItems(styleNames());
    v->addWidget(ListBox1);
    // A click previews the style at once; see ListBox1ItemClick.
    connect(ListBox1, &QListWidget::itemClicked, this, &TSetOptn1::ListBox1ItemClick);
  }

  // Options
  TabOptions = named(new QWidget, "TabOptions");
  {
    auto* form = new QFormLayout(TabOptions);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    CMBSLS = named(new QComboBox, "CMBSLS");
    CMBPHOTOALB = named(new QComboBox, "CMBPHOTOALB");
    for (QComboBox* box : {CMBSLS, CMBPHOTOALB}) box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Edit14 = named(new QLineEdit, "Edit14");
    // Read-only, so the thumbnail folder changes only through the double-click picker, which
    // checks its length.
    Edit14->setReadOnly(true);
    Edit14->setToolTip(QStringLiteral("Double Click to Select the Folder"));
    Edit12 = named(new QLineEdit, "Edit12");
    Edit12->setToolTip(QStringLiteral("Double Click to Select the Folder"));
    CHKRMTSAVE = named(new QCheckBox(QStringLiteral("Automatically Save Transfered Files to above Location")),
                       "CHKRMTSAVE");
    Edit13 = named(new QLineEdit, "Edit13");
    CHKHORZGRID = named(new QCheckBox(QStringLiteral("Use Horizontal Grid Lines")), "CHKHORZGRID");
    CHKVERTGRID = named(new QCheckBox(QStringLiteral("Use Vertical Grid Lines")), "CHKVERTGRID");
    // Each counter accepts values from 1 through 32000. A stored value outside that range is
    // clamped by QSpinBox when it is set.
    auto counter = [](const char* name) {
      auto* b = named(new QSpinBox, name);
      b->setRange(1, 32000);
      return b;
    };
    ALBCOUNT = counter("ALBCOUNT");
    VIDCOUNT = counter("VIDCOUNT");
    MUSCOUNT = counter("MUSCOUNT");
    CHKQKSTOF = named(new QCheckBox(QStringLiteral("Do Not Display Quick Start Window on Start Up.")),
                      "CHKQKSTOF");
    Edit15 = named(new QLineEdit, "Edit15");
    Edit15->setReadOnly(true);
    Edit15->setToolTip(QStringLiteral("Double Click to Select the File"));

    form->addRow(caption(QStringLiteral("Startup Slide Show:"), CMBSLS), CMBSLS);
    form->addRow(caption(QStringLiteral("Startup Photo Album:"), CMBPHOTOALB), CMBPHOTOALB);
    form->addRow(caption(QStringLiteral("Startup ThumbNail Folder:"), Edit14), Edit14);
    form->addRow(caption(QStringLiteral("Save Phone Photos To Folder:"), Edit12), Edit12);
    form->addRow(QString(), CHKRMTSAVE);
    form->addRow(caption(QStringLiteral("Enter User Name Visible to other Users"), Edit13), Edit13);
    // The LAN panel is added only when the link supplies one.
    if (links_.lanPanel) form->addRow(QString(), links_.lanPanel());
    auto* grids = new QHBoxLayout;
    grids->addWidget(CHKHORZGRID);
    grids->addWidget(CHKVERTGRID);
    grids->addStretch(1);
    form->addRow(QString(), grids);
    form->addRow(caption(QStringLiteral("Next Photo Album Number:"), ALBCOUNT), ALBCOUNT);
    form->addRow(caption(QStringLiteral("Next Video List Number:"), VIDCOUNT), VIDCOUNT);
    form->addRow(caption(QStringLiteral("Next Music List Number:"), MUSCOUNT), MUSCOUNT);
    form->addRow(QString(), CHKQKSTOF);
    form->addRow(caption(QStringLiteral("Copy Favorites to Folder for Upload Sharing:"), Edit15), Edit15);
    // Double clicks on these three edits are caught in eventFilter to open the pickers.
    for (QLineEdit* e : {Edit12, Edit14, Edit15}) e->installEventFilter(this);
  }

  // EMail
  TabEMail = named(new QWidget, "TabEMail");
  {
    auto* form = new QFormLayout(TabEMail);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Eleven edits named Edit1 to Edit11, each limited to 50 characters. Index 0 is the sender,
    // and indexes 1 to 10 are the recipients that values() and setValues map to toAddresses[0..9].
    for (int i = 0; i < 11; ++i) {
      mailEdits[std::size_t(i)] = named(new QLineEdit, QStringLiteral("Edit%1").arg(i + 1));
      mailEdits[std::size_t(i)]->setMaxLength(50);
    }
    Edit1 = mailEdits[0];
    form->addRow(caption(QStringLiteral("From EMail Address:"), Edit1), Edit1);
    form->addRow(caption(QStringLiteral("To EMail Addresses:"), mailEdits[1]), mailEdits[1]);
    // The unlabelled rows continue the To list under its caption.
    for (int i = 2; i < 11; ++i) form->addRow(QString(), mailEdits[std::size_t(i)]);
    CHKTOEMAIL = named(
        new QCheckBox(QStringLiteral("Automatically Fill To EMail Address with above Addresses")), "CHKTOEMAIL");
    form->addRow(QString(), CHKTOEMAIL);
  }

  // Backup
  TabBackup = named(new QWidget, "TabBackup");
  {
    auto* v = new QVBoxLayout(TabBackup);
    RDBACKUP = named(new QRadioButton(QStringLiteral("Backup All Lumivault Files")), "RDBACKUP");
    RDRESTORE = named(new QRadioButton(QStringLiteral("Restore All Lumivault Files")), "RDRESTORE");
    auto* what = new QLabel(QStringLiteral(
        "The catalog, slide shows, groups, options and mail accounts are copied to the folder "
        "you choose, or restored from it. The copy of the mail accounts holds their passwords: "
        "keep backups where only you can read them.\nClick OK to start."));
    what->setWordWrap(true);
    CopyPanel = named(new QLabel, "CopyPanel");
    // Plain text, so file names in status or error text are never read as rich text. The panel
    // stays hidden until the first setStatus.
    CopyPanel->setTextFormat(Qt::PlainText);
    CopyPanel->setWordWrap(true);
    CopyPanel->setFrameShape(QFrame::StyledPanel);
    CopyPanel->setAlignment(Qt::AlignCenter);
    CopyPanel->setMinimumHeight(40);
    CopyPanel->hide();
    v->addWidget(RDBACKUP);
    v->addWidget(RDRESTORE);
    v->addWidget(what);
    v->addWidget(CopyPanel);
    v->addStretch(1);
  }

  TabControl1->addTab(TabStyles, QStringLiteral("Styles"));
  TabControl1->addTab(TabOptions, QStringLiteral("Options"));
  TabControl1->addTab(TabEMail, QStringLiteral("EMail"));
  TabControl1->addTab(TabBackup, QStringLiteral("Backup"));

  OKBtn = named(new QPushButton(QStringLiteral("OK")), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = named(new QPushButton(QStringLiteral("Cancel")), "CancelBtn");
  HelpBtn = named(new QPushButton(QStringLiteral("Help")), "HelpBtn");
  // Only OK is the default, so Enter always means OK.
  for (QPushButton* b : {CancelBtn, HelpBtn}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addStretch(1);
  buttons->addWidget(CancelBtn);
  buttons->addStretch(1);
  buttons->addWidget(HelpBtn);

  auto* main = new QVBoxLayout(this);
  main->addWidget(TabControl1, 1);
  main->addLayout(buttons);
  resize(560, 560);

  connect(OKBtn, &QPushButton::clicked, this, &TSetOptn1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TSetOptn1::CancelBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TSetOptn1::HelpBtnClick);
}

void TSetOptn1::FormCreate() {
  // Seeded once per dialog object. Opening on the Options tab with Backup preselected is the
  // starting state.
  CHKVERTGRID->setChecked(s_.VGRIDLINES_FLG);
  CHKHORZGRID->setChecked(s_.HGRIDLINES_FLG);
  RDBACKUP->setChecked(true);
  selectStyle(s_.STYLE_NAME);
  TabControl1->setCurrentWidget(TabOptions);
}

int TSetOptn1::run() {
  // FormShow runs before every exec, so the slide-show and album lists reflect the current entries
  // each time the dialog opens.
  FormShow();
  return ui::dialogs().exec(*this);
}

void TSetOptn1::FormShow() {
  const QStringList shows = links_.slideShowEntries ? links_.slideShowEntries() : QStringList();
  const QStringList albums = links_.albumEntries ? links_.albumEntries() : QStringList();
  CMBSLS->clear();
  CMBSLS->addItems(shows);
  CMBPHOTOALB->clear();
  CMBPHOTOALB->addItems(albums);
  selectEntry(CMBSLS, s_.START_SLIDESHOW);
  selectEntry(CMBPHOTOALB, s_.START_FAVORITES);
  // Filled only when blank, so text left in the field from an earlier run of this dialog is kept.
  if (Edit12->text().trimmed().isEmpty()) Edit12->setText(s_.SAVETOTRAN_FOLDER);
  ALBCOUNT->setValue(s_.WKALBCOUNT);
  VIDCOUNT->setValue(s_.WKVIDCOUNT);
  MUSCOUNT->setValue(s_.WKMUSCOUNT);
  selectStyle(s_.STYLE_NAME);
  // The list colour starts from the saved style. Clearing styleTried_ makes the next click record
  // the style sheet anew.
  FONT_COLOR = listTextColour(styleIndex(s_.STYLE_NAME));
  styleTried_ = false;
#ifdef Q_OS_MACOS
  // On macOS, rows 26 through 30 are hidden, bounded by the list's length.
  for (int i = 26; i <= 30 && i < ListBox1->count(); ++i) ListBox1->item(i)->setHidden(true);
#endif
}

OptionsDialogValues TSetOptn1::values() const {
  OptionsDialogValues v;
  v.slideShow = chosenEntry(CMBSLS);
  v.photoAlbum = chosenEntry(CMBPHOTOALB);
  v.fromAddress = Edit1->text().trimmed();
  // Recipient edits 1 to 10 go to toAddresses 0 to 9, trimmed as for the sender.
  for (int i = 0; i < 10; ++i) v.toAddresses[std::size_t(i)] = mailEdits[std::size_t(i + 1)]->text().trimmed();
  v.useToEMail = CHKTOEMAIL->isChecked();
  v.thumbFolder = Edit14->text();
  v.saveToFolder = Edit12->text();
  v.autoSaveTransfers = CHKRMTSAVE->isChecked();
  v.localUser = Edit13->text();
  v.quickStartOff = CHKQKSTOF->isChecked();
  return v;
}

void TSetOptn1::setValues(const OptionsDialogValues& v) {
  // The slide show is selected only when the name is in the list; otherwise the current choice
  // stays. The photo album is not set here.
  if (!v.slideShow.isEmpty() && CMBSLS->findText(v.slideShow, Qt::MatchExactly) >= 0)
    selectEntry(CMBSLS, v.slideShow);
  Edit1->setText(v.fromAddress);
  for (int i = 0; i < 10; ++i) mailEdits[std::size_t(i + 1)]->setText(v.toAddresses[std::size_t(i)]);
  CHKTOEMAIL->setChecked(v.useToEMail);
  Edit14->setText(v.thumbFolder);
  Edit12->setText(v.saveToFolder);
  CHKRMTSAVE->setChecked(v.autoSaveTransfers);
  Edit13->setText(v.localUser);
  CHKQKSTOF->setChecked(v.quickStartOff);
}

void TSetOptn1::selectStyle(const QString& name) {
  const int row = styleIndex(name);
  ListBox1->setCurrentRow(row);
  // An unknown name gives row -1. Clearing the selection makes acceptStyle see no chosen item and
  // keep STYLE_NAME.
  if (row < 0) ListBox1->clearSelection();
}

QString TSetOptn1::statusText() const { return CopyPanel->isHidden() ? QString() : CopyPanel->text(); }

void TSetOptn1::setStatus(const QString& text) {
  CopyPanel->setText(text);
  CopyPanel->show();
  // repaint paints at once, so "Copying Files" is visible before the copy blocks the event loop.
  CopyPanel->repaint();
}

// ---------------------------------------------------------------- styles

void TSetOptn1::ListBox1ItemClick(QListWidgetItem* item) {
  // Clicks are ignored unless the Styles tab is showing.
  if (!item || TabControl1->currentWidget() != TabStyles) return;
  const int row = ListBox1->row(item);
  // The sheet is saved only before the first trial, so undoing returns to the look before any
  // trial, not to the previous one.
  if (!styleTried_) {
    sheetBeforeTry_ = qApp->styleSheet();
    styleTried_ = true;
  }
  // A style without a readable file leaves the look and the list colour as they are.
  if (!applyStyleFile(s_.STYLE_PATH + item->text())) return;
  FONT_COLOR = previewTextColour(row, FONT_COLOR);
  if (links_.setListTextColour) links_.setListTextColour(FONT_COLOR);
}

// After restoring the sheet, setOptions reapplies the saved options.
void TSetOptn1::undoTriedStyle() {
  if (!styleTried_) return;
  styleTried_ = false;
  qApp->setStyleSheet(sheetBeforeTry_);
  if (links_.setOptions) links_.setOptions();
}

// ---------------------------------------------------------------- buttons

void TSetOptn1::OKBtnClick() {
  const QWidget* tab = TabControl1->currentWidget();
  if (tab == TabBackup) {
    if (RDRESTORE->isChecked()) restoreAllFiles();
    else backupAllFiles();
    return;  // the dialog stays open
  }
  // The EMail tab falls through to acceptOptions. A false result keeps the dialog open.
  const bool done = tab == TabStyles ? acceptStyle() : acceptOptions();
  if (done) accept();
}

bool TSetOptn1::acceptStyle() {
  QListWidgetItem* item = ListBox1->currentItem();
  const bool chosen = item && item->isSelected();
  // With no selected item, the current style name is checked and kept.
  const QString name = chosen ? item->text() : s_.STYLE_NAME;
  AppState next = s_;
  next.STYLE_NAME = name;
  // Validation runs on a copy, so s_ is untouched when a problem is shown.
  const QString problem = optionsTextProblem(next, values());
  if (!problem.isEmpty()) {
    ui::warn(this, problem);
    return false;
  }
  if (chosen) {
    s_.STYLE_NAME = name;
    // The chosen style becomes the saved name even when its file cannot be applied. In that case
    // the trial is undone.
    if (applyStyleFile(s_.STYLE_PATH + name)) styleTried_ = false;  // what was tried is kept
    else undoTriedStyle();  // no such style file: the look from before stays
  }
  if (links_.setOptions) links_.setOptions();
  // True when there is no save link. Otherwise the dialog closes only if saving succeeds.
  return !links_.updateOptionsFile || links_.updateOptionsFile();
}

bool TSetOptn1::acceptOptions() {
  const QString folder = normaliseSaveFolder(Edit12->text(), s_);
  AppState next = s_;
  next.SAVETOTRAN_FOLDER = folder;
  next.LOCAL_USER = Edit13->text();
  // The folder is checked first, and the text fields only when the folder passes.
  QString problem = saveFolderProblem(folder);
  if (problem.isEmpty()) problem = optionsTextProblem(next, values());
  if (!problem.isEmpty()) {
    ui::warn(this, problem);
    return false;
  }
  // Accepting this tab discards any style still on trial.
  undoTriedStyle();
  s_.VGRIDLINES_FLG = CHKVERTGRID->isChecked();
  s_.HGRIDLINES_FLG = CHKHORZGRID->isChecked();
  // The field shows the normalised folder that is stored.
  Edit12->setText(folder);
  s_.SAVETOTRAN_FOLDER = folder;
  s_.LOCAL_USER = Edit13->text();
  s_.WKALBCOUNT = ALBCOUNT->value();
  s_.WKVIDCOUNT = VIDCOUNT->value();
  s_.WKMUSCOUNT = MUSCOUNT->value();
  s_.AUTOSAVETRAN_FLG = CHKRMTSAVE->isChecked();
  if (links_.setOptions) links_.setOptions();
  return !links_.updateOptionsFile || links_.updateOptionsFile();
}

void TSetOptn1::CancelBtnClick() { reject(); }

void TSetOptn1::reject() {
  // Overriding reject covers Cancel, Escape and closing the window, so each of them undoes a tried
  // style.
  undoTriedStyle();
  QDialog::reject();
}

void TSetOptn1::HelpBtnClick() {
  if (links_.showHelp) links_.showHelp();
}

// ---------------------------------------------------------------- folders and files

bool TSetOptn1::eventFilter(QObject* watched, QEvent* event) {
  // Double clicks on the three edits are consumed. Every other event goes to QDialog.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Edit12) Edit12DblClick();
    else if (watched == Edit14) Edit14DblClick();
    else if (watched == Edit15) Edit15DblClick();
    else return QDialog::eventFilter(watched, event);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TSetOptn1::Edit14DblClick() {
  const QString start = Edit14->text().isEmpty() ? s_.ROOTPATH : Edit14->text();
  const QString folder = ui::dialogs().folder(this, QStringLiteral("Select ThumbNail Startup Folder"), start);
  if (folder.isEmpty()) return;
  const dataset::Schema& schema = optionsSchema();
  // The folder must fit the options schema's ThumbPath field. s_ is updated at once, so Cancel
  // does not revert it.
  if (!dataset::fits(schema[std::size_t(dataset::fieldIndex(schema, u"ThumbPath"))], folder)) {
    ui::warn(this, QStringLiteral("The folder name is too long to be stored:\n%1").arg(folder));
    return;
  }
  Edit14->setText(folder);
  s_.START_THUMBNAILS = folder;
}

void TSetOptn1::Edit12DblClick() {
  const QString start = Edit12->text().trimmed().isEmpty() ? s_.SAVETOTRAN_FOLDER : Edit12->text();
  const QString chosen =
      ui::dialogs().folder(this, QStringLiteral("Select Folder for Mobile Photo Transfers"), start);
  if (chosen.isEmpty()) return;
  const QString folder = normaliseSaveFolder(chosen, s_);
  const dataset::Schema& schema = optionsSchema();
  QString problem = saveFolderProblem(folder);
  // The length is checked only when the folder passed saveFolderProblem, so one problem is shown
  // at a time.
  if (problem.isEmpty() && !dataset::fits(schema[std::size_t(dataset::fieldIndex(schema, u"SaveToFolder"))], folder))
    problem = QStringLiteral("The folder name is too long to be stored:\n%1").arg(folder);
  if (!problem.isEmpty()) {
    ui::warn(this, problem);
    return;
  }
  Edit12->setText(folder);
  // Stored at once, like the thumbnail folder.
  s_.SAVETOTRAN_FOLDER = folder;
}

void TSetOptn1::Edit15DblClick() {
  ui::FileRequest r;
  r.caption = QStringLiteral("Save Favorites.cds to Public Folder for Photo Album Transfer");
  r.directory = s_.ROOTPATH;
  r.proposedName = catalog::kCatalogFile;
  r.filters = ToQtNameFilters(QStringLiteral("Favorites | *.cds"));
  r.defaultSuffix = QStringLiteral("cds");
  const ui::FileChoice choice = ui::dialogs().saveFile(this, r);
  if (!choice.accepted()) return;
  const QString target = choice.paths.first();
  // The link's tables may carry open table objects. The fallback list has none, so it copies from
  // the working file.
  const std::vector<WorkingTable> tables = links_.workingTables ? links_.workingTables() : tableFiles(s_);
  for (const WorkingTable& t : tables) {
    if (t.fileName != catalog::kCatalogFile) continue;
    QString error;
    // The field shows the target only after a successful copy. The loop stops after the catalog
    // entry; with no such entry, nothing happens.
    if (copyTableTo(t, target, &error)) Edit15->setText(QDir::toNativeSeparators(target));
    else ui::warn(this, QStringLiteral("The catalog could not be copied.\n%1").arg(error));
    return;
  }
}

// ---------------------------------------------------------------- backup

void TSetOptn1::backupAllFiles() {
  ui::FileRequest r;
  r.caption = QStringLiteral("Select Folder for the Backup of All Lumivault Files");
  // WKFOLDER remembers the last folder for the next backup or restore.
  r.directory = WKFOLDER.isEmpty() ? s_.ROOTPATH : WKFOLDER;
  r.proposedName = QStringLiteral("Backup.d");
  const ui::FileChoice choice = ui::dialogs().saveFile(this, r);
  if (!choice.accepted()) return;
  WKFOLDER = QFileInfo(choice.paths.first()).absolutePath();  // no file of that name is written
  setStatus(kCopyingFiles);
  // The status shows "Copying Files" first and then the result's count.
  const BackupResult result = backupAll(this, WKFOLDER, links_.workingTables ? links_.workingTables() : tableFiles(s_));
  setStatus(result.statusText());
}

void TSetOptn1::restoreAllFiles() {
  ui::FileRequest r;
  r.caption = QStringLiteral("Select a File in the Folder of the Backup to Restore");
  r.directory = WKFOLDER.isEmpty() ? s_.ROOTPATH : WKFOLDER;
  r.proposedName = QStringLiteral("Restore.d");
  // selectedFilter 1 starts on "All Files".
  r.filters = {QStringLiteral("CDS Files (*.cds *.CDS *.Cds)"), QStringLiteral("All Files (*)")};
  r.selectedFilter = 1;
  const ui::FileChoice choice = ui::dialogs().openFiles(this, r, false);
  if (!choice.accepted()) return;
  // Only the folder of the chosen file is used; every table is matched by name there.
  WKFOLDER = QFileInfo(choice.paths.first()).absolutePath();
  setStatus(kCopyingFiles);
  const RestoreResult result =
      restoreAll(this, WKFOLDER, links_.workingTables ? links_.workingTables() : tableFiles(s_));
  setStatus(result.statusText());
  // The link is told only when at least one file was written.
  if (result.restored > 0 && links_.tablesRestored) links_.tablesRestored();
}

}  // namespace lv::app
