/*
 * Builds the multimedia tab and wires its controls to an EnginePlayer and a PlayQueue. A tree
 * double-click or another tab starts one file or a whole catalog play list. The queue reports each
 * start to started(), which resets the sliders and status. Timer2 ticks the queue and, while
 * PLAY_MLIST_FLG is set, steps the album show, whose transition TransitionAni2 drives through
 * TrackBar12. Sliders set from the player have their signals blocked, so those updates do not come
 * back as seeks or volume changes. Tool-bar actions add the playing file to, or delete a file
 * from, a catalog play list.
 */
#include "media/media_tab.h"

#include "catalog/catalog_tree_model.h"
#include "catalog/catalog_trees.h"
#include "platform/dataset/table.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"
#include "platform/media/video_view.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace lv::multimedia {

using catalog::kRoleKey;
using catalog::kRoleMedium;
using ui::named;

namespace {

constexpr int kVolumeSteps = 100;      // TrackBar11: 0 (full) .. 100 (silent)
constexpr int kTransitionMs = 5000;    // one album-show transition
constexpr int kFirstTimer2Ms = 3000;   // Timer2 until a time is chosen
const char* const kMusicExtensions[] = {"WAV", "WMA", "MP3", "MID", "RMI"};

// The catalog row kind of a media file: music by its extension, else video.
QString mediaRowKind(const QString& path) {
  const QString ext = core::UpperFileExt(path);
  for (const char* m : kMusicExtensions)
    if (ext == QLatin1String(m)) return QStringLiteral("DM");
  return QStringLiteral("DV");
}

// "DA", "DV" or "DM" for a tree item's medium (0 picture, 1 video, 2 music).
QString rowKindOfMedium(int medium) {
  // Anything other than 1 or 2, including 0, gives "DA".
  return medium == 1 ? QStringLiteral("DV") : medium == 2 ? QStringLiteral("DM") : QStringLiteral("DA");
}

}  // namespace

TabMedia::TabMedia(core::Frame& frame, QWidget* parent) : Tab(frame, "TabMedia", parent) {
  player_ = new EnginePlayer(this);
  // The queue drives the player through its PlayerPort interface and keeps the list state in the
  // tab's AppState.
  queue_ = std::make_unique<PlayQueue>(state(), *player_);
  // Every file the queue starts, whether it opened or failed, is reported here so the sliders and
  // status follow it.
  queue_->onStarted = [this](const QString& path, const QString& error) { started(path, error); };
  buildControls();

  connect(&player_->media(), &media::MediaPlayer::frameReady, MediaPlayerControl2,
          [this](const QImage& frame, double) { MediaPlayerControl2->setFrame(frame); });
  connect(&player_->media(), &media::MediaPlayer::positionSettled, this, [this] { setPositionSlider(); });
  // The end of a file, from either player, tells the queue along with the Loop box's state.
  connect(player_, &EnginePlayer::finished, this, [this] { queue_->ended(CHKLOOP->isChecked()); });

  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  // FormCreate picks "5 Seconds" with signals blocked, so this 3 s interval holds until a time is
  // chosen or a show starts.
  Timer2->setInterval(kFirstTimer2Ms);
  connect(Timer2, &QTimer::timeout, this, &TabMedia::Timer2Timer);

  TransitionAni2 = new QVariantAnimation(this);
  TransitionAni2->setObjectName("TransitionAni2");
  // Runs once from 0 to 100 over 5 s; each value moves TrackBar12, whose valueChanged renders that
  // step of the transition.
  TransitionAni2->setStartValue(0);
  TransitionAni2->setEndValue(100);
  TransitionAni2->setDuration(kTransitionMs);
  TransitionAni2->setLoopCount(1);
  connect(TransitionAni2, &QVariantAnimation::valueChanged, TrackBar12,
          [this](const QVariant& v) { TrackBar12->setValue(v.toInt()); });
}

TabMedia::~TabMedia() = default;

QPushButton* TabMedia::button(const char* name, const QString& text) {
  auto* b = named(new QPushButton(text, this), name);
  b->setAutoDefault(false);
  return b;
}

