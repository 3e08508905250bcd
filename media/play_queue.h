#pragma once
// The media tab's play list: the files of the list (MEDIA_ARR), the file
// playing (MPLAY_CTN), the loop and list flags, what each Timer2 tick and
// each end report does, and the speed with the position slider's scale.
// Plain code on a PlayerPort: no widgets, no decoding.

#include "core/app_state.h"
#include "media/player_port.h"

#include <QStringList>

#include <functional>

namespace lv::dataset {
class Table;
}

namespace lv::multimedia {

enum class Speed { Normal, Slower, Faster };

// The player rate of a speed: 1, 0.5 ("Slower") and 2 ("Faster").
double playRate(Speed speed);
// Position-slider units per second of the file: 1, 2 and 0.5, so that the
// slider runs from 0 to duration x scale and reaches its end with the file.
double sliderScale(Speed speed);
int sliderMaximum(double duration, Speed speed);
int sliderValue(double position, Speed speed);
double sliderSeconds(int value, Speed speed);

// A file is at its end from 99.5 % of its duration on (never when the
// duration is unknown).
bool isAtEnd(double position, double duration);

// The files of a video (" V") or music (" M") play list: the paths of its
// file rows of that medium ("DV" / "DM"), in name order, blank paths left
// out. A photo album of the same name adds nothing. For "DA" (any other
// kind) the pictures of a photo album.
QStringList listFiles(dataset::Table& catalog, const QString& fileKind, const QString& listName);

class PlayQueue {
 public:
  PlayQueue(core::AppState& state, PlayerPort& player);

  // Called after every start of a file: its path and, when it could not be
  // opened, the player's error (empty on success).
  std::function<void(const QString& path, const QString& error)> onStarted;

  // Plays one file at normal speed, closing what is open first.
  bool PlayFile(const QString& path);
  // Makes `paths` the list (from empty) and plays its first file, which
  // becomes CURRENT_PATH; an empty list closes the player and plays nothing.
  void setList(const QStringList& paths);
  // A file handed over by another tab: the list becomes that one file and no
  // list is playing any more (CURRENT_PATH stays as it is).
  void playOne(const QString& path);
  // The file started last (what "Loop" plays again).
  QString current() const { return current_; }
  // Timer2: advances the list at the end of a file and loops.
  void tick(bool loop) { advance(loop, false); }
  // The player reports the end of the file: the same steps at once.
  void ended(bool loop) { advance(loop, true); }

  Speed speed() const { return speed_; }
  // Changes the speed and keeps the position.
  void setSpeed(Speed speed);

 private:
  void resetList(const QStringList& paths);
  void advance(bool loop, bool ended);
  bool startSlot(int slot);

  core::AppState& s_;
  PlayerPort& player_;
  Speed speed_ = Speed::Normal;
  bool failed_ = false;  // the last start failed: the list moves on
  QString current_;
};

}  // namespace lv::multimedia
