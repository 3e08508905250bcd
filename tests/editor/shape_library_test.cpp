#include "editor/shape_library.h"

#include "tests/editor/drawing_fixture.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <map>

using namespace lv::editor;
using namespace lv::editor::test;
using lv::imaging::test::blank;
using lv::imaging::test::inkBounds;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

class ShapeTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    toggleShapeTool(s, lamps);
    in.page = EditPage::Shapes;
  }
  // The shape clicked in the list, then stamped at `at` onto a fresh picture.
  void stamp(int index, QPointF at, QSize size = {300, 300}) {
    load(blank(size));
    in.shape.index = index;
    shapes.shapeClicked(in.shape);
    ASSERT_TRUE(click(at)->drawn);
  }
};

// The ink a shape may leave at `at`: its own geometry and its inner copy
// (moved by -2), widened by the pen and antialiasing.
QRectF expectedBox(const ShapeDef& d, QPointF at) {
  QRectF geometry;
  switch (d.family) {
    case ShapeFamily::Path: {
      lv::imaging::PathData p;
      p.setData(QString::fromLatin1(d.path));
      geometry = p.bounds().united(p.bounds().translated(-2, -2));
      break;
    }
    case ShapeFamily::Circle:
    case ShapeFamily::Ellipse: geometry = d.picture; break;
    case ShapeFamily::Arc:
      geometry = lv::imaging::Canvas::sectorPath({0, 0}, {kArcRadius, kArcRadius}, d.start, d.sweep).boundingRect();
      break;
  }
  return geometry.translated(at).adjusted(-2, -2, 2, 2);
}

// The shape's own extent, which the ink must reach.
QRectF ownBox(const ShapeDef& d, QPointF at) {
  switch (d.family) {
    case ShapeFamily::Path: {
      lv::imaging::PathData p;
      p.setData(QString::fromLatin1(d.path));
      return p.bounds().translated(at);
    }
    case ShapeFamily::Arc:
      return lv::imaging::Canvas::arcPath(at, {kArcRadius, kArcRadius}, d.start, d.sweep).boundingRect();
    default: return d.picture.translated(at);
  }
}

}  // namespace

TEST(ShapeLibrary, SixtyEightShapesInListOrder) {
  const QStringList names = shapeNames();
  ASSERT_EQ(names.size(), 68);
  EXPECT_EQ(names.first(), "ARROW B");
  EXPECT_EQ(names[15], "CIRCLE");
  EXPECT_EQ(names[27], "CIRCLE 90 RT");
  EXPECT_EQ(names[47], "SQUARE");
  EXPECT_EQ(names.last(), "TRIANGLE RIGHT RT");
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 68);
  std::map<ShapeFamily, int> families;
  for (const ShapeDef& d : shapeTable()) ++families[d.family];
  EXPECT_EQ(families[ShapeFamily::Path], 49);
  EXPECT_EQ(families[ShapeFamily::Circle], 4);
  EXPECT_EQ(families[ShapeFamily::Arc], 12);
  EXPECT_EQ(families[ShapeFamily::Ellipse], 3);

  lv::core::AppState s;
  ShapeTool tool(s);
  for (int i = 0; i < kShapeCount; ++i) {
    const bool circleFamily = i >= 15 && i <= 30;
    EXPECT_EQ(tool.LoadShapePath(i), !circleFamily) << i;
    EXPECT_EQ(outlinesEnabled(i), !circleFamily) << i;
    EXPECT_EQ(tool.pathData().isEmpty(), shapeTable()[i].family != ShapeFamily::Path) << names[i].toStdString();
  }
}

