// Building the widgets of the main window. Behaviour lives in
// main_window.cpp; this file only creates, names and lays out controls.
#include "app/main_window.h"

#include "platform/ui/picture_view.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lv::app {
namespace {

using ui::named;

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint,
                        const QKeySequence& key = {}) {
  auto* b = named(new QToolButton(bar), name);
  b->setText(text);
  b->setToolTip(key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key.toString()));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setAutoRaise(true);
  if (!key.isEmpty()) b->setShortcut(key);
  bar->addWidget(b);
  return b;
}

}  // namespace

void setToolButtonShown(QToolButton* button, bool shown) {
  // A widget on a tool bar is shown and hidden through its action.
  auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
  if (!bar) return button->setVisible(shown);
  for (QAction* a : bar->actions())
    if (bar->widgetForAction(a) == button) return a->setVisible(shown);
}

bool toolButtonShown(const QToolButton* button) {
  auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
  if (!bar) return button->isVisible();
  for (QAction* a : bar->actions())
    if (bar->widgetForAction(a) == button) return a->isVisible();
  return false;
}

void TLumivault1::buildUi() {
  setObjectName("TLumivault1");
  buildToolBars();
  buildTabs();
  buildStatusBar();
  buildMenus();
}

void TLumivault1::buildToolBars() {
  ToolBar1 = named(new QToolBar(this), "ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  TOpenBtn = toolButton(ToolBar1, "TOpenBtn", "Open", "Open Photo or Multimedia File for Tab Function",
                        QKeySequence::Open);
  TPrevBtn = toolButton(ToolBar1, "TPrevBtn", "Previous", "View Previous Photo",
                        QKeySequence(Qt::ALT | Qt::Key_Left));
  TNextBtn = toolButton(ToolBar1, "TNextBtn", "Next", "View Next Photo",
                        QKeySequence(Qt::ALT | Qt::Key_Right));
  UndoBtn = toolButton(ToolBar1, "UndoBtn", "Undo", "Undo Last Edit", QKeySequence::Undo);
  FavoriteBtn = toolButton(ToolBar1, "FavoriteBtn", "Favorite", "Save current Photo to Favorites",
                           QKeySequence(Qt::CTRL | Qt::Key_D));
  SaveBtn = toolButton(ToolBar1, "SaveBtn", "Save", "Permanently Save Edits to Photo",
                       QKeySequence::Save);
  PrintBtn = toolButton(ToolBar1, "PrintBtn", "Print", "Print Photo", QKeySequence::Print);
  OptionsBtn = toolButton(ToolBar1, "OptionsBtn", "Options", "Set Lumi Vault Options",
                          QKeySequence::Preferences);
  DeleteBtn = toolButton(ToolBar1, "DeleteBtn", "Delete",
                         "Delete Photo, Photo in Organizer or Photo in Slide Show");
  SendPictBtn = toolButton(ToolBar1, "SendPictBtn", "Send", "Send Photo to another User on the LAN");
  GroupBtn = toolButton(ToolBar1, "GroupBtn", "Groups", "Create Groups for Photo Organizer or Favorites");
  OrgEMBtn = toolButton(ToolBar1, "OrgEMBtn", "EMail", "EMail Photo");
  ShareBtn = toolButton(ToolBar1, "ShareBtn", "Internet", "Load Photo on the Internet");
  CameraBtn = toolButton(ToolBar1, "CameraBtn", "Camera", "Take Photo on Device Camera");
  TUpldGoogBtn = toolButton(ToolBar1, "TUpldGoogBtn", "Google", "Upload Photo Album to Google Photos");
  TUpldFBBtn = toolButton(ToolBar1, "TUpldFBBtn", "Facebook", "Upload Photo Album to Facebook Photos");
  TUpldflckrBtn = toolButton(ToolBar1, "TUpldflckrBtn", "flickr", "Upload Photo Album to flckr Photos");
  for (QToolButton* b : {TUpldGoogBtn, TUpldFBBtn, TUpldflckrBtn}) setToolButtonShown(b, false);
  // Help sits at the right end of the bar.
  auto* spacer = new QWidget(ToolBar1);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ToolBar1->addWidget(spacer);
  THelpBtn = toolButton(ToolBar1, "THelpBtn", "Help", "Help with Lumi Vault", QKeySequence::HelpContents);
  auto* margin = new QWidget(ToolBar1);
  margin->setFixedWidth(25);
  ToolBar1->addWidget(margin);
  addToolBar(Qt::TopToolBarArea, ToolBar1);

  ToolBar3 = named(new QToolBar(this), "ToolBar3");
  ToolBar3->setMovable(false);
  ToolBar3->setFloatable(false);
  MSetUpBtn = toolButton(ToolBar3, "MSetUpBtn", "SetUp", "Setup New EMail Account");
  MRecvBtn = toolButton(ToolBar3, "MRecvBtn", "Receive", "Receive EMail for Selected EMail Account");
  MSendBtn = toolButton(ToolBar3, "MSendBtn", "New", "New EMail Message");
  MReplyBtn = toolButton(ToolBar3, "MReplyBtn", "Reply", "Reply to EMail Message");
  MFrwdBtn = toolButton(ToolBar3, "MFrwdBtn", "Forward", "Forward EMail Message");
  MHelpBtn = toolButton(ToolBar3, "MHelpBtn", "Help", "Help with Lumi Vault");
  CMBEMACCNT = named(new QComboBox(ToolBar3), "CMBEMACCNT");
  CMBEMACCNT->setToolTip("Select EMail Account to send and receive EMail");
  CMBEMACCNT->setMinimumWidth(160);
  ToolBar3->addWidget(CMBEMACCNT);
  MDeleteBtn = toolButton(ToolBar3, "MDeleteBtn", "Delete", "Delete New EMail Message");
  addToolBar(Qt::TopToolBarArea, ToolBar3);
  ToolBar3->setVisible(false);

  connect(THelpBtn, &QToolButton::clicked, this, &TLumivault1::THelpBtnClick);
  connect(MHelpBtn, &QToolButton::clicked, this, &TLumivault1::THelpBtnClick);
  connect(OptionsBtn, &QToolButton::clicked, this, &TLumivault1::OptionsBtnClick);
}

