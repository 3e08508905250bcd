/*
 * Draws onto blank QImages through Canvas and checks the result pixel by pixel: outline and fill
 * coverage, wide pens, zero-length lines, arc direction, paths, parts of pictures scaled into
 * boxes, and text alignment, styles and wrapping. Every drawing goes through drawn(), which puts
 * the calls between beginScene and endScene, and calls made outside such a pair leave the image
 * untouched. Stroke colour, fill colour, stroke width and font are set on the Canvas itself and
 * carry over from one scene, and one image, to the next. inkBounds, inkCount and inked from the
 * test ink helpers find the pixels that differ from the white background.
 */
#include "platform/imaging/canvas.h"

#include "tests/platform/imaging/ink.h"
#include "tests/support/qt_printers.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

using namespace lv::imaging;
using namespace lv::imaging::test;

namespace {

// The colour these tests treat as empty background when they ask inkBounds where ink is.
const QRgb kWhite = qRgb(255, 255, 255);

// Every pixel of `r` is exactly `colour`.
bool exactly(const QImage& img, const QRect& r, QRgb colour) {
  // Both corners count, because QRect's right() and bottom() are the last pixel inside, so
  // QRect(QPoint(100,100), QPoint(150,100)) checks 51 pixels.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixel(x, y) != colour) return false;
  return true;
}

// Uses the caller's canvas when one is given, so colours, width and font set on it apply;
// otherwise it uses a default Canvas. EXPECT is used because gtest's ASSERT only works in
// functions that return void.
QImage drawn(QSize size, const std::function<void(Canvas&)>& draw, Canvas* canvas = nullptr) {
  Canvas own;
  Canvas& c = canvas ? *canvas : own;
  QImage img = blank(size);
  EXPECT_TRUE(c.beginScene(img));
  draw(c);
  c.endScene();
  return img;
}

}  // namespace

// The three rectangles are one box dragged from different corners; QRectF built from two points
// keeps them as given, with negative sizes, so the canvas has to normalise them. A 1-pixel outline
// on 100..150 must cover columns 100 through 150 with both ends included and leave 101..149 white
// inside.
TEST(Canvas, RectangleOutlineCoversWholePixelsInAnyDragDirection) {
  for (QRectF r : {QRectF(QPointF(100, 100), QPointF(150, 130)), QRectF(QPointF(150, 130), QPointF(100, 100)),
                   QRectF(QPointF(150, 100), QPointF(100, 130))}) {
    const QImage img = drawn({200, 200}, [&](Canvas& c) { c.drawFigure({FigureKind::Rectangle, r}); });
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_TRUE(exactly(img, QRect(QPoint(100, 100), QPoint(150, 100)), black));
    EXPECT_TRUE(exactly(img, QRect(QPoint(100, 130), QPoint(150, 130)), black));
    EXPECT_TRUE(exactly(img, QRect(QPoint(100, 100), QPoint(100, 130)), black));
    EXPECT_TRUE(exactly(img, QRect(QPoint(150, 100), QPoint(150, 130)), black));
    EXPECT_TRUE(exactly(img, QRect(QPoint(101, 101), QPoint(149, 129)), kWhite));
    EXPECT_EQ(inkBounds(img, kWhite), QRect(QPoint(100, 100), QPoint(150, 130)));
  }
}

TEST(Canvas, FilledFiguresAndWidePens) {
  Canvas c;
  c.setStrokeColor(Qt::red);
  c.setFillColor(Qt::red);
  c.setStrokeWidth(3);
  const Figure box{FigureKind::Rectangle, QRectF(QPointF(20, 20), QPointF(60, 50))};
  const QImage img = drawn({100, 100}, [&](Canvas& cv) {
    cv.fillFigure(box);
    cv.drawFigure(box);
  }, &c);
  // Fill plus a 3-pixel outline on the box 20..60 by 20..50 reaches one pixel past each edge, so
  // 19..61 by 19..51 is solid red and nothing lies beyond it.
  EXPECT_TRUE(exactly(img, QRect(QPoint(19, 19), QPoint(61, 51)), qRgb(255, 0, 0)));
  EXPECT_EQ(inkBounds(img, kWhite), QRect(QPoint(19, 19), QPoint(61, 51)));

  // Rounded corners and the ellipse leave the rectangle's corners free.
  for (FigureKind kind : {FigureKind::RoundedRectangle, FigureKind::Ellipse}) {
    // (20,20) is the box's corner, which rounding must leave white, while the centre (40,35) and
    // the middle of the top edge (40,20) stay red.
    const Figure f{kind, box.rect};
    const QImage round = drawn({100, 100}, [&](Canvas& cv) { cv.fillFigure(f); cv.drawFigure(f); }, &c);
    EXPECT_EQ(round.pixel(20, 20), kWhite);
    EXPECT_EQ(round.pixel(40, 35), qRgb(255, 0, 0));
    EXPECT_EQ(round.pixel(40, 20), qRgb(255, 0, 0));
  }
}

