/*
 * Reads and writes a table kept as a single SQLite table named kSqlTable. checkLayout confirms
 * that a file holds only that table, created with exactly the SQL createTableSql gives (plus
 * sqlite_sequence when there is an AutoInc field), and that SQLite's quick check passes. loadRows
 * reads every row into heap-allocated Rows held by pointer in Loaded, together with the ID
 * counter. writeFile inserts rows and the counter into a file in one transaction, keeping each
 * row's id. Stmt and Db wrap statement and connection handles, and fileIdOf identifies a file by
 * device and inode.
 */
#include "platform/dataset/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace lv::dataset::detail {

bool Stmt::prepare(sqlite3* db, const QString& sql, bool persistent) {
  // Any earlier statement is finalized first, so one Stmt can be prepared again; on failure SQLite
  // leaves the handle null.
  sqlite3_finalize(s_);
  s_ = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  return sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                            persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s_, nullptr) == SQLITE_OK;
}

int Db::close() {
  int rc = SQLITE_OK;
  // db_ is cleared even when sqlite3_close fails, for example with SQLITE_BUSY while statements
  // are still open.
  if (db_) rc = sqlite3_close(db_);
  db_ = nullptr;
  return rc;
}

QString quoteName(const QString& name) {
  QString q = name;
  // Double quotes are doubled: a"b becomes "a""b".
  q.replace(u'"', QLatin1String("\"\""));
  return u'"' + q + u'"';
}

int autoIncIndex(const Schema& schema) {
  for (std::size_t i = 0; i < schema.size(); ++i)
    if (schema[i].type == FieldType::AutoInc) return int(i);
  return -1;
}

QString createTableSql(const Schema& schema) {
  QStringList columns;
  for (const Field& f : schema) {
    QString type;
    switch (f.type) {
      // INTEGER PRIMARY KEY makes the field SQLite's rowid; AUTOINCREMENT records the highest id
      // in sqlite_sequence so that ids are not reused.
      case FieldType::AutoInc: type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); break;
      case FieldType::Text:
      case FieldType::Memo: type = QStringLiteral("TEXT"); break;
      default: type = QStringLiteral("INTEGER"); break;
    }
    columns << quoteName(f.name) + u' ' + type;
  }
  // STRICT makes SQLite refuse values of the wrong storage class. checkLayout compares this text
  // character for character with what SQLite stored, so any change to its wording makes existing
  // files fail the check. Text widths are not part of the SQL; loadRows checks them.
  return QStringLiteral("CREATE TABLE %1 (%2) STRICT")
      .arg(quoteName(QLatin1String(kSqlTable)), columns.join(QLatin1String(", ")));
}

