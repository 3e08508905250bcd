// Thumbnails that outlive the run: the desktop's shared thumbnail folder as
// the loader reads and writes it, and the previews cameras embed in JPEGs.

#include "browse/shared_thumbnails.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>

#include "browse/thumbnail_loader.h"
#include "platform/imaging/picture_io.h"
#include "tests/browse/browse_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::browse {
namespace {

using lv::test::RootTest;
using Size = SharedThumbnails::Size;

// This box fits the Normal shared size, so runs that use it store thumbnails under normal.
const QSize kBox(85, 85);

// Holds what one load delivered, keyed by source path: the images, and the failure messages.
struct Delivered {
  QMap<QString, QImage> images;
  QMap<QString, QString> failures;
};

// Loads `paths` with a fresh loader (as a new run of the program would)
// using the shared folder `folder`; `loader` gives its counters.
Delivered loadOnce(ThumbnailLoader& loader, const QString& folder, const QStringList& paths, QSize box = kBox) {
  Delivered out;
  bool done = false;
  // The connections are tied to this local context, so they drop when it goes out of scope, and
  // the captures by reference never outlive the function.
  QObject context;
  QObject::connect(&loader, &ThumbnailLoader::thumbnailReady, &context,
                   [&](int, const QString& p, const QImage& i) { out.images.insert(p, i); });
  QObject::connect(&loader, &ThumbnailLoader::failed, &context,
                   [&](int, const QString& p, const QString& m) { out.failures.insert(p, m); });
  QObject::connect(&loader, &ThumbnailLoader::finished, &context, [&] { done = true; });
  loader.setSharedFolder(folder);
  loader.request(paths, box);
  // Waits for finished; the images and failures gathered by then are returned.
  EXPECT_TRUE(lv::test::waitUntil([&] { return done; }));
  return out;
}

QColor meanColour(const QImage& image, QRect area) {
  // Averages the pixels of the rectangle, its right and bottom edges included; an empty area gives
  // an invalid colour.
  qint64 r = 0, g = 0, b = 0, n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red(), g += c.green(), b += c.blue(), ++n;
    }
  return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

bool near(QColor a, QColor b) {
  // Allows each channel to differ by up to 29.
  return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 &&
         std::abs(a.blue() - b.blue()) < 30;
}

int modeOf(const QString& path) {
  struct stat st {};
  // Returns the permission bits only, or -1 when stat fails.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class SharedThumbnailsTest : public RootTest {
 protected:
  QString folder() const { return root.file("cache/thumbnails"); }
  QString makeJpeg(const QString& name, QSize size, QColor colour) {
    EXPECT_TRUE(root.write(name, test::encoded(test::picture(size, colour), "jpeg", 90)));
    return root.file(name);
  }
  QStringList storedFiles(const QString& sub) const {
    // Hidden files are included, so leftover hidden files are counted too.
    return QDir(folder() + "/" + sub).entryList(QDir::Files | QDir::Hidden);
  }
};

TEST_F(SharedThumbnailsTest, TheNextRunReadsWhatThisOneWroteWithoutDecoding) {
  // A semi-transparent PNG checks that stored thumbnails keep alpha: 90 must come back on the
  // second run.
  QImage clear(300, 200, QImage::Format_ARGB32);
  clear.fill(QColor(0, 200, 0, 90));
  ASSERT_TRUE(root.write("see through.png", test::encoded(clear, "png")));
  const QStringList paths{makeJpeg("a.jpg", QSize(400, 300), Qt::red),
                          makeJpeg("tall #1.jpg", QSize(200, 500), Qt::blue), root.file("see through.png")};

  Delivered first, second;
  {
    // Each block is a new loader standing for a new run. The first run decodes all three files;
    // the second takes all three from the shared folder.
    ThumbnailLoader loader(2);
    first = loadOnce(loader, folder(), paths);
    EXPECT_EQ(loader.decodeCount(), 3);
  }
  {
    ThumbnailLoader loader(2);
    second = loadOnce(loader, folder(), paths);
    EXPECT_EQ(loader.decodeCount(), 0);
    EXPECT_EQ(loader.sharedCount(), 3);
  }
  ASSERT_EQ(second.images.size(), 3);
  for (const QString& p : paths) {
    // Sizes must match exactly and colours only roughly, compared over the second image's area.
    EXPECT_EQ(second.images[p].size(), first.images[p].size()) << p.toStdString();
    const QImage& img = second.images[p];
    EXPECT_TRUE(near(meanColour(img, img.rect()), meanColour(first.images[p], img.rect()))) << p.toStdString();
  }
  EXPECT_EQ(qAlpha(second.images[root.file("see through.png")].pixel(1, 1)), 90);

  // What is there is a plain PNG any program reads: named by the MD5 of the
  // file's URI, 128 px at most, with the file's URI, time and size, private.
  EXPECT_EQ(modeOf(folder()), 0700);
  EXPECT_EQ(modeOf(folder() + "/normal"), 0700);
  EXPECT_EQ(storedFiles("normal").size(), 3);  // and no temporary file left
  for (const QString& p : paths) {
    // The URI escapes a space as %20 and # as %23, so tall #1.jpg becomes tall%20%231.jpg; the hex
    // MD5 of the URI names the PNG.
    const QByteArray uri = "file://" + QFile::encodeName(p).replace(" ", "%20").replace("#", "%23");
    EXPECT_EQ(SharedThumbnails::uriOf(p), uri);
    const QString png = folder() + "/normal/" + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    EXPECT_EQ(modeOf(png), 0600) << png.toStdString();
    QImageReader reader(png);  // by content
    EXPECT_EQ(reader.format(), "png");
    const QImage stored = reader.read();
    // Thumbnails are stored at 128 on the longer side, whatever the requested box.
    EXPECT_EQ(std::max(stored.width(), stored.height()), 128);
    EXPECT_EQ(stored.text("Thumb::URI").toUtf8(), uri);
    // The stamps are the modification time in whole seconds and the byte size, which later runs
    // compare against the file.
    EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), QFileInfo(p).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(stored.text("Thumb::Size").toLongLong(), QFileInfo(p).size());
  }
}

