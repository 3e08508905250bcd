/*
 * Plays a show on a turning solid: TSLSRun2 is a window holding SolidView, an OpenGL window placed
 * in a window container, and a PlayerDriver whose present signal hands each picture to the view.
 * The view keeps the newest picture and uploads it to a texture on the next paint, then draws the
 * solid's mesh with a camera and model matrix built from the owner's placement and the
 * milliseconds turned so far. A 16 ms precise timer asks for repaints; in untimed mode the timer
 * stops and each swapped frame asks for the next one instead. SolidView reads the owner's private
 * settings and placement as a friend and passes its key presses on to the owner. Form3DShow must
 * be called to show the window and start the clock, the timer and the driver; closing stops the
 * driver and the timer and emits closed once.
 */
#include "slideshow/solid_player.h"

#include "slideshow/player_geometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QOpenGLShaderProgram>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLTexture>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QTimer>

namespace lv::slideshow {

namespace {

// The largest side a picture is decoded to for the texture.
constexpr int kTextureSide = 1024;

// Passes the texture coordinates through and maps each position by the one matrix paintGL sets
// each frame (camera times model); initializeGL binds position to 0 and texCoord to 1.
const char* kVertexShader = R"(
attribute vec3 position;
attribute vec2 texCoord;
uniform mat4 matrix;
varying vec2 uv;
void main() {
  uv = texCoord;
  gl_Position = matrix * vec4(position, 1.0);
}
)";

// Unlit: the picture as it is; where it is transparent (a "from" picture of
// another size) the background shows through. Colours are premultiplied.
const char* kFragmentShader = R"(
uniform sampler2D picture;
uniform vec3 background;
uniform float hasPicture;
varying vec2 uv;
void main() {
  vec4 c = texture2D(picture, uv) * hasPicture;
  gl_FragColor = vec4(c.rgb + background * (1.0 - c.a), 1.0);
}
)";

}  // namespace

// The solid, drawn with OpenGL in a window of its own.
class SolidView : public QOpenGLWindow, protected QOpenGLFunctions {
 public:
  // The mesh is built once, here; for Solid::Flat it is empty, and paintGL then only clears to the
  // background.
  SolidView(TSLSRun2& owner, Solid solid)
      : owner_(owner), mesh_(solidMesh(solid)) {
    QSurfaceFormat f = format();
    f.setDepthBufferSize(24);  // the far side of the solid stays hidden behind the near one
    setFormat(f);
  }
  ~SolidView() override {
    // The GL objects go while their context is current.
    makeCurrent();
    texture_.reset();
    program_.reset();
    vertices_.destroy();
    indices_.destroy();
    doneCurrent();
  }
  // Only stores the picture; the GL upload waits for paintGL, where the window's context is
  // current.
  void setPicture(const QImage& picture) {
    picture_ = picture;
    pictureDirty_ = true;
    update();
  }
  // Draws the scene now and reads it back.
  QImage drawAndGrab() {
    // A window that is not yet valid has no context to draw in, so the result is a null image.
    if (!isValid()) return {};
    makeCurrent();
    // paintGL is called directly, so a grab also adds one to frames.
    paintGL();
    glFinish();
    return grabFramebuffer();
  }
  // Counts completed draws; a paintGL that returns early (no mesh, no linked program) is not
  // counted.
  qint64 frames = 0;

 protected:
  void initializeGL() override;
  void paintGL() override;
  // Key presses are sent on to the owner, whose keyPressEvent decides whether they close the
  // player.
  void keyPressEvent(QKeyEvent* e) override { QCoreApplication::sendEvent(&owner_, e); }

 private:
  void uploadPicture();