void TLumivault1::buildStatusBar() {
  auto* bar = named(new QStatusBar(this), "StatusBar1");
  MnuBtn1 = named(new QToolButton(bar), "MnuBtn1");
  MnuBtn1->setText(QStringLiteral("\u2630"));
  MnuBtn1->setToolTip("Show the menu of this tab (Menu key)");
  MnuBtn1->setAutoRaise(true);
  bar->addWidget(MnuBtn1);
  Label3A = named(new QLabel(bar), "Label3A");
  Label3A->setWordWrap(true);
  Label3A->setTextFormat(Qt::PlainText);
  Label3A->setMinimumHeight(28);
  bar->addWidget(Label3A, 1);
  Label35 = named(new QLabel(bar), "Label35");
  Label35->setTextFormat(Qt::PlainText);
  bar->addPermanentWidget(Label35);
  setStatusBar(bar);
  connect(MnuBtn1, &QToolButton::clicked, this, &TLumivault1::MnuBtn1Click);
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_Menu), this);
  connect(menuKey, &QShortcut::activated, this, &TLumivault1::MnuBtn1Click);
}

void TLumivault1::buildMenus() {
  auto make = [this](ContextMenu which, const char* name) {
    auto* m = named(new QMenu(this), name);
    for (const QString& entry : contextMenuEntries(which)) m->addAction(entry);
    return m;
  };
  pictureMenu_ = make(ContextMenu::Picture, "PopupMenu4");
  for (int i = 0; i < pictureMenu_->actions().size(); ++i)
    connect(pictureMenu_->actions()[i], &QAction::triggered, this, [this, i] { PictureMenuClick(i); });
  organizerMenu_ = make(ContextMenu::Organizer, "PopupMenu2");
  const QList<QAction*> org = organizerMenu_->actions();
  connect(org[0], &QAction::triggered, this, &TLumivault1::mnuViewClick);
  connect(org[1], &QAction::triggered, this, &TLumivault1::mnuEditClick);
  connect(org[2], &QAction::triggered, this, &TLumivault1::OrgDelBtnClick);
  connect(org[3], &QAction::triggered, this, &TLumivault1::mnuDelAllClick);
  const char* orders[] = {"Name", "Path", "ID", "Type"};
  for (int i = 0; i < 4; ++i)
    connect(org[4 + i], &QAction::triggered, this, [this, o = QString(orders[i])] { sortCatalog(o); });
  organizerMenu_->insertSeparator(org[2]);
  organizerMenu_->insertSeparator(org[4]);
  batchMenu_ = make(ContextMenu::Batch, "PopupMenu3");
}

