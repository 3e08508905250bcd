// CPU cost of playing 1080p H.264 with sound: our player (decode, colour
// conversion to the QImages a view gets, sound resampled and played through
// SDL), against the decode floor `ffmpeg -i FILE -f null -` and against
// `mpv --vo=null --ao=null FILE`, in one run. Prints CPU seconds per second
// of video and the ratios.
//
//   bench_media [seconds]          (default a 10 s clip)
//
// The clip (testsrc2 1920x1080 at 30 fps, a 48 kHz sine, libx264 veryfast,
// AAC) is generated once into /tmp/lv-bench-media and reused. Our player and
// mpv both play in real time (SDL's dummy driver paces sound like a card
// would); ffmpeg decodes as fast as it can.

#include "bench/common/child_run.h"
#include "bench/media/bench_clip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "platform/media/media_player.h"

namespace {

using lv::bench::cpuSeconds;

struct Figure {
  double cpu = -1;   // CPU seconds; negative when the tool failed
  double wall = 0;
};

// Runs a shell command, returns its CPU time (children included).
Figure runTool(const QString& command) {
  const lv::bench::ChildRun r = lv::bench::runShell(command);
  return {r.ran ? r.cpu : -1, r.wall};
}


Figure playOurs(const QString& path, int* frames) {
  lv::media::MediaPlayer player;
  Figure f;
  if (!player.open(path)) {
    std::fprintf(stderr, "cannot open: %s\n", qPrintable(player.errorString()));
    return f;
  }
  QObject::connect(&player, &lv::media::MediaPlayer::frameReady,
                   [frames](const QImage& image, double) {
                     if (!image.isNull()) ++*frames;
                   });
  QObject::connect(&player, &lv::media::MediaPlayer::finished, qApp, &QCoreApplication::quit);
  QObject::connect(&player, &lv::media::MediaPlayer::errorOccurred, [](const QString& m) {
    std::fprintf(stderr, "player: %s\n", qPrintable(m));
  });
  rusage before{}, after{};
  QElapsedTimer clock;
  getrusage(RUSAGE_SELF, &before);
  clock.start();
  player.play();
  QCoreApplication::exec();
  getrusage(RUSAGE_SELF, &after);
  f.wall = clock.elapsed() / 1000.0;
  f.cpu = cpuSeconds(after) - cpuSeconds(before);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // No sound card needed: SDL's dummy driver plays in real time, silently.
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  const QString clip = lv::bench::mediaClip1080(seconds);
  if (clip.isEmpty()) {
    std::fprintf(stderr, "cannot make the clip (is ffmpeg installed?)\n");
    return 1;
  }

  int frames = 0;
  const Figure ours = playOurs(clip, &frames);
  const Figure floor = runTool(QStringLiteral("ffmpeg -nostdin -loglevel error -i '%1' -f null -").arg(clip));
  const Figure mpv = runTool(
      QStringLiteral("mpv --no-config --really-quiet --vo=null --ao=null '%1' >/dev/null").arg(clip));

  std::printf("1080p30 H.264 + AAC, %d s, on %ld cores\n", seconds, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-34s %10s %10s %14s %8s\n", "", "CPU s", "wall s", "CPU s per s", "ratio");
  auto row = [&](const char* name, const Figure& f) {
    if (f.cpu < 0) {
      std::printf("%-34s %10s\n", name, "missing");
      return;
    }
    std::printf("%-34s %10.2f %10.2f %14.3f", name, f.cpu, f.wall, f.cpu / seconds);
    if (floor.cpu > 0) std::printf(" %8.2f", f.cpu / floor.cpu);
    std::printf("\n");
  };
  row("lumivault player (frames as QImage)", ours);
  row("ffmpeg -f null (decode floor)", floor);
  row("mpv --vo=null --ao=null", mpv);
  std::printf("frames delivered: %d of %d\n", frames, seconds * 30);
  if (ours.cpu > 0 && mpv.cpu > 0) std::printf("ours / mpv: %.2f\n", ours.cpu / mpv.cpu);
  return ours.cpu < 0 ? 1 : 0;
}
