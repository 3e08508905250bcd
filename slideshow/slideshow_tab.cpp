/*
 * Builds and edits slide shows: a tree of shows with their pictures and sounds on the left, and on
 * the right a scrolling panel with the header settings, the showing time and the transition. Each
 * handler reads the widgets and the shared AppState fields, calls the widget-free table functions
 * through tables(), and then reloads the tree with LoadSlideShowTree. CURRENT_SLIDESHOW and
 * CURRENT_SSPICTURE name the show and the row being worked on. SAVESSPICT_FLG decides whether Save
 * also rewrites a picture row, and SKIP_FLG keeps the show selector quiet while a tree click moves
 * it. Run opens one player window, flat or solid, built from the show's table files and the
 * panel's settings.
 */
#include "slideshow/slideshow_tab.h"

#include "catalog/catalog_schema.h"
#include "catalog/catalog_trees.h"
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"
#include "slideshow/colour_picker.h"
#include "slideshow/flat_player.h"
#include "slideshow/gl_probe.h"
#include "slideshow/show_sound.h"
#include "slideshow/solid_player.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <type_traits>

namespace lv::slideshow {

using ui::named;

namespace {

// Extensions the preview shows (lower case, with the dot).
bool isPreviewed(const QString& path) {
  // showFileType gives the lower-case extension without its dot, so a dot is put in front before
  // the lookup; a name with no extension gives "" and is refused.
  static const QStringList types = {".jpg", ".jpe", ".jpeg", ".jp2", ".j2k", ".tif",
                                    ".gif", ".tiff", ".bmp", ".icns", ".wmf"};
  const QString type = showFileType(path);
  return !type.isEmpty() && types.contains("." + type);
}

// Files the media tab plays on a double click (upper case, without the dot).
bool isPlayedByMediaTab(const QString& path) {
  // The lower-case type is upper-cased before the lookup, so "Song.Mp3" matches. MP4 is listed
  // here but not in isShowSound, so an mp4 is stored as a picture row and still plays in the media
  // tab.
  static const QStringList types = {"WAV", "MP3", "WMA", "MID", "RMI", "MP4"};
  return types.contains(showFileType(path).toUpper());
}

}  // namespace

// Every player that openPlayer opens takes its own sound object from this factory. buildMenu runs
// after buildControls; the tree's context-menu handler only reads PopupMenu2 when a menu is
// requested, and by then it exists.
TabSlideShow::TabSlideShow(core::Frame& frame, QWidget* parent) : Tab(frame, "TabSlideShow", parent) {
  makeSound = [] { return std::make_unique<ShowSound>(); };
  buildControls();
  buildMenu();
}

TabSlideShow::~TabSlideShow() = default;

void TabSlideShow::buildControls() {
  auto* h = new QHBoxLayout(this);
  TreeView2 = named(new QTreeWidget(this), "TreeView2");
  TreeView2->setHeaderHidden(true);
  TreeView2->setIconSize(QSize(16, 16));
  TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter turn arrow, Home and End key releases into the same handling as a click.
  TreeView2->installEventFilter(this);
  // The item carried by the signal is ignored; TreeView2Click reads it again through selectedItem,
  // which also requires it to be selected.
  connect(TreeView2, &QTreeWidget::itemClicked, this, [this] { TreeView2Click(); });
  connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2DblClick(); });
  // The requested point is in viewport coordinates, so it is mapped from the viewport rather than
  // from the tree.
  connect(TreeView2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(TreeView2->viewport()->mapToGlobal(at)); });

  Panel1 = named(new QWidget(this), "Panel1");
  auto* pv = new QVBoxLayout(Panel1);
  // The show: chosen from the selector, or named anew.
  auto* names = new QGridLayout;
  LabelSelect = named(new QLabel("Select Slide Show:", Panel1), "LabelSelect");
  CMBSLS = named(new QComboBox(Panel1), "CMBSLS");
  LabelCreate = named(new QLabel("Create New Slide Show:", Panel1), "LabelCreate");
  Edit11 = named(new QLineEdit(Panel1), "Edit11");
  Edit11->setMaxLength(50);  // what the tables keep of a show's name
  SSNewBtn = named(new QPushButton("New Show", Panel1), "SSNewBtn");
  // Each label shares a cell with the other label, and the selector shares its cell with Edit11.
  // Only one pair is visible at a time, and SSNewBtnClick swaps them.
  names->addWidget(LabelSelect, 0, 0);
  names->addWidget(LabelCreate, 0, 0);
  names->addWidget(SSNewBtn, 0, 1);
  names->addWidget(CMBSLS, 1, 0, 1, 2);
  names->addWidget(Edit11, 1, 0, 1, 2);
  LabelCreate->hide();
  Edit11->hide();
  Edit12 = named(new QLineEdit(Panel1), "Edit12");
  Edit12->setMaxLength(150);
  Edit12->setPlaceholderText("Description");
  names->addWidget(Edit12, 2, 0, 1, 2);
  pv->addLayout(names);

  auto* sizes = named(new QGroupBox(" Size of Show ", Panel1), "GRPSSSIZE");
  auto* sv = new QVBoxLayout(sizes);
  // The pointers to the members let the loop assign the members themselves. Index i is the
  // pcntScreen code, and settings() and CMBSLSChange read the buttons back in this same order.
  QRadioButton** sizeButtons[] = {&RDSSSIZE0, &RDSSSIZE1, &RDSSSIZE2, &RDSSSIZE3};
  const char* sizeTexts[] = {" 25 Percent of Screen", " 50 Percent of Screen", " 75 Percent of Screen",
                             " 100 Percent of Screen"};
  for (int i = 0; i < 4; ++i) {
    *sizeButtons[i] = named(new QRadioButton(sizeTexts[i], sizes), QString("RDSSSIZE%1").arg(i));
    sv->addWidget(*sizeButtons[i]);
  }
  RDSSSIZE0->setChecked(true);
  pv->addWidget(sizes);

  auto* solids = named(new QGroupBox(" Display Object ", Panel1), "GRPSSGEOM");
  auto* gv = new QHBoxLayout(solids);
  RD2D = named(new QRadioButton("2D", solids), "RD2D");
  RDCUBE = named(new QRadioButton("Cube", solids), "RDCUBE");
  RDSPHERE = named(new QRadioButton("Sphere", solids), "RDSPHERE");
  RDTRIANGLE = named(new QRadioButton("Cone", solids), "RDTRIANGLE");
  RDCYLNDR = named(new QRadioButton("Cylinder", solids), "RDCYLNDR");
  // The button order matches the Solid codes: RD2D is 0 (Flat), RDCUBE 1, RDSPHERE 2, RDTRIANGLE 3
  // (Cone) and RDCYLNDR 4.
  for (QRadioButton* b : {RD2D, RDCUBE, RDSPHERE, RDTRIANGLE, RDCYLNDR}) gv->addWidget(b);
  RD2D->setChecked(true);
  // toggled fires both ways and also on a programmatic setChecked. The solids use clicked, which
  // setChecked does not emit, so CMBSLSChange sets the frame controls itself.
  connect(RD2D, &QRadioButton::toggled, this, &TabSlideShow::RD2DChange);
  for (QRadioButton* b : {RDCUBE, RDSPHERE, RDTRIANGLE, RDCYLNDR})
    connect(b, &QRadioButton::clicked, this, &TabSlideShow::RD3DClick);
  pv->addWidget(solids);

  auto* colours = named(new QGroupBox(" Colors and Frames ", Panel1), "GRPSSCOLOR");
  auto* cv = new QGridLayout(colours);
  ColorPicker1 = named(new ColourPicker(colours), "ColorPicker1");
  // The picker starts at the background colour because RDBACKCLR starts checked.
  ColorPicker1->setColor(state().BACKGRND_CLR);
  connect(ColorPicker1, &ColourPicker::clicked, this, &TabSlideShow::ColorPicker1Click);
  RDBACKCLR = named(new QRadioButton("Background", colours), "RDBACKCLR");
  RDINNCLR = named(new QRadioButton("Inner Frame", colours), "RDINNCLR");
  RDOUTCLR = named(new QRadioButton("Outer Frame", colours), "RDOUTCLR");
  RDBACKCLR->setChecked(true);
  auto* which = new QButtonGroup(colours);
  for (QRadioButton* b : {RDBACKCLR, RDINNCLR, RDOUTCLR}) which->addButton(b);
  LabelFrameHint = named(new QLabel("Select BackGround, Inner or Outer Frame, set Color and Size.", colours),
                         "LabelFrameHint");
  LabelFrameHint->setWordWrap(true);
  SSINNSPINF = named(new QSpinBox(colours), "SSINNSPINF");
  SSOUTSPINF = named(new QSpinBox(colours), "SSOUTSPINF");
  // Matches the 0 to 20 frame widths that a ShowHeader stores.
  for (QSpinBox* s : {SSINNSPINF, SSOUTSPINF}) s->setRange(0, 20);
  SSINNSPINF->setToolTip("Inner Frame Size");
  SSINNSPINF->setPrefix("Inner ");
  SSOUTSPINF->setToolTip("Outer Frame Size");
  SSOUTSPINF->setPrefix("Outer ");
  CHKSTRETCH = named(new QCheckBox("Stretch Photo", colours), "CHKSTRETCH");
  cv->addWidget(LabelFrameHint, 0, 0, 1, 3);
  cv->addWidget(RDBACKCLR, 1, 0);
  cv->addWidget(RDINNCLR, 1, 1);
  cv->addWidget(RDOUTCLR, 1, 2);
  cv->addWidget(ColorPicker1, 2, 0, 1, 3);
  cv->addWidget(SSINNSPINF, 3, 0);
  cv->addWidget(SSOUTSPINF, 3, 1);
  cv->addWidget(CHKSTRETCH, 3, 2);
  pv->addWidget(colours);

  CMBTIME = named(new QComboBox(Panel1), "CMBTIME");
  CMBTIME->addItems(timeEntries());
  // Entry 2 is " 5 Seconds", the same five seconds that showingSeconds falls back to.
  CMBTIME->setCurrentIndex(kStartTimeEntry);
  CMBTIME->setToolTip("Time to show each Photo");
  // activated fires only when the user picks an entry. When TreeView2Click loads a row's time into
  // the box, it is not written back to the table.
  connect(CMBTIME, &QComboBox::activated, this, &TabSlideShow::CMBTIMEClick);
  pv->addWidget(CMBTIME);
  ListBox4 = named(new QListWidget(Panel1), "ListBox4");
  ListBox4->setToolTip("Select Transition between Photos");
  // The transitions between pictures, the first chosen.
  ListBox4->addItems(imaging::effects::effectNames("Transition"));
  // With no transitions registered there is no current item; AddSlideShowEntry then stores an
  // empty transition, and ListBox4Click returns without writing.
  if (ListBox4->count() > 0) ListBox4->setCurrentRow(0);
  ListBox4->setMinimumHeight(90);
  // A single click and a double click both write the transition to the selected picture row.
  connect(ListBox4, &QListWidget::itemClicked, this, &TabSlideShow::ListBox4Click);
  connect(ListBox4, &QListWidget::itemDoubleClicked, this, &TabSlideShow::ListBox4Click);
  // The transitions, and beside them the preview of the chosen picture.
  auto* lists = new QHBoxLayout;
  lists->addWidget(ListBox4, 1);
  Image4 = named(new QLabel(Panel1), "Image4");
  Image4->setScaledContents(true);
  // The preview is read into a 320×240 box and then scaled into this fixed 4:3 label.
  Image4->setFixedSize(140, 105);
  Image4->hide();  // until a picture of the tree is chosen
  lists->addWidget(Image4, 0, Qt::AlignTop);
  pv->addLayout(lists, 1);

  auto* buttons = new QHBoxLayout;
  SSSaveBtn = named(new QPushButton("Save", Panel1), "SSSaveBtn");
  SSRunBtn = named(new QPushButton("Run Show", Panel1), "SSRunBtn");
  // The button reads "All" until a double click plays media, then "Stop". Clicking it in either
  // state clears the header filter.
  SSStopBtn = named(new QPushButton("All", Panel1), "SSStopBtn");
  for (QPushButton* b : {SSSaveBtn, SSRunBtn, SSStopBtn}) buttons->addWidget(b);
  pv->addLayout(buttons);
  connect(SSSaveBtn, &QPushButton::clicked, this, &TabSlideShow::SaveBtnClick);
  connect(SSRunBtn, &QPushButton::clicked, this, &TabSlideShow::SSRunBtnClick);
  connect(SSStopBtn, &QPushButton::clicked, this, &TabSlideShow::SSStopBtnClick);
  connect(SSNewBtn, &QPushButton::clicked, this, &TabSlideShow::SSNewBtnClick);
  // currentIndexChanged also fires on programmatic changes, which is why setSlideShowNames blocks
  // signals and TreeView2Click raises SKIP_FLG.
  connect(CMBSLS, &QComboBox::currentIndexChanged, this, &TabSlideShow::CMBSLSChange);
  connect(Edit11, &QLineEdit::editingFinished, this, &TabSlideShow::Edit11Exit);

  auto* panelScroll = named(new QScrollArea(this), "Panel1Scroll");
  panelScroll->setWidget(Panel1);
  panelScroll->setWidgetResizable(true);
  panelScroll->setFrameShape(QFrame::NoFrame);
  // Horizontal scrolling is off; shown() fixes the panel at 350 pixels wide.
  panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  h->addWidget(TreeView2, 1);
  h->addWidget(panelScroll);
}

