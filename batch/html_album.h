#pragma once
// The HTML photo album: thumbnails in "TRAZ_ThumbNails" beside the pages,
// numbered pages with a table of thumbnails each, chained by "Previous" and
// "Next", and optionally a zip archive of it all.
//
// Names and the title are escaped in the pages and links percent-encoded, so
// a file name from anywhere cannot change a page's markup. Pages are UTF-8
// with CR LF line ends, with a byte-order mark only when they hold text
// outside ASCII.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace lv::batch {

class BatchRun;

inline const QString kThumbFolder = QStringLiteral("TRAZ_ThumbNails");
inline const QString kNoPageNameMessage = QStringLiteral("You must Enter a Name for the HTML Pages.");
inline const QString kReplacePageQuestion = QStringLiteral("Do you want to Replace HTML File - ");
inline const QString kAlbumErrorStatus = QStringLiteral("Error Creating HTML Page - ");

// Thumbnails per row for a width, rows per page for a height; a value
// outside every range keeps `current`.
int SetPicsPerRow(int width, int current);
int SetPicsPerCol(int height, int current);

// The leading digits of a text as a number (0 when it starts with none).
int leadingNumber(const QString& text);

struct Paging {
  int perRow = 0, perPage = 0, lastPage = 0;
  // 0-based list positions of page k's first and last picture.
  int first(int k) const { return (k - 1) * perPage; }
  int last(int k, int total) const { return std::min(k * perPage, total) - 1; }
};
// The pages for `total` pictures; none when no row or column count is set.
std::optional<Paging> CountHtmlPages(int total, int perRow, int perCol);

// The target field as the first page's full name: the message when it names
// a folder only; a bare name goes under `root`; ".Htm" added when the file
// name has no extension.
struct HtmlTarget {
  QString path;
  QString error;
};
HtmlTarget normaliseHtmlTarget(const QString& edit4, const QString& root);

// Page k of `lastPage` for the first page `firstPage` (album.htm, album2.htm,
// or album02.htm .. album012.htm when there are ten or more pages).
QString pageFile(const QString& firstPage, int k, int lastPage);

// The thumbnail box of a picture: with `aspect` the box's other side is
// cut to the picture's proportions (halves round to even).
QSize thumbnailBox(QSize picture, QSize box, bool aspect);
// The thumbnail: exactly `box`, the picture drawn as large as fits and
// centred; the rest transparent, or `background` for `opaque` formats.
QImage scaleIntoBox(const QImage& picture, QSize box, bool opaque, const QColor& background);
// Whether files of this extension keep no transparency.
bool opaqueFormat(const QString& path);

// "TRAZ_ThumbNails/_" + name under `folder`.
QString thumbnailPath(const QString& folder, const QString& name);

struct AlbumSettings {
  QString title;
  QString textColour = QStringLiteral("Black"), backColour = QStringLiteral("White");
  bool localUse = true;
  bool aspect = true;
};

// One listed picture: its path and, when its thumbnail was made, its file
// name (empty otherwise: it gets no cell).
struct AlbumItem {
  QString path;
  QString name;
};

// The bytes of page k. `next` and `previous` are the neighbouring pages'
// full names (bare names are written in web use).
QByteArray WriteHtmlPage(const AlbumSettings& s, const std::vector<AlbumItem>& items,
                         const Paging& paging, int k, const QString& next,
                         const QString& previous);

// The archive's name for a title: the title reduced to a plain file name
// (never a folder) + ".Zip", beside the pages.
QString albumArchivePath(const QString& folder, const QString& title);

// Two listed pictures of one file name (their thumbnails would clash): the
// message naming them, else empty.
QString albumNameClash(const QStringList& sources);

// Everything an album run needs and what it made.
struct AlbumJob {
  QString firstPage;  // normalised target
  QStringList sources;
  AlbumSettings settings;
  QSize box{100, 80};
  QColor background = Qt::white;  // fills thumbnails of opaque formats
  int perRow = 0, perCol = 0;
  bool zip = false;
  // Results.
  std::vector<AlbumItem> items;
  int counted = 0;
  std::optional<Paging> paging;
  QStringList pages;
  QString archive;
};

// Makes the thumbnail folder beside the first page (when missing) and
// empties it of regular files; the error otherwise.
QString prepareThumbnailFolder(const QString& folder);

// Makes the thumbnail of item `index`; false when it cannot be decoded or
// written (the item gets no cell).
bool MakeHtmlThumbnail(AlbumJob& job, int index);

// Writes the pages (and the archive); the error, naming the file, otherwise.
QString WriteHtmlAlbum(AlbumJob& job);
QString ZipHtmlAlbum(const AlbumJob& job, const QString& archive);

// A run that makes the thumbnails on workers, then writes the pages. The
// thumbnail folder must be ready.
std::unique_ptr<BatchRun> makeAlbumRun(std::shared_ptr<AlbumJob> job, int threads = 2);

}  // namespace lv::batch
