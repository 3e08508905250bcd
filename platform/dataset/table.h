#pragma once
// In-memory tables kept in one SQLite file each (the ".cds" files).
//
// A Table holds all rows of its file in memory; every post and delete is
// written to the file at once (one statement, autocommit), and a Bulk groups
// many changes into one transaction. Views are cursors over a Table, each with
// its own order, filter and position; orders and filters are evaluated in
// memory and never become SQL. Errors are returned as bool + message; nothing
// throws across this API. A Table and its views belong to one thread.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dataset/schema.h"

namespace lv::dataset {

class Table;
class View;

namespace detail {
struct Opened;
struct Row;
struct TablePrivate;
struct ViewPrivate;
}  // namespace detail

// Read access to one stored row, as handed out by Table::rowAt(). Valid until
// the table changes.
class RowRef {
 public:
  bool isNull() const { return row_ == nullptr; }  // no such row
  qint64 id() const;  // the AutoInc value, or the internal row identity
  QVariant value(int field) const;
  QVariant value(const QString& field) const;  // null QVariant for an unknown field

 private:
  friend class Table;
  friend class View;
  RowRef(const Table* table, const detail::Row* row) : table_(table), row_(row) {}
  const Table* table_;
  const detail::Row* row_;
};

class Table {
 public:
  explicit Table(Schema schema);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens `path`, creating it (mode 0600) when it does not exist. An existing
  // file must hold exactly this table's layout and pass SQLite's quick check;
  // otherwise open fails, names the file, and leaves the file untouched.
  bool open(const QString& path, QString* error = nullptr);

  // Opening in two halves, so that a large file can be read on another
  // thread: prepareOpen() reads and checks the file as open() does but
  // touches no Table, so it may run on any thread; open(Prepared) then takes
  // the rows in on the table's thread (the table's layout must be `schema`).
  // With an `order` (as View::setOrder takes it) the rows are also sorted
  // in it there, and views with that order start from that sorting.
  class Prepared {
   public:
    bool ok() const;
    QString error() const;  // why the file could not be read

   private:
    friend class Table;
    std::shared_ptr<detail::Opened> opened_;
    Schema schema_;
  };
  static Prepared prepareOpen(const Schema& schema, const QString& path, const QString& order = {});
  bool open(Prepared prepared, QString* error = nullptr);

  // Rereads the file (also after it was replaced); on failure nothing changes.
  bool reload(QString* error = nullptr);
  void close();  // rolls back an unfinished bulk
  bool isOpen() const;
  QString fileName() const;  // empty for a table loaded by loadForeign()

  // Reads a file that came from outside (a backup, a received package) without
  // ever writing to it: read-only and immutable, defensive, exact layout check,
  // quick check, and every value checked against its field (wrong type or too
  // wide text is an error, never cut). The result lives only in memory.
  static std::unique_ptr<Table> loadForeign(const QString& path, const Schema& schema,
                                            QString* error = nullptr);

  // Writes all rows and the auto-increment high-water mark to `path` in this
  // table's file format, through a temporary file in the same folder and an
  // atomic rename; mode 0600. `path` must not be this table's own file. Other
  // Table objects open on `path` refuse to write until they reload.
  bool saveCopyTo(const QString& path, QString* error = nullptr) const;

  // Deletes the rows with these IDs (an ID without a row is passed over), in
  // one pass over the table's memory. On a failure it stops, with the rows
  // deleted until then gone (inside a Bulk, its rollback brings them back).
  bool removeRows(const std::vector<qint64>& ids, QString* error = nullptr);

  // Deletes every row (one statement). IDs are still never reused.
  bool removeAll(QString* error = nullptr);

  const Schema& schema() const;
  int fieldIndex(const QString& name) const;  // -1 when unknown
  bool fits(const QString& field, const QString& text) const;
  int rowCount() const;
  RowRef rowAt(int index) const;  // 0 <= index < rowCount(), in ID order
  RowRef rowById(qint64 id) const;  // a null RowRef when there is no such row

  // How long a write waits for another connection's lock (default 5000 ms).
  void setBusyTimeout(int milliseconds);

