// Every available effect and transition over odd sizes, parameter extremes and
// second pictures of other sizes.
#include "effects_test_util.h"
#include "platform/imaging/effects/effect_registry.h"

#include <gtest/gtest.h>

namespace lv::imaging::effects {
namespace {

using testing::maxDiff;
using testing::pattern;
using testing::validPremultiplied;

// Every registered effect name that isImplemented, in order, as the parameter list for
// EveryEffect.
std::vector<std::string> implementedNames() {
  std::vector<std::string> out;
  for (const QString& n : allEffectNames())
    if (isImplemented(n)) out.push_back(n.toStdString());
  return out;
}

// The test case is named after the effect, e.g. Crop.
std::string caseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class EveryEffect : public ::testing::TestWithParam<std::string> {
 protected:
  // EXPECT is used because this function returns a value; callers still check the pointer before
  // using it.
  std::unique_ptr<Effect> make() const {
    auto e = createEffect(QString::fromStdString(GetParam()));
    EXPECT_NE(e, nullptr);
    return e;
  }
  // Crop's output size comes from its corner points rather than the input, so size checks are
  // loosened for it.
  bool isCrop() const { return GetParam() == "Crop"; }
};

TEST_P(EveryEffect, OutputSizeAndValidityOverSizes) {
  // Includes pictures one pixel wide or one pixel tall, the edge cases for any loop over rows or
  // columns.
  const QSize sizes[] = {{1, 1}, {3, 2}, {2, 3}, {17, 9}, {40, 31}, {1, 25}, {25, 1}};
  for (const QSize s : sizes) {
    auto e = make();
    ASSERT_TRUE(e);
    // The input has varied alpha, so translucent pixels are covered, and the output must still
    // keep every channel at or below alpha.
    e->setPicture("Input", pattern(s.width(), s.height(), 1, true));
    e->setPicture("Target", pattern(s.width(), s.height(), 2));
    const QImage out = e->output();
    if (isCrop()) {
      EXPECT_TRUE(QRect(QPoint(0, 0), s).contains(QRect(QPoint(0, 0), out.size()))) << s.width() << "x" << s.height();
      EXPECT_FALSE(out.isNull());
    } else {
      EXPECT_EQ(out.size(), s);
    }
    EXPECT_TRUE(validPremultiplied(out)) << s.width() << "x" << s.height();
  }
}

TEST_P(EveryEffect, EmptyInputGivesEmptyOutput) {
  auto e = make();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->output().isNull());  // nothing set at all
  e->setPicture("Input", QImage());
  e->setPicture("Target", pattern(5, 5, 3));
  EXPECT_TRUE(e->output().isNull());
  // A 0x0 picture must be handled and still give a result of size 0x0.
  e->setPicture("Input", QImage(0, 0, QImage::Format_ARGB32));
  EXPECT_EQ(e->output().size(), QSize(0, 0));
}

// Also on a picture large enough to be split into bands of rows across
// threads: the result must not depend on the split, and the input set on the
// effect must stay untouched.
TEST_P(EveryEffect, DeterministicAndInputUntouched) {
  for (const QSize s : {QSize(37, 23), QSize(331, 217)}) {
    auto a = make(), b = make();
    ASSERT_TRUE(a && b);
    const QImage in = pattern(s.width(), s.height(), 4, true);
    const QImage inCopy = in.copy();
    for (auto* e : {a.get(), b.get()}) {
      e->setPicture("Input", in);
      e->setPicture("Target", pattern(s.width(), s.height(), 5));
    }
    const QImage first = a->output();
    // output() called twice on one effect, and once on a second effect with the same inputs, must
    // give the same bytes.
    EXPECT_EQ(first, a->output());
    EXPECT_EQ(first, b->output());
    EXPECT_EQ(in, inCopy);
    // The copy the effect holds must also be unchanged, not only the caller's image.
    EXPECT_EQ(a->picture("Input"), inCopy);
  }
}

TEST_P(EveryEffect, EveryNumberAtItsExtremes) {
  auto e = make();
  ASSERT_TRUE(e);
  e->setPicture("Input", pattern(19, 13, 6, true));
  e->setPicture("Target", pattern(7, 29, 7));  // another size
  for (const auto& p : e->record().params) {
    if (p.kind != ParamKind::Number) continue;
    // Each extreme gets a fresh effect, so a value set for an earlier parameter does not carry
    // over.
    for (double v : {p.min, p.max}) {
      auto f = make();
      f->setPicture("Input", e->picture("Input"));
      f->setPicture("Target", e->picture("Target"));
      f->setNumber(p.name, v);
      // Every other parameter is tried with Progress at 50, so transitions are tested midway and
      // not only at an end picture.
      if (p.name != "Progress") f->setNumber("Progress", 50);
      const QImage out = f->output();
      if (!isCrop()) {
        EXPECT_EQ(out.size(), QSize(19, 13)) << p.name.toStdString() << "=" << v;
      }
      EXPECT_TRUE(validPremultiplied(out)) << p.name.toStdString() << "=" << v;
    }
  }
}

// Guards against an operation that hands back its input: some setting among
// the defaults and the number extremes must change the picture.
TEST_P(EveryEffect, ChangesThePicture) {
  const QImage in = pattern(40, 31, 8);
  // Point parameters (centres, corners) are placed inside the picture.
  auto run = [&](const QString& param, double v) {
    auto e = make();
    e->setPicture("Input", in);
    e->setPicture("Target", pattern(40, 31, 9));
    for (const auto& p : e->record().params)
      if (p.kind == ParamKind::Point && p.maxPoint.x() > 1) e->setPoint(p.name, QPointF(20, 15));
    if (!param.isEmpty()) e->setNumber(param, v);
    if (param != "Progress") e->setNumber("Progress", 50);
    return e->output();
  };
  // The defaults are tried first, and the loop stops at the first number whose minimum or maximum
  // changes the picture.
  bool changed = run({}, 0) != in;
  auto e = make();
  for (const auto& p : e->record().params) {
    if (changed) break;
    if (p.kind == ParamKind::Number) changed = run(p.name, p.min) != in || run(p.name, p.max) != in;
  }
  EXPECT_TRUE(changed);
}

// One set of EveryEffect tests is instantiated for each implemented effect name.
INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::ValuesIn(implementedNames()), caseName);

