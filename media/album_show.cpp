/*
 * Steps through an album's pictures in a loop, pairing each with the picture before it so a
 * transition can run between them.
 */
#include "media/album_show.h"

namespace lv::multimedia {

int showSeconds(const QString& entry) { return entry.left(2).trimmed().toInt(); }

int showInterval(int seconds) { return (seconds + 2) * 1000; }

void AlbumShow::start(const QStringList& pictures) {
  pictures_ = pictures;
  next_ = 0;
  previous_.clear();
}

AlbumShow::Step AlbumShow::next() {
  if (pictures_.isEmpty()) return {};
  if (next_ >= pictures_.size()) next_ = 0;
  Step step{previous_, pictures_.at(next_++)};
  // The first step after start has no picture before, so it starts from itself.
  if (step.from.isEmpty()) step.from = step.to;
  previous_ = step.to;
  return step;
}

}  // namespace lv::multimedia
