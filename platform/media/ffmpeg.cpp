/*
 * Helpers shared by the media code: FFmpeg error text, timestamp conversion, decoder opening and
 * one-time library set-up.
 */
#include "platform/media/ffmpeg.h"

#include <cmath>
#include <mutex>

namespace lv::media {

QString errorText(int code) {
  // Zeroed so the buffer stays terminated whatever av_strerror writes.
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return QString::fromUtf8(buf);
}

double toSeconds(int64_t ts, AVRational tb) {
  // NaN lets callers reject a missing timestamp with std::isfinite.
  if (ts == AV_NOPTS_VALUE) return std::nan("");
  return double(ts) * av_q2d(tb);
}

CodecPtr openDecoder(const AVStream* stream, int threads, QString* error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    *error = QStringLiteral("no decoder for %1").arg(avcodec_get_name(stream->codecpar->codec_id));
    return nullptr;
  }
  CodecPtr ctx(avcodec_alloc_context3(codec));
  int rc = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
  if (rc >= 0) {
    // Gives the decoder the stream's time base, in which its frame timestamps such as
    // best_effort_timestamp are expressed.
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    rc = avcodec_open2(ctx.get(), codec, nullptr);
  }
  if (rc < 0) {
    *error = QStringLiteral("cannot open the %1 decoder: %2").arg(codec->name, errorText(rc));
    return nullptr;
  }
  return ctx;
}

void initFfmpeg() {
  static std::once_flag once;
  // call_once, so concurrent first calls from several threads set up FFmpeg once.
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_ERROR);
    avdevice_register_all();
  });
}

}  // namespace lv::media
