/*
 * Builds the Edit tab's widgets and wires them to handlers that keep three pictures: Image1 is the
 * working picture that is shown and edited, Image2 the picture as loaded, which rotation starts
 * from, and Image3 a second picture kept aside. A load goes loadPictureFile, then CURRENT_PATH,
 * then LoadPicture and takeShownPicture, which updates the shared names in AppState, pushes an
 * undo state and places the picture. Tool-bar actions arrive through takes, run and openFiles.
 * Before another picture is loaded, a pending effect is settled and a write-back is offered.
 */
#include "editor/edit_tab.h"

#include "platform/files/picture_history.h"
#include "catalog/catalog_tables.h"
#include "core/context_menus.h"
#include "editor/geometry.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lv::editor {

using core::AppState;
using core::ToolAction;
using ui::named;

// stroke_ is built from canvas_, shapes_ and merge_, and merge_ from lamps_; members initialise in
// declaration order, so those must stay declared before merge_ and stroke_.
TabEdit::TabEdit(core::Frame& frame, QWidget* parent)
    : Tab(frame, "TabEdit", parent),
      history_(std::make_unique<files::PictureHistory>()),
      shapes_(frame.state()),
      merge_(frame.state(), lamps_),
      stroke_(frame.state(), lamps_, canvas_, shapes_, merge_) {
  buildControls();
  pictureMenu_ = core::makeContextMenu(this, core::ContextMenu::Picture, "PopupMenu4");
  // Each action passes its index to PictureMenuClick, so the Picture menu's entry order fixes what
  // entries 0 to 5 do.
  for (int i = 0; i < pictureMenu_->actions().size(); ++i)
    connect(pictureMenu_->actions()[i], &QAction::triggered, this, [this, i] { PictureMenuClick(i); });
  Image1->installEventFilter(this);
  Image1->setAcceptDrops(true);
  Image1->setImage(Image2->image());
}

TabEdit::~TabEdit() = default;

void TabEdit::buildControls() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* split = Splitter4 = named(new QSplitter(Qt::Vertical, this), "Splitter4");
  TabControl2 = named(new QTabWidget(split), "TabControl2");
  // Index 0 must be the Edit page: onEditPage, resetControls and TabControl2Change rely on it, and
  // pages 1 to 4 are filled in this same order.
  for (const char* name : {"Edit", "Draw", "Shapes", "Text", "Merge"}) {
    auto* sub = new QWidget;
    sub->setObjectName(QStringLiteral("TabItem%1").arg(name));
    TabControl2->addTab(sub, QString::fromLatin1(name));
  }
  auto* editLayout = new QVBoxLayout(TabControl2->widget(0));
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(buildEffectPanel());
  buildDrawPage(TabControl2->widget(1));
  buildShapesPage(TabControl2->widget(2));
  buildTextPage(TabControl2->widget(3));
  buildMergePage(TabControl2->widget(4));

  ScrollBox1 = named(new QScrollArea(split), "ScrollBox1");
  // Not resizable, so Image1 keeps its own size and the scroll box scrolls over a large picture
  // (see placePicture).
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignCenter);
  Image1 = named(new ui::PictureView, "Image1");
  Image1->setToolTip("Picture being edited");
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The right click records IMAGE1 as the focused control, which contextMenu later maps to the
  // picture menu.
  connect(Image1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    state().FOCUSEDCONTROL = "IMAGE1";
    pictureMenu_->popup(Image1->mapToGlobal(at));
  });
  ScrollBox1->setWidget(Image1);
  Image2 = named(new ui::PictureView(this), "Image2");  // the picture as loaded
  Image3 = named(new ui::PictureView(this), "Image3");
  Image2->hide();
  Image3->hide();
  split->addWidget(TabControl2);
  split->addWidget(ScrollBox1);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({190, 410});  // most of the height for the picture
  v->addWidget(split);
  connect(TabControl2, &QTabWidget::currentChanged, this, &TabEdit::TabControl2Change);
}