// Whatever stands under a thumbnail's name and does not fit the file as it is
// now is made again, silently.
TEST_F(SharedThumbnailsTest, StaleDamagedOrForeignThumbnailsAreMadeAgain) {
  const QString photo = makeJpeg("a.jpg", QSize(400, 300), Qt::red);
  const SharedThumbnails store(folder());
  const QString png = store.thumbnailPath(photo, Size::Normal);
  // Builds a well-formed thumbnail PNG of a yellow picture with chosen stamps, so only the stamps
  // can differ from a valid one.
  auto validThumbnail = [&](const QString& uri, qint64 mtime, qint64 size) {
    QImage image = test::picture(QSize(128, 96), Qt::yellow);
    image.setText("Thumb::URI", uri);
    image.setText("Thumb::MTime", QString::number(mtime));
    image.setText("Thumb::Size", QString::number(size));
    return test::encoded(image, "png");
  };
  const qint64 mtime = QFileInfo(photo).lastModified().toSecsSinceEpoch();
  const qint64 bytes = QFileInfo(photo).size();
  const QString uri = QString::fromUtf8(SharedThumbnails::uriOf(photo));
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  // The cases spoil the thumbnail in turn: a newer file time, a time one second older, a size one
  // byte larger, another URI, a PNG cut 20 bytes short, a script under the name, and a folder in
  // its place.
  const Case cases[] = {
      {"the file was touched", [&] { ASSERT_TRUE(test::shiftModified(photo, 5)); }},
      {"another time", [&] { ASSERT_TRUE(root.write(png.mid(root.path().size() + 1), validThumbnail(uri, mtime - 1, bytes))); }},
      {"another size", [&] { ASSERT_TRUE(root.write(png.mid(root.path().size() + 1), validThumbnail(uri, mtime, bytes + 1))); }},
      {"another file's", [&] { ASSERT_TRUE(root.write(png.mid(root.path().size() + 1), validThumbnail(uri + "x", mtime, bytes))); }},
      {"cut short", [&] {
         QFile f(png);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(f.size() - 20));
       }},
      {"not a picture", [&] { ASSERT_TRUE(root.write(png.mid(root.path().size() + 1), "#!/bin/sh\necho hello\n")); }},
      {"a folder", [&] { ASSERT_TRUE(QFile::remove(png) && QDir().mkpath(png)); }},
  };
  // Each case starts from a good thumbnail made by a fresh run and spoils it. The next run must
  // decode the photo exactly once, report no failure, and show red rather than the planted yellow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      ThumbnailLoader loader(1);
      loadOnce(loader, folder(), {photo});  // a good thumbnail to start from
    }
    c.spoil();
    ThumbnailLoader loader(1);
    const Delivered got = loadOnce(loader, folder(), {photo});
    EXPECT_TRUE(got.failures.isEmpty());
    ASSERT_TRUE(got.images.contains(photo));
    EXPECT_TRUE(near(meanColour(got.images[photo], QRect(0, 0, 10, 10)), Qt::red));  // not the yellow one
    EXPECT_EQ(loader.decodeCount(), 1);
    // A folder standing where the PNG belongs is removed here, so no stored thumbnail is checked
    // for that case.
    if (QFileInfo(png).isDir()) {
      QDir(png).removeRecursively();
      continue;
    }
    // Looking up with the file's current stamp finds the thumbnail the run wrote again.
    EXPECT_FALSE(store.find(photo, *stampOf(photo), Size::Normal).image.isNull());  // made again
  }
}

