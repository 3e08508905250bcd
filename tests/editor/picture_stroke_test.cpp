/*
 * Tests PictureStroke and the drawing settings on the DrawingTest fixture. Each stroke is a press,
 * moves and a release with the chosen tool. Rectangles and ellipses return a band during moves;
 * lines, dots and arcs return none and draw only at the release. A drawing release writes one more
 * history state file and sets NEEDSAVE_FLG. The pen width comes from the active page. UndoLastEdit
 * brings back the picture after every tool.
 */
#include "editor/picture_stroke.h"

#include "platform/imaging/picture_io.h"
#include "tests/editor/drawing_fixture.h"

#include <gtest/gtest.h>

using namespace lv::editor;
using namespace lv::editor::test;
using lv::imaging::test::blank;
using lv::imaging::test::inkBounds;

namespace {

const QRgb kRed = qRgb(255, 0, 0);

// True only if every pixel of the rect equals the colour; QRect's right and bottom are inclusive.
bool all(const QImage& img, const QRect& r, QRgb colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixel(x, y) != colour) return false;
  return true;
}

}  // namespace

TEST_F(DrawingTest, RectangleDragShowsABandAndDrawsAtTheReleaseOnly) {
  s.DRAW_COLOR = 0xFFFF0000;
  for (bool fill : {false, true}) {
    // Forward, reversed and fractional end points; each is expected to give the same pixels, (100,
    // 100) to (150, 130).
    for (auto [from, to] : {std::pair{QPointF(100, 100), QPointF(150, 130)}, {QPointF(150, 130), QPointF(100, 100)},
                            {QPointF(100.6, 130.2), QPointF(150.9, 100.4)}}) {
      load(blank({200, 200}));
      const QImage before = picture;
      const int states = s.IMAGE_ARRPOS;
      chooseDrawTool(s, lamps, draw_mode::Rectangle);
      in.fill = fill;
      s.NEEDSAVE_FLG = false;
      // The press reports the pointer status of the pixel under it.
      ASSERT_EQ(stroke.press(Qt::LeftButton, from, in), pointerStatus(lv::editor::pixelOf(from)));
      const auto halfway = stroke.move((from + to) / 2);
      ASSERT_TRUE(halfway && halfway->band);
      const auto last = stroke.move(to);
      ASSERT_TRUE(last && last->band);
      EXPECT_EQ(last->band->figure.kind, lv::imaging::FigureKind::Rectangle);
      EXPECT_EQ(last->band->figure.rect, QRectF(QPointF(100, 100), QPointF(150, 130)));
      EXPECT_EQ(last->status, pointerStatus(lv::editor::pixelOf(to)));
      // Moves show only the band: the picture and the history stay untouched until the release.
      EXPECT_EQ(picture, before);
      EXPECT_EQ(s.IMAGE_ARRPOS, states);

      const auto r = stroke.release(to, picture, owners, in);
      ASSERT_TRUE(r && r->drawn) << r->error.toStdString();
      // A one-pixel outline on all four sides, ends included; the inside is red only when fill is
      // set.
      EXPECT_TRUE(all(picture, QRect(QPoint(100, 100), QPoint(150, 100)), kRed));
      EXPECT_TRUE(all(picture, QRect(QPoint(100, 130), QPoint(150, 130)), kRed));
      EXPECT_TRUE(all(picture, QRect(QPoint(100, 100), QPoint(100, 130)), kRed));
      EXPECT_TRUE(all(picture, QRect(QPoint(150, 100), QPoint(150, 130)), kRed));
      EXPECT_TRUE(all(picture, QRect(QPoint(101, 101), QPoint(149, 129)), fill ? kRed : kWhite));
      EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(100, 100), QPoint(150, 130)));
      // One more history state, holding exactly these pixels; the picture is changed.
      EXPECT_EQ(s.IMAGE_ARRPOS, states + 1);
      // The newest history file, PICTFOLDER plus DRWIMAGE_ARR at IMAGE_ARRPOS, holds the drawn
      // pixels; the format conversion makes the comparison independent of how the file loads.
      EXPECT_EQ(lv::imaging::loadPicture(s.PICTFOLDER + s.DRWIMAGE_ARR[s.IMAGE_ARRPOS]).convertToFormat(picture.format()),
                picture);
      EXPECT_TRUE(s.NEEDSAVE_FLG);
      EXPECT_FALSE(stroke.inProgress());
    }
  }
}

TEST_F(DrawingTest, BandUsesThePenOfTheLastReleaseAndTheSlider) {
  // The width is also returned as text in this fixed exponent form.
  EXPECT_EQ(setDrawPenWidth(s, canvas, 5), " 5.00000000000000E+0000");
  s.DRAW_COLOR = 0xFF0000FF;
  chooseDrawTool(s, lamps, draw_mode::Ellipse);
  stroke.press(Qt::LeftButton, {20, 20}, in);
  auto m = stroke.move({60, 40});
  ASSERT_TRUE(m && m->band);
  EXPECT_EQ(m->band->width, 5);                      // the slider sets the pen at once
  // Until a release has set the pen colour, the band stays black; after the release below, it is
  // blue.
  EXPECT_EQ(m->band->colour, QColor(Qt::black));     // the colour only at a release
  EXPECT_EQ(m->band->figure.kind, lv::imaging::FigureKind::Ellipse);
  // The band's area covers the rect (20, 20) to (60, 40) widened by the pen, here by 3 on each
  // side.
  EXPECT_TRUE(m->band->area().contains(QRectF(17, 17, 46, 26)));
  stroke.release({60, 40}, picture, owners, in);
  stroke.press(Qt::LeftButton, {20, 20}, in);
  m = stroke.move({60, 40});
  EXPECT_EQ(m->band->colour, QColor(Qt::blue));
}

