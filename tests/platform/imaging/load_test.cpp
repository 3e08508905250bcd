// Reading pictures: content detection, the ImageMagick types, orientation,
// scaled reads, the size guard and broken files.

#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/imaging/picture_io.h"
#include "tests/platform/imaging/imaging_test_util.h"
#include "tests/support/temp_root.h"

namespace lv::imaging {
namespace {

using namespace lv::imaging::test;

// Each test writes its input files through the fixture's `root` and reads them back by the paths
// `root.file` gives.
class LoadTest : public lv::test::RootTest {};

// In each case the bytes belong to a format other than the one the extension names, or there is no
// extension, or it is in upper case. The expected type shows that the content decides the type. A
// zero difference also shows that PNG, BMP and PSD decode the opaque gradient losslessly.
TEST_F(LoadTest, ContentDecidesWhenItIdentifiesTheType) {
  const QImage picture = gradient(QSize(48, 32));
  const QByteArray png = encodeWithQt(picture, "png");
  const QByteArray bmp = encodeWithQt(picture, "bmp");
  const QByteArray psd = encodeWithMagick(picture, "PSD");
  // Each entry holds its bytes by value, so one encoded buffer serves several cases.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* type;
  } cases[] = {
      {"really-png.jpg", png, "PNG"}, {"really-png.tga", png, "PNG"},
      {"really-bmp.gif", bmp, "BMP"}, {"really-psd.tif", psd, "PSD"},
      {"no-extension", png, "PNG"},   {"really-png.PNG", png, "PNG"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(root.write(c.name, c.bytes));
    // readPicture is given only the path, so the type can come only from the file's bytes or its
    // name.
    const LoadResult r = readPicture(root.file(c.name));
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.message.toStdString();
    EXPECT_EQ(r.type, QString(c.type)) << c.name;
    EXPECT_EQ(maxChannelDifference(r.image, picture), 0) << c.name;
  }
}

// A JPEG is saved under a .png name and is still read as JPEG. The coding is lossy, so at quality
// 95 only the mean channel difference is bounded, below 3 of 255.
TEST_F(LoadTest, JpegUnderAnotherNameLoads) {
  const QImage picture = gradient(QSize(48, 32));
  ASSERT_TRUE(root.write("photo.png", encodeWithQt(picture, "jpeg", 95)));
  const LoadResult r = readPicture(root.file("photo.png"));
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(r.type, "JPEG");
  EXPECT_LT(meanChannelDifference(r.image, picture), 3.0);
}

// One ImageMagick case. `coder` writes `picture` after `setup` has changed the Magick::Image, and
// an empty `setup` keeps the coder's defaults.
struct MagickFile {
  const char* name;
  const char* coder;
  std::function<void(Magick::Image&)> setup;
  QImage picture;
  // Any non-zero value switches the check from the largest channel difference to the mean.
  double meanTolerance;  // 0: exact
};

// ImageMagick writes each variant: RLE, palette, 16-bit depth, alpha, DCX and JPEG 2000 lossless
// and lossy. Each file must read back with the coder name as its type, at the original size, with
// matching pixels and with the same presence or absence of alpha.
TEST_F(LoadTest, ReadsFilesImageMagickWrote) {
  const QImage photo = gradient(QSize(40, 30));
  const QImage palette = fourColours(QSize(40, 30));
  const QImage clear = withTransparency(QSize(42, 30));
  const MagickFile files[] = {
      {"plain.tga", "TGA", {}, photo, 0},
      {"rle.tga", "TGA", [](Magick::Image& m) { m.compressType(Magick::RLECompression); }, photo,
       0},
      {"alpha.tga", "TGA", {}, clear, 0},
      {"palette.tga", "TGA", [](Magick::Image& m) { m.type(Magick::PaletteType); }, palette, 0},
      {"plain.psd", "PSD", {}, photo, 0},
      {"rle.psd", "PSD", [](Magick::Image& m) { m.compressType(Magick::RLECompression); }, photo,
       0},
      {"deep.psd", "PSD", [](Magick::Image& m) { m.depth(16); }, photo, 0},
      {"true.pcx", "PCX", {}, photo, 0},
      {"palette.pcx", "PCX", [](Magick::Image& m) { m.type(Magick::PaletteType); }, palette, 0},
      {"pages.dcx", "DCX", {}, photo, 0},
      {"lossless.jp2", "JP2", {}, photo, 0},
      {"lossy.jp2", "JP2", [](Magick::Image& m) { m.quality(40); }, photo, 4.0},
      {"stream.j2k", "J2K", {}, photo, 0},
  };
  for (const MagickFile& f : files) {
    const QByteArray bytes = encodeWithMagick(f.picture, f.coder, f.setup);
    // An empty buffer means ImageMagick wrote nothing for this coder, and the case stops before
    // any file is made.
    ASSERT_FALSE(bytes.isEmpty()) << f.name;
    ASSERT_TRUE(root.write(f.name, bytes));
    const LoadResult r = readPicture(root.file(f.name));
    ASSERT_TRUE(r.ok()) << f.name << ": " << r.message.toStdString();
    EXPECT_EQ(r.type, QString(f.coder)) << f.name;
    // No box or orientation applies here, so the full size must equal the stored picture's size.
    EXPECT_EQ(r.fullSize, f.picture.size()) << f.name;
    if (f.meanTolerance == 0)
      EXPECT_EQ(maxChannelDifference(r.image, f.picture), 0) << f.name;
    else
      EXPECT_LT(meanChannelDifference(r.image, f.picture), f.meanTolerance) << f.name;
    // The check runs both ways: opaque pictures must not gain an alpha channel, and the
    // withTransparency picture must keep one.
    EXPECT_EQ(r.image.hasAlphaChannel(), f.picture.hasAlphaChannel()) << f.name;
  }
}

// The rendered pixel size of the 200 x 100 unit frame is not fixed. Only its shape (wider than
// high) and the colour at its centre are checked. The bounds of 200 and 40 allow for some
// rendering drift around (220, 20, 20).
TEST_F(LoadTest, ReadsAWindowsMetafile) {
  ASSERT_TRUE(root.write("red.wmf", solidWmf(200, 100, qRgb(220, 20, 20))));
  const LoadResult r = readPicture(root.file("red.wmf"));
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(r.type, "WMF");
  ASSERT_FALSE(r.image.isNull());
  EXPECT_GT(r.image.width(), r.image.height());  // the 2:1 frame
  const QRgb centre = r.image.pixel(r.image.width() / 2, r.image.height() / 2);
  EXPECT_GT(qRed(centre), 200);
  EXPECT_LT(qGreen(centre), 40);
  EXPECT_LT(qBlue(centre), 40);
}

// A 60x40 picture, blue with a red top-left corner, stored with an EXIF
// orientation; where the red corner ends up when shown upright.
TEST_F(LoadTest, ExifOrientationShowsPhotosUpright) {
  QImage stored(60, 40, QImage::Format_RGB32);
  stored.fill(qRgb(0, 0, 255));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) stored.setPixel(x, y, qRgb(255, 0, 0));
  // Quality 95 keeps the red block well inside the red > 200 and blue < 60 bounds after JPEG loss.
  const QByteArray jpeg = encodeWithQt(stored, "jpeg", 95);

