// Cost of catalog operations on a 100,000-row catalog: adding a file (with a
// kept look-up and with a fresh one each time), deleting an album of 5,000
// files, building the organizer trees. The raw-SQLite figures of
// bench_dataset are the floor to compare with.
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace lv::catalog;
// The fixture's row count: 20 album headers, then 99,980 file rows spread over them as 4,999 each.
constexpr int kRows = 100000;

// Builds the catalog file once; benchmarks that change it work on copies, so each one starts from
// the same rows.
struct Fixture {
  QTemporaryDir dir{QDir::tempPath() + "/lv-bench-catalog-XXXXXX"};
  QString path;
  Fixture() {
    path = dir.filePath("Favorites.cds");
    lv::dataset::Table t(catalogSchema());
    if (!t.open(path)) qFatal("cannot make the catalog");
    auto bulk = t.bulk();
    auto& v = t.view();
    for (int i = 0; i < kRows; ++i) {
      v.append();
      // Rows 0 to 19 are the " A" headers; every later row i is a "DA" file linked to Album i %
      // 20.
      if (i < 20) {
        v.setValue("RecordType", " A");
        v.setValue("Name", QStringLiteral("Album %1").arg(i));
      } else {
        v.setValue("RecordType", "DA");
        v.setValue("Name", QStringLiteral("IMG_%1.jpg").arg(i));
        v.setValue("Path", QStringLiteral("/home/user/Pictures/IMG_%1.jpg").arg(i));
        v.setValue("LinkName", QStringLiteral("Album %1").arg(i % 20));
      }
      v.post();
    }
    // The rows are posted while the bulk object lives; the build stops fatally unless its commit
    // succeeds.
    if (!bulk.commit()) qFatal("cannot fill the catalog");
  }
  QString copy(const QString& name) {
    lv::dataset::Table t(catalogSchema());
    const QString p = dir.filePath(name);
    // The copy is taken from the file at path, so it holds whatever that file holds at this
    // moment.
    if (!t.open(path) || !t.saveCopyTo(p)) qFatal("cannot copy");
    return p;
  }
};

Fixture& fixture() {
  // Built on first call and shared by every benchmark; each first call falls before the timed loop
  // or in paused time.
  static Fixture f;
  return f;
}

AddFileRequest request(int n) {
  AddFileRequest r;
  r.kind = "DA";
  r.album = "Album 1";
  // A new path for each n, so every add is of a file the catalog does not hold yet.
  r.path = QStringLiteral("/home/user/New/%1.jpg").arg(n);
  r.now = QDateTime::currentDateTime();
  return r;
}

void BM_AddCatalogFile_FreshLookup(benchmark::State& state) {
  lv::dataset::Table t(catalogSchema());
  if (!t.open(fixture().copy("fresh.cds"))) return state.SkipWithError("open failed");
  int n = 0;
  // Called without a KindPathLookup, unlike the next benchmark, which keeps one across all adds.
  for (auto _ : state)
    if (AddCatalogFile(t, request(n++)) != AddFileResult::Added) state.SkipWithError("add failed");
}
BENCHMARK(BM_AddCatalogFile_FreshLookup)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AddCatalogFile_KeptLookup(benchmark::State& state) {
  lv::dataset::Table t(catalogSchema());
  if (!t.open(fixture().copy("kept.cds"))) return state.SkipWithError("open failed");
  // Built once before the loop and reused by every add.
  KindPathLookup lookup(t);
  int n = 0;
  for (auto _ : state)
    if (AddCatalogFile(t, request(n++), nullptr, &lookup) != AddFileResult::Added)
      state.SkipWithError("add failed");
}
BENCHMARK(BM_AddCatalogFile_KeptLookup)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Add1000FilesInOneBulk(benchmark::State& state) {
  lv::dataset::Table t(catalogSchema());
  if (!t.open(fixture().copy("bulk.cds"))) return state.SkipWithError("open failed");
  KindPathLookup lookup(t);
  int n = 0;
  for (auto _ : state) {
    auto bulk = t.bulk();
    // A thousand adds share one bulk and one commit; single results go unchecked, and n keeps the
    // paths unique across iterations.
    for (int i = 0; i < 1000; ++i) AddCatalogFile(t, request(n++), nullptr, &lookup);
    if (!bulk.commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_Add1000FilesInOneBulk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteAlbumOf5000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    lv::dataset::Table t(catalogSchema());
    // A fresh copy for each iteration, made in paused time, so every pass deletes the same album
    // from a full catalog.
    if (!t.open(fixture().copy("delete.cds"))) return state.SkipWithError("open failed");
    state.ResumeTiming();
    QString error;
    const int n = deleteAlbum(t, " A", "Album 3", &error);
    if (n != 5000) {  // 4,999 files and the header
      state.SkipWithError(qPrintable(QStringLiteral("deleted %1: %2").arg(n).arg(error)));
      break;
    }
  }
}
BENCHMARK(BM_DeleteAlbumOf5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildOrganizerTrees(benchmark::State& state) {
  lv::dataset::Table t(catalogSchema());
  // Opens the fixture's own file rather than a copy.
  if (!t.open(fixture().path)) return state.SkipWithError("open failed");
  // The tree size goes to DoNotOptimize so the build is not discarded.
  for (auto _ : state) benchmark::DoNotOptimize(buildOrganizerTrees(t).organizer.size());
}
BENCHMARK(BM_BuildOrganizerTrees)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
