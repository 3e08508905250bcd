/*
 * Builds the pieces the tool pages are made from. scrolledRow has to come first on a page, because
 * captionedColourPanel takes its widget parent from the row's parentWidget(), the scrolled content
 * widget. The figure buttons carry 20-pixel pictures from toolFigure inside 30-pixel buttons.
 * switchButton and pictureInButton lay child widgets inside a QToolButton and let mouse events
 * pass through them, so the button still takes the clicks.
 */
#include "editor/tool_page_widgets.h"

#include "platform/ui/color_panel.h"
#include "platform/ui/named.h"
#include "platform/ui/on_off_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

namespace lv::editor {

using ui::named;

namespace {

constexpr int kFigure = 20;      // size of a tool figure
constexpr int kToolButton = 30;  // size of a figure button

}  // namespace

QHBoxLayout* scrolledRow(QWidget* page, int spacing) {
  // Zero margins let the scroll area fill the page. With widgetResizable, the content follows the
  // viewport's size but not below its layout's minimum, so a page that gets too narrow scrolls
  // instead of squeezing the controls.
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  // The names are built from the page's object name, so the page should be named before this call.
  scroll->setObjectName(page->objectName() + "Scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  content->setObjectName(page->objectName() + "Content");
  // setWidget makes the scroll area own the content, which is created with no parent.
  scroll->setWidget(content);
  outer->addWidget(scroll);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(spacing);
  return row;
}

ui::ColorPanel* captionedColourPanel(QHBoxLayout* row, const char* name, const QString& caption,
                                     const char* captionName) {
  // The labels and panels are parented to the scrolled content. The closing stretch keeps the
  // caption and panel at the top of the column.
  QWidget* content = row->parentWidget();
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(named(new QLabel(caption, content), captionName));
  auto* panel = named(new ui::ColorPanel(content), name);
  column->addWidget(panel);
  column->addStretch(1);
  row->addLayout(column);
  return panel;
}

QPixmap toolFigure(ToolFigure figure) {
  QPixmap pm(kFigure, kFigure);
  // The pixmap starts transparent so only the drawn figure shows on the button.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 30, 30), 2));
  const QRectF box(3, 3, kFigure - 6, kFigure - 6);
  switch (figure) {
    case ToolFigure::Line: p.drawLine(box.bottomLeft(), box.topRight()); break;
    case ToolFigure::Square: p.drawRect(box); break;
    case ToolFigure::RoundedSquare: p.drawRoundedRect(box, 4, 4); break;
    case ToolFigure::Circle: p.drawEllipse(box); break;
    // Angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half. The box moves
    // down 4 px, from y 3–17 to 7–21, so the arch sits near the middle of the figure.
    case ToolFigure::HalfCircle: p.drawArc(box.adjusted(0, 4, 0, 4), 0, 180 * 16); break;
    case ToolFigure::Dots:
      // The dots are drawn filled with no outline, each with a radius of 1.6 px.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 30, 30));
      for (QPointF c : {QPointF(5, 14), QPointF(10, 8), QPointF(15, 12), QPointF(8, 16), QPointF(14, 5)})
        p.drawEllipse(c, 1.6, 1.6);
      break;
  }
  return pm;
}

QToolButton* figureButton(QWidget* parent, const char* name, const QString& hint, ToolFigure figure) {
  auto* b = named(new QToolButton(parent), name);
  b->setToolTip(hint);
  b->setIcon(QIcon(toolFigure(figure)));
  b->setIconSize(QSize(kFigure, kFigure));
  b->setFixedSize(kToolButton, kToolButton);
  return b;
}

QLabel* pictureInButton(QToolButton* button, const char* name, const QPixmap& picture) {
  auto* label = named(new QLabel(button), name);
  label->setPixmap(picture);
  // Without this the label would take presses over most of the button.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* l = new QHBoxLayout(button);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(label, 0, Qt::AlignCenter);
  button->setFixedSize(kToolButton, kToolButton);
  return label;
}

QToolButton* switchButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                          ui::OnOffPicture*& picture, const char* pictureName) {
  auto* b = named(new QToolButton(parent), name);
  b->setToolTip(hint);
  picture = named(new ui::OnOffPicture(b), pictureName);
  auto* l = new QHBoxLayout(b);
  l->setContentsMargins(6, 4, 8, 4);
  l->setSpacing(6);
  l->addWidget(picture, 0, Qt::AlignVCenter);
  // With no caption the picture is centred in a fixed 30 px square. With a caption, the caption's
  // stretch of 1 takes the spare width and only the height is held.
  if (text.isEmpty()) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setAlignment(picture, Qt::AlignCenter);
    b->setFixedSize(kToolButton, kToolButton);
  } else {
    auto* caption = new QLabel(text, b);
    caption->setObjectName(QString::fromLatin1(name) + "Text");
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(caption, 1, Qt::AlignVCenter);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setMinimumHeight(kToolButton);
  }
  return b;
}

QSlider* slider(QWidget* parent, const char* name, int min, int max, int value, const QString& hint) {
  auto* s = named(new QSlider(Qt::Horizontal, parent), name);
  // The range is set before the value, because QSlider starts at 0–99 and would clamp a value of
  // 150 set first down to 99.
  s->setRange(min, max);
  s->setValue(value);
  s->setToolTip(hint);
  return s;
}

}  // namespace lv::editor
