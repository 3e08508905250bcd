/*
 * Keeps every row of one SQLite file in memory, sorted by ID, and writes each insert, update and
 * delete through three reusable prepared statements before memory changes, so file and rows agree.
 * Opening runs readFile (create or check, load, set journal and sync modes, prepare statements)
 * into an Opened; takeIn then moves that into the TablePrivate, which lets prepareOpen read on
 * another thread with a scratch object. A bulk holds one IMMEDIATE transaction at depth one and
 * records an undo list; failBulk rolls SQLite back and replays that list on memory. Views in
 * `views` hear of each row change, and version and generation are bumped. A Table without a
 * connection (loadForeign) changes only memory.
 */
#include "platform/dataset/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dataset/table_p.h"

namespace lv::dataset {

namespace detail {

namespace {

// Stores the message only when the caller asked for one and always returns false, so failing paths
// can end with `return setError(...)`.
bool setError(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// Reads errno, so it must run before any other call can overwrite it; saveCopyTo takes it before
// removing the temp file for that reason.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Removes a file this code created plus the rollback journal SQLite puts beside it under the
// -journal suffix; unlink errors, such as no journal existing, are ignored.
void removeFileAndJournal(const QByteArray& native) {
  ::unlink(native.constData());
  ::unlink((native + "-journal").constData());
}

}  // namespace

// Builds the three SQL texts once per schema. Parameter ?1 is always the row's identity (the
// AutoInc column if there is one, else rowid), and the other fields follow in schema order.
// Example: fields A (AutoInc), B, C give INSERT (A,B,C) VALUES (?1,?2,?3) and UPDATE SET B=?2,C=?3
// WHERE rowid = ?1. On an invalid schema the SQL stays empty.
TablePrivate::TablePrivate(Table* table, Schema s) : q(table), schema(std::move(s)) {
  if (!validateSchema(schema, &schemaError)) {
    // Keeps schemaError non-empty on failure, since its emptiness is what readFile and loadForeign
    // take as a valid schema.
    if (schemaError.isEmpty()) schemaError = QStringLiteral("invalid schema");
    return;
  }
  autoInc = autoIncIndex(schema);
  const QString sqlTable = quoteName(QLatin1String(kSqlTable));
  QStringList columns{autoInc >= 0 ? quoteName(schema[std::size_t(autoInc)].name) : QStringLiteral("rowid")};
  QStringList params{QStringLiteral("?1")};
  QStringList sets;
  for (std::size_t i = 0; i < schema.size(); ++i) {
    if (int(i) == autoInc) continue;
    // Numbered from the list's size, so numbers stay dense when the AutoInc field is skipped.
    const QString param = QStringLiteral("?%1").arg(params.size() + 1);
    columns << quoteName(schema[i].name);
    params << param;
    sets << quoteName(schema[i].name) + u'=' + param;
  }
  insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlTable, columns.join(u','), params.join(u','));
  updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?1").arg(sqlTable, sets.join(u','));
  deleteSql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(sqlTable);
}

TablePrivate::~TablePrivate() { clearRows(); }

QString TablePrivate::display() const {
  return path.isEmpty() ? QStringLiteral("(table without a file)") : QDir::toNativeSeparators(path);
}

// Frees rows an Opened still holds when nobody took them in; takeIn empties the vector first, so
// taken rows are not freed twice.
Opened::~Opened() {
  for (Row* r : loaded.rows) delete r;
}

// Reads into a local Opened and takes it in only on success, so a failed open or reload leaves the
// current file, rows and statements as they were.
bool TablePrivate::openFile(const QString& file, bool mayCreate, QString* error) {
  Opened opened;
  if (!readFile(file, mayCreate, &opened, error)) return false;
  takeIn(opened);
  return true;
}

// Const and writing only to `out`, so prepareOpen can run it on a scratch object. After the
// connection opens, every failure goes through `fail`, which closes it and removes a file this
// call created; an existing file is only read until its layout and rows have passed the checks.
bool TablePrivate::readFile(const QString& file, bool mayCreate, Opened* out, QString* error) const {
  if (!schemaError.isEmpty())
    return setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), schemaError));
  const QString abs = QFileInfo(file).absoluteFilePath();
  const QString shown = QDir::toNativeSeparators(abs);
  const QByteArray native = QFile::encodeName(abs);

  // Create the file ourselves so that it (and SQLite's journal, which copies
  // its mode) is private from the start.
  bool created = false;
  if (mayCreate) {
    // O_EXCL makes the existence test and creation one step: EEXIST means the file was already
    // there and goes on to the layout check, any other error aborts.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      created = true;
      ::close(fd);
    } else if (errno != EEXIST) {
      return setError(error, QStringLiteral("%1: cannot be created (%2)").arg(shown, systemError()));
    }
  } else if (!QFileInfo::exists(abs)) {
    // Reload passes mayCreate false, so a vanished file is reported by name here rather than
    // recreated empty.
    return setError(error, QStringLiteral("%1: the file no longer exists").arg(shown));
  }

  Db newDb;
  auto fail = [&](const QString& message) {
    newDb.close();
    if (created) removeFileAndJournal(native);
    return setError(error, message);
  };
  // No SQLITE_OPEN_CREATE: by now the file exists, either from before or from the open above.
  if (sqlite3_open_v2(native.constData(), newDb.out(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    return fail(QStringLiteral("%1: cannot be opened (%2)").arg(shown, sqliteError(newDb.get())));
  // Device and inode taken right after opening; canWrite, beginBulk and endBulk compare against
  // them to notice the path was removed or replaced.
  const FileId id = fileIdOf(abs);
  harden(newDb.get());
  sqlite3_busy_timeout(newDb.get(), busyTimeoutMs);

  QString why;
  // A new file gets DELETE journal mode before the transaction begins, then its table inside one
  // IMMEDIATE transaction.
  if (created) {
    const QByteArray create = createTableSql(schema).toUtf8();
    if (!exec(newDb.get(), "PRAGMA journal_mode=DELETE", &why) || !exec(newDb.get(), "BEGIN IMMEDIATE", &why) ||
        !exec(newDb.get(), create.constData(), &why) || !exec(newDb.get(), "COMMIT", &why))
      return fail(QStringLiteral("%1: cannot be set up (%2)").arg(shown, why));
  } else if (!checkLayout(newDb.get(), schema, abs, &why)) {
    return fail(why);
  }

  // Rows now live in the caller's Opened; every later failure frees and clears them through
  // freeLoaded, so a failed Opened holds no rows.
  Loaded& loaded = out->loaded;
  if (!loadRows(newDb.get(), schema, abs, &loaded, &why)) return fail(why);
  auto freeLoaded = [&] {
    for (Row* r : loaded.rows) delete r;
    loaded.rows.clear();
  };

  // Only now that the file is known to be ours may anything be written to it.
  if (!created) {
    Stmt mode;
    QString current;
    // The mode is read first and only changed when it is not already delete, so a file in that
    // mode gets no change request.
    if (mode.prepare(newDb.get(), QStringLiteral("PRAGMA journal_mode")) && sqlite3_step(mode.get()) == SQLITE_ROW)
      current = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0)));
    // Releases the read statement before the mode is changed on the same connection.
    mode = Stmt();
    if (current.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0 &&
        !exec(newDb.get(), "PRAGMA journal_mode=DELETE", &why)) {
      freeLoaded();
      return fail(QStringLiteral("%1: cannot set the journal mode (%2)").arg(shown, why));
    }
  }
  if (!exec(newDb.get(), "PRAGMA synchronous=FULL", &why)) {
    freeLoaded();
    return fail(QStringLiteral("%1: %2").arg(shown, why));
  }

  // These three statements are kept for the table's lifetime and reused for every write.
  Stmt ins, upd, del;
  if (!ins.prepare(newDb.get(), insertSql, true) || !upd.prepare(newDb.get(), updateSql, true) ||
      !del.prepare(newDb.get(), deleteSql, true)) {
    why = sqliteError(newDb.get());
    // Statements are finalized before `fail` closes the connection they belong to; the message was
    // read beforehand.
    ins = Stmt(), upd = Stmt(), del = Stmt();
    freeLoaded();
    return fail(QStringLiteral("%1: %2").arg(shown, why));
  }

  out->db = std::move(newDb);
  out->insertStmt = std::move(ins);
  out->updateStmt = std::move(upd);
  out->deleteStmt = std::move(del);
  out->path = abs;
  out->fileId = id;
  // ok is set only after everything has moved in, so a partly filled Opened never reports success.
  out->ok = true;
  return true;
}

