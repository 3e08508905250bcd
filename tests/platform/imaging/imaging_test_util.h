#pragma once
// Pictures and picture files made by the imaging tests.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Magick {
class Image;
}

namespace lv::imaging::test {

// Smooth colour ramps: survive lossy coders with small errors.
QImage gradient(QSize size, bool withAlpha = false);
// Four flat colours in blocks (palette formats keep it exactly).
QImage fourColours(QSize size);
// Grey ramp and a black/white checkerboard, for the grey and bilevel formats.
QImage greyRamp(QSize size);
QImage blackAndWhite(QSize size);
// Opaque, half and fully transparent pixels in columns.
QImage withTransparency(QSize size);

// Largest difference of one colour channel (compared premultiplied, so the
// colour of a fully transparent pixel does not count); -1 when sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b);
// Mean absolute difference over all colour channels; -1 when sizes differ.
double meanChannelDifference(const QImage& a, const QImage& b);

// Encodes with Qt's writer for `format` ("jpeg", "png" ...).
QByteArray encodeWithQt(const QImage& image, const char* format, int quality = -1);
// Encodes with ImageMagick, independently of the code under test. `setup`
// may change the image (compression, depth, type) before it is written.
QByteArray encodeWithMagick(const QImage& image, const char* coder,
                            const std::function<void(Magick::Image&)>& setup = {});

// A JPEG with an EXIF APP1 segment holding `orientation` (1-8) inserted.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);
// A valid small PNG whose header (with a correct checksum) claims `claimed`.
QByteArray pngClaimingSize(QSize claimed);
// A 16-bit RGB PNG (no alpha channel) whose tRNS chunk makes `key`
// transparent; `rows` are its pixels, top row first.
QByteArray png16WithKeyColour(const std::vector<std::vector<QRgba64>>& rows, QRgba64 key);
// An uncompressed 24-bit TGA header claiming `claimed`, with a few pixel bytes.
QByteArray tgaClaimingSize(QSize claimed);
// A PSD header claiming `claimed`, with no pixel data.
QByteArray psdClaimingSize(QSize claimed);
// A placeable Windows metafile: a `w` x `h` unit frame filled with one colour.
QByteArray solidWmf(int w, int h, QRgb colour);

// File names in a folder, sorted, hidden ones included.
QStringList folderEntries(const QString& folder);

}  // namespace lv::imaging::test
