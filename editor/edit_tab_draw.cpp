// The editor's "Draw" page (figure tools, pen, arcs, colour, fill) and the
// working picture's press, move and release handlers, which every picture
// tool shares: figures, shapes, text and merges are modes of one stroke.
#include "editor/edit_tab.h"

#include "editor/tool_page_widgets.h"
#include "platform/ui/color_panel.h"
#include "platform/ui/named.h"
#include "platform/ui/on_off_picture.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lv::editor {

using ui::named;

void TabEdit::buildDrawPage(QWidget* page) {
  QHBoxLayout* row = scrolledRow(page, 18);
  // Every widget on this page is parented to the row's own widget, so it lives inside the area
  // that scrolledRow set up rather than directly on page.
  QWidget* content = row->parentWidget();

  // The six tools and the drawing switch, the fill box under them.
  auto* toolsColumn = new QVBoxLayout;
  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  // Each figure button carries its own picture from ToolFigure, and each is wired below to
  // drawToolChosen with its own draw_mode.
  TDLine = figureButton(content, "TDLine", "Line to Draw", ToolFigure::Line);
  TDRect = figureButton(content, "TDRect", "Rectangle to Draw", ToolFigure::Square);
  TDRndRect = figureButton(content, "TDRndRect", "Ellipse to Draw", ToolFigure::RoundedSquare);
  TDEclipse = figureButton(content, "TDEclipse", "Circle to Draw", ToolFigure::Circle);
  TDArch = figureButton(content, "TDArch", "Arc to Draw", ToolFigure::HalfCircle);
  // The dots button is built by hand instead of through figureButton, and its picture is placed
  // into it by pictureInButton.
  TDDots = named(new QToolButton(content), "TDDots");
  TDDots->setToolTip("Add Dot to Photo");
  ImageDots = pictureInButton(TDDots, "ImageDots", toolFigure(ToolFigure::Dots));
  // ImageOnOff here is the same picture that showLamps later switches on or off for Lamp::Draw.
  TDOnOff = switchButton(content, "TDOnOff", QString(), "Activate Draw on Photo", ImageOnOff, "ImageOnOff");
  for (QToolButton* b : {TDLine, TDRect, TDRndRect, TDEclipse, TDArch, TDDots}) tools->addWidget(b);
  tools->addSpacing(10);
  tools->addWidget(TDOnOff);
  toolsColumn->addLayout(tools);
  CHKFILL = named(new QCheckBox("Fill Rectangle or Circle", content), "CHKFILL");
  CHKFILL->setToolTip("Fill Circle or Box with Pen Color");
  toolsColumn->addWidget(CHKFILL);
  toolsColumn->addStretch(1);
  row->addLayout(toolsColumn);

  // Pen width, and the arc angles while the arc tool is chosen.
  auto* sliders = new QGridLayout;
  sliders->setHorizontalSpacing(6);
  sliders->setVerticalSpacing(2);
  auto* penCaption = named(new QLabel("Adjust Pen or Brush Size", content), "LabelPenSize");
  // The pen width runs from 1 to 50 in steps of 1, and both arc angles run from 0 to 360 in steps
  // of 10.
  TrackBar2 = slider(content, "TrackBar2", 1, 50, 1, "Adjust Pen Size");
  TrackBar3 = slider(content, "TrackBar3", 0, 360, 10, "Arc Start Angle");
  TrackBar4 = slider(content, "TrackBar4", 0, 360, 10, "Arc Sweep Angle");
  Label3 = named(new QLabel("0", content), "Label3");
  Label28 = named(new QLabel("360", content), "Label28");
  Label6 = named(new QLabel("0", content), "Label6");
  Label29 = named(new QLabel("360", content), "Label29");
  sliders->addWidget(penCaption, 0, 1);
  sliders->addWidget(named(new QLabel("0", content), "LabelPenMin"), 1, 0, Qt::AlignRight);
  sliders->addWidget(TrackBar2, 1, 1);
  sliders->addWidget(named(new QLabel("50", content), "LabelPenMax"), 1, 2);
  sliders->addWidget(Label3, 2, 0, Qt::AlignRight);
  sliders->addWidget(TrackBar3, 2, 1);
  sliders->addWidget(Label28, 2, 2);
  sliders->addWidget(Label6, 3, 0, Qt::AlignRight);
  sliders->addWidget(TrackBar4, 3, 1);
  sliders->addWidget(Label29, 3, 2);
  sliders->setRowStretch(4, 1);
  for (QSlider* s : {TrackBar2, TrackBar3, TrackBar4}) s->setMinimumWidth(200);
  // The arc rows start hidden and only drawToolChosen shows them again, when the arc tool is
  // chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{TrackBar3, TrackBar4, Label3, Label28, Label6, Label29})
    w->setVisible(false);
  row->addLayout(sliders);

  ColorPanel1 = captionedColourPanel(row, "ColorPanel1", "Select Pen Color:", "LabelPenColor");
  row->addStretch(1);

  // All six figure clicks end in drawToolChosen, so a new figure tool needs a handler there and a
  // connection here.
  connect(TDLine, &QToolButton::clicked, this, &TabEdit::TDLineClick);
  connect(TDRect, &QToolButton::clicked, this, &TabEdit::TDRectClick);
  connect(TDRndRect, &QToolButton::clicked, this, &TabEdit::TDRndRectClick);
  connect(TDEclipse, &QToolButton::clicked, this, &TabEdit::TDEclipseClick);
  connect(TDArch, &QToolButton::clicked, this, &TabEdit::TDArchClick);
  connect(TDDots, &QToolButton::clicked, this, &TabEdit::TDDotsClick);
  connect(TDOnOff, &QToolButton::clicked, this, &TabEdit::TDOnOffClick);
  connect(TrackBar2, &QSlider::valueChanged, this, &TabEdit::TrackBar2Change);
  connect(TrackBar3, &QSlider::valueChanged, this, &TabEdit::TrackBar3Change);
  connect(TrackBar4, &QSlider::valueChanged, this, &TabEdit::TrackBar4Change);
  connect(ColorPanel1, &ui::ColorPanel::colorChanged, this, &TabEdit::ColorPanel1Change);
}