TEST_F(SharedThumbnailsTest, ValidThumbnailsOfOtherProgramsAreUsed) {
  const QString photo = makeJpeg("a.jpg", QSize(400, 300), Qt::red);
  const QString other = makeJpeg("b.jpg", QSize(400, 300), Qt::red);
  const SharedThumbnails store(folder());
  // Written the way other programs do: through Qt's writer, which compresses
  // long texts (zTXt), without Thumb::Size; one only as "large".
  auto write = [&](const QString& file, Size size, QSize dims) {
    QImage image = test::picture(dims, Qt::green);
    image.setText("Thumb::URI", QString::fromUtf8(SharedThumbnails::uriOf(file)));
    image.setText("Thumb::MTime", QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    const QString png = store.thumbnailPath(file, size);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(png).absolutePath()));
    ASSERT_TRUE(image.save(png, "png"));
  };
  // photo gets only a normal thumbnail and other only a large one; both must be found without
  // decoding.
  write(photo, Size::Normal, QSize(128, 96));
  write(other, Size::Large, QSize(256, 192));
  ThumbnailLoader loader(1);
  const Delivered got = loadOnce(loader, folder(), {photo, other});
  EXPECT_EQ(loader.decodeCount(), 0);
  EXPECT_EQ(loader.sharedCount(), 2);
  for (const QString& p : {photo, other}) {
    // The delivered size equals the photo scaled into the box, so stored thumbnails of 128 or 256
    // are scaled down to kBox before delivery.
    EXPECT_EQ(got.images[p].size(), imaging::loadScaled(p, kBox).size()) << p.toStdString();
    EXPECT_TRUE(near(meanColour(got.images[p], QRect(0, 0, 10, 10)), Qt::green)) << p.toStdString();
  }
}

TEST_F(SharedThumbnailsTest, UnreadableFilesAreNotedAndNotTriedAgainUntilTheyChange) {
  ASSERT_TRUE(root.write("broken.jpg", "not a picture at all"));
  const QString broken = root.file("broken.jpg");
  const SharedThumbnails store(folder());
  {
    ThumbnailLoader loader(1);
    const Delivered got = loadOnce(loader, folder(), {broken});
    EXPECT_TRUE(got.failures[broken].contains(broken));
    EXPECT_EQ(loader.decodeCount(), 1);
  }
  // The failure note is written under a fail folder for this program and can be read by its owner
  // only, and no thumbnail is stored.
  EXPECT_TRUE(QFileInfo(store.failurePath(broken)).path().endsWith("/fail/lumivault-7.9"));
  EXPECT_EQ(modeOf(store.failurePath(broken)), 0600);
  EXPECT_TRUE(storedFiles("normal").isEmpty());
  {
    ThumbnailLoader loader(1);
    // On the second run the note is honoured: nothing is decoded, and the message still names the
    // file.
    const Delivered got = loadOnce(loader, folder(), {broken});
    EXPECT_TRUE(got.failures[broken].contains(broken));  // still says which file
    EXPECT_EQ(loader.decodeCount(), 0);
  }
  // Repaired: shown again.
  ASSERT_TRUE(root.write("broken.jpg", test::encoded(test::picture(QSize(300, 200), Qt::blue), "jpeg", 90)));
  // The repair moves the modification time away from the note's, so the file is decoded and shown
  // again.
  ASSERT_TRUE(test::shiftModified(broken, 3));
  ThumbnailLoader loader(1);
  const Delivered got = loadOnce(loader, folder(), {broken});
  EXPECT_EQ(loader.decodeCount(), 1);
  EXPECT_TRUE(got.images.contains(broken));
}

