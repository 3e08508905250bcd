/*
 * Print functions GoogleTest uses to show Qt strings, lists, sizes, rectangles and points in
 * failure messages, in place of raw bytes. The operator<< overloads for QRectF and QPointF must
 * come before the PrintTo functions that reuse them.
 */
#pragma once
// Readable GoogleTest output for Qt values.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Each item is quoted: {"a", "b"} joins to a", "b, gains outer quotes, and prints as ["a", "b"].
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "[" << l.join("\", \"").prepend('"').append('"').toStdString() << "]";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
// The same text as PrintTo for QRect, for code that streams a QRect directly.
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline std::ostream& operator<<(std::ostream& os, const QRectF& r) {
  return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline std::ostream& operator<<(std::ostream& os, const QPointF& p) { return os << "(" << p.x() << "," << p.y() << ")"; }
// Reuses the stream operator above, so the two forms always agree.
inline void PrintTo(const QRectF& r, std::ostream* os) { *os << r; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << p; }
