/*
 * Maps each batch adjustment onto one registry effect and chains the ticked ones. value and
 * applies read the matching field of Adjustments, so the loop can treat all four alike.
 */
#include "batch/batch_adjust.h"

#include "platform/imaging/effects/effect_registry.h"

namespace lv::batch {

namespace effects = imaging::effects;

double Adjustments::value(Adjustment a) const {
  switch (a) {
    case Adjustment::Brightness: return brightness;
    case Adjustment::Contrast: return contrast;
    case Adjustment::Hue: return hue;
    case Adjustment::Blur: return blur;
  }
  return 0;
}

bool Adjustments::applies(Adjustment a) const {
  switch (a) {
    case Adjustment::Brightness: return applyBrightness;
    case Adjustment::Contrast: return applyContrast;
    case Adjustment::Hue: return applyHue;
    case Adjustment::Blur: return applyBlur;
  }
  return false;
}

// A null picture comes back unchanged. Brightness and contrast both use the "Contrast" effect with
// the unused parameter left neutral: contrast 1.5 runs with brightness 0.
QImage adjust(const QImage& picture, Adjustment which, double value) {
  if (picture.isNull()) return picture;
  std::unique_ptr<effects::Effect> e;
  switch (which) {
    case Adjustment::Brightness:
    case Adjustment::Contrast:
      e = effects::createEffect(QStringLiteral("Contrast"));
      e->setNumber(QStringLiteral("Brightness"), which == Adjustment::Brightness ? value : 0.0);
      e->setNumber(QStringLiteral("Contrast"), which == Adjustment::Contrast ? value : 1.0);
      break;
    case Adjustment::Hue:
      e = effects::createEffect(QStringLiteral("HueAdjust"));
      e->setNumber(QStringLiteral("Hue"), value);
      break;
    case Adjustment::Blur:
      e = effects::createEffect(QStringLiteral("BoxBlur"));
      e->setNumber(QStringLiteral("BlurAmount"), value);
      break;
  }
  if (!e) return picture;
  // The effect reads its source from "Input", and output() gives the rendered result.
  e->setPicture(QStringLiteral("Input"), picture);
  return e->output();
}

QImage ApplyBatchAdjustments(const QImage& picture, const Adjustments& a) {
  QImage out = picture;
  // Each ticked step feeds the next: with contrast and blur ticked, the blur works on the
  // contrasted picture.
  for (Adjustment which :
       {Adjustment::Brightness, Adjustment::Contrast, Adjustment::Hue, Adjustment::Blur})
    if (a.applies(which)) out = adjust(out, which, a.value(which));
  return out;
}

}  // namespace lv::batch
