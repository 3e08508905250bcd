/*
 * Keeps the paths viewed in the run and a position into them; append moves the position to the new
 * last entry, and previous and next step it while holding it inside the list.
 */
#include "platform/files/picture_history.h"

#include <algorithm>

namespace lv::files {

void PictureHistory::append(const QString& path) {
  entries_.append(path);
  position_ = int(entries_.size()) - 1;
}

std::optional<QString> PictureHistory::previous() {
  if (entries_.isEmpty()) return std::nullopt;
  // The list is not empty here, so the position is at least 0 and std::max stops it at the first
  // entry.
  position_ = std::max(position_ - 1, 0);
  return entries_.at(position_);
}

std::optional<QString> PictureHistory::next() {
  if (entries_.isEmpty()) return std::nullopt;
  position_ = std::min(position_ + 1, int(entries_.size()) - 1);
  return entries_.at(position_);
}

std::optional<QString> PictureHistory::current() const {
  if (entries_.isEmpty()) return std::nullopt;
  return entries_.at(position_);
}

}  // namespace lv::files
