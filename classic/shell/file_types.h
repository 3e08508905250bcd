#pragma once
// The classic program's file-type tables: which extensions are pictures,
// multimedia and text, and the 38 filter rows of the folder browser.

#include <QString>
#include <QStringList>

#include <array>

namespace lv::classic {

inline constexpr int kFilterRows = 38;

struct ClassicFileTypes {
  std::array<QString, 71> EXT_PICT_ARR;
  std::array<QString, 71> EXT_MULT_ARR;
  std::array<QString, 71> EXT_TEXT_ARR;
  std::array<QString, 51> FILELABEL_ARR;
  std::array<QString, 51> FILEFILTR_ARR;
  int LastPicture = -1;     // last used position of each extension table
  int LastMultimedia = -1;
  int LastText = -1;
};

// Fills the five tables.
void InitFileTypes(ClassicFileTypes& t);

// The result of a classification.
struct FileClass {
  bool IsPicture = false;
  bool IsMultimedia = false;
  bool IsText = false;
  bool IsWebDocument = false;
  bool IsAudio = false;
  bool IsVideo = false;
  bool any() const { return IsPicture || IsMultimedia || IsText; }
  bool operator==(const FileClass&) const = default;
};

// Classifies an upper-case extension with its dot (".JPG"). Pictures first,
// then multimedia (positions above 9 are video), then text (positions 13 to
// 21 are web documents). An extension found nowhere gives no flag.
FileClass ClassifyFileType(const ClassicFileTypes& t, const QString& upperDotExt);

// The extension of a path as the classification takes it: ".", upper case,
// trimmed; empty when the file name has no extension.
QString ClassicExtension(const QString& path);

// The pattern of filter row `row` as the file list applies it, split into
// name filters ("*.JPG"). Row 33 ("All MultiMedia Files") has no stored
// pattern: it lists the multimedia extensions.
QStringList FilterNameFilters(const ClassicFileTypes& t, int row);
// A typed pattern ("*.jpg;*.png" or "*.jpg,*.png"; a leading "Label|" is
// skipped) as name filters.
QStringList PatternNameFilters(const QString& pattern);
// The rows of the filter buttons.
enum class FilterButton { Pictures, Video, Music, Sound, Text, Zip, All };
int FilterButtonRow(FilterButton b);

}  // namespace lv::classic