// ---------------------------------------------------------------- switches

void TabEdit::drawToolChosen(QLatin1String mode) {
  // chooseDrawTool records the mode in the state and in lamps_, and returns whether the arc angles
  // apply; the same six widgets hidden in buildDrawPage are shown or hidden to match.
  const bool arcs = editor::chooseDrawTool(state(), lamps_, mode);
  for (QWidget* w : std::initializer_list<QWidget*>{TrackBar3, TrackBar4, Label3, Label28, Label6, Label29})
    w->setVisible(arcs);
  showLamps();
}

void TabEdit::TDLineClick() { drawToolChosen(draw_mode::Line); }
void TabEdit::TDRectClick() { drawToolChosen(draw_mode::Rectangle); }
void TabEdit::TDRndRectClick() { drawToolChosen(draw_mode::RoundRectangle); }
void TabEdit::TDEclipseClick() { drawToolChosen(draw_mode::Ellipse); }
void TabEdit::TDArchClick() { drawToolChosen(draw_mode::Arc); }
void TabEdit::TDDotsClick() { drawToolChosen(draw_mode::Point); }

void TabEdit::TDOnOffClick() {
  toggleDrawing(state(), lamps_);
  showLamps();
}

// A change to lamps_ only shows on screen through this call, so each toggle and each right press
// on a picture calls it afterwards. The table pairs each of the five pictures with its lamp.
void TabEdit::showLamps() {
  const std::pair<ui::OnOffPicture*, Lamp> pictures[] = {{ImageOnOff, Lamp::Draw},
                                                          {ImageOnOff2, Lamp::Shape},
                                                          {ImageOnOff3, Lamp::Text},
                                                          {ImageOnOff4, Lamp::Merge},
                                                          {ImageOnOff5, Lamp::MergeArea}};
  for (const auto& [picture, lamp] : pictures) picture->setOn(lamps_[lamp]);
}

// ---------------------------------------------------------------- settings

void TabEdit::TrackBar2Change() { frame_.setStatusText(setDrawPenWidth(state(), canvas_, TrackBar2->value())); }
void TabEdit::TrackBar3Change() { setArcStart(state(), TrackBar3->value()); }
void TabEdit::TrackBar4Change() { setArcSweep(state(), TrackBar4->value()); }

void TabEdit::ColorPanel1Change() { setDrawColour(state(), canvas_, ColorPanel1->color().rgba(), activePage()); }

// The tab index is clamped to the five pages, so an index of -1, which means no current tab,
// becomes page 0, and an index of 6 becomes page 4.
EditPage TabEdit::activePage() const { return EditPage(std::clamp(TabControl2->currentIndex(), 0, 4)); }