void TLumivault1::buildTabs() {
  TabControl1 = named(new QTabWidget(this), "TabControl1");
  TabThumbs = buildThumbsTab();
  TabEdit = buildEditTab();
  TabOrganize = buildOrganizeTab();
  TabSlideShow = buildSlideShowTab();
  TabBatch = buildBatchTab();
  TabMedia = buildMediaTab();
  TabEMail = buildMailTab();
  const std::pair<QWidget*, MainTab> pages[] = {
      {TabThumbs, MainTab::ThumbNails}, {TabEdit, MainTab::Edit},
      {TabOrganize, MainTab::Organize}, {TabSlideShow, MainTab::SlideShow},
      {TabBatch, MainTab::Batch},       {TabMedia, MainTab::MultiMedia},
      {TabEMail, MainTab::CloudEMail}};
  for (const auto& [page, tab] : pages) TabControl1->addTab(page, tabText(tab));
  // A narrow window stays possible (its thumbnails drop to two columns).
  TabControl1->setMinimumSize(160, 160);
  setCentralWidget(TabControl1);
}

QWidget* TLumivault1::buildThumbsTab() {
  auto* page = named(new QWidget, "TabThumbs");
  auto* v = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  CMBFILTER = named(new QComboBox(page), "CMBFILTER");
  CMBFILTER->setToolTip("Select Filter to display Photos");
  CMBFAVORITES = named(new QComboBox(page), "CMBFAVORITES");
  CMBSLSTHM = named(new QComboBox(page), "CMBSLSTHM");
  row->addWidget(CMBFILTER, 2);
  row->addWidget(CMBFAVORITES, 1);
  row->addWidget(CMBSLSTHM, 1);
  v->addLayout(row);
  ListBox7 = named(new QListView(page), "ListBox7");
  ListBox7->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox7->setViewMode(QListView::IconMode);
  ListBox7->setResizeMode(QListView::Adjust);
  ListBox7->setMovement(QListView::Static);
  ListBox7->setUniformItemSizes(true);
  v->addWidget(ListBox7, 1);
  connect(CMBFILTER, &QComboBox::currentIndexChanged, this, &TLumivault1::CMBFILTERChange);
  return page;
}

