// The editor's "Shapes" page: the shape list and its preview, the colour
// panel with its roles, the inner and outer outline choices, the pen and the
// shape tool's switch.
#include "editor/edit_tab.h"

#include "editor/tool_page_widgets.h"
#include "platform/ui/color_panel.h"
#include "platform/ui/named.h"
#include "platform/ui/on_off_picture.h"
#include "platform/ui/picture_view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace lv::editor {

using ui::named;

namespace {

// A titled group of two exclusive radio buttons "+" and "x" (the first
// chosen) and the amount field.
QGroupBox* outlineGroup(QWidget* parent, const char* name, const QString& title, QRadioButton*& add,
                        const char* addName, QRadioButton*& multiply, const char* multiplyName, QLineEdit*& amount,
                        const char* amountName, const QString& start) {
  // The two radio buttons share the group box as their parent, so Qt makes them exclusive of each
  // other. The new widgets are handed back through the reference parameters.
  auto* group = named(new QGroupBox(title, parent), name);
  auto* l = new QHBoxLayout(group);
  l->setContentsMargins(6, 2, 6, 4);
  add = named(new QRadioButton("+", group), addName);
  multiply = named(new QRadioButton("x", group), multiplyName);
  amount = named(new QLineEdit(start, group), amountName);
  amount->setFixedWidth(48);
  // With "+" chosen from the start, shapePanel reports Add until the user picks "x".
  add->setChecked(true);
  l->addWidget(add);
  l->addWidget(multiply);
  l->addWidget(amount);
  return group;
}

}  // namespace

void TabEdit::buildShapesPage(QWidget* page) {
  QHBoxLayout* row = scrolledRow(page);
  QWidget* content = row->parentWidget();

  ListBox8 = named(new QListWidget(content), "ListBox8");
  ListBox8->setToolTip("Select Shape to Add to Photo");
  // A shape is identified by its row, so the order given by shapeNames is the index that
  // shapePanel passes on; the index is -1 when no row is current.
  ListBox8->addItems(shapeNames());
  ListBox8->setFixedWidth(220);
  ListBox8->setMinimumHeight(100);
  row->addWidget(ListBox8);

  Image7 = named(new ui::PictureView(content), "Image7");
  Image7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image7->setFixedSize(90, 90);
  Image7->setAutoFillBackground(true);
  Image7->setBackgroundRole(QPalette::Base);
  row->addWidget(Image7, 0, Qt::AlignTop);

  ColorPanel3 = named(new ui::ColorPanel(content), "ColorPanel3");
  row->addWidget(ColorPanel3, 0, Qt::AlignTop);

  // Which part the colour goes to, and the shapes' pen.
  auto* roleColumn = new QVBoxLayout;
  auto* roles = named(new QGroupBox(" Color ", content), "GroupColor");
  auto* rl = new QVBoxLayout(roles);
  rl->setContentsMargins(6, 2, 6, 4);
  rl->setSpacing(0);
  RDSHAPFILL = named(new QRadioButton("Fill", roles), "RDSHAPFILL");
  RDSHAPINN = named(new QRadioButton("Inner", roles), "RDSHAPINN");
  RDSHAPOUT = named(new QRadioButton("Outer", roles), "RDSHAPOUT");
  // Fill is the default role, and shapePanel also falls back to Fill when neither of the other two
  // is checked.
  RDSHAPFILL->setChecked(true);
  for (QRadioButton* r : {RDSHAPFILL, RDSHAPINN, RDSHAPOUT}) rl->addWidget(r);
  roleColumn->addWidget(roles);
  auto* pen = new QHBoxLayout;
  pen->addWidget(named(new QLabel("Pen:", content), "LabelShapePen"));
  TrackBar5 = slider(content, "TrackBar5", 1, 20, 1);
  TrackBar5->setMinimumWidth(90);
  pen->addWidget(TrackBar5);
  roleColumn->addLayout(pen);
  roleColumn->addStretch(1);
  row->addLayout(roleColumn);

  auto* outlines = new QVBoxLayout;
  // The starting amounts are text, "-2" and "4", and shapePanel passes the text on without parsing
  // it.
  GroupInner = outlineGroup(content, "GroupInner", " INN ", RDINN1, "RDINN1", RDINN2, "RDINN2", Edit2, "Edit2", "-2");
  GroupOuter = outlineGroup(content, "GroupOuter", " OUT ", RDOUT1, "RDOUT1", RDOUT2, "RDOUT2", Edit3, "Edit3", "4");
  outlines->addWidget(GroupInner);
  outlines->addWidget(GroupOuter);
  outlines->addStretch(1);
  row->addLayout(outlines);

  TDrwOnOffBtn = switchButton(content, "TDrwOnOffBtn", QString(), "Activate add shape to Photo", ImageOnOff2,
                              "ImageOnOff2");
  row->addWidget(TDrwOnOffBtn, 0, Qt::AlignTop);
  row->addStretch(1);

  connect(ListBox8, &QListWidget::itemClicked, this, &TabEdit::ListBox8ItemClick);
  connect(RDSHAPFILL, &QRadioButton::clicked, this, &TabEdit::RDSHAPFILLClick);
  connect(RDSHAPINN, &QRadioButton::clicked, this, &TabEdit::RDSHAPINNClick);
  connect(RDSHAPOUT, &QRadioButton::clicked, this, &TabEdit::RDSHAPOUTClick);
  connect(ColorPanel3, &ui::ColorPanel::colorChanged, this, &TabEdit::ColorPanel3Change);
  connect(TrackBar5, &QSlider::valueChanged, this, &TabEdit::TrackBar5Change);
  connect(TDrwOnOffBtn, &QToolButton::clicked, this, &TabEdit::TDrwOnOffBtnClick);
}

