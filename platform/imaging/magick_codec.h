#pragma once
// ImageMagick (Magick++) as the codec for the types Qt cannot handle. Every
// call names its coder explicitly; a coder is never derived from a file name
// or guessed from the data. Internal to lv_imaging; keeps Magick++'s headers
// out of every other file.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <memory>

namespace lv::imaging::detail {

// Initialises ImageMagick once (thread-safe) and limits it to one thread per
// operation, because callers run their own thread pools.
void ensureMagick();

bool magickCanRead(const char* coder);
bool magickCanWrite(const char* coder);

// File contents handed to ImageMagick without a copy.
struct MallocBuffer {
  struct Free {
    void operator()(void* p) const;
  };
  std::unique_ptr<void, Free> data;
  std::size_t size = 0;
};

struct MagickDecoded {
  enum class Status { Ok, TooLarge, Failed };
  Status status = Status::Failed;
  QImage image;
  QSize size;      // the picture's full size as stored
  QString reason;  // why it failed
};

// Reads the first picture of `bytes` with `coder`. The header is read first
// and pictures above `maxPixels` are refused before any pixel is decoded.
// A valid `box` scales the result down to fit it (never up). With
// `autoOrient` an orientation tag is applied.
MagickDecoded magickDecode(MallocBuffer bytes, const char* coder, qint64 maxPixels, QSize box,
                           bool autoOrient);

// Encodes `image` (Format_ARGB32 or Format_RGB32) with `coder`.
bool magickEncode(const QImage& image, const char* coder, QByteArray* out, QString* reason);

}  // namespace lv::imaging::detail
