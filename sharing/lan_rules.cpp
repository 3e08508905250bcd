/*
 * Builds and reads the description strings that address resources between copies, and names
 * received pictures. The names use a timestamp, plus a numbered suffix when a name is already
 * taken.
 */
#include "sharing/lan_rules.h"

#include <QLocale>

namespace lv::sharing {

bool isListedProfile(const QString& text) { return text.startsWith(kProfilePrefix); }

bool isMobileProfile(const QString& text) { return text.endsWith(QLatin1String("Mobile")); }

ResourceKind resourceKind(const QString& description) {
  if (description.startsWith(QLatin1String("Media"))) return ResourceKind::Media;
  if (description.startsWith(QLatin1String("File"))) return ResourceKind::Package;
  if (description.startsWith(QLatin1String("Picture"))) return ResourceKind::Picture;
  return ResourceKind::Other;
}

QString pictureDescription(const QString& receiver, const QString& pictureFile) {
  return QStringLiteral("Picture") + receiver + QLatin1Char('|') + pictureFile;
}

QString packageDescription(const QString& name, const QString& receiver) {
  return QStringLiteral("File") + name + QStringLiteral("^|^") + receiver;
}

bool isAddressedTo(const QString& description, const QString& ownProfile) {
  switch (resourceKind(description)) {
    case ResourceKind::Picture:
      // Passing an empty file name makes pictureDescription return exactly the prefix "Picture" +
      // own profile + "|", which the description must start with.
      return description.startsWith(pictureDescription(ownProfile, {}));
    case ResourceKind::Package:
      // The length check counts 4 for "File", 3 for "^|^" and the profile, so even a description
      // with an empty name fits. For example, a profile of 5 characters needs at least 12.
      return description.size() >= 4 + 3 + ownProfile.size() &&
             description.endsWith(QStringLiteral("^|^") + ownProfile);
    default:
      return false;
  }
}

QString packageName(const QString& description, const QString& ownProfile) {
  if (!isAddressedTo(description, ownProfile) || resourceKind(description) != ResourceKind::Package)
    return {};
  // For "FileTrip^|^Me" with profile Me, the length is 13, and mid(4, 13 - 4 - 3 - 2 = 4) gives
  // "Trip".
  return description.mid(4, description.size() - 4 - 3 - ownProfile.size());
}

QString MakeSafeName(const QString& prefix, const QDateTime& now,
                     const std::function<bool(const QString&)>& taken) {
  const QString stamp = QLocale::c().toString(now, QStringLiteral("MMddyyyyhhmmssAP"));
  QString name = prefix + stamp + QStringLiteral(".jpg");
  // Suffixes start at -2 and count up until `taken` says no. Without a `taken` function, the plain
  // name is returned.
  for (int n = 2; taken && taken(name); ++n)
    name = prefix + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".jpg");
  return name;
}

}  // namespace lv::sharing