void TabSlideShow::buildMenu() {
  PopupMenu2 = named(new QMenu(this), "PopupMenu2");
  connect(PopupMenu2->addAction("New Slide Show"), &QAction::triggered, this, &TabSlideShow::SSNewBtnClick);
  connect(PopupMenu2->addAction("Delete File from Show"), &QAction::triggered, this,
          &TabSlideShow::mnuDeleteFileClick);
  connect(PopupMenu2->addAction("Delete All"), &QAction::triggered, this, &TabSlideShow::mnuDeleteAllClick);
  PopupMenu2->addSeparator();
  const std::pair<const char*, const char*> sorts[] = {
      {"Sort by Name", "Name"}, {"Sort by Location", "Path"}, {"Sort by Date Added", "ID"}, {"Sort by File Type", "Type"}};
  for (const auto& [text, order] : sorts)
    connect(PopupMenu2->addAction(text), &QAction::triggered, this,
            [this, o = QString(order)] { sortPictures(o); });
}

ShowTables TabSlideShow::tables() {
  // Holds references to the frame's open tables, so it is cheap to build on each call but must not
  // outlive the frame.
  return {frame_.slideShowTable(), frame_.slideShowSoundTable(), frame_.slideShowHeaderTable()};
}

// ---------------------------------------------------------------- tree

