#pragma once
// The style sheets that come with the program, their installation into the
// working folder's "Styles" folder, and applying a style file.

#include <QString>
#include <QStringList>

namespace lv::app {

// Names of the style sheets built into the program (each one of styleNames()).
QStringList shippedStyleNames();

// The text of a built-in style sheet; empty when `name` is not one.
QByteArray shippedStyle(const QString& name);

// Writes each built-in style that is missing from `folder` into it. A file
// (or link) already there, the user's own or an earlier copy, is never
// replaced. Returns the names written; names that could not be written go
// to `failures`.
QStringList installShippedStyles(const QString& folder, QStringList* failures = nullptr);

// Applies the style sheet in `path` to the whole program. A file that is
// missing, unreadable or implausibly large changes nothing (false).
bool applyStyleFile(const QString& path);

}  // namespace lv::app
