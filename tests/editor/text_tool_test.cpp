/*
 * Checks the text tool from its lists to the pixels it draws. The pure helpers come first: the
 * font family and size lists, how memo text splits into lines, and the box that the lines and font
 * size give. The DrawingTest cases then take the switched-on tool through a press and a release on
 * a real picture. They check the box, the font handed to the canvas, the ink's colour and place,
 * and the undo states that are added.
 */
#include "editor/text_tool.h"

#include "tests/editor/drawing_fixture.h"

#include <gtest/gtest.h>

using namespace lv::editor;
using namespace lv::editor::test;
using lv::imaging::test::blank;
using lv::imaging::test::inkBounds;
using lv::imaging::test::inked;

TEST(TextTool, ListsAsShown) {
  ASSERT_EQ(textFamilies().size(), 20);
  EXPECT_EQ(textFamilies().first(), "Arial");
  EXPECT_EQ(textFamilies()[11], "MS San Serif");
  EXPECT_EQ(textFamilies()[15], "Segove UI");
  EXPECT_EQ(textFamilies().last(), "Verdana");
  EXPECT_EQ(textSizes(), QList<int>({8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 28, 36, 48, 72}));
}

TEST(TextTool, MemoLines) {
  struct Case {
    const char* text;
    QStringList lines;
  } cases[] = {{"", {}},
               {"Hello", {"Hello"}},
               {"one\ntwo", {"one", "two"}},
               {"one\r\ntwo\r\n", {"one", "two"}},
               {"one\n", {"one"}},
               {"\n", {""}},
               {"a\n\nb", {"a", "", "b"}}};
  // A final newline adds no empty line, but a lone "\n" gives one empty line. "\r\n" splits the
  // same way as "\n".
  for (const Case& c : cases) EXPECT_EQ(memoLines(c.text), c.lines) << c.text;
}

// The cases show the box's top-left is always 50 pixels up and left of the point. Its right edge
// is the point's x plus the font size times the longer of 100 and the longest line's length, so
// "Hello" at 12 gives 200 + 100 × 12 = 1400, and 150 x's at 10 give 60 + 1500 = 1560. Its bottom
// edge is the point's y plus the size times the line count, so three lines at 72 give 216.
TEST(TextTool, BoxGrowsWithTheLongestLine) {
  struct Case {
    QStringList lines;
    int size;
    QPointF at;
    QRectF box;
  } cases[] = {
      {{"Hello"}, 12, {200, 100}, QRectF(QPointF(150, 50), QPointF(1400, 112))},
      {{}, 12, {200, 100}, QRectF(QPointF(150, 50), QPointF(1400, 100))},
      {{QString(150, u'x'), "short"}, 10, {60, 70}, QRectF(QPointF(10, 20), QPointF(1560, 90))},
      {{"a", "b", "c"}, 72, {0, 0}, QRectF(QPointF(-50, -50), QPointF(7200, 216))},
  };
  for (const Case& c : cases) {
    lv::core::AppState s;
    EXPECT_EQ(textBox(s, c.lines, c.size, c.at), c.box) << c.lines.join('|').toStdString();
    // textBox also leaves the box's width and height, measured from the pressed point, in the
    // state. For "Hello" these are 1200 and 12.
    EXPECT_EQ(s.WKFONTWIDTH, float(c.box.right() - c.at.x()));
    EXPECT_EQ(s.WKFONTHEIGHT, float(c.box.bottom() - c.at.y()));
  }
}

TEST_F(DrawingTest, TextSitsAtTheBoxesLeftAndBottomEdgeReadingRightToLeft) {
  load(blank({1500, 200}));
  const int states = s.IMAGE_ARRPOS;
  toggleTextTool(s, lamps);
  in.page = EditPage::Text;
  in.text.lines = memoLines("Hello,");
  in.text.family = "Liberation Sans";
  in.text.colour = 0xFFFF0000;
  in.text.bold = true;
  // No size is set in in.text, yet the box and the canvas font both come out at 12 pixels.
  ASSERT_EQ(stroke.press(Qt::LeftButton, {200, 100}, in), "200 x 100");
  EXPECT_EQ(s.WKRECT, QRectF(QPointF(150, 50), QPointF(1400, 112)));
  lv::imaging::TextFont font;
  font.family = "Liberation Sans";
  font.pixelSize = 12;
  font.bold = true;
  EXPECT_EQ(canvas.font(), font);
  ASSERT_TRUE(stroke.release({200, 100}, picture, owners, in)->drawn);

  const QRect ink = inkBounds(picture, kWhite);
  ASSERT_FALSE(ink.isNull());
  EXPECT_TRUE(s.WKRECT.toRect().contains(ink)) << ink;
  EXPECT_LE(ink.left(), 154);
  EXPECT_GE(ink.bottom(), 106);
  // In the font colour.
  int red = 0, other = 0;
  // With red text on white, blended edge pixels keep a red channel near 255. Any pixel with red
  // under 250 would be a colour that does not belong to the font.
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const QRgb p = picture.pixel(x, y);
      red += p == qRgb(255, 0, 0);
      other += qRed(p) < 250;
    }
  EXPECT_GT(red, 10);
  EXPECT_EQ(other, 0);
  // The comma shows at the left end: the leftmost ink is short and low,
  // unlike the stem of the "H".
  const QRect strong = inkBounds(picture, kWhite, 60);
  int top = -1, bottom = -1;
  for (int y = strong.top(); y <= strong.bottom(); ++y)
    if (inked(picture, strong.left(), y, kWhite, 60)) {
      if (top < 0) top = y;
      bottom = y;
    }
  EXPECT_LE(bottom - top, 5);
  EXPECT_GE(top, strong.top() + 5);
  // One press and release adds exactly one undo state.
  EXPECT_EQ(s.IMAGE_ARRPOS, states + 1);
}

TEST_F(DrawingTest, EmptyMemoDrawsNothingButAddsAState) {
  toggleTextTool(s, lamps);
  const QImage before = picture;
  const auto r = click({100, 100});
  ASSERT_TRUE(r && r->drawn);
  // The default font gives the same box as the empty-lines case: 100 + 100 × 12 = 1300 on the
  // right, and no height because there are no lines.
  EXPECT_EQ(s.WKRECT, QRectF(QPointF(50, 50), QPointF(1300, 100)));
  EXPECT_EQ(picture, before);
  // The picture is unchanged, yet a second history file is written and the picture is marked as
  // needing a save.
  EXPECT_EQ(historyFiles(), QStringList({"pic@1.png", "pic@2.png"}));
  EXPECT_TRUE(s.NEEDSAVE_FLG);
}
