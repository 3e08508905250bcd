#pragma once
// The four adjustments of the batch list (brightness, contrast, hue, blur),
// each done by the effect registry's operation of that name.

#include <QImage>

namespace lv::batch {

enum class Adjustment { Brightness, Contrast, Hue, Blur };

// Slider values and "Apply" boxes; the values start neutral.
struct Adjustments {
  double brightness = 0, contrast = 1, hue = 0, blur = 1;
  bool applyBrightness = false, applyContrast = false, applyHue = false, applyBlur = false;

  double value(Adjustment a) const;
  bool applies(Adjustment a) const;
  bool any() const { return applyBrightness || applyContrast || applyHue || applyBlur; }
};

// One adjustment of `picture` at `value`. Brightness and contrast share the
// "Contrast" operation: each leaves the other neutral (0, 1).
QImage adjust(const QImage& picture, Adjustment which, double value);

// Every adjustment whose box is ticked, in the order brightness, contrast,
// hue, blur, each on the result of the one before. No box: `picture` itself.
QImage ApplyBatchAdjustments(const QImage& picture, const Adjustments& a);

}  // namespace lv::batch
