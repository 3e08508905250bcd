#pragma once
// The picture types this program knows, by file-name extension and by the
// first bytes of a file, and which codec (Qt's or ImageMagick's) handles each
// direction. Internal to lv_imaging; callers use picture_io.h.

#include <QByteArray>
#include <QString>
#include <span>

namespace lv::imaging::detail {

enum class Codec { None, Qt, Magick };

struct PictureType {
  const char* name;         // our name for the type, e.g. "JPEG"
  const char* qtFormat;     // Qt's format name, or nullptr
  const char* magickCoder;  // ImageMagick coder, always explicit, or nullptr
  bool qtReads;             // Qt's reader is used when its plugin is present
  bool qtWrites;            // Qt's writer is used when its plugin is present
  bool magickReads;         // otherwise ImageMagick reads it
  bool magickWrites;        // otherwise ImageMagick writes it
  bool keepsAlpha;          // the written file can hold transparency
  bool carriesOrientation;  // may hold an EXIF/TIFF orientation tag
};

// The type for an upper-case extension without the dot, or nullptr.
const PictureType* typeForExtension(const QString& upperExt);

// The type a file's first bytes belong to, preferring the extension's own
// type when its signature matches; for types without a signature (TGA) the
// extension decides. nullptr when nothing fits.
const PictureType* detectType(const QString& upperExt, std::span<const unsigned char> head);

// Which codec reads / writes a type here (plugins and coders checked once).
Codec readCodec(const PictureType& type);
Codec writeCodec(const PictureType& type);

// Every extension of the table, upper case, in table order.
std::span<const char* const> knownExtensions();

}  // namespace lv::imaging::detail
