// Prints the picture extensions Lumivault Classic opens from its command
// line (its picture table, as far as the picture I/O reads them), one a
// line, lower case: the build turns them into its launcher's MIME types.
#include "classic/shell/file_types.h"
#include "platform/imaging/picture_io.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  lv::classic::ClassicFileTypes types;
  lv::classic::InitFileTypes(types);
  QSet<QString> seen;
  for (int i = 0; i <= types.LastPicture; ++i) {
    const QString ext = types.EXT_PICT_ARR[i].toLower();
    if (ext.isEmpty() || seen.contains(ext) || !lv::imaging::canRead(ext)) continue;
    seen.insert(ext);
    std::printf("%s\n", ext.toUtf8().constData());
  }
  return 0;
}
