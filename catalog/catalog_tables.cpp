/*
 * Works on catalog rows whose two-character RecordType is a space (album header) or 'D' (file
 * row), followed by A, V or M. KindPathLookup caches which kinds each path already has, so
 * AddCatalogFile can refuse duplicates without rescanning the table for each file. deleteAlbum
 * drops a header with its files in one bulk operation. buildOrganizerTrees sorts all rows and
 * hangs file rows under their headers in two trees, one of them without A albums.
 */
#include "catalog/catalog_tables.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace lv::catalog {

// Any two-character kind starting with a space counts as a header, whatever its second letter.
bool isHeaderKind(const QString& kind) { return kind.size() == 2 && kind[0] == ' '; }

QChar kindLetter(const QString& kind) {
  // A kind yields a letter only if it starts with a space or 'D' and ends in A, V or M; anything
  // else gives a null QChar, which callers test for a bad kind.
  if (kind.size() != 2 || (kind[0] != ' ' && kind[0] != 'D')) return {};
  const QChar c = kind[1];
  return c == 'A' || c == 'V' || c == 'M' ? c : QChar();
}

QString headerKind(QChar letter) { return QString(QLatin1Char(' ')) + letter; }
QString fileKind(QChar letter) { return QString(QLatin1Char('D')) + letter; }

int kindMedium(const QString& kind) {
  switch (kindLetter(kind).unicode()) {
    case 'A': return 0;
    case 'V': return 1;
    case 'M': return 2;
    default: return -1;
  }
}

// Any number other than 0 or 1 gives 'M', including -1.
QChar mediumLetter(int medium) { return medium == 0 ? 'A' : medium == 1 ? 'V' : 'M'; }

const QStringList& priorityTexts() {
  static const QStringList p = {"01 - Marked Delete", "02 - Lowest Priority", "03 - Low Priority",
                                "04 - Will Keep",     "05 - Medium Priority", "06-  Better than Average",
                                "07 - Valuable",      "08 - Very Valuable",   "09 - Important",
                                "10 - Very Important"};
  return p;
}

