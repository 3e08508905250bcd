// Writing a marked clip to a new file: the container by extension, the
// marked length, progress and completion, refusals and cancelling.

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "platform/media/ffmpeg.h"
#include "platform/media/local_media.h"
#include "platform/media/media_converter.h"
#include "platform/media/media_player.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::test {
namespace {

using media::MediaConverter;

// What a written file holds when read back: the container name, the length of each stream in
// seconds, the video packet count and the picture size.
struct Probe {
  QString format;
  double video = 0, audio = 0;  // seconds of each stream
  int frames = 0;
  QSize size;
};

// Reads a written file back with libavformat, counting the video frames.
Probe probe(const QString& path) {
  Probe p;
  QString error;
  media::InputPtr in = media::openLocalMedia(path, &error);
  EXPECT_TRUE(in) << error.toStdString();
  if (!in) return p;
  p.format = QString::fromLatin1(in->iformat->name);
  // A negative index means no stream of that type exists; packets are then never matched to it.
  const int v = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (v >= 0) p.size = QSize(in->streams[v]->codecpar->width, in->streams[v]->codecpar->height);
  media::PacketPtr pkt = media::makePacket();
  int64_t vFirst = INT64_MAX, vEnd = 0, aEnd = 0, aFirst = INT64_MAX;
  while (av_read_frame(in.get(), pkt.get()) >= 0) {
    // Uses pts when set and falls back to dts; a packet with neither is still counted as a frame
    // but adds nothing to the timing.
    const int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    if (pkt->stream_index == v) ++p.frames;
    if (t != AV_NOPTS_VALUE && pkt->stream_index == v) {
      vFirst = std::min(vFirst, t);
      // A stream ends at its last timestamp plus that packet's duration. With a 1/30 time base,
      // packets 0 to 44 of duration 1 give vEnd 45.
      vEnd = std::max(vEnd, t + pkt->duration);
    } else if (t != AV_NOPTS_VALUE && pkt->stream_index == a) {
      aFirst = std::min(aFirst, t);
      aEnd = std::max(aEnd, t + pkt->duration);
    }
    // Each packet is released before the next read reuses it.
    av_packet_unref(pkt.get());
  }
  // The span from the first timestamp to the last end is converted by the stream's time base, so
  // 45 ticks at 1/30 give 1.5 s.
  if (v >= 0 && p.frames > 0)
    p.video = double(vEnd - vFirst) * av_q2d(in->streams[v]->time_base);
  // aEnd stays 0 when no audio packet carried a timestamp, which leaves audio at 0.
  if (a >= 0 && aEnd > 0)
    p.audio = double(aEnd - aFirst) * av_q2d(in->streams[a]->time_base);
  return p;
}

// seconds is the expected length: end minus start, or up to the source's 3 s end when end is 0 or
// lies past it. At 30 fps that gives about seconds times 30 frames, for example 45 for 1.5 s.
TEST(MediaConverter, WritesTheMarkedClipInTheContainerOfTheExtension) {
  const struct {
    const char* target;
    const char* format;
    double start, end, seconds;
  } cases[] = {
      {"clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 0.5, 2.0, 1.5},
      {"clip.avi", "avi", 1.0, 2.5, 1.5},
      {"CLIP.AVI", "avi", 0.0, 0.0, 3.0},  // no end mark: to the end
      {"clip.mkv", "matroska,webm", 2.0, 9.0, 1.0},  // an end past the file's end
      {"clip.mpg", "mpeg", 1.0, 2.0, 1.0},
      {"clip.wmv", "asf", 0.5, 1.5, 1.0},
  };
  TempRoot root;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    MediaConverter converter;
    QSignalSpy progress(&converter, &MediaConverter::progress);
    QSignalSpy completed(&converter, &MediaConverter::completed);
    QSignalSpy failed(&converter, &MediaConverter::failed);
    converter.setSource(clips::patternMp4());
    converter.setTarget(root.file(c.target));
    converter.setSelection(c.start, c.end);
    ASSERT_TRUE(converter.start());
    EXPECT_TRUE(converter.isRunning());
    // Either end signal stops the wait, so a failure is reported without running to the 30 s
    // limit.
    ASSERT_TRUE(waitUntil([&] { return completed.count() + failed.count() > 0; }, 30000));
    // failed carries a code and a message, and the message is argument 1.
    ASSERT_EQ(failed.count(), 0) << failed.first().at(1).toString().toStdString();
    EXPECT_EQ(completed.first().at(0).toString(), root.file(c.target));
    EXPECT_FALSE(converter.isRunning());

    std::vector<int> percents;
    for (const auto& args : progress) percents.push_back(args.at(0).toInt());
    ASSERT_FALSE(percents.empty());
    // Progress must never go backwards and must finish at exactly 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);

    const Probe p = probe(root.file(c.target));
    EXPECT_EQ(p.format, QString::fromLatin1(c.format));
    EXPECT_EQ(p.size, QSize(320, 240));
    // 0.07 s is about two frames at 30 fps.
    EXPECT_NEAR(p.video, c.seconds, 0.07);
    EXPECT_NEAR(p.audio, c.seconds, 0.07);
    EXPECT_NEAR(p.frames, c.seconds * 30, 2);
  }
  // Only the targets are left: no temporary files.
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), std::size(cases));
}

