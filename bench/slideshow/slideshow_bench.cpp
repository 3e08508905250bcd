// Slide-show players, against other tools in the same run:
//
//   bench_slideshow transitions [frames]
//     Frames per second of five transitions at 1600 x 900 (the effect's
//     output for every step from 0 to 100), against ffmpeg's xfade doing the
//     matching transition on the same two pictures: each picture decoded
//     once and looped inside the filter graph, in an RGB format, and the
//     time of the same graph without xfade taken off, so the blend is what
//     is compared.
//
//   bench_slideshow solid [seconds]
//     Frames per second of the 3-D player (a cube wearing a 1600 x 900
//     picture) at 800 x 450 and 1600 x 900, turning alone and during a
//     transition, against glmark2's textured cube and mpv's OpenGL output of
//     a clip of that size, on the same display. Run it under an X server
//     with Mesa, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" (platform xcb).
#include "platform/imaging/effects/effect_registry.h"
#include "slideshow/gl_probe.h"
#include "slideshow/solid_player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace lv;
using namespace lv::slideshow;

namespace {

constexpr int kW = 1600, kH = 900;

QImage makePicture(int seed) {
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  QLinearGradient g(0, 0, kW, kH);
  g.setColorAt(0, QColor::fromHsv(seed * 70 % 360, 200, 220));
  g.setColorAt(1, QColor::fromHsv(seed * 70 % 360 + 120, 160, 90));
  p.fillRect(img.rect(), g);
  for (int i = 0; i < 200; ++i)
    p.fillRect((i * 97 + seed * 31) % kW, (i * 61) % kH, 90, 60, QColor::fromHsv((i * 13 + seed * 50) % 360, 200, 200));
  return img;
}

// Wall seconds of a command, best of two; negative when it failed.
double seconds(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  double best = -1;
  for (int i = 0; i < 2; ++i) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      std::fprintf(stderr, "failed: %s %s\n%s\n", qPrintable(program), qPrintable(args.join(' ')),
                   p.readAll().constData());
      return -1;
    }
    const double s = t.nsecsElapsed() / 1e9;
    if (out) *out = p.readAll();
    if (best < 0 || s < best) best = s;
  }
  return best;
}

int transitions(int frames) {
  QTemporaryDir dir;
  const QImage a = makePicture(1), b = makePicture(2);
  const QString pa = dir.filePath("a.png"), pb = dir.filePath("b.png");
  a.convertToFormat(QImage::Format_RGB32).save(pa);
  b.convertToFormat(QImage::Format_RGB32).save(pb);
  // The same frames per run for both: `frames` steps across the transition.
  auto graph = [&](const QString& xfade) {
    const QString loop = "format=gbrp,loop=loop=-1:size=1:start=0,setpts=N/25/TB";
    const QString tail = xfade.isEmpty() ? "[a][b]blend=all_mode=normal:all_opacity=0" : "[a][b]" + xfade;
    return QStringList{"-v", "error", "-i", pa, "-i", pb, "-filter_complex",
                       "[0]" + loop + "[a];[1]" + loop + "[b];" + tail, "-frames:v", QString::number(frames),
                       "-f", "null", "-"};
  };
  // The floor: the graph with a blend that passes the first input through.
  const double floor = seconds("ffmpeg", graph({}));
  const double duration = frames / 25.0;
  const struct {
    const char* ours;
    const char* xfade;
  } pairs[] = {{"FadeTransition", "fade"},
               {"DissolveTransition", "dissolve"},
               {"CircleTransition", "circleopen"},
               {"PixelateTransition", "pixelize"},
               {"SlideTransition", "slideleft"}};
  std::printf("transitions at %dx%d, %d frames each (ffmpeg floor %.3f s)\n", kW, kH, frames, floor);
  for (const auto& pr : pairs) {
    auto effect = imaging::effects::createEffect(pr.ours);
    if (!effect) {
      std::printf("%-20s not available\n", pr.ours);
      continue;
    }
    effect->setPicture("Input", a);
    effect->setPicture("Target", b);
    QElapsedTimer t;
    t.start();
    volatile unsigned sink = 0;
    for (int i = 0; i < frames; ++i) {
      effect->setNumber("Progress", 100.0 * i / (frames - 1));
      sink = sink + effect->output().constBits()[0];
    }
    const double ours = t.nsecsElapsed() / 1e9;
    const double theirs =
        seconds("ffmpeg", graph(QString("xfade=transition=%1:duration=%2:offset=0").arg(pr.xfade).arg(duration)));
    const double blend = theirs - floor;
    std::printf("%-20s %8.1f fps   xfade %-11s %8.1f fps (%.2f s, floor taken off)   ours/xfade %.2f\n", pr.ours,
                frames / ours, pr.xfade, blend > 0 ? frames / blend : 0.0, theirs, blend > 0 ? blend / ours : 0.0);
  }
  return 0;
}

