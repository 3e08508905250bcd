#pragma once
// The flat player: a borderless window over a gradient from the show's
// background colour to white, with the pictures fitted or stretched, their
// transitions drawn with the show's frames, and an exit button at the bottom
// right. Window-modal over its parent; it deletes itself when closed.

#include "slideshow/player_driver.h"
#include "slideshow/player_geometry.h"
#include "slideshow/show_settings.h"

#include <QWidget>

class QToolButton;

namespace lv::slideshow {

class ShowPictureLayer;

class TSSRun1 : public QWidget {
  Q_OBJECT
 public:
  TSSRun1(const ShowSettings& settings, ShowRows rows, std::unique_ptr<SoundPort> sound,
          QWidget* parent = nullptr);
  ~TSSRun1() override;

  // Places the window by the size choice, shows it and opens the show.
  void FormShow();
  PlayerDriver& driver() { return *driver_; }
  PictureFit fit() const;
  QImage picture() const;  // what Image1 shows

  QWidget* Image1 = nullptr;
  QToolButton* ExitBtn = nullptr;

 signals:
  void closed();

 public slots:
  void ExitBtnClick();
  void Image1Click();
  void Image1DblClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  ShowSettings settings_;
  PlayerDriver* driver_ = nullptr;
  ShowPictureLayer* layer_ = nullptr;
  PictureFit fit_ = PictureFit::Fit;
  bool closedOnce_ = false;
};

}  // namespace lv::slideshow