void TabMedia::buildControls() {
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  MediaPlayerControl2 = named(new media::VideoView(this), "MediaPlayerControl2");
  MediaPlayerControl2->setMinimumSize(160, 120);
  Image11 = named(new ui::PictureView(this), "Image11");
  Image11->setFit(ui::PictureView::Fit::KeepAspect);
  Image11->setMinimumSize(160, 120);
  Image11->hide();
  TrackBar10 = named(new QSlider(Qt::Horizontal, this), "TrackBar10");
  // Empty range until started() sets the maximum from the file's duration.
  TrackBar10->setRange(0, 0);
  TrackBar10->setTracking(false);  // seeks where the handle is let go
  TrackBar11 = named(new QSlider(Qt::Vertical, this), "TrackBar11");
  TrackBar11->setRange(0, kVolumeSteps);
  // On this inverted scale 0 is full volume; started() later sets it from the player's volume.
  TrackBar11->setValue(0);
  TrackBar11->setInvertedAppearance(true);  // full volume at the top
  TrackBar11->setMaximumHeight(60);
  // Moved by the transition animation only.
  TrackBar12 = named(new QSlider(Qt::Horizontal, this), "TrackBar12");
  TrackBar12->setRange(0, 100);
  TrackBar12->hide();

  PlayBtn = button("PlayBtn", "Play");
  StopBtn = button("StopBtn", "Stop");
  StepFrwdBtn = button("StepFrwdBtn", "Step Next");
  SlowBtn = button("SlowBtn", "Slower");
  FastBtn = button("FastBtn", "Faster");
  CaptureBtn = button("CaptureBtn", "Capture");
  CHKLOOP = named(new QCheckBox("Loop", this), "CHKLOOP");
  CHKLOOP->setToolTip("Show Video Again");
  auto* commands = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{PlayBtn, StopBtn, StepFrwdBtn, SlowBtn, FastBtn,
                                                    CaptureBtn, CHKLOOP})
    commands->addWidget(w);
  commands->addStretch(1);
  commands->addWidget(TrackBar11);
  left->addWidget(MediaPlayerControl2, 1);
  left->addWidget(Image11, 1);
  left->addWidget(TrackBar10);
  left->addLayout(commands);

  auto* right = new QVBoxLayout;
  TreeView3 = named(new QTreeView(this), "TreeView3");
  TreeView3->setToolTip("Select Video, Muisc or List to Play");
  treeModel_ = new catalog::CatalogTreeModel(frame_.catalogTable(), catalog::CatalogTreeModel::Kind::Media,
                                             state().types, this);
  catalog::showCatalogTree(TreeView3, treeModel_);
  // A double-click plays the item, so it must not also expand it.
  TreeView3->setExpandsOnDoubleClick(false);
  CMBALBUMS = named(new QComboBox(this), "CMBALBUMS");
  CMBALBUMS->setToolTip("Select Photo Album to Display with MP3 or instead of Video");
  CMBTIME2 = named(new QComboBox(this), "CMBTIME2");
  CMBTIME2->setToolTip("Select Time for Photo to Show");
  // showSeconds reads the first two characters: "3 Seconds" gives "3 " and so 3, "15 Seconds"
  // gives 15.
  for (int s : {3, 4, 5, 6, 7, 8, 9, 10, 15, 30}) CMBTIME2->addItem(QStringLiteral("%1 Seconds").arg(s));
  ListBox12 = named(new QListWidget(this), "ListBox12");
  ListBox12->setToolTip("Select Transition between Photos");
  ShowAlbumBtn = button("ShowAlbumBtn", "Show");
  ShowAlbumBtn->setToolTip("Start Show over with new Options");
  right->addWidget(TreeView3, 2);
  right->addWidget(CMBALBUMS);
  right->addWidget(CMBTIME2);
  right->addWidget(ListBox12, 1);
  right->addWidget(ShowAlbumBtn);
  right->addWidget(TrackBar12);
  h->addLayout(left, 2);
  h->addLayout(right, 1);
  // The transitions of the album show, the first chosen.
  ListBox12->addItems(imaging::effects::effectNames("Transition"));
  if (ListBox12->count() > 0) ListBox12->setCurrentRow(0);

  connect(TreeView3, &QTreeView::clicked, this, &TabMedia::TreeView3Click);
  connect(TreeView3, &QTreeView::doubleClicked, this, &TabMedia::TreeView3DblClick);
  connect(PlayBtn, &QPushButton::clicked, this, &TabMedia::PlayBtnClick);
  connect(StopBtn, &QPushButton::clicked, this, &TabMedia::StopBtnClick);
  connect(StepFrwdBtn, &QPushButton::clicked, this, &TabMedia::StepFrwdBtnClick);
  connect(SlowBtn, &QPushButton::clicked, this, &TabMedia::SlowBtnClick);
  connect(FastBtn, &QPushButton::clicked, this, &TabMedia::FastBtnClick);
  connect(CaptureBtn, &QPushButton::clicked, this, &TabMedia::CaptureBtnClick);
  connect(ShowAlbumBtn, &QPushButton::clicked, this, &TabMedia::ShowAlbumBtnClick);
  // With tracking off, dragging emits this only on release; values set in code are blocked
  // wherever they would seek.
  connect(TrackBar10, &QSlider::valueChanged, this, &TabMedia::TrackBar10Change);
  connect(TrackBar11, &QSlider::valueChanged, this, &TabMedia::TrackBar11Change);
  connect(TrackBar12, &QSlider::valueChanged, this, &TabMedia::TrackBar12Change);
  connect(CMBTIME2, &QComboBox::currentIndexChanged, this, &TabMedia::CMBTIME2Change);
  connect(ListBox12, &QListWidget::itemClicked, this, &TabMedia::ListBox12Click);
}

