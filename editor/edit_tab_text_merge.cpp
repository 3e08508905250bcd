// The editor's "Text" page (memo, family, size, styles, colour, switch) and
// "Merge" page (the merge source with its clean copy, area marking and the
// merge tool's switch), with the merge source's pointer handlers.
#include "editor/edit_tab.h"

#include "core/file_types.h"
#include "editor/tool_page_widgets.h"
#include "platform/ui/color_panel.h"
#include "platform/ui/named.h"
#include "platform/ui/on_off_picture.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace lv::editor {

using ui::named;

namespace {

// These are the fixed on-screen sizes of the two merge views.
constexpr QSize kMergeSourceBox{300, 212};  // Image8 at scale 1
constexpr QSize kCleanCopyBox{289, 155};    // Image9

}  // namespace

// ---------------------------------------------------------------- "Text"

void TabEdit::buildTextPage(QWidget* page) {
  QHBoxLayout* row = scrolledRow(page);
  QWidget* content = row->parentWidget();

  Memo1 = named(new QPlainTextEdit(content), "Memo1");
  Memo1->setToolTip("Enter Text to Add to Photo");
  Memo1->setMinimumSize(240, 100);
  row->addWidget(Memo1, 2);

  ListBox9 = named(new QListWidget(content), "ListBox9");
  ListBox9->setToolTip("Select Font to Add to Photo");
  ListBox9->addItems(textFamilies());
  ListBox9->setCurrentRow(0);  // "Arial"
  ListBox9->setFixedWidth(170);
  row->addWidget(ListBox9);

  ListBox10 = named(new QListWidget(content), "ListBox10");
  ListBox10->setToolTip("Set Size of Font");
  for (int size : textSizes()) ListBox10->addItem(QString::number(size));
  // If 12 is not among the sizes, indexOf gives -1, and that leaves no current row.
  ListBox10->setCurrentRow(int(textSizes().indexOf(12)));
  ListBox10->setFixedWidth(60);
  row->addWidget(ListBox10);

  auto* styles = new QVBoxLayout;
  styles->setSpacing(2);
  CHKFONTBOLD = named(new QCheckBox("Bold", content), "CHKFONTBOLD");
  CHKFONTITALIC = named(new QCheckBox("Italic", content), "CHKFONTITALIC");
  CHKFONTUNDRL = named(new QCheckBox("UnderLine", content), "CHKFONTUNDRL");
  CHKFONTSTRKE = named(new QCheckBox("Strike", content), "CHKFONTSTRKE");
  for (QCheckBox* c : {CHKFONTBOLD, CHKFONTITALIC, CHKFONTUNDRL, CHKFONTSTRKE}) styles->addWidget(c);
  styles->addStretch(1);
  row->addLayout(styles);

  ColorPanel2 = captionedColourPanel(row, "ColorPanel2", "Select Font Color:", "LabelFontColor");

  TDrwOnOffBtn2 = switchButton(content, "TDrwOnOffBtn2", QString(), "Activate Add Text to Photo", ImageOnOff3,
                               "ImageOnOff3");
  row->addWidget(TDrwOnOffBtn2, 0, Qt::AlignTop);
  row->addStretch(1);

  connect(TDrwOnOffBtn2, &QToolButton::clicked, this, &TabEdit::TDrwOnOffBtn2Click);
}

// Family and size are set only when a row is current; otherwise the TextSettings defaults stay.
TextSettings TabEdit::textSettings() const {
  TextSettings t;
  t.lines = memoLines(Memo1->toPlainText());
  if (const QListWidgetItem* family = ListBox9->currentItem()) t.family = family->text();
  if (const QListWidgetItem* size = ListBox10->currentItem()) t.size = size->text().toInt();
  t.bold = CHKFONTBOLD->isChecked();
  t.italic = CHKFONTITALIC->isChecked();
  t.underline = CHKFONTUNDRL->isChecked();
  t.strikeOut = CHKFONTSTRKE->isChecked();
  t.colour = ColorPanel2->color().rgba();
  return t;
}

void TabEdit::TDrwOnOffBtn2Click() {
  toggleTextTool(state(), lamps_);
  showLamps();
}

// ---------------------------------------------------------------- "Merge"

