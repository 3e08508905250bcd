#pragma once
// The standard web colour names, written as the album pages write them
// ("White", "AliceBlue").

#include <QColor>
#include <QString>
#include <QStringList>

namespace lv::batch {

// Every name, in alphabetical order.
const QStringList& webColourNames();
// The colour of a name of the list (any case); invalid for other text.
QColor webColour(const QString& name);
// A colour as a page writes it: its name when it has one (opaque only),
// else "#RRGGBB".
QString colourText(const QColor& colour);

}  // namespace lv::batch
