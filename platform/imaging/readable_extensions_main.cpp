// Prints the extensions the picture I/O reads, one a line, lower case: the
// build turns them into the MIME types a program's launcher offers to open.
#include "platform/imaging/picture_io.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (const QString& ext : lv::imaging::readableExtensions())
    std::printf("%s\n", ext.toLower().toUtf8().constData());
  return 0;
}
