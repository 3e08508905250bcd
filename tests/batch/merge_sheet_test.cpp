// "Merge 12": the layout, the sheet drawn from real files, the save rules.
#include "batch/merge_sheet.h"

#include "tests/batch/batch_fixtures.h"
#include "tests/support/temp_root.h"

using namespace lv::batch;

namespace {

// Collects the left edge of each cell in order, so a whole layout compares in one check.
std::vector<int> xs(const std::vector<QRect>& r) {
  std::vector<int> out;
  for (const QRect& q : r) out.push_back(q.x());
  return out;
}

TEST(MergeLayout, DrawnSizes) {
  // In these cases the width decides. Under 150, both sides are multiplied by 4; from 150 to 300
  // they are kept; above 300 they are divided by 4. A half rounds to the even number, so 75.5
  // gives 76 and 76.5 also gives 76.
  const std::pair<QSize, QSize> cases[] = {
      {{200, 150}, {200, 150}}, {{100, 80}, {400, 320}}, {{149, 10}, {596, 40}},
      {{150, 10}, {150, 10}},   {{300, 7}, {300, 7}},    {{302, 302}, {76, 76}},  // 75.5 -> 76
      {{306, 306}, {76, 76}},                                                   // 76.5 -> 76
      {{4000, 3000}, {1000, 750}},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(mergeDrawnSize(in), out) << in.width();
}

TEST(MergeLayout, RowsOfFiveAndRowsAsHighAsTheirTallestPicture) {
  const std::vector<QRect> equal = mergeLayout(std::vector<QSize>(12, QSize(200, 150)));
  ASSERT_EQ(equal.size(), 12u);
  // Cells start 10 in and step by width plus 10, five to a row: 10, 220, 430, 640, 850. Rows step
  // by the tallest picture in the row plus 20, so 150-high pictures put rows 170 apart.
  EXPECT_EQ(xs(equal), (std::vector<int>{10, 220, 430, 640, 850, 10, 220, 430, 640, 850, 10, 220}));
  EXPECT_EQ(equal[0].y(), 10);
  EXPECT_EQ(equal[5].y(), 180);  // rows 170 apart
  EXPECT_EQ(equal[10].y(), 350);
  // A tall first picture: the next row starts below it, not below the last one.
  const std::vector<QRect> tall =
      mergeLayout({QSize(200, 290), QSize(200, 150), QSize(200, 150), QSize(200, 150), QSize(200, 150), QSize(200, 150)});
  // Row two starts at the first row's top of 10, plus the 290 of its tallest picture, plus the 20
  // gap.
  EXPECT_EQ(tall[5].y(), 10 + 290 + 20);
  EXPECT_FALSE(tall[5].intersects(tall[0]));
  // A wide picture ends its row even though it is cut at the edge.
  const std::vector<QRect> wide = mergeLayout({QSize(290, 100), QSize(290, 100), QSize(290, 100), QSize(290, 50)});
  // At 290 wide, steps of 300 put the third cell at 610, where it runs past the sheet's edge. The
  // fourth cell still wraps to a new row at 10 + 100 + 20 = 130.
  EXPECT_EQ(xs(wide), (std::vector<int>{10, 310, 610, 10}));
  EXPECT_EQ(wide[3].y(), 130);
}

class MergeSheet : public lv::test::RootTest {};

TEST_F(MergeSheet, DrawsTheFirstTwelveAndNamesTheUnreadable) {
  QStringList paths;
  std::vector<QColor> colours;
  for (int i = 0; i < 14; ++i) {
    const QColor c = QColor::fromHsv((i * 25) % 360, 255, 230);
    colours.push_back(c);
    paths << root.file(QString("p%1.png").arg(i));
    ASSERT_TRUE(lv::test::writeSolid(paths.last(), {200, 150}, c));
  }
  ASSERT_TRUE(root.write("broken.jpg", "not a picture"));
  // Fourteen files go in but only the first twelve are used. Slot 3 is swapped for a file that is
  // not a picture, and the problem list must name it.
  paths[3] = root.file("broken.jpg");
  QStringList problems;
  const QImage sheet = MergeBatchPictures(paths, &problems);
  ASSERT_EQ(sheet.size(), QSize(860, 800));
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems.first().contains("broken.jpg"));
  // The cells follow on without the unreadable picture.
  std::vector<QSize> sizes(11, QSize(200, 150));
  const std::vector<QRect> cells = mergeLayout(sizes);
  int cell = 0;
  for (int i = 0; i < 12; ++i) {
    if (i == 3) continue;
    const QRect r = cells[size_t(cell++)].intersected(sheet.rect());
    EXPECT_EQ(sheet.pixelColor(r.center()).rgb(), colours[size_t(i)].rgb()) << i;
  }
  // The margin shows the background colour.
  EXPECT_EQ(sheet.pixel(5, 5), kSheetColour);
  EXPECT_EQ(sheet.pixel(430, 790), kSheetColour);  // nothing past the twelfth
}

TEST(MergeSave, Rules) {
  // Each case gives the typed text, the expected save path, the text shown back and whether a
  // problem is reported.
  struct Case {
    QString edit4, path, shown;
    bool problem;
  };
  // Empty or blank input saves nothing and reports nothing. A name with no extension gets .jpg,
  // and a dot in a folder name does not count as one. Known picture extensions are kept in any
  // case. .txt gives no path and a problem, and the text is shown back unchanged.
  const Case cases[] = {
      {"", "", "", false},
      {"  ", "", "  ", false},
      {"/tmp/sheet", "/tmp/sheet.jpg", "/tmp/sheet.jpg", false},
      {"/tmp/a.b/sheet", "/tmp/a.b/sheet.jpg", "/tmp/a.b/sheet.jpg", false},
      {"/tmp/sheet.PNG", "/tmp/sheet.PNG", "/tmp/sheet.PNG", false},
      {"/tmp/sheet.j2k", "/tmp/sheet.j2k", "/tmp/sheet.j2k", false},
      {"/tmp/sheet.txt", "", "/tmp/sheet.txt", true},
  };
  for (const Case& c : cases) {
    const MergeTarget t = mergeSaveTarget(c.edit4);
    EXPECT_EQ(t.path, c.path) << c.edit4;
    EXPECT_EQ(t.edit4, c.shown) << c.edit4;
    EXPECT_EQ(!t.problem.isEmpty(), c.problem) << c.edit4;
  }
}

}  // namespace