void TabSlideShow::LoadSlideShowTree() {
  ui::BusyCursor busy;
  // Which shows appear depends on the header cursor's filter. SaveBtnClick and CMBSLSChange narrow
  // it to one name, and SSStopBtnClick clears it.
  catalog::fillTreeWidget(TreeView2, slideShowTree(tables()), state().types);
  // The tab is laid out again (the panel keeps its width).
  Panel1->updateGeometry();
}

void TabSlideShow::setSlideShowNames(const QStringList& names) {
  QSignalBlocker guard(CMBSLS);
  CMBSLS->clear();
  CMBSLS->addItems(names);
  // Index -1 leaves no name chosen, so picking even the first name changes the index and fires
  // CMBSLSChange. The blocker keeps clear and addItems from firing it.
  CMBSLS->setCurrentIndex(-1);
}

bool TabSlideShow::hasTreeItems() const { return TreeView2->topLevelItemCount() > 0; }

void TabSlideShow::shown() { Panel1->setFixedWidth(350); }

QTreeWidgetItem* TabSlideShow::selectedItem() const {
  // The current item can stay set after it is deselected, so it only counts while it is still
  // selected.
  if (TreeView2->topLevelItemCount() == 0) return nullptr;
  QTreeWidgetItem* item = TreeView2->currentItem();
  return item && item->isSelected() ? item : nullptr;
}

