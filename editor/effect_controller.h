#pragma once
// The effect chosen on the editor's "Edit" panel: the effect object with its
// parameter values, applied to the picture as loaded (effects never stack),
// at full size or, while a control is being dragged, on a copy that fits the
// window.

#include "platform/imaging/effects/effect_registry.h"

#include <QImage>
#include <QPointF>

#include <memory>

namespace lv::editor {

class EffectController {
 public:
  // Makes `name` the active effect with its default parameters. A name the
  // library cannot create leaves no effect active and returns false.
  bool choose(const QString& name);
  void clear();
  bool active() const { return filter_ != nullptr; }
  // The active effect's description record (null when none is active).
  const imaging::effects::EffectRec* record() const;

  // Parameter `index` of the record, of the matching kind; others are ignored.
  void setNumber(int index, double value);
  void setPoint(int index, QPointF value);
  void setColour(int index, const QColor& value);
  double number(int index) const;
  QPointF point(int index) const;
  QColor colour(int index) const;

  // "Input" = `input`, "Target" = `target`; the effect's output. A null
  // picture when no effect is active.
  QImage apply(const QImage& input, const QImage& target);
  // The same on copies of both pictures scaled to fit `box` (never larger
  // than the pictures), with point parameters scaled alike. The scaled copies
  // are kept while the pictures and the box stay the same.
  QImage preview(const QImage& input, const QImage& target, QSize box);
  // Outputs computed so far, full and preview.
  int applyCount() const { return applies_; }

 private:
  const imaging::effects::ParamRec* param(int index, imaging::effects::ParamKind kind) const;

  // `picture` in the effects' working format, converted once per picture.
  QImage prepared(const QImage& picture, int slot);

  std::unique_ptr<imaging::effects::Effect> filter_;
  int applies_ = 0;
  struct Prepared {
    qint64 key = 0;
    QImage picture;
  } prepared_[2];
  struct Scaled {
    qint64 inputKey = 0, targetKey = 0;
    QSize box;
    QImage input, target;
    double factor = 1;
  } scaled_;
};

}  // namespace lv::editor
