// Texts of the exchange: listed and mobile profiles, descriptions, and the
// names received pictures get.
#include "sharing/lan_rules.h"

#include <QSet>

#include <gtest/gtest.h>

namespace lv::sharing {
namespace {

TEST(LanRules, ProfilesAndDescriptions) {
  EXPECT_TRUE(isListedProfile("SlidewellApp1:bob 5"));
  EXPECT_TRUE(isListedProfile("SlidewellApp1Mobile"));
  EXPECT_FALSE(isListedProfile("OtherApp:x"));
  EXPECT_TRUE(isMobileProfile("SlidewellApp1:phone Mobile"));
  EXPECT_FALSE(isMobileProfile("SlidewellApp1:bob 5"));

  // The kind comes from the description's start: Media, File for a package, Picture; anything
  // else, the empty string included, is Other.
  const struct {
    QString description;
    ResourceKind kind;
  } kinds[] = {
      {"Media clip", ResourceKind::Media},  {"FileTrip^|^x", ResourceKind::Package},
      {"Picturex|y", ResourceKind::Picture}, {"Other", ResourceKind::Other},
      {"MediaFile", ResourceKind::Media},    {"", ResourceKind::Other},
  };
  for (const auto& k : kinds) EXPECT_EQ(resourceKind(k.description), k.kind) << k.description.toStdString();

  const QString me = "SlidewellApp1:bob 5";
  // A picture description is "Picture", the profile it is addressed to, "|" and the path; a
  // package is "File", the name, "^|^" and the profile.
  EXPECT_EQ(pictureDescription(me, "/home/a/b.jpg"), "PictureSlidewellApp1:bob 5|/home/a/b.jpg");
  EXPECT_EQ(packageDescription("Trip", me), "FileTrip^|^SlidewellApp1:bob 5");
  EXPECT_TRUE(isAddressedTo(pictureDescription(me, "b.jpg"), me));
  // The profile must match whole: "bob 50" is not "bob 5", and a path starting "5|" cannot extend
  // "bob" into "bob 5".
  EXPECT_FALSE(isAddressedTo(pictureDescription("SlidewellApp1:bob 50", "b.jpg"), me));
  EXPECT_FALSE(isAddressedTo(pictureDescription("SlidewellApp1:bob", "5|b.jpg"), me));
  EXPECT_TRUE(isAddressedTo(packageDescription("Trip", me), me));
  EXPECT_FALSE(isAddressedTo(packageDescription("Trip", "SlidewellApp1:eve"), me));
  EXPECT_FALSE(isAddressedTo("Media" + me, me));
  // The name comes back whole though it holds the separator; an empty name stays empty.
  EXPECT_EQ(packageName(packageDescription("A^|^B", me), me), "A^|^B");
  EXPECT_EQ(packageName(packageDescription("", me), me), "");
}

TEST(LanRules, SafeNamesArePinnedAndUniqueWithinASecond) {
  const QDateTime t(QDate(2018, 12, 13), QTime(16, 45, 6));
  // Prefix, month, day, four-digit year, 12-hour time to the second and AM or PM, then .jpg.
  EXPECT_EQ(MakeSafeName("LAN", t), "LAN12132018044506PM.jpg");
  QSet<QString> taken;
  // While the predicate reports a name taken, -2, -3 and onward are put before .jpg.
  for (int i = 0; i < 3; ++i) taken.insert(MakeSafeName("LAN", t, [&](const QString& n) { return taken.contains(n); }));
  EXPECT_EQ(taken, (QSet<QString>{"LAN12132018044506PM.jpg", "LAN12132018044506PM-2.jpg", "LAN12132018044506PM-3.jpg"}));
}

}  // namespace
}  // namespace lv::sharing