class NoSound : public SoundPort {
 public:
  void play(const QString&) override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  bool ended() const override { return false; }
};

// Frames per second of the player over `ms`, turning (and, with
// `transition`, running transitions one after the other all the while).
double solidFps(QSize size, bool transition, int ms, const QString& a, const QString& b) {
  ShowSettings s;
  s.show = "Bench";
  s.solid = Solid::Cube;
  ShowRows rows;
  const QString effect = "FadeTransition";
  rows.pictures = {{a, " 5", ""}, {b, " 5", effect}, {a, " 5", effect}};
  auto* w = new TSLSRun2(s, rows, std::make_unique<NoSound>());
  w->setWindowState(Qt::WindowNoState);
  w->resize(size);
  w->setUntimed(true);
  w->Form3DShow();
  if (!QTest::qWaitForWindowExposed(w)) std::fprintf(stderr, "the window was not shown\n");
  w->resize(size);
  QTest::qWait(300);
  if (transition) w->driver().Timer1Timer();  // the next picture arrives with a transition
  QElapsedTimer t;
  const qint64 before = w->framesDrawn();
  t.start();
  int step = 0;
  while (t.elapsed() < ms) {
    if (transition) {
      // A transition step on every frame: the texture is renewed each time.
      w->driver().TrackBar1Change(step % 101);
      ++step;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  const double fps = (w->framesDrawn() - before) * 1000.0 / t.elapsed();
  w->close();
  QCoreApplication::processEvents();
  return fps;
}

int solid(int secondsEach) {
  if (!openGLAvailable()) {
    std::fprintf(stderr, "no OpenGL here: run under an X server (platform xcb)\n");
    return 1;
  }
  QTemporaryDir dir;
  const QString a = dir.filePath("a.png"), b = dir.filePath("b.png");
  makePicture(1).save(a);
  makePicture(2).save(b);
  for (QSize size : {QSize(800, 450), QSize(1600, 900)}) {
    const double turning = solidFps(size, false, secondsEach * 1000, a, b);
    const double during = solidFps(size, true, secondsEach * 1000, a, b);
    QByteArray out;
    const QString wh = QString("%1x%2").arg(size.width()).arg(size.height());
    double glmark = 0;
    if (seconds("glmark2", {"-s", wh, "-b", "texture:texture-filter=linear:duration=" + QString::number(secondsEach)},
                &out) > 0) {
      const auto m = QRegularExpression(R"(FPS:\s*(\d+))").match(QString::fromLatin1(out));
      if (m.hasMatch()) glmark = m.captured(1).toDouble();
    }
    const QString clip = dir.filePath(wh + ".mp4");
    QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                 QString("testsrc2=size=%1:rate=30:duration=10").arg(wh), "-c:v", "libx264",
                                 "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip});
    const int mpvFrames = 300;
    const double mpvSeconds = seconds("mpv", {"--vo=gpu", "--gpu-sw", "--untimed", "--no-audio", "--really-quiet",
                                              QString("--frames=%1").arg(mpvFrames), clip});
    std::printf("%-9s ours turning %7.1f fps, during a transition %7.1f fps   glmark2 texture %7.1f fps   "
                "mpv --vo=gpu --gpu-sw %7.1f fps\n",
                qPrintable(wh), turning, during, glmark, mpvSeconds > 0 ? mpvFrames / mpvSeconds : 0.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  if (mode == "transitions") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return transitions(argc > 2 ? std::atoi(argv[2]) : 100);
  }
  if (mode == "solid") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return solid(argc > 2 ? std::atoi(argv[2]) : 4);
  }
  std::fprintf(stderr, "usage: bench_slideshow transitions [frames] | solid [seconds]\n");
  return 2;
}