TEST(Canvas, ZeroLengthLineIsADotAsWideAsThePen) {
  struct Case {
    double width;
    QRect dot;
  } cases[] = {{1, QRect(30, 40, 1, 1)}, {3, QRect(29, 39, 3, 3)}, {5, QRect(28, 38, 5, 5)}};
  for (const Case& k : cases) {
    Canvas c;
    c.setStrokeWidth(k.width);
    const QImage img = drawn({80, 80}, [](Canvas& cv) { cv.drawLine({30, 40}, {30, 40}); }, &c);
    EXPECT_EQ(inkBounds(img, kWhite), k.dot) << k.width;
    EXPECT_TRUE(exactly(img, k.dot, qRgb(0, 0, 0))) << k.width;
  }
  // A 1-pixel line from x 10 to x 60 covers both end pixels, 51 in all.
  const QImage line = drawn({80, 80}, [](Canvas& cv) { cv.drawLine({10, 10}, {60, 10}); });
  EXPECT_EQ(inkBounds(line, kWhite), QRect(QPoint(10, 10), QPoint(60, 10)));
}

TEST(Canvas, ArcsGoClockwiseFromTheRightWithYDown) {
  struct Case {
    double start, sweep;
    QRect quarter;  // where the ink must be (around centre 50,50, radius 40)
  } cases[] = {
      {180, 90, QRect(QPoint(8, 8), QPoint(51, 51))},    // left to top
      {0, 90, QRect(QPoint(49, 49), QPoint(92, 92))},    // right to bottom
      {270, 90, QRect(QPoint(49, 8), QPoint(92, 51))},   // top to right
      {90, 90, QRect(QPoint(8, 49), QPoint(51, 92))},    // bottom to left
  };
  for (const Case& k : cases) {
    // Angles are in degrees, 0 points right and a positive sweep turns towards +y, which is down;
    // so start 0 with sweep 90 must land in the lower right quarter.
    const QImage outline = drawn({100, 100}, [&](Canvas& c) { c.drawArc({50, 50}, {40, 40}, k.start, k.sweep); });
    const QRect ink = inkBounds(outline, kWhite);
    EXPECT_TRUE(k.quarter.contains(ink)) << k.start << " " << ink;
    // Ink wider and taller than 35 with radius 40 shows that the whole quarter arc was drawn, not
    // just a piece of it.
    EXPECT_GT(ink.width(), 35) << k.start;
    EXPECT_GT(ink.height(), 35) << k.start;
    // The sector fill covers the quarter's inside, not the opposite one.
    const QImage sector = drawn({100, 100}, [&](Canvas& c) { c.fillArc({50, 50}, {40, 40}, k.start, k.sweep); });
    const QPoint inside = k.quarter.center();
    // Mirroring through the centre (50,50) gives a point in the opposite quarter; e.g. the quarter
    // 49..92 has centre (70,70), which mirrors to (30,30).
    const QPoint opposite = QPoint(100, 100) - inside;
    EXPECT_EQ(sector.pixel(inside), qRgb(0, 0, 0)) << k.start;
    EXPECT_EQ(sector.pixel(opposite), kWhite) << k.start;
  }
  // No radius, no arc.
  EXPECT_TRUE(inkBounds(drawn({100, 100}, [](Canvas& c) { c.drawArc({50, 50}, {0, 30}, 0, 180); }), kWhite).isNull());
}

