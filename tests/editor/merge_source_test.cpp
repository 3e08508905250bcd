/*
 * Tests MergeSource, a second picture whose area is marked by dragging over it and then stamped
 * into the edited picture with the merge tool. MergeTest builds on DrawingTest. Its SetUp saves a
 * 100 x 80 white source with a red 50 x 30 block, opens it with filter index 5 and loads a 400 x
 * 300 white picture to edit. The order the tests follow is: toggleAreaMarking, then press, move
 * and release on the source to set WKRECT2, then toggleMergeTool and a click to stamp. restore()
 * brings back the source's clean copy without frames.
 */
#include "editor/merge_source.h"

#include "core/file_types.h"
#include "platform/imaging/picture_io.h"
#include "tests/editor/drawing_fixture.h"
#include "tests/platform/imaging/imaging_test_util.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace lv::editor;
using namespace lv::editor::test;
using lv::imaging::test::blank;
using lv::imaging::test::inkBounds;

namespace {

const QRgb kRed = qRgb(255, 0, 0);

class MergeTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A 100 x 80 white source with a red 50 x 30 area at (10,10).
    QImage source = blank({100, 80});
    QPainter(&source).fillRect(10, 10, 50, 30, Qt::red);
    sourceFile = root.file("source.png");
    ASSERT_TRUE(lv::imaging::savePicture(source, sourceFile, -1));
    // The second argument is kept as the dialog's filter index, HLDFILTER_INDEX2.
    ASSERT_TRUE(merge.open(sourceFile, 5));
    load(blank({400, 300}));
  }
  // One left-button drag on the source: press, each move in turn, then release.
  void markArea(QPointF from, std::initializer_list<QPointF> moves, QPointF to) {
    merge.press(Qt::LeftButton, from);
    for (QPointF m : moves) merge.move(m);
    merge.release(to);
  }
  QString sourceFile;
};

// True for the black frame but false for red (255 red) and white, so frame pixels can be told
// apart.
bool dark(QRgb p) { return qRed(p) < 128 && qGreen(p) < 128; }

}  // namespace

TEST(MergeDialog, TitleAndNineFilterEntries) {
  EXPECT_EQ(mergeOpenTitle(), "Open Pictures To Merge with Picture Above");
  const QStringList filters = lv::core::ToQtNameFilters(mergeOpenFilter());
  ASSERT_EQ(filters.size(), 9);
  EXPECT_TRUE(filters.first().startsWith("Bitmap Format Files")) << filters.first().toStdString();
  EXPECT_TRUE(filters.last().contains("*.wmf")) << filters.last().toStdString();
}

TEST_F(MergeTest, MarkedAreaIsStretchedIntoTheLargerBoxWithItsFrame) {
  EXPECT_EQ(s.filters.HLDFILTER_INDEX2, 5);
  toggleAreaMarking(s, lamps);
  merge.press(Qt::LeftButton, {10, 10});
  const auto first = merge.move({30, 20});
  ASSERT_TRUE(first);
  // The first move reports that the shown picture was reset to the clean copy before the band;
  // later moves do not reset it again.
  EXPECT_TRUE(first->restored);
  const auto second = merge.move({60, 40});
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->restored);
  // The frame runs from the press to one pixel short of the move point, (60, 40) minus one.
  EXPECT_EQ(second->frame.figure.rect, QRectF(QPointF(10, 10), QPointF(59, 39)));
  EXPECT_EQ(second->frame.colour, QColor(Qt::black));
  EXPECT_EQ(second->frame.width, 1);
  EXPECT_EQ(merge.picture(), merge.clean());  // the frame goes into the pixels at the release
  EXPECT_TRUE(merge.release({60, 40}));
  // After the release the marked area spans from the press to the release point, 50 x 30.
  EXPECT_EQ(s.WKRECT2, QRectF(10, 10, 50, 30));
  const QImage& marked = merge.picture();
  for (QPoint p : {QPoint(10, 25), QPoint(59, 25), QPoint(35, 10), QPoint(35, 39)})
    EXPECT_TRUE(dark(marked.pixel(p))) << p.x() << "," << p.y();
  EXPECT_EQ(marked.pixel(35, 25), kRed);
  // The clean copy never gets the frame, so its border pixels stay red.
  EXPECT_EQ(merge.clean().pixel(10, 25), kRed);

  toggleMergeTool(s, lamps);
  const auto r = click({300, 200});
  ASSERT_TRUE(r && r->drawn);
  // The box starts 50 pixels left and above the click and reaches the click plus the marked area's
  // size: (300 + 50, 200 + 30). The 50 x 30 area is stretched into this 100 x 80 box.
  EXPECT_EQ(s.WKRECT, QRectF(QPointF(250, 150), QPointF(350, 230)));
  // The ink ends at 349 and 229, the last pixels inside the box.
  EXPECT_EQ(inkBounds(picture, kWhite), QRect(QPoint(250, 150), QPoint(349, 229)));
  EXPECT_EQ(picture.pixel(300, 190), kRed);
  for (QPoint p : {QPoint(250, 190), QPoint(349, 190), QPoint(300, 150), QPoint(300, 229)})
    EXPECT_TRUE(dark(picture.pixel(p))) << p.x() << "," << p.y();
  EXPECT_EQ(historyFiles().size(), 3);

  // The clean copy back: no frame; the same area stamps again without it.
  EXPECT_TRUE(merge.restore());
  // restore() drops the frame from the shown picture, so stamping again copies the clean red edge
  // without it.
  EXPECT_EQ(merge.picture(), merge.clean());
  load(blank({400, 300}));
  click({300, 200});
  EXPECT_EQ(picture.pixel(250, 190), kRed);
}

