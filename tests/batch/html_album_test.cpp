// The HTML album: paging, names, thumbnail boxes, targets, the page text,
// hostile names, links that resolve and the archive.
#include "batch/html_album.h"

#include "batch/batch_rules.h"
#include "batch/web_colours.h"
#include "platform/zip/safe_extract.h"
#include "platform/zip/zip_archive.h"
#include "tests/batch/album_fixture.h"
#include "tests/support/temp_root.h"

using namespace lv::batch;
using lv::test::ParsedPage;

namespace {

TEST(HtmlAlbumPaging, RowsColumnsAndPages) {
  // The tables fix the thresholds at the points checked. A width of 50 or 150 gives 5 pictures a
  // row, 151 or 250 gives 4, 350 gives 3, 450 gives 2 and 600 gives 1. Widths of 40 and 601 fall
  // outside that range and hand back the current value unchanged.
  const std::tuple<int, int, int> rows[] = {{40, 3, 3}, {50, 0, 5}, {150, 0, 5}, {151, 0, 4}, {250, 0, 4},
                                            {350, 0, 3}, {450, 0, 2}, {600, 0, 1}, {601, 2, 2}};
  for (const auto& [w, current, expected] : rows) EXPECT_EQ(SetPicsPerRow(w, current), expected) << w;
  // Heights map onto pictures a column in the same way: 80 gives 6, 200 gives 5, and so on down to
  // 1 at 750. Both 49 and 751 return whatever was current, so a first run that starts at 0 stays
  // at 0.
  const std::tuple<int, int, int> cols[] = {{49, 0, 0}, {80, 0, 6}, {200, 0, 5}, {300, 0, 4}, {400, 0, 3},
                                            {600, 0, 2}, {750, 0, 1}, {751, 4, 4}};
  for (const auto& [h, current, expected] : cols) EXPECT_EQ(SetPicsPerCol(h, current), expected) << h;

  struct Case {
    // Each case gives the counts in, then the expected page count and the zero-based first and
    // last picture index on the last page. With 27 pictures at 4 by 4 a page holds 16, so page 2
    // runs from 16 to 26. Three pictures at 1 by 1 make 3 pages, and the last one shows only index
    // 2.
    int total, row, col, pages, lastFirst, lastLast;
  };
  const Case cases[] = {{7, 5, 6, 1, 0, 6}, {31, 5, 6, 2, 30, 30}, {27, 4, 4, 2, 16, 26},
                        {30, 5, 6, 1, 0, 29}, {3, 1, 1, 3, 2, 2}};
  for (const Case& c : cases) {
    // The result is empty when either per-page count is zero, which the check after the loop
    // relies on. Its lastPage is the page count, and first and last take a page number.
    const auto p = CountHtmlPages(c.total, c.row, c.col);
    ASSERT_TRUE(p) << c.total;
    EXPECT_EQ(p->lastPage, c.pages) << c.total;
    EXPECT_EQ(p->first(c.pages), c.lastFirst) << c.total;
    EXPECT_EQ(p->last(c.pages, c.total), c.lastLast) << c.total;
  }
  EXPECT_FALSE(CountHtmlPages(5, 0, 6));  // a first run with a width out of range
  // Only the digits at the start are read, so a unit suffix is ignored and text with no leading
  // digit gives 0.
  EXPECT_EQ(leadingNumber("120px"), 120);
  EXPECT_EQ(leadingNumber("px"), 0);
}

TEST(HtmlAlbumNames, PagesTargetsAndArchives) {
  QStringList twelve;
  // Page 1 keeps the given name. Later pages get their number with as many leading zeros as the
  // total has digits less one, whatever the number's own width. With 12 pages, page 10 becomes
  // album010; with 100 pages, page 7 becomes album007.
  for (int k = 1; k <= 12; ++k) twelve << fileNameOf(pageFile("/w/album.htm", k, 12));
  EXPECT_EQ(twelve, QStringList({"album.htm", "album02.htm", "album03.htm", "album04.htm", "album05.htm",
                                 "album06.htm", "album07.htm", "album08.htm", "album09.htm", "album010.htm",
                                 "album011.htm", "album012.htm"}));
  EXPECT_EQ(pageFile("/w/album.htm", 2, 2), "/w/album2.htm");
  EXPECT_EQ(pageFile("/w/album.htm", 7, 100), "/w/album007.htm");
  // The number goes before the extension when there is one. A dot in a folder name does not count
  // as an extension, so here the number lands at the very end.
  EXPECT_EQ(pageFile("/w.x/album", 3, 3), "/w.x/album3");

  struct Target {
    QString edit4, path, error;
  };
  // A name without an extension gets .Htm, and a relative name is placed under the folder passed
  // as the second argument. A name ending in .html is kept as given. A path ending in a slash has
  // no page name, so it gives an empty path and the no-name message.
  const Target targets[] = {{"/web/album", "/web/album.Htm", ""},
                            {"album", "/root/album.Htm", ""},
                            {"/home/a.b/album", "/home/a.b/album.Htm", ""},
                            {"/web/a.html", "/web/a.html", ""},
                            {"/web/", "", kNoPageNameMessage}};
  for (const Target& t : targets) {
    const HtmlTarget r = normaliseHtmlTarget(t.edit4, "/root");
    EXPECT_EQ(r.path, t.path) << t.edit4;
    EXPECT_EQ(r.error, t.error) << t.edit4;
  }
  // The archive goes in the given folder, named after the last path part of the title with .Zip
  // added. A title that is a page path keeps its .htm, and a title made only of dots and spaces
  // falls back to Album.
  EXPECT_EQ(albumArchivePath("/w", "Trip"), "/w/Trip.Zip");
  EXPECT_EQ(albumArchivePath("/w", "../../etc/x"), "/w/x.Zip");
  EXPECT_EQ(albumArchivePath("/w", "/w/album.htm"), "/w/album.htm.Zip");
  EXPECT_EQ(albumArchivePath("/w", " .. "), "/w/Album.Zip");
  // Two sources that share a file name in different folders clash, and the message names the later
  // one. Distinct names give an empty text.
  EXPECT_TRUE(albumNameClash({"/a/x.jpg", "/b/x.jpg"}).contains("/b/x.jpg"));
  EXPECT_TRUE(albumNameClash({"/a/x.jpg", "/a/y.jpg"}).isEmpty());
  // A colour matching a named web colour comes back as that name; any other comes back as # and
  // six upper-case hex digits.
  EXPECT_EQ(colourText(QColor(255, 255, 255)), "White");
  EXPECT_EQ(colourText(QColor(240, 248, 255)), "AliceBlue");
  EXPECT_EQ(colourText(QColor(0x12, 0x34, 0x56)), "#123456");
}

TEST(HtmlAlbumThumbnails, Boxes) {
  // With the aspect flag, a landscape picture keeps the box width and takes the box height scaled
  // by height over width; a portrait picture does the reverse. So 800x600 into 100x80 gives 100 by
  // 80*600/800 = 60, and 600x800 gives 100*600/800 = 75 by 80. Without the flag, the box itself is
  // returned.
  EXPECT_EQ(thumbnailBox({800, 600}, {100, 80}, true), QSize(100, 60));
  EXPECT_EQ(thumbnailBox({600, 800}, {100, 80}, true), QSize(75, 80));
  EXPECT_EQ(thumbnailBox({800, 600}, {100, 80}, false), QSize(100, 80));
  EXPECT_EQ(thumbnailBox({600, 800}, {100, 80}, false), QSize(100, 80));
  EXPECT_EQ(thumbnailBox({300, 100}, {101, 80}, true), QSize(101, 27));  // 26.67

  QImage wide(800, 600, QImage::Format_RGB32);
  wide.fill(Qt::red);
  // An 800x600 picture fitted into 100x60 is drawn 80x60 and centred, leaving 10-pixel strips at
  // each side. Without the fill flag those strips stay fully transparent; with it they take the
  // given colour.
  const QImage t = scaleIntoBox(wide, {100, 60}, false, Qt::white);
  ASSERT_EQ(t.size(), QSize(100, 60));
  EXPECT_EQ(qAlpha(t.pixel(5, 30)), 0);  // drawn 80 x 60, centred
  EXPECT_EQ(t.pixelColor(50, 30), QColor(Qt::red));
  EXPECT_EQ(qAlpha(t.pixel(95, 30)), 0);
  const QImage o = scaleIntoBox(wide, {100, 60}, true, QColor("navy"));
  EXPECT_EQ(o.pixelColor(5, 30), QColor("navy"));
}

// Each item pairs a source's full path with the short name that pages made for the web link to.
std::vector<AlbumItem> twoItems(const QString& root) {
  return {{root + "/in/a.jpg", "a.jpg"}, {root + "/in/b.png", "b.png"}};
}

TEST(HtmlAlbumPages, GoldenLocalPage) {
  AlbumSettings s;
  s.title = "Trip";
  // Two pictures at 5 by 6 fit on one page, so Previous and Next both point back at that page
  // itself.
  const Paging p = *CountHtmlPages(2, 5, 6);
  const QByteArray page = WriteHtmlPage(s, twoItems("/r"), p, 1, "/r/album.htm", "/r/album.htm");
  const QByteArray expected =
      "<TITLE>Trip (1  of   1)</TITLE>\r\n"
      "<HTML><BODY TEXT=\"Black\" BGCOLOR=\"White\" Link=\"Black\">\r\n"
      "<P ALIGN=\"CENTER\"><center><FONT SIZE=\"5\" font face=\"Arial\">\r\n"
      "<br>Trip     -     (Page: 1  of   1)<FONT SIZE=\"-1\"><br>Click Thumbnail to View Image, Click Browser Back "
      "button to return.<p>\r\n"
      "<center><Table CELLPADDING=5>\r\n"
      "<tr ALIGN=CENTER VALIGN=BOTTOM>\r\n"
      "<td><center>\r\n"
      "<a href=\"File:///r/in/a.jpg\"><img border=2  color= \"#0000FF\" src=\"TRAZ_ThumbNails/_a.jpg\" "
      "alt=\"File:///r/in/a.jpg\"></a>&nbsp;&nbsp;&nbsp;&nbsp\r\n"
      "<br><font face=\"Arial\" style=\"background-color:White\" font color=\"Black\" FONT SIZE=\"2\"><a "
      "href=\"File:///r/in/a.jpg\">/r/in/a.jpg</a></br>\r\n"
      "</center></td>\r\n"
      "<td><center>\r\n"
      "<a href=\"File:///r/in/b.png\"><img border=2  color= \"#0000FF\" src=\"TRAZ_ThumbNails/_b.png\" "
      "alt=\"File:///r/in/b.png\"></a>&nbsp;&nbsp;&nbsp;&nbsp\r\n"
      "<br><font face=\"Arial\" style=\"background-color:White\" font color=\"Black\" FONT SIZE=\"2\"><a "
      "href=\"File:///r/in/b.png\">/r/in/b.png</a></br>\r\n"
      "</center></td>\r\n"
      "</table></center>\r\n"
      "<p><table align=center border=\"1\" width=180><tr>\r\n"
      "<td width=33%><center> . </td>\r\n"
      "<td width=33%><center><a href=\"/r/album.htm\">Previous</a></td>\r\n"
      "<td width=33%><center><a href=\"/r/album.htm\">Next</a></td>\r\n"
      "</tr></table>\r\n";
  EXPECT_EQ(page, expected);
}

TEST(HtmlAlbumPages, GoldenWebPage) {
  AlbumSettings s;
  s.title = "Trip";
  // For the web, links and captions use the bare file name, the caption carries no background
  // style, and the colour texts go straight into the BODY attributes.
  s.localUse = false;
  s.aspect = false;
  s.backColour = "AliceBlue";
  s.textColour = "#123456";
  const Paging p = *CountHtmlPages(2, 1, 1);  // one picture a page: the single-picture caption
  // Page 2 of two holds only b.png. Its Previous names the first page and its Next names the page
  // itself, both relative to the page's folder.
  const QByteArray page = WriteHtmlPage(s, twoItems("/r"), p, 2, "/r/album2.htm", "/r/album.htm");
  const QByteArray expected =
      "<TITLE>Trip (2  of   2)</TITLE>\r\n"
      "<HTML><BODY TEXT=\"#123456\" BGCOLOR=\"AliceBlue\" Link=\"#123456\">\r\n"
      "<P ALIGN=\"CENTER\"><center><FONT SIZE=\"5\" font face=\"Arial\">\r\n"
      "<br>Trip     -     (Page: 2  of   2)<FONT SIZE=\"-1\"><br>Click Thumbnail to View Image, Click Browser Back "
      "button to return.<p>\r\n"
      "<center><Table CELLPADDING=5>\r\n"
      "<tr ALIGN=CENTER VALIGN=BOTTOM>\r\n"
      "<td><center>\r\n"
      "<a href=\"b.png\"><img border=2  color= \"#0000FF\" src=\"TRAZ_ThumbNails/_b.png\" "
      "alt=\"b.png\"></a>&nbsp;&nbsp;&nbsp;&nbsp\r\n"
      "<br><font face=\"Arial\" font color=\"#123456\" FONT SIZE=\"2\"><a href=\"b.png\">b.png</a></br>\r\n"
      "</center></td>\r\n"
      "</tr>\r\n"
      "<tr ALIGN=CENTER VALIGN=BOTTOM>\r\n"
      "</table></center>\r\n"
      "<p><table align=center border=\"1\" width=180><tr>\r\n"
      "<td width=33%><center> . </td>\r\n"
      "<td width=33%><center><a href=\"album.htm\">Previous</a></td>\r\n"
      "<td width=33%><center><a href=\"album2.htm\">Next</a></td>\r\n"
      "</tr></table>\r\n";
  EXPECT_EQ(page, expected);
  // Several pictures to a page without the aspect option: the plain caption.
  const QByteArray many = WriteHtmlPage(s, twoItems("/r"), *CountHtmlPages(2, 5, 6), 1, "/r/a.htm", "/r/a.htm");
  // This caption sits on its own line, without the <br> and </br> that wrap the single-picture
  // caption.
  EXPECT_TRUE(many.contains("\r\n<font face=\"Arial\" font color=\"#123456\" FONT SIZE=\"2\"><a href=\"a.jpg\">a.jpg</a>\r\n"));
}

class HtmlAlbumRun : public lv::test::RootTest {
 protected:
  // Each source is written as a solid picture, alternating 60x80 and 120x90, with a hue that
  // changes by index. The layout is set to 5 by 6, so a page holds 30 pictures, and the first page
  // is web/album.htm.
  std::shared_ptr<AlbumJob> album(const QStringList& names, const QString& title, bool local) {
    auto job = std::make_shared<AlbumJob>();
    for (int i = 0; i < names.size(); ++i) {
      job->sources << root.file("in/" + names[i]);
      EXPECT_TRUE(lv::test::writeSolid(job->sources.last(), i % 2 ? QSize(120, 90) : QSize(60, 80),
                                       QColor::fromHsv(i * 37 % 360, 200, 220)));
    }
    job->firstPage = root.file("web/album.htm");
    job->settings.title = title;
    job->settings.localUse = local;
    job->perRow = 5;
    job->perCol = 6;
    return job;
  }
  QByteArray page(const QString& path) { return lv::test::fileBytes(path); }
};

TEST_F(HtmlAlbumRun, EverySourceAndLinkResolvesAndNextWalksEachPageOnce) {
  // The album is built once for local use and once for the web with an archive. Either way, 31
  // pictures at 30 a page give two pages, the second named album2.htm.
  for (const bool local : {true, false}) {
    QStringList names;
    // Every third name, starting with p0, is a PNG, so both source types get thumbnails.
    for (int i = 0; i < 31; ++i) names << QString("p%1.%2").arg(i).arg(i % 3 ? "jpg" : "png");
    auto job = album(names, "Trip", local);
    job->zip = !local;
    ASSERT_TRUE(lv::test::runAlbum(job).ok);
    ASSERT_EQ(job->pages.size(), 2);
    EXPECT_EQ(job->counted, 31);
    EXPECT_EQ(fileNameOf(job->pages[1]), "album2.htm");
    // Pages for the web find everything once unpacked from their archive.
    QString folder = root.file("web");
    // Web pages use relative links, so they are checked from the folder the archive unpacks to,
    // and the page paths are moved there to match.
    if (!local) {
      folder = root.file("unpacked");
      ASSERT_TRUE(lv::zip::extractAll(job->archive, folder).ok);
      for (QString& p : job->pages) p = folder + "/" + fileNameOf(p);
    }
    QStringList visited;
    QString current = job->pages.first();
    // The walk follows Next from the first page and fails on any revisit. The last page's Next
    // points at itself, which ends the walk, and the guard bounds it at ten pages.
    for (int guard = 0; guard < 10; ++guard) {
      ASSERT_FALSE(visited.contains(current)) << current;
      visited << current;
      const ParsedPage p(page(current));
      ASSERT_TRUE(p.ok());
      for (const QString& src : p.values("//img/@src")) EXPECT_TRUE(QFileInfo(lv::test::linkedFile(folder, src)).isFile()) << src;
      for (const QString& href : p.values("//a/@href")) EXPECT_TRUE(QFileInfo(lv::test::linkedFile(folder, href)).isFile()) << href;
      const QStringList next = p.values("//a[text()='Next']/@href");
      ASSERT_EQ(next.size(), 1);
      const QString target = lv::test::linkedFile(folder, next.first());
      if (target == current) break;
      current = target;
    }
    EXPECT_EQ(visited, job->pages);
    const ParsedPage first(page(job->pages[0])), second(page(job->pages[1]));
    // The first page fills all 30 cells in 6 rows of 5; the second page carries the one leftover
    // picture.
    EXPECT_EQ(first.count("//td[.//img]"), 30);
    EXPECT_EQ(first.count("//tr[.//img]"), 6);
    EXPECT_EQ(second.count("//a/img"), 1);
  }
}

TEST_F(HtmlAlbumRun, HostileNamesParseToTheSameStructure) {
  // The plain album gives the reference structure that the album with hostile names must match.
  auto plain = album({"plain.jpg", "b.png"}, "Trip", true);
  ASSERT_TRUE(lv::test::runAlbum(plain).ok);
  const ParsedPage calm(page(plain->firstPage));

  // A second root keeps the hostile album's sources, web folder and thumbnails apart from those of
  // the plain album.
  lv::test::TempRoot other;
  auto job = std::make_shared<AlbumJob>();
  // The names carry a quote, angle brackets, an ampersand and accented letters, and the title is a
  // script tag; all of them must come out as text.
  const QString hostile = other.file("in/a\"<b>&.jpg");
  const QString accented = other.file("in/Zoë été.png");
  ASSERT_TRUE(lv::test::writeSolid(hostile, {40, 30}, Qt::red));
  ASSERT_TRUE(lv::test::writeSolid(accented, {40, 30}, Qt::green));
  job->sources = {hostile, accented};
  job->firstPage = other.file("web/album.htm");
  job->settings.title = "<script>alert(1)</script>";
  job->perRow = 5;
  job->perCol = 6;
  ASSERT_TRUE(lv::test::runAlbum(job).ok);
  const QByteArray bytes = page(job->firstPage);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // non-ASCII text: marked as UTF-8
  const ParsedPage evil(bytes);
  EXPECT_EQ(evil.structure(), calm.structure());
  EXPECT_EQ(evil.count("//script"), 0);
  // The title reads back exactly as given, so it was escaped rather than dropped, and no script
  // element appears.
  EXPECT_EQ(evil.values("//title"), QStringList{"<script>alert(1)</script> (1  of   1)"});
  // Captions on a local page are the full source paths, and they parse back unchanged.
  EXPECT_EQ(evil.values("//font/a"), QStringList({hostile, accented}));
  for (const QString& src : evil.values("//img/@src"))
    EXPECT_TRUE(QFileInfo(lv::test::linkedFile(other.file("web"), src)).isFile()) << src;
  for (const QString& href : evil.values("//td//a/@href"))
    EXPECT_TRUE(QFileInfo(lv::test::linkedFile(other.file("web"), href)).isFile()) << href;
  // A page whose text is all ASCII carries no byte-order mark.
  EXPECT_FALSE(lv::test::fileBytes(plain->firstPage).startsWith("\xEF\xBB\xBF"));
}

TEST_F(HtmlAlbumRun, AnUnreadablePictureGetsNoCellAndAFirstRunOutOfRangeWritesNoPage) {
  auto job = album({"a.jpg", "b.jpg", "c.jpg"}, "T", false);
  // b.jpg is overwritten after album() wrote it, so it can no longer be read. The run still
  // succeeds with two pictures counted, and the page lists a and c in order with no empty cell.
  ASSERT_TRUE(root.write("in/b.jpg", "garbage"));
  ASSERT_TRUE(lv::test::runAlbum(job).ok);
  EXPECT_EQ(job->counted, 2);
  const ParsedPage p(page(job->firstPage));
  EXPECT_EQ(p.values("//td//font/a"), QStringList({"a.jpg", "c.jpg"}));

  auto none = album({"x.jpg"}, "T", false);
  none->firstPage = root.file("web2/album.htm");
  none->perRow = 0;  // width 40 on a first run
  // With 0 pictures a row the paging fails, so the run reports the album error and writes no page.
  // Thumbnails made before that point are left in place.
  const lv::batch::RunReport r = lv::test::runAlbum(none);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, kAlbumErrorStatus);
  EXPECT_FALSE(QFileInfo::exists(none->firstPage));
  EXPECT_TRUE(QFileInfo::exists(root.file("web2/TRAZ_ThumbNails/_x.jpg")));  // thumbnails stay
}