TEST_F(ShapeTest, EveryShapeStampsItsOwnInkInsideItsDesignBox) {
  const QPointF at(100, 100);
  in.shape.colour = 0xFF00FF00;
  std::map<QByteArray, QString> seen;
  for (int i = 0; i < kShapeCount; ++i) {
    const ShapeDef& d = shapeTable()[i];
    stamp(i, at);
    const QRect ink = inkBounds(picture, kWhite);
    ASSERT_FALSE(ink.isNull()) << d.name;
    const QRectF centres(QPointF(ink.topLeft()), QPointF(ink.bottomRight()));  // of the inked pixels
    EXPECT_TRUE(expectedBox(d, at).contains(centres)) << d.name << " " << ink;
    EXPECT_TRUE(centres.adjusted(-1, -1, 1, 1).contains(ownBox(d, at))) << d.name << " " << ink;
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()),
        QCryptographicHash::Sha1);
    const auto [where, fresh] = seen.emplace(hash, d.name);
    EXPECT_TRUE(fresh) << d.name << " looks like " << where->second.toStdString();
  }
}

TEST_F(ShapeTest, SquareWithFillInnerAndOuterCopies) {
  canvas.setStrokeColor(Qt::red);  // the picture's pen, as a red drawing left it
  in.shape.colour = 0xFF00FF00;
  stamp(47, {100, 100});
  EXPECT_EQ(picture.pixel(145, 145), kGreen);  // the fill
  EXPECT_EQ(picture.pixel(131, 145), kGreen);
  EXPECT_EQ(picture.pixel(130, 145), kRed);    // the shape's own outline
  EXPECT_EQ(picture.pixel(160, 145), kRed);
  EXPECT_EQ(picture.pixel(128, 150), kGreen);  // the inner copy, in the panel's colour
  EXPECT_EQ(picture.pixel(158, 128), kGreen);
  EXPECT_EQ(picture.pixel(162, 145), kWhite);  // no outer copy
  EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(128, 128), QPoint(160, 160)));
  EXPECT_EQ(s.PATHINN_CLR, 0xFF00FF00u);

  // "Outer" chosen in blue: the next stamp adds the outer copy, 4 right and down of the inner one.
  in.shape.role = ShapeRole::Outer;
  in.shape.colour = 0xFF0000FF;
  shapes.DrawOuterOutline(in.shape);
  EXPECT_TRUE(s.DRWOUT_FLG);
  load(blank({300, 300}));
  ASSERT_TRUE(click({100, 100})->drawn);
  EXPECT_EQ(picture.pixel(132, 145), kBlue);
  EXPECT_EQ(picture.pixel(162, 145), kBlue);
  EXPECT_EQ(picture.pixel(145, 162), kBlue);
  EXPECT_EQ(picture.pixel(128, 150), kBlue);  // the inner copy takes the panel's colour of now
  EXPECT_EQ(picture.pixel(130, 145), kGreen); // the shape's outline: the pen's last colour (the inner copy's)
  EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(128, 128), QPoint(162, 162)));
  EXPECT_EQ(s.PATHOUT_CLR, 0xFF0000FFu);
}

TEST_F(ShapeTest, QuarterArcIsTheUpperLeftQuarter) {
  in.shape.colour = 0xFF00FF00;
  stamp(27, {50, 50}, {120, 120});  // CIRCLE 90 RT
  const QRect ink = inkBounds(picture, kWhite);
  EXPECT_TRUE(QRect(QPoint(8, 8), QPoint(51, 51)).contains(ink)) << ink;
  EXPECT_GT(ink.width(), 38);
  EXPECT_GT(ink.height(), 38);
  EXPECT_EQ(picture.pixel(30, 30), kGreen);  // the sector's fill
  EXPECT_EQ(picture.pixel(70, 70), kWhite);
}

TEST_F(ShapeTest, CirclesDrawNoOutlineCopies) {
  in.shape.colour = 0xFF00FF00;
  stamp(15, {10, 10}, {120, 120});  // CIRCLE, inner outline flagged
  EXPECT_FALSE(shapes.outlinesEnabled());
  EXPECT_TRUE(s.DRWINN_FLG);
  const QImage withInner = picture;
  EXPECT_TRUE(QRect(QPoint(9, 9), QPoint(91, 91)).contains(inkBounds(picture, kWhite)));
  EXPECT_EQ(picture.pixel(50, 50), kGreen);
  s.DRWINN_FLG = s.DRWOUT_FLG = false;
  canvas.setStrokeColor(Qt::black);  // the flagged outline took the pen's colour
  load(blank({120, 120}));
  click({10, 10});
  EXPECT_EQ(picture, withInner);
}