  // The expected spots follow from the 16x16 red block at (0,0) in a 60x40 frame. Orientation 3
  // turns it half round into the bottom right, around (55,35). Orientation 6 turns the frame
  // clockwise to 40x60, with red at the top right (35,4). Orientation 8 turns it anticlockwise,
  // with red at the bottom left (4,55).
  const struct {
    int orientation;
    QSize shown;
    QPoint red;  // a point inside the red corner as shown
  } cases[] = {
      {1, {60, 40}, {4, 4}},
      {3, {60, 40}, {55, 35}},
      {6, {40, 60}, {35, 4}},
      {8, {40, 60}, {4, 55}},
  };
  for (const auto& c : cases) {
    const QString name = QString("turned-%1.jpg").arg(c.orientation);
    // The same JPEG gets each tag, so only the orientation differs between cases.
    ASSERT_TRUE(root.write(name, withExifOrientation(jpeg, c.orientation)));
    const LoadResult r = readPicture(root.file(name));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.image.size(), c.shown) << c.orientation;
    EXPECT_GT(qRed(r.image.pixel(c.red)), 200) << c.orientation;
    EXPECT_LT(qBlue(r.image.pixel(c.red)), 60) << c.orientation;

    // With autoTransform off, the stored frame comes back as it is: 60x40 with red at (4,4),
    // whatever the tag says.
    LoadOptions raw;
    raw.autoTransform = false;
    const LoadResult unturned = readPicture(root.file(name), raw);
    ASSERT_TRUE(unturned.ok());
    EXPECT_EQ(unturned.image.size(), QSize(60, 40)) << c.orientation;
    EXPECT_GT(qRed(unturned.image.pixel(4, 4)), 200) << c.orientation;
  }
}

