/*
 * Builds the file-type tables from fixed lists and answers questions against them. InitFileTypes
 * copies the picture, multimedia and text extension lists into the arrays of ClassicFileTypes and
 * records the last filled position of each, then copies the filter labels and patterns row by row.
 * ClassifyFileType, FilterNameFilters and FilterButtonRow then read those arrays by position.
 * Positions matter: the audio, web and filter-row numbers below point to places in these lists, so
 * inserting or reordering entries changes how files are classified and which row each button
 * selects.
 */
#include "classic/shell/file_types.h"

#include "classic/shell/classic_path.h"

#include <QRegularExpression>

namespace lv::classic {
namespace {

const char* const kPict[] = {"JPG", "JPE",  "JPEG", "JP2", "TIFF", "TIF", "J2K", "BMP",  "ICO",
                             "CUR", "PCX",  "DCX",  "PCD", "HDP",  "AWD", "WMF", "EMF",  "FAX",
                             "XPM", "WMP",  "PBM",  "CUT", "PSD",  "PNG", "TGA", "EPS",  "JBG",
                             "RAS", "PS",   "PCT",  "CLP", "XBM",  "CIN", "ANI", "SGI",  "AVS",
                             "PGM", "PPM",  "PXM",  "MTV", "GIF",  "DPX", "AFP", "PALM", "XBM",
                             "SUN", "DOT",  "PAL",  "RLA", "RGB",  "VICAR", "WBMP"};
// Positions 0-9 (WAV through WMA) count as audio and later positions as video, per kLastAudio.
const char* const kMult[] = {"WAV", "SND", "AU",  "AIF", "AIFC", "AIFF", "MID", "RMI", "MP3",
                             "WMA", "AVI", "MPG", "MPEG", "MOV", "ASX",  "ASF", "QT",  "WMA",
                             "WMV", "MPE", "M1V", "MP2", "CDA", "DIVX", "VOB", "MP4", "FLV"};
// Positions 13 to 21 (DOC through PDF) are marked as web documents, per kFirstWeb and kLastWeb.
const char* const kText[] = {"TXT", "RTF", "INI", "LOG", "BAT",  "BAK", "DOS",   "SYS",  "WRI",
                             "LST", "URL", "MSG", "WPS", "DOC",  "WDB", "HTM",   "HTML", "SHTM",
                             "SHTML", "ASP", "PHP", "PDF", "XML", "EML", "DAT",  "CDA"};
constexpr int kLastAudio = 9;
constexpr int kFirstWeb = 13;
constexpr int kLastWeb = 21;

struct Row {
  const char* label;
  const char* pattern;
};
// Row order is fixed: FilterButtonRow and FilterNameFilters use row numbers 26, 28, 29, 31, 33,
// 34, 36 and 37, and the folder browser shows the labels in this same order.
const Row kRows[kFilterRows] = {
    {"JPEG and JPEG2000 (JPG, JP2 and J2K)", "*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2"},
    {"TIFF Formats", "*.TIFF;*.TIF"},
    {"BMP Formats", "*.BMP"},
    {"Icons and Cursors", "*.ICO;*.CUR"},
    {"PCX Formats", "*.PCX;*.DCX"},
    {"Kodak Formats (PCD And FPX)", "*.PCD;*.FPX"},
    {"Microsoft Fax Format (AWD)", "*.AWD"},
    {"Graphic Interchange Format (GIF)", "*.GIF;*.TIF;*.TIFF"},
    {"Windows MetaFile Formats (WMF and EMF)", "*.WMF;*.EMF"},
    {"Raw Fax Format (FAX)", "*.FAX"},
    {"XPicMap (XPM)", "*.XPM"},
    {"Microsoft HD Photo Format (HDP)", "*.WMP"},
    {"Portable Bitmap Utilities (PBM)", "*.PBM"},
    {"Dr.Halo (CUT)", "*.CUT"},
    {"Photoshop 3.0 Format (PSD)", "*.PSD"},
    {"Truevision TARGA Format (TGA)", "*.TGA"},
    {"Encapsulated PostScript (EPS)", "*.EPS"},
    {"Portable Network Graphics Format (PNG)", "*.PNG"},
    {"SUN Raster Format (RAS,SUN)", "*.RAS;*.SUN"},
    {"Adobe Format (PDF)", "*.PDF"},
    {"Macintosh Pict Format (PCT)", "*.PCT"},
    {"Microsoft Windows Clipboard (CLP)", "*.CLP"},
    {"X Window Dump (XWD)", "*.XBM"},
    {"Flic Animation (FLC)", "*.CIN"},
    {"Windows Animated Cursor (ANI)", "*.ANI"},
    {"Silicon Graphics Image (SGI)", "*.SGI"},
    {"Wave Files (WAV)", "*.SND;*.WAV"},
    {"MIDI Files (MID, RMI)", "*.MID;*.RMI"},
    {"Audio-Video (AVI,MPG,MPEG,MOV,ASF,WMV,WMA,FLV,MP4)",
     "*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2;*.FLV;*.MP4"},
    {"Music Files (MP3)", "*.MID;*.RMI;*.MP3;*.M3U;*.WMA"},
    {"Portable Bitmap (PPM,PXM,MTV,AVS,PGM) ", "*.PPM;*.PXM;*.MTV;*.AVS;*.PGM"},
    {"All Picture Files",
     "*.JPG;*.JPE;*.JPEG;*.J2K;*.TIFF;*.TIF;*.GIF;*.JP2;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;"
     "*.DIC;*.WMF;*.EMF;*.FAX;*.AWD;*.XPM;*.IFF;*.PBM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.JBG;*.RAS;"
     "*.WPG;*.PCT;*.CLP;*.XBM;*.CIN;*.ANI;*.SGI;*.PPM;*.PVM;*.MTV;*.ICA;*.PGM"},
    {"CD Player Files", "*.CDA;*.DAT"},
    {"All MultiMedia Files", ""},
    {"Text Files (TXT,RTF,INI,LOG,BAT,BAK,DOS,SYS,DOC,WPS,WDB,WRI,LST,HTM,HTML,SHTM,SHTML,ASP,URL,"
     "MSG)",
     "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;*.HTML;"
     "*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP;*.EML"},
    {"Database Files (DBF,DB,MDB,XLS)", "*.DBF;*.DB;*.MDB;*.XLS"},
    {"Zip/Cab Files (*.Zip/\\*.Cab)", "*.ZIP;*.CAB"},
    {"All Files (*.*)", "*.*"},
};

// Copies a fixed list into an array that is checked at compile time to be large enough, and
// returns the last used position, M - 1.
template <size_t N, size_t M>
int fill(std::array<QString, N>& table, const char* const (&from)[M]) {
  static_assert(M <= N);
  for (size_t i = 0; i < M; ++i) table[i] = QString::fromLatin1(from[i]);
  return int(M) - 1;
}

template <size_t N>
int find(const std::array<QString, N>& table, int last, const QString& ext) {
  // The entry is compared with a "." in front, so ext must be upper case with its dot: ".jpg" or
  // "JPG" match nothing.
  for (int i = 0; i <= last; ++i)
    if ('.' + table[i] == ext) return i;
  return -1;
}

}  // namespace

void InitFileTypes(ClassicFileTypes& t) {
  t.LastPicture = fill(t.EXT_PICT_ARR, kPict);
  t.LastMultimedia = fill(t.EXT_MULT_ARR, kMult);
  t.LastText = fill(t.EXT_TEXT_ARR, kText);
  for (int i = 0; i < kFilterRows; ++i) {
    t.FILELABEL_ARR[i] = QString::fromLatin1(kRows[i].label);
    t.FILEFILTR_ARR[i] = QString::fromLatin1(kRows[i].pattern);
  }
}

FileClass ClassifyFileType(const ClassicFileTypes& t, const QString& ext) {
  FileClass c;
  // An empty extension leaves every flag false.
  if (ext.isEmpty()) return c;
  // Pictures are checked first, so an extension found in more than one list counts as a picture.
  if (find(t.EXT_PICT_ARR, t.LastPicture, ext) >= 0) {
    c.IsPicture = true;
    return c;
  }
  if (const int m = find(t.EXT_MULT_ARR, t.LastMultimedia, ext); m >= 0) {
    c.IsMultimedia = true;
    (m > kLastAudio ? c.IsVideo : c.IsAudio) = true;
    return c;
  }
  // Text is checked last, so CDA, found in both the multimedia and text lists, is classified as
  // multimedia.
  if (const int x = find(t.EXT_TEXT_ARR, t.LastText, ext); x >= 0) {
    c.IsText = true;
    c.IsWebDocument = x >= kFirstWeb && x <= kLastWeb;
  }
  return c;
}

QString ClassicExtension(const QString& path) {
  const QString name = ClassicPath::nameOf(path);
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0) return QString();
  // Example: "archive.tar.gz" gives ".GZ"; "photo." gives ".", which the next line turns into an
  // empty string.
  const QString ext = name.mid(dot).trimmed().toUpper();
  return ext == "." ? QString() : ext;
}