TEST_F(SharedThumbnailsTest, FilesInsideTheThumbnailFolderGetNoThumbnails) {
  ASSERT_TRUE(root.write("cache/thumbnails/normal/own.png", test::encoded(test::picture(QSize(300, 200), Qt::red), "png")));
  const QString inside = folder() + "/normal/own.png";
  // The same place reached through a link.
  ASSERT_TRUE(QFile::link(folder(), root.file("link")));
  const QString throughLink = root.file("link/normal/own.png");
  // Both runs decode and show both paths, but nothing is stored beside own.png, whether the file
  // is reached directly or through the link.
  for (int run = 0; run < 2; ++run) {
    ThumbnailLoader loader(1);
    const Delivered got = loadOnce(loader, folder(), {inside, throughLink});
    EXPECT_EQ(got.images.size(), 2);     // still shown
    EXPECT_EQ(loader.decodeCount(), 2);  // but never stored
    EXPECT_EQ(storedFiles("normal"), QStringList{"own.png"});
  }
  // covers is false for anything inside the folder, even when reached by a link, true for files
  // elsewhere, and false for every file when no folder is set.
  EXPECT_FALSE(SharedThumbnails(folder()).covers(throughLink));
  EXPECT_TRUE(SharedThumbnails(folder()).covers(root.file("elsewhere.png")));
  EXPECT_FALSE(SharedThumbnails(QString()).covers(root.file("elsewhere.png")));
}

TEST_F(SharedThumbnailsTest, BoxesChooseTheSizeAndLargeBoxesUseNone) {
  // The longer side of the box decides: up to 128 gives Normal, up to 256 gives Large, and above
  // that there is no shared size.
  EXPECT_EQ(SharedThumbnails::sizeFor(QSize(85, 85)), Size::Normal);
  EXPECT_EQ(SharedThumbnails::sizeFor(QSize(128, 100)), Size::Normal);
  EXPECT_EQ(SharedThumbnails::sizeFor(QSize(129, 50)), Size::Large);
  EXPECT_EQ(SharedThumbnails::sizeFor(QSize(256, 256)), Size::Large);
  EXPECT_EQ(SharedThumbnails::sizeFor(QSize(257, 10)), std::nullopt);
  const QString photo = makeJpeg("a.jpg", QSize(900, 600), Qt::red);
  ThumbnailLoader loader(1);
  // A 200 box on a 900x600 photo delivers 200x133 and stores a large thumbnail 256 wide.
  EXPECT_EQ(loadOnce(loader, folder(), {photo}, QSize(200, 200)).images[photo].size(), QSize(200, 133));
  EXPECT_EQ(storedFiles("large").size(), 1);
  EXPECT_EQ(std::max(QImage(folder() + "/large/" + storedFiles("large").first()).width(), 0), 256);
  // With the memory cache cleared, a 300 box needs more than any shared size gives, so the photo
  // is decoded and nothing goes to normal.
  loader.clearCache();
  EXPECT_EQ(loadOnce(loader, folder(), {photo}, QSize(300, 300)).images[photo].size(), QSize(300, 200));
  EXPECT_TRUE(storedFiles("normal").isEmpty());
}

// ---- Previews embedded by cameras

// Quarter `i` of `image`, a little inside: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
QRect quarter(const QImage& image, int i) {
  const int w = image.width() / 2, h = image.height() / 2;
  // Each quarter is inset by 2 pixels so blending at the borders between quarters does not skew
  // the mean.
  return QRect((i % 2) * w, (i / 2) * h, w, h).adjusted(2, 2, -2, -2);
}

// Which quarter of `image` is reddest.
int reddestQuarter(const QImage& image) {
  // The score is red minus green minus blue, so pure red scores highest and the blue or green
  // ground scores low.
  int best = 0, bestScore = -1000;
  for (int i = 0; i < 4; ++i) {
    const QColor c = meanColour(image, quarter(image, i));
    if (c.red() - c.green() - c.blue() > bestScore) bestScore = c.red() - c.green() - c.blue(), best = i;
  }
  return best;
}