QWidget* TabEdit::buildEffectPanel() {
  // "Edit" page: geometry, effect categories, effects, parameters, preview.
  auto* editPanel = named(new QWidget, "Panel10");
  auto* grid = new QGridLayout(editPanel);
  ListBox1 = named(new QListWidget(editPanel), "ListBox1");
  ListBox2 = named(new QListWidget(editPanel), "ListBox2");
  ListBox3 = named(new QListWidget(editPanel), "ListBox3");
  Layout1 = named(new QWidget(editPanel), "Layout1");
  ListBox3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox3->setMinimumHeight(100);
  // Geometry: only the controls of the last chosen operation show.
  auto* geometry = named(new QWidget(editPanel), "GeometryArea");
  auto* gl = new QHBoxLayout(geometry);
  gl->setContentsMargins(0, 0, 0, 0);
  RotateBtn = named(new QPushButton("Rotate", geometry), "RotateBtn");
  RotateBtn->setToolTip("Rotate Photo");
  FlipBtn = named(new QPushButton("Flip", geometry), "FlipBtn");
  FlipBtn->setToolTip("FlipPhoto");
  ResizeBtn = named(new QPushButton("Resize", geometry), "ResizeBtn");
  ResizeBtn->setToolTip("Resize Photo");
  TrackBar1 = named(new QSlider(Qt::Horizontal, geometry), "TrackBar1");
  TrackBar1->setRange(0, 360);
  Label26 = named(new QLabel("0          360", geometry), "Label26");
  Switch1 = named(new QCheckBox("Top to Bottom", geometry), "Switch1");
  RSzeHBtn = named(new QLineEdit(geometry), "RSzeHBtn");
  RSzeHBtn->setPlaceholderText("Height");
  RSzeWBtn = named(new QLineEdit(geometry), "RSzeWBtn");
  RSzeWBtn->setPlaceholderText("Width");
  CHKASPK = named(new QCheckBox("Aspect", geometry), "CHKASPK");
  MoveBtn = named(new QPushButton("Right", geometry), "MoveBtn");
  MoveBtn->setToolTip("Move Panel to the Right ");
  CHKASPK->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{RotateBtn, FlipBtn, ResizeBtn, TrackBar1, Label26,
                                                     Switch1, RSzeHBtn, RSzeWBtn, CHKASPK})
    gl->addWidget(w);
  gl->addStretch(1);
  gl->addWidget(MoveBtn);
  // At first only the three operation buttons and MoveBtn show; each operation's click reveals its
  // own controls.
  for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, Label26, Switch1, RSzeHBtn, RSzeWBtn, CHKASPK})
    w->setVisible(false);
  grid->addWidget(geometry, 0, 0, 1, 2);
  grid->addWidget(ListBox1, 1, 0);
  grid->addWidget(ListBox2, 1, 1);
  grid->addWidget(ListBox3, 2, 0, 1, 2);
  grid->addWidget(Layout1, 3, 0, 1, 2);
  connect(RotateBtn, &QPushButton::clicked, this, &TabEdit::RotateBtnClick);
  connect(MoveBtn, &QPushButton::clicked, this, &TabEdit::MoveBtnClick);
  connect(TrackBar1, &QSlider::valueChanged, this, &TabEdit::TrackBar1Change);
  connect(FlipBtn, &QPushButton::clicked, this, &TabEdit::FlipBtnClick);
  connect(ResizeBtn, &QPushButton::clicked, this, &TabEdit::ResizeBtnClick);
  // The height field recouples the width on every keystroke, but the width recouples the height
  // only when editing ends. Return in either field clicks ResizeBtn.
  connect(RSzeHBtn, &QLineEdit::textEdited, this, &TabEdit::RSzeHBtnChangeTracking);
  connect(RSzeWBtn, &QLineEdit::editingFinished, this, &TabEdit::RSzeWBtnChange);
  connect(RSzeHBtn, &QLineEdit::returnPressed, ResizeBtn, &QPushButton::click);
  connect(RSzeWBtn, &QLineEdit::returnPressed, ResizeBtn, &QPushButton::click);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TabEdit::ListBox1Click);
  connect(ListBox2, &QListWidget::itemClicked, this, &TabEdit::ListBox2Click);
  return editPanel;
}