// closeAll runs first, ending a pending bulk and freeing the old rows, before ownership of
// connection, statements and rows moves in. The busy timeout is set again because a prepared
// Opened was read with the scratch object's busyTimeoutMs, not this table's.
void TablePrivate::takeIn(Opened& opened) {
  closeAll();
  db = std::move(opened.db);
  insertStmt = std::move(opened.insertStmt);
  updateStmt = std::move(opened.updateStmt);
  deleteStmt = std::move(opened.deleteStmt);
  path = opened.path;
  fileId = opened.fileId;
  rows = std::move(opened.loaded.rows);
  // Leaves the Opened with an empty vector so its destructor frees nothing that moved here.
  opened.loaded.rows.clear();
  sequence = opened.loaded.sequence;
  open = true;
  ++generation;
  sqlite3_busy_timeout(db.get(), busyTimeoutMs);
  // A presorted order is taken only when it covers as many rows as were loaded, stamped with the
  // current generation and version.
  if (!opened.order.empty() && opened.sorted.size() == rows.size())
    sortedCache = SortedRows{std::move(opened.order), generation, version, std::move(opened.sorted)};
}

// An unfinished bulk is failed first, rolling the file back and restoring memory, then its undo
// list is freed. Statements are finalized before the connection closes because they belong to it.
void TablePrivate::closeAll() {
  if (bulkDepth > 0) {
    failBulk(QStringLiteral("the table was closed before the bulk ended"));
    dropUndo();
    bulkDepth = 0;
  }
  insertStmt = Stmt();
  updateStmt = Stmt();
  deleteStmt = Stmt();
  db.close();
  clearRows();
  path.clear();
  fileId = FileId();
  sequence = 0;
  open = false;
  ++generation;
}

