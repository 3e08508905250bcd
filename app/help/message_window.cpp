/*
 * Puts a question in a small dialog with OK and Cancel and hands the answer back both as a return
 * value and in CANCEL_FLG. askMessageWindow stores the text in MESSAGEWIN_MSG, builds the window
 * on the stack and runs it through ui::dialogs(). FormShow reads that text each time the window is
 * shown, and the two buttons set the flag before closing.
 */
#include "app/help/message_window.h"

#include "platform/ui/ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace lv::app {

TMessageWin1::TMessageWin1(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("TMessageWin1"));
  setWindowTitle(QStringLiteral("Message Window"));

  auto* icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size));
  icon->setAlignment(Qt::AlignTop);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);  // callers put file and album names in the text
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(320);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* text = new QHBoxLayout;
  text->addWidget(icon);
  text->addWidget(Label1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* root = new QVBoxLayout(this);
  root->addLayout(text, 1);
  root->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, &TMessageWin1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TMessageWin1::CancelBtnClick);
}

void TMessageWin1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows made by the program count; a spontaneous show from the window system must not reset
  // the text or the answer.
  if (!event->spontaneous()) FormShow();
}

void TMessageWin1::FormShow() {
  Label1->setText(state_.MESSAGEWIN_MSG);
  // Starts at cancel, so Escape or the close box, which never reach OKBtnClick, count as Cancel.
  state_.CANCEL_FLG = true;
  OKBtn->setFocus();
}

void TMessageWin1::OKBtnClick() {
  state_.CANCEL_FLG = false;
  accept();
}

void TMessageWin1::CancelBtnClick() {
  state_.CANCEL_FLG = true;
  reject();
}

bool askMessageWindow(QWidget* parent, AppState& state, const QString& text) {
  state.MESSAGEWIN_MSG = text;
  TMessageWin1 window(state, parent);
  const bool ok = ui::dialogs().exec(window) == QDialog::Accepted;
  // Set again from the result, so the flag matches the return value however the window ended.
  state.CANCEL_FLG = !ok;
  return ok;
}

}  // namespace lv::app