TEST_F(DrawingTest, LinesDotsAndArcsDrawOnlyAtTheRelease) {
  struct Case {
    QLatin1String mode;
    QPointF from, to;
    QRect ink;  // the ink's bounds with pen 1
  } cases[] = {
      {draw_mode::Line, {10, 10}, {190, 80}, QRect(QPoint(10, 10), QPoint(190, 80))},
      {draw_mode::Point, {10, 10}, {190, 80}, QRect(QPoint(10, 10), QPoint(190, 80))},
      {draw_mode::Point, {30, 40}, {30, 40}, QRect(30, 40, 1, 1)},
      {draw_mode::Line, {30, 40}, {30, 40}, QRect(30, 40, 1, 1)},
      // Arc 180 through 180 around the press: the upper half, radii from the release in any direction.
      {draw_mode::Arc, {100, 100}, {140, 130}, QRect(QPoint(60, 70), QPoint(140, 100))},
      {draw_mode::Arc, {100, 100}, {60, 70}, QRect(QPoint(60, 70), QPoint(140, 100))},
  };
  QImage first;
  for (const Case& c : cases) {
    load(blank({200, 200}));
    chooseDrawTool(s, lamps, c.mode);
    stroke.press(Qt::LeftButton, c.from, in);
    const auto m = stroke.move((c.from + c.to) / 2);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->band) << c.mode.data();
    ASSERT_TRUE(stroke.release(c.to, picture, owners, in)->drawn);
    const QRect ink = inkBounds(picture, kWhite);
    // Each bound may differ by one pixel either way, to allow for antialiasing.
    EXPECT_TRUE(ink.adjusted(-1, -1, 1, 1).contains(c.ink) && c.ink.adjusted(-1, -1, 1, 1).contains(ink))
        << c.mode.data() << " " << ink;
  }
  // A wider pen makes a wider dot.
  load(blank({200, 200}));
  setDrawPenWidth(s, canvas, 3);
  chooseDrawTool(s, lamps, draw_mode::Point);
  click({30, 40});
  // A 3-pixel dot at (30, 40) covers 29 to 31 in both directions.
  EXPECT_EQ(inkBounds(picture, kWhite), QRect(29, 39, 3, 3));
}

TEST_F(DrawingTest, ArcAnglesStartAt180AndFollowTheSliders) {
  chooseDrawTool(s, lamps, draw_mode::Arc);
  EXPECT_EQ(s.WKARCANGLE, 180);
  EXPECT_EQ(s.WKARCANGLE2, 180);
  setArcStart(s, 0);
  setArcSweep(s, 90);
  drag({100, 100}, {}, {140, 140});
  // With start 0 and sweep 90 and radii of 40, the arc stays within the box from the press to the
  // release, give or take a pixel.
  EXPECT_TRUE(QRect(QPoint(99, 99), QPoint(141, 141)).contains(inkBounds(picture, kWhite)));
}

TEST_F(DrawingTest, NothingHappensWhileDrawingIsOff) {
  // Drawing starts switched off with LINE as the mode, so every handler returns nothing.
  EXPECT_EQ(s.DRAW_MODE, "LINE");
  const QImage before = picture;
  EXPECT_FALSE(stroke.press(Qt::LeftButton, {10, 10}, in));
  EXPECT_FALSE(stroke.move({50, 50}));
  EXPECT_FALSE(stroke.release({50, 50}, picture, owners, in));
  EXPECT_EQ(picture, before);
  // Only the loaded state exists, and nothing is marked as needing a save.
  EXPECT_EQ(historyFiles(), QStringList{"pic@1.png"});
  EXPECT_FALSE(s.NEEDSAVE_FLG);
}

TEST_F(DrawingTest, SwitchWithoutAToolStillAddsAState) {
  toggleDrawing(s, lamps);
  const QImage before = picture;
  // With drawing on but no tool chosen, a click paints nothing yet still records a state and sets
  // NEEDSAVE_FLG.
  const auto r = click({50, 50});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->drawn);
  EXPECT_EQ(picture, before);
  EXPECT_EQ(historyFiles(), QStringList({"pic@1.png", "pic@2.png"}));
  EXPECT_TRUE(s.NEEDSAVE_FLG);
}