void TabEdit::resetControls(int pictureHeight) {
  {
    // Without the blocker, TrackBar1Change would set Image1 back to a rotated copy of Image2.
    QSignalBlocker guard(TrackBar1);
    TrackBar1->setValue(0);
  }
  TabControl2->setCurrentIndex(0);
  Image1->resize(std::max(Image1->width(), 1), pictureHeight);
}

int TabEdit::pictureHeight() const { return Image1->height(); }
bool TabEdit::onEditPage() const { return TabControl2->currentIndex() == 0; }

void TabEdit::setTargetPicture(const QImage& picture) { Image3->setImage(picture); }

// ---------------------------------------------------------------- loading

void TabEdit::openStartPicture(const QString& path) {
  AppState& s = state();
  s.CURRENT_PATH = s.HLDPATH = path;
  if (loadPictureFile(path)) LoadPicture();
}

bool TabEdit::loadPictureFile(const QString& path) {
  QString error;
  const QImage img = imaging::loadPicture(path, &error);
  if (img.isNull()) {
    frame_.report(error);
    // LASTPICTURE is cleared only when it names the file that failed.
    if (state().LASTPICTURE == path) state().LASTPICTURE.clear();
    return false;
  }
  // Image2 also gets the picture because it is the base for every rotation.
  Image1->setImage(img);
  Image2->setImage(img);
  return true;
}

void TabEdit::LoadPicture() {
  AppState& s = state();
  history_->append(s.CURRENT_PATH);
  s.LASTPICTURE = s.CURRENT_PATH;
  takeShownPicture();
}

void TabEdit::takeShownPicture() {
  // The names, the size fields and a new undo state follow the picture now
  // in Image1, which was read from CURRENT_PATH.
  AppState& s = state();
  frame_.setStatusText(s.CURRENT_PATH);
  // When InStrRev finds no FILE_DELIM2 (a negative result), PICTFILENAME is the whole path;
  // otherwise it is the part of the path from cut on.
  const int cut = core::InStrRev(s.CURRENT_PATH, s.FILE_DELIM2);
  s.PICTFILENAME = cut < 0 ? s.CURRENT_PATH : s.CURRENT_PATH.mid(cut);
  s.CURRENT_PHOTOPATH = s.CURRENT_PATH;
  QString error;
  // The new state is owned by CURRENT_PATH. A write failure is only warned about, and the load
  // goes on.
  if (!AddUndoImage(s, undoOwners_, Image1->image(), s.CURRENT_PATH, &error)) ui::warn(this, error);
  RSzeHBtn->setText(QString::number(Image1->image().height()));
  RSzeWBtn->setText(QString::number(Image1->image().width()));
  placePicture();
}

void TabEdit::placePicture() {
  // A picture that fits is centred; a larger one gets a control of its own
  // size at the top left, so the scroll box scrolls over all of it.
  const QSize pic = Image1->image().size();
  // Image1's current size is the reference: an 800x600 picture in a 1000x700 control is centred,
  // while a 1200x600 one resizes the control to 1200x600.
  if (pic.width() <= Image1->width() && pic.height() <= Image1->height()) {
    ScrollBox1->setAlignment(Qt::AlignCenter);
  } else {
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->resize(pic);
  }
}

bool TabEdit::showPicture(const QString& path) {
  AppState& s = state();
  // CURRENT_PATH changes only after a successful load, so a failed file leaves the names
  // untouched.
  if (!loadPictureFile(path)) return false;
  s.CURRENT_PATH = path;
  if (QFileInfo(s.HLDPATH).isFile()) Image3->setImage(imaging::loadPicture(s.HLDPATH));
  LoadPicture();
  return true;
}

