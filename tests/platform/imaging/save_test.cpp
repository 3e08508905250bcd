// Saving pictures: every writable type read back, transparency, JPEG
// quality, unwritable types and failed saves.

#include <gtest/gtest.h>

#include <QPainter>
#include <optional>
#include <set>

#include "platform/imaging/picture_io.h"
#include "tests/platform/imaging/imaging_test_util.h"
#include "tests/platform/imaging/write_failure.h"
#include "tests/support/temp_root.h"

namespace lv::imaging {
namespace {

using namespace lv::imaging::test;

// Each test writes and reads its files through the fixture's `root`.
class SaveTest : public lv::test::RootTest {};

enum class Compare { Exact, Close };

// `type` may differ from `ext`. JPG, JPE and JPEG are all read back as "JPEG", and TIF as "TIFF".
struct RoundTrip {
  const char* ext;
  const char* type;  // what the written file is read as
  QImage picture;
  Compare compare;
  double meanTolerance = 0;
};

// Each type gets a picture it can hold exactly. GIF gets four flat colours, ICNS a square, PGM a
// grey ramp and PBM black and white, so their Exact checks can hold.
std::vector<RoundTrip> roundTrips() {
  const QImage photo = gradient(QSize(64, 48));
  const QImage square = gradient(QSize(64, 64));
  return {
      {"JPG", "JPEG", photo, Compare::Close, 2.5},
      {"JPE", "JPEG", photo, Compare::Close, 2.5},
      {"JPEG", "JPEG", photo, Compare::Close, 2.5},
      {"JP2", "JP2", photo, Compare::Close, 1.0},
      {"J2K", "J2K", photo, Compare::Close, 1.0},
      {"TIFF", "TIFF", photo, Compare::Exact},
      {"TIF", "TIFF", photo, Compare::Exact},
      {"BMP", "BMP", photo, Compare::Exact},
      {"ICO", "ICO", photo, Compare::Exact},
      {"TGA", "TGA", photo, Compare::Exact},
      {"PSD", "PSD", photo, Compare::Exact},
      {"PNG", "PNG", photo, Compare::Exact},
      {"GIF", "GIF", fourColours(QSize(64, 48)), Compare::Exact},
      {"ICNS", "ICNS", square, Compare::Exact},
      {"PCX", "PCX", photo, Compare::Exact},
      {"DCX", "DCX", photo, Compare::Exact},
      {"WEBP", "WEBP", photo, Compare::Close, 4.0},
      {"PPM", "PPM", photo, Compare::Exact},
      {"PGM", "PGM", greyRamp(QSize(64, 48)), Compare::Exact},
      {"PBM", "PBM", blackAndWhite(QSize(64, 48)), Compare::Exact},
  };
}

// Every row is saved at quality 95, read back, checked for its type and compared with the
// original. Each extension in writableExtensions() must then appear among the rows.
TEST_F(SaveTest, EveryWritableTypeReadsBackTheSamePicture) {
  std::set<QString> covered;
  for (const RoundTrip& c : roundTrips()) {
    covered.insert(c.ext);
    const QString path = root.file(QString("round.%1").arg(QString(c.ext).toLower()));
    QString error;
    ASSERT_TRUE(savePicture(c.picture, path, 95, &error)) << c.ext << ": " << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const LoadResult r = readPicture(path);
    ASSERT_TRUE(r.ok()) << c.ext << ": " << r.message.toStdString();
    EXPECT_EQ(r.type, QString(c.type)) << c.ext;
    if (c.compare == Compare::Exact)
      EXPECT_EQ(maxChannelDifference(r.image, c.picture), 0) << c.ext;
    else
      EXPECT_LT(meanChannelDifference(r.image, c.picture), c.meanTolerance) << c.ext;
  }
  // A type that becomes writable needs a row above.
  for (const QString& ext : writableExtensions())
    EXPECT_TRUE(covered.count(ext)) << ext.toStdString();
}

// An opaque gradient in the premultiplied editor format must save exactly to each type, and it
// must read back without an alpha channel. GIF is given four colours instead, since a gradient
// would lose colours to its palette.
TEST_F(SaveTest, SavingFromThePremultipliedEditorFormatKeepsThePixels) {
  const QImage picture =
      gradient(QSize(40, 30)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (const char* name :
       {"edit.png", "edit.bmp", "edit.tga", "edit.psd", "edit.gif", "edit.tif"}) {
    const QImage source =
        QString(name).endsWith(".gif")
            ? fourColours(QSize(40, 30)).convertToFormat(QImage::Format_ARGB32_Premultiplied)
            : picture;
    ASSERT_TRUE(savePicture(source, root.file(name), 95)) << name;
    const QImage back = loadPicture(root.file(name));
    EXPECT_EQ(maxChannelDifference(back, source), 0) << name;
    EXPECT_FALSE(back.hasAlphaChannel()) << name << ": an opaque picture stays opaque";
  }
}

// withTransparency mixes opaque, half and fully transparent columns. The comparison is
// premultiplied and allows a difference of 1 for rounding between premultiplied and straight
// alpha.
TEST_F(SaveTest, TypesWithTransparencyKeepIt) {
  const QImage picture = withTransparency(QSize(48, 32));
  for (const char* ext : {"png", "tif", "tga", "psd", "ico", "pcx", "jp2"}) {
    const QString path = root.file(QString("clear.%1").arg(ext));
    ASSERT_TRUE(savePicture(picture, path, 95)) << ext;
    const QImage back = loadPicture(path);
    ASSERT_FALSE(back.isNull()) << ext;
    EXPECT_TRUE(back.hasAlphaChannel()) << ext;
    EXPECT_LE(maxChannelDifference(back, picture), 1) << ext;
  }
}

// The expected picture is the original composited over white, rounded. For a = 255, over(c) =
// (255c + 127) / 255 = c. For a = 0, (65025 + 127) / 255 = 255, so fully transparent pixels become
// white.
TEST_F(SaveTest, TypesWithoutTransparencyGetThePictureOverWhite) {
  const QImage picture = withTransparency(QSize(48, 32));
  QImage expected(picture.size(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      const int a = qAlpha(p);
      auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      expected.setPixel(x, y, qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p))));
    }
  for (const char* ext : {"bmp", "ppm", "jpg"}) {
    const QString path = root.file(QString("flat.%1").arg(ext));
    // Quality 100 keeps the JPEG close enough for a mean bound of 2. The BMP and PPM results may
    // differ from `expected` by 1 per channel.
    ASSERT_TRUE(savePicture(picture, path, 100)) << ext;
    const QImage back = loadPicture(path);
    ASSERT_FALSE(back.isNull()) << ext;
    EXPECT_FALSE(back.hasAlphaChannel()) << ext;
    if (QString(ext) == "jpg")
      EXPECT_LT(meanChannelDifference(back, expected), 2.0) << ext;
    else
      EXPECT_LE(maxChannelDifference(back, expected), 1) << ext;
  }
}

// Black dots every fifth column on every third row, with a per-row offset, add detail that costs
// bits. At quality 20 the file must be under half the size of the one at 95, and its error more
// than twice as large.
TEST_F(SaveTest, JpegQualityApplies) {
  QImage picture = gradient(QSize(160, 120));
  for (int y = 0; y < picture.height(); y += 3)  // detail that costs bits
    for (int x = (y * 7) % 5; x < picture.width(); x += 5) picture.setPixel(x, y, qRgb(0, 0, 0));
  ASSERT_TRUE(savePicture(picture, root.file("low.jpg"), 20));
  ASSERT_TRUE(savePicture(picture, root.file("high.jpg"), 95));
  EXPECT_LT(root.read("low.jpg").size() * 2, root.read("high.jpg").size());
  const double lowError = meanChannelDifference(loadPicture(root.file("low.jpg")), picture);
  const double highError = meanChannelDifference(loadPicture(root.file("high.jpg")), picture);
  EXPECT_GT(lowError, 2 * highError);
}

// Each name is refused by savePicture with a message giving the lower-cased extension in brackets,
// or empty brackets when there is none. writePicture must give UnknownType for the same name. The
// existing old.wmf must keep its bytes, and no other file may appear.
TEST_F(SaveTest, UnwritableTypeIsRefusedAndNothingIsWritten) {
  const QImage picture = gradient(QSize(16, 16));
  const QByteArray original("an existing metafile");
  ASSERT_TRUE(root.write("old.wmf", original));
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"new.wmf", "Unknown picture file extension (.wmf)"},
      {"old.wmf", "Unknown picture file extension (.wmf)"},
      {"new.JXR", "Unknown picture file extension (.jxr)"},
      {"new.hdp", "Unknown picture file extension (.hdp)"},
      {"new.wdp", "Unknown picture file extension (.wdp)"},
      {"new.txt", "Unknown picture file extension (.txt)"},
      {"new.pdf", "Unknown picture file extension (.pdf)"},
      {"noextension", "Unknown picture file extension (.)"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(savePicture(picture, root.file(c.name), 95, &error)) << c.name;
    EXPECT_EQ(error, QString(c.message)) << c.name;
    EXPECT_EQ(writePicture(picture, root.file(c.name), 95).error, SaveError::UnknownType) << c.name;
  }
  EXPECT_EQ(folderEntries(root.path()), QStringList{"old.wmf"});
  EXPECT_EQ(root.read("old.wmf"), original);
}

