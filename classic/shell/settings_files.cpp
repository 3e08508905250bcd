/*
 * Reads and writes the settings files as plain lists of lines through ReadTextLines and
 * WriteTextLines. LineReader walks the lines in a fixed order. Each getter moves past a line only
 * when that line was taken, and the && chains stop at the first failure. Writers keep every value
 * on one line by replacing or dropping text that holds a line break. Colour values pack RGB into
 * bytes, and negative values name system colours that are mapped to palette roles.
 */
#include "classic/shell/settings_files.h"

#include "classic/shell/text_lines.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <cmath>

namespace lv::classic {
namespace {

// Takes the lines of a file one at a time; a missing or bad line ends it.
class LineReader {
 public:
  explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}
  // Any line is taken as text, including an empty one; only running out of lines fails.
  bool text(QString& out) {
    if (i_ >= lines_.size()) return false;
    out = lines_[i_++];
    return true;
  }
  // The line is trimmed and read in base 10, so " 85 " gives 85. On failure the position stays
  // put.
  bool integer(int& out) {
    if (i_ >= lines_.size()) return false;
    bool ok = false;
    const int v = lines_[i_].trimmed().toInt(&ok, 10);
    if (!ok) return false;
    ++i_;
    out = v;
    return true;
  }
  bool real(double& out) {
    if (i_ >= lines_.size()) return false;
    const auto v = ParseReal(lines_[i_]);
    if (!v) return false;
    ++i_;
    out = *v;
    return true;
  }
  // Never fails while a line remains: only "TRUE" in any case, after trimming, gives true, and
  // anything else gives false.
  bool flag(bool& out) {
    if (i_ >= lines_.size()) return false;
    out = lines_[i_++].trimmed().toUpper() == "TRUE";
    return true;
  }

 private:
  QStringList lines_;
  qsizetype i_ = 0;
};

// The fallback defaults to empty, so broken text is normally written as an empty line.
QString oneLine(const QString& v, const QString& fallback = QString()) {
  return HasLineBreak(v) ? fallback : v;
}
QString flagText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

}  // namespace

// Resets by assigning a value-initialised ClassicOptions, so the defaults are those of the struct.
void SetDefaultOptions(ClassicOptions& o) { o = ClassicOptions{}; }

// One value per "Colors.Ini" line, in file order. Negative entries are system-colour codes
// resolved by fromClassic, and the others are packed RGB.
void SetDefaultColors(std::array<int, kColorCount>& c) {
  c = {-16777211, 8421504,  -16777208, -16777194, 0,        -16777208, 12632256,
       0,         16777215, 0,         16777215,  0,        16776960,  0,
       16711680,  16777215, -16777211, 8421504,   -16777208, 32896,    8421504,
       8388608,   16711680, 12632256,  12632256,  8421504,   16711680};
}