QStringList PatternNameFilters(const QString& text) {
  // "Label|*.A;*.B": the patterns follow the last "|".
  const QString pattern = text.mid(text.lastIndexOf('|') + 1);
  QStringList out;
  // Patterns are split on ";" or ",", so "Pictures|*.jpg; png" gives "*.jpg" and "*.png".
  for (QString p : pattern.split(QRegularExpression("[;,]"), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p.isEmpty()) continue;
    // "SUN" in "*.RAS,SUN" style lists stands for "*.SUN".
    if (!p.contains('*') && !p.contains('?') && !p.contains('.')) p = "*." + p;
    out << p;
  }
  return out;
}

QStringList FilterNameFilters(const ClassicFileTypes& t, int row) {
  if (row < 0 || row >= kFilterRows) return {};
  // Row 33 has an empty stored pattern, so its filters are built from the multimedia list as
  // "*.WAV", "*.SND" and so on, each extension only once.
  if (row == 33) {
    QStringList out;
    for (int i = 0; i <= t.LastMultimedia; ++i) {
      const QString p = "*." + t.EXT_MULT_ARR[i];
      if (!out.contains(p)) out << p;
    }
    return out;
  }
  return PatternNameFilters(t.FILEFILTR_ARR[row]);
}

int FilterButtonRow(FilterButton b) {
  switch (b) {
    case FilterButton::Pictures: return 31;
    case FilterButton::Video: return 28;
    case FilterButton::Music: return 29;
    case FilterButton::Sound: return 26;
    case FilterButton::Text: return 34;
    case FilterButton::Zip: return 36;
    case FilterButton::All: return 37;
  }
  // Reached only for a value outside the enum, which falls back to the all-files row.
  return 37;
}

}  // namespace lv::classic
