// MIDI through SDL2_mixer with the installed General MIDI sound font, heard
// through SDL's disk driver; and files that cannot sound.

#include <QSignalSpy>
#include <QtEndian>

#include <cmath>

#include "platform/media/midi_player.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

namespace lv::test {
namespace {

using media::MidiPlayer;

// One track: a flute (program 74) plays A4 (440 Hz) for half a second.
QByteArray smf() {
  const QByteArray track = QByteArray::fromHex("00C049" "00904564" "60804540" "00FF2F00");
  QByteArray file = QByteArray::fromHex("4D546864" "00000006" "0000" "0001" "0060");
  file += QByteArray("MTrk");
  quint32 len = qToBigEndian(quint32(track.size()));
  file += QByteArray(reinterpret_cast<const char*>(&len), 4);
  return file + track;
}

// The same music in a RIFF "RMID" wrapper.
QByteArray rmi() {
  const QByteArray midi = smf();
  auto le = [](quint32 v) {
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
  };
  QByteArray data = "data" + le(quint32(midi.size())) + midi;
  if (midi.size() % 2) data += '\0';
  return "RIFF" + le(quint32(4 + data.size())) + "RMID" + data;
}

// Strength of one frequency in the samples (Goertzel).
double power(const std::vector<int16_t>& s, double hz) {
  const double w = 2 * M_PI * hz / 48000.0, k = 2 * std::cos(w);
  double a = 0, b = 0;
  for (int16_t x : s) {
    const double c = x + k * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - k * a * b;
}

TEST(MediaMidi, PlaysMidAndRmiWithTheSoundFont) {
  if (MidiPlayer::defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI sound font";
  TempRoot root;
  root.write("a4.mid", smf());
  root.write("a4.rmi", rmi());
  for (const char* name : {"a4.mid", "a4.rmi"}) {
    SCOPED_TRACE(name);
    SoundRecording recording(root.file("midi.raw"));
    MidiPlayer player;
    QSignalSpy finished(&player, &MidiPlayer::finished);
    EXPECT_TRUE(MidiPlayer::isMidiFile(root.file(name)));
    ASSERT_TRUE(player.open(root.file(name))) << player.errorString().toStdString();
    player.play();
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 20000));
    EXPECT_FALSE(player.isPlaying());
    player.close();

    const std::vector<int16_t> heard = readRecording(root.file("midi.raw")).tone();
    ASSERT_GT(heard.size(), 4800u) << "something was heard";
    const double a4 = power(heard, 440.0);
    for (double other : {392.0, 494.0, 523.3, 349.2})
      EXPECT_GT(a4, 10 * power(heard, other)) << "440 Hz against " << other;
  }
}

TEST(MediaMidi, ReportsFilesItCannotSoundAsNotPlayable) {
  TempRoot root;
  root.write("a4.mid", smf());
  root.write("text.mid", "not MIDI at all");
  root.write("broken.sf2", QByteArray(2048, '\x33'));
  const struct {
    const char* file;
    QString font;
  } cases[] = {
      {"a4.mid", root.file("missing.sf2")},  // no sound font
      {"a4.mid", root.file("broken.sf2")},   // one that cannot be loaded
      {"text.mid", QString()},
      {"missing.mid", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.font.toStdString());
    MidiPlayer player;
    player.setSoundFont(c.font);
    EXPECT_FALSE(player.open(root.file(c.file)));
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.errorString().isEmpty());
    player.play();  // nothing to play: no effect
    EXPECT_FALSE(player.isPlaying());
  }
  EXPECT_FALSE(MidiPlayer::isMidiFile("song.mp3"));
}

}  // namespace
}  // namespace lv::test