void TabMedia::FormCreate() {
  {
    // Blocked so choosing index 2 ("5 Seconds") does not run CMBTIME2Change, which would set
    // Timer2 to (5 + 2) x 1000 = 7000 ms.
    QSignalBlocker guard(CMBTIME2);
    CMBTIME2->setCurrentIndex(2);
  }
  state().CURRTIME2 = showSeconds(CMBTIME2->currentText());
  // Only the number text ("5") is kept here, while CMBTIME2Change stores the whole entry ("5
  // Seconds").
  state().CURRTIME = CMBTIME2->currentText().section(' ', 0, 0);
  Timer2->start();
}

void TabMedia::FormClose() {
  Timer2->stop();
  TransitionAni2->stop();
  player_->pause();
  player_->close();
}

void TabMedia::refreshTree() { catalog::refreshCatalogTree(TreeView3, treeModel_); }

void TabMedia::setAlbumNames(const QStringList& names) {
  QSignalBlocker guard(CMBALBUMS);
  CMBALBUMS->clear();
  CMBALBUMS->addItems(names);
}

void TabMedia::showViews(bool playerView, bool albumPicture) {
  MediaPlayerControl2->setVisible(playerView);
  Image11->setVisible(albumPicture);
}

// ---------------------------------------------------------------- playing

void TabMedia::stopAlbumShow(bool playerView) {
  albumShow_.stop();
  TransitionAni2->stop();
  // With no effect, TrackBar12Change ignores any late slider value.
  TranFilter.reset();
  showViews(playerView, !playerView);
}

void TabMedia::PlayFile(const QString& path) {
  // Stopping the show first means Timer2's albumStep returns at once instead of changing pictures
  // over the video.
  stopAlbumShow(true);
  queue_->playOne(path);
  frame_.setActiveTab(core::MainTab::MultiMedia);
}

void TabMedia::started(const QString& path, const QString& error) {
  // Cleared so a file that fails to open leaves no earlier frame on view.
  MediaPlayerControl2->clear();
  {
    QSignalBlocker guard(TrackBar10);
    // For a MIDI file the duration is 0, which gives a range of 0..0; blocking keeps the reset
    // from seeking.
    TrackBar10->setMaximum(sliderMaximum(player_->duration(), Speed::Normal));
    TrackBar10->setValue(0);
  }
  {
    QSignalBlocker guard(TrackBar11);
    // The inverse of TrackBar11Change: volume 0.75 gives (1 - 0.75) x 100 = 25.
    TrackBar11->setValue(int(std::lround((1.0 - player_->volume()) * kVolumeSteps)));
  }
  frame_.setCaptionSuffix(path);
  // A file that cannot be played is named with the reason; the list goes on.
  frame_.setStatusText(error.isEmpty() ? path : error.contains(path) ? error : path + ": " + error);
}

void TabMedia::PlayList() {
  core::AppState& s = state();
  const QModelIndex item = TreeView3->currentIndex();
  // Only a top-level item is a play list; a file row below one is ignored.
  if (!item.isValid() || item.parent().isValid()) return;
  const int medium = item.data(kRoleMedium).toInt();
  // The flags record which kind of list plays; PLAY_MLIST_FLG also lets Timer2 step the album
  // show.
  s.PLAY_VLIST_FLG = medium == 1;
  s.PLAY_MLIST_FLG = medium == 2;
  // Medium 1 lists "DV" rows, 2 lists "DM" rows and anything else "DA" rows linked to the item's
  // key.
  queue_->setList(listFiles(frame_.catalogTable(), rowKindOfMedium(medium), item.data(kRoleKey).toString()));
  frame_.setActiveTab(core::MainTab::MultiMedia);
}

