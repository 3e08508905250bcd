#pragma once
// Geometry of the working picture: rotation about the centre onto a
// transparent bounding box, mirroring, fitting into a new size, and the
// width/height coupling of the size fields.

#include <QImage>
#include <QSize>
#include <QString>

namespace lv::editor {

// Largest picture a resize may make (pixels).
inline constexpr qint64 kMaxResizePixels = 200'000'000;

// Size of the bounding box of a w x h picture turned by `degrees`, each side
// truncated to a whole number.
QSize rotatedSize(QSize size, double degrees);
// The picture turned clockwise by `degrees` about its centre, drawn centred
// into a fully transparent picture of rotatedSize(); 0 gives a copy.
QImage rotatePicture(const QImage& picture, double degrees);

// Mirrored left to right, or top to bottom.
QImage flipPicture(const QImage& picture, bool topToBottom);

// A width x height picture holding `picture` scaled by one factor so that it
// just fits, centred, with transparent margins. Sizes below 1 or above
// kMaxResizePixels give a null result (the caller keeps the picture).
QImage fitIntoSize(const QImage& picture, int width, int height);

// The value of a text's leading digits (0 when it has none).
int leadingInt(const QString& text);
// The other side for a typed side, keeping the picture's w:h ratio (the
// ratio in single precision, then rounded); -1 when w or h is 0.
int coupledWidth(int typedHeight, int w, int h);
int coupledHeight(int typedWidth, int w, int h);

}  // namespace lv::editor
