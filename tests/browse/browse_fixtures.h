#pragma once
// Picture files made by the browse tests.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace lv::browse::test {

// A flat picture of one colour with a darker band, so scaling keeps the colour.
QImage picture(QSize size, QColor colour);
// Encoded by Qt's writer ("jpeg", "png" ...).
QByteArray encoded(const QImage& image, const char* format, int quality = -1);
// A small, valid PNG whose header claims `claimed` (correct checksums).
QByteArray pngClaimingSize(QSize claimed);
// A camera-style JPEG of `photo` whose EXIF block holds `orientation` (1-8)
// and `preview` as its embedded thumbnail. `exifBytes` > 0 cuts the EXIF
// block's content to that many bytes (its length stays right, so only what
// it points to goes missing).
QByteArray jpegWithPreview(const QImage& photo, const QImage& preview, int orientation, int exifBytes = 0);
// Sets the file's modification time `seconds` later than it is.
bool shiftModified(const QString& path, int seconds);

}  // namespace lv::browse::test
