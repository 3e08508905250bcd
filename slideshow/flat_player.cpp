/*
 * Runs a slide show in a borderless window. A PlayerDriver decodes and times the pictures and
 * sends each one through its present signal to the full-window ShowPictureLayer. The layer asks
 * the window's fit() on every paint, so a double-click only needs a repaint to take effect.
 * Nothing plays until FormShow starts the driver. Closing stops the driver and reports closed
 * once.
 */
#include "slideshow/flat_player.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <functional>

namespace lv::slideshow {

// Image1: the picture over a vertical gradient from the show's background
// colour to white, placed by the window's fit. It covers the whole window and
// paints all of it (so no style sheet's background shows through).
class ShowPictureLayer : public QWidget {
 public:
  ShowPictureLayer(std::function<PictureFit()> fit, core::Argb background, QWidget* parent)
      : QWidget(parent), fit_(std::move(fit)), background_(background) {
    // paintEvent fills every pixel with the gradient first, so Qt can skip clearing the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void setImage(const QImage& image) {
    image_ = image;
    update();
  }
  const QImage& image() const { return image_; }
  std::function<void()> onClick, onDoubleClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor::fromRgba(background_));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The fit is read at paint time, so changes to the window's fit show on the next update.
    p.drawImage(pictureRect(size(), image_.size(), fit_()), image_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onClick) onClick();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
  }

 private:
  std::function<PictureFit()> fit_;
  core::Argb background_;
  QImage image_;
};

namespace {

QIcon exitIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  return QIcon(pm);
}

}  // namespace

TSSRun1::TSSRun1(const ShowSettings& settings, ShowRows rows, std::unique_ptr<SoundPort> sound,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), settings_(settings) {
  setObjectName("TSSRun1");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setFocusPolicy(Qt::StrongFocus);
  // Stretch when the show asks for it; otherwise the picture is fitted.
  fit_ = settings_.stretch ? PictureFit::Stretch : PictureFit::Fit;
  const PlayerPlace place = flatPlayerPlace(settings_.pcntScreen, playerScreenArea(parent));
  setGeometry(place.rect);
  // Pictures are decoded to the size they are shown at, at most.
  const QSize box = place.maximized ? playerScreenArea(parent).size() : place.rect.size();
  // The driver is parented to the window, so it is deleted with it (WA_DeleteOnClose).
  driver_ = new PlayerDriver(std::move(rows), ShowRun::Kind::Flat, std::move(sound), box, this);
  layer_ = new ShowPictureLayer([this] { return fit(); }, settings_.background, this);
  layer_->setObjectName("Image1");
  layer_->onClick = [this] { Image1Click(); };
  layer_->onDoubleClick = [this] { Image1DblClick(); };
  Image1 = layer_;
  ExitBtn = new QToolButton(this);
  ExitBtn->setObjectName("ExitBtn");
  ExitBtn->setFixedSize(28, 28);
  ExitBtn->setIcon(exitIcon());
  ExitBtn->setIconSize(QSize(16, 16));
  ExitBtn->setToolTip("Exit Slide Show");
  ExitBtn->setFocusPolicy(Qt::NoFocus);
  connect(ExitBtn, &QToolButton::clicked, this, &TSSRun1::ExitBtnClick);
  connect(driver_, &PlayerDriver::present, this, [this](const QImage& picture, bool transitionFrame) {
    // Ordinary pictures go straight to the layer. Transition frames are copied first and get the
    // show's outer and inner frames drawn on them.
    if (!transitionFrame) return layer_->setImage(picture);
    QImage framed = picture;  // the frames go on every step of a transition
    drawFrames(framed, {settings_.outerWidth, settings_.innerWidth, settings_.outerColour,
                        settings_.innerColour});
    layer_->setImage(framed);
  });
  connect(driver_, &PlayerDriver::closeRequested, this, &QWidget::close);
  // Maximizing is only recorded here; FormShow reads this state to pick showMaximized or show.
  if (place.maximized) setWindowState(Qt::WindowMaximized);
}

TSSRun1::~TSSRun1() = default;

void TSSRun1::FormShow() {
  if (windowState() & Qt::WindowMaximized) showMaximized();
  else show();
  raise();
  activateWindow();
  setFocus();
  driver_->start();
}

// A checked stretch setting always wins, so double-clicks then change fit_ but not what is drawn.
PictureFit TSSRun1::fit() const { return settings_.stretch ? PictureFit::Stretch : fit_; }
QImage TSSRun1::picture() const { return layer_->image(); }

void TSSRun1::resizeEvent(QResizeEvent*) {
  // The layer is resized to the whole window, and the exit button is moved back to its corner and
  // kept above the layer.
  layer_->setGeometry(rect());
  ExitBtn->move(exitButtonPos(size()));
  ExitBtn->raise();
}

void TSSRun1::keyPressEvent(QKeyEvent* e) {
  // Whether a key ends the show is decided by the run.
  if (driver_->run().closesOnKey(e->key())) close();
}

void TSSRun1::Image1Click() {
  if (driver_->run().closesOnClick()) close();
}

void TSSRun1::Image1DblClick() {
  // Own size and stretched by turns (a checked "Stretch Photo" keeps it stretched).
  fit_ = fit_ == PictureFit::OwnSize ? PictureFit::Stretch : PictureFit::OwnSize;
  layer_->update();
}

void TSSRun1::ExitBtnClick() {
  // The run is told of the request before the window closes, and closing then stops the driver.
  driver_->run().requestClose();
  close();
}

void TSSRun1::closeEvent(QCloseEvent* e) {
  driver_->stop();
  // Guards against a second closeEvent, so closed is emitted only once.
  if (!closedOnce_) {
    closedOnce_ = true;
    emit closed();
  }
  e->accept();
}

}  // namespace lv::slideshow
