#pragma once
// The 3-D player: the show's pictures as the texture of one solid (cube,
// sphere, cone or cylinder) that turns once every 20 seconds, unlit and seen
// from both sides, over the show's background colour. A window with a title
// bar and only a close button; window-modal over its parent, deleted when
// closed. Needs a working OpenGL (see openGLAvailable()).

#include "slideshow/player_driver.h"
#include "slideshow/show_settings.h"
#include "slideshow/solids.h"

#include <QElapsedTimer>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <functional>
#include <memory>

class QOpenGLShaderProgram;
class QOpenGLTexture;
class QTimer;

namespace lv::slideshow {

class TSLSRun2 : public QOpenGLWidget, protected QOpenGLFunctions {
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
  qint64 framesDrawn() const { return frames_; }

 signals:
  void closed();

 protected:
  void initializeGL() override;
  void paintGL() override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void uploadPicture();

  ShowSettings settings_;
  SolidPlacement place_;
  SolidMesh mesh_;
  PlayerDriver* driver_ = nullptr;
  QTimer* repaint_ = nullptr;
  QElapsedTimer turning_;
  QImage picture_;          // what the solid should wear
  bool pictureDirty_ = false;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  std::unique_ptr<QOpenGLTexture> texture_;
  QOpenGLBuffer vertices_{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indices_{QOpenGLBuffer::IndexBuffer};
  bool untimed_ = false;
  bool closedOnce_ = false;
  qint64 frames_ = 0;
};

}  // namespace lv::slideshow
