/*
 * Routes each sound file to the MIDI player or the media player and keeps an ended flag that
 * either player's finished signal sets.
 */
#include "slideshow/show_sound.h"

namespace lv::slideshow {

ShowSound::ShowSound() {
  QObject::connect(&player_, &media::MediaPlayer::finished, [this] { ended_ = true; });
  QObject::connect(&midi_, &media::MidiPlayer::finished, [this] { ended_ = true; });
}

ShowSound::~ShowSound() {
  player_.close();
  midi_.close();
}

void ShowSound::play(const QString& path) {
  stop();
  current_ = path;
  ended_ = false;
  if (media::MidiPlayer::isMidiFile(path)) {
    // A file that opens returns here with ended_ still false; a failed open falls through, and the
    // file counts as ended.
    if (midi_.open(path)) return midi_.play();
  } else if (player_.open(path)) {
    return player_.play();
  }
  ended_ = true;  // not playable: the next file follows
}

void ShowSound::stop() {
  player_.close();
  midi_.close();
}

bool ShowSound::isPlaying() const { return player_.isPlaying() || midi_.isPlaying(); }

}  // namespace lv::slideshow