TEST_F(LoadTest, ScaledReadOfATurnedPhotoFitsTheBox) {
  ASSERT_TRUE(root.write("turned.jpg",
                         withExifOrientation(encodeWithQt(gradient(QSize(600, 400)), "jpeg"), 6)));
  // Shown upright the photo is 400x600: in a 90x60 box it becomes 40x60.
  const QImage thumb = loadScaled(root.file("turned.jpg"), QSize(90, 60));
  // Fitting the stored 600x400 frame before turning it would give 90x60, so this size shows that
  // the picture is turned first and fitted after.
  EXPECT_EQ(thumb.size(), QSize(40, 60));
}

// Each picture is fitted into its box with its aspect ratio kept and is never enlarged. 400x300 in
// 100x100 scales by 0.25 to 100x75. 100x400 in 80x80 scales by 0.2 to 20x80. 40x30 already fits
// and stays 40x30.
TEST_F(LoadTest, ScaledReadsFitTheBoxAndNeverEnlarge) {
  const struct {
    const char* name;
    QSize size;
    QSize box;
    QSize expected;
  } cases[] = {
      {"wide.jpg", {400, 300}, {100, 100}, {100, 75}},
      {"wide.png", {400, 300}, {100, 100}, {100, 75}},
      {"small.jpg", {40, 30}, {100, 100}, {40, 30}},
      {"wide.psd", {400, 300}, {100, 100}, {100, 75}},
      {"tall.tga", {100, 400}, {80, 80}, {20, 80}},
      {"small.tga", {30, 20}, {80, 80}, {30, 20}},
      {"wide.gif", {300, 100}, {60, 60}, {60, 20}},
  };
  for (const auto& c : cases) {
    const QImage picture = gradient(c.size);
    // The names are lower case, yet the extension is compared with "JPG" and "PNG", so
    // fileExtension gives it in upper case. For PSD, TGA and GIF that same text is passed to
    // ImageMagick as the coder name.
    const QString ext = fileExtension(c.name);
    const QByteArray bytes = ext == "JPG"   ? encodeWithQt(picture, "jpeg", 95)
                             : ext == "PNG" ? encodeWithQt(picture, "png")
                                            : encodeWithMagick(picture, ext.toLatin1().constData());
    ASSERT_TRUE(root.write(c.name, bytes));
    QString error;
    const QImage thumb = loadScaled(root.file(c.name), c.box, &error);
    ASSERT_FALSE(thumb.isNull()) << c.name << ": " << error.toStdString();
    EXPECT_EQ(thumb.size(), c.expected) << c.name;
    // A successful scaled read leaves the error text empty.
    EXPECT_TRUE(error.isEmpty());
    // The reference is Qt's smooth scaling of the original. The reader may filter differently, so
    // only the mean difference is bounded. The bound is looser for GIF, whose palette of at most
    // 256 colours already bands the gradient.
    const QImage reference =
        picture.scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanChannelDifference(thumb, reference), ext == "GIF" ? 12.0 : 6.0) << c.name;
  }
}

