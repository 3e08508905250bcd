/*
 * Tests the text helpers for the editor's status line. Whole numbers round half away from zero and
 * print as empty when they round to zero, and a zero coordinate is left out of the pointer status.
 * Scientific text is built from a sign or a space, fourteen decimals and a signed four-digit
 * exponent.
 */
#include "editor/draw_status.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace lv::editor;

TEST(DrawStatus, WholeNumbersAndPointer) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{12.4, "12"}, {12.5, "13"}, {-3.6, "-4"}, {-2.5, "-3"}, {0, ""}, {0.4, ""}, {1234567, "1234567"}};
  for (const Case& c : cases) EXPECT_EQ(wholeNumberText(c.v), c.text) << c.v;
  EXPECT_EQ(pointerStatus({100, 130}), "100 x 130");
  EXPECT_EQ(pointerStatus({0, 7}), " x 7");
}

TEST(DrawStatus, ScientificText) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {5, " 5.00000000000000E+0000"},  {1, " 1.00000000000000E+0000"},
      {50, " 5.00000000000000E+0001"}, {0.25, " 2.50000000000000E-0001"},
      {-12, "-1.20000000000000E+0001"}, {0, " 0.00000000000000E+0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(scientificText(c.v), c.text) << c.v;
}

TEST(DrawStatus, PointerFallsInAPixel) {
  struct Case {
    QPointF at, pixel;
  } cases[] = {{{10.7, 3.2}, {10, 3}}, {{99.9999999, 5}, {100, 5}}, {{-0.5, 0}, {-1, 0}}, {{42, 17}, {42, 17}}};
  // pixelOf floors the position, except that a value only a hair below a whole number, like
  // 99.9999999, lands on that number.
  for (const Case& c : cases) EXPECT_EQ(pixelOf(c.at), c.pixel) << c.at;
}
