/*
 * Prints three kinds of job on a PrintSurface: one placed picture, a favorites list and a slide
 * show list. Positions are held in page units and turned into device pixels by scales that
 * PrintJob::begin computes from the surface's page size, so begin must succeed before anything is
 * drawn. The list printers move a row position in units and call breakPage before each row; it
 * starts a new page when needed and prints that page's header. finish ends the surface and reports
 * the page count, which is the number of headers printed.
 */
#include "print/print_layout.h"

#include "platform/imaging/picture_io.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace lv::print {

namespace {

// Text sizes keep the proportions 10 (header) : 16 (title) : 15 (headings and
// body). The body size is chosen so that its line height stays below one
// row step: rows 2000 units apart never touch.
constexpr double kBodyLineShare = 0.7;
// The body size is the unit of setFontStep, so a step of kBodySize gives exactly bodyPixels_.
constexpr int kHeaderSize = 10, kTitleSize = 16, kBodySize = 15;
constexpr int kColumnGap = 600;  // units kept free before the next column

// One document in page units: the scales, the page counter and the header.
class PrintJob {
 public:
  // Picture jobs and list jobs use different page-unit grids. The scales stay at 1 until begin
  // reads the real page size.
  PrintJob(PrintSurface& surface, PrintKind kind, QString title, const QDateTime& now)
      : surface_(surface), kind_(kind), title_(std::move(title)), now_(now) {
    const bool picture = kind == PrintKind::Pictures;
    pageX_ = picture ? kPicturePageX : kListPageX;
    pageY_ = picture ? kPicturePageY : kListPageY;
  }

  bool begin(QString* error) {
    if (!surface_.begin(title_, error)) return false;
    const QSize page = surface_.pageSize();
    xRes_ = double(page.width()) / pageX_;   // WkXRes
    yRes_ = double(page.height()) / pageY_;  // WkYRes
    // The body line takes 70% of one row step in pixels, and never less than 1 pixel, so rows do
    // not overlap even on a tiny page.
    bodyPixels_ = std::max(1.0, kRowStep * yRes_ * kBodyLineShare);
    return true;
  }
  bool end() { return surface_.end(); }

  int pageX() const { return pageX_; }
  int pageY() const { return pageY_; }
  int pagesPrinted() const { return pageNo_ - 1; }
  int x(double units) const { return int(std::lround(units * xRes_)); }
  int y(double units) const { return int(std::lround(units * yRes_)); }
  QPoint at(double ux, double uy) const { return {x(ux), y(uy)}; }
  PrintSurface& surface() { return surface_; }

  // Font sizes in the nominal 10 : 16 : 15 steps.
  void setFontStep(int step) { surface_.setFontPixelSize(int(std::lround(bodyPixels_ * step / kBodySize))); }

  // One line at `pos` (device pixels), cut to `maxWidth` pixels when given.
  void PrintTextAt(QPoint pos, const QString& text, int maxWidth = -1, bool keepEnd = false) {
    // A negative `maxWidth` prints the text whole. `keepEnd` asks fitted to keep the end of the
    // text rather than its start.
    const QString shown = maxWidth >= 0 ? surface_.fitted(text, maxWidth, keepEnd) : text;
    const QSize size = surface_.textSize(shown);
    surface_.drawText(QRect(pos, size), shown);
  }
  // Text in the column from `left` to `right` (page units).
  // The last column reaches the page's edge.
  void PrintColumn(int left, int right, int top, const QString& text, bool keepEnd = false) {
    // Every column but the last stops kColumnGap units short of the next one. A right edge at or
    // past the page width runs to the page edge instead.
    const int end = right >= pageX_ ? x(pageX_) : x(right - kColumnGap);
    PrintTextAt(at(left, top), text, end - x(left), keepEnd);
  }