void TabEdit::showImage(const QImage& picture, const QString& path) {
  AppState& s = state();
  s.CURRENT_PATH = path;
  Image1->setImage(picture);
  // Image3 gets the previously held file before HLDPATH moves on to the new path.
  if (QFileInfo(s.HLDPATH).isFile()) Image3->setImage(imaging::loadPicture(s.HLDPATH));
  s.HLDPATH = s.CURRENT_PATH;
  LoadPicture();
}

void TabEdit::ChkSaveEdits() {
  // Settling first puts a pending or preview-only effect into Image1 before it is offered for
  // saving.
  settleEffect();
  QString error;
  const bool ok = editor::ChkSaveEdits(
      state(), undoOwners_, Image1->image(),
      [this](const QString& question) { return frame_.askMessageWindow(question); }, &error);
  if (!ok) ui::warn(this, error);
}

// ---------------------------------------------------------------- tool bar

bool TabEdit::takes(ToolAction action) const {
  switch (action) {
    case ToolAction::Open:
    case ToolAction::Save:
    case ToolAction::Undo:
    case ToolAction::Favorite:
    case ToolAction::Previous:
    case ToolAction::Next: return true;
    // Delete and Print fall here, so the main window does nothing for them. Open is taken but
    // arrives through openFiles, not run.
    default: return false;
  }
}

void TabEdit::run(ToolAction action) {
  switch (action) {
    case ToolAction::Save: SaveBtnClick(); break;
    case ToolAction::Undo: UndoBtnClick(); break;
    case ToolAction::Favorite: FavoriteBtnClick(); break;
    case ToolAction::Previous: TPrevBtnClick(); break;
    case ToolAction::Next: TNextBtnClick(); break;
    default: break;
  }
}

void TabEdit::openFiles(const QStringList& paths) {
  AppState& s = state();
  // Only the first chosen file is used.
  const QString& first = paths.first();
  ChkSaveEdits();
  if (!loadPictureFile(first)) return;
  s.CURRENT_PATH = first;
  s.SETFOLDER = QFileInfo(first).absolutePath() + s.FILE_DELIM;
  // Unlike showPicture, the opened file itself also becomes Image3.
  Image3->setImage(Image1->image());
  LoadPicture();
}

QMenu* TabEdit::contextMenu() {
  // The status bar button gets the picture menu only when the recorded focused control maps to it.
  return core::contextMenuFor(core::MainTab::Edit, state().FOCUSEDCONTROL) == core::ContextMenu::Picture
             ? pictureMenu_
             : nullptr;
}

void TabEdit::UndoBtnClick() {
  settleEffect();
  // The undo works on a copy, and Image1 changes only when reloading the state below succeeds.
  QImage working = Image1->image();
  QString error;
  if (!UndoLastEdit(state(), undoOwners_, working, &error)) {
    ui::warn(this, error);
    return;
  }
  Image1->setImage(working);
}

void TabEdit::SaveBtnClick() {
  settleEffect();
  AppState& s = state();
  if (Image1->isEmpty()) return;
  ui::FileRequest r;
  r.caption = "Save Picture or Create New Picture";
  r.directory = s.HLDPATH2;
  r.proposedName = s.CURRENT_PATH;
  r.filters = core::ToQtNameFilters(s.WKFILTER);
  r.selectedFilter = saveFilterIndex(s.CURRENT_PATH);
  // An extension missing from the filter gives index 0, so the open dialog's filter is used
  // instead.
  if (r.selectedFilter == 0) r.selectedFilter = frame_.openDialogFilterIndex();
  r.defaultSuffix = core::UpperFileExt(s.CURRENT_PATH);
  const ui::FileChoice c = ui::dialogs().saveFile(this, r);
  if (!c.accepted()) return;
  QString error;
  // Saving under another name leaves CURRENT_PATH and the undo owners as they were.
  if (!imaging::savePicture(Image1->image(), c.paths.first(), -1, &error)) ui::warn(this, error);
}