// This gathers a fresh copy of every page's settings. It is taken at each press and each release,
// so a change made between the two is seen at release.
StrokeInputs TabEdit::inputs() const {
  StrokeInputs in;
  in.page = activePage();
  in.fill = CHKFILL->isChecked();
  in.shape = shapePanel();
  in.text = textSettings();
  return in;
}

// ---------------------------------------------------------------- the working picture's pointer

void TabEdit::Image1MouseDown(Qt::MouseButton button, QPointF at) {
  settleEffect();  // the stroke goes onto the picture as the user sees it
  // The press takes picture coordinates rather than widget coordinates, and it only yields status
  // text when there is something to report.
  const std::optional<QString> status = stroke_.press(button, Image1->toPicture(at), inputs());
  // A right press can change the tool lamps inside stroke_, so the lamps are redrawn.
  if (button == Qt::RightButton) showLamps();
  if (status) frame_.setStatusText(*status);
}

void TabEdit::Image1MouseMove(QPointF at) {
  // No value means the move changes nothing on screen. When a value comes back, a band is drawn as
  // an overlay, and if there is no band any earlier overlay is removed.
  const std::optional<PictureStroke::Move> m = stroke_.move(Image1->toPicture(at));
  if (!m) return;
  frame_.setStatusText(m->status);
  if (m->band) {
    const RubberBand band = *m->band;
    // The band is copied into the painter lambda, so the overlay keeps drawing this move's band
    // even after later moves.
    Image1->setOverlay([band](QPainter& p) { band.paint(p); }, band.area());
  } else {
    Image1->clearOverlay();
  }
}

void TabEdit::Image1MouseUp(QPointF at) {
  // The release draws onto a copy of the picture, and that copy goes back to the view only when
  // r->drawn is set. undoOwners_ goes along with it so the release can record history.
  QImage picture = Image1->image();
  const std::optional<PictureStroke::Release> r =
      stroke_.release(Image1->toPicture(at), picture, undoOwners_, inputs());
  Image1->clearOverlay();
  if (r) {
    if (r->drawn) Image1->setImage(picture);
    frame_.setStatusText(r->status);
    if (!r->error.isEmpty()) ui::warn(this, r->error);
  }
  // A double click during a stroke sets this flag instead of changing the fit at once. The menu
  // item depends on the current fit: 4 when the view stretches, 5 otherwise.
  if (fitAfterStroke_) {
    fitAfterStroke_ = false;
    PictureMenuClick(Image1->fit() == ui::PictureView::Fit::Stretch ? 4 : 5);
  }
}

// This routes mouse events for the three picture views. Image1's press, move and release return
// false, so the view still receives them. Every Image8 event of the four kinds handled here is
// consumed, and for Image9 only the double click is consumed.
bool TabEdit::pictureMouseEvent(QObject* watched, QMouseEvent* e) {
  const QPointF at = e->position();
  if (watched == Image1) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        state().FOCUSEDCONTROL = "IMAGE1";
        Image1MouseDown(e->button(), at);
        return false;
      case QEvent::MouseButtonDblClick:
        // The second press of a double click is a press for the tools too;
        // the fit changes once that stroke is released, so the stroke ends
        // where it began.
        state().FOCUSEDCONTROL = "IMAGE1";
        Image1MouseDown(e->button(), at);
        if (stroke_.inProgress())
          fitAfterStroke_ = true;
        else
          PictureMenuClick(Image1->fit() == ui::PictureView::Fit::Stretch ? 4 : 5);
        return true;
      case QEvent::MouseMove: Image1MouseMove(at); return false;
      case QEvent::MouseButtonRelease: Image1MouseUp(at); return false;
      default: return false;
    }
  }
  if (watched == Image8) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: Image8MouseDown(e->button(), at); return true;
      case QEvent::MouseButtonDblClick: Image8DblClick(); return true;
      case QEvent::MouseMove: Image8MouseMove(at); return true;
      case QEvent::MouseButtonRelease:
        Image8MouseUp(at);
        // A click is only reported for a left release that lands inside Image8, and only after
        // Image8MouseUp has finished the drag.
        if (e->button() == Qt::LeftButton && Image8->rect().contains(at.toPoint())) Image8Click();
        return true;
      default: return false;
    }
  }
  if (watched == Image9 && e->type() == QEvent::MouseButtonDblClick) {
    Image9DblClick();
    return true;
  }
  return false;
}

}  // namespace lv::editor