QString TabSlideShow::showOf(const QTreeWidgetItem* item) const {
  // Header rows and their child rows both carry the show name under this role.
  return item->data(0, catalog::kRoleSecond).toString();
}

void TabSlideShow::rebuildKeeping(qint64 pictureId) {
  // The rebuild resets the scroll position, so it is saved here and restored afterwards.
  const int scroll = TreeView2->verticalScrollBar()->value();
  LoadSlideShowTree();
  // Headers and pictures count their IDs apart: look among the pictures only.
  for (QTreeWidgetItemIterator it(TreeView2); *it; ++it) {
    QTreeWidgetItem* item = *it;
    if (item->parent() && item->data(0, catalog::kRoleId).toLongLong() == pictureId &&
        !isShowSound(item->data(0, catalog::kRoleKey).toString())) {
      // Keeps the reselection from emitting the tree's signals.
      QSignalBlocker quiet(TreeView2);
      TreeView2->setCurrentItem(item);
      item->setSelected(true);
      break;
    }
  }
  TreeView2->verticalScrollBar()->setValue(scroll);
}

void TabSlideShow::TreeView2Click() {
  QTreeWidgetItem* item = selectedItem();
  if (!item) return;
  core::AppState& s = state();
  const QString show = showOf(item);
  s.CURRENT_SLIDESHOW = show;
  if (!item->parent()) {
    Edit11->setText(show);
    Edit12->setText(show);
    // A header row clears the flag, so the next Save writes the header and refreshes the lists
    // instead of rewriting a row.
    s.SAVESSPICT_FLG = false;
  } else {
    const QString path = item->data(0, catalog::kRoleKey).toString();
    s.CURRENT_SSPICTURE = path;
    Edit11->setText(show);
    // A show with no header leaves the description field as it was.
    if (const auto header = readShowHeader(frame_.slideShowHeaderTable(), show)) Edit12->setText(header->description);
    // Only the listed picture types update the preview; any other file leaves the last preview in
    // place.
    if (isPreviewed(path)) {
      imaging::LoadOptions o;
      o.box = QSize(320, 240);
      Image4->setPixmap(QPixmap::fromImage(imaging::readPicture(path, o).image));
      Image4->show();
    }
    // The time and the transition of the row itself.
    if (!isShowSound(path)) {
      // The row is found by its ID in the picture table. A stored time with no matching entry
      // (entryOfTime gives -1) or an unknown transition leaves that control as it was.
      dataset::View v(frame_.slideShowTable());
      if (v.locate("ID", {item->data(0, catalog::kRoleId)})) {
        const int entry = entryOfTime(v.text("TranTime"));
        if (entry >= 0) CMBTIME->setCurrentIndex(entry);
        const auto found = ListBox4->findItems(v.text("TranEffect"), Qt::MatchExactly);
        if (!found.isEmpty()) ListBox4->setCurrentItem(found.first());
      }
    }
    // Set for pictures and sounds alike, so the next Save adds CURRENT_SSPICTURE again and
    // rewrites its row with the panel's time and transition.
    s.SAVESSPICT_FLG = true;
  }
  Edit11->setText(s.CURRENT_SLIDESHOW);
  // SKIP_FLG is raised around the selector change so that CMBSLSChange does not refilter the
  // headers and reload the tree during the click. The old value is restored afterwards. If the
  // name is not in the list, findText gives -1 and the selector is cleared.
  const bool skip = s.SKIP_FLG;
  s.SKIP_FLG = true;
  CMBSLS->setCurrentIndex(CMBSLS->findText(s.CURRENT_SLIDESHOW, Qt::MatchExactly | Qt::MatchCaseSensitive));
  s.SKIP_FLG = skip;
}

