#pragma once
// Rules of the catalog table: row kinds, adding a file to an album, deleting
// an album with its files, the album lists, the organizer and media trees,
// and the time stamps.

#include "platform/dataset/table.h"

#include <QDateTime>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace lv::catalog {

// Row kinds: headers " A" photo album, " V" video list, " M" music list;
// file rows "DA", "DV", "DM".
bool isHeaderKind(const QString& kind);
QChar kindLetter(const QString& kind);   // 'A', 'V', 'M' (or a null QChar)
QString headerKind(QChar letter);        // " A"
QString fileKind(QChar letter);          // "DA"
int kindMedium(const QString& kind);     // 0 picture, 1 video, 2 music, -1 unknown
QChar mediumLetter(int medium);          // 0 'A', 1 'V', otherwise 'M'

// Priority texts, in the order the organizer offers them.
const QStringList& priorityTexts();

// 14-digit stamp, year to second, no separators.
QString FlopDate(const QDateTime& t);
// "MM/DD/YYYY  hh:mm:ss" from a FlopDate stamp; a stamp shorter than 14
// characters gives the parts it has (never reads past its end).
QString FormatStamp(const QString& stamp);
// Date and time as text in the system's short format (LastUpdated of rows).
QString dateTimeText(const QDateTime& t);

struct AddFileRequest {
  QString kind;         // "DA", "DV" or "DM"
  QString path;         // full path of the file
  QString album;        // LinkName: the album or list it goes to
  QString description;  // empty: the file name + " Description"
  QString priority;
  QString group;
  QDateTime now;
};
enum class AddFileResult { Added, AlreadyListed, PathTooLong, NoAlbum, BadKind, Failed };
// Which kinds list which paths, kept by a caller that adds many files so
// each look-up is a hash probe. expect() reads the table once for a batch of
// paths about to be asked for; a path outside the batches asked for so far
// makes it read every path of the table.
class KindPathLookup {
 public:
  explicit KindPathLookup(dataset::Table& catalog) : catalog_(catalog) {}
  void expect(const QStringList& paths);
  bool contains(const QString& kind, const QString& path);
  void remember(const QString& kind, const QString& path);  // a row just added

 private:
  void read(const QSet<QString>* only);
  dataset::Table& catalog_;
  QSet<QString> known_;  // paths whose kinds are all in kindsByPath_
  bool all_ = false;     // every path of the table is known
  QMultiHash<QString, QString> kindsByPath_;
};

// Adds the file as a file row unless a row of that kind already lists the
// path (in any album). Works on its own cursors: filters and orders set by
// others do not change what it finds. `lookup`, when given, must be over the
// same table.
AddFileResult AddCatalogFile(dataset::Table& catalog, const AddFileRequest& request,
                             QString* error = nullptr, KindPathLookup* lookup = nullptr);
// Message for a path that cannot be catalogued because it is too long.
QString pathTooLongMessage(const QString& path);

// Deletes the header of `kind` and `name` after every file row of that
// medium linked to it, in one transaction. Returns the number of rows
// deleted (0 when there is no such header), -1 on failure.
int deleteAlbum(dataset::Table& catalog, const QString& headerKind, const QString& name,
                QString* error = nullptr);

// Indexes (for Table::rowAt) of the first and the last row in name order
// (ties by ID), found in one pass without sorting; {-1, -1} when empty.
std::pair<int, int> firstAndLastByName(const dataset::Table& catalog);

// Names of all photo albums, in name order.
QStringList photoAlbumNames(const dataset::Table& catalog);

// The label of a tree item: a header (album or play list) or a file row, in
// the organizer tree or the media tree.
QString treeLabel(bool header, bool mediaTree, const QString& name, const QString& description,
                  const QString& path, const QString& updated);

// One item of the organizer or media tree.
struct TreeItem {
  qint64 id = 0;        // Tag
  QString key;          // TagString: Name of a header, Path of a file
  QString second;       // StyleName: icon path of a header, LinkName of a file
  int medium = 0;       // TagFloat: 0 picture, 1 video, 2 music
  QString label;
  QString iconPath;     // the header's icon or the file itself
  std::vector<TreeItem> children;
};
struct OrganizerTrees {
  std::vector<TreeItem> organizer;  // all kinds
  std::vector<TreeItem> media;      // video and music lists only
};
// Builds both trees from the whole catalog: headers keyed by kind and name,
// file rows attached by kind and album name; a file row whose album is
// missing goes under the first album of the organizer tree (and is left out
// when there is none).
OrganizerTrees buildOrganizerTrees(const dataset::Table& catalog);

}  // namespace lv::catalog
