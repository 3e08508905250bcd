#pragma once
// A catalog file in a temporary folder, with helpers that add headers and
// file rows the way the program does.

#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "tests/support/temp_root.h"

#include <QSet>

namespace lv::test {

class CatalogTest : public RootTest {
 protected:
  void SetUp() override { ASSERT_TRUE(catalog.open(root.file("Favorites.cds"))); }

  qint64 header(const QString& kind, const QString& name, const QString& description = "desc",
                const QString& stamp = "20180305070809") {
    auto& v = catalog.view();
    v.append();
    v.setValue("RecordType", kind);
    v.setValue("Name", name);
    v.setValue("Description", description);
    v.setValue("LastUpdated", stamp);
    EXPECT_TRUE(v.post());
    return v.currentId();
  }
  lv::catalog::AddFileResult add(const QString& kind, const QString& path, const QString& album) {
    lv::catalog::AddFileRequest r;
    r.kind = kind;
    r.path = path;
    r.album = album;
    r.priority = lv::catalog::priorityTexts()[4];
    r.group = "Family";
    r.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    return lv::catalog::AddCatalogFile(catalog, r);
  }
  // (kind, LinkName, Path) of every file row, as a set.
  QSet<QString> fileRows() {
    QSet<QString> out;
    for (int i = 0; i < catalog.rowCount(); ++i) {
      auto r = catalog.rowAt(i);
      if (!lv::catalog::isHeaderKind(r.value("RecordType").toString()))
        out.insert(r.value("RecordType").toString() + "|" + r.value("LinkName").toString() + "|" +
                   r.value("Path").toString());
    }
    return out;
  }
  lv::dataset::Table catalog{lv::catalog::catalogSchema()};
};


}  // namespace lv::test
