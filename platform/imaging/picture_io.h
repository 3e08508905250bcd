#pragma once
// Reading and writing picture files for both programs.
//
// Reading goes by content and extension: the first bytes decide where they
// identify a type (a PNG named .jpg still loads), the extension where they do
// not (TGA). Qt's readers are used first; ImageMagick reads what Qt cannot
// (PSD, JP2/J2K, TGA, PCX, WMF ...), always with an explicit coder from our own
// table. Pictures whose header states more than a pixel limit are refused
// before any pixel is decoded. Photos come out upright (EXIF orientation).
//
// Writing goes by extension. Every save writes a temporary file in the
// target's folder and renames it over the target, so a failed save leaves the
// original as it was. Formats without transparency (JPEG, BMP, PPM) get the
// picture composited over white.
//
// Every function may be called from any thread.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace lv::imaging {

// Larger pictures are refused when read (by their header's size).
inline constexpr qint64 kMaxPixels = 200'000'000;

// Qt's decoders get an allocation limit that lets every picture up to
// kMaxPixels through, even at 8 bytes a pixel (16-bit colour).
inline constexpr int kQtAllocationLimitMB = int(kMaxPixels * 8 / (1024 * 1024)) + 1;

enum class LoadError {
  None,
  NotFound,     // no such file
  NotAFile,     // a folder, device, pipe ...
  CannotOpen,   // no permission and the like
  Empty,        // zero bytes
  UnknownType,  // not a picture type this program can read
  TooLarge,     // refused by its header size, before decoding
  Damaged,      // the decoder failed: truncated, garbage, not what it claims to be
};

struct LoadOptions {
  // When valid, the picture is decoded straight to a size that fits this box
  // (aspect kept, never enlarged); JPEG files are then decoded at reduced size.
  QSize box;
  // Pictures with more pixels are refused; values above kMaxPixels are lowered to it.
  qint64 maxPixels = kMaxPixels;
  // Apply the orientation stored in the file (EXIF).
  bool autoTransform = true;
};

struct LoadResult {
  QImage image;  // null on failure
  LoadError error = LoadError::None;
  QString message;  // empty on success; otherwise names the file
  QString type;     // the type read, e.g. "JPEG", "PSD" (empty if unknown)
  QSize fullSize;   // the picture's size as stored (before orientation
                    // and scaling), when its header could be read
  bool ok() const { return error == LoadError::None; }
};

// Full control and the error kind.
LoadResult readPicture(const QString& path, const LoadOptions& options = {});

// The picture at `path`, or a null QImage with `*error` set.
QImage loadPicture(const QString& path, QString* error = nullptr, const LoadOptions& options = {});

// A picture decoded to fit `box` (for thumbnails and icons), with the same
// size guard as loadPicture.
QImage loadScaled(const QString& path, QSize box, QString* error = nullptr);

enum class SaveError {
  None,
  UnknownType,   // the extension names no type this program can write; nothing was touched
  NoPicture,     // a null image
  EncodeFailed,  // the encoder refused the picture; nothing was touched
  WriteFailed,   // the file could not be written; the target is as it was
};

struct SaveResult {
  SaveError error = SaveError::None;
  QString message;  // empty on success
  bool ok() const { return error == SaveError::None; }
};

// Writes `image` to `path` in the format its extension names (compared
// without regard to case). `jpegQuality` (0-100) applies to JPEG files; a
// negative value leaves the encoder's default.
SaveResult writePicture(const QImage& image, const QString& path, int jpegQuality);
bool savePicture(const QImage& image, const QString& path, int jpegQuality,
                 QString* error = nullptr);

// The message for an extension that no picture type can be written as.
QString unknownExtensionMessage(const QString& ext);

// The upper-case extension of a path's file name, without the dot; empty
// when the name has no ".".
QString fileExtension(const QString& path);

// Per extension (any case, with or without the leading dot).
bool canRead(const QString& ext);
bool canWrite(const QString& ext);

// The extensions this program reads / writes here, upper case, in a fixed order.
QStringList readableExtensions();
QStringList writableExtensions();

// Sets up the codecs (Qt's allocation limit, ImageMagick). Every function
// above calls it; a program may call it early to pay the cost at start.
void initialize();

}  // namespace lv::imaging
