// Drawing on a photo in the editor: the time per pointer move while a filled
// rectangle is dragged (the editor's stroke rules plus the view repainting
// the rubber band over the picture; no pixels of the picture are copied) on
// a 24-megapixel and a 1-megapixel picture, and the release until the
// history file is written (the rectangle drawn, the picture encoded as JPEG
// and written). Compared in the same run with ImageMagick's `convert`
// drawing the same filled rectangle into the same JPEG at the same quality.
// Runs on the offscreen platform.
//
//   bench_draw [runs]
#include "bench/common/child_run.h"
#include "editor/picture_stroke.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/picture_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lv::editor;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

template <class F>
double ms(F f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

void writePhoto(const QString& path, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor(30, 90, 160));
  g.setColorAt(1, QColor(220, 180, 60));
  p.fillRect(img.rect(), g);
  for (int i = 0; i < 400; ++i)
    p.fillRect((i * 97) % size.width(), (i * 61) % size.height(), 90, 70, QColor::fromHsv(i % 360, 200, 200));
  p.end();
  lv::imaging::savePicture(img, path, 90);
}

constexpr QPointF kFrom(100, 100), kTo(1100, 800);
constexpr int kMoves = 60;

struct Figures {
  std::vector<double> moves, releases;
  int paints = 0;  // paint events the view got during the moves
};

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Drags filled rectangles over `photo` shown in a window-sized view, as the
// Edit tab does.
Figures drag(QApplication& app, const QString& photo, const QString& temp, int runs) {
  lv::core::AppState s;
  s.PICTFOLDER = temp + "/";
  s.PICTFILENAME = QFileInfo(photo).fileName();
  s.CURRENT_PHOTOPATH = photo;
  s.DRAW_COLOR = 0xFFFF0000;
  HistoryOwners owners;
  QImage picture = lv::imaging::loadPicture(photo);
  AddUndoImage(s, owners, picture, photo);

  QScrollArea area;
  auto* view = new lv::ui::PictureView;
  view->setImage(picture);
  view->resize(picture.size());
  area.setWidget(view);
  area.resize(1200, 800);
  area.show();
  app.processEvents();

  ToolLamps lamps;
  lv::imaging::Canvas canvas;
  ShapeTool shapes(s);
  MergeSource merge(s, lamps);
  PictureStroke stroke(s, lamps, canvas, shapes, merge);
  StrokeInputs in;
  in.fill = true;
  chooseDrawTool(s, lamps, draw_mode::Rectangle);

  Figures f;
  PaintCounter counter;
  view->installEventFilter(&counter);
  for (int r = 0; r < runs; ++r) {
    stroke.press(Qt::LeftButton, kFrom, in);
    for (int i = 1; i <= kMoves; ++i) {
      const QPointF at = kFrom + (kTo - kFrom) * i / kMoves;
      f.moves.push_back(ms([&] {
        const auto m = stroke.move(at);
        const RubberBand band = *m->band;
        view->setOverlay([band](QPainter& p) { band.paint(p); }, band.area());
        app.processEvents();  // the view repaints the band's area
      }));
    }
    f.paints = counter.paints;
    f.releases.push_back(ms([&] {
      QImage shown = view->image();
      stroke.release(kTo, shown, owners, in);
      view->clearOverlay();
      view->setImage(shown);
    }));
    app.processEvents();
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QTemporaryDir dir;
  const QString big = dir.filePath("photo.jpg"), small = dir.filePath("small.jpg");
  writePhoto(big, {6000, 4000});
  writePhoto(small, {1224, 816});
  QDir(dir.path()).mkpath("Temp");

  const Figures large = drag(app, big, dir.filePath("Temp"), runs);
  const Figures one = drag(app, small, dir.filePath("Temp"), runs);

  std::vector<double> convert;
  const QString command = QString("convert '%1' -fill red -stroke red -draw 'rectangle %2,%3 %4,%5' -quality 75 '%6'")
                              .arg(big)
                              .arg(kFrom.x())
                              .arg(kFrom.y())
                              .arg(kTo.x())
                              .arg(kTo.y())
                              .arg(dir.filePath("convert.jpg"));
  for (int r = 0; r < runs; ++r) {
    const lv::bench::ChildRun c = lv::bench::runShell(command);
    if (!c.ran) {
      std::printf("convert did not run: %s\n", qPrintable(command));
      return 1;
    }
    convert.push_back(c.wall * 1000);
  }

  const double release = median(large.releases), baseline = median(convert);
  std::printf("Filled rectangle dragged (100,100)-(1100,800), %d moves a drag, %d drags (ms)\n", kMoves, runs);
  std::printf("  pointer move, 24 MP     median %6.2f   worst %6.2f   (a 60 Hz frame: 16.7)\n",
              median(large.moves), worst(large.moves));
  std::printf("  pointer move,  1 MP     median %6.2f   worst %6.2f\n", median(one.moves), worst(one.moves));
  std::printf("  view repaints during the moves: %d and %d of %d\n", large.paints, one.paints, kMoves * runs);
  std::printf("  release to history file, 24 MP JPEG     median %8.1f\n", release);
  std::printf("  convert, same rectangle into same JPEG  median %8.1f\n", baseline);
  std::printf("  ratio release / convert                        %.2f\n", baseline > 0 ? release / baseline : 0);
  return 0;
}