  // Groups changes into one transaction. Commit writes them all; a Bulk that
  // ends without commit (or whose changes failed) rolls the file back and puts
  // the rows in memory back as they were. Bulks nest; only the outermost one
  // talks to SQLite. A Bulk must not outlive its Table.
  class Bulk {
   public:
    Bulk(Bulk&& other) noexcept;
    Bulk& operator=(Bulk&&) = delete;
    Bulk(const Bulk&) = delete;
    ~Bulk();
    bool ok() const;  // begun, and nothing in it failed so far
    QString error() const;
    bool commit(QString* error = nullptr);
    void rollback();

   private:
    friend class Table;
    Bulk(Table* table, quint64 epoch) : table_(table), epoch_(epoch) {}
    Table* table_;
    quint64 epoch_;
  };
  Bulk bulk();

  // The cursor most callers use; more can be made with View(table).
  View& view();

  // Called by append() so handlers can set defaults with View::setValue().
  std::function<void(View&)> onNewRecord;
  // Called by post() before anything is written; return false (and optionally
  // a message) to refuse the change. Handlers may still call setValue().
  std::function<bool(View&, QString* veto)> onBeforePost;

 private:
  friend class RowRef;
  friend class View;
  friend struct detail::TablePrivate;
  friend struct detail::ViewPrivate;
  std::unique_ptr<detail::TablePrivate> d_;
};

class View {
 public:
  enum class State { Browse, Insert, Edit };

  explicit View(Table& table);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Table* table() const;  // null once the table is destroyed

  // ";"-separated field names, all ascending; ties go by ID. Empty = by ID.
  // Stays on the current row.
  bool setOrder(const QString& fields, QString* error = nullptr);
  QString order() const;

  // Conditions "[Field] = 'value'" joined by " AND " (see filterText()).
  // A malformed filter is refused and the previous one stays. Moves to the
  // first visible row. An empty text clears the filter.
  bool setFilter(const QString& filter, QString* error = nullptr);
  void clearFilter();  // stays on the current row
  QString filter() const;

  // Moving, setting order or filter and locating post a pending change first
  // (and stay put when that post fails; see lastError()).
  void first();
  void next();
  void prior();
  void last();
  bool eof() const;
  bool bof() const;
  int recordCount() const;  // visible rows
  bool hasRecord() const;   // there is a current row
  qint64 currentId() const; // 0 when there is no current row or it is not posted yet

  // Moves to the first visible row (in this view's order) whose fields equal
  // the values exactly; when none does, returns false and stays put.
  bool locate(const QString& fields, const QVariantList& values);

  // Random access to the visible rows in this view's order, for item
  // models; the cursor does not move. A null RowRef outside 0..recordCount()-1.
  RowRef rowAt(int position) const;
  // First position whose leading order fields are not less than `values`
  // (`fields` must name the first fields of the order, in order); recordCount()
  // when there is none, -1 when the fields are not a prefix of the order.
  int lowerBound(const QString& fields, const QVariantList& values) const;
  // The same for the first position whose leading fields are greater.
  int upperBound(const QString& fields, const QVariantList& values) const;

  // The current row (or the pending change in Insert/Edit state). Unknown
  // fields read as null.
  QVariant value(const QString& field) const;
  QString text(const QString& field) const;
  qint64 integer(const QString& field) const;
  bool boolean(const QString& field) const;
  bool isNull(const QString& field) const;

  bool append();  // Insert state with all fields null; fires onNewRecord
  bool edit();    // Edit state on the current row
  // Only in Insert/Edit state. Text is cut to the field's width; a value that
  // does not convert (or is out of range) is refused.
  bool setValue(const QString& field, const QVariant& value, QString* error = nullptr);
  bool post(QString* error = nullptr);
  void cancel();
  bool remove(QString* error = nullptr);  // deletes the current row
  State state() const;

  QString lastError() const;

 private:
  friend class Table;
  friend struct detail::TablePrivate;
  friend struct detail::ViewPrivate;
  std::unique_ptr<detail::ViewPrivate> d_;
};

// Builds a filter for View::setFilter(): "[F1] = 'v1' AND [F2] = 'v2'", with
// single quotes in values doubled.
QString filterText(const std::vector<std::pair<QString, QString>>& conditions);

}  // namespace lv::dataset
