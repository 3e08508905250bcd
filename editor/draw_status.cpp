/*
 * Maps pointer positions to picture pixels and formats numbers for the drawing tools' status line.
 * pointerStatus builds on wholeNumberText; scientificText stands on its own.
 */
#include "editor/draw_status.h"

#include <cmath>
#include <cstdio>

namespace lv::editor {

QPointF pixelOf(QPointF at) {
  // The slack lifts a position such as 2.9999999 to 3.0000009, so floor gives pixel 3 rather than
  // 2.
  constexpr double kSlack = 1e-6;
  return {std::floor(at.x() + kSlack), std::floor(at.y() + kSlack)};
}

QString wholeNumberText(double v) {
  if (!std::isfinite(v)) return QString();
  const double r = std::round(v);
  if (r == 0) return QString();
  return QString::number(r, 'f', 0);
}

QString pointerStatus(QPointF at) { return wholeNumberText(at.x()) + " x " + wholeNumberText(at.y()); }

QString scientificText(double v) {
  if (!std::isfinite(v)) return QString::number(v);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.14E", std::abs(v));  // d.ddddddddddddddE+xx
  QString text = QString::fromLatin1(digits);
  const qsizetype e = text.indexOf(u'E');
  const int exponent = text.mid(e + 1).toInt();
  // The exponent is read back as an int and padded to four digits: -0.00123 prints as
  // "1.23000000000000E-03", so exponent -3 becomes "-1.23000000000000E-0003".
  return QString(v < 0 ? u'-' : u' ') + text.left(e) + u'E' + (exponent < 0 ? u'-' : u'+') +
         QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
}

}  // namespace lv::editor
