// The operations behind the registry's names (internal to lv_effects).
#pragma once

#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/effects/pixel_kernels.h"

namespace lv::imaging::effects::ops {

// Shared helpers.
QImage input(const Effect& e);  // "Input", premultiplied, never null-sized when called
QImage target(const Effect& e, QSize size);  // "Target" fitted to size
// A length unit: one hundredth of the picture's shorter side (at least 0.01 px).
float unit(const QImage& img);
// Premultiplied float pixel of a colour parameter.
Px colourPx(const QColor& c);
QImage saturate(const QImage& img, float amount);
QImage swirlWarp(const QImage& img, QPointF centre, float strength, float aspect, float bands);
QImage rippleWarp(const QImage& img, QPointF centre, float amplitude, float frequency, float phase,
                  float aspect);
QImage waveWarp(const QImage& img, float amplitude, float frequency, float phase);
QImage pixelateBlocks(const QImage& img, int block);

#define LV_EFFECT_OPS(X)                                                                          \
  X(BoxBlur) X(DirectionalBlur) X(GaussianBlur) X(RadialBlur) X(ColorKeyAlpha) X(Invert)          \
  X(MaskToAlpha) X(Monochrome) X(Bloom) X(Contrast) X(Gloom) X(HueAdjust) X(NormalBlend)          \
  X(BandedSwirl) X(Bands) X(Magnify) X(Pinch) X(Ripple) X(SmoothMagnify) X(Swirl) X(Wave) X(Wrap) \
  X(Fill) X(FillRGB) X(AffineTransform) X(Crop) X(PerspectiveTransform) X(Emboss) X(GlowFilter)   \
  X(InnerGlowFilter) X(PaperSketch) X(PencilStroke) X(Pixelate) X(ReflectionFilter) X(Sepia)      \
  X(Sharpen) X(Toon) X(Tiler)                                                                      \
  X(BandedSwirlTransition) X(BlindTransition) X(BloodTransition) X(BlurTransition)                \
  X(BrightTransition) X(CircleTransition) X(CrumpleTransition) X(DissolveTransition)              \
  X(DropTransition) X(FadeTransition) X(LineTransition) X(MagnifyTransition)                      \
  X(PixelateTransition) X(RippleTransition) X(RotateCrumpleTransition) X(SaturateTransition)      \
  X(ShapeTransition) X(SlideTransition) X(SwipeTransition) X(SwirlTransition) X(WaterTransition)  \
  X(WaveTransition) X(WiggleTransition)

#define LV_DECLARE_OP(name) QImage name(const Effect& e);
LV_EFFECT_OPS(LV_DECLARE_OP)
#undef LV_DECLARE_OP

}  // namespace lv::imaging::effects::ops