TEST_F(LoadTest, LoadsA48MegapixelPhoto) {
  // Above Qt's default allocation limit of 128 MB for a 32-bit picture.
  QImage photo(8000, 6000, QImage::Format_RGB32);
  // 8000 x 6000 x 4 bytes is 192,000,000 bytes. A flat colour keeps the JPEG small, so the large
  // allocation happens only when the picture is decoded.
  photo.fill(qRgb(90, 140, 200));
  ASSERT_TRUE(root.write("big.jpg", encodeWithQt(photo, "jpeg", 80)));
  QString error;
  const QImage loaded = loadPicture(root.file("big.jpg"), &error);
  ASSERT_FALSE(loaded.isNull()) << error.toStdString();
  EXPECT_EQ(loaded.size(), QSize(8000, 6000));
}

// With a limit one pixel under 100 x 80 = 8000, every decoder must refuse the file as TooLarge. It
// gives no image, but it still reports the size from the header and names the file. With a limit
// of exactly 8000 the file loads, so the limit is inclusive.
TEST_F(LoadTest, PixelLimitRefusesByTheHeaderForEveryDecoder) {
  const QImage picture = gradient(QSize(100, 80));
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"a.png", encodeWithQt(picture, "png")},     {"a.jpg", encodeWithQt(picture, "jpeg")},
      {"a.psd", encodeWithMagick(picture, "PSD")}, {"a.tga", encodeWithMagick(picture, "TGA")},
      {"a.jp2", encodeWithMagick(picture, "JP2")},
  };
  for (const auto& f : files) {
    ASSERT_TRUE(root.write(f.name, f.bytes));
    LoadOptions options;
    options.maxPixels = 100 * 80 - 1;
    LoadResult r = readPicture(root.file(f.name), options);
    EXPECT_EQ(r.error, LoadError::TooLarge) << f.name;
    EXPECT_TRUE(r.image.isNull()) << f.name;
    // The refusal still fills fullSize, although no image was made.
    EXPECT_EQ(r.fullSize, QSize(100, 80)) << f.name;
    EXPECT_TRUE(r.message.contains(f.name)) << r.message.toStdString();
    options.maxPixels = 100 * 80;
    r = readPicture(root.file(f.name), options);
    EXPECT_TRUE(r.ok()) << f.name << ": " << r.message.toStdString();
  }
}

// One broken case. `make` creates whatever sits at the path (some bytes, a folder, a FIFO or
// nothing), and `expected` is the error kind readPicture must report.
struct BadFile {
  const char* name;
  std::function<void(const QString& path)> make;
  LoadError expected;
};

