// Copy, Move, Rename and Edit runs on real files: what they write, and that
// no run loses a source.
#include "batch/batch_files.h"
#include "batch/batch_run.h"

#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"
#include "tests/batch/batch_fixtures.h"
#include "tests/support/temp_root.h"

#include <QBuffer>

using namespace lv::batch;
using lv::test::fileBytes;
using lv::test::writeSolid;

namespace {

// Runs Copy, Move, Rename and Edit batches on real files in a temporary root and checks the
// results on disk. The `run` helper plans a batch with planBatch and turns a refused plan into a
// failed report. It then runs a FileJob to the end, deleting sources only for Move and Rename.
// Other tests call deleteSources directly, cancel from the progress signal, compare the effect
// chain with registry effects applied by hand, and feed in a JPEG carrying an EXIF orientation
// segment to check that the copy comes out upright.
class BatchFiles : public lv::test::RootTest {
 protected:
  // Plans and runs `m` to the end; the run's report.
  RunReport run(const QString& m, const QStringList& sources, const QString& folder,
                const QString& base = {}, Adjustments a = {}) {
    // A refused plan never reaches makeFileRun, so nothing is written. Its error becomes the
    // report's error.
    Plan plan = planBatch(m, sources, folder, base);
    if (!plan.ok()) return {false, false, 0, plan.error};
    auto job = std::make_shared<FileJob>();
    job->steps = plan.steps;
    job->adjustments = a;
    // Only Move and Rename remove their sources, and only after their copies are written.
    job->deleteSources = m == mode::Move || m == mode::Rename;
    auto r = makeFileRun(job, 2);
    r->start();
    r->wait();
    return r->report();
  }
};

TEST_F(BatchFiles, RenameNumbersTheFilesAndDeletesTheSources) {
  const QString x = root.file("in/x.jpg"), y = root.file("in/y.jpg"), z = root.file("in/z.bmp");
  ASSERT_TRUE(writeSolid(x, {10, 10}, Qt::red) && writeSolid(y, {10, 10}, Qt::green) &&
              writeSolid(z, {10, 10}, Qt::blue));
  QDir().mkpath(root.file("out"));
  // Numbers follow the source order and each keeps its own extension: x.jpg becomes Pic1.jpg and
  // z.bmp becomes Pic3.bmp.
  const RunReport r = run(mode::Rename, {x, y, z}, root.file("out"), "Pic");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(QDir(root.file("out")).entryList(QDir::Files, QDir::Name),
            QStringList({"Pic1.jpg", "Pic2.jpg", "Pic3.bmp"}));
  EXPECT_TRUE(QDir(root.file("in")).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(QImage(root.file("out/Pic3.bmp")).pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(BatchFiles, DestructiveCasesKeepEverySource) {
  // Each case ends with the sources as the rule says: kept (unchanged
  // bytes) or, after a whole Move, gone with their copies written.
  struct Case {
    const char* what;
    QString mode;
    QStringList names;  // under in/ ("-" marks a missing file)
    QString folder;     // relative to the root
    QString base;
    bool ok;
    bool sourcesKept;
    QStringList written;  // files under the folder afterwards
  };
  // In "rename onto another source", c.jpg would become Pic2.jpg and overwrite the listed
  // Pic2.jpg, so the plan is refused. In "same names from two folders", both would land on
  // out/a.jpg. In "a missing second file", the run writes a.jpg, stops at gone.jpg before b.png,
  // and keeps every source even though it is a Move.
  const Case cases[] = {
      {"move into the sources' folder", mode::Move, {"a.jpg", "b.png"}, "in", "", true, true, {"a.jpg", "b.png"}},
      {"copy into the sources' folder", mode::Copy, {"a.jpg", "b.png"}, "in", "", true, true, {"a.jpg", "b.png"}},
      {"rename onto another source", mode::Rename, {"Pic2.jpg", "c.jpg"}, "in", "Pic", false, true, {"Pic2.jpg", "c.jpg"}},
      {"same names from two folders", mode::Move, {"a.jpg", "sub/a.jpg"}, "out", "", false, true, {}},
      {"a missing second file", mode::Move, {"a.jpg", "-gone.jpg", "b.png"}, "out", "", false, true, {"a.jpg"}},
      {"a whole move", mode::Move, {"a.jpg", "b.png"}, "out", "", true, false, {"a.jpg", "b.png"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh root so that files from one case never affect the next.
    lv::test::TempRoot r;
    QStringList sources;
    std::map<QString, QByteArray> before;
    for (const QString& n : c.names) {
      const bool missing = n.startsWith('-');
      const QString path = r.file("in/" + (missing ? n.mid(1) : n));
      if (!missing) {
        ASSERT_TRUE(writeSolid(path, {12, 9}, Qt::darkCyan));
        // Only files that exist get their bytes recorded; the "-" entries are passed to the plan
        // as paths that do not exist.
        before[path] = fileBytes(path);
      }
      sources << path;
    }
    QDir().mkpath(r.file("out"));
    Plan plan = planBatch(c.mode, sources, r.file(c.folder), c.base);
    bool ok = plan.ok();
    if (ok) {
      auto job = std::make_shared<FileJob>();
      job->steps = plan.steps;
      job->deleteSources = c.mode == mode::Move || c.mode == mode::Rename;
      auto run = makeFileRun(job, 1);
      run->start();
      run->wait();
      ok = run->report().ok;
      // When a case with a missing file is expected to fail, the run's error must name that file.
      if (!c.ok && std::any_of(c.names.cbegin(), c.names.cend(), [](const QString& n) { return n.startsWith('-'); })) {
        EXPECT_TRUE(run->report().error.contains("gone.jpg")) << c.what << ": " << run->report().error;
      }
    }
    // `ok` holds the plan's verdict when planning fails, and the run's verdict otherwise.
    EXPECT_EQ(ok, c.ok) << c.what << ": " << plan.error;
    for (const auto& [path, bytes] : before) {
      if (c.sourcesKept)
        EXPECT_EQ(fileBytes(path), bytes) << c.what << ": " << path;
      else
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what << ": " << path;
    }
    // For cases that target "in", this listing also contains the sources, which is why a move into
    // the sources' folder still lists a.jpg and b.png.
    EXPECT_EQ(QDir(r.file(c.folder)).entryList(QDir::Files, QDir::Name), c.written) << c.what;
  }
}

TEST_F(BatchFiles, AFailedDeletionIsNamedAndNeverCountedAsDone) {
  // A folder in the source's place cannot be removed as a file.
  QDir().mkpath(root.file("in/stuck.jpg/inner"));
  ASSERT_TRUE(writeSolid(root.file("in/ok.jpg"), {4, 4}, Qt::red));
  ASSERT_TRUE(writeSolid(root.file("out/stuck.jpg"), {4, 4}, Qt::red));
  ASSERT_TRUE(writeSolid(root.file("out/ok.jpg"), {4, 4}, Qt::red));
  FileJob job;
  job.steps = {{root.file("in/stuck.jpg"), root.file("out/stuck.jpg")}, {root.file("in/ok.jpg"), root.file("out/ok.jpg")}};
  // The sizes are those of the outputs as written. deleteSources is expected to remove a source
  // only while its output still matches.
  std::vector<qint64> sizes = {QFileInfo(root.file("out/stuck.jpg")).size(), QFileInfo(root.file("out/ok.jpg")).size()};
  // in/stuck.jpg is a non-empty folder and cannot be deleted, so one entry naming it comes back.
  // in/ok.jpg is removed.
  const QStringList left = deleteSources(job, sizes);
  ASSERT_EQ(left.size(), 1);
  EXPECT_TRUE(left.first().contains(root.file("in/stuck.jpg")));
  EXPECT_FALSE(QFileInfo::exists(root.file("in/ok.jpg")));

  // An output that changed since it was written keeps every source.
  ASSERT_TRUE(writeSolid(root.file("in/ok.jpg"), {4, 4}, Qt::red));
  // With the second output's size off by one, the test expects one leftover entry and in/ok.jpg
  // still present.
  sizes[1] += 1;
  EXPECT_EQ(deleteSources(job, sizes).size(), 1);
  EXPECT_TRUE(QFileInfo::exists(root.file("in/ok.jpg")));
}

TEST_F(BatchFiles, CancelStopsBeforeTheNextFileAndDeletesNothing) {
  QStringList sources;
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) {
    sources << root.file(QString("in/") + n);
    ASSERT_TRUE(writeSolid(sources.last(), {16, 16}, Qt::yellow));
  }
  QDir().mkpath(root.file("out"));
  auto job = std::make_shared<FileJob>();
  job->steps = planBatch(mode::Move, sources, root.file("out")).steps;
  job->deleteSources = true;
  auto run = makeFileRun(job, 1);
  BatchRun* raw = run.get();
  // Cancel while the first file is in hand.
  QObject::connect(raw, &BatchRun::progress, raw, [raw](int done, int, const QString&) { if (done == 0) raw->cancel(); },
                   Qt::DirectConnection);
  run->start();
  run->wait();
  EXPECT_TRUE(run->report().cancelled);
  // One file is counted as done and only a.jpg is written. Because the run was cancelled, not one
  // of the sources is deleted, even though this is a Move.
  EXPECT_EQ(run->report().done, 1);
  EXPECT_EQ(QDir(root.file("out")).entryList(QDir::Files), QStringList{"a.jpg"});
  for (const QString& s : sources) EXPECT_TRUE(QFileInfo::exists(s)) << s;
}

TEST_F(BatchFiles, ApplyBoxesChangeCopiesAndNoBoxKeepsPngPixels) {
  const QString src = root.file("in/p.png");
  QDir().mkpath(root.file("in"));
  ASSERT_TRUE(lv::imaging::savePicture(lv::test::patternImage({40, 30}), src, -1));
  QDir().mkpath(root.file("plain"));
  QDir().mkpath(root.file("adjusted"));
  ASSERT_TRUE(run(mode::Copy, {src}, root.file("plain")).ok);
  Adjustments a;
  a.contrast = 1.6;
  // With applyContrast ticked and contrast at 1.6, the copy's pixels must differ. With no box
  // ticked, the PNG must copy pixel for pixel.
  a.applyContrast = true;  // a box left ticked from Edit mode
  ASSERT_TRUE(run(mode::Copy, {src}, root.file("adjusted"), {}, a).ok);
  // Both images are converted to RGB32, so the test compares pixels rather than storage formats.
  const QImage original = QImage(src).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QImage(root.file("plain/p.png")).convertToFormat(QImage::Format_RGB32), original);
  EXPECT_NE(QImage(root.file("adjusted/p.png")).convertToFormat(QImage::Format_RGB32), original);
}

TEST(BatchAdjust, TheChainIsTheRegistrysEffectsInOrder) {
  namespace fx = lv::imaging::effects;
  const QImage in = lv::test::patternImage({32, 24}).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Matching the expected chain below, the values are brightness 0.2, contrast 1.4, hue 0.3 and
  // blur 2.0, followed by four ticked boxes.
  Adjustments a{0.2, 1.4, 0.3, 2.0, true, true, true, true};
  // Creates a registry effect by name, sets its numbers, feeds it the picture and returns its
  // output: one step of the hand-built chain.
  const auto step = [](const QImage& img, const char* name, std::initializer_list<std::pair<const char*, double>> v) {
    auto e = fx::createEffect(name);
    for (const auto& [k, x] : v) e->setNumber(k, x);
    e->setPicture("Input", img);
    return e->output();
  };
  // Brightness and contrast both go through the Contrast effect, each time with the other value
  // held neutral (contrast 1.0, brightness 0.0).
  QImage expected = step(in, "Contrast", {{"Brightness", 0.2}, {"Contrast", 1.0}});
  expected = step(expected, "Contrast", {{"Brightness", 0.0}, {"Contrast", 1.4}});
  expected = step(expected, "HueAdjust", {{"Hue", 0.3}});
  expected = step(expected, "BoxBlur", {{"BlurAmount", 2.0}});
  EXPECT_EQ(ApplyBatchAdjustments(in, a), expected);
  // Brightness alone never brings in the registry's own contrast default.
  EXPECT_EQ(adjust(in, Adjustment::Brightness, 0.0), step(in, "Contrast", {{"Brightness", 0.0}, {"Contrast", 1.0}}));
  // With no box ticked, the picture comes back unchanged.
  EXPECT_EQ(ApplyBatchAdjustments(in, Adjustments{}), in);
}

// A JPEG whose EXIF orientation says "turn 90 degrees clockwise".
QByteArray rotatedJpeg(const QImage& stored) {
  QByteArray jpeg;
  QBuffer b(&jpeg);
  b.open(QIODevice::WriteOnly);
  stored.save(&b, "JPEG", 95);
  const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  QByteArray app1 = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
  // The APP1 length counts its own two bytes but not the marker. Here the payload is 6 + 26 = 32
  // bytes, so the length is 34.
  const int len = int(app1.size()) + 2;
  // Prepending in reverse leaves the marker first, then the big-endian length, then the payload.
  app1.prepend(char(len & 0xFF)).prepend(char(len >> 8)).prepend('\xE1').prepend('\xFF');
  // The segment goes right after the first two bytes, the JPEG start marker, ahead of everything
  // Qt wrote.
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

TEST_F(BatchFiles, ExifRotatedJpegsComeOutUpright) {
  QImage stored(40, 20, QImage::Format_RGB32);
  stored.fill(Qt::blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) stored.setPixel(x, y, qRgb(255, 0, 0));  // left half red
  ASSERT_TRUE(root.write("in/turn.jpg", rotatedJpeg(stored)));
  QDir().mkpath(root.file("out"));
  ASSERT_TRUE(run(mode::Copy, {root.file("in/turn.jpg")}, root.file("out")).ok);
  const QImage out(root.file("out/turn.jpg"));  // read as stored: no EXIF is carried over
  // A 40×20 picture turned a quarter turn becomes 20×40, so the copy must have been rotated on the
  // way through.
  ASSERT_EQ(out.size(), QSize(20, 40));
  EXPECT_GT(qRed(out.pixel(10, 5)), 200);   // the left half turned to the top
  EXPECT_GT(qBlue(out.pixel(10, 35)), 200);
}

}  // namespace