void TabMedia::openFiles(const QStringList& paths) {
  core::AppState& s = state();
  stopAlbumShow(true);
  // Opened files form no catalog list, so both list flags are cleared and Timer2 steps no album.
  s.PLAY_MLIST_FLG = s.PLAY_VLIST_FLG = false;
  queue_->setList(paths);
}

void TabMedia::TreeView3Click() {
  core::AppState& s = state();
  const QModelIndex item = TreeView3->currentIndex();
  if (!item.isValid()) return;
  // CURR_PHOTOALBUM, used when adding the playing file, becomes the item's list: the parent of a
  // file row, or the list item itself.
  const QModelIndex list = item.parent().isValid() ? item.parent() : item;
  s.CURR_PHOTOALBUM = list.data(kRoleKey).toString();
  s.CURR_TYPE = rowKindOfMedium(item.data(kRoleMedium).toInt());
}

void TabMedia::TreeView3DblClick() {
  core::AppState& s = state();
  const QModelIndex item = TreeView3->currentIndex();
  if (!item.isValid()) return;
  const int medium = item.data(kRoleMedium).toInt();
  if (!item.parent().isValid()) {
    // A music list keeps the album picture in view; a video list shows the player.
    stopAlbumShow(medium != 2);
    PlayList();
    return;
  }
  s.CURR_TYPE = rowKindOfMedium(medium);
  s.CURRENT_PATH = item.data(kRoleKey).toString().trimmed();
  // The file plays only if the catalog has a row of this kind and path, and the path is an
  // existing file.
  dataset::View v(frame_.catalogTable());
  v.setOrder("RecordType;Path");
  if (v.locate("RecordType;Path", {s.CURR_TYPE, s.CURRENT_PATH}) && QFileInfo(s.CURRENT_PATH).isFile())
    PlayFile(s.CURRENT_PATH);
}

// ---------------------------------------------------------------- commands

void TabMedia::PlayBtnClick() { player_->play(); }

void TabMedia::StopBtnClick() { player_->pause(); }

void TabMedia::StepFrwdBtnClick() {
  if (player_->isMidi()) return;
  player_->media().pause();
  player_->media().stepForward();
}

void TabMedia::SlowBtnClick() { changeSpeed(Speed::Slower); }
void TabMedia::FastBtnClick() { changeSpeed(Speed::Faster); }

void TabMedia::changeSpeed(Speed speed) {
  if (player_->isMidi() || !player_->isOpen()) return;
  queue_->setSpeed(speed);
  QSignalBlocker guard(TrackBar10);
  // Range and handle are rescaled with signals blocked, so no seek follows: at Faster a 100 s file
  // at 40 s gets maximum 50 and value 20.
  TrackBar10->setMaximum(sliderMaximum(player_->duration(), queue_->speed()));
  TrackBar10->setValue(sliderValue(player_->position(), queue_->speed()));
}

void TabMedia::setPositionSlider() {
  if (player_->isMidi()) return;
  QSignalBlocker guard(TrackBar10);
  TrackBar10->setValue(sliderValue(player_->position(), queue_->speed()));
}

void TabMedia::Timer1Timer() {
  if (player_->isOpen()) setPositionSlider();
}

void TabMedia::TrackBar10Change() {
  if (player_->isMidi() || !player_->isOpen()) return;
  // The value is turned back into seconds: 20 at Faster is 20 / 0.5 = 40 s.
  player_->seek(sliderSeconds(TrackBar10->value(), queue_->speed()));
}

// TrackBar11 is inverted: 0 gives volume 1.0, 25 gives 0.75 and 100 gives silence.
void TabMedia::TrackBar11Change() { player_->setVolume(1.0 - double(TrackBar11->value()) / kVolumeSteps); }

void TabMedia::CaptureBtnClick() {
  core::AppState& s = state();
  QImage picture;
  // The picture comes from whichever view is visible: the video frame (none for MIDI) or the album
  // picture.
  if (MediaPlayerControl2->isVisibleTo(this))
    picture = player_->isMidi() ? QImage() : MediaPlayerControl2->frame();
  else if (Image11->isVisibleTo(this))
    picture = Image11->image();
  if (picture.isNull()) return;  // no frame: nothing is written
  // Every capture is written to the same a.bmp, replacing the one before.
  const QString path = s.rootFile("a.bmp");
  QString error;
  if (!imaging::savePicture(picture, path, -1, &error)) {
    ui::warn(this, error);
    return;
  }
  // Read back from disk so the view and the editor get the picture as it was saved.
  const QImage saved = imaging::loadPicture(path, &error);
  if (saved.isNull()) {
    ui::warn(this, error);
    return;
  }
  Image11->setImage(saved);
  Image11->show();
  if (!s.NEEDSAVE_FLG) frame_.copyImageToEditor(saved, path);
}