TEST_F(ShapeTest, EllipseAfterAStarDrawsNoStar) {
  in.shape.index = 50;  // STAR5
  shapes.shapeClicked(in.shape);
  stamp(37, {100, 100});  // ELLIPSE SMALL
  const QRect ink = inkBounds(picture, kWhite);
  EXPECT_TRUE(QRect(QPoint(139, 139), QPoint(161, 151)).contains(ink)) << ink;
}

TEST_F(ShapeTest, OffsetPathDataFollowsTheOutlineChoices) {
  struct Case {
    OutlineOp op;
    double amount;
    const char* text;  // SQUARE's path afterwards
  } cases[] = {
      {OutlineOp::Add, -2, "M28,28 L28,28 L58,28 L58,58 L28,58 L28,28 "},
      {OutlineOp::Multiply, 2, "M60,60 L60,60 L120,60 L120,120 L60,120 L60,60 "},
      {OutlineOp::Multiply, -1, "M-30,-30 L-30,-30 L-60,-30 L-60,-60 L-30,-60 L-30,-30 "},
      {OutlineOp::None, 5, "M30,30 L30,30 L60,30 L60,60 L30,60 L30,30 "},
      {OutlineOp::Add, 0.5, "M30,30 L30,30 L60,30 L60,60 L30,60 L30,30 "},  // halves to even
      {OutlineOp::Add, 1.5, "M32,32 L32,32 L62,32 L62,62 L32,62 L32,32 "},
  };
  for (const Case& c : cases) {
    for (Outline mode : {Outline::Inner, Outline::Outer}) {
      ShapePanel panel;
      (mode == Outline::Inner ? panel.innerOp : panel.outerOp) = c.op;
      (mode == Outline::Inner ? panel.outerOp : panel.innerOp) = OutlineOp::Multiply;  // plays no part
      shapes.LoadShapePath(47);
      shapes.OffsetPathData(mode, c.amount, panel);
      EXPECT_EQ(shapes.pathData().data(), c.text) << int(mode) << " " << int(c.op) << " " << c.amount;
    }
  }
  shapes.LoadShapePath(15);  // circles have no path: it stays empty
  shapes.OffsetPathData(Outline::Inner, -2, ShapePanel{});
  EXPECT_EQ(shapes.pathData().data(), "");
  // On the picture the path is first moved to the press point: "x" 2 for
  // the outer copy doubles the moved and inner-offset coordinates.
  in.shape.outerOp = OutlineOp::Multiply;
  in.shape.outerAmount = "2";
  in.shape.colour = 0xFF00FF00;
  in.shape.index = 47;
  shapes.shapeClicked(in.shape);
  s.DRWOUT_FLG = true;
  load(blank({400, 400}));
  click({100, 100});
  EXPECT_NE(picture.pixel(256, 280), kWhite);  // 128 x 2
  EXPECT_NE(picture.pixel(316, 280), kWhite);  // 158 x 2
}