void TablePrivate::clearRows() {
  for (Row* r : rows) delete r;
  rows.clear();
}

// Binary search over `rows`, which is kept sorted by ID; returns where `id` is or would go,
// rows.size() when every ID is smaller.
std::size_t TablePrivate::lowerBound(qint64 id) const {
  return std::size_t(std::lower_bound(rows.begin(), rows.end(), id,
                                      [](const Row* r, qint64 v) { return r->id < v; }) -
                     rows.begin());
}

Row* TablePrivate::find(qint64 id) const {
  const std::size_t i = lowerBound(id);
  return i < rows.size() && rows[i]->id == id ? rows[i] : nullptr;
}

// Appending covers the usual case of a new highest ID; otherwise the row goes to its sorted
// position. Views hear of it only once it is in place.
void TablePrivate::placeRow(Row* row) {
  if (rows.empty() || rows.back()->id < row->id)
    rows.push_back(row);
  else
    rows.insert(rows.begin() + std::ptrdiff_t(lowerBound(row->id)), row);
  ++version;
  for (ViewPrivate* v : views) v->inserted(row);
}

// Precondition: `row` is in `rows`. Views are told before it leaves the list. Inside a bulk the
// same object is kept in the undo list so a rollback can put it back; outside it is freed.
void TablePrivate::detachRow(Row* row) {
  ++version;
  for (ViewPrivate* v : views) v->removing(row);
  rows.erase(rows.begin() + std::ptrdiff_t(lowerBound(row->id)));
  if (bulkDepth > 0)
    undo.push_back(Undo{Undo::Kind::Removed, row->id, row, {}});
  else
    delete row;
}

// A failed bulk refuses every further write until it ends. Outside a bulk each write first checks
// that the path still names the opened file; a memory-only table skips this.
bool TablePrivate::canWrite(QString* error) {
  if (!open) return setError(error, QStringLiteral("the table is not open"));
  if (bulkDepth > 0 && bulkFailed)
    return setError(error, QStringLiteral("%1: an earlier change in this bulk failed (%2)").arg(display(), bulkError));
  // Inside a bulk the file is checked when it begins and when it commits.
  if (db && bulkDepth == 0 && !(fileIdOf(path) == fileId))
    return setError(error, QStringLiteral("%1: the file was removed or replaced since it was opened; reload it")
                               .arg(display()));
  return true;
}

// Resets the statement so it can be reused. If a bulk is running but the connection is back in
// autocommit, SQLite has already dropped the transaction, so the bulk is failed to bring memory
// back in line.
bool TablePrivate::writeFailed(sqlite3_stmt* stmt, const QString& what, QString* error) {
  const QString message = QStringLiteral("%1: %2 (%3)").arg(display(), what, sqliteError(db.get()));
  if (stmt) sqlite3_reset(stmt);
  // Some errors make SQLite drop the whole transaction; then the bulk is over.
  if (bulkDepth > 0 && sqlite3_get_autocommit(db.get())) failBulk(message);
  return setError(error, message);
}

