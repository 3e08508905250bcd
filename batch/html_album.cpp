/*
 * Makes an HTML album from a list of pictures: a thumbnail for each, pages of thumbnail links, and
 * optionally a zip of everything. makeAlbumRun creates one item per source and hands BatchRun a
 * per-index step that runs MakeHtmlThumbnail and a finish step that runs WriteHtmlAlbum. A
 * thumbnail step sets its item's name only once the thumbnail is saved; the pages and the counted
 * total go by that name, while the zip takes whatever files it finds on disk. Pages after the
 * first are named from the first page plus a padded number, and they link to their neighbours and
 * to the thumbnail folder beside them.
 */
#include "batch/html_album.h"

#include "batch/batch_rules.h"
#include "batch/batch_run.h"
#include "platform/imaging/atomic_write.h"
#include "platform/imaging/picture_io.h"
#include "platform/zip/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace lv::batch {

namespace {

int halfEven(double v) { return int(std::nearbyint(v)); }

struct Range {
  int low, high, value;
};

// Ranges are inclusive and tried in order; the first that holds v gives the result, and none keeps
// current.
int pick(int v, int current, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (v >= r.low && v <= r.high) return r.value;
  return current;
}

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// Everything except letters, digits, "-._~" and "/" is percent-encoded, so a path keeps its
// folders: "My Pics/a b.jpg" becomes "My%20Pics/a%20b.jpg".
QString encodedPath(const QString& path) {
  return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// Same, but "/" is encoded too, for a bare file name.
QString encodedName(const QString& name) {
  return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

const QString Q = QStringLiteral("\"");

}  // namespace

int SetPicsPerRow(int width, int current) {
  // Width 200 gives 4 per row; a width under 50 or over 600 keeps current.
  return pick(width, current, {{50, 150, 5}, {151, 250, 4}, {251, 350, 3}, {351, 450, 2}, {451, 600, 1}});
}

int SetPicsPerCol(int height, int current) {
  // Height 700 gives 1 per column; a height under 50 or over 750 keeps current.
  return pick(height, current,
              {{50, 150, 6}, {151, 250, 5}, {251, 350, 4}, {351, 450, 3}, {451, 600, 2}, {601, 750, 1}});
}

int leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  // At most nine ASCII digits are read, so the number always fits an int: "  120px" gives 120,
  // "x120" gives 0, and a digit from another script ends the scan.
  qsizetype n = 0;
  while (n < t.size() && n < 9 && t[n].isDigit() && t[n].unicode() < 128) ++n;
  return n ? t.left(n).toInt() : 0;
}

std::optional<Paging> CountHtmlPages(int total, int perRow, int perCol) {
  // Any zero or negative input means no paging.
  if (perRow <= 0 || perCol <= 0 || total <= 0) return std::nullopt;
  Paging p;
  p.perRow = perRow;
  p.perPage = perRow * perCol;
  // Division rounded up: 25 pictures at 4 by 3 make 12 a page and 3 pages.
  p.lastPage = (total + p.perPage - 1) / p.perPage;
  return p;
}

HtmlTarget normaliseHtmlTarget(const QString& edit4, const QString& root) {
  QString t = edit4.trimmed();
  // An empty name, or a folder ending in "/", has no page name.
  if (t.isEmpty() || t.endsWith('/')) return {{}, kNoPageNameMessage};
  // A bare name goes in the root folder, joined with a delimiter, and a file name with no dot gets
  // ".Htm": "album" becomes the root plus "album.Htm".
  if (!t.contains('/')) t = withDelimiter(root) + t;
  if (!fileNameOf(t).contains('.')) t += QStringLiteral(".Htm");
  return {t, {}};
}

QString pageFile(const QString& firstPage, int k, int lastPage) {
  // Page 1, or anything below it, is the first page itself.
  if (k <= 1) return firstPage;
  const int slash = int(firstPage.lastIndexOf('/'));
  const int dot = int(firstPage.lastIndexOf('.'));
  // A dot counts as the extension only after the last slash; without one the number goes at the
  // end.
  const int cut = dot > slash ? dot : int(firstPage.size());
  // The pad depends only on lastPage: with "/a/x.htm" and 12 pages, page 2 is "/a/x02.htm".
  const QString pad = lastPage >= 1000 ? "000" : lastPage >= 100 ? "00" : lastPage >= 10 ? "0" : "";
  return firstPage.left(cut) + pad + QString::number(k) + firstPage.mid(cut);
}

QSize thumbnailBox(QSize p, QSize box, bool aspect) {
  // Without aspect, or for an empty picture size, the whole box is used.
  if (!aspect || p.isEmpty()) return box;
  // Portrait keeps the box height and scales the width: 300x600 into 200x150 gives 100x150;
  // otherwise the width stays, so 800x600 into 200x150 gives 200 by halfEven(112.5) = 112.
  if (p.height() > p.width())
    return {halfEven(double(box.width()) * p.width() / p.height()), box.height()};
  return {box.width(), halfEven(double(box.height()) * p.height() / p.width())};
}

QImage scaleIntoBox(const QImage& picture, QSize box, bool opaque, const QColor& background) {
  // Never smaller than 1x1; formats without transparency get the background fill, all others stay
  // transparent.
  QImage out(box.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  out.fill(opaque ? background : QColor(Qt::transparent));
  // The picture is scaled to fit with its proportions kept and centred, leaving the fill as
  // margins.
  const QSize drawn = picture.size().scaled(out.size(), Qt::KeepAspectRatio);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(QPoint((out.width() - drawn.width()) / 2, (out.height() - drawn.height()) / 2), drawn),
              picture);
  return out;
}

bool opaqueFormat(const QString& path) {
  static const QStringList opaque = {"JPG", "JPEG", "JPE", "JFIF", "BMP", "PPM", "PGM", "PBM", "PCX", "WMF"};
  // The extension is compared in upper case; any unlisted extension gets a transparent fill.
  return opaque.contains(nameExtension(path).toUpper());
}

QString thumbnailPath(const QString& folder, const QString& name) {
  // Thumbnails sit in kThumbFolder inside the page folder, named with a leading underscore.
  return withDelimiter(folder) + kThumbFolder + "/_" + name;
}

QByteArray WriteHtmlPage(const AlbumSettings& s, const std::vector<AlbumItem>& items,
                         const Paging& paging, int k, const QString& next,
                         const QString& previous) {
  // total counts every item, read or not, so this paging matches the one WriteHtmlAlbum computed.
  const int total = int(items.size());
  const QString C = QString::number(k), L = QString::number(paging.lastPage);
  // Title and colours are HTML-escaped before going into text and attributes.
  const QString title = esc(s.title), TEXT = esc(s.textColour), BACK = esc(s.backColour);
  QStringList lines;
  lines << "<TITLE>" + title + " (" + C + "  of   " + L + ")</TITLE>";
  lines << "<HTML><BODY TEXT=" + Q + TEXT + Q + " BGCOLOR=" + Q + BACK + Q + " Link=" + Q + TEXT + Q + ">";
  lines << "<P ALIGN=" + Q + "CENTER" + Q + "><center><FONT SIZE=" + Q + "5" + Q + " font face=" + Q +
               "Arial" + Q + ">";
  lines << "<br>" + title + "     -     (Page: " + C + "  of   " + L + ")<FONT SIZE=" + Q + "-1" + Q +
               "><br>Click Thumbnail to View Image, Click Browser Back button to return.<p>";
  lines << "<center><Table CELLPADDING=5>";
  lines << "<tr ALIGN=CENTER VALIGN=BOTTOM>";
  const int first = paging.first(k), last = paging.last(k, total);
  int c = 1;
  // Only items with a name get a cell, and c counts written cells, so skipped pictures leave no
  // gaps; a row closes after perRow cells.
  for (int i = first; i <= last; ++i) {
    const AlbumItem& item = items[size_t(i)];
    if (item.name.isEmpty()) continue;
    const QString src = kThumbFolder + "/_" + encodedName(item.name);
    const QString link = s.localUse ? "File://" + encodedPath(item.path) : encodedName(item.name.trimmed());
    const QString cap = esc(s.localUse ? item.path : item.name.trimmed());
    const QString a = "<a href=" + Q + link + Q + ">" + cap + "</a>";
    lines << "<td><center>";
    lines << "<a href=" + Q + link + Q + "><img border=2  color= " + Q + "#0000FF" + Q + " src=" + Q + src +
                 Q + " alt=" + Q + link + Q + "></a>&nbsp;&nbsp;&nbsp;&nbsp";
    const QString font = "<font face=" + Q + "Arial" + Q;
    const QString size = " font color=" + Q + TEXT + Q + " FONT SIZE=" + Q + "2" + Q + ">";
    // A page holding one picture puts its caption on its own line; without aspect the caption
    // follows the image directly; with aspect it gets its own line on the page background.
    if (first == last)
      lines << "<br>" + font + size + a + "</br>";
    else if (!s.aspect)
      lines << font + size + a;
    else
      lines << "<br>" + font + " style=" + Q + "background-color:" + BACK + Q + size + a + "</br>";
    lines << "</center></td>";
    if (++c > paging.perRow) {
      lines << "</tr>" << "<tr ALIGN=CENTER VALIGN=BOTTOM>";
      c = 1;
    }
  }
  // Previous and Next follow the same local or web rule as the picture links.
  const auto pageLink = [&](const QString& page) {
    return s.localUse ? encodedPath(page) : encodedName(fileNameOf(page));
  };
  lines << "</table></center>";
  lines << "<p><table align=center border=" + Q + "1" + Q + " width=180><tr>";
  lines << "<td width=33%><center> . </td>";
  lines << "<td width=33%><center><a href=" + Q + pageLink(previous) + Q + ">Previous</a></td>";
  lines << "<td width=33%><center><a href=" + Q + pageLink(next) + Q + ">Next</a></td>";
  lines << "</tr></table>";
  // Lines end with CRLF; a UTF-8 byte order mark is added only when some byte is outside ASCII.
  QByteArray bytes = (lines.join("\r\n") + "\r\n").toUtf8();
  const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char ch) { return uchar(ch) < 128; });
  if (!ascii) bytes.prepend("\xEF\xBB\xBF");
  return bytes;
}

