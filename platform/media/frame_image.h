#pragma once
// Decoded frames as QImages.

#include <QImage>

#include "platform/media/ffmpeg.h"

namespace lv::media {

// A QImage (Format_RGB32) over a BGRA frame's pixels without copying them;
// the image holds a reference to the frame's buffer until it is destroyed.
QImage imageFromBgraFrame(const AVFrame* frame);

// Converts frames of any pixel format and size to RGB32 QImages; keeps its
// scaler between frames of the same format.
class ImageConverter {
 public:
  QImage convert(const AVFrame* frame);

 private:
  SwsPtr sws_;
  int width_ = 0, height_ = 0, format_ = -1;
};

}  // namespace lv::media