// Each case checks the error kind, a null image and a message that holds the full path.
// loadPicture and loadScaled must then return null and produce exactly the same message.
TEST_F(LoadTest, BrokenFilesGiveAnErrorNamingTheFile) {
  const QImage picture = gradient(QSize(64, 48));
  const QByteArray jpeg = encodeWithQt(picture, "jpeg", 90);
  const QByteArray png = encodeWithQt(picture, "png");
  const QByteArray psd = encodeWithMagick(picture, "PSD");
  const QByteArray jp2 = encodeWithMagick(picture, "JP2");
  const QByteArray garbage = QByteArray("This is not a picture, only some text.\n").repeated(20);
  // bytes(b) returns a maker that writes `b` under the path's file name through `root`. It
  // captures `b` by value, because the makers are called after this lambda has returned.
  auto bytes = [this](QByteArray b) {
    return
        [this, b](const QString& path) { ASSERT_TRUE(root.write(QFileInfo(path).fileName(), b)); };
  };
  // Zero bytes give Empty, while cut or non-picture content gives Damaged. The bombs claim 30000 x
  // 30000 = 900 million pixels and must be refused with the default options. The same text that is
  // Damaged under .jpg is UnknownType under .txt and .jxr, so the extension decides whether any
  // reader is tried. Opening a FIFO for reading with no writer blocks, so the pipe case would hang
  // if it were opened as a file.
  const BadFile cases[] = {
      {"empty.jpg", bytes({}), LoadError::Empty},
      {"cut-in-header.jpg", bytes(jpeg.left(40)), LoadError::Damaged},
      {"cut.png", bytes(png.left(png.size() / 2)), LoadError::Damaged},
      {"cut.psd", bytes(psd.left(psd.size() / 2)), LoadError::Damaged},
      {"cut.jp2", bytes(jp2.left(jp2.size() / 2)), LoadError::Damaged},
      {"garbage.jpg", bytes(garbage), LoadError::Damaged},
      {"garbage.png", bytes(garbage), LoadError::Damaged},
      {"garbage.gif", bytes(garbage), LoadError::Damaged},
      {"garbage.psd", bytes(garbage), LoadError::Damaged},
      {"garbage.tga", bytes(garbage), LoadError::Damaged},
      {"garbage.wmf", bytes(garbage), LoadError::Damaged},
      {"bomb.png", bytes(pngClaimingSize(QSize(30000, 30000))), LoadError::TooLarge},
      {"bomb.tga", bytes(tgaClaimingSize(QSize(30000, 30000))), LoadError::TooLarge},
      {"bomb.psd", bytes(psdClaimingSize(QSize(30000, 30000))), LoadError::TooLarge},
      {"notes.txt", bytes(garbage), LoadError::UnknownType},
      {"photo.jxr", bytes(garbage), LoadError::UnknownType},
      {"missing.jpg", [](const QString&) {}, LoadError::NotFound},
      {"folder.jpg", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, LoadError::NotAFile},
      {"pipe.jpg",
       [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       LoadError::NotAFile},
  };
  for (const BadFile& c : cases) {
    const QString path = root.file(c.name);
    c.make(path);
    // One `error` string serves both short forms; each call must set it to the full message.
    QString error;
    const LoadResult r = readPicture(path);
    EXPECT_EQ(r.error, c.expected) << c.name << ": " << r.message.toStdString();
    EXPECT_TRUE(r.image.isNull()) << c.name;
    EXPECT_TRUE(r.message.contains(path)) << c.name << ": " << r.message.toStdString();
    // The short forms report the same.
    EXPECT_TRUE(loadPicture(path, &error).isNull()) << c.name;
    EXPECT_EQ(error, r.message) << c.name;
    EXPECT_TRUE(loadScaled(path, QSize(64, 64), &error).isNull()) << c.name;
    EXPECT_EQ(error, r.message) << c.name;
  }
}

// Qt's readers give "Unknown error" when they have no reason. Such text must not appear in the
// message, and the message must still end with a full stop.
TEST_F(LoadTest, AMessageCarriesNoEmptyReason) {
  // A reader that knows no better reason says nothing in brackets.
  ASSERT_TRUE(root.write("broken.jpg", "not a jpeg at all"));
  const LoadResult r = readPicture(root.file("broken.jpg"));
  EXPECT_EQ(r.error, LoadError::Damaged);
  EXPECT_FALSE(r.message.contains("Unknown error")) << r.message.toStdString();
  EXPECT_TRUE(r.message.endsWith('.'));
}

// For a 16-bit RGB PNG, the tRNS key matches all 16 bits of each sample. `near` differs from the
// key only in the low byte of red (0x12ff against 0x1234), so it must stay opaque. Reducing the
// picture to 8 bits before the key is applied would make `near` transparent too.
TEST_F(LoadTest, SixteenBitRgbPngKeepsItsTransparentColour) {
  const QRgba64 key = QRgba64::fromRgba64(0x1234, 0x5678, 0x9abc, 0xffff);
  // Differs from the key in the low byte of red only: it stays opaque.
  const QRgba64 near = QRgba64::fromRgba64(0x12ff, 0x5678, 0x9abc, 0xffff);
  const QRgba64 other = QRgba64::fromRgba64(0xffff, 0x0000, 0x8000, 0xffff);
  // The frame is 16x12. In the left 8 columns, key (where x + y is odd) and near alternate in a
  // checkerboard. The right 8 columns hold `other`.
  std::vector<std::vector<QRgba64>> rows(12, std::vector<QRgba64>(16, other));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x) rows[y][x] = (x + y) % 2 ? key : near;
  ASSERT_TRUE(root.write("key16.png", png16WithKeyColour(rows, key)));
  // An invalid QSize means no box, so the picture is read at full size. The 8x6 box halves each
  // side.
  for (QSize box : {QSize(), QSize(8, 6)}) {
    LoadOptions o;
    o.box = box;
    const LoadResult r = readPicture(root.file("key16.png"), o);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // After conversion to RGBA64, each scan line is read directly as QRgba64 values, keeping 16
    // bits per channel.
    const QImage img = r.image.convertToFormat(QImage::Format_RGBA64);
    if (!box.isValid()) {
      ASSERT_EQ(img.size(), QSize(16, 12));
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgba64 p = reinterpret_cast<const QRgba64*>(img.constScanLine(y))[x];
          const bool transparent = x < 8 && (x + y) % 2;
          EXPECT_EQ(p.alpha(), transparent ? 0 : 0xffff) << x << "," << y;
          if (!transparent) {
            // Red is compared in 8-bit steps (the value divided by 257) with a tolerance of 1, so
            // the decoder may reduce the depth, but only after the key has been matched.
            EXPECT_NEAR(p.red() / 257.0, (x < 8 ? 0x12ff : 0xffff) / 257.0, 1.0) << x << "," << y;
          }
        }
    } else {
      // Scaled: the key half is half transparent, the other half opaque.
      ASSERT_EQ(img.size(), QSize(8, 6));
      // Each pixel of the 8x6 result covers a 2x2 block. On the left, two of those four pixels are
      // key, so alpha falls to about half, below 200. On the right, all four are opaque, giving
      // 255.
      EXPECT_LT(img.pixelColor(1, 3).alpha(), 200);
      EXPECT_EQ(img.pixelColor(6, 3).alpha(), 255);
    }
  }
}

