// The three prints on a recorded 8000 x 10000-pixel page: where the picture
// box and the texts land, how the lists break into pages, and how long texts
// are cut. The preview's scroll-bar rules are checked here too.
#include "print/preview_rules.h"
#include "print/print_layout.h"
#include "tests/print/recording_surface.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lv::print {
namespace {

using test::RecordingSurface;

// A fixed moment for the header's date and time, so the expected texts do not depend on the clock.
const QDateTime kNow(QDate(2026, 12, 14), QTime(20, 30));

TEST(PrintPicture, PlacesThePictureAsOnThePreviewPanel) {
  RecordingSurface s;
  QImage picture(200, 150, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The preview rectangle and the panel size it sits in decide where the picture lands on the
  // page.
  const PrintResult r = PrintPicture(s, picture, {QRect(30, 40, 200, 150), QSize(267, 317)},
                                     "Picture of x", "x Description", kNow);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.pages, 1);
  EXPECT_EQ(s.title, "Picture of x");
  EXPECT_TRUE(s.ended);
  ASSERT_EQ(s.pictures.size(), 1u);
  // The page box is fixed by the preview's place in the panel; the next test shows the same box
  // size at 1200 ppi.
  EXPECT_EQ(s.pictures[0].box, QRect(1149, 1262, 5993, 4732));
  EXPECT_FALSE(s.pictures[0].smooth);
  EXPECT_EQ(s.pictures[0].size, QSize(200, 150));  // small enough to go as it is
  const RecordingSurface::Text* description = s.find("x Description");
  ASSERT_TRUE(description);
  EXPECT_EQ(description->box.topLeft(), QPoint(1149, 6344));
  // Header without column headings or rule; the title centred.
  EXPECT_EQ(s.textsOn(1).mid(0, 6), (QStringList{"Date", QLocale::system().toString(kNow.date(), QLocale::ShortFormat),
                                                  "Time", QLocale::system().toString(kNow.time(), QLocale::ShortFormat),
                                                  "Page No", "1"}));
  const RecordingSurface::Text* title = s.find("Picture of x");
  ASSERT_TRUE(title);
  // Centred means within 2 of 4000, half the page's 8000 width.
  EXPECT_NEAR(title->box.center().x(), 4000, 2);
  EXPECT_EQ(title->box.top(), 450);
  // Only the lists draw a rule of dashes; a picture page must have none.
  for (const auto& t : s.texts) EXPECT_FALSE(t.text.startsWith("---")) << "a rule on a picture page";
}

TEST(PrintPicture, SendsALargePictureAtMostAt300PixelsPerInch) {
  // Same 8000 x 10000 page at 1200 ppi, so the 4000 x 3000 picture is more than the box needs at
  // 300 ppi.
  RecordingSurface s({8000, 10000}, 1200);
  QImage picture(4000, 3000, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(PrintPicture(s, picture, {QRect(30, 40, 200, 150), QSize(267, 317)}, "t", "d", kNow).ok());
  ASSERT_EQ(s.pictures.size(), 1u);
  EXPECT_EQ(s.pictures[0].box.size(), QSize(5993, 4732));
  EXPECT_EQ(s.pictures[0].size, QSize(1499, 1183));  // a quarter of the box's pixels each way
}

TEST(PrintPicture, AFailedStartIsReportedAndNothingIsDrawn) {
  RecordingSurface s;
  // `refuse` makes the surface fail to begin the job, so the print reports failure with zero pages
  // and draws no text.
  s.refuse = true;
  const PrintResult r = PrintPicture(s, QImage(10, 10, QImage::Format_RGB32), {QRect(0, 0, 10, 10), QSize(20, 20)},
                                     "t", "d", kNow);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.pages, 0);
  EXPECT_TRUE(s.texts.empty());
}

// Rows with distinct paths and descriptions, "/p/0.jpg" and "Description 0" onward.
std::vector<FavoriteRow> favorites(int n) {
  std::vector<FavoriteRow> rows;
  for (int i = 0; i < n; ++i) rows.push_back({QString("/p/%1.jpg").arg(i), QString("Description %1").arg(i), "12/14/2026"});
  return rows;
}

TEST(PrintFavoritesList, FourFavouritesAPageEachPageWithItsHeader) {
  struct Case {
    int rows, pages;
  };
  // Pages are rows divided by four, rounded up: 5 rows need 2 pages and 9 need 3, while 0 rows
  // give no pages and no job.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 3}}) {
    SCOPED_TRACE(c.rows);
    RecordingSurface s;
    QStringList asked;
    // The loader records each requested path, so each favourite is checked to be loaded exactly
    // once.
    auto load = [&](const QString& path, QSize) {
      asked << path;
      return QImage(40, 30, QImage::Format_RGB32);
    };
    const PrintResult r = PrintFavoritesList(s, "Holidays", favorites(c.rows), kNow, load);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.pages, c.pages);
    EXPECT_EQ(s.begun, c.rows > 0) << "an empty list starts no job";
    EXPECT_EQ(s.pages, c.pages);
    EXPECT_EQ(int(s.pictures.size()), c.rows);
    EXPECT_EQ(asked.size(), c.rows);
    for (int p = 1; p <= c.pages; ++p) {
      const QStringList texts = s.textsOn(p);
      const int at = int(texts.indexOf("Page No"));
      ASSERT_GE(at, 0);
      EXPECT_EQ(texts.value(at + 1), QString::number(p));
      EXPECT_TRUE(texts.contains("Holidays"));
      EXPECT_TRUE(texts.contains("Picture Description"));
      int onPage = 0;
      for (const auto& pic : s.pictures) onPage += pic.page == p;
      // Page p holds four pictures except the last; with 9 rows page 3 holds 9 - 8 = 1.
      EXPECT_EQ(onPage, std::min(4, c.rows - 4 * (p - 1)));
    }
  }
}

