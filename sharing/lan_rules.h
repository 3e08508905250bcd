#pragma once
// The texts of the local-network exchange between copies of this program:
// profile texts, which remote profiles are listed, resource descriptions,
// and the names received pictures get.

#include <QDateTime>
#include <QString>

#include <functional>

namespace lv::sharing {

inline const QString kManagerText = QStringLiteral("Slidewell");
inline const QString kProfilePrefix = QStringLiteral("SlidewellApp1");
inline const QString kDefaultPairingCode = QStringLiteral("4711");

// Remote profiles listed in the device list: those of this program.
bool isListedProfile(const QString& text);
// A listed profile of a mobile copy.
bool isMobileProfile(const QString& text);

enum class ResourceKind { Media, Package, Picture, Other };
// By the description's start: "Media", then "File", then "Picture".
ResourceKind resourceKind(const QString& description);

// "Picture" + receiver + "|" + file name of the picture.
QString pictureDescription(const QString& receiver, const QString& pictureFile);
// "File" + album or show + "^|^" + receiver.
QString packageDescription(const QString& name, const QString& receiver);
// Is the resource meant for `ownProfile`? Whatever else a description
// holds, its receiver must be this copy's own profile text.
bool isAddressedTo(const QString& description, const QString& ownProfile);
// The album or show named by a package description meant for `ownProfile`.
QString packageName(const QString& description, const QString& ownProfile);

// prefix + the date and time as "MMddyyyyhhmmssAP" (C locale) + ".jpg";
// when `taken` says that name is in use, "-2", "-3" ... before the ".jpg".
QString MakeSafeName(const QString& prefix, const QDateTime& now,
                     const std::function<bool(const QString&)>& taken = {});

}  // namespace lv::sharing
