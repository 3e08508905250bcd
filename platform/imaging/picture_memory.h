#pragma once
// Memory for large pictures. Fresh memory costs a page fault per 4 KB when
// first written, which for a 24-megapixel picture takes longer than decoding
// it or running most effects on it; pictures made here come from a small pool
// of recently released ones instead. Once no picture was made or released for
// a few seconds, the pool gives its memory back to the system, so a closed
// picture does not keep the program large.

#include <QImage>
#include <QSize>
#include <chrono>
#include <cstddef>

namespace lv::imaging {

// A picture of `size` and a 32-bit `format`, contents undefined. Large ones
// (4 MB and more) reuse the memory of released pictures of about the same
// size; others, and other formats, are ordinary pictures.
QImage newPicture(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// Bytes of released pictures the pool holds for reuse.
std::size_t heldPictureMemory();
// Gives the held memory back to the system now (and what the C library
// keeps of other freed memory).
void releaseHeldPictureMemory();
// How long the pool waits, with nothing made or released, before it gives
// its memory back by itself (4 s unless set).
void setPictureMemoryIdleTime(std::chrono::milliseconds idle);

}  // namespace lv::imaging