void harden(sqlite3* db) {
  // Extended error codes are turned on. Defensive mode blocks direct writes to the schema tables,
  // and triggers, views and extension loading are switched off for this connection. With
  // TRUSTED_SCHEMA off, SQL held in the schema may call only innocuous functions.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

QString sqliteError(sqlite3* db) {
  // sqlite3_open_v2 leaves the handle null only when it could not allocate it.
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

bool exec(sqlite3* db, const char* sql, QString* error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (error) *error = sqliteError(db);
  return false;
}

namespace {

QString columnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  // The byte count keeps texts with embedded NUL characters whole; a SQL NULL gives a null
  // QString.
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

QString displayName(const QString& file) { return QDir::toNativeSeparators(file); }

// Shares the text of values that repeat within a column (record types, dates,
// album names), which saves an allocation per cell on loading and per cell on
// freeing, and lets comparisons of equal values stop at the pointer. Columns
// whose values hardly repeat turn it off after a while.
class TextCache {
 public:
  QString get(const char* p, int n) {
    // Texts over 64 bytes are not cached; each one is converted anew.
    if (!enabled_ || n > kMaxBytes) return QString::fromUtf8(p, n);
    std::size_t h = 1469598103934665603ULL;  // FNV-1a
    for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ULL;
    // There is one slot per hash bucket, so a different text landing in the same bucket replaces
    // the one already there.
    Slot& slot = slots_[h % kSlots];
    ++lookups_;
    if (slot.bytes.size() == std::size_t(n) && std::memcmp(slot.bytes.data(), p, std::size_t(n)) == 0) {
      ++hits_;
      // The returned QString shares its buffer with the slot through Qt's implicit sharing, which
      // is what the pointer shortcut in compareCells catches.
      return slot.text;
    }
    QString text = QString::fromUtf8(p, n);
    slot.bytes.assign(p, std::size_t(n));
    slot.text = text;
    // On a miss that is the 2000th lookup, fewer than 500 hits so far turn the cache off and free
    // its slots; from then on every text is converted directly.
    if (lookups_ == kTrial && hits_ < kTrial / 4) {
      enabled_ = false;
      slots_.clear();
    }
    return text;
  }

 private:
  static constexpr int kMaxBytes = 64;
  static constexpr std::size_t kSlots = 509;
  static constexpr int kTrial = 2000;
  struct Slot {
    std::string bytes;
    QString text;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  int lookups_ = 0;
  int hits_ = 0;
  bool enabled_ = true;
};

}  // namespace

bool checkLayout(sqlite3* db, const Schema& schema, const QString& file, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("%1: %2").arg(displayName(file), why);
    return false;
  };
  Stmt st;
  if (!st.prepare(db, QStringLiteral("SELECT type, name, sql FROM sqlite_schema")))
    return fail(QStringLiteral("not a readable table file (%1)").arg(sqliteError(db)));
  const QString expected = createTableSql(schema);
  const bool autoInc = autoIncIndex(schema) >= 0;
  bool haveTable = false;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const QString type = columnText(st.get(), 0);
    const QString name = columnText(st.get(), 1);
    if (type == QLatin1String("table") && name == QLatin1String(kSqlTable)) {
      if (columnText(st.get(), 2) != expected)
        return fail(QStringLiteral("its table does not have the expected fields and types"));
      haveTable = true;
    } else if (!(autoInc && type == QLatin1String("table") && name == QLatin1String("sqlite_sequence"))) {
      return fail(QStringLiteral("holds an unexpected %1 \"%2\"").arg(type, name));
    }
  }
  if (rc != SQLITE_DONE) return fail(QStringLiteral("not a readable table file (%1)").arg(sqliteError(db)));
  if (!haveTable) return fail(QStringLiteral("holds no table (it is empty or not a table file)"));

  Stmt check;
  if (!check.prepare(db, QStringLiteral("PRAGMA quick_check")))
    return fail(QStringLiteral("cannot be checked (%1)").arg(sqliteError(db)));
  QStringList problems;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    // Only the first five messages are kept for the error; a sound file gives the single row "ok".
    if (problems.size() < 5) problems << columnText(check.get(), 0);
  }
  if (rc != SQLITE_DONE) return fail(QStringLiteral("is damaged (%1)").arg(sqliteError(db)));
  if (problems != QStringList{QStringLiteral("ok")})
    return fail(QStringLiteral("is damaged (%1)").arg(problems.join(QLatin1String("; "))));
  return true;
}