TEST_F(MergeTest, AreasWithoutWidthOrHeightDrawNothing) {
  toggleMergeTool(s, lamps);
  struct Case {
    std::function<void()> mark;
    QRectF box;
  } cases[] = {
      {[] {}, QRectF(QPointF(250, 150), QPointF(300, 200))},  // nothing marked since the start
      {[&] { markArea({10, 10}, {{10, 40}}, {10, 40}); }, QRectF(QPointF(250, 150), QPointF(300, 230))},
  };
  toggleAreaMarking(s, lamps);
  for (const Case& c : cases) {
    c.mark();
    load(blank({400, 300}));
    const QImage before = picture;
    const int states = s.IMAGE_ARRPOS;
    const auto r = click({300, 200});
    ASSERT_TRUE(r && r->drawn);
    EXPECT_EQ(s.WKRECT, c.box);
    // Nothing is painted for an area without width or height, yet the click still adds one history
    // state.
    EXPECT_EQ(picture, before);
    EXPECT_EQ(s.IMAGE_ARRPOS, states + 1);
  }
}

TEST_F(MergeTest, AreaReachingPastTheSourceIsCutToIt) {
  toggleAreaMarking(s, lamps);
  // The source is only 100 x 80, so of the 60 x 40 drag from (80, 60), only (80, 60) to (100, 80)
  // is on it.
  markArea({80, 60}, {{140, 100}}, {140, 100});  // 60 x 40, of which 20 x 20 lie on the source
  toggleMergeTool(s, lamps);
  click({300, 200});
  // The box is (50 + 60) x (50 + 40) = 110 x 90.
  EXPECT_EQ(s.WKRECT, QRectF(QPointF(250, 150), QPointF(360, 240)));
  // 110 / 60 and 90 / 40 times the 20 x 20 source pixels, from the box's corner.
  const QRect ink = inkBounds(picture, kWhite);
  EXPECT_EQ(ink.topLeft(), QPoint(250, 150));
  // 20 x 110 / 60 = 36.7, about 37 columns wide, and 20 x 90 / 40 = 45 rows high.
  EXPECT_NEAR(ink.width(), 37, 1);
  EXPECT_NEAR(ink.height(), 45, 1);
}

TEST_F(MergeTest, ClickWithoutMoveFramesOnePixelOverOlderFrames) {
  toggleAreaMarking(s, lamps);
  markArea({20, 20}, {{40, 30}}, {40, 30});
  // A press and release at one point marks a 1 x 1 area at that pixel.
  markArea({70, 50}, {}, {70, 50});
  EXPECT_EQ(s.WKRECT2, QRectF(70, 50, 1, 1));
  EXPECT_TRUE(dark(merge.picture().pixel(20, 25)));  // the older frame stays
  EXPECT_TRUE(dark(merge.picture().pixel(70, 50)));
  EXPECT_EQ(merge.picture().pixel(71, 50), kWhite);
}

TEST_F(MergeTest, MarkingSwitchAndViewHandlers) {
  const QImage before = merge.picture();
  // Marking is off, so move and release return nothing and the source is left as it was.
  merge.press(Qt::LeftButton, {10, 10});  // marking is off
  EXPECT_FALSE(merge.move({50, 50}));
  EXPECT_FALSE(merge.release({50, 50}));
  EXPECT_EQ(merge.picture(), before);
  toggleAreaMarking(s, lamps);
  EXPECT_TRUE(lamps[Lamp::MergeArea]);
  // A right press switches marking off, clearing DRAW3_FLG, the area lamp and MOUSEDOWN_FLG2.
  merge.press(Qt::RightButton, {10, 10});
  EXPECT_FALSE(s.DRAW3_FLG);
  EXPECT_FALSE(lamps[Lamp::MergeArea]);
  EXPECT_FALSE(s.MOUSEDOWN_FLG2);
  // Each click() returns a value 0.01 higher than the last: 1.01, 1.02, 1.03.
  EXPECT_DOUBLE_EQ(merge.click(), 1.01);
  merge.click();
  EXPECT_DOUBLE_EQ(merge.click(), 1.03);
  // toggleStretch() flips the setting and returns its new value.
  EXPECT_TRUE(merge.toggleStretch());
  EXPECT_FALSE(merge.toggleStretch());
  lv::core::AppState other;
  ToolLamps otherLamps;
  // A MergeSource that has opened nothing has no clean copy to restore.
  EXPECT_FALSE(MergeSource(other, otherLamps).restore());
}

TEST_F(MergeTest, BadSourcesChangeNothingAndNameTheFile) {
  QByteArray png;
  {
    QFile f(sourceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    png = f.readAll();
  }
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;  // none: the file is missing
  } cases[] = {
      {"missing.png", std::nullopt},
      {"broken.png", QByteArray("this is no picture at all, just some text")},
      {"truncated.png", png.left(png.size() / 2)},
      {"empty.png", QByteArray()},
      {"huge.png", lv::imaging::test::pngClaimingSize({40000, 40000})},
  };
  const QImage shown = merge.picture(), clean = merge.clean();
  for (const Case& c : cases) {
    if (c.bytes) {
      ASSERT_TRUE(root.write(c.name, *c.bytes));
    }
    QString error;
    // Each bad file fails, and the error text holds the file name. The shown picture, the clean
    // copy and the kept filter index stay as the good source left them.
    EXPECT_FALSE(merge.open(root.file(c.name), 2, &error)) << c.name;
    EXPECT_TRUE(error.contains(c.name)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(merge.picture(), shown) << c.name;
    EXPECT_EQ(merge.clean(), clean) << c.name;
    EXPECT_EQ(s.filters.HLDFILTER_INDEX2, 5) << c.name;
  }
}
