// The effect and transition registry: a closed table of named picture
// operations, each self-described by an ordered list of parameters.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace lv::imaging::effects {

enum class ParamKind { Number, Point, Colour, Picture };

// One parameter of an effect. Numbers use def/min/max; points use the *Point
// fields (pixels); colours use defColour; pictures have no range.
struct ParamRec {
  QString name;
  QString description;
  ParamKind kind = ParamKind::Number;
  double def = 0, min = 0, max = 0;
  QPointF defPoint, minPoint, maxPoint;
  QColor defColour;
};

// The description record of an effect: number, point and colour parameters in
// their fixed order, then the picture parameters ("Input" first).
struct EffectRec {
  QString name;
  QString description;
  QString category;
  std::vector<ParamRec> params;

  const ParamRec* param(const QString& paramName) const;
};

class Effect;
using EffectFn = QImage (*)(const Effect&);

// All categories, in the library's order (not sorted).
QStringList categories();
// Every effect name of one category, in the library's order; empty for an
// unknown category. Includes effects whose operation is not available yet.
QStringList effectNames(const QString& category);
// Every effect name of every category, in order.
QStringList allEffectNames();
// Only the names whose operation is implemented (what a list may offer).
QStringList availableEffectNames(const QString& category);
// True when the name is in the table and has a working operation.
bool isImplemented(const QString& name);
// The description record, or nullptr for a name not in the table.
const EffectRec* describe(const QString& name);
// A new effect object with default parameters; nullptr for an unknown name
// or one whose operation is not implemented.
std::unique_ptr<Effect> createEffect(const QString& name);

// Scales a picture to `size` (premultiplied ARGB32) the way every second
// picture input is fitted to "Input": an empty picture becomes transparent.
// The result may share data with `picture` (copy-on-write).
QImage fitPicture(const QImage& picture, QSize size);

class Effect {
 public:
  Effect(const EffectRec* rec, EffectFn fn);

  const EffectRec& record() const { return *rec_; }
  QString name() const { return rec_->name; }
  bool isTransition() const;

  // Setters return false when the name is not a parameter of that kind.
  // Numbers are clamped to the parameter's range, point coordinates too.
  bool setNumber(const QString& paramName, double value);
  bool setPoint(const QString& paramName, QPointF value);
  bool setColour(const QString& paramName, const QColor& value);
  bool setPicture(const QString& paramName, const QImage& value);

  double number(const QString& paramName) const;
  QPointF point(const QString& paramName) const;
  QColor colour(const QString& paramName) const;
  // The picture as set, converted to premultiplied ARGB32 (null when unset).
  QImage picture(const QString& paramName) const;

  // The picture "output": the operation applied to the current parameters.
  // Size is "Input"'s size (a cropped rectangle for "Crop").
  QImage output() const;

 private:
  const EffectRec* rec_;
  EffectFn fn_;
  std::map<QString, double> numbers_;
  std::map<QString, QPointF> points_;
  std::map<QString, QColor> colours_;
  std::map<QString, QImage> pictures_;
};

}  // namespace lv::imaging::effects
