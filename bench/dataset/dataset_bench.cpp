// Speed of the table layer on a catalog-sized file (100,000 rows, 11 fields).
// Run by hand: build-dir/bench/dataset/bench_dataset

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "platform/dataset/table.h"

namespace {

using lv::dataset::Field;
using lv::dataset::FieldType;
using lv::dataset::Schema;
using lv::dataset::Table;
using lv::dataset::View;

constexpr int kRows = 100000;

Schema catalogSchema() {
  return {{"ID", FieldType::AutoInc},         {"RecordType", FieldType::Text, 2},
          {"Name", FieldType::Text, 50},      {"Description", FieldType::Text, 150},
          {"Path", FieldType::Text, 200},     {"LinkName", FieldType::Text, 50},
          {"Priority", FieldType::Text, 25},  {"Type", FieldType::Text, 20},
          {"SearchWord", FieldType::Text, 25}, {"Comments", FieldType::Memo},
          {"LastUpdated", FieldType::Text, 25}};
}

const char* const kRecordTypes[] = {" A", " M", " V", "DA", "DI"};
const char* const kWords[] = {"beach", "family", "winter", "city", "garden", "party", "dog", "sunset"};

void fillRow(View& v, std::mt19937& rng, int n) {
  v.setValue("RecordType", kRecordTypes[rng() % 5]);
  v.setValue("Name", QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
  v.setValue("Description", QStringLiteral("A photo of the %1 taken on a day out, number %2")
                                .arg(QLatin1String(kWords[rng() % 8]))
                                .arg(n));
  v.setValue("Path", QStringLiteral("/home/user/Pictures/%1/%2/IMG_%3.jpg").arg(2000 + rng() % 25).arg(rng() % 12 + 1).arg(n));
  v.setValue("LinkName", QStringLiteral("Album %1").arg(rng() % 1000));
  v.setValue("Priority", QString::number(rng() % 5 + 1));
  v.setValue("Type", "JPEG");
  v.setValue("SearchWord", QLatin1String(kWords[rng() % 8]));
  if (rng() % 4 == 0) v.setValue("Comments", QStringLiteral("Comment for photo %1, with some longer text.").arg(n));
  v.setValue("LastUpdated", "2024-05-01 12:34:56");
}

// The 100,000-row file, made once per run.
struct Fixture {
  QTemporaryDir dir{QDir::tempPath() + "/lv-bench-XXXXXX"};
  QString catalog;

  Fixture() {
    catalog = dir.filePath("Catalog.cds");
    Table t(catalogSchema());
    QString error;
    if (!t.open(catalog, &error)) qFatal("cannot create the catalog: %s", qPrintable(error));
    std::mt19937 rng(42);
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

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Open100k(benchmark::State& state) {
  const QString path = fixture().catalog;
  for (auto _ : state) {
    Table t(catalogSchema());
    if (!t.open(path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(t.rowCount());
    state.PauseTiming();  // closing is measured on its own below
    t.close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);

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
  if (!t.open(fixture().copy("Append.cds"))) return state.SkipWithError("open failed");
  View sorted(t);
  sorted.setOrder("RecordType;LinkName;Path");
  std::mt19937 rng(7);
  int n = 0;
  for (auto _ : state) {
    t.view().append();
    fillRow(t.view(), rng, n++);
    if (!t.view().post()) state.SkipWithError("post failed");
    benchmark::DoNotOptimize(sorted.recordCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendOnePostEach)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AppendBulk1000(benchmark::State& state) {
  Table t(catalogSchema());
  if (!t.open(fixture().copy("Bulk.cds"))) return state.SkipWithError("open failed");
  View sorted(t);
  sorted.setOrder("RecordType;LinkName;Path");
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
  static std::unique_ptr<Table> t = [] {
    auto table = std::make_unique<Table>(catalogSchema());
    if (!table->open(fixture().catalog)) qFatal("cannot open the catalog");
    return table;
  }();
  return *t;
}

void BM_SetOrder100k(benchmark::State& state) {
  View v(loadedCatalog());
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
    const QString name = QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0'));
    benchmark::DoNotOptimize(v.locate("Name", {name}));
  }
}
BENCHMARK(BM_LocateOnOrder100k)->Unit(benchmark::kMicrosecond);

// Editing one row of a 100k in-memory table (no file) whose sorted view is
// read after every post: the view is patched, not re-sorted.
void BM_EditWithSortedView100k(benchmark::State& state) {
  auto t = Table::loadForeign(fixture().catalog, catalogSchema());
  if (!t) return state.SkipWithError("load failed");
  View sorted(*t);
  sorted.setOrder("Name");
  View& writer = t->view();
  std::mt19937 rng(5);
  for (auto _ : state) {
    writer.locate("ID", {qlonglong(rng() % kRows + 1)});
    writer.edit();
    writer.setValue("Name", QStringLiteral("IMG_%1.jpg").arg(rng() % 1000000, 6, 10, QLatin1Char('0')));
    writer.post();
    benchmark::DoNotOptimize(sorted.recordCount());
  }
}
BENCHMARK(BM_EditWithSortedView100k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