void TabEdit::FavoriteBtnClick() {
  // Files the current picture into the current album (once).
  AppState& s = state();
  if (s.CURRENT_PATH.isEmpty()) return;
  const core::CatalogChoice choice = frame_.catalogChoice();
  catalog::AddFileRequest r;
  r.kind = "DA";
  r.path = s.CURRENT_PATH;
  r.album = s.CURR_PHOTOALBUM;
  r.priority = choice.priority;
  r.group = choice.group;
  r.now = ui::clock().now();
  QString error;
  const catalog::AddFileResult result = catalog::AddCatalogFile(frame_.catalogTable(), r, &error);
  // NoAlbum gets its own message and any other failure its error text; the organizer trees reload
  // in both cases.
  if (result == catalog::AddFileResult::NoAlbum)
    ui::warn(this, "You must Select Video Play List, Music to Music Play List or Photo Albums.");
  else if (!error.isEmpty())
    ui::warn(this, error);
  frame_.LoadOrganizerTrees();
}

// Previous and Next load the entry they move to for real (after offering to
// save an edit), so what a later save writes always matches the names.
void TabEdit::TPrevBtnClick() { showHistoryEntry(history_->previous()); }
void TabEdit::TNextBtnClick() { showHistoryEntry(history_->next()); }

void TabEdit::showHistoryEntry(const std::optional<QString>& entry) {
  AppState& s = state();
  // No entry, or the one already shown, returns before the save question is asked.
  if (!entry || *entry == s.CURRENT_PATH) return;
  const QString path = *entry;
  // The offer comes before the load, so when the load then fails the edit flag is already cleared
  // and the old picture stays.
  ChkSaveEdits();
  if (!loadPictureFile(path)) return;
  s.CURRENT_PATH = path;
  takeShownPicture();  // a real load, but the history itself stays as it is
}

void TabEdit::MoveBtnClick() {
  // The tool panel goes to the other side of the picture.
  const bool panelFirst = Splitter4->indexOf(TabControl2) == 0;
  Splitter4->setOrientation(Qt::Horizontal);
  Splitter4->insertWidget(panelFirst ? 1 : 0, TabControl2);
  MoveBtn->setText(panelFirst ? "Left" : "Right");
}

void TabEdit::TabControl2Change() {
  // Any page but Edit shows Image1 at its own size; going back to Edit leaves the fit as it is.
  if (TabControl2->currentIndex() != 0) Image1->setFit(ui::PictureView::Fit::OwnSize);
}

bool TabEdit::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // Mouse events of every watched object are offered to pictureMouseEvent first, and a handled
      // one is consumed.
      if (pictureMouseEvent(watched, static_cast<QMouseEvent*>(event))) return true;
      return Tab::eventFilter(watched, event);
    default: break;
  }
  if (watched != Image1) return Tab::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      // DragEnter is always consumed but accepted only for URLs or text.
      if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      // A dropped local picture file becomes the working, base and target
      // picture; anything else is ignored.
      auto* e = static_cast<QDropEvent*>(event);
      const QMimeData* m = e->mimeData();
      QString path = m->hasUrls() && !m->urls().isEmpty() ? m->urls().first().toLocalFile() : m->text().trimmed();
      if (path.startsWith("file:")) path = QUrl(path).toLocalFile();
      if (QFileInfo(path).isFile()) {
        const QImage img = imaging::loadPicture(path);
        if (!img.isNull()) {
          Image1->setImage(img);
          Image2->setImage(img);
          Image3->setImage(img);
          // Only shownOwner moves, so a later write-back goes to the dropped file while
          // CURRENT_PATH, the names and the undo stack stay as they were.
          undoOwners_.shownOwner = path;
        }
      }
      e->acceptProposedAction();
      return true;
    }
    default: break;
  }
  return Tab::eventFilter(watched, event);
}

// ---------------------------------------------------------------- geometry