  void PrintPageHeader() {
    setFontStep(kHeaderSize);
    const QLocale locale = QLocale::system();
    PrintTextAt(at(3000, 2000), QStringLiteral("Date"));
    PrintTextAt(at(9000, 2000), locale.toString(now_.date(), QLocale::ShortFormat));
    PrintTextAt(at(3000, 3200), QStringLiteral("Time"));
    PrintTextAt(at(9000, 3200), locale.toString(now_.time(), QLocale::ShortFormat));
    PrintTextAt(at(70100, 2000), QStringLiteral("Page No"));
    PrintTextAt(at(78000, 2000), QString::number(pageNo_));
    // The number is printed before the increment, so pageNo_ always holds the next page's number.
    ++pageNo_;

    setFontStep(kTitleSize);
    const int pageWidth = x(pageX_);
    // The title is cut to leave 6000 units of margin and then centred from its fitted width.
    const QString title = surface_.fitted(title_, pageWidth - x(6000), false);
    PrintTextAt(QPoint((pageWidth - surface_.textSize(title).width()) / 2, y(4500)), title);

    // The column headings in the body size, so the widest fits its column.
    setFontStep(kBodySize);
    if (kind_ == PrintKind::Favorites) {
      PrintColumn(3500, 27000, 6400, QStringLiteral("Picture"));
      PrintColumn(27000, 64000, 6400, QStringLiteral("Picture Description"));
      PrintColumn(64000, pageX_, 6400, QStringLiteral("Date Added/Updated"));
    } else if (kind_ == PrintKind::SlideShow) {
      PrintColumn(3500, 47000, 6400, QStringLiteral("Picture Path"));
      PrintColumn(47000, 57000, 6400, QStringLiteral("Effect"));
      PrintColumn(57000, 65000, 6400, QStringLiteral("Time"));
      PrintColumn(65000, pageX_, 6400, QStringLiteral("Date Added/Updated"));
    }
    if (kind_ != PrintKind::Pictures) {
      // The rule under the headings: 160 dashes, as many as fit on the page.
      const int dash = std::max(1, surface_.textSize(QStringLiteral("-")).width());
      const int room = x(pageX_) - x(3500);
      PrintTextAt(at(3500, kBodyTop), QString(std::min(160, room / dash), QLatin1Char('-')));
    }
    setFontStep(kBodySize);
  }

  // The page-break rule of the lists, before each row: `y` starts at
  // PageY, so the first row prints the first header (on the first page).
  void breakPage(int& rowY) {
    // A row is placed on the current page while its y is at most pageY_ minus kPageFoot. The first
    // call starts at pageY_ and so always breaks, and newPage is skipped on it because no header
    // has yet raised pageNo_ past 1.
    if (rowY <= pageY_ - kPageFoot) return;
    if (pageNo_ > 1) surface_.newPage();
    PrintPageHeader();
    rowY = kBodyTop;
  }

 private:
  PrintSurface& surface_;
  PrintKind kind_;
  QString title_;
  QDateTime now_;
  int pageX_ = 0, pageY_ = 0;
  double xRes_ = 1, yRes_ = 1;
  double bodyPixels_ = 1;
  int pageNo_ = 1;  // PAGENO: the next page's number
};

// `pages` is filled in even when ending the surface fails.
PrintResult finish(PrintJob& job) {
  PrintResult r;
  r.pages = job.pagesPrinted();
  if (!job.end()) r.error = QStringLiteral("The print job could not be completed.");
  return r;
}

}  // namespace

// The preview's place and size, as shares of the panel, become shares of the picture page. For
// example, preview x 50 in a 200-wide panel on a 4000-pixel page gives 1000 + 250 = 1250. The 250
// is added in device pixels, after rounding.
QRect pictureBox(const PicturePlacement& p, QSize page) {
  const double xRes = double(page.width()) / kPicturePageX;
  const double yRes = double(page.height()) / kPicturePageY;
  // A zero-sized panel counts as 1 so the shares never divide by zero.
  const double pw = std::max(1, p.panel.width()), ph = std::max(1, p.panel.height());
  const double W = p.preview.width() / pw * kPicturePageX;
  const double H = p.preview.height() / ph * kPicturePageY;
  const double X = p.preview.x() / pw * kPicturePageX;
  const double Y = p.preview.y() / ph * kPicturePageY;
  return QRect(int(std::lround(X * xRes)) + 250, int(std::lround(Y * yRes)),
               int(std::lround(W * xRes)), int(std::lround(H * yRes)));
}

QStringList descriptionLines(const QString& description) {
  QStringList lines;
  // The text is cut into fixed-length pieces of kDescriptionLine characters, at most
  // kDescriptionLines of them, so any text past that is not printed.
  for (int from = 0; from < description.size() && lines.size() < kDescriptionLines;
       from += kDescriptionLine)
    lines << description.mid(from, kDescriptionLine);
  // An empty description still yields one line, so the favorites date column has a row to align
  // with.
  if (lines.isEmpty()) lines << QString();
  return lines;
}

QString pathTail(const QString& path) {
  return path.size() <= kPathTail ? path : path.right(kPathTail);
}

QSize decodeSize(QSize box, int ppi) {
  // At or below the density cap, or with an unknown resolution, the box size itself is used, at
  // least 1x1.
  if (ppi <= kMaxPrintPpi || ppi <= 0) return box.expandedTo(QSize(1, 1));
  auto cap = [ppi](int pixels) {
    // The size is scaled down to the cap density and rounded up. For example, 1000 pixels at twice
    // the cap gives 500.
    return std::max(1, int(std::ceil(double(pixels) * kMaxPrintPpi / ppi)));
  };
  return {cap(box.width()), cap(box.height())};
}