QWidget* TLumivault1::buildEditTab() {
  auto* page = named(new QWidget, "TabEdit");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  auto* split = Splitter4 = named(new QSplitter(Qt::Vertical, page), "Splitter4");
  TabControl2 = named(new QTabWidget(split), "TabControl2");
  for (const char* name : {"Edit", "Draw", "Shapes", "Text", "Merge"}) {
    auto* sub = new QWidget;
    sub->setObjectName(QStringLiteral("TabItem%1").arg(name));
    TabControl2->addTab(sub, QString::fromLatin1(name));
  }
  // "Edit" sub-tab: effect categories, effects, parameters, preview.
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
  for (QWidget* w : std::initializer_list<QWidget*>{TrackBar1, Label26, Switch1, RSzeHBtn, RSzeWBtn, CHKASPK})
    w->setVisible(false);
  grid->addWidget(geometry, 0, 0, 1, 2);
  grid->addWidget(ListBox1, 1, 0);
  grid->addWidget(ListBox2, 1, 1);
  grid->addWidget(ListBox3, 2, 0, 1, 2);
  grid->addWidget(Layout1, 3, 0, 1, 2);
  connect(RotateBtn, &QPushButton::clicked, this, &TLumivault1::RotateBtnClick);
  connect(MoveBtn, &QPushButton::clicked, this, &TLumivault1::MoveBtnClick);
  connect(TrackBar1, &QSlider::valueChanged, this, &TLumivault1::TrackBar1Change);
  connect(FlipBtn, &QPushButton::clicked, this, &TLumivault1::FlipBtnClick);
  connect(ResizeBtn, &QPushButton::clicked, this, &TLumivault1::ResizeBtnClick);
  connect(RSzeHBtn, &QLineEdit::textEdited, this, &TLumivault1::RSzeHBtnChangeTracking);
  connect(RSzeWBtn, &QLineEdit::editingFinished, this, &TLumivault1::RSzeWBtnChange);
  connect(RSzeHBtn, &QLineEdit::returnPressed, ResizeBtn, &QPushButton::click);
  connect(RSzeWBtn, &QLineEdit::returnPressed, ResizeBtn, &QPushButton::click);
  auto* editLayout = new QVBoxLayout(TabControl2->widget(0));
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(editPanel);
  auto* shapes = new QVBoxLayout(TabControl2->widget(2));
  ListBox8 = named(new QListWidget, "ListBox8");
  shapes->addWidget(ListBox8);

  ScrollBox1 = named(new QScrollArea(split), "ScrollBox1");
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignCenter);
  Image1 = named(new ui::PictureView, "Image1");
  Image1->setToolTip("Picture being edited");
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    state_.FOCUSEDCONTROL = "IMAGE1";
    pictureMenu_->popup(Image1->mapToGlobal(at));
  });
  ScrollBox1->setWidget(Image1);
  Image2 = named(new ui::PictureView(page), "Image2");  // the picture as loaded
  Image3 = named(new ui::PictureView(page), "Image3");
  Image2->hide();
  Image3->hide();
  split->addWidget(TabControl2);
  split->addWidget(ScrollBox1);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({190, 410});  // most of the height for the picture
  v->addWidget(split);
  connect(TabControl2, &QTabWidget::currentChanged, this, &TLumivault1::TabControl2Change);
  return page;
}