// With a file, the file picks the ID: ?1 gets the requested AutoInc value when positive, else
// NULL, and the ID is read back afterwards. Without a file, a wanted ID must be free; otherwise
// the ID is one past the larger of sequence and the last row, e.g. sequence 7 and last row 5 give
// 8. Memory changes only after the write succeeded.
bool TablePrivate::insertRow(std::vector<Cell> cells, qint64* newId, QString* error) {
  if (!canWrite(error)) return false;
  qint64 wanted = 0;
  if (autoInc >= 0 && cells[std::size_t(autoInc)].index() == 1) wanted = std::get<1>(cells[std::size_t(autoInc)]);
  qint64 id = 0;
  if (db) {
    sqlite3_stmt* st = insertStmt.get();
    if (wanted > 0)
      sqlite3_bind_int64(st, 1, wanted);
    else
      sqlite3_bind_null(st, 1);
    int p = 2;
    for (std::size_t i = 0; i < schema.size(); ++i)
      if (int(i) != autoInc) bindCell(st, p++, cells[i]);
    if (sqlite3_step(st) != SQLITE_DONE) return writeFailed(st, QStringLiteral("cannot add the row"), error);
    // Reset and cleared, so the next insert starts from NULL bindings.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    id = sqlite3_last_insert_rowid(db.get());
  } else if (wanted > 0) {
    if (find(wanted))
      return setError(error, QStringLiteral("%1: ID %2 is already taken").arg(display()).arg(wanted));
    id = wanted;
  } else {
    id = std::max(sequence, rows.empty() ? qint64(0) : rows.back()->id) + 1;
  }
  // Another connection may have deleted a row we still hold under this ID.
  if (Row* old = find(id)) detachRow(old);
  auto* row = new Row{id, std::move(cells)};
  // The stored AutoInc cell always holds the final ID, even when the caller gave none or zero.
  if (autoInc >= 0) row->cells[std::size_t(autoInc)] = id;
  // sequence is never lowered here, so memory-only tables do not hand out a removed ID again.
  sequence = std::max(sequence, id);
  // An insert needs only its ID for undo: rollback finds the row by ID and frees it.
  if (bulkDepth > 0) undo.push_back(Undo{Undo::Kind::Inserted, id, nullptr, {}});
  placeRow(row);
  if (newId) *newId = id;
  return true;
}

// The AutoInc cell is forced to the row's ID, so an update cannot renumber a row. Zero changed
// rows means the file no longer has that rowid; memory is then left unchanged.
bool TablePrivate::updateRow(qint64 id, std::vector<Cell> cells, QString* error) {
  if (!canWrite(error)) return false;
  Row* row = find(id);
  if (!row) return setError(error, QStringLiteral("%1: row %2 no longer exists").arg(display()).arg(id));
  if (autoInc >= 0) cells[std::size_t(autoInc)] = id;
  if (db) {
    sqlite3_stmt* st = updateStmt.get();
    sqlite3_bind_int64(st, 1, id);
    int p = 2;
    for (std::size_t i = 0; i < schema.size(); ++i)
      if (int(i) != autoInc) bindCell(st, p++, cells[i]);
    if (sqlite3_step(st) != SQLITE_DONE) return writeFailed(st, QStringLiteral("cannot change the row"), error);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (sqlite3_changes(db.get()) == 0)
      return setError(error, QStringLiteral("%1: row %2 was deleted from the file by another user of it; reload it")
                                 .arg(display())
                                 .arg(id));
  }
  // Views see updating before the swap and updated after it. After the swap `cells` holds the old
  // values, which the undo entry keeps.
  ++version;
  for (ViewPrivate* v : views) v->updating(row);
  std::swap(row->cells, cells);
  if (bulkDepth > 0) undo.push_back(Undo{Undo::Kind::Updated, id, nullptr, std::move(cells)});
  for (ViewPrivate* v : views) v->updated(row);
  return true;
}