TEST(PrintFavoritesList, RowPlacesAndTheRule) {
  RecordingSurface s;
  auto load = [](const QString&, QSize) { return QImage(40, 30, QImage::Format_RGB32); };
  ASSERT_TRUE(PrintFavoritesList(s, "A", favorites(2), kNow, load).ok());
  // Layout units run 83000 wide by 108000 high and are scaled to the 8000 x 10000 page. For
  // example, X(7600) = lround(732.5) = 733 and Y(11000) = lround(1018.5) = 1019.
  const double xr = 8000.0 / 83000, yr = 10000.0 / 108000;
  auto X = [&](double u) { return int(std::lround(u * xr)); };
  auto Y = [&](double u) { return int(std::lround(u * yr)); };
  // First row: 7000 + 2000 + 2000 = 11000; the second 24000 further down.
  EXPECT_EQ(s.pictures[0].box, QRect(QPoint(X(7600), Y(11000)), QPoint(X(26600) - 1, Y(30000) - 1)));
  EXPECT_TRUE(s.pictures[0].smooth);
  // "Description 1" is the second row, so its top is 11000 + 24000 = 35000 units.
  EXPECT_EQ(s.find("Description 1")->box.topLeft(), QPoint(X(27000), Y(35000)));
  EXPECT_EQ(s.find("Picture")->box.topLeft(), QPoint(X(3500), Y(6400)));
  const RecordingSurface::Text* rule = nullptr;
  for (const auto& t : s.texts)
    if (t.text.startsWith("-")) rule = &t;
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->box.topLeft(), QPoint(X(3500), Y(7000)));
  // The rule is at most 160 characters and must end inside the page's 8000 width.
  EXPECT_LE(rule->text.size(), 160);
  EXPECT_LE(rule->box.right(), 8000) << "the rule stays on the page";
}