void TabSlideShow::TreeView2DblClick() {
  QTreeWidgetItem* item = selectedItem();
  if (!item || !item->parent()) return;
  const QString path = item->data(0, catalog::kRoleKey).toString();
  // Media types are handed to the frame's player and the button changes to "Stop". Every other
  // file opens in the picture editor.
  if (isPlayedByMediaTab(path)) {
    frame_.PlayFile(path);
    frame_.setCaptionSuffix(path);
    SSStopBtn->setText("Stop");
    return;
  }
  // Gives pending edits a chance to be saved before the current path changes.
  frame_.ChkSaveEdits();
  core::AppState& s = state();
  s.CURRENT_SLIDESHOW = showOf(item);
  s.CURRENT_SSPICTURE = path;
  s.CURRENT_PATH = path;
  frame_.showPictureInEditor(path);
}

// ---------------------------------------------------------------- panel

bool TabSlideShow::SaveSlideShowHeader() {
  ShowHeader h;
  // The size code, solid, frame widths and stretch come from the panel; the three colours come
  // straight from AppState.
  const ShowSettings p = settings();
  h.description = Edit12->text();
  h.pcntScreen = p.pcntScreen;
  h.backColor = state().BACKGRND_CLR;
  h.innerColor = state().INNERFRAM_CLR;
  h.outerColor = state().OUTERFRAM_CLR;
  h.innerSize = p.innerWidth;
  h.outerSize = p.outerWidth;
  h.geomDisp = int(p.solid);
  h.stretch = p.stretch;
  QString error;
  // Writes the header under CURRENT_SLIDESHOW, which SaveBtnClick sets from Edit11 beforehand. A
  // failure is reported and stops the save.
  if (slideshow::SaveSlideShowHeader(frame_.slideShowHeaderTable(), state().CURRENT_SLIDESHOW, h,
                                     ui::clock().now(), &error))
    return true;
  frame_.report(error);
  return false;
}

AddResult TabSlideShow::AddSlideShowEntry(const QString& file) {
  const QString path = file;  // `file` may be one of the fields emptied here
  core::AppState& s = state();
  s.CURRENT_SSPICTURE.clear();
  s.CURRENT_SSAUDIO.clear();
  (isShowSound(path) ? s.CURRENT_SSAUDIO : s.CURRENT_SSPICTURE) = path;
  const QString effect = ListBox4->currentItem() ? ListBox4->currentItem()->text() : QString();
  QString error;
  const AddResult r = slideshow::AddSlideShowEntry(tables(), s.CURRENT_SLIDESHOW, path,
                                                   timeOfEntry(CMBTIME->currentText()), effect,
                                                   ui::clock().now(), &error);
  // Picture and Sound results are silent; only a refused or failed write is reported.
  if (r == AddResult::PathTooLong || r == AddResult::Failed) frame_.report(error);
  // Cleared so that the next Save does not add the same entry again unless a row is clicked first.
  s.SAVESSPICT_FLG = false;
  return r;
}

