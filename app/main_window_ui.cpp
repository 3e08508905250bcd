// Building the main window's own controls: the two tool bars and the status
// bar. Behaviour lives in main_window.cpp; the tabs build their own.
#include "app/main_window.h"

#include "platform/ui/named.h"

#include <QComboBox>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace lv::app {
namespace {

using ui::named;

// Builds a named, text-only button and adds it to the bar, which gives it an action. A key shows
// in the tooltip, so "Print Photo" with the Print key reads, for example, "Print Photo (Ctrl+P)".
// The shortcut is set only when a key is given.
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

// Calling setVisible on a widget that sits on a tool bar does not hide it. The action that
// addWidget made for it has to be hidden instead. A button not on a tool bar is shown or hidden
// directly, and a button on a bar but not among its actions is left alone.
void setToolButtonShown(QToolButton* button, bool shown) {
  // A widget on a tool bar is shown and hidden through its action.
  auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
  if (!bar) return button->setVisible(shown);
  for (QAction* a : bar->actions())
    if (bar->widgetForAction(a) == button) return a->setVisible(shown);
}

// Reads visibility the same way setToolButtonShown sets it. A button on a bar that is not among
// the bar's actions counts as not shown.
bool toolButtonShown(const QToolButton* button) {
  auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
  if (!bar) return button->isVisible();
  for (QAction* a : bar->actions())
    if (bar->widgetForAction(a) == button) return a->isVisible();
  return false;
}

// Builds the main bar and the mail bar, both fixed at the top. The three upload buttons start
// hidden, and TreeView1Click shows them again for photo albums.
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
  // The account combo sits between the mail buttons, in the bar's order of adding.
  CMBEMACCNT = named(new QComboBox(ToolBar3), "CMBEMACCNT");
  CMBEMACCNT->setToolTip("Select EMail Account to send and receive EMail");
  CMBEMACCNT->setMinimumWidth(160);
  ToolBar3->addWidget(CMBEMACCNT);
  MDeleteBtn = toolButton(ToolBar3, "MDeleteBtn", "Delete", "Delete New EMail Message");
  addToolBar(Qt::TopToolBarArea, ToolBar3);
  // The mail bar is built hidden.
  ToolBar3->setVisible(false);

}

// Builds the status bar: the menu button at the left, Label3A stretched over the remaining width,
// and Label35 kept at the right as a permanent widget.
void TLumivault1::buildStatusBar() {
  auto* bar = named(new QStatusBar(this), "StatusBar1");
  MnuBtn1 = named(new QToolButton(bar), "MnuBtn1");
  MnuBtn1->setText(QStringLiteral("\u2630"));
  MnuBtn1->setToolTip("Show the menu of this tab (Menu key)");
  MnuBtn1->setAutoRaise(true);
  bar->addWidget(MnuBtn1);
  Label3A = named(new QLabel(bar), "Label3A");
  Label3A->setWordWrap(true);
  // Plain text, so status messages are never read as rich text.
  Label3A->setTextFormat(Qt::PlainText);
  Label3A->setMinimumHeight(28);
  bar->addWidget(Label3A, 1);
  Label35 = named(new QLabel(bar), "Label35");
  Label35->setTextFormat(Qt::PlainText);
  bar->addPermanentWidget(Label35);
  setStatusBar(bar);
  connect(MnuBtn1, &QToolButton::clicked, this, &TLumivault1::MnuBtn1Click);
  // The Menu key opens the same tab menu as the button.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_Menu), this);
  connect(menuKey, &QShortcut::activated, this, &TLumivault1::MnuBtn1Click);
}

}  // namespace lv::app