TEST_F(ShapeTest, AnAmountThatIsNoNumberLeavesThatOutlineOut) {
  in.shape.colour = 0xFF00FF00;
  in.shape.innerAmount = "two";
  in.shape.index = 47;
  shapes.shapeClicked(in.shape);
  s.DRWOUT_FLG = true;
  load(blank({300, 300}));
  click({100, 100});
  // No inner copy; the outer one is moved from the shape itself (+4).
  EXPECT_EQ(picture.pixel(128, 150), kWhite);
  EXPECT_EQ(picture.pixel(134, 150), kGreen);
  EXPECT_EQ(picture.pixel(164, 150), kGreen);
  EXPECT_EQ(outlineAmount(" 4 "), 4.0);
  EXPECT_EQ(outlineAmount("-2.5"), -2.5);
  for (const char* bad : {"", "x", "4a", "inf", "nan", "1e999"}) EXPECT_FALSE(outlineAmount(bad)) << bad;
  // A huge factor moves the copy far off the picture; the stamp still ends.
  in.shape.innerAmount = "-2";
  in.shape.outerOp = OutlineOp::Multiply;
  in.shape.outerAmount = "1e300";
  load(blank({300, 300}));
  click({100, 100});
  EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(128, 128), QPoint(160, 160)));
}

TEST_F(ShapeTest, PreviewFlagsAndColours) {
  in.shape.index = 47;
  in.shape.colour = 0xFF00FF00;
  shapes.shapeClicked(in.shape);
  const QImage& preview = shapes.preview();
  ASSERT_EQ(preview.size(), QSize(90, 90));
  EXPECT_EQ(preview.pixelColor(45, 45), QColor(Qt::green));       // filled while "Fill" is the role
  EXPECT_EQ(preview.pixelColor(30, 45), QColor(Qt::black));       // the preview's own pen
  EXPECT_EQ(preview.pixelColor(28, 50), QColor(Qt::green));       // the inner copy
  EXPECT_EQ(preview.pixelColor(5, 5).alpha(), 0);
  EXPECT_EQ(s.HLDLIST8_INDEX, 47);
  EXPECT_TRUE(s.DRWFIL_FLG && s.DRWINN_FLG && s.IMAGENOBITMAP_FLG);
  EXPECT_FALSE(s.DRWOUT_FLG);
  EXPECT_EQ(s.PATHFILL_CLR, 0xFF00FF00u);

  // Another shape with "Inner" as the role: a fresh preview without fill,
  // the part flags from the role buttons, the fill colour kept.
  in.shape.index = 45;
  in.shape.role = ShapeRole::Inner;
  in.shape.colour = 0xFF0000FF;
  shapes.shapeClicked(in.shape);
  EXPECT_EQ(shapes.preview().pixelColor(45, 45).alpha(), 0);
  EXPECT_EQ(shapes.preview().pixelColor(20, 40), QColor(Qt::green));  // outlined with the pen's last colour
  EXPECT_FALSE(s.DRWFIL_FLG);
  EXPECT_EQ(s.PATHFILL_CLR, 0xFF00FF00u);
  EXPECT_EQ(s.PATHINN_CLR, 0xFF0000FFu);

  // Colour panel and role buttons.
  in.shape.colour = 0xFF112233;
  shapes.panelColourChanged(in.shape);
  EXPECT_EQ(s.PATHINN_CLR, 0xFF112233u);
  in.shape.role = ShapeRole::Outer;
  in.shape.colour = 0xFF445566;
  shapes.panelColourChanged(in.shape);
  EXPECT_EQ(s.PATHOUT_CLR, 0xFF445566u);
  EXPECT_EQ(s.PATHINN_CLR, 0xFF112233u);
  in.shape.role = ShapeRole::Fill;
  shapes.panelColourChanged(in.shape);
  EXPECT_EQ(s.PATHFILL_CLR, 0xFF00FF00u);
  shapes.fillRoleChosen(in.shape);
  EXPECT_EQ(s.PATHFILL_CLR, 0xFF445566u);
  EXPECT_TRUE(s.DRWFIL_FLG);
}

TEST(ShapePreview, InnerChosenBeforeAnyShapeMakesTheSmallPreview) {
  lv::core::AppState s;
  ShapeTool tool(s);
  EXPECT_TRUE(tool.DrawInnerOutline(ShapePanel{}));
  EXPECT_EQ(tool.preview().size(), QSize(87, 83));
  EXPECT_TRUE(s.IMAGENOBITMAP_FLG && s.DRWINN_FLG);
}
