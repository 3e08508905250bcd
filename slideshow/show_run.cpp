#include "slideshow/show_run.h"

#include "platform/imaging/effects/effect_registry.h"

#include <Qt>

namespace lv::slideshow {

namespace {
constexpr int kTransitionSeconds = 3;
constexpr int kEmptyShowIntervalMs = 1000;
}  // namespace

ShowRun::ShowRun(ShowRows rows, Kind kind, SoundPort& sound, PictureProbe pictures)
    : rows_(std::move(rows)), kind_(kind), sound_(sound), pictures_(std::move(pictures)) {}

QString ShowRun::transitionNamed(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return {};
  const imaging::effects::EffectRec* rec = imaging::effects::describe(n);
  if (!rec || rec->category != QLatin1String("Transition") || !imaging::effects::isImplemented(n))
    return {};
  return n;
}

PictureState ShowRun::probe(const QString& path, QStringList* unreadable) {
  const PictureState s = pictures_ ? pictures_(path) : PictureState::Missing;
  if (s == PictureState::Unreadable && !named_.contains(path)) {
    named_.insert(path);
    *unreadable << path;
  }
  return s;
}

bool ShowRun::closesOnKey(int key) const { return key == Qt::Key_Escape || closeFlag_; }

PlayerStep ShowRun::start() {
  PlayerStep step;
  pos_ = 0;
  pastEnd_ = closeFlag_ = false;
  intervalMs_ = kEmptyShowIntervalMs;
  if (!rows_.pictures.empty()) {
    const ShowPicture& first = rows_.pictures.front();
    const int extra = kind_ == Kind::Flat ? 4 : 5;
    intervalMs_ = (showingSeconds(first.tranTime) + extra) * 1000;
    if (probe(first.path, &step.unreadable) == PictureState::Ready) {
      step.show = first.path;
      from_ = first.path;
    }
    heldPath_ = first.path;
    step.path = first.path;
  }
  mediaCount_ = 0;
  if (!rows_.sounds.isEmpty()) {
    sound_.play(rows_.sounds.front());
    mediaCount_ = 1;
  }
  step.from = from_;
  step.target = target_;
  step.intervalMs = intervalMs_;
  return step;
}

PlayerStep ShowRun::tick() {
  PlayerStep step;
  // The end: once reached, the tick after closes unless music still plays.
  if (closeFlag_ && !sound_.isPlaying()) {
    step.close = true;
    return step;
  }
  if (sound_.ended()) {
    sound_.stop();
    if (closeFlag_) {
      step.close = true;
      return step;
    }
  }
  if (!sound_.isPlaying() && mediaCount_ < rows_.sounds.size()) {
    sound_.play(rows_.sounds[mediaCount_]);
    ++mediaCount_;
  }
  step.intervalMs = intervalMs_;
  if (rows_.pictures.empty()) {
    // Nothing to show: the end is reached once no sound plays (the next
    // sound, if any, has just been started above).
    if (!sound_.isPlaying()) pastEnd_ = closeFlag_ = true;
    step.from = from_;
    step.target = target_;
    return step;
  }
  // The next picture; past the last one the pictures start again while
  // music plays, else the last one stays current and the end is reached.
  if (pos_ + 1 < int(rows_.pictures.size())) ++pos_;
  else if (sound_.isPlaying()) pos_ = 0;
  else pastEnd_ = true;

  const ShowPicture& current = rows_.pictures[std::size_t(pos_)];
  const bool currentReady = probe(current.path, &step.unreadable) == PictureState::Ready;
  if (currentReady) target_ = current.path;
  if (!heldPath_.isEmpty() && probe(heldPath_, &step.unreadable) == PictureState::Ready) {
    step.show = heldPath_;
    from_ = heldPath_;
  }
  // A picture that cannot be shown arrives with no transition: the one on
  // show stays.
  step.transition = currentReady ? transitionNamed(current.tranEffect) : QString();
  if (step.transition.isEmpty() && currentReady) step.show = current.path;
  step.from = from_;
  step.target = target_;
  step.path = current.path;
  intervalMs_ = (showingSeconds(current.tranTime) + kTransitionSeconds) * 1000;
  step.intervalMs = intervalMs_;
  heldPath_ = current.path;
  if (pastEnd_) closeFlag_ = true;
  return step;
}

QStringList ShowRun::upcoming() const {
  QStringList next;
  const int n = int(rows_.pictures.size());
  if (n == 0 || pastEnd_) return next;
  if (pos_ + 1 < n) next << rows_.pictures[std::size_t(pos_ + 1)].path;
  else next << rows_.pictures.front().path;  // the pictures start again while music plays
  return next;
}

}  // namespace lv::slideshow
