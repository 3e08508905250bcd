// The editor's "Edit" panel: effect categories, effects, one control per
// parameter and grips on the picture for point parameters. Changes are
// coalesced (only the latest values are computed) and, while a control is
// dragged, shown on a copy that fits the window.
#include "editor/edit_tab.h"

#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"

#include <QColorDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace lv::editor {

using imaging::effects::ParamKind;
using imaging::effects::ParamRec;

namespace {

// Parameter sliders are integers from 0 to kSliderSteps, mapped in a straight line onto each
// parameter's range.
constexpr int kSliderSteps = 1000;

double sliderToValue(const ParamRec& p, int position) {
  // Example: with min 0, max 2 and position 250, the value is 0 + 2 × 250 / 1000 = 0.5.
  return p.min + (p.max - p.min) * position / kSliderSteps;
}
int valueToSlider(const ParamRec& p, double value) {
  // An empty or inverted range has no position to map to, so the slider sits at 0.
  if (p.max <= p.min) return 0;
  // Example: with min 0, max 2 and value 0.5, the position is lround(0.25 × 1000) = 250.
  return int(std::lround((value - p.min) / (p.max - p.min) * kSliderSteps));
}

// A small square on the picture that the user drags to set a point.
class PointGrip : public QWidget {
 public:
  static constexpr int kSize = 7;
  // The grip is a 7 × 7 child of Image1. It reports its centre through onMove while it is dragged,
  // and onDrag marks the start and the end of the drag.
  PointGrip(QWidget* parent, int index) : QWidget(parent) {
    setObjectName(QStringLiteral("EffectGrip%1").arg(index));
    setProperty("paramIndex", index);
    resize(kSize, kSize);
    setCursor(Qt::SizeAllCursor);
  }
  std::function<void(QPointF)> onMove;  // centre, in the parent's coordinates
  std::function<void(bool)> onDrag;     // true at press, false at release
  // The middle pixel of the square.
  QPointF centre() const { return QPointF(pos() + QPoint(kSize / 2, kSize / 2)); }
  // This is the inverse of centre(): the top-left corner is placed kSize/2 = 3 pixels up and to
  // the left of the given point.
  void moveCentreTo(QPointF at) { move(at.toPoint() - QPoint(kSize / 2, kSize / 2)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The grip remembers where inside itself it was pressed, so the same spot stays under the
    // cursor while it is dragged.
    grab_ = e->position();
    if (onDrag) onDrag(true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Taking away the grab offset gives the new top-left corner, which is then mapped into the
    // parent's coordinates.
    const QPointF topLeft = mapToParent(e->position() - grab_);
    move(topLeft.toPoint());
    if (onMove) onMove(centre());
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onDrag) onDrag(false);
  }

 private:
  QPointF grab_;
};

// Fades a list entry in after `delayMs`.
void fadeIn(QWidget* w, int delayMs) {
  // The opacity effect stays on the widget at full opacity after the fade. The animation group
  // belongs to the widget and deletes itself when it stops.
  auto* opacity = new QGraphicsOpacityEffect(w);
  opacity->setOpacity(0);
  w->setGraphicsEffect(opacity);
  auto* group = new QSequentialAnimationGroup(w);
  group->addPause(delayMs);
  auto* fade = new QPropertyAnimation(opacity, "opacity", group);
  fade->setDuration(500);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  group->addAnimation(fade);
  group->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

void TabEdit::FillEffectCategories() {
  ListBox1->clear();
  // Names are shown indented by two spaces, and the click handlers trim them off again before the
  // lookup.
  for (const QString& c : imaging::effects::categories()) ListBox1->addItem("  " + c);
}

void TabEdit::ListBox1Click() {
  QListWidgetItem* category = ListBox1->currentItem();
  if (!category) return;
  // This keeps the clearing of ListBox2 from firing its selection signals while the list is
  // rebuilt.
  QSignalBlocker quiet(ListBox2);
  ListBox2->clearSelection();
  ListBox2->clear();
  for (const QString& name : imaging::effects::effectNames(category->text().trimmed())) ListBox2->addItem("  " + name);
}

void TabEdit::ListBox2Click() {
  QListWidgetItem* chosen = ListBox2->currentItem();
  if (!chosen || !chosen->isSelected()) return;
  // The previous effect's grips, controls and object go.
  for (QWidget* grip : Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete grip;
  ListBox3->clear();
  // With the pending flag cleared, a timer left over from the previous effect finds nothing to do.
  effectPending_ = false;
  effectDragging_ = false;
  Image1->clearPreview();
  if (!effects_.choose(chosen->text().trimmed())) return;
  const auto& params = effects_.record()->params;
  for (int i = 0; i < int(params.size()); ++i) {
    const ParamRec& p = params[std::size_t(i)];
    // Picture parameters get no control and no grip.
    if (p.kind == ParamKind::Picture) continue;
    if (p.kind == ParamKind::Point) {
      auto* grip = new PointGrip(Image1, i);
      grip->moveCentreTo(Image1->toControl(p.defPoint));
      grip->onMove = [this, i](QPointF at) { EffectPointChange(i, Image1->toPicture(at)); };
      grip->onDrag = [this](bool down) { setEffectDragging(down); };
      grip->show();
      continue;
    }
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(0);
    auto* heading = new QHBoxLayout;
    auto* note = new QLabel(p.description, row);
    note->setEnabled(false);  // the secondary text, drawn softer
    auto* item = new QListWidgetItem(ListBox3);
    // Room for the scroll bar that a long list brings.
    const int itemWidth = ListBox3->viewport()->width() - ListBox3->verticalScrollBar()->sizeHint().width();
    if (p.kind == ParamKind::Number) {
      auto* title = new QLabel(QStringLiteral("%1(%2-%3)").arg(p.name).arg(p.min, 0, 'f', 2).arg(p.max, 0, 'f', 2), row);
      title->setObjectName(QStringLiteral("EffectLabel%1").arg(i));
      auto* slider = new QSlider(Qt::Horizontal, row);
      slider->setObjectName(QStringLiteral("EffectSlider%1").arg(i));
      slider->setProperty("paramIndex", i);
      slider->setRange(0, kSliderSteps);
      slider->setValue(valueToSlider(p, p.def));
      slider->setToolTip(p.description);
      connect(slider, &QSlider::valueChanged, this,
              [this, i, p](int position) { EffectTrackChange(i, sliderToValue(p, position)); });
      connect(slider, &QSlider::sliderPressed, this, [this] { setEffectDragging(true); });
      connect(slider, &QSlider::sliderReleased, this, [this] { setEffectDragging(false); });
      heading->addWidget(title);
      heading->addStretch(1);
      heading->addWidget(note);
      layout->addLayout(heading);
      layout->addWidget(slider);
      item->setSizeHint(QSize(itemWidth, 45));
    } else {
      auto* button = new QPushButton(p.name, row);
      button->setObjectName(QStringLiteral("EffectColour%1").arg(i));
      button->setProperty("paramIndex", i);
      auto paint = [button](const QColor& c) {
        QPixmap swatch(16, 16);
        swatch.fill(c);
        button->setIcon(QIcon(swatch));
      };
      paint(p.defColour);
      // The dialog opens on the colour the effect holds now. If it is cancelled, both the swatch
      // and the effect stay as they were.
      connect(button, &QPushButton::clicked, this, [this, i, paint] {
        QColorDialog chooser(effects_.colour(i), this);
        chooser.setOption(QColorDialog::ShowAlphaChannel);
        if (ui::dialogs().exec(chooser) != QDialog::Accepted) return;
        paint(chooser.selectedColor());
        EffectColorChange(i, chooser.selectedColor());
      });
      heading->addWidget(button);
      heading->addStretch(1);
      heading->addWidget(note);
      layout->addLayout(heading);
      item->setSizeHint(QSize(itemWidth, 64));
    }
    // Plain text makes names and descriptions show exactly as written, even if they contain
    // markup.
    for (QLabel* l : row->findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
    ListBox3->setItemWidget(item, row);
    // The delay grows by 100 ms per parameter index, and skipped picture and point parameters
    // still count toward that index.
    fadeIn(row, i * 100);
  }
  // The result with the defaults becomes a new state of the history.
  ApplyEffect();
  QString error;
  // History is only added when a source picture exists, which is the same condition under which
  // ApplyEffect draws anything.
  if (!Image2->isEmpty() && !AddUndoImage(state(), undoOwners_, Image1->image(), state().CURRENT_PATH, &error))
    ui::warn(this, error);
  ListBox3->doItemsLayout();
}

void TabEdit::ApplyEffect() {
  // The pending flag is cleared first, so a change made after this point schedules a fresh run.
  effectPending_ = false;
  if (!effects_.active() || Image2->isEmpty()) return;
  // Always from the picture as loaded: effects do not stack.
  if (effectDragging_) {
    // The preview is sized to the viewport in device pixels; for example, an 800 × 600 viewport at
    // a ratio of 2 gives 1600 × 1200.
    const QSize box = ScrollBox1->viewport()->size() * devicePixelRatioF();
    Image1->setPreview(effects_.preview(Image2->image(), Image3->image(), box));
    return;
  }
  Image1->setImage(effects_.apply(Image2->image(), Image3->image()));
  placePicture();
  // Only the full result marks the picture as needing a save; a preview does not.
  state().NEEDSAVE_FLG = true;
}

void TabEdit::scheduleEffect() {
  // Changes that come faster than they are computed collapse into one.
  if (effectPending_) return;
  effectPending_ = true;
  // A zero-delay timer runs once the current events are handled, so every change made before it
  // fires is computed in one ApplyEffect with the latest values.
  QTimer::singleShot(0, this, [this] {
    if (effectPending_) ApplyEffect();
  });
}

void TabEdit::settleEffect() {
  // If nothing is queued and no preview is on screen, the picture is already final. Otherwise
  // dragging is ended and the full result is computed now.
  if (!effectPending_ && !Image1->showsPreview()) return;
  effectDragging_ = false;
  ApplyEffect();
}

void TabEdit::setEffectDragging(bool dragging) {
  effectDragging_ = dragging;
  if (!dragging) scheduleEffect();  // the full picture once the control is let go
}

void TabEdit::EffectTrackChange(int index, double value) {
  effects_.setNumber(index, value);
  scheduleEffect();
}

void TabEdit::EffectColorChange(int index, const QColor& colour) {
  effects_.setColour(index, colour);
  scheduleEffect();
}

void TabEdit::EffectPointChange(int index, QPointF at) {
  effects_.setPoint(index, at);
  scheduleEffect();
}

}  // namespace lv::editor
