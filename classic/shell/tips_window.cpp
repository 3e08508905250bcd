/*
 * Shows tips one at a time in a non-modal dialog. showTips picks the start-up or quick-tips file
 * from TipsMode, parses its lines into tips and starts at the tip for the tab. The Previous and
 * Next buttons then step through the tips with wrap-around. Ticking the check box writes the
 * ShowTips option at once.
 */
#include "classic/shell/tips_window.h"

#include "classic/shell/classic_path.h"
#include "classic/shell/navigation.h"
#include "classic/shell/text_lines.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

TQuikTips1::TQuikTips1(ClassicFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame) {
  setObjectName("TQuikTips1");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Memo1 = named(new QLabel(this), "Memo1");
  Memo1->setTextFormat(Qt::PlainText);
  Memo1->setWordWrap(true);
  Memo1->setMinimumSize(380, 120);
  Memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(Memo1, 1);
  CheckBox1 = named(new QCheckBox("Do Not Show on Start Up", this), "CheckBox1");
  layout->addWidget(CheckBox1);
  auto* row = new QHBoxLayout;
  PrevBtn = named(new QPushButton("Previous Tip", this), "PrevBtn");
  NextBtn = named(new QPushButton("Next Tip", this), "NextBtn");
  CloseBtn = named(new QPushButton("Close", this), "CloseBtn");
  for (QPushButton* b : {PrevBtn, NextBtn, CloseBtn}) row->addWidget(b);
  layout->addLayout(row);
  connect(PrevBtn, &QPushButton::clicked, this, [this] { step(-1); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { step(1); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (on) frame_.globals().Options.ShowTips = false;  // at once
  });
}

void TQuikTips1::showTips(int tab) {
  const bool startUp = frame_.globals().TipsMode == "N";
  setWindowTitle(startUp ? "Lumi Vault Start Up Tips" : "Lumi Vault Quick Tips");
  const QString file = ClassicPath::join(frame_.globals().ProgramFolder,
                                         startUp ? "\\StartTip.Txt" : "\\TipHelp.Txt");
  // A missing or unreadable file gives an empty tip list, which step then reports instead of
  // failing.
  tips_ = ParseTips(ReadTextLines(file).value_or(QStringList{}));
  CheckBox1->setChecked(!frame_.globals().Options.ShowTips);
  CheckBox1->setVisible(startUp);
  // A tab past the end shows the last tip; step(0) then only displays the tip without moving.
  index_ = tips_.isEmpty() ? 0 : std::clamp(tab, 0, int(tips_.size()) - 1);
  step(0);
  show();
  raise();
}

void TQuikTips1::step(int by) {
  if (tips_.isEmpty()) {
    Memo1->setText("No tips were found.");
    return;
  }
  // Adding the size keeps the sum non-negative: at index 0 of 5 tips, Previous gives (0 - 1 + 5) %
  // 5 = 4, the last tip.
  index_ = (index_ + by + int(tips_.size())) % int(tips_.size());
  Memo1->setText(tips_.at(index_));
}

}  // namespace lv::classic
