#pragma once
// The line files of the classic program: read as UTF-8, or as Windows-1252
// when the bytes are not valid UTF-8, with LF or CR LF line ends; written as
// UTF-8 with CR LF through a temporary file renamed over the target.

#include <QString>
#include <QStringList>

#include <optional>

namespace lv::classic {

// The lines of `path` (without line ends; a last line end adds no empty
// line). Nothing when the file cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
// Writes `lines`, each followed by CR LF. False when the file cannot be
// written (the old file then stays as it was).
bool WriteTextLines(const QString& path, const QStringList& lines);

// Decodes Windows-1252 bytes.
QString FromWindows1252(const QByteArray& bytes);
// True when `text` holds a line break (such a value can never be stored on
// a line of its own).
bool HasLineBreak(const QString& text);

}  // namespace lv::classic
