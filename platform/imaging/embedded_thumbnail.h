#pragma once
// The small preview a camera stores inside its JPEG files (the EXIF block's
// second image), read without decoding the photo itself.

#include <QImage>
#include <QSize>
#include <QString>

namespace lv::imaging {

struct EmbeddedThumbnail {
  QImage image;    // upright (the photo's orientation applied), fitted to the box; null when none is usable
  QSize fullSize;  // the photo's size as shown (orientation applied), when it was read
};

// The embedded preview of the JPEG at `path`, scaled to fit `box` the way the
// photo itself would be, when the file holds one that is at least that large
// and shows the whole photo (same shape, so no added borders). Otherwise a
// null image: the caller decodes the photo instead. Reads only the start of
// the file; any damage there just means "none".
EmbeddedThumbnail readEmbeddedThumbnail(const QString& path, QSize box);

// The EXIF orientation (1-8) applied to a picture as it is stored.
QImage applyOrientation(const QImage& image, int orientation);

}  // namespace lv::imaging
