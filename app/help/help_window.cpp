/*
 * Builds the non-modal help window and drives what it shows. showHelp finds the window among the
 * main window's direct children or makes it. FormShow then picks the page from the active tab and
 * the request flags in AppState, and clears those flags. From there the reader moves by the
 * contents list (clicked or Enter) or by Next and Previous, which step through the contents rows.
 * A double click in the text enlarges its font.
 */
#include "app/help/help_window.h"

#include "app/help/help_pages.h"
#include "platform/ui/ports.h"
#include "platform/ui/named.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::app {
namespace {

using ui::named;

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = named(new QPushButton(text, parent), name);
  b->setToolTip(hint);
  b->setAutoDefault(false);  // Enter does not page through the help
  return b;
}

}  // namespace

THelpWin1::THelpWin1(AppState& state, QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName(QStringLiteral("THelpWin1"));
  setWindowTitle(QStringLiteral("Lumi Vault Help"));
  setModal(false);
  setSizeGripEnabled(true);

  Memo1 = named(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setToolTip(QStringLiteral("Double Click to Enlarge Text"));
  // Mouse events of a QPlainTextEdit arrive at its viewport, so the filter has to sit there to see
  // double clicks.
  Memo1->viewport()->installEventFilter(this);

  ListBox1 = named(new QListWidget(this), "ListBox1");
  for (const HelpContentsEntry& e : kHelpContents) ListBox1->addItem(QString::fromLatin1(e.text));
  // Wide enough for the longest entry plus both frames and a 24-pixel margin; fixed, so the text
  // pane takes the rest of the width.
  ListBox1->setFixedWidth(ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth() + 24);
  ListBox1->installEventFilter(this);
  // Hidden until Contents is pressed; setContentsShown keeps the list's visibility and the button
  // text in step.
  ListBox1->hide();

  PreviousBtn = button(this, "PreviousBtn", QStringLiteral("Previous"),
                       QStringLiteral("Previous Help Text"));
  NextBtn = button(this, "NextBtn", QStringLiteral("Next"), QStringLiteral("Next Help Text"));
  ContentBtn = button(this, "ContentBtn", QStringLiteral("Contents"),
                      QStringLiteral("Help Table of Contents"));

  auto* body = new QHBoxLayout;
  body->addWidget(ListBox1);
  body->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PreviousBtn);
  buttons->addStretch(1);
  buttons->addWidget(NextBtn);
  buttons->addStretch(1);
  buttons->addWidget(ContentBtn);
  auto* root = new QVBoxLayout(this);
  root->addLayout(body, 1);
  root->addLayout(buttons);

  connect(ContentBtn, &QPushButton::clicked, this, &THelpWin1::ContentBtnClick);
  connect(NextBtn, &QPushButton::clicked, this, &THelpWin1::NextBtnClick);
  connect(PreviousBtn, &QPushButton::clicked, this, &THelpWin1::PreviousBtnClick);
  connect(ListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListBox1ItemClick(ListBox1->row(item)); });

  // FormCreate.
  state.HELPWIN_FLG = true;
  resize(720, 540);
  if (mainWindow) move(mainWindow->pos());
  // Gives Next and Previous a row to step from before any entry is chosen.
  ListBox1->setCurrentRow(0);
}

void THelpWin1::FormShow(AppState& state, MainTab activeTab, bool editSubTabIsEdit) {
  // The flags are read before they are cleared; in the other order every request would fall back
  // to the tab's page.
  const int page = helpPageFor(activeTab, editSubTabIsEdit, state);
  clearHelpRequestFlags(state);
  showPage(page);
  selectEntryOfPage(page);
  show();
  raise();
  activateWindow();
}

void THelpWin1::showPage(int page) {
  page_ = page;
  Memo1->setPlainText(helpPageText(page).join(QLatin1Char('\n')));
}

void THelpWin1::selectEntryOfPage(int page) {
  // Pages without a contents entry (7, 12, 13 and 14) leave the selection where it was, so Next
  // continues from that row.
  for (int row = 0; row < int(kHelpContents.size()); ++row)
    if (kHelpContents[row].page == page) return ListBox1->setCurrentRow(row);
}

void THelpWin1::setContentsShown(bool shown) {
  ListBox1->setVisible(shown);
  ContentBtn->setText(shown ? QStringLiteral("Contents Off") : QStringLiteral("Contents"));
}

void THelpWin1::ContentBtnClick() { setContentsShown(ListBox1->isHidden()); }

void THelpWin1::ListBox1ItemClick(int row) {
  if (row < 0 || row >= int(kHelpContents.size())) return;
  ListBox1->setCurrentRow(row);
  showPage(kHelpContents[row].page);
  setContentsShown(false);
  if (row == kHelpAboutEntry) {
    // A missing browser is no reason to bother the reader of the help.
    ui::urlOpener().open(helpAboutUrl());
    ui::urlOpener().open(helpMobileUrl());
  }
}

void THelpWin1::NextBtnClick() {
  const int row = ListBox1->currentRow();
  // Next and Previous walk the contents rows, not the page numbers: from Printing (row 5, page 6)
  // Next shows Draw, page 8, so page 7 is never reached this way.
  if (row + 1 >= ListBox1->count()) return;
  ListBox1->setCurrentRow(row + 1);
  showPage(kHelpContents[row + 1].page);
}

void THelpWin1::PreviousBtnClick() {
  const int row = ListBox1->currentRow();
  if (row <= 0) return;
  ListBox1->setCurrentRow(row - 1);
  showPage(kHelpContents[row - 1].page);
}

void THelpWin1::Memo1DblClick() {
  QFont font = Memo1->font();
  // pointSizeF is -1 when the font was set in pixels; that case grows the pixel size instead.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() + 1);
  else
    font.setPixelSize(font.pixelSize() + 1);
  Memo1->setFont(font);
}

bool THelpWin1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Memo1DblClick();
  } else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ListBox1ItemClick(ListBox1->currentRow());
      // Consumed, so the key goes no further than the list.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

THelpWin1& showHelp(QWidget* mainWindow, AppState& state, MainTab activeTab,
                    bool editSubTabIsEdit) {
  Q_ASSERT(mainWindow);
  // Only direct children are searched, so the window is reused while it lives as the main window's
  // child; otherwise a new one is made, setting HELPWIN_FLG again.
  auto* window = mainWindow->findChild<THelpWin1*>(QString(), Qt::FindDirectChildrenOnly);
  if (!window) window = new THelpWin1(state, mainWindow);
  window->FormShow(state, activeTab, editSubTabIsEdit);
  return *window;
}

}  // namespace lv::app
