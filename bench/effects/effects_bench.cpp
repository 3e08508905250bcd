// Megapixels per second of the effect kernels on a 24-megapixel picture,
// against libvips and ImageMagick doing the same operation on the same
// picture in the same run. The external tools read and write their own fast
// formats (.v and .mpc); the time of a plain copy through the same tool is
// measured too and taken off, so the figures compare the operations.
//
//   bench_effects [work-folder]
#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/effects/pixel_kernels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kW = 6000, kH = 4000;
// 6000 × 4000 / 1e6 = 24.0 megapixels, the numerator of every rate.
constexpr double kMP = kW * kH / 1e6;

// Returns the fastest of the runs, two by default.
double msOf(const std::function<void()>& f, int runs = 2) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

// Best of two runs of an external command, in ms; negative when it failed.
double command(const QString& program, const QStringList& args) {
  // Becomes false if any run times out after 600,000 ms, crashes or exits with a nonzero code.
  bool ok = true;
  const double ms = msOf([&] {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      std::fprintf(stderr, "failed: %s\n", qPrintable(program + " " + args.join(' ')));
      ok = false;
    }
  });
  return ok ? ms : -1.0;
}

void row(const char* name, double ours, double vips, double magick) {
  // Milliseconds to megapixels per second: 24 MP in 400 ms gives 60 MP/s. A time of 0 or less
  // prints as 0.
  auto rate = [](double ms) { return ms > 0 ? kMP / (ms / 1000.0) : 0.0; };
  std::printf("%-26s %9.1f MP/s", name, rate(ours));
  // The ratio is the other tool's time over ours, so above 1 means our kernel is faster.
  if (vips > 0) std::printf("  vips %9.1f MP/s (ours/vips %.2f)", rate(vips), vips / ours);
  else std::printf("  vips %9s", "-");
  if (magick > 0) std::printf("  ImageMagick %9.1f MP/s (ours/IM %.2f)", rate(magick), magick / ours);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir tmp;
  // Without an argument, the work files go into a temporary folder that is removed at exit.
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&img);
    QLinearGradient g(0, 0, kW, kH);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(220, 180, 60));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 600; ++i) p.fillRect((i * 97) % kW, (i * 61) % kH, 120, 90, QColor::fromHsv(i % 360, 200, 200));
  }
  const QString png = dir + "/in.png", v = dir + "/in.v", mpc = dir + "/in.mpc";
  // The PNG is converted once into each tool's own format. These setup calls are not checked, so a
  // failure shows up later in the timed commands.
  img.convertToFormat(QImage::Format_RGB32).save(png);
  QProcess::execute("vips", {"copy", png, v});
  QProcess::execute("/usr/bin/convert", {png, mpc});
  // Plain copy times, taken off every operation of the same tool.
  const double vipsCopy = command("vips", {"copy", v, dir + "/o.v"});
  const double imCopy = command("/usr/bin/convert", {mpc, dir + "/o.mpc"});
  auto vipsOp = [&](QStringList args) {
    // Puts the input and output right after the operation name: {"gaussblur","10"} becomes
    // {"gaussblur", in.v, o.v, "10"}.
    args.insert(1, v);
    args.insert(2, dir + "/o.v");
    const double ms = command("vips", args);
    // Clamped at 1 ms, so an operation that finishes faster than a plain copy never yields a zero
    // or negative time; -1 marks a failure.
    return ms > 0 ? std::max(1.0, ms - vipsCopy) : -1.0;
  };
  auto imOp = [&](const QStringList& ops) {
    const double ms = command("/usr/bin/convert", QStringList{mpc} + ops + QStringList{dir + "/o.mpc"});
    return ms > 0 ? std::max(1.0, ms - imCopy) : -1.0;
  };
  // Target is the mirrored picture, so a transition has a second, different picture. Only output()
  // is timed, not creation or setup.
  auto effect = [&](const char* name, std::function<void(lv::imaging::effects::Effect&)> set) {
    auto e = lv::imaging::effects::createEffect(name);
    e->setPicture("Input", img);
    e->setPicture("Target", img.mirrored());
    set(*e);
    return msOf([&] { e->output(); });
  };

  std::printf("24-megapixel picture (%dx%d), best of two runs; tool copy time taken off: vips %.0f ms, ImageMagick %.0f ms\n",
              kW, kH, vipsCopy, imCopy);
  for (double sigma : {2.0, 10.0, 50.0}) {
    const double ours = msOf([&] { lv::imaging::effects::gaussianBlur(img, sigma); });
    char label[64];
    std::snprintf(label, sizeof label, "Gaussian blur sigma %.0f", sigma);
    // ImageMagick's 0xN form passes radius 0 and sigma N.
    row(label, ours, vipsOp({"gaussblur", QString::number(sigma)}),
        imOp({"-blur", QStringLiteral("0x%1").arg(sigma)}));
  }
  {
    const double ours = msOf([&] { lv::imaging::effects::boxBlur(img, 10); });
    // A separable 21-tap box through vips; ImageMagick's mean filter.
    QFile mask(dir + "/box.mat");
    mask.open(QIODevice::WriteOnly);
    // One row of 21 ones, since radius 10 means 2 × 10 + 1 taps. convsep applies it both
    // horizontally and vertically.
    QByteArray m = "21 1 21 0\n";
    for (int i = 0; i < 21; ++i) m += "1 ";
    mask.write(m + "\n");
    mask.close();
    row("Box blur radius 10", ours, vipsOp({"convsep", dir + "/box.mat", "--precision", "integer"}),
        imOp({"-statistic", "mean", "21x21"}));
  }
  // No vips operation is measured for this row or the three below, so -1 prints as a dash.
  row("Hue rotation", effect("HueAdjust", [](auto& e) { e.setNumber("Hue", 0.3); }), -1,
      imOp({"-modulate", "100,100,154"}));
  row("Contrast", effect("Contrast", [](auto& e) { e.setNumber("Contrast", 1.5); }),
      -1, imOp({"-level", "17%,83%"}));
  row("Swirl", effect("Swirl", [](auto& e) { e.setNumber("SpiralStrength", 20); }), -1,
      imOp({"-swirl", "180"}));
  row("Fade transition at 50", effect("FadeTransition", [](auto& e) { e.setNumber("Progress", 50); }), -1,
      std::max(1.0, command("/usr/bin/composite", {"-blend", "50", mpc, mpc, dir + "/o.mpc"}) - imCopy));
  return 0;
}