TEST(PrintFavoritesList, LongDescriptionsWrapAt65WithTheDateOnTheLastLine) {
  struct Case {
    int length;
    std::vector<int> lines;
  };
  // Lines are cut at 65 characters and at most three are kept. For example, 150 characters give
  // 65, 65 and 20, while 200 give three lines of 65, the rest dropped (195 kept, as checked
  // below).
  for (const Case& c : {Case{65, {65}}, Case{70, {65, 5}}, Case{150, {65, 65, 20}}, Case{200, {65, 65, 65}}}) {
    SCOPED_TRACE(c.length);
    QString description;
    // `find` looks texts up by content, so the lines must differ; 65 is not a multiple of 7, so
    // each line starts on a different letter.
    for (int i = 0; i < c.length; ++i) description += QChar('a' + i % 7);  // no two lines alike
    const QStringList lines = descriptionLines(description);
    ASSERT_EQ(lines.size(), qsizetype(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i].size(), c.lines[i]);
    EXPECT_EQ(lines.join(""), description.left(195));

    // Printed wide enough that nothing is cut: each line one row below the
    // other, the date level with the last.
    RecordingSurface s({400000, 100000});
    auto load = [](const QString&, QSize) { return QImage(); };
    ASSERT_TRUE(PrintFavoritesList(s, "A", {{"/p.jpg", description, "12/14/2026"}}, kNow, load).ok());
    const auto* first = s.find(lines.first());
    const auto* last = s.find(lines.last());
    const auto* date = s.find("12/14/2026");
    ASSERT_TRUE(first && last && date);
    // Lines step 2000 units apart, scaled by 100000 / 108000 for this page's height; three lines
    // put the last about 3704 below the first.
    EXPECT_NEAR(last->box.top() - first->box.top(), (lines.size() - 1) * 2000.0 * 100000 / 108000, 2);
    EXPECT_EQ(date->box.top(), last->box.top());
    // The loader returns a null image, so nothing is drawn in the picture's box.
    EXPECT_TRUE(s.pictures.empty()) << "a picture that cannot be read leaves its box empty";
  }
}

TEST(PrintFavoritesList, TextsStayInTheirColumnsAndRowsNeverTouch) {
  RecordingSurface s;
  const QString longText(150, QChar('w'));
  auto load = [](const QString&, QSize) { return QImage(); };
  ASSERT_TRUE(PrintFavoritesList(s, "A", {{"/p.jpg", longText, QString(25, QChar('9'))}}, kNow, load).ok());
  const double xr = 8000.0 / 83000, yr = 10000.0 / 108000;
  for (const auto& t : s.texts) {
    // Only texts starting at the description column's left edge (27000 units) are checked. They
    // must end before 64000 units, and each must be shorter than a 2000-unit row.
    if (t.box.left() == int(std::lround(27000 * xr))) {
      EXPECT_LT(t.box.right(), std::lround(64000 * xr)) << t.text.toStdString();
      EXPECT_LT(t.box.height(), 2000 * yr) << "a body line is taller than a row";
    }
  }
}

TEST(PrintFavoritesList, PicturesAreAskedForAtTheirPrintedSize) {
  RecordingSurface s({8000, 10000}, 1200);
  QSize asked;
  auto load = [&](const QString&, QSize box) {
    asked = box;
    return QImage();
  };
  ASSERT_TRUE(PrintFavoritesList(s, "A", favorites(1), kNow, load).ok());
  // 19000 units are 1831 x 1759 pixels here; at 1200 ppi a quarter of that.
  EXPECT_EQ(asked, QSize(458, 440));
  // Given 300 or 150 as the second argument, a 500 x 400 box comes back unchanged, so the decoded
  // size never grows past the box.
  EXPECT_EQ(decodeSize(QSize(500, 400), 300), QSize(500, 400));
  EXPECT_EQ(decodeSize(QSize(500, 400), 150), QSize(500, 400)) << "never enlarged beyond the box";
}

std::vector<ShowPictureRow> showPictures(int n) {
  std::vector<ShowPictureRow> rows;
  // Paths are zero-padded to three digits, "/s/000.jpg" onward.
  for (int i = 0; i < n; ++i) rows.push_back({QString("/s/%1.jpg").arg(i, 3, 10, QChar('0')), "Fade", "5", "12/14/2026"});
  return rows;
}