void TabEdit::buildMergePage(QWidget* page) {
  QHBoxLayout* row = scrolledRow(page);
  QWidget* content = row->parentWidget();

  auto* buttons = new QVBoxLayout;
  TDMergeOpnBtn = named(new QPushButton("Open", content), "TDMergeOpnBtn");
  TDMergeOpnBtn->setToolTip("Open Photo to Merge with current Photo");
  TDrwOnOffBtn3 = switchButton(content, "TDrwOnOffBtn3", "Draw", "Activate Area on Photo to Select for Merge",
                               ImageOnOff5, "ImageOnOff5");
  TDMergeBtn = switchButton(content, "TDMergeBtn", "Merge", "Activate Merge with Photo", ImageOnOff4, "ImageOnOff4");
  for (QWidget* b : std::initializer_list<QWidget*>{TDMergeOpnBtn, TDrwOnOffBtn3, TDMergeBtn}) {
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  row->addLayout(buttons);

  Image9 = named(new ui::PictureView(content), "Image9");
  Image9->setFit(ui::PictureView::Fit::KeepAspect);
  Image9->setFixedSize(kCleanCopyBox);
  Image9->setToolTip("Double Click to Remove the Marked Areas");
  row->addWidget(Image9, 0, Qt::AlignTop);

  // The source, on which the area is marked, scrolls when zoomed past its box.
  Image8Box = named(new QScrollArea(content), "Image8Box");
  // With resizing turned off, Image8 keeps the size it is given, and the scroll area shows scroll
  // bars once the picture is larger than the view.
  Image8Box->setWidgetResizable(false);
  Image8Box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image8 = named(new ui::PictureView, "Image8");
  Image8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image8->resize(kMergeSourceBox);
  Image8Box->setWidget(Image8);
  // The extra 4 pixels leave room for the scroll area's frame around the 300-pixel view.
  Image8Box->setMinimumWidth(kMergeSourceBox.width() + 4);
  row->addWidget(Image8Box, 1);

  // Both views pass their events to this object first, and pictureMouseEvent decides which of them
  // are consumed.
  Image8->installEventFilter(this);
  Image9->installEventFilter(this);
  connect(TDMergeOpnBtn, &QPushButton::clicked, this, &TabEdit::TDMergeOpnBtnClick);
  connect(TDrwOnOffBtn3, &QToolButton::clicked, this, &TabEdit::TDrwOnOffBtn3Click);
  connect(TDMergeBtn, &QToolButton::clicked, this, &TabEdit::TDMergeBtnClick);
}

void TabEdit::TDMergeOpnBtnClick() {
  core::AppState& s = state();
  ui::FileRequest r;
  r.caption = mergeOpenTitle();
  r.proposedName = s.HLDPATH2;
  r.filters = core::ToQtNameFilters(mergeOpenFilter());
  r.selectedFilter = s.filters.HLDFILTER_INDEX2;
  // Only the first chosen path is opened, with the filter the user picked.
  const ui::FileChoice choice = ui::dialogs().openFiles(this, r, false);
  if (!choice.accepted()) return;
  QString error;
  // If opening fails, a warning is shown and both views keep their old pictures.
  if (!merge_.open(choice.paths.first(), choice.filterIndex, &error)) {
    ui::warn(this, error);
    return;
  }
  // Image8 shows the picture that areas are marked on, and Image9 shows its clean copy.
  Image8->setImage(merge_.picture());
  Image9->setImage(merge_.clean());
}

void TabEdit::TDrwOnOffBtn3Click() {
  toggleAreaMarking(state(), lamps_);
  showLamps();
}

void TabEdit::TDMergeBtnClick() {
  toggleMergeTool(state(), lamps_);
  showLamps();
}

void TabEdit::Image8MouseDown(Qt::MouseButton button, QPointF at) {
  // A right press can change the tool lamps, so they are redrawn.
  merge_.press(button, Image8->toPicture(at));
  if (button == Qt::RightButton) showLamps();
}

void TabEdit::Image8MouseMove(QPointF at) {
  const std::optional<MergeSource::Drag> drag = merge_.move(Image8->toPicture(at));
  if (!drag) return;
  // When the drag restored the source, the view takes the picture again before the new frame is
  // overlaid.
  if (drag->restored) Image8->setImage(merge_.picture());
  const RubberBand frame = drag->frame;
  Image8->setOverlay([frame](QPainter& p) { frame.paint(p); }, frame.area());
}

void TabEdit::Image8MouseUp(QPointF at) {
  // The view reloads only when the release changed the source, and the frame overlay is always
  // removed.
  if (merge_.release(Image8->toPicture(at))) Image8->setImage(merge_.picture());
  Image8->clearOverlay();
}

// The click returns the scale that the view then uses.
void TabEdit::Image8Click() { Image8->setScale(merge_.click()); }

void TabEdit::Image8DblClick() {
  Image8->setFit(merge_.toggleStretch() ? ui::PictureView::Fit::Stretch : ui::PictureView::Fit::OwnSize);
}

void TabEdit::Image9DblClick() {
  // A double click on the clean copy restores the source, and only Image8 is refreshed.
  if (merge_.restore()) Image8->setImage(merge_.picture());
}

}  // namespace lv::editor
