// Editor latency on a 24-megapixel photo: double click in the thumbnail list
// until the picture is shown in the editor (decode, undo snapshot written),
// and Undo (snapshot read back), against a plain decode of the same file as
// the floor. Runs on the offscreen platform.
//
//   bench_editor [runs]
#include "app/main_window.h"
#include "browse/thumbs_tab.h"
#include "editor/edit_tab.h"
#include "browse/thumbnail_model.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/picture_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sorts a copy and takes the upper middle element for even counts: {1,2,3,4} gives 3. Returns 0
// when the vector is empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double ms(F f) {
  QElapsedTimer t;
  t.start();
  f();
  // Converts nanoseconds to milliseconds.
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless the caller has already chosen one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // atoi returns 0 for text that is not a number, and max then raises it to 1 run.
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.jpg");
  {
    // 6000×4000, i.e. 24 megapixels.
    QImage img(6000, 4000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(220, 180, 60));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 400; ++i) p.fillRect((i * 97) % 6000, (i * 61) % 4000, 90, 70, QColor::fromHsv(i % 360, 200, 200));
    p.end();
    lv::imaging::savePicture(img, photo, 90);
  }
  QDir(dir.path()).mkpath("root");
  lv::app::TLumivault1 w({dir.filePath("root"), {"lumivault"}});
  w.show();
  app.processEvents();

  std::vector<double> decode, open, undo;
  for (int i = 0; i < runs; ++i) {
    decode.push_back(ms([&] {
      QImageReader r(photo);
      r.setAutoTransform(true);
      r.read();
    }));
    // Each run adds the photo again with an 8×8 placeholder thumbnail and selects the last row, so
    // the double click opens the newly added entry.
    w.thumbsTab()->thumbnailModel()->addPicture(photo, "photo.jpg", QImage(8, 8, QImage::Format_RGB32));
    const QModelIndex at = w.thumbsTab()->thumbnailModel()->index(w.thumbsTab()->thumbnailModel()->rowCount() - 1);
    w.thumbsTab()->ListBox7->setCurrentIndex(at);
    // The flag is cleared before each timed open and again before close.
    w.state().NEEDSAVE_FLG = false;
    open.push_back(ms([&] {
      // Emits the signal directly rather than simulating a mouse click. processEvents lets the
      // queued work finish inside the timing.
      emit w.thumbsTab()->ListBox7->doubleClicked(at);
      app.processEvents();
    }));
    undo.push_back(ms([&] {
      w.UndoBtn->click();
      app.processEvents();
    }));
  }
  const double d = median(decode), o = median(open), u = median(undo);
  std::printf("24-megapixel JPEG, median of %d runs (ms)\n", runs);
  std::printf("  plain decode (floor)                 %8.1f\n", d);
  // Guarded so a zero decode time prints a ratio of 0.
  std::printf("  double click to picture shown        %8.1f   ratio to decode %.2f\n", o, d > 0 ? o / d : 0);
  std::printf("  Undo (snapshot read back and shown)  %8.1f   ratio to decode %.2f\n", u, d > 0 ? u / d : 0);
  w.state().NEEDSAVE_FLG = false;
  w.close();
  return 0;
}
