/*
 * Two routes from a decoded AVFrame to a QImage: imageFromBgraFrame wraps an existing BGRA frame's
 * pixels without copying them, and ImageConverter converts any pixel format through swscale into a
 * newly allocated image of the same size.
 */
#include "platform/media/frame_image.h"

namespace lv::media {

namespace {
// Called by QImage when its last copy is destroyed; frees the clone and with it the clone's buffer
// reference.
void releaseFrame(void* info) {
  AVFrame* f = static_cast<AVFrame*>(info);
  av_frame_free(&f);
}
}  // namespace

QImage imageFromBgraFrame(const AVFrame* frame) {
  if (!frame || frame->format != AV_PIX_FMT_BGRA || frame->width <= 0) return {};
  // The clone references the same pixel buffers, keeping them alive for the image's lifetime.
  AVFrame* ref = av_frame_clone(frame);
  if (!ref) return {};
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine; the alpha
  // that swscale writes is opaque, so RGB32 is exact.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes read as RGB32 words");
  return QImage(ref->data[0], ref->width, ref->height, ref->linesize[0], QImage::Format_RGB32,
                &releaseFrame, ref);
}

QImage ImageConverter::convert(const AVFrame* frame) {
  if (!frame || frame->width <= 0 || frame->height <= 0) return {};
  // The scaler is rebuilt only when size or pixel format changes; output size equals input size,
  // so it converts the format without scaling.
  if (!sws_ || frame->width != width_ || frame->height != height_ || frame->format != format_) {
    sws_.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                              frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                              nullptr, nullptr));
    width_ = frame->width;
    height_ = frame->height;
    format_ = frame->format;
  }
  // A format swscale cannot handle gives a null image.
  if (!sws_) return {};
  QImage image(frame->width, frame->height, QImage::Format_RGB32);
  uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
  int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
  sws_scale(sws_.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
  return image;
}

}  // namespace lv::media
