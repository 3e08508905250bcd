// Which extensions can be read and written, and how extensions are taken
// from file names.

#include <Magick++.h>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/imaging/picture_io.h"
#include "tests/support/qt_printers.h"

namespace lv::imaging {
namespace {

struct Capability {
  const char* ext;
  bool read;
  bool write;
};

// The eighteen picture extensions of the thumbnail view, and the extra types
// the picture program's save dialog offers.
const Capability kCapabilities[] = {
    {"JPG", true, true},   {"JPE", true, true},   {"JPEG", true, true},  {"JP2", true, true},
    {"J2K", true, true},   {"TIFF", true, true},  {"TIF", true, true},   {"BMP", true, true},
    {"ICO", true, true},   {"TGA", true, true},   {"PSD", true, true},   {"PNG", true, true},
    {"GIF", true, true},   {"WMF", true, false},  {"HDP", false, false}, {"JXR", false, false},
    {"WDP", false, false}, {"ICNS", true, true},  {"PCX", true, true},   {"DCX", true, true},
    {"WEBP", true, true},  {"PPM", true, true},   {"PGM", true, true},   {"PBM", true, true},
    {"TXT", false, false}, {"PDF", false, false}, {"PS", false, false},  {"SVG", false, false},
    {"MSL", false, false}, {"", false, false},
};

TEST(PictureTypes, ReadAndWriteCapabilityPerExtension) {
  for (const Capability& c : kCapabilities) {
    const QString ext = QString::fromLatin1(c.ext);
    EXPECT_EQ(canRead(ext), c.read) << c.ext;
    EXPECT_EQ(canWrite(ext), c.write) << c.ext;
    // Any case, with or without the dot.
    EXPECT_EQ(canRead(ext.toLower()), c.read) << c.ext;
    EXPECT_EQ(canWrite("." + ext.toLower()), c.write) << c.ext;
  }
}

TEST(PictureTypes, ExtensionListsMatchTheCapabilities) {
  QStringList readable, writable;
  for (const Capability& c : kCapabilities) {
    if (c.read) readable << QString::fromLatin1(c.ext);
    if (c.write) writable << QString::fromLatin1(c.ext);
  }
  QStringList gotReadable = readableExtensions(), gotWritable = writableExtensions();
  readable.sort();
  writable.sort();
  gotReadable.sort();
  gotWritable.sort();
  EXPECT_EQ(gotReadable, readable);
  EXPECT_EQ(gotWritable, writable);
}

TEST(PictureTypes, ExtensionIsTheUpperCaseTextAfterTheLastDotOfTheFileName) {
  const struct {
    const char* path;
    const char* ext;
  } cases[] = {
      {"photo.JpG", "JPG"},
      {"photo.jpg", "JPG"},
      {"/a/b/archive.tar.jpg", "JPG"},
      {"photo", ""},
      {"/folder.d/photo", ""},
      {"photo.", ""},
      {"/x/.hidden.png", "PNG"},
      {"C.Tiff", "TIFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileExtension(c.path), QString(c.ext)) << c.path;
}

TEST(PictureTypes, UnknownExtensionMessageNamesTheExtension) {
  EXPECT_EQ(unknownExtensionMessage("WMF"), "Unknown picture file extension (.wmf)");
  EXPECT_EQ(unknownExtensionMessage(".Jxr"), "Unknown picture file extension (.jxr)");
}

void noteSignal(int) {}

TEST(PictureTypes, InitialisingTheCodecsKeepsTheProgramsSignalHandlers) {
  // The program catches termination signals from the first line of main.
  struct sigaction mine {};
  mine.sa_handler = noteSignal;
  struct sigaction savedTerm {
  }, savedInt{};
  ASSERT_EQ(::sigaction(SIGTERM, &mine, &savedTerm), 0);
  ASSERT_EQ(::sigaction(SIGINT, &mine, &savedInt), 0);
  initialize();
  canRead("PSD");
  struct sigaction term {
  }, interrupt{};
  ::sigaction(SIGTERM, &savedTerm, &term);
  ::sigaction(SIGINT, &savedInt, &interrupt);
  EXPECT_EQ(term.sa_handler, &noteSignal);
  EXPECT_EQ(interrupt.sa_handler, &noteSignal);
  // Callers decode on their own thread pool: one ImageMagick thread per call.
  EXPECT_EQ(Magick::ResourceLimits::thread(), 1u);
}

}  // namespace
}  // namespace lv::imaging
