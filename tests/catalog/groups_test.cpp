/*
 * Checks the groups table. The first open of a missing file creates nine default groups stamped
 * with the given time, and later opens return every name, including ones the user added, sorted by
 * name. groupInUse looks for any catalog row whose Type equals the group name.
 */
#include "catalog/groups.h"

#include "catalog/catalog_schema.h"
#include "tests/support/temp_root.h"

using namespace lv::catalog;
using lv::test::RootTest;

TEST_F(RootTest, GroupsStartWithNineDefaultsAndKeepWhatTheUserMade) {
  const QDateTime now(QDate(2026, 3, 5), QTime(7, 8, 9));
  lv::dataset::Table groups(groupsSchema());
  QString error;
  const QStringList first = openGroups(groups, root.file("Groups.cds"), now, &error);
  // On creation the returned list keeps the insertion order of the defaults.
  EXPECT_EQ(first, defaultGroupNames()) << error.toStdString();  // creation order
  ASSERT_EQ(groups.rowCount(), 9);
  // DateCreated uses the same 14-digit stamp form as the catalog.
  EXPECT_EQ(groups.rowAt(0).value("DateCreated").toString(), "20260305070809");

  // Later opens list them by name, with what the user added.
  groups.view().append();
  groups.view().setValue("Name", "Band");
  ASSERT_TRUE(groups.view().post());
  // A second Table on the same file sees "Band", so post wrote it to disk.
  lv::dataset::Table again(groupsSchema());
  const QStringList later = openGroups(again, root.file("Groups.cds"), now);
  ASSERT_EQ(later.size(), 10);
  EXPECT_EQ(later.first(), "Associates");
  EXPECT_EQ(later[1], "Band");
  EXPECT_EQ(later.last(), "Work");
}

TEST_F(RootTest, AGroupInUseIsFound) {
  lv::dataset::Table catalog(catalogSchema());
  ASSERT_TRUE(catalog.open(root.file("Favorites.cds")));
  catalog.view().append();
  catalog.view().setValue("RecordType", "DA");
  catalog.view().setValue("Type", "Family");
  ASSERT_TRUE(catalog.view().post());
  EXPECT_TRUE(groupInUse(catalog, "Family"));
  EXPECT_FALSE(groupInUse(catalog, "Work"));
  // Only a case-exact match counts as in use.
  EXPECT_FALSE(groupInUse(catalog, "family"));  // names compare exactly
  EXPECT_EQ(kGroupInUseMessage, "This Group is being used in Organizer. Cannot Delete this Group.");
}