bool loadRows(sqlite3* db, const Schema& schema, const QString& file, Loaded* out, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("%1: %2").arg(displayName(file), why);
    // Rows already read are deleted, so a failed load leaves out->rows empty.
    for (Row* r : out->rows) delete r;
    out->rows.clear();
    return false;
  };
  const QString table = quoteName(QLatin1String(kSqlTable));
  {
    Stmt count;
    // The count only sizes the reservation; a failure here is ignored, and the full read below
    // reports any errors.
    if (count.prepare(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)) &&
        sqlite3_step(count.get()) == SQLITE_ROW)
      out->rows.reserve(std::size_t(sqlite3_column_int64(count.get(), 0)));
  }
  QStringList columns{QStringLiteral("rowid")};
  for (const Field& f : schema) columns << quoteName(f.name);
  Stmt st;
  // rowid comes first and then the fields in schema order, so field i is column i + 1; ordering by
  // rowid gives the rows in id order.
  if (!st.prepare(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(u','), table)))
    return fail(QStringLiteral("cannot be read (%1)").arg(sqliteError(db)));
  const int n = int(schema.size());
  // There is one cache per column, since values repeat within a column.
  std::vector<TextCache> caches(static_cast<std::size_t>(n));
  qint64 maxId = 0;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    auto row = std::make_unique<Row>();
    row->id = sqlite3_column_int64(st.get(), 0);
    row->cells.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
      const Field& f = schema[std::size_t(i)];
      const int col = i + 1;
      const int type = sqlite3_column_type(st.get(), col);
      Cell& cell = row->cells[std::size_t(i)];
      if (f.type == FieldType::AutoInc) {
        // The AutoInc field is the rowid, so its cell is taken from row->id.
        cell = row->id;
        continue;
      }
      // A NULL leaves the cell at its default null, for any field type.
      if (type == SQLITE_NULL) continue;
      const auto where = [&] { return QStringLiteral("row %1, field %2").arg(row->id).arg(f.name); };
      if (isTextType(f.type)) {
        if (type != SQLITE_TEXT) return fail(QStringLiteral("%1 holds a value that is not text").arg(where()));
        const int bytes = sqlite3_column_bytes(st.get(), col);
        // An empty text is stored as null, keeping the rule that Cells never hold empty text.
        if (bytes == 0) continue;
        QString s = caches[std::size_t(i)].get(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), col)), bytes);
        // Width is checked in code points: a Text field of width 10 holding 11 code points makes
        // the whole load fail.
        if (!fits(f, s))
          return fail(QStringLiteral("%1 holds a text longer than %2 characters").arg(where()).arg(f.width));
        cell = std::move(s);
      } else {
        if (type != SQLITE_INTEGER)
          return fail(QStringLiteral("%1 holds a value that is not a whole number").arg(where()));
        const qint64 v = sqlite3_column_int64(st.get(), col);
        QString why;
        // Match conversion still checks ranges: 40000 in an Int16 field or 2 in a Boolean field
        // makes the load fail.
        if (!toCell(f, QVariant(qlonglong(v)), Conversion::Match, &cell, &why))
          return fail(QStringLiteral("%1: %2").arg(where(), why));
      }
    }
    maxId = std::max(maxId, row->id);
    // The row leaves the unique_ptr only when it is complete, so a failure mid-row frees it.
    out->rows.push_back(row.release());
  }
  if (rc != SQLITE_DONE) return fail(QStringLiteral("cannot be read (%1)").arg(sqliteError(db)));

  // The counter is the larger of the highest row id and sqlite_sequence's value: with rows up to
  // id 7 and a seq of 9, it is 9, so the ids of deleted last rows are not handed out again.
  out->sequence = maxId;
  if (autoIncIndex(schema) >= 0) {
    Stmt seq;
    if (!seq.prepare(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1")))
      return fail(QStringLiteral("cannot be read (%1)").arg(sqliteError(db)));
    sqlite3_bind_text(seq.get(), 1, kSqlTable, -1, SQLITE_STATIC);
    while ((rc = sqlite3_step(seq.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(seq.get(), 0) != SQLITE_INTEGER)
        return fail(QStringLiteral("its ID counter is not a number"));
      out->sequence = std::max(out->sequence, qint64(sqlite3_column_int64(seq.get(), 0)));
    }
    if (rc != SQLITE_DONE) return fail(QStringLiteral("cannot be read (%1)").arg(sqliteError(db)));
  }
  return true;
}

void bindCell(sqlite3_stmt* stmt, int index, const Cell& cell) {
  switch (cell.index()) {
    case 1:
      sqlite3_bind_int64(stmt, index, std::get<1>(cell));
      break;
    case 2: {
      const QByteArray utf8 = std::get<2>(cell).toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the text, since utf8 is destroyed at the end of this
      // case.
      sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(stmt, index);
      break;
  }
}

bool writeFile(const QString& path, const QString& shownName, const Schema& schema,
               const std::vector<Row*>& rows, qint64 sequence, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("%1: %2").arg(shownName, why);
    return false;
  };
  Db db;
  // Without SQLITE_OPEN_CREATE the file must already exist; a failed open still usually sets a
  // handle, whose message is then used.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), db.out(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    return fail(QStringLiteral("cannot be written (%1)").arg(sqliteError(db.get())));
  sqlite3_extended_result_codes(db.get(), 1);
  QString why;
  // BEGIN IMMEDIATE takes the write lock at once, so the table, all inserts and the counter go in
  // as one transaction.
  if (!exec(db.get(), "PRAGMA journal_mode=DELETE", &why) || !exec(db.get(), "BEGIN IMMEDIATE", &why))
    return fail(why);
  const QByteArray create = createTableSql(schema).toUtf8();
  // CREATE TABLE fails if the file already holds the table, so path must name a file without it.
  if (!exec(db.get(), create.constData(), &why)) return fail(why);

  const int autoInc = autoIncIndex(schema);
  // The id is always bound as ?1, to the AutoInc field or to rowid, so written rows keep their
  // ids. For ID (AutoInc), Name, Age the insert is (ID,Name,Age) VALUES (?1,?2,?3).
  QStringList columns{autoInc >= 0 ? quoteName(schema[std::size_t(autoInc)].name) : QStringLiteral("rowid")};
  QStringList params{QStringLiteral("?1")};
  for (std::size_t i = 0; i < schema.size(); ++i) {
    if (int(i) == autoInc) continue;
    columns << quoteName(schema[i].name);
    params << QStringLiteral("?%1").arg(params.size() + 1);
  }
  Stmt insert;
  if (!insert.prepare(db.get(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoteName(QLatin1String(kSqlTable)), columns.join(u','),
                                         params.join(u','))))
    return fail(sqliteError(db.get()));
  for (const Row* row : rows) {
    sqlite3_bind_int64(insert.get(), 1, row->id);
    int p = 2;
    for (std::size_t i = 0; i < schema.size(); ++i)
      if (int(i) != autoInc) bindCell(insert.get(), p++, row->cells[i]);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return fail(sqliteError(db.get()));
    // Resetting lets the one statement run again for the next row, whose binds overwrite the
    // previous values.
    sqlite3_reset(insert.get());
  }
  if (autoInc >= 0 && sequence > 0) {
    Stmt seq;
    // Inserting explicit ids already left a counter equal to the highest id; it is replaced by
    // sequence, which may be higher. With a sequence of 0 or no AutoInc field, whatever the
    // inserts left stays.
    if (!exec(db.get(), "DELETE FROM sqlite_sequence", &why)) return fail(why);
    if (!seq.prepare(db.get(), QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)")))
      return fail(sqliteError(db.get()));
    sqlite3_bind_text(seq.get(), 1, kSqlTable, -1, SQLITE_STATIC);
    sqlite3_bind_int64(seq.get(), 2, sequence);
    if (sqlite3_step(seq.get()) != SQLITE_DONE) return fail(sqliteError(db.get()));
  }
  // The insert statement is finalized before COMMIT and close, and the seq statement is already
  // gone with its block; sqlite3_close refuses while any statement remains.
  insert = Stmt();
  if (!exec(db.get(), "COMMIT", &why)) return fail(why);
  if (db.close() != SQLITE_OK) return fail(QStringLiteral("cannot be closed"));
  return true;
}

FileId fileIdOf(const QString& path) {
  FileId id;
  struct stat st {};
  // When stat fails, the id stays invalid.
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.valid = true;
  }
  return id;
}

}  // namespace lv::dataset::detail