struct FailedSave {
  const char* name;
  QImage picture;
  SaveError expected;
  bool limitFileSize;  // make writing the file itself fail
};

// Each case runs in a fresh TempRoot that already holds a file with the original bytes. After a
// failure those bytes must be untouched, and the folder must hold only that file, with nothing
// left over from the write. A null picture gives NoPicture, a 70000-pixel-wide JPEG gives
// EncodeFailed, and the 64-byte limit gives WriteFailed.
TEST_F(SaveTest, FailedSaveLeavesTheOriginalAndNoTemporaryFile) {
  const FailedSave cases[] = {
      {"none.png", QImage(), SaveError::NoPicture, false},
      // libjpeg refuses pictures wider than 65500 pixels.
      {"wide.jpg", QImage(70000, 1, QImage::Format_RGB32), SaveError::EncodeFailed, false},
      {"full.png", gradient(QSize(256, 256)), SaveError::WriteFailed, true},
      {"full.psd", gradient(QSize(256, 256)), SaveError::WriteFailed, true},
  };
  for (const FailedSave& c : cases) {
    lv::test::TempRoot folder;
    const QByteArray original = "the original picture bytes";
    ASSERT_TRUE(folder.write(c.name, original));
    SaveResult result;
    {
      // The limit lives only inside this block, so it is lifted before the checks read the folder.
      std::optional<FileSizeLimit> limit;
      if (c.limitFileSize) limit.emplace(64);
      result = writePicture(c.picture, folder.file(c.name), 95);
    }
    EXPECT_EQ(result.error, c.expected) << c.name << ": " << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(folder.file(c.name))) << result.message.toStdString();
    EXPECT_EQ(folder.read(c.name), original) << c.name;
    EXPECT_EQ(folderEntries(folder.path()), QStringList{c.name}) << c.name;
  }
}