bool TablePrivate::deleteFromFile(qint64 id, QString* error) {
  // A memory-only table has no file to delete from.
  if (!db) return true;
  sqlite3_stmt* st = deleteStmt.get();
  sqlite3_bind_int64(st, 1, id);
  if (sqlite3_step(st) != SQLITE_DONE) return writeFailed(st, QStringLiteral("cannot delete the row"), error);
  sqlite3_reset(st);
  return true;
}

// Deletes in the file first and touches memory only if that worked.
bool TablePrivate::removeRow(qint64 id, QString* error) {
  if (!canWrite(error)) return false;
  Row* row = find(id);
  if (!row) return setError(error, QStringLiteral("%1: row %2 no longer exists").arg(display()).arg(id));
  if (!deleteFromFile(id, error)) return false;
  detachRow(row);
  return true;
}

bool TablePrivate::removeRows(const std::vector<qint64>& ids, QString* error) {
  // The views hear of each row as it goes; the table's own list is
  // compacted once at the end (one erase per row would move the rest of
  // the list each time).
  std::unordered_set<Row*> gone;
  // canWrite runs per ID, so a bulk failing midway stops the loop. Duplicate IDs are skipped
  // through `gone`, since find still returns a row that is only marked. version is bumped and
  // views told per row.
  bool ok = true;
  for (qint64 id : ids) {
    Row* row = find(id);
    if (!row || gone.count(row)) continue;
    if (!canWrite(error) || !deleteFromFile(id, error)) {
      ok = false;
      break;
    }
    ++version;
    for (ViewPrivate* v : views) v->removing(row);
    gone.insert(row);
  }
  // Nothing was removed: the list is left alone and the loop's result returned.
  if (gone.empty()) return ok;
  std::erase_if(rows, [&gone](Row* r) { return gone.count(r) != 0; });
  for (Row* r : gone) {
    if (bulkDepth > 0)
      undo.push_back(Undo{Undo::Kind::Removed, r->id, r, {}});
    else
      delete r;
  }
  return ok;
}

