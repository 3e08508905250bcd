/*
 * Reads and writes the slide-show tables through dataset views: one header row per show name, and
 * picture and sound rows keyed by name and path. It turns them into catalog tree items and into
 * the ordered rows a player runs. AddSlideShowEntry takes both kinds and picks the table by file
 * extension. Deleting a show empties both entry tables before the header, each table in its own
 * bulk transaction. Helpers map the time dropdown's entries to stored seconds and back.
 */
#include "slideshow/show_tables.h"

#include "catalog/catalog_schema.h"

#include <QFileInfo>

#include <map>

namespace lv::slideshow {

namespace {

const QString kName = QStringLiteral("Name");

// A filter on the Name field for this one show.
QString nameFilter(const QString& name) { return dataset::filterText({{kName, name}}); }

// Writes the message only when a sink is given, so callers may pass null.
bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// Deletes every row of `table` whose Name is `name`, in one transaction.
bool deleteRowsOf(dataset::Table& table, const QString& name, QString* error) {
  dataset::View v(table);
  if (!v.setFilter(nameFilter(name), error)) return false;
  auto bulk = table.bulk();
  // Takes the first filtered record on each pass until the filter matches none.
  while (v.recordCount() > 0) {
    v.first();
    // A failed remove returns without committing.
    if (!v.remove(error)) return false;
  }
  return bulk.commit(error);
}

bool editPicture(dataset::Table& pictures, qint64 id, const QString& field, const QString& value,
                 const QDateTime& now, QString* error) {
  dataset::View v(pictures);
  if (!v.locate(QStringLiteral("ID"), {id})) return fail(error, QStringLiteral("The picture is no longer in the show."));
  v.edit();
  v.setValue(field, value);
  v.setValue(QStringLiteral("LastUpdated"), catalog::dateTimeText(now));
  // A failed post cancels the edit, so the view is not left in edit mode.
  if (v.post(error)) return true;
  v.cancel();
  return false;
}

}  // namespace

QString showFileType(const QString& path) {
  const QString file = showFileName(path);
  // Only the file name is searched, so a dot in a folder name is ignored: "a.b/c" gives an empty
  // type.
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : file.mid(dot + 1).toLower();
}

QString showFileName(const QString& path) {
  const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
  // Only forward slashes split the path; a path with none is its own file name.
  return at < 0 ? path : path.mid(at + 1);
}

bool isShowSound(const QString& path) {
  static const QStringList sounds = {"wav", "mp3", "wma", "mid", "rmi"};
  // The type is lower-cased and then trimmed, so "Song.MP3 " counts as a sound.
  return sounds.contains(showFileType(path).trimmed());
}

const QStringList& timeEntries() {
  static const QStringList entries = [] {
    QStringList e;
    for (int s : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 30})
      e << QStringLiteral("%1 Seconds").arg(s, 2);
    // The blank entry comes last; it holds no " S", so timeOfEntry gives empty for it.
    e << QStringLiteral(" ");
    return e;
  }();
  return entries;
}

QString timeOfEntry(const QString& entry) {
  const qsizetype s = entry.indexOf(QStringLiteral(" S"));
  // " 3 Seconds" gives " 3", padding space included.
  return s < 0 ? QString() : entry.left(s);
}

int entryOfTime(const QString& stored) {
  const QStringList& e = timeEntries();
  for (int i = 0; i < e.size(); ++i)
    if (timeOfEntry(e[i]) == stored && !stored.isEmpty()) return i;
  return -1;
}

int showingSeconds(const QString& tranTime) {
  bool ok = false;
  const int s = tranTime.trimmed().toInt(&ok);
  // Trimmed first, so " 3" gives 3; text that is not a number, or a negative number, gives 5.
  return ok && s >= 0 ? s : 5;
}