QWidget* TLumivault1::buildOrganizeTab() {
  auto* page = named(new QWidget, "TabOrganize");
  auto* h = new QHBoxLayout(page);
  TreeView1 = named(new QTreeWidget(page), "TreeView1");
  TreeView1->setHeaderHidden(true);
  ListBox5 = named(new QListView(page), "ListBox5");
  ListBox5->setIconSize(QSize(80, 80));
  ListBox5->setViewMode(QListView::ListMode);  // picture left, caption beside it
  ListBox5->setWordWrap(true);
  ListBox5->setUniformItemSizes(true);
  ListBox5->setSpacing(5);
  Panel9 = named(new QWidget(page), "Panel9");
  auto* pv = new QVBoxLayout(Panel9);
  auto* media = named(new QGroupBox("Select Photo Album or Play Lists for Files", Panel9), "GRPMEDIA");
  auto* mv = new QHBoxLayout(media);
  RDALBUM = named(new QRadioButton("Photos", media), "RDALBUM");
  RDVIDEO = named(new QRadioButton("Videos", media), "RDVIDEO");
  RDMUSIC = named(new QRadioButton("Music", media), "RDMUSIC");
  RDALBUM->setChecked(true);
  for (auto* r : {RDALBUM, RDVIDEO, RDMUSIC}) mv->addWidget(r);
  pv->addWidget(media);
  auto field = [&](const char* name, const QString& label, const QString& hint) {
    auto* e = named(new QLineEdit(Panel9), name);
    e->setToolTip(hint);
    pv->addWidget(new QLabel(label, Panel9));
    pv->addWidget(e);
    return e;
  };
  Edit8 = field("Edit8", "Enter Photo Album or Photo Name", "Enter Name of Photo Album");
  Edit9 = field("Edit9", "Photo Album Description or Photo Description", "Enter Description of Photo Album");
  Edit10 = field("Edit10", "Photo Album Icon Location or Photo File Location",
                 "Select location of Icon to show for Photo Album, Video Play List or Music Play List - Double Click to Locate");
  CMBPRIORITY = named(new QComboBox(Panel9), "CMBPRIORITY");
  CMBPRIORITY->setToolTip("Set Priority");
  pv->addWidget(CMBPRIORITY);
  Edit13 = field("Edit13", "Photo Album or Photo Search Word", "Enter Search word for Photo or Album");
  Memo2 = named(new QPlainTextEdit(Panel9), "Memo2");
  Memo2->setToolTip("Enter Comments for Photo or Album");
  pv->addWidget(new QLabel("Photo Album or Photo File Comments", Panel9));
  pv->addWidget(Memo2);
  OrgNewBtn = named(new QPushButton("New", Panel9), "OrgNewBtn");
  OrgSavBtn = named(new QPushButton("Save", Panel9), "OrgSavBtn");
  OrgAddBtn = named(new QPushButton("Add Media", Panel9), "OrgAddBtn");
  OrgDelBtn = named(new QPushButton("Delete", Panel9), "OrgDelBtn");
  for (auto* b : {OrgNewBtn, OrgSavBtn, OrgAddBtn, OrgDelBtn}) pv->addWidget(b);
  CMBGROUP = named(new QComboBox(Panel9), "CMBGROUP");
  CMBGROUP->setToolTip("Select Group");
  pv->addWidget(CMBGROUP);
  pv->addStretch(1);
  h->addWidget(TreeView1, 2);
  h->addWidget(ListBox5, 2);
  h->addWidget(Panel9, 1);
  return page;
}

QWidget* TLumivault1::buildSlideShowTab() {
  auto* page = named(new QWidget, "TabSlideShow");
  auto* h = new QHBoxLayout(page);
  TreeView2 = named(new QTreeWidget(page), "TreeView2");
  TreeView2->setHeaderHidden(true);
  Panel1 = named(new QWidget(page), "Panel1");
  auto* pv = new QVBoxLayout(Panel1);
  CMBSLS = named(new QComboBox(Panel1), "CMBSLS");
  pv->addWidget(new QLabel("Select Slide Show:", Panel1));
  pv->addWidget(CMBSLS);
  ListBox4 = named(new QListWidget(Panel1), "ListBox4");
  ListBox4->setToolTip("Select Transition between Photos");
  pv->addWidget(ListBox4);
  h->addWidget(TreeView2, 1);
  h->addWidget(Panel1);
  return page;
}

QWidget* TLumivault1::buildBatchTab() {
  auto* page = named(new QWidget, "TabBatch");
  auto* h = new QHBoxLayout(page);
  ListBox11 = named(new QListWidget(page), "ListBox11");
  Panel4 = named(new QWidget(page), "Panel4");
  auto* pv = new QVBoxLayout(Panel4);
  // Batch mode and the use of the HTML pages are two separate choices.
  auto* modes = named(new QGroupBox(Panel4), "GRPMODE");
  auto* mv = new QVBoxLayout(modes);
  RDBTCOPY = named(new QRadioButton("Copy", modes), "RDBTCOPY");
  mv->addWidget(RDBTCOPY);
  auto* html = named(new QGroupBox(Panel4), "GRPHTMLUSE");
  auto* hv = new QVBoxLayout(html);
  RDUSE1 = named(new QRadioButton("Use HTML Pages on Local Computer", html), "RDUSE1");
  hv->addWidget(RDUSE1);
  Edit6 = named(new QLineEdit(Panel4), "Edit6");
  Edit5 = named(new QLineEdit(Panel4), "Edit5");
  for (QWidget* w : std::initializer_list<QWidget*>{modes, html, Edit6, Edit5}) pv->addWidget(w);
  pv->addStretch(1);
  h->addWidget(ListBox11, 1);
  h->addWidget(Panel4, 1);
  return page;
}