// The parent of the path is a regular file. The save must fail with a message naming picture.png,
// and it must leave the folder and that file as they were.
TEST_F(SaveTest, SaveIntoAFolderThatIsAFileFailsCleanly) {
  ASSERT_TRUE(root.write("plain-file", "not a folder"));
  QString error;
  EXPECT_FALSE(savePicture(gradient(QSize(8, 8)), root.file("plain-file/picture.png"), 95, &error));
  EXPECT_TRUE(error.contains("picture.png")) << error.toStdString();
  EXPECT_EQ(folderEntries(root.path()), QStringList{"plain-file"});
  EXPECT_EQ(root.read("plain-file"), QByteArray("not a folder"));
}

// The permissions are set to owner read and write plus group read, which is 0640. Replacing the
// file with a different picture must keep that mode and leave photo.png as the only entry.
TEST_F(SaveTest, SavingOverAPictureReplacesItAndKeepsItsMode) {
  ASSERT_TRUE(savePicture(fourColours(QSize(32, 32)), root.file("photo.png"), 95));
  ASSERT_TRUE(QFile::setPermissions(root.file("photo.png"),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  const QImage edited = gradient(QSize(50, 40));
  ASSERT_TRUE(savePicture(edited, root.file("photo.png"), 95));
  EXPECT_EQ(maxChannelDifference(loadPicture(root.file("photo.png")), edited), 0);
  EXPECT_EQ(fileMode(root.file("photo.png")), 0640);
  EXPECT_EQ(folderEntries(root.path()), QStringList{"photo.png"});
}

}  // namespace
}  // namespace lv::imaging