// Even when the file is refused, the size from the header is reported both in fullSize and as
// "30000 x 30000" in the message.
TEST_F(LoadTest, RefusedBombStillReportsItsClaimedSize) {
  ASSERT_TRUE(root.write("bomb.png", pngClaimingSize(QSize(30000, 30000))));
  const LoadResult r = readPicture(root.file("bomb.png"));
  EXPECT_EQ(r.error, LoadError::TooLarge);
  EXPECT_EQ(r.fullSize, QSize(30000, 30000));
  EXPECT_TRUE(r.message.contains("30000 x 30000")) << r.message.toStdString();
}

// Four threads each load the four files three times into a 60x60 box. 120x90 fits as 60x45, so any
// other size, a null image included, counts as a failure. The atomic counter is checked once, on
// the main thread, after every join.
TEST_F(LoadTest, ReadsFromSeveralThreadsAtOnce) {
  const QImage picture = gradient(QSize(120, 90));
  ASSERT_TRUE(root.write("a.jpg", encodeWithQt(picture, "jpeg")));
  ASSERT_TRUE(root.write("a.png", encodeWithQt(picture, "png")));
  ASSERT_TRUE(root.write("a.psd", encodeWithMagick(picture, "PSD")));
  ASSERT_TRUE(root.write("a.tga", encodeWithMagick(picture, "TGA")));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 3; ++round)
        for (const char* name : {"a.jpg", "a.png", "a.psd", "a.tga"}) {
          const QImage img = loadScaled(root.file(name), QSize(60, 60));
          if (img.size() != QSize(60, 45)) ++failures;
        }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace lv::imaging