// A 600x400 photo on blue with a red top-left corner; its preview shows the
// same scene on green, so a green result came from the preview.
QImage scene(QSize size, QColor ground) {
  // Fills the top-left quarter with red and the rest with the ground colour.
  QImage image(size, QImage::Format_RGB32);
  image.fill(ground);
  for (int y = 0; y < size.height() / 2; ++y)
    for (int x = 0; x < size.width() / 2; ++x) image.setPixelColor(x, y, Qt::red);
  return image;
}

TEST_F(SharedThumbnailsTest, CameraPreviewsAreServedUprightWithoutDecodingThePhoto) {
  const QImage photo = scene(QSize(600, 400), Qt::blue);
  const QImage preview = scene(QSize(192, 128), Qt::green);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(testing::Message() << "orientation " << orientation);
    const QString name = QStringLiteral("cam%1.jpg").arg(orientation);
    // Every file holds the same photo and preview; only the orientation changes.
    ASSERT_TRUE(root.write(name, test::jpegWithPreview(photo, preview, orientation)));
    const QString path = root.file(name);
    // The photo itself, decoded and turned upright by Qt's reader.
    const QImage reference = imaging::loadScaled(path, kBox);
    ASSERT_FALSE(reference.isNull());

    ThumbnailLoader loader(1);
    const QImage got = loadOnce(loader, folder(), {path}).images[path];
    // The preview must serve without decoding the photo, and must be turned the same way as Qt
    // turns the photo.
    EXPECT_EQ(loader.decodeCount(), 0);
    EXPECT_EQ(loader.embeddedCount(), 1);
    EXPECT_EQ(got.size(), reference.size());
    EXPECT_EQ(reddestQuarter(got), reddestQuarter(reference));
    // Three minus a quarter gives the diagonally opposite quarter, which lies on the ground; green
    // there shows the image came from the preview.
    EXPECT_TRUE(near(meanColour(got, quarter(got, 3 - reddestQuarter(got))), Qt::green));
    // Stored for the next run like any other thumbnail, upright too.
    const SharedThumbnails::Found stored = SharedThumbnails(folder()).find(path, *stampOf(path), Size::Normal);
    ASSERT_FALSE(stored.image.isNull());
    EXPECT_EQ(reddestQuarter(stored.image), reddestQuarter(reference));
    // Orientations 5 to 8 swap width and height in the recorded original size.
    EXPECT_EQ(stored.original, orientation >= 5 ? QSize(400, 600) : QSize(600, 400));
  }
}

TEST_F(SharedThumbnailsTest, PreviewsThatWouldShowLessAreNotUsed) {
  const QImage photo = scene(QSize(600, 400), Qt::blue);
  struct Case {
    const char* what;
    QImage preview;
    int exifBytes;
  };
  // Each case must be rejected. A 60x40 preview is smaller than the 85 box, and a 160x160 preview
  // has another shape than 3:2. EXIF cut at 100 bytes ends inside the preview data, and cut at 30
  // bytes ends inside IFD1.
  const Case cases[] = {
      {"smaller than the thumbnail", scene(QSize(60, 40), Qt::green), 0},
      {"another shape (bars added)", scene(QSize(160, 160), Qt::green), 0},
      {"cut off inside the block", scene(QSize(192, 128), Qt::green), 100},
      {"cut off in the directory", scene(QSize(192, 128), Qt::green), 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(root.write("cam.jpg", test::jpegWithPreview(photo, c.preview, 6, c.exifBytes)));
    ASSERT_TRUE(test::shiftModified(root.file("cam.jpg"), 1));
    ThumbnailLoader loader(1);
    // With no shared folder, only the preview or the photo can supply the image.
    loader.setSharedFolder({});
    const QImage got = loadOnce(loader, {}, {root.file("cam.jpg")}).images[root.file("cam.jpg")];
    EXPECT_EQ(loader.decodeCount(), 1);
    EXPECT_EQ(loader.embeddedCount(), 0);
    EXPECT_EQ(got.size(), imaging::loadScaled(root.file("cam.jpg"), kBox).size());
    // A blue bottom-right corner means the photo, not the green preview, was decoded.
    EXPECT_TRUE(near(meanColour(got, QRect(got.width() - 8, got.height() - 8, 6, 6)), Qt::blue));
  }
}

}  // namespace
}  // namespace lv::browse