TEST(Canvas, PathsStrokeAndFill) {
  PathData tri;
  // M moves to a point and L draws a line, so this is a closed right triangle with its legs on x =
  // 10 and y = 10; setData reports whether the text parsed.
  ASSERT_TRUE(tri.setData(u"M10,10 L70,10 L10,70 L10,10"));
  Canvas c;
  c.setStrokeColor(Qt::blue);
  c.setFillColor(Qt::green);
  const QImage img = drawn({100, 100}, [&](Canvas& cv) {
    cv.fillPath(tri);
    cv.drawPath(tri);
  }, &c);
  // (20,20) lies inside the triangle, (40,10) lies on its top edge, and (60,60) lies beyond the
  // long side x + y = 80.
  EXPECT_EQ(img.pixel(20, 20), QColor(Qt::green).rgb());
  EXPECT_EQ(img.pixel(40, 10), QColor(Qt::blue).rgb());
  EXPECT_EQ(img.pixel(60, 60), kWhite);
  const QRect ink = inkBounds(img, kWhite);
  // The ink must reach every corner of the triangle yet spread at most one pixel beyond it.
  EXPECT_TRUE(QRect(QPoint(9, 9), QPoint(71, 71)).contains(ink)) << ink;
  EXPECT_TRUE(ink.contains(QRect(QPoint(10, 10), QPoint(70, 70)))) << ink;
}

TEST(Canvas, StateOutlivesScenesAndPictures) {
  Canvas c;
  // The defaults are a black stroke one pixel wide.
  EXPECT_EQ(c.strokeColor(), QColor(Qt::black));
  EXPECT_EQ(c.strokeWidth(), 1);
  c.setStrokeColor(Qt::red);
  c.setStrokeWidth(5);
  QImage first = blank({40, 40});
  ASSERT_TRUE(c.beginScene(first));
  c.endScene();
  QImage second = blank({40, 40});  // a new picture, as after a load or an undo
  ASSERT_TRUE(c.beginScene(second));
  c.drawLine({20, 5}, {20, 35});
  c.endScene();
  c.drawLine({0, 0}, {39, 39});  // outside a scene: nothing
  EXPECT_EQ(second.pixel(20, 20), qRgb(255, 0, 0));
  // Width 5 reaches two pixels on each side of x = 20, giving 18..22, and square ends go two
  // pixels past each end, giving y 3..37.
  EXPECT_EQ(inkBounds(second, kWhite), QRect(QPoint(18, 3), QPoint(22, 37)));  // square ends
  // No drawing happened in the first scene, so the first picture must still be blank even though
  // the later settings applied to the second.
  EXPECT_TRUE(inkBounds(first, kWhite).isNull());
}

TEST(Canvas, OddPicturesAndOddGeometryDrawNothingHarmful) {
  Canvas c;
  QImage none;
  // A null image cannot start a scene, and the drawing calls after it must be ignored without
  // effect.
  EXPECT_FALSE(c.beginScene(none));
  c.drawLine({0, 0}, {10, 10});
  c.fillText(QRectF(0, 0, 100, 100), "x", {});
  EXPECT_FALSE(c.inScene());

  // The colour table holds only white, yet the line must still read back as black.
  QImage indexed(20, 20, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 255, 255)});
  indexed.fill(0);
  ASSERT_TRUE(c.beginScene(indexed));
  c.drawLine({2, 10}, {17, 10});
  c.endScene();
  EXPECT_EQ(indexed.pixel(10, 10), qRgb(0, 0, 0));

  // Coordinates far beyond any picture are left out instead of overflowing.
  PathData far;
  // Coordinates of 1e12 and 1e300 here, and -1e15 for the ellipse, are far outside any picture.
  ASSERT_TRUE(far.setData(u"M10,10 L1e12,10 L10,1e300"));
  const QImage img = drawn({50, 50}, [&](Canvas& cv) {
    cv.drawPath(far);
    cv.fillPath(far);
    cv.drawFigure({FigureKind::Ellipse, QRectF(QPointF(-1e15, 0), QPointF(10, 10))});
  });
  // The path starts at (10,10) inside the picture, yet nothing is drawn, so such geometry is
  // dropped as a whole rather than cut at the picture's edge.
  EXPECT_TRUE(inkBounds(img, kWhite).isNull());
}