// Fixed-width digits with the year first, so stamps sort as text in time order.
QString FlopDate(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")); }

// The parts are read by position: characters 4–5 and 6–7 first, then the four-digit year, then
// hours, minutes and seconds from position 8; a short stamp leaves empty parts between the
// separators.
QString FormatStamp(const QString& stamp) {
  auto part = [&stamp](int from, int len) { return stamp.mid(from, len); };
  return part(4, 2) + "/" + part(6, 2) + "/" + part(0, 4) + "  " + part(8, 2) + ":" + part(10, 2) +
         ":" + part(12, 2);
}

QString dateTimeText(const QDateTime& t) { return QLocale().toString(t, QLocale::ShortFormat); }

QString pathTooLongMessage(const QString& path) {
  return QStringLiteral("The path %1 is too long to be kept in the catalog (at most 200 characters).")
      .arg(path);
}

// With a set, adds the rows whose path is in it; without one, adds rows for every path not yet
// known, so a full scan after earlier expect calls does not insert those paths twice.
void KindPathLookup::read(const QSet<QString>* only) {
  const int kindField = catalog_.fieldIndex("RecordType"), pathField = catalog_.fieldIndex("Path");
  for (int i = 0; i < catalog_.rowCount(); ++i) {
    const dataset::RowRef r = catalog_.rowAt(i);
    const QString path = r.value(pathField).toString();
    if (only ? only->contains(path) : !known_.contains(path)) kindsByPath_.insert(path, r.value(kindField).toString());
  }
}

void KindPathLookup::expect(const QStringList& paths) {
  if (all_) return;
  QSet<QString> fresh;
  for (const QString& p : paths)
    if (!known_.contains(p)) fresh.insert(p);
  if (fresh.isEmpty()) return;
  read(&fresh);
  // Fresh paths are marked known even when no row has them, so a later contains for such a path
  // answers false without a scan.
  known_.unite(fresh);
}

bool KindPathLookup::contains(const QString& kind, const QString& path) {
  // An unknown path forces one full scan, after which all_ stops further reads.
  if (!all_ && !known_.contains(path)) {
    read(nullptr);
    all_ = true;
  }
  return kindsByPath_.contains(path, kind);
}

// Keeps the cache in step with a row just appended, so a second add of the same kind and path in
// one batch is refused.
void KindPathLookup::remember(const QString& kind, const QString& path) { kindsByPath_.insert(path, kind); }

AddFileResult AddCatalogFile(dataset::Table& catalog, const AddFileRequest& r, QString* error,
                             KindPathLookup* lookup) {
  // Only file kinds pass: a header kind or a kind without a valid letter is refused.
  if (isHeaderKind(r.kind) || kindLetter(r.kind).isNull()) return AddFileResult::BadKind;
  if (r.album.isEmpty()) return AddFileResult::NoAlbum;
  if (!catalog.fits("Path", r.path)) {
    if (error) *error = pathTooLongMessage(r.path);
    return AddFileResult::PathTooLong;
  }
  // Without a caller's lookup, a local one is primed with just this path; sharing one lookup
  // across many adds lets the table be read once.
  std::optional<KindPathLookup> own;
  if (!lookup) {
    lookup = &own.emplace(catalog);
    lookup->expect({r.path});
  }
  if (lookup->contains(r.kind, r.path)) return AddFileResult::AlreadyListed;

  dataset::View v(catalog);
  const QString name = QFileInfo(r.path).fileName();
  v.append();
  v.setValue("RecordType", r.kind);
  v.setValue("Name", name);
  v.setValue("Description", r.description.isEmpty() ? name + " Description" : r.description);
  v.setValue("Path", r.path);
  v.setValue("LinkName", r.album);
  v.setValue("Priority", r.priority);
  v.setValue("Type", r.group);
  v.setValue("SearchWord", name);
  v.setValue("Comments", name + " Enter Comments Here");
  v.setValue("LastUpdated", dateTimeText(r.now));
  // A failed post is cancelled, and the cache is not told of the row.
  if (!v.post(error)) {
    v.cancel();
    return AddFileResult::Failed;
  }
  lookup->remember(r.kind, r.path);
  return AddFileResult::Added;
}

int deleteAlbum(dataset::Table& catalog, const QString& kind, const QString& name, QString* error) {
  const QChar letter = kindLetter(kind);
  // Returns 0 for a non-header kind or no matching header, -1 on a filter or removal error, and
  // otherwise the count of header and file rows removed.
  if (!isHeaderKind(kind) || letter.isNull()) return 0;
  dataset::View headers(catalog);
  if (!headers.setFilter(dataset::filterText({{"RecordType", kind}, {"Name", name}}), error)) return -1;
  if (headers.recordCount() == 0) return 0;

  dataset::View files(catalog);
  if (!files.setFilter(dataset::filterText({{"RecordType", fileKind(letter)}, {"LinkName", name}}), error))
    return -1;
  std::vector<qint64> ids;
  for (dataset::View* v : {&files, &headers})
    for (int i = 0; i < v->recordCount(); ++i) ids.push_back(v->rowAt(i).id());
  // If a row cannot be removed, the bulk operation is rolled back.
  auto bulk = catalog.bulk();
  if (!catalog.removeRows(ids, error)) {
    bulk.rollback();
    return -1;
  }
  if (!bulk.commit(error)) return -1;
  return int(ids.size());
}

std::pair<int, int> firstAndLastByName(const dataset::Table& catalog) {
  const int nameField = catalog.fieldIndex("Name");
  // Both stay -1 for an empty table; otherwise they are row positions, not IDs.
  int first = -1, last = -1;
  QString firstName, lastName;
  for (int i = 0; i < catalog.rowCount(); ++i) {
    const QString name = catalog.rowAt(i).value(nameField).toString();
    // Rows come in ID order, so "<" keeps the lower ID and ">=" the higher.
    if (first < 0 || dataset::compareCodePoints(name, firstName) < 0) first = i, firstName = name;
    if (last < 0 || dataset::compareCodePoints(name, lastName) >= 0) last = i, lastName = name;
  }
  return {first, last};
}

QStringList photoAlbumNames(const dataset::Table& catalog) {
  QStringList names;
  const int kindField = catalog.fieldIndex("RecordType");
  const int nameField = catalog.fieldIndex("Name");
  for (int i = 0; i < catalog.rowCount(); ++i) {
    const dataset::RowRef row = catalog.rowAt(i);
    if (row.value(kindField).toString() == " A") names << row.value(nameField).toString();
  }
  // The stable sort keeps equal names in table order, and duplicates stay.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return dataset::compareCodePoints(a, b) < 0;
  });
  return names;
}

