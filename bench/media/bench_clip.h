#pragma once
// The 1080p30 clip the media benchmarks play: testsrc2 with a 48 kHz sine,
// libx264 veryfast and AAC, made once into /tmp/lv-bench-media and reused.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>

#include "bench/common/child_run.h"

namespace lv::bench {

// The clip of `seconds`, made when missing; empty when ffmpeg failed.
inline QString mediaClip1080(int seconds) {
  const QString dir = QStringLiteral("/tmp/lv-bench-media");
  const QString path = dir + QStringLiteral("/clip1080-%1s.mp4").arg(seconds);
  if (QFileInfo(path).size() > 0) return path;
  QDir().mkpath(dir);
  std::printf("making %s ...\n", qPrintable(path));
  std::fflush(stdout);
  const QString cmd =
      QStringLiteral(
          "ffmpeg -y -nostdin -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=%1 "
          "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=%1 -c:v libx264 -preset veryfast "
          "-pix_fmt yuv420p -c:a aac -shortest '%2.part.mp4' && mv '%2.part.mp4' '%2'")
          .arg(seconds)
          .arg(path);
  if (!runShell(cmd).ran) return {};
  return path;
}

}  // namespace lv::bench
