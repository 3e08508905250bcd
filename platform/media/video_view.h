#pragma once
// Shows the newest video frame, either whole inside the widget with its
// aspect ratio kept (bars on the free sides) or stretched over the widget.
// Connect MediaPlayer::frameReady or CameraSource::frameReady to setFrame.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace lv::media {

class VideoView : public QWidget {
  Q_OBJECT
 public:
  enum class SizeMode { KeepAspect, Fill };

  explicit VideoView(QWidget* parent = nullptr);

  SizeMode sizeMode() const { return mode_; }
  void setSizeMode(SizeMode mode);
  const QImage& frame() const { return frame_; }
  // Where the frame is drawn, in widget coordinates.
  QRect frameRect() const;
  QSize sizeHint() const override;

 public slots:
  void setFrame(const QImage& frame);
  void clear() { setFrame(QImage()); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage frame_;
  SizeMode mode_ = SizeMode::KeepAspect;
};

}  // namespace lv::media