namespace {

QString joinLabel(const QString& name, const QString& description) {
  // An empty name or description shows only what follows it.
  if (name.isEmpty() || description.isEmpty()) return QString();
  return QStringLiteral("   ") + name + " - " + description;
}

struct Row {
  qint64 id;
  QString kind, name, description, path, link, updated;
};

}  // namespace

QString treeLabel(bool header, bool mediaTree, const QString& name, const QString& description,
                  const QString& path, const QString& updated) {
  const QString head = joinLabel(name, description);
  if (header) {
    // Media-tree headers always show the stamp; organizer headers show it only when one is set.
    if (mediaTree) return head + " - " + FormatStamp(updated);
    return updated.isEmpty() ? head : head + " - " + FormatStamp(updated);
  }
  if (mediaTree) return head + " - " + path;
  return head + " - " + path + (path.isEmpty() ? QString() : " - " + path);
}

OrganizerTrees buildOrganizerTrees(const dataset::Table& catalog) {
  std::vector<Row> rows;
  rows.reserve(size_t(catalog.rowCount()));
  const int f[] = {catalog.fieldIndex("RecordType"), catalog.fieldIndex("Name"),
                   catalog.fieldIndex("Description"), catalog.fieldIndex("Path"),
                   catalog.fieldIndex("LinkName"), catalog.fieldIndex("LastUpdated")};
  for (int i = 0; i < catalog.rowCount(); ++i) {
    const dataset::RowRef r = catalog.rowAt(i);
    rows.push_back({r.id(), r.value(f[0]).toString(), r.value(f[1]).toString(),
                    r.value(f[2]).toString(), r.value(f[3]).toString(), r.value(f[4]).toString(),
                    r.value(f[5]).toString()});
  }
  // Headers first (" A" < " M" < " V" < "D…"), then by album and path; ties by ID.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // The first of kind, album and path that differs decides, compared by code point.
    for (auto [x, y] : {std::pair{&a.kind, &b.kind}, {&a.link, &b.link}, {&a.path, &b.path}})
      if (int c = dataset::compareCodePoints(*x, *y)) return c < 0;
    return a.id < b.id;
  });

  OrganizerTrees trees;
  QHash<QString, size_t> organizerIndex, mediaIndex;  // key: letter + name
  for (const Row& r : rows) {
    const QChar letter = kindLetter(r.kind);
    // Rows with an unknown kind are skipped.
    if (letter.isNull()) continue;
    const int medium = kindMedium(r.kind);
    if (isHeaderKind(r.kind)) {
      // The letter keeps a V and an M album of the same name apart: 'V' and Trip give VTrip.
      const QString key = QString(letter) + r.name;
      if (organizerIndex.contains(key)) continue;  // one header per kind and name
      TreeItem item{r.id, r.name, r.path, medium, {}, r.path, {}};
      item.label = treeLabel(true, false, r.name, r.description, r.path, r.updated);
      organizerIndex.insert(key, trees.organizer.size());
      trees.organizer.push_back(item);
      // A albums appear only in the organizer tree; V and M headers are copied into the media tree
      // with the media label.
      if (letter != 'A') {
        item.label = treeLabel(true, true, r.name, r.description, r.path, r.updated);
        mediaIndex.insert(key, trees.media.size());
        trees.media.push_back(item);
      }
      continue;
    }
    const QString key = QString(letter) + r.link;
    TreeItem item{r.id, r.path, r.link, medium, {}, r.path, {}};
    item.label = treeLabel(false, false, r.name, r.description, r.path, r.updated);
    // Headers sort before all file rows, so every header is indexed by now; a file whose album has
    // no header goes under the first header, and is dropped when there is none.
    if (auto it = organizerIndex.constFind(key); it != organizerIndex.constEnd())
      trees.organizer[*it].children.push_back(item);
    else if (!trees.organizer.empty())
      trees.organizer.front().children.push_back(item);
    if (letter != 'A') {
      item.label = treeLabel(false, true, r.name, r.description, r.path, r.updated);
      if (auto it = mediaIndex.constFind(key); it != mediaIndex.constEnd())
        trees.media[*it].children.push_back(item);
      else if (!trees.media.empty())
        trees.media.front().children.push_back(item);
    }
  }
  return trees;
}

}  // namespace lv::catalog
