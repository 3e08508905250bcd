#pragma once
// MIDI files (".mid", and ".rmi", MIDI in a RIFF wrapper) through SDL2_mixer,
// which synthesises them with FluidSynth and a General MIDI sound font.
// Without a sound font (or with one that cannot be loaded) a file is not
// playable: open() fails and callers move on to the next file.
//
// SDL2_mixer has one music channel per process, so one MidiPlayer plays at a
// time; opening a file in another player stops this one.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace lv::media {

class MidiPlayer : public QObject {
  Q_OBJECT
 public:
  explicit MidiPlayer(QObject* parent = nullptr);
  ~MidiPlayer() override;

  static bool isMidiFile(const QString& path);  // by extension
  // The first General MIDI sound font installed, or empty.
  static QString defaultSoundFont();

  // The sound font to use (empty: defaultSoundFont()).
  void setSoundFont(const QString& path) { soundFont_ = path; }

  bool open(const QString& path);
  void close();
  bool isOpen() const { return music_ != nullptr; }
  QString errorString() const { return error_; }

  void play();
  void pause();
  void stop();
  bool isPlaying() const;
  void setVolume(double volume);  // 0..1

 signals:
  void finished();  // played to its end (queued)

 private:
  static void musicFinished();
  void* music_ = nullptr;  // Mix_Music
  QByteArray data_;        // the MIDI data the music reads from
  QString soundFont_, error_;
  double volume_ = 1.0;
  bool playing_ = false;
};

}  // namespace lv::media
