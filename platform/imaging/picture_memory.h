#pragma once
// Memory for large pictures. Fresh memory costs a page fault per 4 KB when
// first written, which for a 24-megapixel picture takes longer than decoding
// it or running most effects on it; pictures made here come from a small pool
// of recently released ones instead.

#include <QImage>
#include <QSize>

namespace lv::imaging {

// A picture of `size` and a 32-bit `format`, contents undefined. Large ones
// (4 MB and more) reuse the memory of released pictures of about the same
// size; others, and other formats, are ordinary pictures.
QImage newPicture(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

}  // namespace lv::imaging
