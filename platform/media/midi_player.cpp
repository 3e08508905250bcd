/*
 * Plays MIDI and RMID files through SDL_mixer's single music channel, using a sound font. Every
 * player shares one mixer device, reference-counted under mixerMutex, and playingPlayer names the
 * one whose music is in the mixer. open() checks the path, the sound font and the MIDI header,
 * takes a mixer reference and loads the music from bytes the player keeps; close() gives all of it
 * back. The end of the music is reported on SDL's audio thread and posted to the player's own
 * thread.
 */
#include "platform/media/midi_player.h"

#include <SDL_mixer.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/media/local_media.h"
#include "platform/media/sdl_audio.h"

namespace lv::media {

namespace {

// The mixer's device is shared by every MidiPlayer and open while any has a
// file open.
std::mutex mixerMutex;
// Counts players holding the device; changed only with mixerMutex held.
int mixerUsers = 0;
// Atomic because musicFinished reads it on the audio thread without the mutex.
std::atomic<MidiPlayer*> playingPlayer{nullptr};  // whose music is in the mixer

bool openMixer(QString* error) {
  if (mixerUsers > 0) {
    ++mixerUsers;
    return true;
  }
  if (!initSdlAudio(error)) return false;
  Mix_Init(MIX_INIT_MID);
  // 48 kHz, native-endian 16-bit, stereo, 1024-sample buffer; on failure it retries once after
  // fallBackToDummyAudio.
  if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    if (!fallBackToDummyAudio(error)) return false;
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      *error = QStringLiteral("sound output cannot be opened: %1").arg(Mix_GetError());
      return false;
    }
  }
  ++mixerUsers;
  return true;
}

void closeMixer() {
  // The last user closes the device and unloads the decoders.
  if (--mixerUsers == 0) {
    Mix_CloseAudio();
    Mix_Quit();
  }
}

// The MIDI data of a file: the file itself, or the "data" chunk of a RIFF
// "RMID" file.
QByteArray midiData(const QByteArray& file) {
  // Anything but "RIFF", size, "RMID" is returned as it is.
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "RMID") return file;
  qsizetype at = 12;
  while (at + 8 <= file.size()) {
    const QByteArray id = file.mid(at, 4);
    quint32 size = 0;
    std::memcpy(&size, file.constData() + at + 4, 4);  // little-endian
    at += 8;
    if (id == "data") return file.mid(at, qsizetype(size));
    // Chunks are padded to even length: a size of 5 skips 6 bytes. With no "data" chunk the empty
    // result fails open()'s header check.
    at += qsizetype(size) + (size & 1);
  }
  return {};
}

// FluidSynth skips a sound font it cannot read and plays silence, so the
// file is checked first: SoundFont 2 and 3 files are RIFF "sfbk" files.
bool isSoundFont(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(12);
  // Bytes 0–3 must be "RIFF" and bytes 8–11 the form type.
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "sfbk";
}

}  // namespace

MidiPlayer::MidiPlayer(QObject* parent) : QObject(parent) {}

MidiPlayer::~MidiPlayer() { close(); }

bool MidiPlayer::isMidiFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("mid") || suffix == QLatin1String("midi") ||
         suffix == QLatin1String("rmi");
}

QString MidiPlayer::defaultSoundFont() {
  static const char* const candidates[] = {
      "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/soundfonts/default.sf2",
  };
  // The first existing candidate in this order wins; empty when none exists.
  for (const char* c : candidates)
    if (QFileInfo(QString::fromLatin1(c)).isFile()) return QString::fromLatin1(c);
  return {};
}