// One DELETE without WHERE. Rows go to the undo list inside a bulk, else are freed; generation is
// bumped rather than views being told row by row, and sequence is left as it was.
bool TablePrivate::removeEverything(QString* error) {
  if (!canWrite(error)) return false;
  if (db) {
    const QByteArray sql = QStringLiteral("DELETE FROM %1").arg(quoteName(QLatin1String(kSqlTable))).toUtf8();
    if (sqlite3_exec(db.get(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return writeFailed(nullptr, QStringLiteral("cannot delete the rows"), error);
  }
  for (Row* r : rows) {
    if (bulkDepth > 0)
      undo.push_back(Undo{Undo::Kind::Removed, r->id, r, {}});
    else
      delete r;
  }
  rows.clear();
  ++generation;
  return true;
}

// Only the outermost call does work; nested calls deepen and report whether the bulk is still
// healthy. Each outer bulk gets a new epoch so older Bulk handles can tell theirs has ended, and
// undoSequence saves sequence for rollback. A failed start is recorded as a failed bulk, so later
// writes in it are refused.
bool TablePrivate::beginBulk() {
  if (bulkDepth++ > 0) return !bulkFailed;
  ++bulkEpoch;
  bulkFailed = false;
  bulkError.clear();
  undo.clear();
  undoSequence = sequence;
  if (db) {
    QString why;
    if (!(fileIdOf(path) == fileId))
      failBulk(QStringLiteral("%1: the file was removed or replaced since it was opened; reload it").arg(display()));
    else if (!exec(db.get(), "BEGIN IMMEDIATE", &why))
      failBulk(QStringLiteral("%1: cannot start a transaction (%2)").arg(display(), why));
  }
  return !bulkFailed;
}

// A nested end only lowers the depth, and a nested rollback fails the whole bulk. The outer end
// rechecks the file identity and commits, or sends a rollback through failBulk, which restores
// memory; then views settle, undo entries and the rows they hold are freed, and depth and failure
// flag reset.
bool TablePrivate::endBulk(bool commit, QString* error) {
  if (bulkDepth == 0) return setError(error, QStringLiteral("no bulk is running"));
  if (bulkDepth > 1) {
    --bulkDepth;
    if (!commit) failBulk(QStringLiteral("%1: a nested bulk was rolled back").arg(display()));
    // A nested commit after a failure reports the message; a nested rollback returns false without
    // one.
    if (bulkFailed && commit) return setError(error, bulkError);
    return commit && !bulkFailed;
  }
  if (commit && !bulkFailed && db) {
    QString why;
    if (!(fileIdOf(path) == fileId))
      failBulk(QStringLiteral("%1: the file was removed or replaced since it was opened; reload it").arg(display()));
    else if (!exec(db.get(), "COMMIT", &why))
      failBulk(QStringLiteral("%1: cannot commit (%2)").arg(display(), why));
  } else if (!commit && !bulkFailed) {
    failBulk(QStringLiteral("%1: the bulk was rolled back").arg(display()));
  }
  const bool ok = commit && !bulkFailed;
  if (!ok && commit) setError(error, bulkError);
  // Views take in what the bulk changed while the rows it removed still exist.
  for (ViewPrivate* v : views) v->settle();
  dropUndo();
  bulkDepth = 0;
  bulkFailed = false;
  return ok;
}

// Only the first failure's message is kept. ROLLBACK is sent only while a transaction is still
// open, since SQLite may already have dropped it (see writeFailed).
void TablePrivate::failBulk(const QString& why) {
  if (bulkFailed) return;
  bulkFailed = true;
  bulkError = why;
  if (db && !sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK", nullptr);
  // Views rebuild from their cursor after the rows are put back; that cursor
  // must be where post-by-post changes would have left it.
  for (ViewPrivate* v : views) v->settle();
  undoMemory();
}

// Replays the undo list newest first. Example: insert ID 9, then remove it, in one bulk: the
// Removed entry puts row 9 back, then the Inserted entry finds and frees it, leaving no row 9.
// sequence returns to its value at the bulk's start.
void TablePrivate::undoMemory() {
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    switch (it->kind) {
      case Undo::Kind::Inserted: {
        const std::size_t i = lowerBound(it->id);
        if (i < rows.size() && rows[i]->id == it->id) {
          delete rows[i];
          rows.erase(rows.begin() + std::ptrdiff_t(i));
        }
        break;
      }
      case Undo::Kind::Removed:
        rows.insert(rows.begin() + std::ptrdiff_t(lowerBound(it->id)), it->row);
        // Nulled, because the row belongs to `rows` again and dropUndo must not free it.
        it->row = nullptr;
        break;
      case Undo::Kind::Updated:
        if (Row* r = find(it->id)) r->cells = std::move(it->cells);
        break;
    }
  }
  undo.clear();
  sequence = undoSequence;
  ++generation;
}

void TablePrivate::dropUndo() {
  // Frees rows still owned by Removed entries; other entries hold null, whose delete does nothing.
  for (Undo& u : undo) delete u.row;
  undo.clear();
}

}  // namespace detail

using detail::TablePrivate;

// ---- RowRef

qint64 RowRef::id() const { return row_ ? row_->id : 0; }

QVariant RowRef::value(int field) const {
  const Schema& s = table_->schema();
  // A null row or a field outside the schema gives an invalid QVariant.
  if (!row_ || field < 0 || std::size_t(field) >= s.size()) return QVariant();
  return detail::toVariant(s[std::size_t(field)], row_->cells[std::size_t(field)]);
}

QVariant RowRef::value(const QString& field) const { return value(table_->fieldIndex(field)); }

// ---- Table

RowRef Table::rowById(qint64 id) const { return RowRef(this, d_->find(id)); }

Table::Table(Schema schema) : d_(std::make_unique<TablePrivate>(this, std::move(schema))) {}

// The default view, owned here, goes first; other views outlive the table and are detached by
// clearing their back pointer.
Table::~Table() {
  d_->defaultView.reset();
  d_->closeAll();
  for (detail::ViewPrivate* v : d_->views) v->table = nullptr;
  d_->views.clear();
}

bool Table::open(const QString& path, QString* error) { return d_->openFile(path, true, error); }

bool Table::Prepared::ok() const { return opened_ && opened_->ok; }

QString Table::Prepared::error() const {
  return opened_ ? opened_->error : QStringLiteral("the file was not read");
}

// Reads with a throwaway TablePrivate that has no Table and no views. Result and error stay in the
// shared Opened; a bad order turns a good read into a failure. `sorted` holds the same Row
// pointers as loaded.rows in order but does not own them.
Table::Prepared Table::prepareOpen(const Schema& schema, const QString& path, const QString& order) {
  Prepared p;
  p.schema_ = schema;
  p.opened_ = std::make_shared<detail::Opened>();
  detail::Opened& o = *p.opened_;
  const detail::TablePrivate scratch(nullptr, schema);
  if (!scratch.readFile(path, true, &o, &o.error)) return p;
  if (!detail::parseOrder(schema, order, &o.order, &o.error)) {
    o.ok = false;
    return p;
  }
  if (!o.order.empty()) {
    o.sorted = o.loaded.rows;
    detail::sortRowsBy(o.order, o.sorted);
  }
  return p;
}

bool Table::open(Prepared prepared, QString* error) {
  if (!prepared.ok()) return detail::setError(error, prepared.error());
  const Schema& mine = d_->schema;
  // std::equal with four iterators also requires equal field counts; name, type and width must
  // match per field.
  const bool same = std::equal(mine.begin(), mine.end(), prepared.schema_.begin(), prepared.schema_.end(),
                               [](const Field& a, const Field& b) {
                                 return a.name == b.name && a.type == b.type && a.width == b.width;
                               });
  if (!same) return detail::setError(error, QStringLiteral("%1: read for another table layout")
                                                 .arg(QDir::toNativeSeparators(prepared.opened_->path)));
  d_->takeIn(*prepared.opened_);
  // Copies of a Prepared share one Opened, so this mark makes every copy fail a later open.
  prepared.opened_->ok = false;  // taken: a second open() of it fails
  prepared.opened_->error = QStringLiteral("%1: already taken in").arg(QDir::toNativeSeparators(d_->path));
  return true;
}

// A running bulk is failed first, rolling back its changes; reload never creates the file. If the
// reread fails, the bulk stays open but failed.
bool Table::reload(QString* error) {
  if (!d_->open || d_->path.isEmpty())
    return detail::setError(error, QStringLiteral("the table has no file to reload"));
  if (d_->bulkDepth > 0) {
    d_->failBulk(QStringLiteral("%1: the table was reloaded before the bulk ended").arg(d_->display()));
  }
  const QString path = d_->path;
  return d_->openFile(path, false, error);
}

void Table::close() { d_->closeAll(); }

bool Table::isOpen() const { return d_->open; }

QString Table::fileName() const { return d_->path; }

const Schema& Table::schema() const { return d_->schema; }

int Table::fieldIndex(const QString& name) const { return lv::dataset::fieldIndex(d_->schema, name); }

bool Table::fits(const QString& field, const QString& text) const {
  const int i = fieldIndex(field);
  return i >= 0 && lv::dataset::fits(d_->schema[std::size_t(i)], text);
}

int Table::rowCount() const { return int(d_->rows.size()); }

RowRef Table::rowAt(int index) const {
  if (index < 0 || std::size_t(index) >= d_->rows.size()) return RowRef(this, nullptr);
  return RowRef(this, d_->rows[std::size_t(index)]);
}

void Table::setBusyTimeout(int milliseconds) {
  // Negative values become 0; the value also applies to connections opened later.
  d_->busyTimeoutMs = std::max(0, milliseconds);
  if (d_->db) sqlite3_busy_timeout(d_->db.get(), d_->busyTimeoutMs);
}

bool Table::removeRows(const std::vector<qint64>& ids, QString* error) { return d_->removeRows(ids, error); }

bool Table::removeAll(QString* error) { return d_->removeEverything(error); }

// The connection is local and closes on return, so the table is memory-only with an empty path:
// later writes change only memory. The path is percent-encoded except for slashes, so a ? or # in
// it cannot end the file name early in the URI.
std::unique_ptr<Table> Table::loadForeign(const QString& path, const Schema& schema, QString* error) {
  auto table = std::make_unique<Table>(schema);
  TablePrivate* d = table->d_.get();
  const QString abs = QFileInfo(path).absoluteFilePath();
  const QString shown = QDir::toNativeSeparators(abs);
  if (!d->schemaError.isEmpty()) {
    detail::setError(error, QStringLiteral("%1: %2").arg(shown, d->schemaError));
    return nullptr;
  }
  if (!QFileInfo(abs).isFile()) {
    detail::setError(error, QStringLiteral("%1: no such file").arg(shown));
    return nullptr;
  }
  // Read-only and immutable: SQLite neither writes nor locks, and no journal
  // beside the file is looked at.
  const QByteArray uri = "file://" + QFile::encodeName(abs).toPercentEncoding("/") + "?immutable=1";
  detail::Db db;
  if (sqlite3_open_v2(uri.constData(), db.out(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    detail::setError(error, QStringLiteral("%1: cannot be opened (%2)").arg(shown, detail::sqliteError(db.get())));
    return nullptr;
  }
  detail::harden(db.get());
  detail::exec(db.get(), "PRAGMA trusted_schema=OFF", nullptr);
  detail::Loaded loaded;
  if (!detail::checkLayout(db.get(), schema, abs, error) ||
      !detail::loadRows(db.get(), schema, abs, &loaded, error))
    return nullptr;
  // sequence comes from the file, so later in-memory inserts continue above it.
  d->rows = std::move(loaded.rows);
  d->sequence = loaded.sequence;
  d->open = true;
  ++d->generation;
  return table;
}

// The target is compared to the open file by device and inode, which also catches other paths to
// it. The copy goes to a hidden temp file in the target's folder, so the rename stays on one
// filesystem; the folder is fsynced afterwards so the rename lasts. On failure the temp file and
// its journal are removed and the target is untouched.
bool Table::saveCopyTo(const QString& path, QString* error) const {
  if (!d_->open) return detail::setError(error, QStringLiteral("the table is not open"));
  const QFileInfo target(path);
  const QString abs = target.absoluteFilePath();
  const QString shown = QDir::toNativeSeparators(abs);
  if (d_->db && detail::fileIdOf(abs) == d_->fileId)
    return detail::setError(error, QStringLiteral("%1: cannot save a copy over the table's own file").arg(shown));

  QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                      QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return detail::setError(error, QStringLiteral("%1: cannot be written (%2)").arg(shown, detail::systemError()));
  ::fchmod(fd, 0600);
  ::close(fd);
  if (!detail::writeFile(QFile::decodeName(temp), shown, d_->schema, d_->rows, d_->sequence, error)) {
    detail::removeFileAndJournal(temp);
    return false;
  }
  if (::rename(temp.constData(), QFile::encodeName(abs).constData()) != 0) {
    const QString why = detail::systemError();
    detail::removeFileAndJournal(temp);
    return detail::setError(error, QStringLiteral("%1: cannot be replaced (%2)").arg(shown, why));
  }
  const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

Table::Bulk Table::bulk() {
  // Epoch 0 marks a handle that never began; every Bulk method treats it as such.
  if (!d_->open) return Bulk(this, 0);
  d_->beginBulk();
  return Bulk(this, d_->bulkEpoch);
}

View& Table::view() {
  // Created on first use and owned by the table.
  if (!d_->defaultView) d_->defaultView = std::make_unique<View>(*this);
  return *d_->defaultView;
}

// ---- Bulk

Table::Bulk::Bulk(Bulk&& other) noexcept : table_(other.table_), epoch_(other.epoch_) { other.table_ = nullptr; }

// Does nothing after commit, since commit clears table_.
Table::Bulk::~Bulk() { rollback(); }

bool Table::Bulk::ok() const {
  if (!table_ || epoch_ == 0) return false;
  const TablePrivate* d = table_->d_.get();
  // The epoch check makes a handle from an earlier bulk report false even while a newer bulk runs.
  return d->bulkEpoch == epoch_ && d->bulkDepth > 0 && !d->bulkFailed;
}

QString Table::Bulk::error() const {
  if (epoch_ == 0) return QStringLiteral("the table is not open");
  if (!table_) return QStringLiteral("the bulk has already ended");
  const TablePrivate* d = table_->d_.get();
  if (d->bulkEpoch != epoch_ || d->bulkDepth == 0) return QStringLiteral("the bulk has already ended");
  return d->bulkError;
}

bool Table::Bulk::commit(QString* error) {
  if (!table_ || epoch_ == 0 || table_->d_->bulkEpoch != epoch_ || table_->d_->bulkDepth == 0) {
    detail::setError(error, this->error());
    table_ = nullptr;
    return false;
  }
  // table_ is cleared before endBulk, so the destructor's rollback does nothing whatever the
  // commit returns.
  Table* t = table_;
  table_ = nullptr;
  return t->d_->endBulk(true, error);
}

void Table::Bulk::rollback() {
  // On a nested handle this fails the whole bulk, not just its own part.
  if (table_ && epoch_ != 0 && table_->d_->bulkEpoch == epoch_ && table_->d_->bulkDepth > 0)
    table_->d_->endBulk(false, nullptr);
  table_ = nullptr;
}

}  // namespace lv::dataset