bool SaveSlideShowHeader(dataset::Table& headers, const QString& name, const ShowHeader& h,
                         const QDateTime& now, QString* error) {
  dataset::View v(headers);
  // An existing header is edited in place; otherwise a new row is appended under this name.
  if (v.locate(kName, {name})) {
    v.edit();
  } else {
    v.append();
    v.setValue(kName, name);
  }
  v.setValue("Description", h.description);
  v.setValue("IconPath", QString());
  v.setValue("PcntScreen", h.pcntScreen);
  // The background is stored unsigned and the frame colours sign-extended; readShowHeader keeps
  // the low 32 bits, so both read back as the same ARGB.
  v.setValue("BackColor", qint64(quint32(h.backColor)));
  v.setValue("InnFrmClr", qint64(qint32(h.innerColor)));
  v.setValue("OutFrmClr", qint64(qint32(h.outerColor)));
  v.setValue("InnFrmSiz", h.innerSize);
  v.setValue("OutFrmSiz", h.outerSize);
  v.setValue("GeomDisp", h.geomDisp);
  v.setValue("StrtchPhoto", h.stretch);
  // Rewritten on every save, including edits of an existing show.
  v.setValue("DateCreated", catalog::dateTimeText(now));
  if (v.post(error)) return true;
  v.cancel();
  return false;
}

std::optional<ShowHeader> readShowHeader(dataset::Table& headers, const QString& name) {
  dataset::View v(headers);
  if (!v.locate(kName, {name})) return std::nullopt;
  // Masking to 32 bits makes a negative stored value and its unsigned form give the same colour.
  auto colour = [&v](const char* field) { return core::Argb(quint64(v.integer(field)) & 0xFFFFFFFFu); };
  ShowHeader h;
  h.description = v.text("Description");
  h.pcntScreen = int(v.integer("PcntScreen"));
  h.backColor = colour("BackColor");
  h.innerColor = colour("InnFrmClr");
  h.outerColor = colour("OutFrmClr");
  h.innerSize = int(v.integer("InnFrmSiz"));
  h.outerSize = int(v.integer("OutFrmSiz"));
  h.geomDisp = int(v.integer("GeomDisp"));
  h.stretch = v.boolean("StrtchPhoto");
  return h;
}

AddResult AddSlideShowEntry(ShowTables t, const QString& name, const QString& path,
                            const QString& tranTime, const QString& tranEffect,
                            const QDateTime& now, QString* error) {
  const bool sound = isShowSound(path);
  dataset::Table& table = sound ? t.sounds : t.pictures;
  // Checked before any lookup, so a path that is too long changes nothing.
  if (!table.fits(QStringLiteral("Path"), path)) {
    if (error) *error = catalog::pathTooLongMessage(path);
    return AddResult::PathTooLong;
  }
  dataset::View v(table);
  // A name and path already present are updated, so adding the same file twice keeps one row.
  if (v.locate(QStringLiteral("Name;Path"), {name, path})) {
    v.edit();
  } else {
    v.append();
    v.setValue(kName, name);
  }
  v.setValue("Path", path);
  // Sound rows get no time or effect.
  if (!sound) {
    v.setValue("TranTime", tranTime);
    v.setValue("TranEffect", tranEffect);
  }
  v.setValue("Type", showFileType(path));
  v.setValue("LastUpdated", catalog::dateTimeText(now));
  if (!v.post(error)) {
    v.cancel();
    return AddResult::Failed;
  }
  return sound ? AddResult::Sound : AddResult::Picture;
}

bool emptySlideShow(ShowTables t, const QString& name, QString* error) {
  return deleteRowsOf(t.pictures, name, error) && deleteRowsOf(t.sounds, name, error);
}

bool deleteSlideShow(ShowTables t, const QString& name, QString* error) {
  return emptySlideShow(t, name, error) && deleteRowsOf(t.headers, name, error);
}

bool deleteShowEntry(ShowTables t, qint64 id, const QString& path, QString* error) {
  dataset::View v(isShowSound(path) ? t.sounds : t.pictures);
  // A row that is missing counts as success.
  if (!v.locate(QStringLiteral("ID"), {id})) return true;  // already gone
  return v.remove(error);
}

bool setPictureTime(dataset::Table& pictures, qint64 id, const QString& tranTime,
                    const QDateTime& now, QString* error) {
  return editPicture(pictures, id, QStringLiteral("TranTime"), tranTime, now, error);
}