// ---------------------------------------------------------------- timers

void TabMedia::Timer2Timer() {
  // Each tick lets the queue move on with the Loop state; the album steps only while
  // PLAY_MLIST_FLG is set.
  queue_->tick(CHKLOOP->isChecked());
  if (state().PLAY_MLIST_FLG) albumStep();
}

// ---------------------------------------------------------------- album show

void TabMedia::CMBTIME2Change() {
  core::AppState& s = state();
  // Index -1, which means no choice, changes nothing.
  if (CMBTIME2->currentIndex() < 0) return;
  s.CURRTIME = CMBTIME2->currentText();
  s.CURRTIME2 = showSeconds(s.CURRTIME);
  // For "10 Seconds" the interval becomes (10 + 2) x 1000 = 12000 ms.
  Timer2->setInterval(showInterval(s.CURRTIME2));
}

void TabMedia::ListBox12Click() {
  if (QListWidgetItem* item = ListBox12->currentItem()) state().CURRTRAN = item->text();
}

void TabMedia::ShowAlbumBtnClick() {
  core::AppState& s = state();
  // Returns without a message when there are no albums, no transition chosen or no time chosen.
  if (CMBALBUMS->count() == 0 || !ListBox12->currentItem() || CMBTIME2->currentIndex() < 0) return;
  if (CMBALBUMS->currentIndex() < 0) {
    ui::warn(this, "Please Select a Photo Album to View");
    return;
  }
  const QModelIndex item = TreeView3->currentIndex();
  // The show needs a play list, a top-level tree item, to play beside it.
  if (!item.isValid() || item.parent().isValid()) {
    ui::warn(this, "Please Select a Music or Video Play List to View");
    return;
  }
  if (player_->isPlaying()) {
    ui::warn(this, "Please Stop Video Player before starting Slide Show.");
    return;
  }
  s.CURR_ALBUM = CMBALBUMS->currentText();
  s.CURRTRAN = ListBox12->currentItem()->text();
  s.CURRTIME2 = showSeconds(CMBTIME2->currentText());
  s.CURRTIME = CMBTIME2->currentText().section(' ', 0, 0);
  // PlayList starts the list and sets the list flags; the lines below then override them.
  PlayList();
  albumShow_.start(listFiles(frame_.catalogTable(), "DA", s.CURR_ALBUM));
  // An album with no pictures leaves the show stopped and PLAY_MLIST_FLG as PlayList set it.
  if (albumShow_.running()) {
    Timer2->setInterval(showInterval(s.CURRTIME2));
    // Cleared so the first step transitions from its own picture.
    shownPicture_ = QImage();
    albumStep();
    s.PLAY_MLIST_FLG = true;
  }
  // Cleared in every case, even when a video list was chosen.
  s.PLAY_VLIST_FLG = false;
  // The album picture shows in place of the player, even when the album had no pictures.
  showViews(false, true);
}

void TabMedia::albumStep() {
  if (!albumShow_.running()) return;
  const AlbumShow::Step step = albumShow_.next();
  QString error;
  // Pictures load scaled to the picture view, but at least 160 x 120, even while the view is
  // hidden or small.
  const QSize box = Image11->size().expandedTo(QSize(160, 120));
  const QImage target = imaging::loadScaled(step.to, box, &error);
  if (target.isNull()) {
    // A picture that fails to load is reported and skipped; shownPicture_ keeps the last good one,
    // so the next transition starts from it.
    frame_.setStatusText(error.isEmpty() ? step.to : error);
    return;
  }
  // With nothing on show yet, the first step transitions from the target itself.
  const QImage source = shownPicture_.isNull() ? target : shownPicture_;
  shownPicture_ = target;
  TransitionAni2->stop();
  TranFilter = imaging::effects::createEffect(state().CURRTRAN);
  // When no effect is created for CURRTRAN, the picture is shown at once without a transition.
  if (!TranFilter) {
    Image11->setImage(target);
    return;
  }
  // The previous picture is fitted to the new one's size before both go to the effect.
  TranFilter->setPicture("Input", imaging::effects::fitPicture(source, target.size()));
  TranFilter->setPicture("Target", target);
  {
    // Reset to 0 with signals blocked, then rendered once by hand, so progress 0 shows before the
    // animation's first value.
    QSignalBlocker guard(TrackBar12);
    TrackBar12->setValue(0);
  }
  TrackBar12Change();
  TransitionAni2->start();
}