// Shortest form that reads back the same double, e.g. 2.2 becomes "2.2". QString::number does not
// use the user's locale.
QString FormatReal(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The C locale makes '.' the only decimal point whatever the user's locale. Infinity and NaN are
// refused.
std::optional<double> ParseReal(const QString& text) {
  bool ok = false;
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// An unreadable file returns empty before anything is touched.
QString GetPath(const QString& path, WindowSettings& w, ClassicOptions& o) {
  const auto lines = ReadTextLines(path);
  if (!lines) return QString();
  // The four flags are cleared first, so a file that ends before them leaves them false rather
  // than at their previous values.
  o.BoldText = o.GridLines = o.ShowSource = o.ShowTips = false;
  LineReader r(*lines);
  // The read order must match OptionLines line for line; there are 27 reads in total.
  const bool all =
      r.text(w.StartFolder) && r.text(w.LastFile) && r.integer(w.Left) && r.integer(w.Top) &&
      r.integer(w.Height) && r.integer(w.Width) && r.integer(w.FilterIndex) &&
      r.real(o.ThumbHeight) && r.real(o.ThumbWidth) && r.integer(o.ThumbDepth) &&
      r.integer(o.HelpLeft) && r.integer(o.HelpTop) && r.integer(o.HelpHeight) &&
      r.integer(o.HelpWidth) && r.integer(o.JpgQuality) && r.integer(o.PlayerVolume) &&
      r.integer(o.DocFontColor) && r.integer(o.DocFontSize) && r.text(o.DocFontName) &&
      r.text(o.FromAddress) && r.text(o.ToAddress1) && r.text(o.ToAddress2) &&
      r.text(o.ToAddress3) && r.flag(o.BoldText) && r.flag(o.GridLines) &&
      r.flag(o.ShowSource) && r.flag(o.ShowTips);
  return all ? path : QString();
}

// Only the start folder has a fallback for broken text; the other text values are written as empty
// lines.
QStringList OptionLines(const WindowSettings& w, const ClassicOptions& o,
                        const QString& fallbackFolder) {
  auto n = [](int v) { return QString::number(v); };
  return {oneLine(w.StartFolder, fallbackFolder),
          oneLine(w.LastFile),
          n(w.Left),
          n(w.Top),
          n(w.Height),
          n(w.Width),
          n(w.FilterIndex),
          FormatReal(o.ThumbHeight),
          FormatReal(o.ThumbWidth),
          n(o.ThumbDepth),
          n(o.HelpLeft),
          n(o.HelpTop),
          n(o.HelpHeight),
          n(o.HelpWidth),
          n(o.JpgQuality),
          n(o.PlayerVolume),
          n(o.DocFontColor),
          n(o.DocFontSize),
          oneLine(o.DocFontName),
          oneLine(o.FromAddress),
          oneLine(o.ToAddress1),
          oneLine(o.ToAddress2),
          oneLine(o.ToAddress3),
          flagText(o.BoldText),
          flagText(o.GridLines),
          flagText(o.ShowSource),
          flagText(o.ShowTips)};
}

bool MakePath(const QString& path, const WindowSettings& w, const ClassicOptions& o,
              const QString& fallbackFolder) {
  return WriteTextLines(path, OptionLines(w, o, fallbackFolder));
}

// Colours before a bad line are already overwritten when false is returned.
bool LoadColors(const QString& path, std::array<int, kColorCount>& colors) {
  const auto lines = ReadTextLines(path);
  if (!lines) return false;
  LineReader r(*lines);
  for (int& c : colors)
    if (!r.integer(c)) return false;
  return true;
}

bool SaveColors(const QString& path, const std::array<int, kColorCount>& colors) {
  QStringList lines;
  for (int c : colors) lines << QString::number(c);
  return WriteTextLines(path, lines);
}

// Reading stops at the first line without " - ", and later lines are ignored even if valid. A
// readable but empty file gives an empty list, not nothing.
std::optional<QStringList> LoadFolderList(const QString& path) {
  const auto lines = ReadTextLines(path);
  if (!lines) return std::nullopt;
  QStringList out;
  for (const QString& l : *lines) {
    if (!l.contains(QLatin1String(" - "))) break;
    out << l;
  }
  return out;
}

// Broken lines are dropped rather than written empty, so the remaining lines keep their order.
bool SaveFolderList(const QString& path, const QStringList& lines) {
  QStringList kept;
  for (const QString& l : lines)
    if (!HasLineBreak(l)) kept << l;
  return WriteTextLines(path, kept);
}

// Example: 65280 (0x00FF00) gives green 255 with red and blue 0. A negative value whose low byte
// is 5 gives the palette's Window colour; numbers not listed fall back to Window as well.
QColor fromClassic(int value, const QPalette& p) {
  if (value >= 0)
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  switch (value & 0xFF) {
    case 1: return p.color(QPalette::Dark);              // desktop
    case 2: return p.color(QPalette::Highlight);         // active caption
    case 3: return p.color(QPalette::Mid);               // inactive caption
    case 4: return p.color(QPalette::Window);            // menu
    case 5: return p.color(QPalette::Window);            // window
    case 6: return p.color(QPalette::Shadow);            // window frame
    case 7: return p.color(QPalette::WindowText);        // menu text
    case 8: return p.color(QPalette::WindowText);        // window text
    case 9: return p.color(QPalette::HighlightedText);   // caption text
    case 12: return p.color(QPalette::Mid);              // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);           // button face
    case 16: return p.color(QPalette::Dark);             // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);            // 3-D highlight
    case 21: return p.color(QPalette::Shadow);           // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);         // 3-D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 26: return p.color(QPalette::Link);             // hot light
    default: return p.color(QPalette::Window);
  }
}

QColor fromClassic(int value) { return fromClassic(value, QGuiApplication::palette()); }

// Alpha is dropped and the result is always non-negative, so a picked colour never reads back as a
// system colour.
int toClassic(const QColor& c) {
  const QColor rgb = c.toRgb();
  return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

// Both bounds are inclusive: "0.5" and "5" pass, while "5.01" and "abc" give nothing.
std::optional<double> ValidThumbSize(const QString& text) {
  const auto v = ParseReal(text);
  if (!v || *v < 0.5 || *v > 5.0) return std::nullopt;
  return v;
}

QStringList ResolutionRows() {
  return {"32 Bits", "24 Bits", "16 Bits", "8 Bits", "7 Bits", "6 Bits",
          "5 Bits",  "4 Bits",  "3 Bits",  "2 Bits", "1 Bit"};
}

// Example: 0 becomes 16 and returns row 2, and 24 returns row 1; the order must match
// ResolutionRows.
int ResolutionRowForDepth(int depth) {
  if (depth == 0) depth = 16;
  static const int depths[] = {32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < int(std::size(depths)); ++i)
    if (depths[i] == depth) return i;
  return -1;
}

// "32 Bits" takes "32". "8 Bits" takes "8 ", which trims to 8. "1 Bit" gives 1. An empty text
// fails to parse.
std::optional<int> DepthFromResolution(const QString& text) {
  bool ok = false;
  const int v = text.left(2).trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace lv::classic
