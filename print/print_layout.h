#pragma once
// The three prints: one picture placed as in the page preview, a photo
// album's favourites with thumbnails, and a slide show's pictures and sounds.
// Positions are page units (80000 x 100000 for a picture, 83000 x 108000 for
// the lists) mapped onto the device's printable page; every page starts with
// the same header (date, time, page number, the job title).

#include "print/print_surface.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lv::print {

enum class PrintKind { Pictures, Favorites, SlideShow };

inline constexpr int kPicturePageX = 80000, kPicturePageY = 100000;
inline constexpr int kListPageX = 83000, kListPageY = 108000;
inline constexpr int kBodyTop = 7000;      // PRINT_Y: where the body starts below the header
inline constexpr int kRowStep = 2000;      // one text line of a list
inline constexpr int kPageFoot = 8500;     // a row starts a new page below PageY - kPageFoot
inline constexpr int kDescriptionLine = 65;  // characters of a favourite's description line
inline constexpr int kDescriptionLines = 3;
inline constexpr int kPathTail = 50;        // characters of a slide-show picture path
inline constexpr int kMaxPrintPpi = 300;    // pictures are sent at most at this density

// Where the picture goes: the preview's box inside the preview panel.
struct PicturePlacement {
  QRect preview;
  QSize panel;
};
// The picture box in device pixels on a page of `page` pixels.
QRect pictureBox(const PicturePlacement& placement, QSize page);

struct FavoriteRow {
  QString path, description, lastUpdated;
};
struct ShowPictureRow {
  QString path, effect, time, lastUpdated;
};
struct ShowSoundRow {
  QString path, type, lastUpdated;
};

// A favourite's description as printed: lines of 65 characters, at most
// three (the last shortened when it does not fit on the page).
QStringList descriptionLines(const QString& description);
// The end of a path as a slide-show row prints it: its last 50 characters.
QString pathTail(const QString& path);
// The pixel size a picture is decoded to for a box of `box` device pixels on
// a device of `ppi` pixels per inch: never more than kMaxPrintPpi.
QSize decodeSize(QSize box, int ppi);

// Reads a list row's picture at (at most) `box`; a null image when it cannot.
using PictureLoader = std::function<QImage(const QString& path, QSize box)>;
// The default loader: scaled decoding through the imaging layer.
QImage loadForPrint(const QString& path, QSize box);

struct PrintResult {
  int pages = 0;   // 0: no job was started (nothing to print, or a failure)
  QString error;   // empty on success
  bool ok() const { return error.isEmpty(); }
};

// One page: the header with `title` centred, `picture` stretched over the
// placed box (fast scaling), `description` 350 pixels below it.
PrintResult PrintPicture(PrintSurface& surface, const QImage& picture,
                         const PicturePlacement& placement, const QString& title,
                         const QString& description, const QDateTime& now);
// Four favourites a page; no job for no rows. A row whose picture cannot be
// read keeps its texts and an empty box.
PrintResult PrintFavoritesList(PrintSurface& surface, const QString& title,
                               const std::vector<FavoriteRow>& rows, const QDateTime& now,
                               const PictureLoader& load = loadForPrint);
// Pictures, an empty line, then sounds; 47 rows a page; no job for no rows.
PrintResult PrintSlideShowList(PrintSurface& surface, const QString& title,
                               const std::vector<ShowPictureRow>& pictures,
                               const std::vector<ShowSoundRow>& sounds, const QDateTime& now);

}  // namespace lv::print
