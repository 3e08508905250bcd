/*
 * Sends each opened file to either the MIDI player or the FFmpeg media player, then forwards every
 * command to whichever one holds the file. The MIDI side has no position, duration, seek or rate,
 * so those return 0 or do nothing.
 */
#include "media/engine_player.h"

namespace lv::multimedia {

EnginePlayer::EnginePlayer(QObject* parent) : QObject(parent) {
  connect(&media_, &media::MediaPlayer::finished, this, &EnginePlayer::finished);
  connect(&midi_, &media::MidiPlayer::finished, this, &EnginePlayer::finished);
}

bool EnginePlayer::open(const QString& path) {
  // Both players are closed first, so at most one holds a file; the midi_.isOpen() checks below
  // rely on that.
  close();
  const bool midi = media::MidiPlayer::isMidiFile(path);
  const bool ok = midi ? midi_.open(path) : media_.open(path);
  error_ = ok ? QString() : midi ? midi_.errorString() : media_.errorString();
  return ok;
}

void EnginePlayer::close() {
  media_.close();
  midi_.close();
}

bool EnginePlayer::isOpen() const { return midi_.isOpen() || media_.state() != media::PlayerState::Closed; }

void EnginePlayer::play() {
  if (midi_.isOpen())
    midi_.play();
  else
    media_.play();
}

void EnginePlayer::pause() {
  if (midi_.isOpen())
    midi_.pause();
  else
    media_.pause();
}

bool EnginePlayer::isPlaying() const { return midi_.isOpen() ? midi_.isPlaying() : media_.isPlaying(); }
double EnginePlayer::position() const { return midi_.isOpen() ? 0.0 : media_.position(); }
double EnginePlayer::duration() const { return midi_.isOpen() ? 0.0 : media_.duration(); }

void EnginePlayer::seek(double seconds) {
  if (!midi_.isOpen()) media_.seek(seconds);
}

void EnginePlayer::setRate(double rate) {
  if (!midi_.isOpen()) media_.setRate(rate);
}

void EnginePlayer::setVolume(double volume) {
  media_.setVolume(volume);
  // The MIDI player takes the volume the media player reports after it is set, so both report the
  // same level.
  midi_.setVolume(media_.volume());
}

}  // namespace lv::multimedia
