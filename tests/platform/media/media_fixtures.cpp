/*
 * Test media is made on demand by running the ffmpeg command-line tool into one temporary folder
 * per process, and each clip is made once and then reused by path. Environment variables set
 * during static initialisation send SDL sound output to a file. SoundRecording points that output
 * at a chosen file for its lifetime, and readRecording turns such a file into left-channel samples
 * for the Recording measurements. The image helpers read a grey level from a frame's centre, and
 * waitSettled runs a player command and waits for its position to settle.
 */
#include "tests/platform/media/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/support/wait.h"

namespace lv::test {

namespace {

QString clipFolder() {
  // Static, so the folder is created on first use and removed at process exit along with the
  // QTemporaryDir.
  static QTemporaryDir dir(QDir::tempPath() + "/lv-media-clips-XXXXXX");
  return dir.path();
}

// Where sound goes that no test listens to.
QString unheardSound() { return clipFolder() + "/unheard.raw"; }

// No sound card is needed: every device writes to a file, ten times faster
// than real time (2 ms per 20 ms buffer). Set before SDL starts.
const bool soundToFile = [] {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  setenv("SDL_DISKAUDIOFILE", unheardSound().toLocal8Bit().constData(), 1);
  return true;
}();

// Makes a clip once per process.
QString clip(const QString& name, const QStringList& args) {
  // Cache keyed by clip name. The path is stored even after a failed run, so a clip is never
  // attempted twice.
  static std::map<QString, QString> made;
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  const QString path = clipFolder() + "/" + name;
  // The output path goes last, after every input and codec argument.
  EXPECT_TRUE(runFfmpeg(args + QStringList{path})) << "cannot make " << name.toStdString();
  made[name] = path;
  return path;
}

}  // namespace

bool runFfmpeg(const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // -y overwrites existing output, -nostdin keeps ffmpeg from reading the terminal, and only
  // errors are printed, on this process's stderr.
  p.start("ffmpeg", QStringList{"-y", "-nostdin", "-loglevel", "error"} + args);
  // A run longer than 60 s is killed and reported as a failure.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace clips {
QString counter() {
  // Each frame's grey is eight times its frame number, and lossless ffv1 keeps that level exact.
  // At 10 fps for 3 s, frames 0 to 29 have greys 0 to 232.
  return clip("counter.mkv",
              {"-f", "lavfi", "-i",
               "color=c=black:s=160x120:r=10:d=3,format=rgb24,geq=r='N*8':g='N*8':b='N*8'",
               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-c:v",
               "ffv1", "-pix_fmt", "bgr0", "-c:a", "flac", "-shortest"});
}
QString toneWav() {
  return clip("tone.wav", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2"});
}
QString patternMp4() {
  return clip("pattern.mp4",
              {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=3", "-f", "lavfi", "-i",
               "sine=frequency=440:sample_rate=44100:duration=3", "-c:v", "libx264", "-preset",
               "veryfast", "-g", "30", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "96k",
               "-shortest"});
}
QString colourMp4() {
  return clip("colour.mp4",
              {"-f", "lavfi", "-i", "color=c=0x2080e0:size=320x240:rate=25:duration=2", "-f",
               "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:v", "libx264",
               "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}
QString patternAvi() {
  return clip("pattern.avi",
              {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=3", "-f", "lavfi", "-i",
               "sine=frequency=440:sample_rate=44100:duration=3", "-c:v", "mpeg4", "-q:v", "3",
               "-c:a", "libmp3lame", "-shortest"});
}
}  // namespace clips

int centreGrey(const QImage& frame) {
  if (frame.isNull()) return -1;
  const QImage f = frame.convertToFormat(QImage::Format_RGB32);
  const int cx = f.width() / 2, cy = f.height() / 2;
  int sum = 0, n = 0;
  // Averages the 64 pixels of the 8x8 block around the centre to smooth out single-pixel noise.
  for (int y = cy - 4; y < cy + 4; ++y)
    for (int x = cx - 4; x < cx + 4; ++x, ++n) sum += qGray(f.pixel(x, y));
  return sum / n;
}

int counterFrame(const QImage& frame) {
  const int grey = centreGrey(frame);
  // Inverts the counter clip's N*8 grey: a grey of 96 gives frame 12, and a null frame gives -1.
  return grey < 0 ? -1 : int(std::lround(grey / 8.0));
}

std::vector<int16_t> Recording::tone() const {
  std::vector<int16_t> out;
  out.reserve(left.size());
  size_t i = 0;
  while (i < left.size()) {
    // Runs of fewer than 8 zero samples are kept as part of the tone, since a wave can cross zero;
    // longer runs are dropped as silence.
    if (left[i] == 0) {
      size_t j = i;
      while (j < left.size() && left[j] == 0) ++j;
      if (j - i < 8) out.insert(out.end(), left.begin() + long(i), left.begin() + long(j));
      i = j;
    } else {
      out.push_back(left[i++]);
    }
  }
  return out;
}

// Assumes 48000 samples per second, so 96000 kept samples give 2 s.
double Recording::toneSeconds() const { return double(tone().size()) / 48000.0; }

double Recording::toneFrequency() const {
  const std::vector<int16_t> t = tone();
  // Less than 4800 samples (0.1 s at 48 kHz) is too short to measure and gives 0.
  if (t.size() < 4800) return 0;
  int crossings = 0;
  // Counts upward zero crossings, one per cycle, so 880 crossings over 2 s give 440 Hz.
  for (size_t i = 1; i < t.size(); ++i)
    if (t[i - 1] < 0 && t[i] >= 0) ++crossings;
  return crossings / (double(t.size()) / 48000.0);
}

int Recording::peak() const {
  int p = 0;
  for (int16_t s : left) p = std::max(p, std::abs(int(s)));
  return p;
}

Recording readRecording(const QString& path) {
  QFile f(path);
  Recording r;
  if (!f.open(QIODevice::ReadOnly)) return r;
  const QByteArray bytes = f.readAll();
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
  // Each frame holds two 16-bit samples, left then right, in four bytes. A trailing partial frame
  // is ignored.
  const size_t frames = size_t(bytes.size()) / 4;
  r.left.resize(frames);
  for (size_t i = 0; i < frames; ++i) r.left[i] = samples[i * 2];
  return r;
}

SoundRecording::SoundRecording(const QString& path) {
  (void)soundToFile;
  setenv("SDL_DISKAUDIOFILE", path.toLocal8Bit().constData(), 1);
}

SoundRecording::~SoundRecording() {
  // Points output back at the shared discard file so later sound does not land in this recording.
  setenv("SDL_DISKAUDIOFILE", unheardSound().toLocal8Bit().constData(), 1);
}

double waitSettled(media::MediaPlayer& player, const std::function<void()>& command, int ms) {
  QSignalSpy settled(&player, &media::MediaPlayer::positionSettled);
  command();
  // NaN means the position did not settle within ms.
  if (!waitUntil([&] { return settled.count() > 0; }, ms)) return std::nan("");
  // Frames are posted before the settling: let the newest one arrive.
  QCoreApplication::processEvents();
  // Returns the position carried by the latest settle signal.
  return settled.takeLast().at(0).toDouble();
}

}  // namespace lv::test
