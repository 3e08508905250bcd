// Speed of the table layer on a catalog-sized file (100,000 rows, 11 fields).
// Run by hand: build-dir/bench/dataset/bench_dataset

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "platform/dataset/table.h"

#include <sqlite3.h>

namespace {

using lv::dataset::Field;
using lv::dataset::FieldType;
using lv::dataset::Schema;
using lv::dataset::Table;
using lv::dataset::View;

constexpr int kRows = 100000;

// Eleven fields in this order. The raw baselines below read 11 columns and bind the ten after ID
// in the same order, so a change here must be matched in kRawInsert, rawInsert and the column
// count in BM_Raw_ReadAll100k.
Schema catalogSchema() {
  return {{"ID", FieldType::AutoInc},         {"RecordType", FieldType::Text, 2},
          {"Name", FieldType::Text, 50},      {"Description", FieldType::Text, 150},
          {"Path", FieldType::Text, 200},     {"LinkName", FieldType::Text, 50},
          {"Priority", FieldType::Text, 25},  {"Type", FieldType::Text, 20},
          {"SearchWord", FieldType::Text, 25}, {"Comments", FieldType::Memo},
          {"LastUpdated", FieldType::Text, 25}};
}

// Five entries, picked with rng() % 5 in fillRow and rawInsert, so the modulus there must match
// this count.
const char* const kRecordTypes[] = {" A", " M", " V", "DA", "DI"};
// Eight entries, picked with rng() % 8 wherever they are used.
const char* const kWords[] = {"beach", "family", "winter", "city", "garden", "party", "dog", "sunset"};

// Draws random numbers in a fixed order, so the same seed and n always give the same row.
// Description and Path embed n, so rows made in one pass differ in those fields even when the
// random draws repeat.
void fillRow(View& v, std::mt19937& rng, int n) {
  v.setValue("RecordType", kRecordTypes[rng() % 5]);
  // Six digits, zero padded, from 0 to 999999: a draw of 42 gives IMG_000042.jpg. With 100,000
  // rows, names can repeat.
  v.setValue("Name", QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
  v.setValue("Description", QStringLiteral("A photo of the %1 taken on a day out, number %2")
                                .arg(QLatin1String(kWords[rng() % 8]))
                                .arg(n));
  // The first number runs from 2000 to 2024 and the second from 1 to 12.
  v.setValue("Path", QStringLiteral("/home/user/Pictures/%1/%2/IMG_%3.jpg").arg(2000 + rng() % 25).arg(rng() % 12 + 1).arg(n));
  v.setValue("LinkName", QStringLiteral("Album %1").arg(rng() % 1000));
  v.setValue("Priority", QString::number(rng() % 5 + 1));
  v.setValue("Type", "JPEG");
  v.setValue("SearchWord", QLatin1String(kWords[rng() % 8]));
  // Comments is set on about one row in four; the other rows leave it unset.
  if (rng() % 4 == 0) v.setValue("Comments", QStringLiteral("Comment for photo %1, with some longer text.").arg(n));
  v.setValue("LastUpdated", "2024-05-01 12:34:56");
}

// The 100,000-row file, made once per run.
struct Fixture {
  // The folder and every file made in it, including the copies, are removed when the Fixture is
  // destroyed. Because the only instance is a function static, that happens at program exit.
  QTemporaryDir dir{QDir::tempPath() + "/lv-bench-XXXXXX"};
  QString catalog;

  // Fills all 100,000 rows inside one bulk scope, so they go in with a single commit. Any failure
  // ends the process, because every benchmark below depends on this file.
  Fixture() {
    catalog = dir.filePath("Catalog.cds");
    Table t(catalogSchema());
    QString error;
    if (!t.open(catalog, &error)) qFatal("cannot create the catalog: %s", qPrintable(error));
    // A fixed seed makes every run build the same catalog, so timings from different runs compare.
    std::mt19937 rng(42);
    // The bulk scope is taken before the first post and committed after the last one.
    auto bulk = t.bulk();
    View& v = t.view();
    for (int i = 0; i < kRows; ++i) {
      v.append();
      fillRow(v, rng, i);
      if (!v.post(&error)) qFatal("cannot fill the catalog: %s", qPrintable(error));
    }
    if (!bulk.commit(&error)) qFatal("cannot commit the catalog: %s", qPrintable(error));
  }
  // A private copy of the catalog, for benchmarks that change it.
  QString copy(const QString& name) {
    Table t(catalogSchema());
    const QString path = dir.filePath(name);
    QString error;
    if (!t.open(catalog, &error) || !t.saveCopyTo(path, &error)) qFatal("cannot copy: %s", qPrintable(error));
    return path;
  }
};

// The function static builds the fixture once, on first use by a benchmark rather than at
// registration. C++ makes that first initialisation run once even with concurrent callers.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Open100k(benchmark::State& state) {
  const QString path = fixture().catalog;
  for (auto _ : state) {
    Table t(catalogSchema());
    // The timed open includes the rowCount read. Close is kept out of the timing so that
    // BM_Close100k can report it alone.
    if (!t.open(path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(t.rowCount());
    state.PauseTiming();  // closing is measured on its own below
    t.close();
    state.ResumeTiming();
  }
  // Counts rows, so the report shows rows read per second.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);

// Mirror of BM_Open100k: the open is paused and only the close is timed.
void BM_Close100k(benchmark::State& state) {
  const QString path = fixture().catalog;
  for (auto _ : state) {
    state.PauseTiming();
    Table t(catalogSchema());
    if (!t.open(path)) state.SkipWithError("open failed");
    state.ResumeTiming();
    t.close();
  }
}
BENCHMARK(BM_Close100k)->Unit(benchmark::kMillisecond);

// Times Table::loadForeign for the whole catalog. The result is tested with ! and get(), so it
// behaves like a pointer that is empty on failure.
void BM_LoadForeign100k(benchmark::State& state) {
  const QString path = fixture().catalog;
  for (auto _ : state) {
    auto t = Table::loadForeign(path, catalogSchema());
    if (!t) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(t.get());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadForeign100k)->Unit(benchmark::kMillisecond);

// One post per transaction, into the 100k table with a sorted view read after
// every post (so each post also patches that view).
void BM_AppendOnePostEach(benchmark::State& state) {
  Table t(catalogSchema());
  // Writes to a private copy, so the 200 appended rows never reach the shared catalog.
  if (!t.open(fixture().copy("Append.cds"))) return state.SkipWithError("open failed");
  View sorted(t);
  // The order is a list of field names separated by ';'. It is the same order used by
  // BM_AppendBulk1000 and BM_Filter100k.
  sorted.setOrder("RecordType;LinkName;Path");
  benchmark::DoNotOptimize(sorted.recordCount());  // sorted once, before the timing
  std::mt19937 rng(7);
  int n = 0;
  for (auto _ : state) {
    t.view().append();
    fillRow(t.view(), rng, n++);
    if (!t.view().post()) state.SkipWithError("post failed");
    // Reading the sorted view after each post makes it take in the new row inside the timed
    // iteration.
    benchmark::DoNotOptimize(sorted.recordCount());
  }
  state.SetItemsProcessed(state.iterations());
}
// Exactly 200 iterations, so the row count matches BM_Raw_InsertOneEach and the two results
// compare directly.
BENCHMARK(BM_AppendOnePostEach)->Unit(benchmark::kMillisecond)->Iterations(200);

// Adds 1000 rows per iteration under one bulk scope and checks only the commit, not each post. Ten
// iterations add 10,000 rows, the same as BM_Raw_InsertBulk1000.
void BM_AppendBulk1000(benchmark::State& state) {
  Table t(catalogSchema());
  if (!t.open(fixture().copy("Bulk.cds"))) return state.SkipWithError("open failed");
  View sorted(t);
  sorted.setOrder("RecordType;LinkName;Path");
  benchmark::DoNotOptimize(sorted.recordCount());  // sorted once, before the timing
  std::mt19937 rng(7);
  int n = 0;
  for (auto _ : state) {
    auto bulk = t.bulk();
    for (int i = 0; i < 1000; ++i) {
      t.view().append();
      fillRow(t.view(), rng, n++);
      t.view().post();
    }
    if (!bulk.commit()) state.SkipWithError("commit failed");
    benchmark::DoNotOptimize(sorted.recordCount());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AppendBulk1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The loaded catalog, shared by the in-memory benchmarks.
Table& loadedCatalog() {
  // Opened once, on the first call. SetOrder, Filter and LocateOnOrder each build their own View
  // on it and never post, so the table stays as the fixture built it.
  static std::unique_ptr<Table> t = [] {
    auto table = std::make_unique<Table>(catalogSchema());
    if (!table->open(fixture().catalog)) qFatal("cannot open the catalog");
    return table;
  }();
  return *t;
}

void BM_SetOrder100k(benchmark::State& state) {
  View v(loadedCatalog());
  // Alternating between two orders means each iteration sets a different order from the one
  // before.
  const QString orders[] = {"RecordType;LinkName;Path", "Name"};
  int i = 0;
  for (auto _ : state) {
    v.setOrder(orders[i++ % 2]);
    benchmark::DoNotOptimize(v.recordCount());  // the sort happens on first read
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SetOrder100k)->Unit(benchmark::kMillisecond);

void BM_Filter100k(benchmark::State& state) {
  View v(loadedCatalog());
  v.setOrder("RecordType;LinkName;Path");
  // The view keeps the order set just above, so the filters are measured on a sorted view. The
  // first filter combines two fields with AND.
  const QString filters[] = {"[RecordType] = ' A' AND [SearchWord] = 'beach'", "[LinkName] = 'Album 7'"};
  int i = 0;
  for (auto _ : state) {
    v.setFilter(filters[i++ % 2]);
    benchmark::DoNotOptimize(v.recordCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Filter100k)->Unit(benchmark::kMillisecond);

void BM_LocateOnOrder100k(benchmark::State& state) {
  View v(loadedCatalog());
  v.setOrder("Name");
  std::mt19937 rng(3);
  for (auto _ : state) {
    // A name is drawn from a million possible values, but the table holds at most 100,000 distinct
    // names, so at most one draw in ten can be found. The timing is therefore mostly misses.
    const QString name = QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0'));
    benchmark::DoNotOptimize(v.locate("Name", {name}));
  }
}
BENCHMARK(BM_LocateOnOrder100k)->Unit(benchmark::kMicrosecond);

// Editing one row of a 100k in-memory table (no file) whose sorted view is
// read after every post: the view is patched, not re-sorted.
void BM_EditWithSortedView100k(benchmark::State& state) {
  // A separate in-memory load, so the edits touch neither the file nor the table shared through
  // loadedCatalog.
  auto t = Table::loadForeign(fixture().catalog, catalogSchema());
  if (!t) return state.SkipWithError("load failed");
  View sorted(*t);
  sorted.setOrder("Name");
  View& writer = t->view();
  std::mt19937 rng(5);
  for (auto _ : state) {
    // Picks an ID from 1 to kRows. The result of locate is not checked before the edit.
    writer.locate("ID", {qlonglong(rng() % kRows + 1)});
    writer.edit();
    writer.setValue("Name", QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
    writer.post();
    benchmark::DoNotOptimize(sorted.recordCount());
  }
}
BENCHMARK(BM_EditWithSortedView100k)->Unit(benchmark::kMicrosecond);

// ---- Baselines: the same work through the plain SQLite C API, so the cost
// of the table layer shows as a ratio in one run.

sqlite3* openRaw(const QString& path) {
  sqlite3* db = nullptr;
  // The flags open the file read-write without the create flag, so SQLite fails if the path does
  // not exist.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    qFatal("raw open failed");
  // Sets the journal mode; the result of the statement is ignored.
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  return db;
}

// Reads every row into memory as Qt values, which is what an open has to do.
void BM_Raw_ReadAll100k(benchmark::State& state) {
  const QString path = fixture().catalog;
  for (auto _ : state) {
    sqlite3* db = openRaw(path);
    sqlite3_stmt* st = nullptr;
    // Reads the table named rows straight out of the table layer's file.
    sqlite3_prepare_v2(db, "SELECT * FROM \"rows\"", -1, &st, nullptr);
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(kRows);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<QVariant> r;
      r.reserve(11);
      for (int c = 0; c < 11; ++c) {
        // Integers become qint64 and NULL becomes an invalid QVariant. Every other storage class
        // is read as UTF-8 text.
        if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
          r.emplace_back(qint64(sqlite3_column_int64(st, c)));
        else if (sqlite3_column_type(st, c) == SQLITE_NULL)
          r.emplace_back();
        else
          r.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c)));
      }
      rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Raw_ReadAll100k)->Unit(benchmark::kMillisecond);

// Binds the ten fields after ID; ID is never bound and Comments is always NULL. Its random draws
// come in a different order from fillRow's, so the same seed gives different rows.
void rawInsert(sqlite3_stmt* st, std::mt19937& rng, int n) {
  const QByteArray name = QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0')).toUtf8();
  const QByteArray desc = QStringLiteral("A photo of the %1 taken on a day out, number %2")
                              .arg(QLatin1String(kWords[rng() % 8])).arg(n).toUtf8();
  const QByteArray path = QStringLiteral("/home/user/Pictures/%1/%2/IMG_%3.jpg")
                              .arg(2000 + rng() % 25).arg(rng() % 12 + 1).arg(n).toUtf8();
  const QByteArray link = QStringLiteral("Album %1").arg(rng() % 1000).toUtf8();
  const QByteArray prio = QByteArray::number(rng() % 5 + 1);
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which the local QByteArrays need because they
  // die when this function returns. SQLITE_STATIC is used only for literals and kWords entries,
  // which live for the whole program.
  sqlite3_bind_text(st, 1, kRecordTypes[rng() % 5], -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, desc.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, path.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 5, link.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 6, prio.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 7, "JPEG", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 8, kWords[rng() % 8], -1, SQLITE_STATIC);
  sqlite3_bind_null(st, 9);
  sqlite3_bind_text(st, 10, "2024-05-01 12:34:56", -1, SQLITE_STATIC);
  if (sqlite3_step(st) != SQLITE_DONE) qFatal("raw insert failed");
  // Reset lets the one prepared statement run again for the next row; every parameter is bound
  // anew each call.
  sqlite3_reset(st);
}

// The column order matches bind indices 1 to 10 in rawInsert.
const char* const kRawInsert =
    "INSERT INTO \"rows\" (\"RecordType\",\"Name\",\"Description\",\"Path\",\"LinkName\","
    "\"Priority\",\"Type\",\"SearchWord\",\"Comments\",\"LastUpdated\") VALUES (?,?,?,?,?,?,?,?,?,?)";

void BM_Raw_InsertOneEach(benchmark::State& state) {
  sqlite3* db = openRaw(fixture().copy("RawAppend.cds"));
  sqlite3_stmt* st = nullptr;
  // Prepared once, outside the timed loop. With no explicit transaction, each step commits on its
  // own, like one post per transaction.
  sqlite3_prepare_v2(db, kRawInsert, -1, &st, nullptr);
  std::mt19937 rng(7);
  int n = 0;
  for (auto _ : state) rawInsert(st, rng, n++);
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raw_InsertOneEach)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Raw_InsertBulk1000(benchmark::State& state) {
  sqlite3* db = openRaw(fixture().copy("RawBulk.cds"));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kRawInsert, -1, &st, nullptr);
  std::mt19937 rng(7);
  int n = 0;
  for (auto _ : state) {
    // BEGIN and COMMIT wrap each batch of 1000 inserts, matching the bulk scope in
    // BM_AppendBulk1000. The results of these statements are not checked.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 1000; ++i) rawInsert(st, rng, n++);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raw_InsertBulk1000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