QString albumArchivePath(const QString& folder, const QString& title) {
  // Only the title's file-name part is used, with NULs removed, backslashes made underscores and
  // leading dots stripped; a title of only dots and spaces gives "Album.Zip".
  QString name = fileNameOf(title.trimmed());
  name.remove(QChar('\0'));
  name.replace('\\', '_');
  while (name.startsWith('.')) name.remove(0, 1);
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Album");
  return withDelimiter(folder) + name + QStringLiteral(".Zip");
}

QString albumNameClash(const QStringList& sources) {
  // Names compare exactly, case included; the first repeated name is reported with both paths.
  QHash<QString, QString> seen;
  for (const QString& s : sources) {
    const QString name = fileNameOf(s);
    if (const auto it = seen.constFind(name); it != seen.cend())
      return QStringLiteral("%1 and %2 have the same name; an album can hold only one of them.")
          .arg(*it, s);
    seen.insert(name, s);
  }
  return {};
}

QString prepareThumbnailFolder(const QString& folder) {
  const QString thumbs = withDelimiter(folder) + kThumbFolder;
  const QFileInfo info(thumbs);
  // A symlink, or a file standing where the folder should be, is refused.
  if (info.isSymLink() || (info.exists() && !info.isDir()))
    return QStringLiteral("%1 is not a folder.").arg(thumbs);
  if (!QDir().mkpath(thumbs)) return QStringLiteral("The folder %1 could not be created.").arg(thumbs);
  const QDir dir(thumbs);
  // Regular files, hidden ones included, are removed so thumbnails of an earlier album do not
  // linger; symlinks are left in place.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    if (!f.isSymLink() && f.isFile()) QFile::remove(f.absoluteFilePath());  // an error is passed over
  return {};
}

