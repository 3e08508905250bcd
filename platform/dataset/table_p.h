#pragma once
// Private parts of Table and View.

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/dataset/cell.h"
#include "platform/dataset/filter.h"
#include "platform/dataset/sqlite_file.h"
#include "platform/dataset/table.h"

namespace lv::dataset::detail {

struct ViewPrivate;

// A change made inside a bulk, kept to put memory back on rollback.
struct Undo {
  enum class Kind { Inserted, Removed, Updated } kind;
  qint64 id = 0;
  Row* row = nullptr;       // Removed: the row, owned here until the bulk ends
  std::vector<Cell> cells;  // Updated: the cells before the change
};

// Rows sorted in some order, as the last unfiltered view sorted them (or as a
// file was read); good while the table's rows and their values are unchanged.
struct SortedRows {
  std::vector<int> order;
  quint64 generation = 0, version = 0;
  std::vector<Row*> rows;
};

// What opening a file produces before a table takes it in.
struct Opened {
  ~Opened();
  Db db;
  Stmt insertStmt, updateStmt, deleteStmt;
  QString path;
  FileId fileId;
  Loaded loaded;
  std::vector<int> order;  // `sorted`: the loaded rows in this order (when asked)
  std::vector<Row*> sorted;
  QString error;
  bool ok = false;
};

// Field indexes of a ";"-separated order text; false and a message for an
// unknown or empty name.
bool parseOrder(const Schema& schema, const QString& fields, std::vector<int>* order, QString* error);
// Sorts rows by the fields of `order`, ties by ID.
void sortRowsBy(const std::vector<int>& order, std::vector<Row*>& rows);

struct TablePrivate {
  explicit TablePrivate(Table* table, Schema s);
  ~TablePrivate();

  Table* q;
  Schema schema;
  int autoInc = -1;
  QString schemaError;
  QString insertSql, updateSql, deleteSql;

  bool open = false;
  QString path;  // empty for a table without a file
  Db db;
  Stmt insertStmt, updateStmt, deleteStmt;
  FileId fileId;
  int busyTimeoutMs = 5000;

  std::vector<Row*> rows;  // owned, sorted by id
  qint64 sequence = 0;     // highest ID handed out
  quint64 generation = 1;  // changes whenever views must rebuild
  quint64 version = 0;     // changes with every row added, removed or changed
  SortedRows sortedCache;

  std::vector<ViewPrivate*> views;
  std::unique_ptr<View> defaultView;

  int bulkDepth = 0;
  quint64 bulkEpoch = 0;
  bool bulkFailed = false;
  QString bulkError;
  std::vector<Undo> undo;
  qint64 undoSequence = 0;

  // Opening
  bool openFile(const QString& file, bool mayCreate, QString* error);
  // Reads and checks the file without touching this table's state (so it
  // may run on another thread, on a table made only for it).
  bool readFile(const QString& file, bool mayCreate, Opened* out, QString* error) const;
  void takeIn(Opened& opened);
  void closeAll();
  void clearRows();

  // Rows in memory
  Row* find(qint64 id) const;
  std::size_t lowerBound(qint64 id) const;
  void placeRow(Row* row);    // adds to `rows` and tells the views
  void detachRow(Row* row);   // takes out of `rows`, tells the views, logs or frees

  // Writing; memory changes only after the file took the change.
  bool canWrite(QString* error);
  bool insertRow(std::vector<Cell> cells, qint64* newId, QString* error);
  bool updateRow(qint64 id, std::vector<Cell> cells, QString* error);
  bool removeRow(qint64 id, QString* error);
  bool removeRows(const std::vector<qint64>& ids, QString* error);
  bool deleteFromFile(qint64 id, QString* error);  // the row's SQL delete
  bool removeEverything(QString* error);
  bool writeFailed(sqlite3_stmt* stmt, const QString& what, QString* error);

  // Bulk
  bool beginBulk();
  bool endBulk(bool commit, QString* error);
  void failBulk(const QString& why);
  void undoMemory();
  void dropUndo();

  QString display() const;
};

struct ViewPrivate {
  ViewPrivate(View* view, Table* table);

  View* q;
  Table* table;  // null once the table is gone
  TablePrivate* t() const { return table ? table->d_.get() : nullptr; }

  std::vector<int> order;
  QString orderText;
  std::vector<Condition> conditions;
  QString filterText;

  // Visible rows in view order; only valid while `built` and gen matches.
  std::vector<Row*> list;
  bool built = false;
  bool everBuilt = false;
  quint64 gen = 0;
  int patches = 0;  // patches since the list was last read

  // Inside a bulk, changes that do not touch the current row are collected
  // here and merged into `list` in one pass on the next read or when the
  // bulk ends, instead of patching the list once per post. While any are
  // pending, `list` and `cur` are as of the last merge (rows in `dropped`
  // may already hold new values) and the current row is known by `curId`.
  std::unordered_set<Row*> added;          // rows to merge in, at their present place
  std::unordered_set<const Row*> dropped;  // entries of `list` to take out

  qint64 curId = 0;  // the current row, 0 when unknown
  qsizetype cur = 0;
  bool eof = true, bof = true;

  View::State state = View::State::Browse;
  std::vector<Cell> buffer;
  qint64 editId = 0;
  bool posting = false;
  bool following = false;  // an update of the current row is in progress
  QString lastError;

  bool less(const Row* a, const Row* b) const;
  bool matches(const Row* r) const { return matchesAll(conditions, *r); }
  bool stale() const { return !built || !t() || gen != t()->generation; }
  bool pending() const { return !added.empty() || !dropped.empty(); }
  bool deferring() const;  // a bulk is running and the list may wait
  void merge();            // applies what is pending
  void settle();           // merges, or forgets what is pending when stale
  void ensure();
  void rebuild();
  void sortRows(std::vector<Row*>& rows) const;  // into this view's order
  qsizetype position(const Row* r) const;  // index in `list`, or -1
  int bound(const QString& fields, const QVariantList& values, bool upper);  // see View::lowerBound
  void syncCurrent();
  bool spendPatch();

  // Notifications from the table.
  void inserted(Row* r);
  void removing(Row* r);
  void updating(Row* r);
  void updated(Row* r);

  bool browseMode();  // posts a pending change
  const Row* currentRow();
  const Cell* cellOf(const QString& field, const Field** def = nullptr);
  bool fail(QString* error, const QString& message);
};

}  // namespace lv::dataset::detail
