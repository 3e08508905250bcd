#pragma once
// Picture files for the batch tests.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <ostream>

// Messages of the batch tests name files and modes.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace lv::test {

// A picture of one colour written to `path` (format by extension).
inline bool writeSolid(const QString& path, QSize size, QColor colour) {
  QDir().mkpath(QFileInfo(path).path());
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  return img.save(path, nullptr, 95);
}

// A picture with a gradient and an edge, so adjustments change it.
inline QImage patternImage(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      img.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), x < size.width() / 2 ? 40 : 220));
  return img;
}

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace lv::test
