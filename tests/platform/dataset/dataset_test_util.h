#pragma once
// Shared helpers for the table layer tests.

#include <QFile>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include "platform/dataset/table.h"

namespace lv::dataset::test {

using Values = std::vector<std::pair<QString, QVariant>>;

// A catalog-like table with an ID.
inline Schema linkSchema() {
  return {{"ID", FieldType::AutoInc},
          {"RecordType", FieldType::Text, 2},
          {"LinkName", FieldType::Text, 50},
          {"Path", FieldType::Text, 200},
          {"Priority", FieldType::Int32}};
}

// Every field type once.
inline Schema allTypesSchema() {
  return {{"ID", FieldType::AutoInc},  {"Name", FieldType::Text, 4},  {"Notes", FieldType::Memo},
          {"Small", FieldType::Int16}, {"Medium", FieldType::Int32}, {"Big", FieldType::Int64},
          {"Flag", FieldType::Boolean}};
}

// A table without an AutoInc field.
inline Schema accountSchema() {
  return {{"Account", FieldType::Text, 30}, {"Server", FieldType::Text, 60}, {"Port", FieldType::Int32}};
}

// Appends and posts one row; returns its ID (0 on failure, with a test failure).
inline qint64 addRow(View& view, const Values& values) {
  if (!view.append()) {
    ADD_FAILURE() << "append failed: " << view.lastError().toStdString();
    return 0;
  }
  for (const auto& [field, value] : values) {
    QString error;
    if (!view.setValue(field, value, &error)) {
      ADD_FAILURE() << "setValue(" << field.toStdString() << ") failed: " << error.toStdString();
      view.cancel();
      return 0;
    }
  }
  QString error;
  if (!view.post(&error)) {
    ADD_FAILURE() << "post failed: " << error.toStdString();
    view.cancel();
    return 0;
  }
  return view.currentId();
}

// IDs of the visible rows from first to last; leaves the cursor on the last.
inline std::vector<qint64> visibleIds(View& view) {
  std::vector<qint64> ids;
  for (view.first(); !view.eof(); view.next()) ids.push_back(view.currentId());
  return ids;
}

// Every stored row in ID order as text, for comparing whole tables.
inline QStringList dump(const Table& table) {
  QStringList out;
  for (int i = 0; i < table.rowCount(); ++i) {
    const RowRef row = table.rowAt(i);
    QStringList cells{QString::number(row.id())};
    for (std::size_t f = 0; f < table.schema().size(); ++f) {
      const QVariant v = row.value(int(f));
      cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    out << cells.join(u'|');
  }
  return out;
}

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs SQL on a file through a plain connection (as someone else's program
// would), outside the table layer.
inline bool rawExec(const QString& path, const QString& sql, QString* error = nullptr) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  char* message = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!ok && error) *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

// First column of the first row of a query, read through a plain connection.
inline QVariant rawQuery(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  QVariant result;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER: result = qlonglong(sqlite3_column_int64(st, 0)); break;
        case SQLITE_TEXT: result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); break;
        case SQLITE_NULL: result = QStringLiteral("<null>"); break;
        default: result = QStringLiteral("<other>"); break;
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace lv::dataset::test
