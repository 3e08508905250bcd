/*
 * Plays a list of media files one after another through a PlayerPort. The list and its progress
 * live in the shared AppState: MEDIA_ARR holds the paths, MEDIA_CTN the last index, MPLAY_CTN the
 * current index, and PLYLSTLOOP_FLG is set once the last slot is reached. setList and playOne
 * reset the list and start it. advance moves past files that ended or failed. Free helpers convert
 * between seconds and slider values scaled by the speed.
 */
#include "media/play_queue.h"

#include "platform/dataset/table.h"

#include <cmath>

namespace lv::multimedia {

double playRate(Speed speed) {
  switch (speed) {
    case Speed::Slower: return 0.5;
    case Speed::Faster: return 2.0;
    case Speed::Normal: break;
  }
  return 1.0;
}

// Slider units are seconds divided by the rate: a 100 s file gets a maximum of 200 at Slower (0.5)
// and of 50 at Faster (2.0).
double sliderScale(Speed speed) { return 1.0 / playRate(speed); }

int sliderMaximum(double duration, Speed speed) {
  return int(std::lround(std::max(0.0, duration) * sliderScale(speed)));
}

int sliderValue(double position, Speed speed) {
  return int(std::lround(std::max(0.0, position) * sliderScale(speed)));
}

double sliderSeconds(int value, Speed speed) { return value / sliderScale(speed); }

bool isAtEnd(double position, double duration) {
  // Anything within 0.5% of the end counts as the end: for 200 s, from 199 s on. A duration of 0
  // never counts.
  return duration > 0 && position >= duration - duration * 0.005;
}

QStringList listFiles(dataset::Table& catalog, const QString& fileKind, const QString& listName) {
  dataset::View v(catalog);
  v.setOrder("RecordType;LinkName;Name");
  v.setFilter(dataset::filterText({{"RecordType", fileKind}, {"LinkName", listName}}));
  QStringList paths;
  for (v.first(); !v.eof(); v.next()) {
    const QString path = v.text("Path");
    if (!path.trimmed().isEmpty()) paths << path;
  }
  return paths;
}

PlayQueue::PlayQueue(core::AppState& state, PlayerPort& player) : s_(state), player_(player) {}

bool PlayQueue::PlayFile(const QString& path) {
  if (player_.isOpen()) {
    player_.pause();
    player_.close();
  }
  speed_ = Speed::Normal;
  const bool ok = player_.open(path);
  if (ok) {
    player_.setRate(playRate(speed_));
    player_.play();
  }
  failed_ = !ok;
  current_ = path;
  if (onStarted) onStarted(path, ok ? QString() : player_.errorString());
  return ok;
}

void PlayQueue::setList(const QStringList& paths) {
  resetList(paths);
  // A first file that cannot be played is passed over at once.
  if (!paths.isEmpty() && !startSlot(0)) advance(false, false);
}

void PlayQueue::playOne(const QString& path) {
  resetList({path});
  s_.PLAY_MLIST_FLG = s_.PLAY_VLIST_FLG = false;
  PlayFile(path);
}

void PlayQueue::resetList(const QStringList& paths) {
  s_.MEDIA_ARR = paths;
  // The last index, not the count: 3 paths give 2, and 0 or 1 path give 0, which advance treats as
  // a single file.
  s_.MEDIA_CTN = std::max(0, int(paths.size()) - 1);
  s_.MPLAY_CTN = 0;
  s_.PLYLSTLOOP_FLG = false;
  failed_ = false;
  player_.close();
  speed_ = Speed::Normal;
  current_.clear();
}

bool PlayQueue::startSlot(int slot) {
  const QString path = s_.MEDIA_ARR.value(slot);
  if (path.trimmed().isEmpty()) {
    failed_ = true;
    return false;
  }
  s_.CURRENT_PATH = path;
  return PlayFile(path);
}

void PlayQueue::advance(bool loop, bool ended) {
  core::AppState& s = s_;
  if (s.MEDIA_CTN <= 0) {
    // A single file: "Loop" plays it again from the start.
    const bool atEnd = ended || isAtEnd(player_.position(), player_.duration());
    if (loop && atEnd && !current_.isEmpty()) PlayFile(current_);
    return;
  }
  // A file that could not be started counts as played to its end, so the
  // list goes on past it.
  bool atEnd = ended || failed_ || isAtEnd(player_.position(), player_.duration());
  if (loop && s.PLYLSTLOOP_FLG && atEnd) {
    s.MPLAY_CTN = 0;
    s.PLYLSTLOOP_FLG = false;
    // Looping restarts at slot 0; if that fails, the loop below walks on.
    atEnd = !startSlot(0);
  }
  while (atEnd && s.MPLAY_CTN < s.MEDIA_CTN) {
    ++s.MPLAY_CTN;
    atEnd = !startSlot(s.MPLAY_CTN);
  }
  if (s.MPLAY_CTN >= s.MEDIA_CTN) s.PLYLSTLOOP_FLG = true;
}

void PlayQueue::setSpeed(Speed speed) {
  if (!player_.isOpen() || player_.duration() <= 0) return;
  const double position = player_.position();
  speed_ = speed;
  player_.setRate(playRate(speed));
  // Playback resumes from the position read before the rate change.
  player_.seek(position);
}

}  // namespace lv::multimedia
