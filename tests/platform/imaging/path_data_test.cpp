/*
 * Tests PathData: it parses path text made of M, L, m, l and Z commands and writes it back in a
 * normalized form, with absolute commands, "x,y" pairs and a trailing space after each command.
 * Every normalized text is parsed again and must give an equal path, so the text form and equality
 * agree. Refused text must leave the path empty and give an error. The later tests offset or scale
 * the coordinates, move the path, and check its bounds and the QPainterPath built from it.
 */
#include "platform/imaging/path_data.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using lv::imaging::PathData;

// "m 5,5" after M10,10 moves relatively to 15,15, and "l 1,2" then gives 16,17. In "M10-5" the
// minus sign starts a new number with no separator. Exponents and a leading dot are read as
// numbers: -2e1 is -20 and .5 is 0.5. Empty text, or separators alone, gives an empty path.
TEST(PathData, ReadsAndNormalizes) {
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"m 20, 50, L20, 50, 60, 50", "M20,50 L20,50 L60,50 "},
      {"m 40, 10, L40, 10, 50, 40, 30, 40, 40 ,10", "M40,10 L40,10 L50,40 L30,40 L40,10 "},
      {"M40,50,L40,50,40,10,M 10, 30, L10,30", "M40,50 L40,50 L40,10 M10,30 L10,30 "},
      {"m 10 10 20 20", "M10,10 L30,30 "},  // "m" opens absolute; its further pairs are relative lines
      {"M10,10 m 5,5 l 1,2", "M10,10 M15,15 L16,17 "},
      {"M1.5,-2e1 L.5,3", "M1.5,-20 L0.5,3 "},
      {"M10-5L20-5", "M10,-5 L20,-5 "},
      {"M0,0 L10,0 L10,10 Z", "M0,0 L10,0 L10,10 Z "},
      {"", ""},
      {"  ,  ", ""},
  };
  for (const Case& c : cases) {
    PathData path;
    QString error;
    EXPECT_TRUE(path.setData(QString::fromLatin1(c.text), &error)) << c.text << ": " << error.toStdString();
    EXPECT_EQ(path.data(), c.normalized) << c.text;
    // The normalized text reads back to the same path.
    PathData again;
    ASSERT_TRUE(again.setData(path.data()));
    EXPECT_EQ(again, path) << c.text;
  }
}

TEST(PathData, RefusesTextThatIsNoPath) {
  // Each text is refused for its own reason. "L10,10" and "12,13" start without a move. "M10" and
  // "M1,2 L3" lack a y. "M1,2 L" ends on a bare command. "Q" is not a supported command. "Z" has
  // nothing to close.
  for (const char* text : {"L10,10", "M10", "M10,x", "Q1,2,3,4", "M1,2 L", "Z", "M1,2 L3", "12,13"}) {
    PathData path;
    ASSERT_TRUE(path.setData(u"M1,1 L2,2"));
    QString error;
    EXPECT_FALSE(path.setData(QString::fromLatin1(text), &error)) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
    // A refused text also clears the path that was set before it.
    EXPECT_TRUE(path.isEmpty()) << text;
  }
}

TEST(PathData, OffsetCutsToWholeNumbersThenRounds) {
  using Offset = PathData::Offset;
  struct Case {
    const char* path;
    Offset how;
    double amount;
    const char* expected;
  } cases[] = {
      {"M130.7,20 L30,40", Offset::Add, -2, "M128,18 L28,38 "},
      {"M130.7,20 L30,40", Offset::Multiply, 2, "M260,40 L60,80 "},
      {"M-3.9,0.99 L5,5", Offset::Add, 1, "M-2,1 L6,6 "},  // cut towards zero
      {"M2,3 L4,5", Offset::Add, 0.5, "M2,4 L4,6 "},         // halves round to even
      {"M3,5 L1,1", Offset::Multiply, 1.5, "M4,8 L2,2 "},
      {"M130.7,20 L30,40", Offset::None, 7, "M130.7,20 L30,40 "},
      {"M10,10 L20,20 Z", Offset::Add, 4, "M14,14 L24,24 Z "},
      {"", Offset::Add, -2, ""},
  };
  for (const Case& c : cases) {
    PathData path;
    ASSERT_TRUE(path.setData(QString::fromLatin1(c.path)));
    path.offsetCoordinates(c.how, c.amount);
    EXPECT_EQ(path.data(), c.expected) << c.path << " " << c.amount;
  }
}

TEST(PathData, MovesBoundsAndPainterPath) {
  PathData path;
  // The lower-case "m" with further pairs draws the square from 30 to 60. Bounds start at the
  // smallest point and span 30 each way. The translate also moves the normalized text.
  ASSERT_TRUE(path.setData(u"m 30, 30, L30, 30, 60, 30, 60, 60, 30, 60, 30, 30"));
  EXPECT_EQ(path.bounds(), QRectF(30, 30, 30, 30));
  path.translate(100, 100);
  EXPECT_EQ(path.bounds(), QRectF(130, 130, 30, 30));
  EXPECT_EQ(path.data(), "M130,130 L130,130 L160,130 L160,160 L130,160 L130,130 ");
  const QPainterPath qp = path.toPainterPath();
  EXPECT_TRUE(qp.contains(QPointF(145, 145)));
  EXPECT_FALSE(qp.contains(QPointF(165, 145)));
  // An empty path has null bounds.
  EXPECT_TRUE(PathData().bounds().isNull());
}
