#pragma once
// Where a file or address goes when it is opened: the decision behind
// OpenFile, without any window.

#include "classic/shell/file_types.h"

#include <QString>

namespace lv::classic {

enum class OpenKind {
  Nothing,     // no extension, or one no tab shows
  Picture,     // picture tab
  Media,       // multimedia tab, audio or video
  DatFile,     // multimedia tab (".DAT": a video CD track)
  CdAudio,     // ".CDA": CD audio tracks have no file to play here
  Document,    // document tab: text, or a web document
  WebAddress,  // an address: shown by the system browser
  ZipArchive,  // asks whether to unzip
};

struct OpenRoute {
  OpenKind kind = OpenKind::Nothing;
  FileClass cls;
  QString ext;          // upper case with the dot; empty for addresses
  bool asText = false;  // Document: shown as text rather than as a web page
};

// `isLocalFile` tells whether `text` names a file on this disk (a web
// address containing ".com" that is no local file goes to the browser).
OpenRoute RouteOpen(const ClassicFileTypes& t, const QString& text, bool showSource,
                    bool isLocalFile);

// The folder an archive is unzipped into: its folder + "/" + the text of its
// name before the first dot. Empty unless the extension is ".ZIP" (any case)
// and that text is not empty.
QString UnzipTarget(const QString& archivePath);

// The message every failed open shows.
inline const QString kCouldNotLoad = QStringLiteral("    Error - Could not Load File.");

}  // namespace lv::classic
