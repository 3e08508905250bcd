/*
 * Holds at most one effect object and drives it. `choose` creates the effect by name. The
 * index-based setters and getters look each parameter up in the effect's record and forward it by
 * name only when the kind matches. `apply` feeds the two pictures in as "Input" and "Target" and
 * then reads the output. Two caches keyed on `QImage::cacheKey` avoid repeated work: `prepared_`
 * keeps each slot's conversion to premultiplied ARGB32, and `scaled_` keeps the preview's reduced
 * input and target with their scale factor. `preview` rescales point parameters around its call to
 * `apply` and restores them afterwards, so stored values stay in full-picture pixels.
 */
#include "editor/effect_controller.h"

#include <vector>

namespace lv::editor {

using imaging::effects::ParamKind;
using imaging::effects::ParamRec;

bool EffectController::choose(const QString& name) {
  // Replaces any previous effect, so after a failed create the old effect is gone as well and none
  // is active.
  filter_ = imaging::effects::createEffect(name);
  return filter_ != nullptr;
}

void EffectController::clear() { filter_.reset(); }

const imaging::effects::EffectRec* EffectController::record() const {
  return filter_ ? &filter_->record() : nullptr;
}

const ParamRec* EffectController::param(int index, ParamKind kind) const {
  // The bounds check rejects negative and too-large indices. A kind mismatch also gives null, so
  // callers treat a wrong-kind index as absent.
  if (!filter_ || index < 0 || index >= int(filter_->record().params.size())) return nullptr;
  const ParamRec& p = filter_->record().params[std::size_t(index)];
  return p.kind == kind ? &p : nullptr;
}

void EffectController::setNumber(int index, double value) {
  // Forwards by the parameter's name. With no effect, or an index of another kind, the call does
  // nothing.
  if (const ParamRec* p = param(index, ParamKind::Number)) filter_->setNumber(p->name, value);
}
void EffectController::setPoint(int index, QPointF value) {
  if (const ParamRec* p = param(index, ParamKind::Point)) filter_->setPoint(p->name, value);
}
void EffectController::setColour(int index, const QColor& value) {
  if (const ParamRec* p = param(index, ParamKind::Colour)) filter_->setColour(p->name, value);
}
double EffectController::number(int index) const {
  const ParamRec* p = param(index, ParamKind::Number);
  // Absent parameters read as 0, a null point or an invalid colour in these getters.
  return p ? filter_->number(p->name) : 0;
}
QPointF EffectController::point(int index) const {
  const ParamRec* p = param(index, ParamKind::Point);
  return p ? filter_->point(p->name) : QPointF();
}
QColor EffectController::colour(int index) const {
  const ParamRec* p = param(index, ParamKind::Colour);
  return p ? filter_->colour(p->name) : QColor();
}

QImage EffectController::prepared(const QImage& picture, int slot) {
  // Slot 0 serves Input and slot 1 serves Target. Each slot remembers only the last picture it
  // saw.
  Prepared& p = prepared_[slot];
  // A null picture is passed through without touching the slot.
  if (picture.isNull()) return picture;
  // `cacheKey` differs for a new or modified picture, so a differing key means the conversion must
  // be redone.
  if (p.key != picture.cacheKey()) {
    p.key = picture.cacheKey();
    p.picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return p.picture;
}

QImage EffectController::apply(const QImage& input, const QImage& target) {
  if (!filter_) return {};
  filter_->setPicture("Input", prepared(input, 0));
  filter_->setPicture("Target", prepared(target, 1));
  // Counted only when an effect ran. Previews go through here too, so `applyCount` includes them.
  ++applies_;
  return filter_->output();
}

QImage EffectController::preview(const QImage& input, const QImage& target, QSize box) {
  if (!filter_) return {};
  // Runs at full size when the picture already fits. For example, 800x600 in a 1024x768 box is not
  // scaled. An empty box also runs at full size.
  if (input.isNull() || box.isEmpty() || (input.width() <= box.width() && input.height() <= box.height()))
    return apply(input, target);
  // Any change of either picture or of the box rebuilds both copies and the factor together.
  if (scaled_.inputKey != input.cacheKey() || scaled_.targetKey != target.cacheKey() || scaled_.box != box) {
    scaled_.inputKey = input.cacheKey();
    scaled_.targetKey = target.cacheKey();
    scaled_.box = box;
    scaled_.input = input.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
    // The factor comes from the widths. For example, 4000x3000 fitted into 800x800 becomes
    // 800x600, so the factor is 0.2.
    scaled_.factor = double(scaled_.input.width()) / input.width();
    // The target is fitted to the input by the effect itself; scaling it by
    // the same factor keeps that fit.
    scaled_.target = target.isNull() ? target
                                     : target.scaled((QSizeF(target.size()) * scaled_.factor).toSize().expandedTo({1, 1}),
                                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  // Points are in pixels of the full picture: scale them for the copy and
  // put them back afterwards.
  std::vector<std::pair<QString, QPointF>> points;
  // The full-size values are collected first so they can be put back after the reduced run.
  for (const ParamRec& p : filter_->record().params)
    if (p.kind == ParamKind::Point) points.emplace_back(p.name, filter_->point(p.name));
  // For example, with factor 0.2 a point at (2000,1500) becomes (400,300) on the copy.
  for (const auto& [name, at] : points) filter_->setPoint(name, at * scaled_.factor);
  QImage out = apply(scaled_.input, scaled_.target);
  // Restored after `apply`, so `point()` and later full-size runs see full-picture pixels again.
  for (const auto& [name, at] : points) filter_->setPoint(name, at);
  return out;
}

}  // namespace lv::editor