bool MakeHtmlThumbnail(AlbumJob& job, int index) {
  AlbumItem& item = job.items[size_t(index)];
  const QString folder = QFileInfo(job.firstPage).path();
  const QString name = fileNameOf(item.path);
  const QString target = thumbnailPath(folder, name);
  // The old thumbnail goes first, so a picture that cannot be read leaves none behind.
  QFile::remove(target);
  imaging::LoadOptions options;
  // The decoder is given the album box, at least 1x1, as its target size.
  options.box = job.box.expandedTo(QSize(1, 1));
  const imaging::LoadResult r = imaging::readPicture(item.path, options);
  if (!r.ok()) return false;
  // The stored size turned upright, like the decoded picture.
  QSize full = r.fullSize.isValid() ? r.fullSize : r.image.size();
  // E.g. stored 4000x3000 but decoded 150x200: the orientations differ, so full becomes 3000x4000;
  // a square decode never swaps.
  if ((full.width() > full.height()) != (r.image.width() > r.image.height()) &&
      r.image.width() != r.image.height())
    full.transpose();
  const QSize box = thumbnailBox(full, job.box, job.settings.aspect);
  const QImage thumb = scaleIntoBox(r.image, box, opaqueFormat(name), job.background);
  if (!imaging::savePicture(thumb, target, 90)) return false;
  // The name is set only after the thumbnail is saved; the pages and the counted total rely on it.
  item.name = name;
  return true;
}

