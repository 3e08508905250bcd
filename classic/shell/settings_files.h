#pragma once
// The classic program's settings files in its program folder: "Options.INI"
// (27 lines), "Colors.Ini" (27 colour values) and "FldrList.Ini" (the quick
// folder list). Each is a plain list of lines in a fixed order. Reading
// starts from the defaults and stops silently at the first line that is
// missing or cannot be read: what was read stays, the rest keep their
// defaults.

#include "classic/shell/globals.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lv::classic {

// The main window's own values kept in "Options.INI".
struct WindowSettings {
  QString StartFolder;
  QString LastFile;
  int Left = 85;
  int Top = 8;
  int Height = 561;
  int Width = 711;
  int FilterIndex = 0;
};

inline constexpr int kOptionLines = 27;

void SetDefaultOptions(ClassicOptions& o);
void SetDefaultColors(std::array<int, kColorCount>& colors);

// Reads "Options.INI" at `path` over the values given. Returns `path` when
// every line was read, else empty (values read before the bad line stay).
QString GetPath(const QString& path, WindowSettings& w, ClassicOptions& o);
// The 27 lines as written. A text value holding a line break is written
// empty (the start folder as `fallbackFolder`).
QStringList OptionLines(const WindowSettings& w, const ClassicOptions& o,
                        const QString& fallbackFolder);
// Writes "Options.INI"; true when written.
bool MakePath(const QString& path, const WindowSettings& w, const ClassicOptions& o,
              const QString& fallbackFolder);

// Reads "Colors.Ini" over `colors`; true when all 27 were read.
bool LoadColors(const QString& path, std::array<int, kColorCount>& colors);
bool SaveColors(const QString& path, const std::array<int, kColorCount>& colors);

// Reads "FldrList.Ini": one quick folder a line, up to the first line that
// is not one ("folder - label - row"). Nothing when the file is missing.
std::optional<QStringList> LoadFolderList(const QString& path);
// Writes the list; lines with a line break are left out.
bool SaveFolderList(const QString& path, const QStringList& lines);

// A colour value of the settings files as a colour: red in the low byte,
// blue in the third; negative values are system colours (their low byte is
// the system colour's number), taken from `palette`.
QColor fromClassic(int value, const QPalette& palette);
QColor fromClassic(int value);  // the application's palette
int toClassic(const QColor& c);

// Thumbnail sizes are accepted from 0.5 to 5.0 centimetres. Nothing when
// the text is not a number in that range.
std::optional<double> ValidThumbSize(const QString& text);
// The rows of the thumbnail resolution selector, and the row a stored depth
// selects (0 selects "16 Bits"; an unknown depth none, -1).
QStringList ResolutionRows();
int ResolutionRowForDepth(int depth);
// The depth a selector text stands for (its first two characters as a
// number); nothing for a blank text.
std::optional<int> DepthFromResolution(const QString& text);

// Reals of "Options.INI": written in the shortest form that reads back the
// same value; read in the C locale, also in the older scientific form
// (" 2.20000000000000E+0000").
QString FormatReal(double v);
std::optional<double> ParseReal(const QString& text);

}  // namespace lv::classic