QWidget* TLumivault1::buildMediaTab() {
  auto* page = named(new QWidget, "TabMedia");
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  MediaPlayerControl2 = named(new QWidget(page), "MediaPlayerControl2");
  MediaPlayerControl2->setMinimumSize(160, 120);
  Image11 = named(new ui::PictureView(page), "Image11");
  Image11->hide();
  left->addWidget(MediaPlayerControl2, 1);
  left->addWidget(Image11, 1);
  auto* right = new QVBoxLayout;
  TreeView3 = named(new QTreeWidget(page), "TreeView3");
  TreeView3->setHeaderHidden(true);
  CMBALBUMS = named(new QComboBox(page), "CMBALBUMS");
  CMBTIME2 = named(new QComboBox(page), "CMBTIME2");
  for (int s : {3, 4, 5, 6, 7, 8, 9, 10}) CMBTIME2->addItem(QStringLiteral("%1 Seconds").arg(s, 2));
  ListBox12 = named(new QListWidget(page), "ListBox12");
  ListBox12->setToolTip("Select Transition between Photos");
  right->addWidget(TreeView3, 2);
  right->addWidget(CMBALBUMS);
  right->addWidget(CMBTIME2);
  right->addWidget(ListBox12, 1);
  h->addLayout(left, 2);
  h->addLayout(right, 1);
  return page;
}

QWidget* TLumivault1::buildMailTab() {
  auto* page = named(new QWidget, "TabEMail");
  auto* v = new QVBoxLayout(page);
  auto* split = named(new QSplitter(Qt::Vertical, page), "Splitter3");
  auto* mail = named(new QWidget(split), "Panel3");
  auto* mv = new QVBoxLayout(mail);
  StringGrid4 = named(new QTableWidget(0, 3, mail), "StringGrid4");
  StringGrid4->verticalHeader()->hide();
  MailFromEdit = named(new QLineEdit(mail), "Edit7");
  MailToEdit = named(new QLineEdit(mail), "Edit8");
  Memo4 = named(new QPlainTextEdit(mail), "Memo4");
  ListBox6 = named(new QListWidget(mail), "ListBox6");
  ViewBtn = named(new QPushButton("View", mail), "ViewBtn");
  ViewBtn->setVisible(false);
  mv->addWidget(StringGrid4, 1);
  mv->addWidget(MailFromEdit);
  mv->addWidget(MailToEdit);
  mv->addWidget(Memo4, 1);
  mv->addWidget(ListBox6);
  mv->addWidget(ViewBtn);
  TabControl3 = named(new QTabWidget(split), "TabControl3");
  for (const char* name : {"Google", "flickr", "Facebook", "DropBox"}) {
    auto* t = new QWidget;
    TabControl3->addTab(t, QString::fromLatin1(name));
  }
  auto* cloud = new QVBoxLayout(TabControl3->widget(0));
  CMBALBUMS2 = named(new QComboBox, "CMBALBUMS2");
  CMBSLS2 = named(new QComboBox, "CMBSLS2");
  cloud->addWidget(CMBSLS2);
  RDALBUMCLD = named(new QRadioButton("Download Selected Album"), "RDALBUMCLD");
  cloud->addWidget(CMBALBUMS2);
  cloud->addWidget(RDALBUMCLD);
  cloud->addStretch(1);
  v->addWidget(split);
  connect(TabControl3, &QTabWidget::currentChanged, this, &TLumivault1::TabControl3Change);
  return page;
}

}  // namespace lv::app
