/*
 * Shows the getting-started text one page at a time. WkIndex holds the page; showPage sets it and
 * fills the text. Next and Back work out the new page from WkIndex through the paging rules of the
 * help pages, so Next on page 9 goes back to page 1 and Back on page 1 stays there.
 */
#include "app/help/quick_start.h"

#include "app/help/help_pages.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lv::app {

TQuikStart1::TQuikStart1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TQuikStart1"));
  setWindowTitle(QStringLiteral("Getting Started"));
  setSizeGripEnabled(true);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);

  auto makeButton = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  PrevBtn = makeButton("PrevBtn", QStringLiteral("Back"));
  NextBtn = makeButton("NextBtn", QStringLiteral("Next"));
  CloseBtn = makeButton("CloseBtn", QStringLiteral("Close"));
  NextBtn->setDefault(true);  // Enter reads on

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PrevBtn);
  buttons->addWidget(NextBtn);
  buttons->addStretch(1);
  buttons->addWidget(CloseBtn);
  auto* root = new QVBoxLayout(this);
  root->addWidget(Memo1, 1);
  root->addLayout(buttons);
  resize(680, 480);

  connect(NextBtn, &QPushButton::clicked, this, &TQuikStart1::NextBtnClick);
  connect(PrevBtn, &QPushButton::clicked, this, &TQuikStart1::PrevBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TQuikStart1::CloseBtnClick);
  // Fills the text at once, so it is not empty before the first show.
  showPage(1);
}

void TQuikStart1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every show the program makes starts over at page 1; a show from the window system does not.
  if (!event->spontaneous()) FormShow();
}

void TQuikStart1::FormShow() {
  showPage(1);
  NextBtn->setFocus();
}

void TQuikStart1::NextBtnClick() { showPage(nextQuickStartPage(WkIndex)); }

void TQuikStart1::PrevBtnClick() { showPage(previousQuickStartPage(WkIndex)); }

void TQuikStart1::CloseBtnClick() { close(); }

void TQuikStart1::showPage(int page) {
  WkIndex = page;
  Memo1->setPlainText(quickStartPageText(page).join(QLatin1Char('\n')));
}

}  // namespace lv::app