// ---- Transitions

std::vector<std::string> implementedTransitions() {
  std::vector<std::string> out;
  for (const QString& n : effectNames("Transition"))
    if (isImplemented(n)) out.push_back(n.toStdString());
  return out;
}

class EveryTransition : public ::testing::TestWithParam<std::string> {
 protected:
  // Every EveryTransition test builds its effect here, setting Input, Target and Progress in that
  // order.
  std::unique_ptr<Effect> make(const QImage& in, const QImage& target, double progress) const {
    auto e = createEffect(QString::fromStdString(GetParam()));
    EXPECT_NE(e, nullptr);
    if (!e) return e;
    e->setPicture("Input", in);
    e->setPicture("Target", target);
    e->setNumber("Progress", progress);
    return e;
  }
};

TEST_P(EveryTransition, StartIsInputEndIsTarget) {
  // Progress runs from 0 to 100: 0 must return the input exactly and 100 the target exactly.
  const QImage a = pattern(32, 24, 10, true), b = pattern(32, 24, 11);
  EXPECT_EQ(make(a, b, 0)->output(), a);
  EXPECT_EQ(make(a, b, 100)->output(), b);
  // Values beyond the range are clamped onto the same end points.
  EXPECT_EQ(make(a, b, -5)->output(), a);
  EXPECT_EQ(make(a, b, 250)->output(), b);
}

TEST_P(EveryTransition, TargetOfAnotherSizeIsFitted) {
  const QImage a = pattern(33, 21, 12), small = pattern(11, 7, 13), big = pattern(70, 90, 14);
  for (const QImage& t : {small, big}) {
    const QImage end = make(a, t, 100)->output();
    // At the end, a target of another size must equal fitPicture of it to the input's size,
    // whether it is smaller or larger.
    EXPECT_EQ(end, fitPicture(t, a.size()));
    for (double p : {1.0, 30.0, 50.0, 99.0}) {
      const QImage mid = make(a, t, p)->output();
      EXPECT_EQ(mid.size(), a.size()) << p;
      EXPECT_TRUE(validPremultiplied(mid)) << p;
    }
  }
}

TEST_P(EveryTransition, MissingTargetIsTransparent) {
  const QImage a = pattern(9, 5, 15);
  const QImage end = make(a, QImage(), 100)->output();
  ASSERT_EQ(end.size(), a.size());
  // A null target counts as fully transparent, so at 100 the pixel is 0 in every channel and
  // alpha.
  EXPECT_EQ(end.pixel(4, 2), 0u);
  const QImage mid = make(a, QImage(), 50)->output();
  EXPECT_EQ(mid.size(), a.size());
  EXPECT_TRUE(validPremultiplied(mid));
}

TEST_P(EveryTransition, MidwayIsNeitherPicture) {
  const QImage a = pattern(40, 30, 16), b = pattern(40, 30, 17);
  const QImage mid = make(a, b, 50)->output();
  // Halfway must differ from both pictures, so a transition that jumps at one point fails.
  EXPECT_NE(mid, a);
  EXPECT_NE(mid, b);
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryTransition, ::testing::ValuesIn(implementedTransitions()), caseName);

}  // namespace
}  // namespace lv::imaging::effects