TEST(PrintSlideShowList, FortySevenRowsAPage) {
  struct Case {
    int pictures, sounds, pages;
  };
  // 46 pictures and 1 sound need 2 pages, because the sound row follows an empty line, which makes
  // 48 rows against 47 a page. 48 pictures alone also take 2 pages.
  for (const Case c : {Case{0, 0, 0}, Case{47, 0, 1}, Case{48, 0, 2}, Case{46, 1, 2}, Case{0, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.pictures << "+" << c.sounds);
    RecordingSurface s;
    std::vector<ShowSoundRow> sounds(c.sounds, ShowSoundRow{"/m/a.mp3", "MP3", "12/14/2026"});
    const PrintResult r = PrintSlideShowList(s, "Show", showPictures(c.pictures), sounds, kNow);
    EXPECT_EQ(r.pages, c.pages);
    EXPECT_EQ(s.pages, c.pages);
    EXPECT_EQ(s.begun, c.pages > 0);
    for (int p = 1; p <= c.pages; ++p) {
      const QStringList texts = s.textsOn(p);
      EXPECT_EQ(texts.value(texts.indexOf("Page No") + 1), QString::number(p));
      // Each page repeats the column heading "Picture Path" along with its page number.
      EXPECT_TRUE(texts.contains("Picture Path"));
    }
  }
}

TEST(PrintSlideShowList, PathsKeepTheirLastFiftyCharacters) {
  const QString p80 = "/photos/" + QString(64, QChar('x')) + "/end.jpg";
  ASSERT_EQ(p80.size(), 80);
  // An 80-character path keeps only its last 50 characters; a short path stays whole.
  EXPECT_EQ(pathTail(p80), p80.right(50));
  EXPECT_EQ(pathTail("/a/b.jpg"), "/a/b.jpg");

  // A page 80000 wide leaves the 50-character tail uncut, so `find` matches it exactly.
  RecordingSurface s({80000, 100000});
  ASSERT_TRUE(PrintSlideShowList(s, "Show", {{p80, "Fade", "5", "d"}}, {{"/m/song.mp3", "MP3", "d"}}, kNow).ok());
  EXPECT_TRUE(s.find(p80.right(50))) << "left to right, its end kept";
  EXPECT_TRUE(s.find("/m/song.mp3"));
  EXPECT_TRUE(s.find("MP3"));
  // The sound row comes after one empty line.
  EXPECT_NEAR(s.find("/m/song.mp3")->box.top() - s.find(p80.right(50))->box.top(), 4000.0 * 100000 / 108000, 2);
}

TEST(PreviewRules, ScrollBarsSizeOrPlaceThePicture) {
  const QSize panel(267, 317);
  const QRect preview(30, 40, 200, 150);
  struct Case {
    int value;
    bool size;
    QRect expected;
  };
  // Size mode changes the height, never below `kMinPreviewSide`, while place mode moves y. A value
  // that would put the top above the panel (y -25 at 0) is pulled back to 44.
  for (const Case& c : {Case{50, true, QRect(30, 40, 200, 135)}, Case{50, false, QRect(30, 135, 200, 150)},
                        Case{0, true, QRect(30, 40, 200, kMinPreviewSide)},
                        Case{5, true, QRect(30, 40, 200, kMinPreviewSide)},
                        Case{0, false, QRect(30, 44, 200, 150)},     // y -25: back to 44
                        Case{100, false, QRect(30, 296, 200, 150)}}) {
    SCOPED_TRACE(testing::Message() << c.value << (c.size ? " size" : " place"));
    EXPECT_EQ(verticalBarMoved(preview, panel, 321, c.value, c.size), c.expected);
  }
  // A rectangle lying off the panel horizontally is moved back to x 20.
  EXPECT_EQ(verticalBarMoved(QRect(300, 40, 10, 10), panel, 321, 50, true).x(), 20) << "x off the panel";
  // With 282 and a value of 50, the width in size mode and the x in place mode both become 141,
  // half of 282.
  EXPECT_EQ(horizontalBarMoved(preview, 282, 50, true), QRect(30, 40, 141, 150));
  EXPECT_EQ(horizontalBarMoved(preview, 282, 50, false), QRect(141, 40, 200, 150));
  EXPECT_EQ(horizontalBarMoved(preview, 282, 1, true).width(), kMinPreviewSide);
}

TEST(PreviewRules, FitShrinksToASmallPictureAndCentres) {
  // A small picture keeps its size and is centred in the area: 10 + (247 - 100) / 2 = 83 and 10 +
  // (297 - 50) / 2 = 133.
  EXPECT_EQ(fitPreview(QRect(10, 10, 247, 297), QSize(100, 50), QSize(267, 317)), QRect(83, 133, 100, 50));
  // A picture larger than the area fills the whole area rectangle.
  EXPECT_EQ(fitPreview(QRect(10, 10, 247, 297), QSize(4000, 3000), QSize(267, 317)), QRect(10, 10, 247, 297));
  // A 2 x 1 picture is enlarged to a `kMinPreviewSide` square.
  EXPECT_EQ(fitPreview(QRect(10, 10, 247, 297), QSize(2, 1), QSize(267, 317)).size(),
            QSize(kMinPreviewSide, kMinPreviewSide));
}

}  // namespace
}  // namespace lv::print