TEST(Canvas, PartOfAPictureScaledIntoABox) {
  QImage source = blank({80, 60}, Qt::red);
  QPainter(&source).fillRect(0, 0, 10, 60, Qt::blue);  // a blue left edge
  const QImage img = drawn({400, 300}, [&](Canvas& c) {
    // The source part 0..50 by 0..30 is stretched to 100 by 80, twice as wide and about 2.67 times
    // as tall, so the blue source columns 0..9 become about x 250..269.
    c.drawPicture(source, QRectF(0, 0, 50, 30), QRectF(QPointF(250, 150), QPointF(350, 230)));
  });
  // The box ends at x 350 and y 230, so the last covered pixels are 349 and 229.
  EXPECT_EQ(inkBounds(img, kWhite), QRect(QPoint(250, 150), QPoint(349, 229)));
  EXPECT_EQ(img.pixel(320, 200), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(252, 200), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(349, 229), qRgb(255, 0, 0));  // no blending with what lies beyond the part

  // A part reaching past the source: only the source's pixels, in place.
  const QImage cut = drawn({100, 100}, [&](Canvas& c) {
    // The part 60..100 by 40..80 runs past the 80x60 source, which only holds 60..80 by 40..60; at
    // twice the size that 20x20 area fills 0..40 by 0..40 and the rest stays white.
    c.drawPicture(source, QRectF(60, 40, 40, 40), QRectF(0, 0, 80, 80));
  });
  EXPECT_EQ(inkBounds(cut, kWhite), QRect(0, 0, 40, 40));
  // Nothing to draw from or into.
  for (QRectF area : {QRectF(10, 10, 0, 20), QRectF(10, 10, 20, 0), QRectF(200, 200, 10, 10)}) {
    const QImage none = drawn({100, 100}, [&](Canvas& c) { c.drawPicture(source, area, QRectF(0, 0, 50, 50)); });
    EXPECT_TRUE(inkBounds(none, kWhite).isNull()) << area;
  }
}

namespace {

// The text tests use a 12-pixel Liberation Sans, so sizes such as "at least four lines" can be
// counted in pixels.
TextFont liberation(int size = 12) {
  TextFont f;
  f.family = "Liberation Sans";
  f.pixelSize = size;
  return f;
}

// Draws s into box on a fresh canvas with this font; the wide default image leaves room for a long
// line that is not wrapped.
QImage text(const QString& s, const QRectF& box, const TextOptions& options, TextFont font = liberation(),
            QSize size = {1500, 200}) {
  Canvas c;
  c.setFont(font);
  return drawn(size, [&](Canvas& cv) { cv.fillText(box, s, options); }, &c);
}

}  // namespace

TEST(CanvasText, FamiliesResolveThroughTheFontSystem) {
  EXPECT_EQ(QFontInfo(liberation().toQFont()).family(), "Liberation Sans");
  TextFont arial;
  arial.family = "Arial";
  // A request for Arial does not fail: the font system answers with Liberation Sans, which is what
  // the test expects.
  EXPECT_EQ(QFontInfo(arial.toQFont()).family(), "Liberation Sans");
}

// Leading and trailing swap sides with the direction, while AlignAbsolute makes Left and Right
// mean the sides of the screen whatever the direction.
TEST(CanvasText, AlignmentFollowsTheDirection) {
  enum Side { Left, Centre, Right };
  struct Case {
    Qt::LayoutDirection direction;
    Qt::Alignment horizontal, vertical;
    Side side;
  } cases[] = {
      {Qt::LeftToRight, Qt::AlignLeading, Qt::AlignTop, Left},
      {Qt::LeftToRight, Qt::AlignTrailing, Qt::AlignBottom, Right},
      {Qt::RightToLeft, Qt::AlignLeading, Qt::AlignTop, Right},
      {Qt::RightToLeft, Qt::AlignTrailing, Qt::AlignBottom, Left},
      {Qt::RightToLeft, Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignVCenter, Left},
      {Qt::RightToLeft, Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignTop, Right},
      {Qt::LeftToRight, Qt::AlignHCenter, Qt::AlignVCenter, Centre},
  };
  // The box spans 100..500 by 20..100 with centre (300,60); each side check allows 4 to 6 pixels,
  // e.g. Left needs ink.left() at or below 104.
  const QRectF box(QPointF(100, 20), QPointF(500, 100));
  for (const Case& c : cases) {
    TextOptions o;
    o.direction = c.direction;
    o.horizontal = c.horizontal;
    o.vertical = c.vertical;
    const QRect ink = inkBounds(text("Hello", box, o, liberation(), {600, 120}), kWhite);
    ASSERT_FALSE(ink.isNull());
    const std::string what = std::to_string(int(c.direction)) + " " + std::to_string(int(c.horizontal)) + " " +
                             std::to_string(int(c.vertical));
    // The ink must lie wholly inside the box, so no glyph spills out.
    EXPECT_TRUE(box.toRect().contains(ink)) << what << " " << ink;
    switch (c.side) {
      case Left: EXPECT_LE(ink.left(), 104) << what; break;
      case Right: EXPECT_GE(ink.right(), 494) << what; break;
      case Centre: EXPECT_NEAR(ink.center().x(), 300, 4) << what; break;
    }
    // AlignVCenter has neither the top nor the bottom bit, so it falls through to the centre
    // check.
    if (c.vertical & Qt::AlignTop) {
      EXPECT_LE(ink.top(), 24) << what;
    } else if (c.vertical & Qt::AlignBottom) {
      EXPECT_GE(ink.bottom(), 94) << what;
    } else {
      EXPECT_NEAR(ink.center().y(), 60, 4) << what;
    }
  }
}

