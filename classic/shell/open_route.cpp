/*
 * Decides how an opened name is shown. RouteOpen turns the text into an OpenRoute by testing cases
 * in a fixed order, and UnzipTarget derives the folder a ZIP unpacks into. Neither function
 * touches a window.
 */
#include "classic/shell/open_route.h"

#include "classic/shell/classic_path.h"

namespace lv::classic {

OpenRoute RouteOpen(const ClassicFileTypes& t, const QString& text, bool showSource,
                    bool isLocalFile) {
  OpenRoute r;
  // The lower-case ".com" test runs before any extension check, so such text becomes a document or
  // a web address whatever its extension.
  if (text.contains(QLatin1String(".com"))) {
    r.cls.IsText = r.cls.IsWebDocument = true;
    r.kind = isLocalFile ? OpenKind::Document : OpenKind::WebAddress;
    r.asText = isLocalFile && showSource;
    return r;
  }
  r.ext = ClassicExtension(text);
  if (r.ext.isEmpty()) return r;
  r.cls = ClassifyFileType(t, r.ext);
  // Class tests outrank fixed extensions: a type classed as a picture is shown as one even if its
  // extension is named further down.
  if (r.cls.IsPicture) {
    r.kind = OpenKind::Picture;
  } else if (r.ext == ".CDA") {
    r.cls.IsText = false;
    r.kind = OpenKind::CdAudio;
  } else if (r.cls.IsMultimedia) {
    r.kind = OpenKind::Media;
  } else if (r.ext == ".DAT") {
    r.cls.IsText = false;
    r.kind = OpenKind::DatFile;
  } else if (r.ext == ".COM") {
    // Shown, never run.
    r.cls.IsText = r.cls.IsWebDocument = true;
    r.kind = OpenKind::Document;
    r.asText = true;
  } else if (r.cls.IsText) {
    r.kind = OpenKind::Document;
    r.asText = !r.cls.IsWebDocument || showSource;
  } else if (r.ext == ".ZIP") {
    r.kind = OpenKind::ZipArchive;
  }
  return r;
}

QString UnzipTarget(const QString& archivePath) {
  if (ClassicExtension(archivePath) != ".ZIP") return QString();
  const QString name = ClassicPath::nameOf(archivePath);
  // The name is cut at its first dot, so "a.b.zip" unpacks into folder "a", and ".zip" alone gives
  // an empty target.
  const QString base = name.left(name.indexOf('.'));
  if (base.isEmpty()) return QString();
  return ClassicPath::join(ClassicPath::folderOf(archivePath), base);
}

}  // namespace lv::classic