bool setPictureEffect(dataset::Table& pictures, qint64 id, const QString& tranEffect,
                      const QDateTime& now, QString* error) {
  return editPicture(pictures, id, QStringLiteral("TranEffect"), tranEffect, now, error);
}

QStringList slideShowNames(dataset::Table& headers) {
  // Clears the shared view's filter; rows are then read by index straight from the table.
  headers.view().clearFilter();
  QStringList names;
  const int field = headers.fieldIndex(kName);
  for (int i = 0; i < headers.rowCount(); ++i) names << headers.rowAt(i).value(field).toString();
  return names;
}

std::vector<catalog::TreeItem> slideShowTree(ShowTables t) {
  // One pass over each entry table, grouped by show name, in the order of
  // that table's own cursor.
  auto group = [](dataset::Table& table, auto make) {
    std::map<QString, std::vector<catalog::TreeItem>> byShow;
    dataset::View v(table);
    // Each group follows the order of the table's main view.
    v.setOrder(table.view().order());
    for (v.first(); v.hasRecord() && !v.eof(); v.next()) byShow[v.text("Name")].push_back(make(v));
    return byShow;
  };
  auto pictures = group(t.pictures, [](dataset::View& v) {
    catalog::TreeItem i;
    i.id = v.currentId();
    i.key = v.text("Path");
    i.second = v.text("Name");
    i.medium = 0;
    i.iconPath = i.key;
    i.label = "   " + showFileName(i.key) + " - " + i.key + " - " + v.text("TranTime") +
              " Seconds - " + v.text("TranEffect") + " - " + v.text("LastUpdated");
    return i;
  });
  auto sounds = group(t.sounds, [](dataset::View& v) {
    catalog::TreeItem i;
    i.id = v.currentId();
    i.key = v.text("Path");
    i.second = v.text("Name");
    i.medium = 2;
    i.label = "   " + showFileName(i.key) + " - " + i.key + " - " + v.text("Type") + " - " +
              v.text("LastUpdated");
    return i;
  });
  std::vector<catalog::TreeItem> tree;
  dataset::View h(t.headers);
  h.setOrder(t.headers.view().order());
  // Shows follow the header view's order and filter; entries of a show that is filtered out are
  // never attached.
  h.setFilter(t.headers.view().filter());
  for (h.first(); h.hasRecord() && !h.eof(); h.next()) {
    catalog::TreeItem show;
    show.id = h.currentId();
    show.key = show.second = h.text("Name");
    show.label = "   " + show.key + " - " + h.text("Description") + " - " + h.text("DateCreated");
    // Under each show, pictures come before sounds.
    for (auto* source : {&pictures, &sounds}) {
      auto it = source->find(show.key);
      if (it == source->end()) continue;
      // Items are moved out, since the group maps are not used again.
      for (auto& item : it->second) show.children.push_back(std::move(item));
    }
    tree.push_back(std::move(show));
  }
  return tree;
}

ShowRows readShowFiles(const QString& picturesFile, const QString& soundsFile, const QString& name) {
  ShowRows rows;
  // The rows of the show in a table file, by path (a missing file has none).
  auto eachRow = [&name](const QString& file, const dataset::Schema& schema, auto take) {
    // A missing file, or one that fails to load, adds no rows.
    if (!QFileInfo(file).isFile()) return;
    const std::unique_ptr<dataset::Table> t = dataset::Table::loadForeign(file, schema);
    if (!t) return;
    dataset::View v(*t);
    // Rows are sorted by name and then path, so pictures play in path order, not in the order they
    // were added.
    v.setOrder(QStringLiteral("Name;Path"));
    v.setFilter(nameFilter(name));
    for (v.first(); v.hasRecord() && !v.eof(); v.next()) take(v);
  };
  eachRow(picturesFile, catalog::slideShowPictureSchema(), [&rows](dataset::View& v) {
    rows.pictures.push_back({v.text("Path"), v.text("TranTime"), v.text("TranEffect")});
  });
  eachRow(soundsFile, catalog::slideShowSoundSchema(),
          [&rows](dataset::View& v) { rows.sounds << v.text("Path").trimmed(); });
  return rows;
}

}  // namespace lv::slideshow
