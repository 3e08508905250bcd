/*
 * Holds a fixed table of named effects, each with a category, its parameters' kinds, ranges and
 * defaults, and the function that computes it; the table is built on first use. Lookup helpers
 * list categories and names and describe an effect. createEffect makes an Effect that stores a
 * value per parameter, starting from the defaults; its setters clamp or replace bad values, and
 * output runs the effect's function on them after handling a missing Input and the two ends of a
 * transition's Progress.
 */
#include "platform/imaging/effects/effect_registry.h"

#include "platform/imaging/effects/effects_ops.h"

#include <algorithm>
#include <cmath>

namespace lv::imaging::effects {

namespace {

// Number parameters carry a closed range and a default; Effect::setNumber clamps into that range,
// e.g. BoxBlur's BlurAmount set to 50 is stored as 10.
ParamRec num(const char* name, const char* desc, double min, double max, double def) {
  ParamRec p;
  p.name = QString::fromLatin1(name);
  p.description = QString::fromLatin1(desc);
  p.kind = ParamKind::Number;
  p.min = min;
  p.max = max;
  p.def = def;
  return p;
}
// Point ranges default to 0 to 65535 on each axis, so a negative coordinate is clamped to 0 unless
// a signed range is passed, as SlideTransition's Direction does with -1 to 1.
ParamRec pt(const char* name, const char* desc, QPointF def, QPointF min = {0, 0},
            QPointF max = {65535, 65535}) {
  ParamRec p;
  p.name = QString::fromLatin1(name);
  p.description = QString::fromLatin1(desc);
  p.kind = ParamKind::Point;
  p.defPoint = def;
  p.minPoint = min;
  p.maxPoint = max;
  return p;
}
ParamRec col(const char* name, const char* desc, QColor def) {
  ParamRec p;
  p.name = QString::fromLatin1(name);
  p.description = QString::fromLatin1(desc);
  p.kind = ParamKind::Colour;
  p.defColour = def;
  return p;
}
// Picture parameters have no default value; the Effect constructor starts them as null images.
ParamRec pic(const char* name, const char* desc) {
  ParamRec p;
  p.name = QString::fromLatin1(name);
  p.description = QString::fromLatin1(desc);
  p.kind = ParamKind::Picture;
  return p;
}

// Pairs the description callers see with the function output calls; the lookups below treat an
// entry without a function as listed but not implemented.
struct Entry {
  EffectRec rec;
  EffectFn fn;
};

// These shared builders keep the names identical across effects; output looks up "Input", "Target"
// and "Progress" by exactly these names.
ParamRec input() { return pic("Input", "The picture the effect works on"); }
ParamRec targetPic() { return pic("Target", "The second picture"); }
// Progress runs from 0 to 100; output returns early at either end without calling the effect's
// function.
ParamRec progress() { return num("Progress", "Percent of the way from Input to Target", 0, 100, 30); }
// The default centre (150,150) is in pixels, so on a picture smaller than that it starts outside
// the picture.
ParamRec centre() { return pt("Center", "Centre of the effect, in pixels", {150, 150}); }
ParamRec aspect() { return num("AspectRatio", "Horizontal stretch of the affected area", 0.5, 2, 1.5); }
ParamRec seed() { return num("RandomSeed", "Seed of the random pattern", 0, 1000, 0); }
ParamRec fuzzy() { return num("Fuzzy", "Softness of the edge", 0, 1, 0.1); }

// Entries keep the order of these calls, which is the order categories and the name lists return.
void add(std::vector<Entry>& t, const char* category, const char* name, const char* desc,
         std::vector<ParamRec> params, EffectFn fn) {
  Entry e;
  e.rec.category = QString::fromLatin1(category);
  e.rec.name = QString::fromLatin1(name);
  e.rec.description = QString::fromLatin1(desc);
  e.rec.params = std::move(params);
  e.fn = fn;
  t.push_back(std::move(e));
}

// Transitions: their own numbers, then Progress, then Input and Target.
void addTransition(std::vector<Entry>& t, const char* name, const char* desc,
                   std::vector<ParamRec> own, EffectFn fn, bool extraBack = false) {
  // The list built here is Progress, then the effect's own parameters, then Input and Target, and
  // Back last when extraBack is set; SwipeTransition is the only caller that sets it.
  std::vector<ParamRec> params;
  params.push_back(progress());
  for (auto& p : own) params.push_back(p);
  params.push_back(input());
  params.push_back(targetPic());
  if (extraBack) params.push_back(pic("Back", "The back of the turned page"));
  add(t, "Transition", name, desc, std::move(params), fn);
}

std::vector<Entry> buildTable() {
  using namespace ops;
  std::vector<Entry> t;
  const QColor white(255, 255, 255), black(0, 0, 0);
  // Blur
  add(t, "Blur", "BoxBlur", "Averages each pixel with a square around it",
      {num("BlurAmount", "Radius, in hundredths of the shorter side", 0.01, 10, 1), input()}, BoxBlur);
  add(t, "Blur", "DirectionalBlur", "Smears the picture along one direction",
      {num("Angle", "Direction in degrees", 0, 360, 0),
       num("BlurAmount", "Length, in hundredths of the shorter side", 0, 10, 1), input()},
      DirectionalBlur);
  add(t, "Blur", "GaussianBlur", "Soft blur with a Gaussian falloff",
      {num("BlurAmount", "Strength, in hundredths of the shorter side", 0.01, 10, 1), input()},
      GaussianBlur);
  add(t, "Blur", "RadialBlur", "Zoom blur toward a centre point",
      {centre(), num("BlurAmount", "Fraction of the distance to the centre", 0, 1, 0.1), input()},
      RadialBlur);
  // Color
  add(t, "Color", "ColorKeyAlpha", "Makes pixels close to a key colour transparent",
      {col("ColorKey", "The colour that becomes transparent", QColor(0, 255, 0)),
       num("Tolerance", "How far a colour may be from the key", 0, 1, 0.3), input()},
      ColorKeyAlpha);
  add(t, "Color", "Invert", "Negative of the picture", {input()}, Invert);
  add(t, "Color", "MaskToAlpha", "Turns brightness into opacity", {input()}, MaskToAlpha);
  add(t, "Color", "Monochrome", "One colour, brightness kept",
      {col("Color", "The tint of the result", white), input()}, Monochrome);
  // Color Adjust
  add(t, "Color Adjust", "Bloom", "Bright areas glow and spread",
      {num("Threshold", "Brightness where the glow starts", 0, 1, 0.3),
       num("BloomIntensity", "Strength of the glow", 0, 4, 1),
       num("BaseIntensity", "Strength of the picture", 0, 4, 1),
       num("BloomSaturation", "Colour of the glow", 0, 4, 1),
       num("BaseSaturation", "Colour of the picture", 0, 4, 1), input()},
      Bloom);
  add(t, "Color Adjust", "Contrast", "Brightness and contrast",
      {num("Brightness", "Added brightness", -1, 1, 0), num("Contrast", "Contrast factor", 0, 2, 1.5),
       input()},
      Contrast);
  add(t, "Color Adjust", "Gloom", "Dark areas spread and deepen",
      {num("Threshold", "Darkness where the gloom starts", 0, 1, 0.3),
       num("GloomIntensity", "Strength of the gloom", 0, 4, 1),
       num("BaseIntensity", "Strength of the picture", 0, 4, 1),
       num("GloomSaturation", "Colour of the gloom", 0, 4, 1),
       num("BaseSaturation", "Colour of the picture", 0, 4, 1), input()},
      Gloom);
  // The range -1 to 1 stands for -180 to 180 degrees, so 0.5 is a quarter turn.
  add(t, "Color Adjust", "HueAdjust", "Rotates every hue",
      {num("Hue", "Rotation, -1 to 1 is -180 to 180 degrees", -1, 1, 0), input()}, HueAdjust);
  // Composite
  add(t, "Composite", "NormalBlend", "Target drawn over Input", {input(), targetPic()}, NormalBlend);
  // Distortion
  add(t, "Distortion", "BandedSwirl", "Swirl that turns in alternating bands",
      {centre(), num("SpiralStrength", "Turning strength", -70, 70, 10), aspect(),
       num("Bands", "Number of bands", 0, 20, 10), input()},
      BandedSwirl);
  add(t, "Distortion", "Bands", "Light and dark stripes",
      {num("BandDensity", "Number of stripes", 1, 100, 65),
       num("BandIntensity", "Darkness of the stripes", 0, 1, 0.5), input()},
      Bands);
  add(t, "Distortion", "Magnify", "A magnifying lens",
      {centre(), num("Radius", "Lens radius, fraction of the shorter side", 0, 1, 0.2),
       num("Magnification", "Zoom factor", 1, 5, 2), aspect(), input()},
      Magnify);
  add(t, "Distortion", "Pinch", "Pulls the picture toward a point",
      {centre(), num("Radius", "Radius, fraction of the shorter side", 0, 1, 0.35),
       num("Strength", "Pull strength", 0, 2, 1), aspect(), input()},
      Pinch);
  add(t, "Distortion", "Ripple", "Circular waves around a point",
      {centre(), num("Amplitude", "Wave height", 0, 1, 0.1), num("Frequency", "Wave count", 0, 100, 70),
       num("Phase", "Wave phase in radians", -10, 10, 0), aspect(), input()},
      Ripple);
  // InnerRadius and OuterRadius are clamped separately, so setting one does not move the other.
  add(t, "Distortion", "SmoothMagnify", "A magnifying lens with a soft rim",
      {centre(), num("InnerRadius", "Full zoom radius, fraction of the shorter side", 0, 1, 0.2),
       num("OuterRadius", "Rim radius, fraction of the shorter side", 0, 1, 0.4),
       num("Magnification", "Zoom factor", 1, 5, 2), aspect(), input()},
      SmoothMagnify);
  add(t, "Distortion", "Swirl", "Twists the picture around a point",
      {centre(), num("SpiralStrength", "Turning strength", -70, 70, 10), aspect(), input()}, Swirl);
  add(t, "Distortion", "Wave", "Horizontal waves",
      {num("Amplitude", "Wave height", 0, 1, 0.1), num("Frequency", "Wave count", 0, 100, 20),
       num("Phase", "Wave phase in radians", -10, 10, 0), input()},
      Wave);
  add(t, "Distortion", "Wrap", "Wraps the picture around a cylinder",
      {num("Amount", "Curvature", 0, 1, 0.5), input()}, Wrap);
  // Generator
  add(t, "Generator", "Fill", "A picture of one colour", {col("Color", "Fill colour", white), input()},
      Fill);
  // Both generators still list Input: output returns a null image without an Input, so a generator
  // needs one.
  add(t, "Generator", "FillRGB", "A picture of one colour from its components",
      {num("Red", "Red", 0, 1, 1), num("Green", "Green", 0, 1, 1), num("Blue", "Blue", 0, 1, 1),
       num("Alpha", "Opacity", 0, 1, 1), input()},
      FillRGB);
  // Geometry
  add(t, "Geometry", "AffineTransform", "Rotates and scales about a point",
      {centre(), num("Rotation", "Angle in degrees", -360, 360, 0),
       num("ScaleX", "Horizontal scale", 0.05, 20, 1), num("ScaleY", "Vertical scale", 0.05, 20, 1),
       input()},
      AffineTransform);
  // Both corners are in pixels, each clamped to the default point range of 0 to 65535.
  add(t, "Geometry", "Crop", "Keeps a rectangle of the picture",
      {pt("LeftTop", "One corner of the rectangle", {0, 0}),
       pt("RightBottom", "The opposite corner", {150, 150}), input()},
      Crop);
  add(t, "Geometry", "PerspectiveTransform", "Draws the picture into a four-cornered shape",
      {pt("TopLeft", "Where the top-left corner goes", {0, 0}),
       pt("TopRight", "Where the top-right corner goes", {150, 0}),
       pt("BottomRight", "Where the bottom-right corner goes", {150, 150}),
       pt("BottomLeft", "Where the bottom-left corner goes", {0, 150}), input()},
      PerspectiveTransform);
  // Style
  add(t, "Style", "Emboss", "Raised relief in grey",
      {num("Amount", "Depth of the relief", 0, 1, 0.5), num("Width", "Width of the relief", 0, 10, 3),
       input()},
      Emboss);
  add(t, "Style", "GlowFilter", "A coloured glow spreading from the picture",
      {num("BlurAmount", "Spread of the glow", 0.01, 10, 0.7), col("Color", "Glow colour", white),
       input()},
      GlowFilter);
  add(t, "Style", "InnerGlowFilter", "A coloured glow inside the picture's edges",
      {num("BlurAmount", "Spread of the glow", 0.01, 10, 0.7), col("Color", "Glow colour", white),
       input()},
      InnerGlowFilter);
  add(t, "Style", "PaperSketch", "Pencil outlines on paper",
      {num("BrushSize", "Line width", 1, 10, 3), input()}, PaperSketch);
  add(t, "Style", "PencilStroke", "Hatched pencil shading",
      {num("BrushSize", "Stroke spacing", 1, 10, 3), input()}, PencilStroke);
  add(t, "Style", "Pixelate", "Large square blocks",
      {num("BlockCount", "Number of blocks across", 1, 1000, 25), input()}, Pixelate);
  add(t, "Style", "ReflectionFilter", "The picture above its fading mirror image",
      {num("Length", "Height of the reflection", 0, 1, 0.5),
       num("Opacity", "Opacity of the reflection", 0, 1, 0.5), input()},
      ReflectionFilter);
  add(t, "Style", "Sepia", "Old brown photograph", {num("Amount", "Strength", 0, 1, 0.5), input()},
      Sepia);
  add(t, "Style", "Sharpen", "Crisper edges",
      {num("Amount", "Strength", 0, 4, 1), num("Radius", "Size of the edges", 0.01, 10, 1), input()},
      Sharpen);
  // Levels runs from 3 to 15, so setNumber("Levels", 2) stores 3.
  add(t, "Style", "Toon", "Flat colours with dark outlines",
      {num("Levels", "Number of tones per channel", 3, 15, 5), input()}, Toon);
  // Tiles
  add(t, "Tiles", "Tiler", "Repeats the picture in a grid",
      {num("HorizontalTileCount", "Tiles across", 1, 100, 4),
       num("VerticalTileCount", "Tiles down", 1, 100, 4),
       num("HorizontalOffset", "Horizontal shift, fraction of a tile", 0, 1, 0),
       num("VerticalOffset", "Vertical shift, fraction of a tile", 0, 1, 0), input()},
      Tiler);
  // Transition
  addTransition(t, "BandedSwirlTransition", "Banded swirl out of one picture into the other",
                {centre(), num("TwistAmount", "Turning strength", -50, 50, 10),
                 num("Frequency", "Number of bands", 0, 20, 8)},
                BandedSwirlTransition);
  // NumberOfBlinds below 2 is stored as 2.
  addTransition(t, "BlindTransition", "Window blinds close on the second picture",
                {num("NumberOfBlinds", "Number of blinds", 2, 15, 5)}, BlindTransition);
  addTransition(t, "BloodTransition", "The second picture runs down like drips", {seed()},
                BloodTransition);
  addTransition(t, "BlurTransition", "Blurs out, then sharpens into the second picture",
                {num("BlurAmount", "Strongest blur, in hundredths of the shorter side", 0, 10, 3)},
                BlurTransition);
  // BrightTransition and FadeTransition have no parameters of their own: only Progress and the two
  // pictures.
  addTransition(t, "BrightTransition", "Fades through white", {}, BrightTransition);
  addTransition(t, "CircleTransition", "A growing circle shows the second picture",
                {centre(), fuzzy()}, CircleTransition);
  addTransition(t, "CrumpleTransition", "Crumples one picture and smooths out the other",
                {seed(), num("Amount", "Crumple strength", 0, 1, 0.5)}, CrumpleTransition);
  addTransition(t, "DissolveTransition", "Random pixels change", {seed()}, DissolveTransition);
  addTransition(t, "DropTransition", "Growing drops show the second picture",
                {seed(), num("DropCount", "Drops across", 1, 50, 8)}, DropTransition);
  addTransition(t, "FadeTransition", "Cross-fade", {}, FadeTransition);
  addTransition(t, "LineTransition", "A soft line sweeps across",
                {num("Angle", "Direction in degrees", 0, 360, 0), fuzzy()}, LineTransition);
  addTransition(t, "MagnifyTransition", "Zooms into one picture and out of the other",
                {centre(), num("Magnification", "Strongest zoom", 1, 10, 4)}, MagnifyTransition);
  addTransition(t, "PixelateTransition", "Blocks grow, then shrink into the second picture",
                {num("BlockCount", "Fewest blocks across", 1, 100, 8)}, PixelateTransition);
  addTransition(t, "RippleTransition", "Ripples carry one picture into the other",
                {centre(), num("Frequency", "Wave count", 0, 100, 40),
                 num("Amplitude", "Wave height", 0, 1, 0.3)},
                RippleTransition);
  addTransition(t, "RotateCrumpleTransition", "Crumples and turns one picture into the other",
                {seed(), num("Amount", "Crumple strength", 0, 1, 0.5)}, RotateCrumpleTransition);
  addTransition(t, "SaturateTransition", "Colours flare up during the change", {},
                SaturateTransition);
  addTransition(t, "ShapeTransition", "A growing star shows the second picture",
                {centre(), num("Points", "Points of the star", 3, 12, 5), fuzzy()}, ShapeTransition);
  addTransition(t, "SlideTransition", "The second picture pushes the first out",
                {pt("Direction", "Direction of movement", {1, 0}, {-1, -1}, {1, 1})}, SlideTransition);
  // The extraBack flag makes this the only transition whose list ends with a third picture, Back,
  // after Target.
  addTransition(t, "SwipeTransition", "The first picture is peeled away like a page",
                {pt("MousePoint", "Direction the page is pulled", {5, 5}),
                 pt("CornerPoint", "The corner that is lifted", {0, 0}),
                 num("Deep", "Shading of the turned page", 0, 100, 50)},
                SwipeTransition, true);
  addTransition(t, "SwirlTransition", "Swirls out of one picture into the other",
                {centre(), num("TwistAmount", "Turning strength", -50, 50, 10)}, SwirlTransition);
  addTransition(t, "WaterTransition", "Wavy water surface between the pictures",
                {num("Amplitude", "Wave height", 0, 1, 0.3), num("Frequency", "Wave count", 1, 50, 12)},
                WaterTransition);
  addTransition(t, "WaveTransition", "Horizontal waves carry one picture into the other",
                {num("Amplitude", "Wave height", 0, 1, 0.3), num("Frequency", "Wave count", 1, 50, 10)},
                WaveTransition);
  addTransition(t, "WiggleTransition", "The pictures wiggle while they change",
                {num("Amplitude", "Wiggle size", 0, 1, 0.3), num("Frequency", "Wiggles", 1, 50, 6)},
                WiggleTransition);
  return t;
}

const std::vector<Entry>& table() {
  // A function-local static, built once even when threads race to the first call; it is never
  // changed afterwards, so the Entry and EffectRec addresses handed out stay valid for the whole
  // run.
  static const std::vector<Entry> t = buildTable();
  return t;
}

const Entry* find(const QString& name) {
  // Linear search by exact, case-sensitive name; nullptr for an unknown name.
  for (const auto& e : table())
    if (e.rec.name == name) return &e;
  return nullptr;
}

}  // namespace

// Returns a pointer into params, valid as long as this EffectRec, which for table entries is the
// whole run.
const ParamRec* EffectRec::param(const QString& paramName) const {
  for (const auto& p : params)
    if (p.name == paramName) return &p;
  return nullptr;
}

QStringList categories() {
  QStringList out;
  // Keeps the order of first appearance and drops repeats: Blur, Color, Color Adjust and so on.
  for (const auto& e : table())
    if (!out.contains(e.rec.category)) out << e.rec.category;
  return out;
}

QStringList effectNames(const QString& category) {
  // The category must match exactly: "Color" does not match "Color Adjust".
  QStringList out;
  for (const auto& e : table())
    if (e.rec.category == category) out << e.rec.name;
  return out;
}

QStringList allEffectNames() {
  QStringList out;
  // Includes entries without a function, unlike availableEffectNames.
  for (const auto& e : table()) out << e.rec.name;
  return out;
}

// Like effectNames, but leaves out entries without a function, so it lists only what createEffect
// can make.
QStringList availableEffectNames(const QString& category) {
  QStringList out;
  for (const auto& e : table())
    if (e.rec.category == category && e.fn) out << e.rec.name;
  return out;
}

bool isImplemented(const QString& name) {
  const Entry* e = find(name);
  // False both for unknown names and for listed entries without a function.
  return e && e->fn;
}

const EffectRec* describe(const QString& name) {
  // Describes an effect even when it has no function, so unimplemented effects can still be shown.
  const Entry* e = find(name);
  return e ? &e->rec : nullptr;
}

// Unknown and unimplemented names both give nullptr; the Effect points into the static table, so
// its description outlives it.
std::unique_ptr<Effect> createEffect(const QString& name) {
  const Entry* e = find(name);
  if (!e || !e->fn) return nullptr;
  return std::make_unique<Effect>(&e->rec, e->fn);
}

QImage fitPicture(const QImage& picture, QSize size) {
  // An empty size gives a null image; a null or empty picture gives a transparent one of the size,
  // so a transition with no Target ends on a transparent picture.
  if (size.isEmpty()) return QImage();
  if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    return out;
  }
  // At the same size it is only converted, with no resampling; otherwise it is scaled smoothly to
  // exactly the size, stretching when the aspect ratios differ, e.g. 200x100 into 100x100 halves
  // only the width.
  if (picture.size() == size) return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return toPremultiplied(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Effect::Effect(const EffectRec* rec, EffectFn fn) : rec_(rec), fn_(fn) {
  // Each declared parameter gets a stored value up front, so the getters find every declared name
  // and only undeclared names reach their fallbacks.
  for (const auto& p : rec_->params) {
    switch (p.kind) {
      case ParamKind::Number: numbers_[p.name] = p.def; break;
      case ParamKind::Point: points_[p.name] = p.defPoint; break;
      case ParamKind::Colour: colours_[p.name] = p.defColour; break;
      case ParamKind::Picture: pictures_[p.name] = QImage(); break;
    }
  }
}

// Decided by the category text; in this table only entries added through addTransition carry it.
bool Effect::isTransition() const { return rec_->category == QLatin1String("Transition"); }

bool Effect::setNumber(const QString& paramName, double value) {
  const ParamRec* p = rec_->param(paramName);
  if (!p || p->kind != ParamKind::Number) return false;
  // NaN is replaced by the default because it would pass through std::clamp unchanged; infinities
  // clamp to the ends, e.g. Contrast set to infinity stores 2.
  if (std::isnan(value)) value = p->def;
  numbers_[paramName] = std::clamp(value, p->min, p->max);
  return true;
}

bool Effect::setPoint(const QString& paramName, QPointF value) {
  const ParamRec* p = rec_->param(paramName);
  if (!p || p->kind != ParamKind::Point) return false;
  // Each axis is handled alone: (NaN, 500) becomes (default x, 500) before both are clamped.
  const double x = std::isnan(value.x()) ? p->defPoint.x() : value.x();
  const double y = std::isnan(value.y()) ? p->defPoint.y() : value.y();
  points_[paramName] = QPointF(std::clamp(x, p->minPoint.x(), p->maxPoint.x()),
                               std::clamp(y, p->minPoint.y(), p->maxPoint.y()));
  return true;
}

bool Effect::setColour(const QString& paramName, const QColor& value) {
  const ParamRec* p = rec_->param(paramName);
  if (!p || p->kind != ParamKind::Colour) return false;
  // An invalid QColor, such as a default-constructed one, is replaced by the default; a valid
  // colour is stored as given, alpha included.
  colours_[paramName] = value.isValid() ? value : p->defColour;
  return true;
}

bool Effect::setPicture(const QString& paramName, const QImage& value) {
  const ParamRec* p = rec_->param(paramName);
  if (!p || p->kind != ParamKind::Picture) return false;
  // Passed through the same toPremultiplied step fitPicture uses on scaled pictures before it is
  // stored.
  pictures_[paramName] = toPremultiplied(value);
  return true;
}

double Effect::number(const QString& paramName) const {
  const auto it = numbers_.find(paramName);
  // An undeclared name gives 0 here, and the getters below give a null point, an invalid colour or
  // a null image, instead of failing.
  return it == numbers_.end() ? 0.0 : it->second;
}
QPointF Effect::point(const QString& paramName) const {
  const auto it = points_.find(paramName);
  return it == points_.end() ? QPointF() : it->second;
}
QColor Effect::colour(const QString& paramName) const {
  const auto it = colours_.find(paramName);
  return it == colours_.end() ? QColor() : it->second;
}
QImage Effect::picture(const QString& paramName) const {
  const auto it = pictures_.find(paramName);
  return it == pictures_.end() ? QImage() : it->second;
}

QImage Effect::output() const {
  const QImage in = picture(QStringLiteral("Input"));
  // Without a usable Input there is no output for any effect, generators included.
  if (in.isNull() || in.width() == 0 || in.height() == 0) return QImage();
  if (isTransition()) {
    const double p = number(QStringLiteral("Progress"));
    // At the ends the function is skipped: 0 returns Input as stored and 100 returns Target fitted
    // to Input's size, e.g. a 600x400 Target with a 300x200 Input comes out scaled to 300x200.
    if (p <= 0.0) return in;
    if (p >= 100.0) return fitPicture(picture(QStringLiteral("Target")), in.size());
  }
  // Between the ends, and for every effect that is not a transition, the effect's function
  // computes the picture from the values stored in this Effect.
  return fn_(*this);
}

}  // namespace lv::imaging::effects