TEST_F(DrawingTest, RightPressSwitchesEverythingOffAndEndsNothing) {
  chooseDrawTool(s, lamps, draw_mode::Rectangle);
  toggleAreaMarking(s, lamps);
  // A right press returns nothing, clears every lamp and both drawing flags, keeps DRAW_MODE, and
  // leaves no stroke for the release to end.
  EXPECT_FALSE(stroke.press(Qt::RightButton, {50, 50}, in));
  EXPECT_EQ(lamps, ToolLamps{});
  EXPECT_FALSE(s.DRAW_FLG || s.DRAW3_FLG);
  EXPECT_EQ(s.DRAW_MODE, "RECTANGLE");
  EXPECT_FALSE(stroke.release({50, 50}, picture, owners, in));
  EXPECT_EQ(historyFiles(), QStringList{"pic@1.png"});
}

TEST_F(DrawingTest, WithoutAPictureNothingIsDrawnOrRemembered) {
  chooseDrawTool(s, lamps, draw_mode::Rectangle);
  QImage none;
  stroke.press(Qt::LeftButton, {10, 10}, in);
  // A null picture gets no drawing and no history state, but the release still returns a status.
  const auto r = stroke.release({20, 20}, none, owners, in);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->drawn);
  EXPECT_EQ(r->status, "20 x 20");
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(historyFiles(), QStringList{"pic@1.png"});
  EXPECT_FALSE(s.NEEDSAVE_FLG);
  EXPECT_FALSE(stroke.inProgress());
}

TEST_F(DrawingTest, PenWidthComesFromTheActivePage) {
  s.DRAWPEN_THK = 1;
  s.DRWSHPPEN_THK = 3;
  chooseDrawTool(s, lamps, draw_mode::Rectangle);
  struct Case {
    EditPage page;
    int width;  // of the outline drawn
  } cases[] = {{EditPage::Shapes, 3}, {EditPage::Text, 3}, {EditPage::Draw, 1}, {EditPage::Merge, 1}};
  for (const Case& c : cases) {
    load(blank({200, 200}));
    in.page = c.page;
    drag({50, 50}, {{100, 100}}, {100, 100});
    // Integer halving: a 3 pen widens the ink by 1 on each side, and a 1 pen by 0.
    const int side = c.width / 2;
    EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(50 - side, 50 - side), QPoint(100 + side, 100 + side)))
        << int(c.page);
  }
}

TEST_F(DrawingTest, SettingsActOnThePictureAtOnce) {
  setDrawColour(s, canvas, 0xFF00FF00, EditPage::Shapes);
  EXPECT_EQ(s.DRAW_COLOR, 0xFF00FF00u);
  // On the Shapes page the colour is only stored; the canvas fill stays black until the Draw page
  // sets it.
  EXPECT_EQ(canvas.fillColor(), QColor(Qt::black));
  setDrawColour(s, canvas, 0xFF0000FF, EditPage::Draw);
  EXPECT_EQ(canvas.fillColor(), QColor(Qt::blue));
  setShapePenWidth(s, canvas, 7);
  EXPECT_EQ(s.DRWSHPPEN_THK, 7);
  EXPECT_EQ(canvas.strokeWidth(), 7);
}

TEST_F(DrawingTest, UndoAfterEveryToolRestoresThePicture) {
  QImage source = blank({100, 80}, Qt::red);
  const QString sourceFile = root.file("source.png");
  ASSERT_TRUE(lv::imaging::savePicture(source, sourceFile, -1));
  ASSERT_TRUE(merge.open(sourceFile, 5));
  // A marked source area, so the merge tool has something to stamp.
  s.WKRECT2 = QRectF(10, 10, 50, 30);
  in.shape.index = 50;  // STAR5
  shapes.shapeClicked(in.shape);
  in.text.lines = {"Undo me"};
  in.text.colour = 0xFF000000;
  using Switch = std::function<void()>;
  const std::pair<const char*, Switch> tools[] = {
      {"line", [&] { chooseDrawTool(s, lamps, draw_mode::Line); }},
      {"rectangle", [&] { chooseDrawTool(s, lamps, draw_mode::Rectangle); }},
      {"rounded", [&] { chooseDrawTool(s, lamps, draw_mode::RoundRectangle); }},
      {"ellipse", [&] { chooseDrawTool(s, lamps, draw_mode::Ellipse); }},
      {"arc", [&] { chooseDrawTool(s, lamps, draw_mode::Arc); }},
      {"dot", [&] { chooseDrawTool(s, lamps, draw_mode::Point); }},
      {"shape", [&] { toggleShapeTool(s, lamps); }},
      {"text", [&] { toggleTextTool(s, lamps); }},
      {"merge", [&] { toggleMergeTool(s, lamps); }},
  };
  for (const auto& [name, switchOn] : tools) {
    load(blank({200, 200}));
    const QImage before = picture;
    // Every tool is switched off first, so only the tool being tested is active for its drag.
    SwitchDrawToolsOff(s, lamps);
    switchOn();
    drag({60, 60}, {{90, 80}}, {120, 100});
    EXPECT_NE(picture, before) << name;
    ASSERT_TRUE(UndoLastEdit(s, owners, picture)) << name;
    // Converted because the restored picture may load in another format than the one drawn on.
    EXPECT_EQ(picture.convertToFormat(before.format()), before) << name;
  }
}
