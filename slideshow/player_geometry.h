#pragma once
// Geometry of the two players without widgets: window places by the size
// choice, where the picture goes in the window, the frames drawn on pictures
// that arrive with a transition, and the turn of a solid over time.

#include "core/app_state.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace lv::slideshow {

// Where a player window goes: a share of the screen's available area that
// gives the listed numbers on a 1600 x 900 area, and whether it is maximized.
struct PlayerPlace {
  QRect rect;
  bool maximized = false;
};
// `pcnt`: 0 = 25 %, 1 = 50 %, 2 = 75 %, 3 = 100 %; other values keep the base.
PlayerPlace flatPlayerPlace(int pcnt, const QRect& available);
PlayerPlace solidPlayerPlace(int pcnt, bool stretch, const QRect& available);

// The exit button's top-left corner in a flat player of `window` size.
QPoint exitButtonPos(QSize window);

enum class PictureFit { Fit, Stretch, OwnSize };
// The rectangle a picture of `picture` size takes in a window of `window`
// size: scaled to fit and centred, stretched over it, or at its own size
// and centred (halves rounded to even).
QRect pictureRect(QSize window, QSize picture, PictureFit fit);

// The frames drawn on a picture that arrives with a transition.
struct FrameSpec {
  int outerWidth = 0;  // SSOUTSPINF
  int innerWidth = 0;  // SSINNSPINF
  core::Argb outerColour = 0xFF2E8B57;
  core::Argb innerColour = 0xFF8A2BE2;
};
struct FrameShapes {
  QRectF outer;       // square corners, stroke outerWidth centred on it
  QRectF inner;       // corner radius `radius`, stroke innerWidth
  qreal radius = 5;
};
FrameShapes frameShapes(QSize bitmap, int outerWidth);
// Draws both frames on `picture` (a width of 0 draws nothing).
void drawFrames(QImage& picture, const FrameSpec& spec);

// The "from" picture of a transition, given the target's size: `from`
// itself when the sizes agree, else a fully transparent picture of that size.
QImage fromForTarget(const QImage& from, QSize targetSize);

// Degrees a solid has turned `ms` milliseconds after it started: one whole
// turn every 20 seconds.
double turnAngle(qint64 ms);

}  // namespace lv::slideshow