void TabMedia::TrackBar12Change() {
  if (!TranFilter) return;
  // Each slider value from 0 to 100 is the transition's progress; the effect's output replaces the
  // shown picture.
  TranFilter->setNumber("Progress", TrackBar12->value());
  Image11->setImage(TranFilter->output());
}

// ---------------------------------------------------------------- tool bar

bool TabMedia::takes(core::ToolAction action) const {
  switch (action) {
    case core::ToolAction::Open:
    case core::ToolAction::Delete:
    case core::ToolAction::Favorite: return true;
    case core::ToolAction::Save: return player_->isPlaying();
    default: return false;
  }
}

// Open is accepted by takes() but does nothing here.
void TabMedia::run(core::ToolAction action) {
  switch (action) {
    case core::ToolAction::Delete: DeleteBtnClick(); break;
    case core::ToolAction::Favorite: FavoriteBtnClick(); break;
    case core::ToolAction::Save: SaveBtnClick(); break;
    default: break;
  }
}

void TabMedia::FavoriteBtnClick() { addPlayingFile(true); }

void TabMedia::SaveBtnClick() {
  if (player_->isPlaying()) addPlayingFile(false);
}

void TabMedia::addPlayingFile(bool ask) {
  core::AppState& s = state();
  const QString path = queue_->current();
  // Needs a path from the queue that is still open in the player.
  if (path.isEmpty() || !player_->isOpen()) return;
  if (ask && !ui::askYesNo(this, "Do you want to Add this Media File to - " + s.CURRENT_PHOTOALBUMFILE + " ?",
                           ui::Severity::Question))
    return;
  const QString kind = mediaRowKind(path);
  // The current list must be a play list of the file's medium.
  dataset::View headers(frame_.catalogTable());
  // Finds the list's header row, whose record type is a space plus the kind's second letter ("DM"
  // gives " M") and whose name is the current list.
  headers.setFilter(dataset::filterText({{"RecordType", " " + kind.mid(1)}, {"Name", s.CURR_PHOTOALBUM}}));
  // The file is added only when a list is current, that list exists for this medium and the file's
  // type is accepted for it.
  if (s.CURR_PHOTOALBUM.isEmpty() || headers.recordCount() == 0 ||
      !core::IsAcceptedForAlbumKind(s.types, path, kind)) {
    ui::warn(this, core::kWrongKindMessage);
    return;
  }
  const core::CatalogChoice choice = frame_.catalogChoice();
  catalog::AddFileRequest r;
  r.kind = kind;
  r.path = path;
  r.album = s.CURR_PHOTOALBUM;
  r.priority = choice.priority;
  r.group = choice.group;
  r.now = ui::clock().now();
  QString error;
  // A non-empty error is shown; the trees reload either way.
  catalog::AddCatalogFile(frame_.catalogTable(), r, &error);
  if (!error.isEmpty()) ui::warn(this, error);
  frame_.LoadOrganizerTrees();
}

void TabMedia::DeleteBtnClick() {
  const QModelIndex item = TreeView3->currentIndex();
  // Only a file row can be deleted, never a list header.
  if (!item.isValid() || !item.parent().isValid()) return;
  const QString label = item.data().toString();
  // The question shows the label cut at the position InStrRev gives for FILE_DELIM2.
  const QString file = label.mid(core::InStrRev(label, state().FILE_DELIM2));
  const QString list = item.parent().data(kRoleKey).toString();
  // The same question serves video and music lists.
  const QString question = "Do you want to Delete this Video - " + file + " from Video List - " + list + " ?";
  if (!ui::askYesNo(this, question, ui::Severity::Question)) return;
  dataset::View v(frame_.catalogTable());
  QString error;
  // The row is found by the item's ID; a failed removal is warned about, and the trees reload
  // regardless.
  if (v.locate("ID", {item.data(catalog::kRoleId)}) && !v.remove(&error)) ui::warn(this, error);
  frame_.LoadOrganizerTrees();
}

}  // namespace lv::multimedia