bool MidiPlayer::open(const QString& path) {
  close();
  error_.clear();
  if (localMediaUrl(path, true, &error_).isEmpty()) return false;
  // A font set on the player takes precedence over the installed defaults.
  const QString font = soundFont_.isEmpty() ? defaultSoundFont() : soundFont_;
  if (font.isEmpty() || !QFileInfo(font).isFile()) {
    error_ = QStringLiteral("\"%1\" is not playable: no sound font is installed").arg(path);
    return false;
  }
  if (!isSoundFont(font)) {
    error_ = QStringLiteral("\"%1\" is not playable: \"%2\" is not a sound font").arg(path, font);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString());
    return false;
  }
  // At most 16 MiB is read; anything past that is cut off.
  const QByteArray data = midiData(file.read(16 * 1024 * 1024));
  if (!data.startsWith("MThd")) {
    error_ = QStringLiteral("\"%1\" is not a MIDI file").arg(path);
    return false;
  }

  // Held across mixer open, font choice and loading, so the count and the shared mixer stay
  // consistent.
  std::lock_guard lock(mixerMutex);
  QString error;
  if (!openMixer(&error)) {
    error_ = QStringLiteral("\"%1\" is not playable: %2").arg(path, error);
    return false;
  }
  // The font setting belongs to the shared mixer, so the newest open() sets it for every player.
  Mix_SetSoundFonts(QFile::encodeName(font).constData());
  // The mixer may read the data while it plays: it stays with the player.
  data_ = data;
  SDL_RWops* rw = SDL_RWFromConstMem(data_.constData(), int(data_.size()));
  // SDL_TRUE hands the RWops to the music, which frees it.
  Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, SDL_TRUE) : nullptr;
  if (!music) {
    error_ = QStringLiteral("\"%1\" is not playable: %2").arg(path, Mix_GetError());
    data_.clear();
    // A failed load gives back the mixer reference; music_ is set only while a reference is held.
    closeMixer();
    return false;
  }
  music_ = music;
  return true;
}

void MidiPlayer::close() {
  if (!music_) return;
  std::lock_guard lock(mixerMutex);
  // The hook is removed before halting so the halt posts no finished() for this player.
  if (playingPlayer == this) {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    playingPlayer = nullptr;
  }
  Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  data_.clear();
  playing_ = false;
  closeMixer();
}

void MidiPlayer::musicFinished() {
  // On SDL's audio thread, with the device locked: only post. Players
  // remove the hook (which waits for the device) before they go.
  MidiPlayer* player = playingPlayer.load();
  if (!player) return;
  QMetaObject::invokeMethod(
      player,
      [player] {
        {
          std::lock_guard lock(mixerMutex);
          // A stop or another player's play in the meantime voids this post.
          if (playingPlayer != player) return;
          playingPlayer = nullptr;
        }
        player->playing_ = false;
        emit player->finished();
      },
      Qt::QueuedConnection);
}

void MidiPlayer::play() {
  if (!music_) return;
  std::lock_guard lock(mixerMutex);
  // Resumes only this player's own paused music; otherwise it starts over.
  if (playingPlayer == this && Mix_PausedMusic()) {
    Mix_ResumeMusic();
    playing_ = true;
    return;
  }
  // The displaced player's flag is cleared, but it gets no finished().
  if (MidiPlayer* other = playingPlayer.load()) other->playing_ = false;
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  playingPlayer = this;
  Mix_HookMusicFinished(&MidiPlayer::musicFinished);
  // 0..1 maps onto 0..MIX_MAX_VOLUME; 0.5 gives 64.
  Mix_VolumeMusic(int(std::lround(volume_ * MIX_MAX_VOLUME)));
  // A loop count of 1 plays the music once.
  playing_ = Mix_PlayMusic(static_cast<Mix_Music*>(music_), 1) == 0;
  if (!playing_) playingPlayer = nullptr;
}

void MidiPlayer::pause() {
  std::lock_guard lock(mixerMutex);
  // Calls from a player whose music is not in the mixer change nothing.
  if (playingPlayer != this) return;
  Mix_PauseMusic();
  playing_ = false;
}

void MidiPlayer::stop() {
  std::lock_guard lock(mixerMutex);
  if (playingPlayer != this) return;
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  playingPlayer = nullptr;
  playing_ = false;
}

bool MidiPlayer::isPlaying() const { return playing_; }

void MidiPlayer::setVolume(double volume) {
  volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
  std::lock_guard lock(mixerMutex);
  // The volume is kept either way and applied by the next play().
  if (playingPlayer == this) Mix_VolumeMusic(int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace lv::media