ShowSettings TabSlideShow::settings() const {
  ShowSettings p;
  const core::AppState& s = frame_.state();
  p.show = s.CURRENT_SLIDESHOW;
  const QRadioButton* sizes[] = {RDSSSIZE0, RDSSSIZE1, RDSSSIZE2, RDSSSIZE3};
  // The index of the checked button becomes the code; for example, RDSSSIZE2 checked gives 2,
  // which is 75 % of the screen.
  for (int i = 0; i < 4; ++i)
    if (sizes[i]->isChecked()) p.pcntScreen = i;
  const QRadioButton* solids[] = {RD2D, RDCUBE, RDSPHERE, RDTRIANGLE, RDCYLNDR};
  for (int i = 0; i < 5; ++i)
    if (solids[i]->isChecked()) p.solid = Solid(i);
  p.background = s.BACKGRND_CLR;
  p.innerColour = s.INNERFRAM_CLR;
  p.outerColour = s.OUTERFRAM_CLR;
  p.innerWidth = SSINNSPINF->value();
  p.outerWidth = SSOUTSPINF->value();
  p.stretch = CHKSTRETCH->isChecked();
  return p;
}

void TabSlideShow::SaveBtnClick() {
  // A name made only of blanks counts as empty and stops the save before anything is written.
  const QString name = Edit11->text().trimmed();
  if (name.isEmpty()) {
    ui::warn(frame_.dialogParent(), "You must Enter a Slide Show Name and Description before saving.");
    Edit11->setFocus();
    return;
  }
  core::AppState& s = state();
  s.CURRENT_SLIDESHOW = name;
  if (!SaveSlideShowHeader()) return;
  // Without a clicked row, the lists are refilled; with one, that row is written again with the
  // panel's time and transition.
  if (!s.SAVESSPICT_FLG) frame_.FillSlideShowLists();
  else AddSlideShowEntry(s.CURRENT_SSPICTURE);
  // Narrows the header cursor to the saved show, so the reloaded tree shows only that show.
  frame_.slideShowHeaderTable().view().setFilter(dataset::filterText({{"Name", name}}));
  LoadSlideShowTree();
  frame_.setOpenEnabled(true);
}

void TabSlideShow::SSNewBtnClick() {
  state().SAVESSPICT_FLG = false;
  // The selector's visibility tells which mode the panel is in. Entering new-show mode fills in a
  // placeholder name, and leaving it does not reset CURRENT_SLIDESHOW.
  if (!CMBSLS->isHidden()) {
    CMBSLS->hide();
    LabelSelect->hide();
    Edit11->show();
    LabelCreate->show();
    SSNewBtn->setText("Old Show");
    Edit11->setText("New Slide Show");
    if (Edit12->text().trimmed().isEmpty()) Edit12->setText("New Slide Show Description");
    Edit11->setFocus();
  } else {
    CMBSLS->show();
    LabelSelect->show();
    Edit11->hide();
    LabelCreate->hide();
    SSNewBtn->setText("New Show");
  }
}

// A typed name becomes the current show when editing ends, so adding entries before Save uses it.
void TabSlideShow::Edit11Exit() { state().CURRENT_SLIDESHOW = Edit11->text(); }

void TabSlideShow::CMBSLSChange() {
  core::AppState& s = state();
  // Does nothing when the list is empty, no name is chosen, or a tree click is moving the
  // selector.
  if (CMBSLS->count() == 0 || CMBSLS->currentIndex() < 0 || s.SKIP_FLG) return;
  const QString name = CMBSLS->currentText();
  dataset::View& headers = frame_.slideShowHeaderTable().view();
  headers.clearFilter();
  headers.setFilter(dataset::filterText({{"Name", name}}));
  s.CURRENT_SLIDESHOW = name;
  LoadSlideShowTree();
  // Read after the tree reload. A name with no header leaves the panel as it was.
  const auto h = readShowHeader(frame_.slideShowHeaderTable(), name);
  if (!h) return;
  Edit11->setText(name);
  Edit12->setText(h->description);
  QRadioButton* sizes[] = {RDSSSIZE0, RDSSSIZE1, RDSSSIZE2, RDSSSIZE3};
  // Codes outside 0 to 3 come back from readShowHeader as stored and leave the size buttons
  // unchanged.
  if (h->pcntScreen >= 0 && h->pcntScreen < 4) sizes[h->pcntScreen]->setChecked(true);
  s.BACKGRND_CLR = h->backColor;
  s.INNERFRAM_CLR = h->innerColor;
  s.OUTERFRAM_CLR = h->outerColor;
  SSINNSPINF->setValue(h->innerSize);
  SSOUTSPINF->setValue(h->outerSize);
  QRadioButton* solids[] = {RD2D, RDCUBE, RDSPHERE, RDTRIANGLE, RDCYLNDR};
  if (h->geomDisp >= 0 && h->geomDisp < 5) {
    solids[h->geomDisp]->setChecked(true);
    // Only an in-range solid updates the frame controls, because the solids' clicked signal does
    // not fire here.
    showFrameControls(h->geomDisp == 0);
  }
  CHKSTRETCH->setChecked(h->stretch);
}