TEST_F(HtmlAlbumRun, TheArchiveKeepsTheThumbnailFolderAndOnlyExistingFiles) {
  auto job = album({"a.jpg", "b.png"}, "Trip", false);
  job->zip = true;
  // A thumbnail left from an earlier run is planted in the thumbnail folder; it must not reach the
  // archive, and it must not survive the run.
  ASSERT_TRUE(root.write("web/TRAZ_ThumbNails/_old.jpg", "left from an earlier run"));
  ASSERT_TRUE(lv::test::runAlbum(job).ok);
  // The archive is named after the title and sits beside the first page.
  EXPECT_EQ(job->archive, root.file("web/Trip.Zip"));
  const lv::zip::ListResult l = lv::zip::listArchive(job->archive);
  ASSERT_TRUE(l.ok) << l.error;
  QStringList names;
  for (const auto& e : l.entries) names << e.name;
  // Entries come picture by picture: the thumbnail first, with its folder kept in the name, then
  // the source, and the page last.
  EXPECT_EQ(names, QStringList({"TRAZ_ThumbNails/_a.jpg", "a.jpg", "TRAZ_ThumbNails/_b.png", "b.png", "album.htm"}));
  EXPECT_FALSE(QFileInfo::exists(root.file("web/TRAZ_ThumbNails/_old.jpg")));
}

}  // namespace