  TSLSRun2& owner_;
  SolidMesh mesh_;
  QImage picture_;  // what the solid should wear
  // Set by setPicture and by initializeGL when a picture is already waiting; cleared by
  // uploadPicture.
  bool pictureDirty_ = false;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  std::unique_ptr<QOpenGLTexture> texture_;
  QOpenGLBuffer vertices_{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indices_{QOpenGLBuffer::IndexBuffer};
};

TSLSRun2::TSLSRun2(const ShowSettings& settings, ShowRows rows, std::unique_ptr<SoundPort> sound,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      place_(solidPlacement(settings.solid, settings.stretch)) {
  setObjectName("TSLSRun2");
  setWindowTitle("Slide Show 3D");
  // The window deletes itself after closing, so its pointer is not valid once closed() has been
  // handled.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setFocusPolicy(Qt::StrongFocus);
  // The container made from view_ takes ownership of it, so view_ goes with this widget.
  view_ = new SolidView(*this, settings_.solid);
  QWidget* container = QWidget::createWindowContainer(view_, this);
  container->setObjectName("SolidView");
  // The container takes no focus, so key presses reach this widget, which has StrongFocus.
  container->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container);
  // Size and place come from the screen percentage, the stretch flag and the screen area of the
  // parent; they are set before the window is shown.
  const PlayerPlace place = solidPlayerPlace(settings_.pcntScreen, settings_.stretch, playerScreenArea(parent));
  setGeometry(place.rect);
  if (place.maximized) setWindowState(Qt::WindowMaximized);
  // Pictures are prepared at kTextureSide by kTextureSide, the size the texture is made for.
  driver_ = new PlayerDriver(std::move(rows), ShowRun::Kind::Solid, std::move(sound),
                             QSize(kTextureSide, kTextureSide), this);
  // The second argument of present is not used by this player.
  connect(driver_, &PlayerDriver::present, this, [this](const QImage& picture, bool) { view_->setPicture(picture); });
  connect(driver_, &PlayerDriver::currentPath, this,
          [this](const QString& path) { setWindowTitle(settings_.show + " - " + path); });
  connect(driver_, &PlayerDriver::closeRequested, this, &QWidget::close);
  repaint_ = new QTimer(this);
  repaint_->setTimerType(Qt::PreciseTimer);
  repaint_->setInterval(16);
  // qOverload picks the update() that takes no arguments; each timeout asks the view for a new
  // frame.
  connect(repaint_, &QTimer::timeout, view_, qOverload<>(&QPaintDeviceWindow::update));
  connect(view_, &QOpenGLWindow::frameSwapped, this, [this] {
    // In untimed mode each swapped frame asks for the next, so frames come as fast as the display
    // swaps them.
    if (untimed_) view_->update();
  });
}

TSLSRun2::~TSLSRun2() = default;

// Passing false starts the timer at once, even before Form3DShow; either way one repaint is asked
// for.
void TSLSRun2::setUntimed(bool untimed) {
  untimed_ = untimed;
  if (untimed) repaint_->stop();
  else repaint_->start();
  view_->update();
}

qint64 TSLSRun2::framesDrawn() const { return view_->frames; }

QImage TSLSRun2::grabFramebuffer() { return view_->drawAndGrab(); }

// A set turnClock wins; otherwise the time since Form3DShow started turning_, and 0 before that.
qint64 TSLSRun2::turnedMs() const {
  return turnClock ? turnClock() : turning_.isValid() ? turning_.elapsed() : 0;
}

void TSLSRun2::Form3DShow() {
  // The constructor may already have set the maximized state; showMaximized keeps it, show uses
  // the geometry set there.
  if (windowState() & Qt::WindowMaximized) showMaximized();
  else show();
  raise();
  activateWindow();
  setFocus();
  // The clock starts here, so the solid's turn begins from 0 as the window appears.
  turning_.start();
  if (!untimed_) repaint_->start();
  driver_->start();
}

// Runs once the context exists; the attribute locations are bound before linking so that 0 and 1
// match the buffers set in paintGL.
void SolidView::initializeGL() {
  initializeOpenGLFunctions();
  program_ = std::make_unique<QOpenGLShaderProgram>();
  program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
  program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
  program_->bindAttributeLocation("position", 0);
  program_->bindAttributeLocation("texCoord", 1);
  // A failed link is only logged; paintGL then clears to the background and draws nothing.
  if (!program_->link()) qWarning("3-D player: %s", qPrintable(program_->log()));
  vertices_.create();
  vertices_.bind();
  vertices_.allocate(mesh_.vertices.data(), int(mesh_.vertices.size() * sizeof(SolidVertex)));
  vertices_.release();
  indices_.create();
  indices_.bind();
  indices_.allocate(mesh_.indices.data(), int(mesh_.indices.size() * sizeof(std::uint32_t)));
  indices_.release();
  // A picture that arrived before the context existed is uploaded on the first paint.
  pictureDirty_ = !picture_.isNull();
}

void SolidView::uploadPicture() {
  pictureDirty_ = false;
  if (picture_.isNull()) {
    texture_.reset();
    return;
  }
  // Premultiplied ARGB32 matches the shader, which adds the background weighted by 1 - alpha; on a
  // little-endian machine its bytes are B, G, R, A, hence the BGRA upload.
  const QImage image = picture_.format() == QImage::Format_ARGB32_Premultiplied
                           ? picture_
                           : picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The texture is made again only when the size changes; a picture of the same size reuses its
  // storage.
  if (!texture_ || texture_->width() != image.width() || texture_->height() != image.height()) {
    texture_ = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    texture_->setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture_->setSize(image.width(), image.height());
    texture_->setMipLevels(1);
    texture_->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    texture_->setWrapMode(QOpenGLTexture::ClampToEdge);
    texture_->allocateStorage(QOpenGLTexture::BGRA, QOpenGLTexture::UInt8);
  }
  // Each step of a transition renews the texture in place.
  QOpenGLPixelTransferOptions rows;
  // Row length in pixels is bytesPerLine / 4 (4 bytes a pixel), so padded rows are read correctly;
  // for example 4096 bytes a line gives 1024.
  rows.setRowLength(int(image.bytesPerLine() / 4));
  rows.setAlignment(4);
  texture_->setData(QOpenGLTexture::BGRA, QOpenGLTexture::UInt8, image.constBits(), &rows);
}

void SolidView::paintGL() {
  // The background's alpha is ignored; the clear and the shader both use it as opaque.
  const QColor bg = QColor::fromRgba(owner_.settings_.background);
  glClearColor(bg.redF(), bg.greenF(), bg.blueF(), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clearing comes first, so an empty mesh or an unlinked program still leaves the background on
  // screen.
  if (mesh_.indices.empty() || !program_ || !program_->isLinked()) return;
  if (pictureDirty_) uploadPicture();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // both sides
  const SolidPlacement& place = owner_.place_;
  // Built again every frame from the current window size, so the aspect follows a resize and the
  // turn follows the clock.
  const QMatrix4x4 matrix =
      solidCamera(place, QSizeF(width(), height())) * solidModel(place, turnAngle(owner_.turnedMs()));
  program_->bind();
  program_->setUniformValue("matrix", matrix);
  program_->setUniformValue("picture", 0);
  program_->setUniformValue("background", QVector3D(bg.redF(), bg.greenF(), bg.blueF()));
  // With no texture, hasPicture 0 multiplies the sample to zero, so every fragment takes the
  // background colour.
  program_->setUniformValue("hasPicture", texture_ ? 1.0f : 0.0f);
  if (texture_) texture_->bind(0);
  vertices_.bind();
  indices_.bind();
  program_->enableAttributeArray(0);
  program_->enableAttributeArray(1);
  // Position is 3 floats from x and the texture coordinates 2 floats from u, both with a stride of
  // one SolidVertex.
  program_->setAttributeBuffer(0, GL_FLOAT, offsetof(SolidVertex, x), 3, sizeof(SolidVertex));
  program_->setAttributeBuffer(1, GL_FLOAT, offsetof(SolidVertex, u), 2, sizeof(SolidVertex));
  // Indices come from the bound index buffer, from its start.
  glDrawElements(GL_TRIANGLES, GLsizei(mesh_.indices.size()), GL_UNSIGNED_INT, nullptr);
  program_->disableAttributeArray(0);
  program_->disableAttributeArray(1);
  indices_.release();
  vertices_.release();
  if (texture_) texture_->release(0);
  program_->release();
  ++frames;
}

void TSLSRun2::keyPressEvent(QKeyEvent* e) {
  // Only keys the driver's run accepts close the player; other keys are ignored.
  if (driver_->run().closesOnKey(e->key())) close();
}

void TSLSRun2::closeEvent(QCloseEvent* e) {
  driver_->stop();
  repaint_->stop();
  // A close may be handled more than once, but closed is emitted only on the first.
  if (!closedOnce_) {
    closedOnce_ = true;
    emit closed();
  }
  e->accept();
}

}  // namespace lv::slideshow
