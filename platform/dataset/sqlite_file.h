#pragma once
// SQLite side of the table layer: the file layout, checks on opening, loading
// rows and writing copies. Only column names from our own schema ever reach
// SQL text; values are always bound.

#include <QString>
#include <sqlite3.h>
#include <sys/types.h>
#include <vector>

#include "platform/dataset/cell.h"
#include "platform/dataset/schema.h"

namespace lv::dataset::detail {

// The one SQL table in every file.
inline constexpr const char* kSqlTable = "rows";

class Stmt {
 public:
  Stmt() = default;
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  bool prepare(sqlite3* db, const QString& sql, bool persistent = false);
  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Owns a connection.
class Db {
 public:
  Db() = default;
  ~Db() { close(); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  Db(Db&& o) noexcept : db_(o.db_) { o.db_ = nullptr; }
  Db& operator=(Db&& o) noexcept {
    std::swap(db_, o.db_);
    return *this;
  }
  sqlite3* get() const { return db_; }
  sqlite3** out() { return &db_; }
  explicit operator bool() const { return db_ != nullptr; }
  int close();

 private:
  sqlite3* db_ = nullptr;
};

QString quoteName(const QString& name);
QString createTableSql(const Schema& schema);
int autoIncIndex(const Schema& schema);

// Connection settings for files we do not trust yet: defensive mode, no
// trusted schema, no triggers or views run.
void harden(sqlite3* db);

bool exec(sqlite3* db, const char* sql, QString* error);
QString sqliteError(sqlite3* db);

// Checks that the file holds exactly our table (plus sqlite_sequence for an
// AutoInc table) and passes quick_check. Reads only.
bool checkLayout(sqlite3* db, const Schema& schema, const QString& file, QString* error);

struct Loaded {
  std::vector<Row*> rows;  // in rowid order, owned by the receiver
  qint64 sequence = 0;     // highest ID ever handed out
};

// Loads every row, checking each value against its field (type, range, width).
bool loadRows(sqlite3* db, const Schema& schema, const QString& file, Loaded* out, QString* error);

// Writes a complete file at `path` (which must exist empty or not at all).
bool writeFile(const QString& path, const QString& shownName, const Schema& schema,
               const std::vector<Row*>& rows, qint64 sequence, QString* error);

void bindCell(sqlite3_stmt* stmt, int index, const Cell& cell);

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool valid = false;
  bool operator==(const FileId& o) const { return valid && o.valid && dev == o.dev && ino == o.ino; }
};
FileId fileIdOf(const QString& path);

}  // namespace lv::dataset::detail
