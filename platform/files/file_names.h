#pragma once
// Small helpers on file names and open-dialog filter texts, shared by both
// programs.

#include <QChar>
#include <QString>
#include <QStringList>

namespace lv::files {

// 1-based position of the last `ch` in `text`, or -1 when it does not occur.
int InStrRev(const QString& text, QChar ch);
// Text after the last "." of the file name (folders ignored), upper case;
// empty when the name has no ".".
QString UpperFileExt(const QString& name);

// Filter texts have the form "Label | *.a;*.b;|Label | ...": label and
// pattern list alternate, separated by "|".
// Two filters offered together.
QString JoinFilters(const QString& first, const QString& second);
// Converts a filter text to Qt name filters ("Label (*.a *.b)").
QStringList ToQtNameFilters(const QString& filterText);

}  // namespace lv::files
