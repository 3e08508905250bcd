#pragma once
// The 3-D player: the show's pictures as the texture of one solid (cube,
// sphere, cone or cylinder) that turns once every 20 seconds, unlit and seen
// from both sides, over the show's background colour. A window with a title
// bar and only a close button; window-modal over its parent, deleted when
// closed. Needs a working OpenGL (see openGLAvailable()). The solid is drawn
// in an OpenGL window of its own, straight to the screen (no framebuffer
// object composed into the widget's window on every frame).

#include "slideshow/player_driver.h"
#include "slideshow/show_settings.h"
#include "slideshow/solids.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

namespace lv::slideshow {

class SolidView;

class TSLSRun2 : public QWidget {
  Q_OBJECT
 public:
  TSLSRun2(const ShowSettings& settings, ShowRows rows, std::unique_ptr<SoundPort> sound,
           QWidget* parent = nullptr);
  ~TSLSRun2() override;

  // Places the window by the size choice, shows it and opens the show.
  void Form3DShow();
  PlayerDriver& driver() { return *driver_; }
  Solid solid() const { return settings_.solid; }
  const SolidPlacement& placement() const { return place_; }
  // Milliseconds the solid has been turning (a test may fix the clock).
  std::function<qint64()> turnClock;
  // Repaints as fast as the display takes them, not 60 times a second (for
  // measuring the frame rate). Frames drawn so far:
  void setUntimed(bool untimed);
  qint64 framesDrawn() const;
  // What the view shows now, drawn afresh.
  QImage grabFramebuffer();

 signals:
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class SolidView;
  qint64 turnedMs() const;

  ShowSettings settings_;
  SolidPlacement place_;
  PlayerDriver* driver_ = nullptr;
  SolidView* view_ = nullptr;  // an OpenGL window of its own inside this one
  QTimer* repaint_ = nullptr;
  QElapsedTimer turning_;
  bool untimed_ = false;
  bool closedOnce_ = false;
};

}  // namespace lv::slideshow
