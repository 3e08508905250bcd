#pragma once
// The window icon of a program: the icon sizes its build draws from its SVG
// and puts into the executable under ":/icons/<size>/<app-id>.png".

#include <QIcon>
#include <QString>

namespace lv::ui {

QIcon programIcon(const QString& appId);

}  // namespace lv::ui