TEST(CanvasText, StylesEachChangeTheInk) {
  const QRectF box(10, 10, 400, 40);
  auto styled = [&](bool b, bool i, bool u, bool s) {
    TextFont f = liberation(24);
    f.bold = b, f.italic = i, f.underline = u, f.strikeOut = s;
    EXPECT_EQ(f.toQFont().bold(), b);
    EXPECT_EQ(f.toQFont().italic(), i);
    EXPECT_EQ(f.toQFont().underline(), u);
    EXPECT_EQ(f.toQFont().strikeOut(), s);
    return text("Mixed text", box, {}, f, {420, 60});
  };
  const QImage plain = styled(false, false, false, false);
  const QImage bold = styled(true, false, false, false);
  const QImage italic = styled(false, true, false, false);
  const QImage underline = styled(false, false, true, false);
  const QImage strike = styled(false, false, false, true);
  const QImage all = styled(true, true, true, true);
  // Bold must add more than 10 percent ink over plain; italic and all styles together only have to
  // give a different image.
  EXPECT_GT(inkCount(bold, kWhite), inkCount(plain, kWhite) * 11 / 10);
  EXPECT_NE(italic, plain);
  EXPECT_NE(all, bold);
  // Underline and strike-out add one long line each, below or through the letters.
  auto longestRun = [&](const QImage& img) {
    int best = 0, row = -1;
    for (int y = 0; y < img.height(); ++y) {
      int run = 0;
      for (int x = 0; x < img.width(); ++x) {
        run = inked(img, x, y, kWhite, 100) ? run + 1 : 0;
        if (run > best) best = run, row = y;
      }
    }
    return std::pair{best, row};
  };
  const int width = inkBounds(plain, kWhite).width();
  const auto [plainRun, plainRow] = longestRun(plain);
  const auto [underRun, underRow] = longestRun(underline);
  const auto [strikeRun, strikeRow] = longestRun(strike);
  // Plain letters break every row into short runs, under half the width, while underline and
  // strike-out each add a run over 90 percent of it.
  EXPECT_LT(plainRun, width / 2);
  EXPECT_GT(underRun, width * 9 / 10);
  EXPECT_GT(strikeRun, width * 9 / 10);
  // y grows downwards, so the underline's row must be more than 4 below the strike-out's.
  EXPECT_GT(underRow, strikeRow + 4);
}

TEST(CanvasText, WrapsAtTheBoxWidth) {
  const QString words = "alpha beta gamma delta epsilon zeta";
  const QRectF narrow(10, 10, 90, 300);
  TextOptions wrap;
  const QRect wrapped = inkBounds(text(words, narrow, wrap, liberation(), {400, 400}), kWhite);
  // The box ends at x 100 (10 plus 90), so no wrapped line may pass it.
  EXPECT_LE(wrapped.right(), 100);
  EXPECT_GT(wrapped.height(), 3 * 12);  // at least four lines
  TextOptions oneLine;
  oneLine.wordWrap = false;
  const QRect single = inkBounds(text(words, narrow, oneLine, liberation(), {400, 400}), kWhite);
  // Without wrapping the text stays on one line and runs well past the box's right edge.
  EXPECT_GT(single.right(), 150);
  EXPECT_LT(single.height(), 16);
  // Line breaks in the text start new lines; bottom alignment lifts them all.
  TextOptions bottom;
  bottom.vertical = Qt::AlignBottom;
  const QRect two = inkBounds(text("one\ntwo", QRectF(10, 10, 300, 100), bottom, liberation(), {400, 400}), kWhite);
  EXPECT_GT(two.height(), 20);
  // The box ends at y 110, and bottom alignment must put the last line's ink between 100 and 110.
  EXPECT_LE(two.bottom(), 110);
  EXPECT_GE(two.bottom(), 100);
}
