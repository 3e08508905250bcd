// Test helper: adds files to the catalog at the given path in bulk changes of
// `batch` rows, printing "committed <total>" after each, until it is killed.
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  const int batch = std::atoi(argv[2]);
  lv::dataset::Table t(lv::catalog::catalogSchema());
  QString error;
  if (!t.open(path, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  lv::catalog::KindPathLookup lookup(t);
  for (long round = 0;; ++round) {
    auto bulk = t.bulk();
    for (int i = 0; i < batch; ++i) {
      lv::catalog::AddFileRequest r;
      r.kind = "DA";
      r.album = "Album";
      r.path = QStringLiteral("/pictures/%1/%2.jpg").arg(round).arg(i);
      r.now = QDateTime::currentDateTime();
      if (lv::catalog::AddCatalogFile(t, r, &error, &lookup) != lv::catalog::AddFileResult::Added) return 1;
    }
    if (!bulk.commit(&error)) return 1;
    std::printf("committed %ld\n", (round + 1) * batch);
    std::fflush(stdout);
  }
}