ShapePanel TabEdit::shapePanel() const {
  // This gathers a fresh copy of the Shapes page's settings, read on each call and used both by
  // the page's own handlers and by inputs() for strokes.
  ShapePanel p;
  p.index = ListBox8->currentRow();
  p.role = RDSHAPINN->isChecked()   ? ShapeRole::Inner
           : RDSHAPOUT->isChecked() ? ShapeRole::Outer
                                    : ShapeRole::Fill;
  auto op = [](const QRadioButton* add, const QRadioButton* multiply) {
    // None is only returned when neither radio button is checked.
    return add->isChecked() ? OutlineOp::Add : multiply->isChecked() ? OutlineOp::Multiply : OutlineOp::None;
  };
  p.innerOp = op(RDINN1, RDINN2);
  p.innerAmount = Edit2->text();
  p.outerOp = op(RDOUT1, RDOUT2);
  p.outerAmount = Edit3->text();
  p.colour = ColorPanel3->color().rgba();
  return p;
}

void TabEdit::showShapePreview() {
  Image7->setImage(shapes_.preview());
  // The outline groups and their fields are usable only when the chosen shape has outlines.
  const bool outlines = shapes_.outlinesEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{GroupInner, GroupOuter, Edit2, Edit3}) w->setEnabled(outlines);
}

void TabEdit::ListBox8ItemClick() {
  shapes_.shapeClicked(shapePanel());
  showShapePreview();
}

// Choosing the fill role leaves the preview as it is, whereas the inner and outer roles redraw it.
void TabEdit::RDSHAPFILLClick() { shapes_.fillRoleChosen(shapePanel()); }

void TabEdit::RDSHAPINNClick() {
  shapes_.DrawInnerOutline(shapePanel());
  Image7->setImage(shapes_.preview());
}

void TabEdit::RDSHAPOUTClick() {
  shapes_.DrawOuterOutline(shapePanel());
  Image7->setImage(shapes_.preview());
}

void TabEdit::ColorPanel3Change() { shapes_.panelColourChanged(shapePanel()); }
void TabEdit::TrackBar5Change() { setShapePenWidth(state(), canvas_, TrackBar5->value()); }

void TabEdit::TDrwOnOffBtnClick() {
  toggleShapeTool(state(), lamps_);
  showLamps();
}

}  // namespace lv::editor