void TabSlideShow::ColorPicker1Click() {
  core::AppState& s = state();
  const core::Argb c = ColorPicker1->color();
  // The checked radio decides which of the three colours takes the picker's colour; background is
  // the fallback.
  if (RDINNCLR->isChecked()) s.INNERFRAM_CLR = c;
  else if (RDOUTCLR->isChecked()) s.OUTERFRAM_CLR = c;
  else s.BACKGRND_CLR = c;
}

void TabSlideShow::showFrameControls(bool flat) {
  // The frame colours, frame sizes and stretch belong to flat shows only, so they are hidden while
  // a solid is chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{RDINNCLR, RDOUTCLR, SSINNSPINF, SSOUTSPINF, LabelFrameHint, CHKSTRETCH})
    w->setVisible(flat);
}

void TabSlideShow::RD2DChange() { showFrameControls(RD2D->isChecked()); }
void TabSlideShow::RD3DClick() { showFrameControls(false); }

void TabSlideShow::CMBTIMEClick() {
  QTreeWidgetItem* item = selectedItem();
  // Headers and sound rows have no showing time.
  if (!item || !item->parent() || isShowSound(item->data(0, catalog::kRoleKey).toString())) return;
  const qint64 id = item->data(0, catalog::kRoleId).toLongLong();
  QString error;
  if (!setPictureTime(frame_.slideShowTable(), id, timeOfEntry(CMBTIME->currentText()), ui::clock().now(), &error))
    return frame_.report(error);
  // Rebuilding with the row reselected means the next change goes to the same row.
  rebuildKeeping(id);
}

void TabSlideShow::ListBox4Click() {
  QTreeWidgetItem* item = selectedItem();
  // Headers and sound rows carry no transition, and nothing is written without a chosen
  // transition.
  if (!item || !item->parent() || !ListBox4->currentItem() ||
      isShowSound(item->data(0, catalog::kRoleKey).toString()))
    return;
  const qint64 id = item->data(0, catalog::kRoleId).toLongLong();
  QString error;
  if (!setPictureEffect(frame_.slideShowTable(), id, ListBox4->currentItem()->text(), ui::clock().now(), &error))
    return frame_.report(error);
  rebuildKeeping(id);
}

void TabSlideShow::SSStopBtnClick() {
  // The media tab's player, which a double click in the tree starts, goes on
  // there; this button then goes back to showing every show.
  SSStopBtn->setText("All");
  // With the filter cleared, the tree lists every header again.
  frame_.slideShowHeaderTable().view().clearFilter();
  LoadSlideShowTree();
}

// ---------------------------------------------------------------- deleting

void TabSlideShow::DeleteSlideShowItem() {
  QTreeWidgetItem* item = selectedItem();
  if (!item) return;
  const QString show = showOf(item);
  QString error;
  if (!item->parent()) {
    if (!ui::askYesNo(frame_.dialogParent(), "Do you want to Delete this Slide Show - " + show + " ?")) return;
    if (!deleteSlideShow(tables(), show, &error)) frame_.report(error);
    // The lists are refilled even when the delete reported an error.
    frame_.FillSlideShowLists();
  } else {
    const QString path = item->data(0, catalog::kRoleKey).toString();
    if (!ui::askYesNo(frame_.dialogParent(), "Do you want to Delete this Photo or Music - " + showFileName(path) +
                                                 " from Slide Show " + show + " ?"))
      return;
    // The table is chosen from the path's extension, as deleteShowEntry does.
    if (!deleteShowEntry(tables(), item->data(0, catalog::kRoleId).toLongLong(), path, &error)) frame_.report(error);
  }
  LoadSlideShowTree();
}

