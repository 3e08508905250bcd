#pragma once
// Field layouts and file names of the catalog tables.

#include "platform/dataset/table.h"

#include <QString>

namespace lv::catalog {

inline const QString kCatalogFile = QStringLiteral("Favorites.cds");
inline const QString kCatalogFolder = QStringLiteral("Favorites");
inline const QString kSlideShowFile = QStringLiteral("SlideShows.cds");
inline const QString kSlideShowAudioFile = QStringLiteral("SlideShowsAUD.cds");
inline const QString kSlideShowHeaderFile = QStringLiteral("SlideShowsHDR.cds");
inline const QString kSlideShowFolder = QStringLiteral("SlideShow");
inline const QString kGroupsFile = QStringLiteral("Groups.cds");
inline const QString kTransferFile = QStringLiteral("Transfer.cds");
inline const QString kTransfer2File = QStringLiteral("Transfer2.cds");

// Albums, play lists and their files (also the layout of Transfer.cds).
const dataset::Schema& catalogSchema();
// Pictures of slide shows (also the layout of Transfer2.cds).
const dataset::Schema& slideShowPictureSchema();
const dataset::Schema& slideShowSoundSchema();
const dataset::Schema& slideShowHeaderSchema();
const dataset::Schema& groupsSchema();

}  // namespace lv::catalog