QImage loadForPrint(const QString& path, QSize box) { return imaging::loadScaled(path, box); }

PrintResult PrintPicture(PrintSurface& surface, const QImage& picture,
                         const PicturePlacement& placement, const QString& title,
                         const QString& description, const QDateTime& now) {
  PrintJob job(surface, PrintKind::Pictures, title, now);
  PrintResult failed;
  if (!job.begin(&failed.error)) return failed;
  job.PrintPageHeader();
  const QRect box = pictureBox(placement, surface.pageSize());
  // The description starts 350 pixels below the picture box and may run to the page's right edge.
  job.PrintTextAt(QPoint(box.left(), box.top() + box.height() + 350), description,
                  surface.pageSize().width() - box.left());
  if (!picture.isNull() && box.width() > 0 && box.height() > 0) {
    // Sent at the size it prints, never at a higher density.
    const QSize most = decodeSize(box.size(), surface.resolution());
    QImage sent = picture;
    // The picture is shrunk only when it is larger than the capped size; bounding by its own size
    // keeps the other side from growing.
    if (picture.width() > most.width() || picture.height() > most.height())
      sent = picture.scaled(most.boundedTo(picture.size()), Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    surface.drawImage(box, sent, false);
  }
  return finish(job);
}

PrintResult PrintFavoritesList(PrintSurface& surface, const QString& title,
                               const std::vector<FavoriteRow>& rows, const QDateTime& now,
                               const PictureLoader& load) {
  // With no rows, no job is begun and nothing is sent to the surface.
  if (rows.empty()) return {};
  PrintJob job(surface, PrintKind::Favorites, title, now);
  PrintResult failed;
  if (!job.begin(&failed.error)) return failed;
  const int side = 19000;
  int y = job.pageY();
  for (const FavoriteRow& row : rows) {
    job.breakPage(y);
    // Two row steps of space come before each picture's top edge.
    y += kRowStep;
    y += kRowStep;
    const QPoint corner = job.at(7600, y);
    // The picture cell is a 19000-unit square from x 7600. Its pixel size comes from rounding both
    // corners, so it matches the grid exactly.
    const QRect drawn(corner.x(), corner.y(), job.x(7600 + side) - corner.x(),
                      job.y(y + side) - corner.y());
    const QImage picture = load(row.path, decodeSize(drawn.size(), surface.resolution()));
    if (!picture.isNull()) surface.drawImage(drawn, picture, true);
    const QStringList lines = descriptionLines(row.description);
    for (int i = 0; i < lines.size(); ++i) job.PrintColumn(27000, 64000, y + i * kRowStep, lines[i]);
    // The date sits on the row of the last description line.
    job.PrintColumn(64000, job.pageX(), y + int(lines.size() - 1) * kRowStep, row.lastUpdated);
    // 20000 units clears the 19000-unit picture before the next row; breakPage then decides
    // whether that row still fits.
    y += 20000;
  }
  return finish(job);
}

PrintResult PrintSlideShowList(PrintSurface& surface, const QString& title,
                               const std::vector<ShowPictureRow>& pictures,
                               const std::vector<ShowSoundRow>& sounds, const QDateTime& now) {
  if (pictures.empty() && sounds.empty()) return {};
  PrintJob job(surface, PrintKind::SlideShow, title, now);
  PrintResult failed;
  if (!job.begin(&failed.error)) return failed;
  int y = job.pageY();
  for (const ShowPictureRow& row : pictures) {
    job.breakPage(y);
    y += kRowStep;
    // Picture paths are cut to their last characters and fitted keeping their end, so the file
    // name stays visible.
    job.PrintColumn(2700, 47000, y, pathTail(row.path), true);
    job.PrintColumn(47000, 59000, y, row.effect);
    job.PrintColumn(59000, 65000, y, row.time);
    job.PrintColumn(65000, job.pageX(), y, row.lastUpdated);
  }
  // The blank line is added only when pictures came first; a sound-only list starts directly under
  // the header.
  if (!pictures.empty()) y += kRowStep;  // one empty line before the sounds
  for (const ShowSoundRow& row : sounds) {
    job.breakPage(y);
    y += kRowStep;
    // Sound paths are not cut by pathTail; only fitted, keeping the end, shortens them.
    job.PrintColumn(2700, 59000, y, row.path, true);
    job.PrintColumn(59000, 65000, y, row.type);
    job.PrintColumn(65000, job.pageX(), y, row.lastUpdated);
  }
  return finish(job);
}

}  // namespace lv::print