void TabSlideShow::mnuDeleteFileClick() {
  QTreeWidgetItem* item = selectedItem();
  if (!item || !item->parent()) return;
  const QString path = item->data(0, catalog::kRoleKey).toString();
  if (!frame_.askMessageWindow("Do You Want to Delete - " + showFileName(path) + " from Slide Show - " +
                               showOf(item) + "?"))
    return;
  QString error;
  if (!deleteShowEntry(tables(), item->data(0, catalog::kRoleId).toLongLong(), path, &error)) frame_.report(error);
  LoadSlideShowTree();
}

void TabSlideShow::mnuDeleteAllClick() {
  QTreeWidgetItem* item = selectedItem();
  if (!item) return;
  const QString show = showOf(item);
  // Both header and child rows name their show. Only its pictures and sounds are deleted, and the
  // header stays.
  if (!frame_.askMessageWindow("Do You Want to Delete All Pictures from Slide Show - " + show + "?" +
                               " If Creating a New Slide Show, Save with New Name before Deleting."))
    return;
  QString error;
  if (!emptySlideShow(tables(), show, &error)) frame_.report(error);
  LoadSlideShowTree();
}

void TabSlideShow::sortPictures(const QString& order) {
  // Orders the picture cursor, which slideShowTree follows when it lists each show's pictures.
  frame_.slideShowTable().view().setOrder(order);
  LoadSlideShowTree();
}

// ---------------------------------------------------------------- tool bar

bool TabSlideShow::takes(core::ToolAction action) const {
  // Open is offered only while the tree has items; Save and Delete are always offered.
  switch (action) {
    case core::ToolAction::Save:
    case core::ToolAction::Delete: return true;
    case core::ToolAction::Open: return hasTreeItems();
    default: return false;
  }
}

void TabSlideShow::run(core::ToolAction action) {
  if (action == core::ToolAction::Save) SaveBtnClick();
  else if (action == core::ToolAction::Delete) DeleteSlideShowItem();
}

void TabSlideShow::openFiles(const QStringList& paths) {
  // Each path is added to CURRENT_SLIDESHOW and failures are reported one by one; the tree is
  // reloaded once, after the last path.
  for (const QString& p : paths) AddSlideShowEntry(p);
  LoadSlideShowTree();
}

bool TabSlideShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView2 && event->type() == QEvent::KeyRelease) {
    // Moving through the tree with the keys chooses each item like a click.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The key release comes after the current item has moved. Page keys are not handled here.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End) TreeView2Click();
  }
  // The event is still passed on, so the tree handles the keys as usual.
  return Tab::eventFilter(watched, event);
}

// ---------------------------------------------------------------- players

void TabSlideShow::SSRunBtnClick() {
  // Needs a selected item, and does nothing while a player window is open.
  if (!selectedItem() || player_) return;
  openPlayer();
}

void TabSlideShow::openPlayer() {
  core::AppState& s = state();
  const ShowSettings p = settings();
  // The rows come from the table files in the slide-show folder, for the show named by
  // CURRENT_SLIDESHOW through settings().
  ShowRows rows = readShowFiles(s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWFILE),
                                s.folderFile(catalog::kSlideShowFolder, s.CURRENT_SLIDESHOWAUDFILE), p.show);
  // One window at a time of each kind; its flag lives as long as the window.
  auto open = [&](auto* window, bool& flag) {
    flag = true;
    player_ = window;
    connect(window, &std::remove_pointer_t<decltype(window)>::closed, this, [this, &flag] {
      flag = false;
      player_ = nullptr;
    });
    connect(&window->driver(), &PlayerDriver::unreadable, this,
            [this](const QString& path) { frame_.setStatusText("Cannot show " + path); });
  };
  const bool solid = p.solid != Solid::Flat;
  // A solid show uses the GL player when OpenGL is available and otherwise plays flat. Each kind
  // has its own flag, SLIDESHOW2_FLG or SLIDESHOW_FLG.
  if (solid && openGLAvailable()) {
    if (s.SLIDESHOW2_FLG) return;
    auto* w = new TSLSRun2(p, std::move(rows), makeSound(), frame_.dialogParent());
    open(w, s.SLIDESHOW2_FLG);
    // Shown only after open has connected closed, so the flag is always reset when the window
    // goes.
    w->Form3DShow();
    return;
  }
  if (s.SLIDESHOW_FLG) return;
  if (solid) frame_.setStatusText("No OpenGL here: the show plays flat.");
  auto* w = new TSSRun1(p, std::move(rows), makeSound(), frame_.dialogParent());
  open(w, s.SLIDESHOW_FLG);
  w->FormShow();
}

}  // namespace lv::slideshow
