/*
 * Carries out a show for the player windows. A single-shot timer asks the ShowRun for each step,
 * and apply() turns that step into signals, starts a transition effect if one is named, and trims
 * the picture cache to the step's pictures plus the next ones. Pictures decode into shared futures
 * on a two-thread pool, so asking for one still under way blocks until it is done. A 0-to-100
 * animation drives each transition frame through TrackBar1Change. start() opens the show and
 * stop() halts the timer, the animation and the sound.
 */
#include "slideshow/player_driver.h"

#include "platform/imaging/effects/effect_registry.h"
#include "platform/imaging/picture_io.h"
#include "slideshow/player_geometry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVariantAnimation>

namespace lv::slideshow {

namespace {

// Every transition lasts this long; apply() resets the animation's duration to it before each
// start.
constexpr int kTransitionMs = 3000;

// One pool for the players' decodes, apart from the thumbnails' pool, so a
// picture that is waited for never queues behind a folder of thumbnails.
QThreadPool& decodePool() {
  // Created on first use and never deleted, so it outlives every driver.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(2);
    return p;
  }();
  return *pool;
}

}  // namespace

// Falls back to the primary screen, then to a fixed 1600 x 900 area when there is no screen.
QRect playerScreenArea(const QWidget* parent) {
  QScreen* s = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1600, 900);
}

// ---------------------------------------------------------------- pictures

PictureCache::Entry& PictureCache::entry(const QString& path) {
  // A path is decoded at most once while it stays cached; a repeated call returns the existing
  // entry.
  auto it = entries_.find(path);
  if (it != entries_.end()) return *it;
  Entry e;
  // A path that is not a file gets an entry with no future, which state() and image() treat as
  // missing without decoding.
  e.exists = QFileInfo(path).isFile();
  if (e.exists) {
    // The packaged_task is move-only, so a shared pointer makes the pool's callable copyable; the
    // box is captured by value, so the decode does not reach back into the cache.
    auto task = std::make_shared<std::packaged_task<QImage()>>([path, box = box_] {
      imaging::LoadOptions o;
      o.box = box;
      const imaging::LoadResult r = imaging::readPicture(path, o);
      // A failed read yields a null image, which state() reports as Unreadable.
      return r.ok() ? r.image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
    });
    e.image = task->get_future().share();
    decodePool().start([task] { (*task)(); });
  }
  return *entries_.insert(path, e);
}

void PictureCache::prefetch(const QStringList& paths) {
  for (const QString& p : paths) entry(p);
}

PictureState PictureCache::state(const QString& path) {
  const Entry& e = entry(path);
  if (!e.exists) return PictureState::Missing;
  // get() blocks until the decode finishes.
  return e.image.get().isNull() ? PictureState::Unreadable : PictureState::Ready;
}

QImage PictureCache::image(const QString& path) {
  // An empty path returns a null image without creating an entry.
  if (path.isEmpty()) return {};
  const Entry& e = entry(path);
  return e.exists ? e.image.get() : QImage();
}

void PictureCache::keepOnly(const QStringList& keep) {
  // erase() returns the following iterator, so removal while walking is valid; the pool's lambda
  // still holds an erased entry's task, so that decode runs to its end.
  for (auto it = entries_.begin(); it != entries_.end();)
    it = keep.contains(it.key()) ? std::next(it) : entries_.erase(it);
}

// ---------------------------------------------------------------- driver

PlayerDriver::PlayerDriver(ShowRows rows, ShowRun::Kind kind, std::unique_ptr<SoundPort> sound,
                           QSize pictureBox, QObject* parent)
    : QObject(parent),
      sound_(std::move(sound)),
      cache_(pictureBox),
      run_(std::move(rows), kind, *sound_, [this](const QString& p) { return cache_.state(p); }) {
  // Single-shot: apply() restarts the timer with each step's interval.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &PlayerDriver::Timer1Timer);
  TransitionAni = new QVariantAnimation(this);
  TransitionAni->setObjectName("TransitionAni");
  TransitionAni->setStartValue(0.0);
  TransitionAni->setEndValue(100.0);
  TransitionAni->setDuration(kTransitionMs);
  // Values are rounded to whole percent, and TrackBar1Change drops repeats.
  connect(TransitionAni, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { TrackBar1Change(qRound(v.toDouble())); });
}

PlayerDriver::~PlayerDriver() = default;

void PlayerDriver::start() {
  // The second picture starts decoding while the first is waited for.
  cache_.prefetch(run_.upcoming());
  apply(run_.start());
}

void PlayerDriver::Timer1Timer() { apply(run_.tick()); }

void PlayerDriver::stop() {
  Timer1->stop();
  TransitionAni->stop();
  transition_.reset();
  sound_->stop();
}

void PlayerDriver::apply(const PlayerStep& step) {
  // Unreadable pictures are reported before a close is handled, so none are lost.
  for (const QString& p : step.unreadable) emit unreadable(p);
  if (step.close) {
    stop();
    emit closeRequested();
    return;
  }
  // Restarted even when the step shows nothing, so the show keeps ticking.
  Timer1->start(step.intervalMs);
  if (step.show) {
    shown_ = cache_.image(*step.show);
    emit present(shown_, false);
  }
  // The old effect is dropped first, so a late animation value finds no transition and draws
  // nothing.
  TransitionAni->stop();
  transition_.reset();
  const QImage target = cache_.image(step.target);
  if (!step.transition.isEmpty() && !target.isNull()) {
    transition_ = imaging::effects::createEffect(step.transition);
    if (transition_) {
      // The input is the previous picture when its size matches the target, else a transparent
      // picture of the target's size.
      transition_->setPicture(QStringLiteral("Input"), fromForTarget(cache_.image(step.from), target.size()));
      transition_->setPicture(QStringLiteral("Target"), target);
      // Reset so that the first value, 0, is not skipped as a repeat.
      lastProgress_ = -1;
      TransitionAni->setDuration(kTransitionMs);
      TransitionAni->start();
    }
  }
  if (!step.path.isEmpty()) emit currentPath(step.path);
  const QStringList next = run_.upcoming();
  // Every other picture is dropped before the next ones are queued, so the cache holds only this
  // step's pictures and the upcoming one.
  cache_.keepOnly(QStringList{step.from, step.target, step.path, step.show.value_or(QString())} + next);
  cache_.prefetch(next);
}

void PlayerDriver::TrackBar1Change(int progress) {
  if (!transition_ || progress == lastProgress_) return;
  lastProgress_ = progress;
  transition_->setNumber(QStringLiteral("Progress"), progress);
  shown_ = transition_->output();
  emit present(shown_, true);
}

}  // namespace lv::slideshow
