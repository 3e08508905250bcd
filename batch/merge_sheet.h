#pragma once
// "Merge 12": up to twelve pictures laid out on one 860 x 800 alice-blue
// sheet, five to a row at most.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace lv::batch {

inline constexpr int kSheetWidth = 860, kSheetHeight = 800, kSheetMaxPictures = 12;
inline constexpr QRgb kSheetColour = 0xFFF0F8FF;  // alice blue

// How large a picture is drawn: a quarter when wider than 300, as it is from
// 150 to 300, four times when narrower (halves round to even).
QSize mergeDrawnSize(QSize picture);

// Where each picture is drawn, in order. A row is as high as its tallest
// picture; a picture that does not fit still ends its row (cut at the edge).
std::vector<QRect> mergeLayout(const std::vector<QSize>& pictures);

// The sheet of the first twelve `paths`. Pictures that cannot be read are
// left out, each named in `problems`.
QImage MergeBatchPictures(const QStringList& paths, QStringList* problems);

// Where the sheet goes for the target field `edit4`.
struct MergeTarget {
  QString path;     // the file to write; empty: nothing is saved
  QString edit4;    // what the field shows afterwards
  QString problem;  // why nothing is saved (an extension outside the list)
};
MergeTarget mergeSaveTarget(const QString& edit4);

}  // namespace lv::batch
