/*
 * Builds one icon from the embedded PNG for each listed size of the given app id, skipping any
 * size that is not there.
 */
#include "platform/ui/program_icon.h"

#include <QFileInfo>

namespace lv::ui {

QIcon programIcon(const QString& appId) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(appId);
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace lv::ui