QString ZipHtmlAlbum(const AlbumJob& job, const QString& archive) {
  std::vector<zip::ArchiveEntry> entries;
  const QString folder = QFileInfo(job.firstPage).path();
  const int total = int(job.items.size());
  // For each page, an item's thumbnail and original go in when they exist as files, then the page
  // itself; archive names are relative, matching the web-use links.
  for (int k = 1; k <= job.paging->lastPage; ++k) {
    for (int i = job.paging->first(k); i <= job.paging->last(k, total); ++i) {
      const AlbumItem& item = job.items[size_t(i)];
      const QString name = fileNameOf(item.path);
      const QString thumb = thumbnailPath(folder, name);
      if (QFileInfo(thumb).isFile()) entries.push_back({thumb, kThumbFolder + "/_" + name});
      if (QFileInfo(item.path).isFile()) entries.push_back({item.path, name});
    }
    const QString page = pageFile(job.firstPage, k, job.paging->lastPage);
    entries.push_back({page, fileNameOf(page)});
  }
  const zip::WriteResult r = zip::writeArchive(archive, entries);
  return r.ok ? QString() : r.error;
}

QString WriteHtmlAlbum(AlbumJob& job) {
  const int total = int(job.items.size());
  // counted is the pictures that got a thumbnail; paging still uses all items.
  job.counted = int(std::count_if(job.items.cbegin(), job.items.cend(),
                                  [](const AlbumItem& i) { return !i.name.isEmpty(); }));
  job.paging = CountHtmlPages(total, job.perRow, job.perCol);
  // The bare status string is returned, which runFinished shows without a second prefix.
  if (!job.paging) return kAlbumErrorStatus;
  const int last = job.paging->lastPage;
  for (int k = 1; k <= last; ++k) {
    const QString page = pageFile(job.firstPage, k, last);
    // Page 1's Previous and the last page's Next point at their own page.
    const QString previous = pageFile(job.firstPage, std::max(1, k - 1), last);
    const QString next = pageFile(job.firstPage, std::min(last, k + 1), last);
    QString error;
    // Each page is written atomically; the first failure stops the album with its error, or a
    // default message when the error is empty.
    if (!imaging::writeFileAtomically(page, WriteHtmlPage(job.settings, job.items, *job.paging, k, next, previous),
                                      &error))
      return error.isEmpty() ? QStringLiteral("%1 could not be written.").arg(page) : error;
    job.pages << page;
  }
  // The zip is made only after all pages exist, in the page folder and named from the title.
  if (job.zip) {
    job.archive = albumArchivePath(QFileInfo(job.firstPage).path(), job.settings.title);
    if (QString error = ZipHtmlAlbum(job, job.archive); !error.isEmpty()) return error;
  }
  return {};
}

std::unique_ptr<BatchRun> makeAlbumRun(std::shared_ptr<AlbumJob> job, int threads) {
  // Items restart from the sources, one each in order with an empty name, and the labels follow
  // the same order.
  job->items.clear();
  QStringList labels;
  const QString folder = QFileInfo(job->firstPage).path();
  for (const QString& s : job->sources) {
    job->items.push_back({s, {}});
    labels << QStringLiteral("ReSizing File - %1 To %2").arg(s, thumbnailPath(folder, fileNameOf(s)));
  }
  // A picture that cannot be read gets no cell; the run goes on.
  auto work = [job](int i) {
    MakeHtmlThumbnail(*job, i);
    return QString();
  };
  // Writes the pages and the zip and returns WriteHtmlAlbum's error, empty on success.
  auto finish = [job] { return WriteHtmlAlbum(*job); };
  return std::make_unique<BatchRun>(labels, work, finish, threads);
}

}  // namespace lv::batch
