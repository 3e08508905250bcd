#pragma once
// What both player windows share: the show's timer, the 3-second transition
// animation, the pictures decoded ahead at the window's size on the thread
// pool, and the sound. The windows only put on show what the driver hands
// them (a frame of a transition or a picture) and close when asked.

#include "slideshow/show_run.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>
#include <memory>

class QTimer;
class QWidget;
class QVariantAnimation;

namespace lv::imaging::effects {
class Effect;
}

namespace lv::slideshow {

// The available area of the screen a player opens on (that of `parent`).
QRect playerScreenArea(const QWidget* parent);

// Pictures decoded on the thread pool to fit a box, kept by path.
class PictureCache {
 public:
  explicit PictureCache(QSize box) : box_(box) {}
  // Starts decoding the paths not yet decoded or under way.
  void prefetch(const QStringList& paths);
  // The state of a picture, decoding it here if it was not asked for before
  // (waits for a decode under way).
  PictureState state(const QString& path);
  QImage image(const QString& path);
  // Forgets every picture but `keep`.
  void keepOnly(const QStringList& keep);
  QSize box() const { return box_; }

 private:
  struct Entry {
    std::shared_future<QImage> image;  // null: missing or unreadable
    bool exists = false;
  };
  Entry& entry(const QString& path);
  QSize box_;
  QHash<QString, Entry> entries_;
};

class PlayerDriver : public QObject {
  Q_OBJECT
 public:
  PlayerDriver(ShowRows rows, ShowRun::Kind kind, std::unique_ptr<SoundPort> sound, QSize pictureBox,
               QObject* parent = nullptr);
  ~PlayerDriver() override;

  // Opens the show: the first picture and sound, the first interval.
  void start();
  // One tick of the timer (the timer calls it; tests may too).
  void Timer1Timer();
  // One step of a running transition (0 to 100).
  void TrackBar1Change(int progress);
  // Stops the timer, the transition and the sound.
  void stop();

  ShowRun& run() { return run_; }
  SoundPort& sound() { return *sound_; }
  QTimer* Timer1 = nullptr;
  QVariantAnimation* TransitionAni = nullptr;
  // The picture on show now (the last frame handed out).
  const QImage& shown() const { return shown_; }

 signals:
  // Put `picture` on show; `transitionFrame` when it is a step of a transition.
  void present(const QImage& picture, bool transitionFrame);
  // The current record changed (its path).
  void currentPath(const QString& path);
  // A picture that cannot be read, named once.
  void unreadable(const QString& path);
  void closeRequested();

 private:
  void apply(const PlayerStep& step);

  std::unique_ptr<SoundPort> sound_;
  PictureCache cache_;
  ShowRun run_;
  std::unique_ptr<imaging::effects::Effect> transition_;
  int lastProgress_ = -1;
  QImage shown_;
};

}  // namespace lv::slideshow