void TabEdit::RotateBtnClick() {
  Switch1->setVisible(false);
  // Each click toggles the slider and its label. Clearing RESIZEON_FLG makes the next Resize click
  // show the fields again instead of resizing.
  TrackBar1->setRange(0, 360);
  Label26->setText("0         360");
  const bool show = !TrackBar1->isVisible();
  TrackBar1->setVisible(show);
  Label26->setVisible(show);
  for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, CHKASPK}) w->setVisible(false);
  state().RESIZEON_FLG = false;
}

void TabEdit::TrackBar1Change() {
  // Every rotation starts again from the picture as loaded.
  Image1->setImage(rotatePicture(Image2->image(), TrackBar1->value()));
  Label26->setText(QString::number(TrackBar1->value()));
}

void TabEdit::FlipBtnClick() {
  Switch1->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, TrackBar1, Label26}) w->setVisible(false);
  // The flip works on Image1, not Image2, so flips add up and a later rotation drops them.
  Image1->setImage(flipPicture(Image1->image(), Switch1->isChecked()));
}

void TabEdit::ResizeBtnClick() {
  // On the first click the fields are only shown; later clicks resize until RotateBtnClick clears
  // the flag.
  if (!state().RESIZEON_FLG) {
    for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, Label26, Switch1}) w->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{RSzeHBtn, RSzeWBtn, CHKASPK}) w->setVisible(true);
    state().RESIZEON_FLG = true;
    RSzeHBtn->setFocus();
    return;
  }
  ResizePicture();
  placePicture();
}

void TabEdit::ResizePicture() {
  Image1->setFit(ui::PictureView::Fit::OwnSize);
  const int h = leadingInt(RSzeHBtn->text());
  const int w = leadingInt(RSzeWBtn->text());
  const QImage resized = fitIntoSize(Image1->image(), w, h);
  // fitIntoSize takes the width first. A null result is reported with both numbers and leaves
  // Image1 unchanged.
  if (resized.isNull()) {
    ui::warn(this, QStringLiteral("The picture cannot be resized to %1 x %2.").arg(w).arg(h));
    return;
  }
  Image1->setImage(resized);
  // Only a successful resize marks the picture for the save question; no undo state is pushed
  // here.
  state().NEEDSAVE_FLG = true;
}

void TabEdit::RSzeHBtnChangeTracking() {
  if (!CHKASPK->isChecked()) return;
  const QSize pic = Image1->image().size();
  const int w = coupledWidth(leadingInt(RSzeHBtn->text()), pic.width(), pic.height());
  // With Aspect off the fields are independent; a negative result leaves the width field as it is.
  if (w >= 0) RSzeWBtn->setText(QString::number(w));
}

void TabEdit::RSzeWBtnChange() {
  if (!CHKASPK->isChecked()) return;
  const QSize pic = Image1->image().size();
  const int h = coupledHeight(leadingInt(RSzeWBtn->text()), pic.width(), pic.height());
  if (h >= 0) RSzeHBtn->setText(QString::number(h));
}

void TabEdit::PictureMenuClick(int entry) {
  switch (entry) {
    // Entries 0 and 1 change the control's height by 10 pixels (never below 1), entries 2 and 3
    // change the scale by 0.05, and entries 4 and 5 set the fit.
    case 0: Image1->resize(Image1->width(), Image1->height() + 10); break;
    case 1: Image1->resize(Image1->width(), std::max(1, Image1->height() - 10)); break;
    case 2: Image1->setScale(Image1->scale() + 0.05); break;
    case 3:
      // Below 0.05 nothing would be left to see.
      if (Image1->scale() - 0.05 >= 0.05 - 1e-9) Image1->setScale(Image1->scale() - 0.05);
      break;
    case 4: Image1->setFit(ui::PictureView::Fit::OwnSize); break;
    case 5: Image1->setFit(ui::PictureView::Fit::Stretch); break;
    default: break;
  }
}

}  // namespace lv::editor