TEST(MediaConverter, TakesTheMarksSetOnThePlayer) {
  TempRoot root;
  media::MediaPlayer player;
  ASSERT_TRUE(player.open(clips::patternMp4()));
  // A freshly opened file's selection covers all of it, from 0 to its duration.
  EXPECT_EQ(player.selectionStart(), 0.0);
  EXPECT_EQ(player.selectionEnd(), player.duration());
  // Each mark is taken at the position the player settled on, so the seek must finish before
  // marking.
  waitSettled(player, [&] { player.seek(0.6); });
  player.markSelectionStart();
  waitSettled(player, [&] { player.seek(1.8); });
  player.markSelectionEnd();
  EXPECT_NEAR(player.selectionStart(), 0.6, 0.02);
  EXPECT_NEAR(player.selectionEnd(), 1.8, 0.02);

  MediaConverter converter;
  QSignalSpy completed(&converter, &MediaConverter::completed);
  converter.setSource(player.source());
  converter.setTarget(root.file("marked.avi"));
  converter.setSelection(player.selectionStart(), player.selectionEnd());
  ASSERT_TRUE(converter.start());
  ASSERT_TRUE(waitUntil([&] { return completed.count() == 1; }, 30000));
  const Probe p = probe(root.file("marked.avi"));
  // 1.8 minus 0.6 gives the 1.2 s expected in both streams.
  EXPECT_NEAR(p.video, 1.2, 0.07);
  EXPECT_NEAR(p.audio, 1.2, 0.07);
}

TEST(MediaConverter, RefusesTargetsItMustNotWrite) {
  TempRoot root;
  const QString source = root.file("source.mp4");
  ASSERT_TRUE(QFile::copy(clips::patternMp4(), source));
  // The source must also be recognised through a symlink and through a path that passes via sub/..
  ASSERT_TRUE(QFile::link(source, root.file("link.mp4")));
  QDir().mkpath(root.file("sub"));
  // A directory named like a valid target must be refused as BadTarget.
  QDir().mkpath(root.file("folder.avi"));
  // Kept to show afterwards that no refused case altered the source.
  const QByteArray original = root.read("source.mp4");

  // An end before or equal to the start counts as an empty selection. The 0/0 pair used elsewhere
  // means the whole file instead.
  const struct {
    QString target;
    double start, end;
    int code;
  } cases[] = {
      {source, 0, 0, MediaConverter::TargetIsSource},
      {root.file("sub/../source.mp4"), 0, 0, MediaConverter::TargetIsSource},
      {root.file("link.mp4"), 0, 0, MediaConverter::TargetIsSource},
      {root.file("clip.xyz"), 0, 0, MediaConverter::BadTarget},
      {root.file("noextension"), 0, 0, MediaConverter::BadTarget},
      {root.file("folder.avi"), 0, 0, MediaConverter::BadTarget},
      {"http://127.0.0.1:9/clip.mp4", 0, 0, MediaConverter::BadTarget},
      {"file:" + root.file("clip.mp4"), 0, 0, MediaConverter::BadTarget},
      {QString(), 0, 0, MediaConverter::BadTarget},
      {root.file("clip.mp4"), 2.0, 1.0, MediaConverter::EmptySelection},
      {root.file("clip.mp4"), 1.0, 1.0, MediaConverter::EmptySelection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    MediaConverter converter;
    QSignalSpy failed(&converter, &MediaConverter::failed);
    converter.setSource(source);
    converter.setTarget(c.target);
    converter.setSelection(c.start, c.end);
    // Refusals make start() return false; the failed signal with the reason code is still expected
    // afterwards.
    EXPECT_FALSE(converter.start());
    EXPECT_FALSE(converter.isRunning());
    // The signal may be queued, so it is awaited rather than counted right after start().
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().at(0).toInt(), c.code);
    EXPECT_FALSE(failed.first().at(1).toString().isEmpty());
  }
  EXPECT_EQ(root.read("source.mp4"), original);
  EXPECT_FALSE(QFile::exists(root.file("clip.mp4")));
}

TEST(MediaConverter, ABrokenSourceFailsAndLeavesNoTarget) {
  TempRoot root;
  // A source of filler bytes. start() still accepts it, and the BadSource failure arrives later.
  root.write("broken.mp4", QByteArray(8192, '\x11'));
  root.write("keep.avi", "an earlier file of that name");
  MediaConverter converter;
  QSignalSpy failed(&converter, &MediaConverter::failed);
  converter.setSource(root.file("broken.mp4"));
  converter.setTarget(root.file("keep.avi"));
  ASSERT_TRUE(converter.start());
  ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }, 10000));
  EXPECT_EQ(failed.first().at(0).toInt(), MediaConverter::BadSource);
  // A file already at the target keeps its contents when conversion fails. The count of 2 files
  // shows no temporary file was left behind.
  EXPECT_EQ(root.read("keep.avi"), QByteArray("an earlier file of that name"));
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(MediaConverter, ResetCancelsARunningConversionSilently) {
  TempRoot root;
  MediaConverter converter;
  QSignalSpy completed(&converter, &MediaConverter::completed);
  QSignalSpy failed(&converter, &MediaConverter::failed);
  converter.setSource(clips::patternMp4());
  converter.setTarget(root.file("clip.mp4"));
  ASSERT_TRUE(converter.start());
  // reset() straight after start() cancels the run and clears the settings, as the empty source
  // shows.
  converter.reset();
  EXPECT_FALSE(converter.isRunning());
  EXPECT_TRUE(converter.source().isEmpty());
  // Delivers any signal already queued; none may have been emitted by the cancelled run.
  QCoreApplication::processEvents();
  EXPECT_EQ(completed.count() + failed.count(), 0);
  // Cancelled before the end: no target and no temporary file (if it got
  // to the end first, the finished target is all there is).
  const QStringList left = QDir(root.path()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_TRUE(left.isEmpty() || left == QStringList{"clip.mp4"}) << left.join(",").toStdString();
}

}  // namespace
}  // namespace lv::test
