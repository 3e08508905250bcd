// The registry's inventory and parameter records: these names are stored in
// slide-show tables, so they must stay exactly as they are.
#include "platform/imaging/effects/effect_registry.h"

#include <gtest/gtest.h>

#include <set>

namespace lv::imaging::effects {
namespace {

// One expected category with its effect names, kept in the order the registry must report them.
struct CategoryRow {
  const char* category;
  std::vector<const char*> names;
};

// The table is built once on first call and shared by the tests below. Both the row order and the
// name order within each row are checked exactly, so reordering an entry here changes what the
// registry must return.
const std::vector<CategoryRow>& expectedInventory() {
  static const std::vector<CategoryRow> rows = {
      {"Blur", {"BoxBlur", "DirectionalBlur", "GaussianBlur", "RadialBlur"}},
      {"Color", {"ColorKeyAlpha", "Invert", "MaskToAlpha", "Monochrome"}},
      {"Color Adjust", {"Bloom", "Contrast", "Gloom", "HueAdjust"}},
      {"Composite", {"NormalBlend"}},
      {"Distortion",
       {"BandedSwirl", "Bands", "Magnify", "Pinch", "Ripple", "SmoothMagnify", "Swirl", "Wave", "Wrap"}},
      {"Generator", {"Fill", "FillRGB"}},
      {"Geometry", {"AffineTransform", "Crop", "PerspectiveTransform"}},
      {"Style",
       {"Emboss", "GlowFilter", "InnerGlowFilter", "PaperSketch", "PencilStroke", "Pixelate",
        "ReflectionFilter", "Sepia", "Sharpen", "Toon"}},
      {"Tiles", {"Tiler"}},
      {"Transition",
       {"BandedSwirlTransition", "BlindTransition", "BloodTransition", "BlurTransition",
        "BrightTransition", "CircleTransition", "CrumpleTransition", "DissolveTransition",
        "DropTransition", "FadeTransition", "LineTransition", "MagnifyTransition",
        "PixelateTransition", "RippleTransition", "RotateCrumpleTransition", "SaturateTransition",
        "ShapeTransition", "SlideTransition", "SwipeTransition", "SwirlTransition",
        "WaterTransition", "WaveTransition", "WiggleTransition"}},
  };
  return rows;
}

// categories() must match the table's category column exactly, including order, not merely as a
// set.
TEST(EffectRegistry, CategoriesAreExactlyTheLibrarysInOrder) {
  QStringList expected;
  for (const auto& row : expectedInventory()) expected << QString::fromLatin1(row.category);
  EXPECT_EQ(categories(), expected);
}

// Each category is checked in two directions: effectNames lists exactly the table's names in
// order, and describe on each name leads back to the same category with a non-empty description.
TEST(EffectRegistry, EachCategoryListsExactlyItsEffectsInOrder) {
  for (const auto& row : expectedInventory()) {
    QStringList expected;
    for (const char* n : row.names) expected << QString::fromLatin1(n);
    EXPECT_EQ(effectNames(QString::fromLatin1(row.category)), expected) << row.category;
    for (const char* n : row.names) {
      // ASSERT stops this test at the first missing record, because the lines after it dereference
      // rec.
      const EffectRec* rec = describe(QString::fromLatin1(n));
      ASSERT_NE(rec, nullptr) << n;
      EXPECT_EQ(rec->category, QString::fromLatin1(row.category)) << n;
      EXPECT_FALSE(rec->description.isEmpty()) << n;
    }
  }
}

// 61 is the sum of the table's row sizes: 4+4+4+1+9+2+3+10+1+23. Building a set catches a name
// listed in two categories, since the set would then hold fewer than 61.
TEST(EffectRegistry, SixtyOneUniqueNamesTwentyThreeTransitions) {
  const QStringList all = allEffectNames();
  EXPECT_EQ(all.size(), 61);
  EXPECT_EQ(std::set<QString>(all.begin(), all.end()).size(), 61u);
  EXPECT_EQ(effectNames("Transition").size(), 23);
}

TEST(EffectRegistry, UnknownNamesGiveNothing) {
  // Lookup must be exact. A case change, a leading or trailing space, the empty string, or "Input"
  // (a parameter name, not an effect) all have to miss.
  for (const char* bad : {"Nope", "", "gaussianblur", " GaussianBlur", "GaussianBlur ", "Input"}) {
    EXPECT_EQ(describe(QString::fromLatin1(bad)), nullptr) << bad;
    EXPECT_EQ(createEffect(QString::fromLatin1(bad)), nullptr) << bad;
    EXPECT_FALSE(isImplemented(QString::fromLatin1(bad))) << bad;
  }
  // A near-miss category name yields an empty list rather than a prefix or fuzzy match.
  EXPECT_TRUE(effectNames("Blurs").isEmpty());
}

TEST(EffectRegistry, AvailableListsFollowImplementationAndOrder) {
  for (const QString& cat : categories()) {
    const QStringList all = effectNames(cat), avail = availableEffectNames(cat);
    QStringList expected;
    // The expected available list is the full list filtered by isImplemented, so order is kept and
    // nothing else is dropped.
    for (const QString& n : all)
      if (isImplemented(n)) expected << n;
    EXPECT_EQ(avail, expected) << cat.toStdString();
    // createEffect succeeds exactly when isImplemented says so, for every listed name.
    for (const QString& n : all) EXPECT_EQ(createEffect(n) != nullptr, isImplemented(n)) << n.toStdString();
  }
}

// One expected number parameter: its range and default, compared with EXPECT_DOUBLE_EQ so that
// values like 0.01 and 0.7 compare without rounding trouble.
struct NumberRow {
  const char* effect;
  const char* param;
  double min, max, def;
};

// Runs RecordMatches once for each NumberRow listed in the instantiation below.
class TabledNumbers : public ::testing::TestWithParam<NumberRow> {};

TEST_P(TabledNumbers, RecordMatches) {
  const NumberRow r = GetParam();
  const EffectRec* rec = describe(r.effect);
  ASSERT_NE(rec, nullptr);
  const ParamRec* p = rec->param(r.param);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, ParamKind::Number);
  EXPECT_DOUBLE_EQ(p->min, r.min);
  EXPECT_DOUBLE_EQ(p->max, r.max);
  EXPECT_DOUBLE_EQ(p->def, r.def);
}

INSTANTIATE_TEST_SUITE_P(
    EffectRegistry, TabledNumbers,
    ::testing::Values(NumberRow{"GaussianBlur", "BlurAmount", 0.01, 10, 1},
                      NumberRow{"BoxBlur", "BlurAmount", 0.01, 10, 1},
                      NumberRow{"Contrast", "Brightness", -1, 1, 0},
                      NumberRow{"Contrast", "Contrast", 0, 2, 1.5}, NumberRow{"HueAdjust", "Hue", -1, 1, 0},
                      NumberRow{"Sepia", "Amount", 0, 1, 0.5}, NumberRow{"Pixelate", "BlockCount", 1, 1000, 25},
                      NumberRow{"Toon", "Levels", 3, 15, 5}, NumberRow{"Swirl", "SpiralStrength", -70, 70, 10},
                      NumberRow{"Swirl", "AspectRatio", 0.5, 2, 1.5},
                      NumberRow{"GlowFilter", "BlurAmount", 0.01, 10, 0.7},
                      NumberRow{"ColorKeyAlpha", "Tolerance", 0, 1, 0.3},
                      NumberRow{"BlindTransition", "NumberOfBlinds", 2, 15, 5},
                      NumberRow{"SwipeTransition", "Deep", 0, 100, 50}));

TEST(EffectRegistry, OrderOfTabledParameters) {
  struct Row {
    const char* effect;
    // Pictures such as Input and Target are left out because they come after these.
    std::vector<const char*> leading;  // the non-picture parameters, in order
  };
  const std::vector<Row> rows = {
      {"GaussianBlur", {"BlurAmount"}},
      {"Contrast", {"Brightness", "Contrast"}},
      {"HueAdjust", {"Hue"}},
      {"Swirl", {"Center", "SpiralStrength", "AspectRatio"}},
      {"GlowFilter", {"BlurAmount", "Color"}},
      {"ColorKeyAlpha", {"ColorKey", "Tolerance"}},
      {"Invert", {}},
  };
  for (const auto& row : rows) {
    const EffectRec* rec = describe(row.effect);
    ASSERT_NE(rec, nullptr);
    std::vector<QString> got;
    for (const auto& p : rec->params)
      if (p.kind != ParamKind::Picture) got.push_back(p.name);
    std::vector<QString> want;
    for (const char* n : row.leading) want.push_back(QString::fromLatin1(n));
    EXPECT_EQ(got, want) << row.effect;
  }
  // The point-typed Center carries its own bounds, 0 to 65535 on each axis, which the setter test
  // relies on.
  const ParamRec* c = describe("Swirl")->param("Center");
  EXPECT_EQ(c->kind, ParamKind::Point);
  EXPECT_EQ(c->defPoint, QPointF(150, 150));
  EXPECT_EQ(c->minPoint, QPointF(0, 0));
  EXPECT_EQ(c->maxPoint, QPointF(65535, 65535));
  EXPECT_EQ(describe("GlowFilter")->param("Color")->kind, ParamKind::Colour);
  const EffectRec* swipe = describe("SwipeTransition");
  EXPECT_EQ(swipe->param("MousePoint")->defPoint, QPointF(5, 5));
  EXPECT_EQ(swipe->param("CornerPoint")->defPoint, QPointF(0, 0));
  EXPECT_EQ(swipe->param("Back")->kind, ParamKind::Picture);
}

TEST(EffectRegistry, EveryRecordHasInputAndPicturesLast) {
  for (const QString& name : allEffectNames()) {
    const EffectRec* rec = describe(name);
    // Checks that params is non-empty before looking up Input.
    ASSERT_FALSE(rec->params.empty());
    const ParamRec* in = rec->param("Input");
    ASSERT_NE(in, nullptr) << name.toStdString();
    EXPECT_EQ(in->kind, ParamKind::Picture);
    bool seenPicture = false;
    // Once a Picture has been seen, any later non-picture parameter fails: all pictures must sit
    // at the end of the list.
    for (const auto& p : rec->params) {
      if (p.kind == ParamKind::Picture) seenPicture = true;
      else {
        EXPECT_FALSE(seenPicture) << name.toStdString() << " " << p.name.toStdString();
      }
      // Every number parameter needs a non-empty range with its default inside it. Otherwise the
      // clamp and default tests below would disagree.
      if (p.kind == ParamKind::Number) {
        EXPECT_LT(p.min, p.max) << name.toStdString();
        EXPECT_GE(p.def, p.min) << name.toStdString();
        EXPECT_LE(p.def, p.max) << name.toStdString();
      }
    }
    // Every transition carries a Progress number running 0 to 100 with default 30, plus a Target
    // picture alongside Input.
    if (rec->category == "Transition") {
      const ParamRec* pr = rec->param("Progress");
      ASSERT_NE(pr, nullptr) << name.toStdString();
      EXPECT_EQ(pr->min, 0);
      EXPECT_EQ(pr->max, 100);
      EXPECT_EQ(pr->def, 30);
      ASSERT_NE(rec->param("Target"), nullptr) << name.toStdString();
      EXPECT_EQ(rec->param("Target")->kind, ParamKind::Picture);
    }
  }
}

TEST(EffectObject, SettersClampAndCheckKind) {
  auto e = createEffect("Swirl");
  ASSERT_NE(e, nullptr);
  // Out-of-range numbers are clamped, not refused. SpiralStrength 500 is accepted and stored as
  // the maximum 70, and -500 as -70.
  EXPECT_TRUE(e->setNumber("SpiralStrength", 500));
  EXPECT_EQ(e->number("SpiralStrength"), 70);
  EXPECT_TRUE(e->setNumber("SpiralStrength", -500));
  EXPECT_EQ(e->number("SpiralStrength"), -70);
  EXPECT_TRUE(e->setNumber("AspectRatio", 1.25));
  EXPECT_EQ(e->number("AspectRatio"), 1.25);
  // Points clamp per axis. x -10 becomes 0 and y 70000 becomes 65535.
  EXPECT_TRUE(e->setPoint("Center", QPointF(-10, 70000)));
  EXPECT_EQ(e->point("Center"), QPointF(0, 65535));
  // A setter fails when the name's kind differs from the setter's kind or the name is unknown, and
  // the value is left unchanged.
  EXPECT_FALSE(e->setNumber("Center", 3));        // a point, not a number
  EXPECT_FALSE(e->setPoint("SpiralStrength", {}));  // a number, not a point
  EXPECT_FALSE(e->setNumber("Nope", 1));
  EXPECT_FALSE(e->setColour("Input", Qt::red));
  // Pictures are stored converted to premultiplied ARGB32 whatever format they arrive in.
  EXPECT_TRUE(e->setPicture("Input", QImage(2, 2, QImage::Format_RGB32)));
  EXPECT_EQ(e->picture("Input").format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(e->record().name, "Swirl");
}

TEST(EffectObject, StartsAtDefaults) {
  for (const QString& name : allEffectNames()) {
    auto e = createEffect(name);
    // Unimplemented effects have no object, so only their records were checked above.
    if (!e) continue;
    for (const auto& p : e->record().params) {
      if (p.kind == ParamKind::Number) {
        EXPECT_EQ(e->number(p.name), p.def) << name.toStdString();
      }
      if (p.kind == ParamKind::Point) {
        EXPECT_EQ(e->point(p.name), p.defPoint) << name.toStdString();
      }
      if (p.kind == ParamKind::Colour) {
        EXPECT_EQ(e->colour(p.name), p.defColour) << name.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace lv::imaging::effects
