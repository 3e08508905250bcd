/*
 * Cuts a time selection out of a local media file and re-encodes it into the container implied by
 * the target's extension, on a worker thread. start() checks paths and selection on the caller's
 * thread, creates a hidden temporary file beside the target and launches a Transcoder, which
 * reads, decodes, trims through a filter graph, encodes and muxes each lane into that file. On
 * success the temporary file is renamed over the target, otherwise it is removed. progress,
 * completed and failed arrive as queued calls and are dropped once reset() sets the cancel flag.
 */
#include "platform/media/media_converter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/media/ffmpeg.h"
#include "platform/media/filter_graph.h"
#include "platform/media/local_media.h"

namespace lv::media {

namespace {

// code holds either a MediaConverter error value or the negative FFmpeg code of the failing call.
struct Failure {
  int code = 0;
  QString message;
};

struct OutputCloser {
  // Closes the output's I/O context only when it was opened, then frees the muxer context.
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;

// One stream of the source on its way to the target.
struct Lane {
  bool video = false;
  // The source stream this lane reads; each lane owns its decoder, encoder and filter graph.
  int inIndex = -1;
  AVStream* outStream = nullptr;
  CodecPtr decoder, encoder;
  FilterGraph graph;
  int64_t nextPts = 0;     // audio: samples written
  int64_t lastPts = -1;    // video: newest pts given to the encoder
  bool pastEnd = false;    // decoded beyond the selection
};

class Transcoder {
 public:
  // progress is called on the worker thread.
  Transcoder(QString source, QString temp, double start, double end,
             std::shared_ptr<std::atomic<bool>> cancel, std::function<void(int)> progress)
      : source_(std::move(source)), temp_(std::move(temp)), start_(start), end_(end),
        cancel_(std::move(cancel)), progress_(std::move(progress)) {}

  // Writes the clip to the temporary file. Failure code 0 = cancelled.
  bool run(const AVOutputFormat* format, Failure* failure);

 private:
  bool setUpVideo(Lane& lane, const AVOutputFormat* format, Failure* failure);
  bool setUpAudio(Lane& lane, const AVOutputFormat* format, Failure* failure);
  bool openEncoder(Lane& lane, Failure* failure);
  bool feed(Lane& lane, AVFrame* decoded, Failure* failure);  // null flushes
  bool drainGraph(Lane& lane, Failure* failure);
  bool encode(Lane& lane, AVFrame* frame, Failure* failure);  // null flushes
  QString trimText(bool video) const;

  QString source_, temp_;
  double start_, end_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::function<void(int)> progress_;
  InputPtr input_;
  OutputPtr output_;
  double startTime_ = 0;
  int lastPercent_ = -1;
  std::vector<std::unique_ptr<Lane>> lanes_;
  FramePtr frame_ = makeFrame(), filtered_ = makeFrame();
  PacketPtr packet_ = makePacket(), encoded_ = makePacket();
};

// Example: start_ 2, startTime_ 1.5, end_ 10 gives
// "trim=start=3.500000:end=11.500000,setpts=PTS-STARTPTS" (audio: "atrim", "asetpts"). The
// selection counts from the file's start, the filter from stream timestamps, hence startTime_;
// setpts makes the clip start at 0.
QString Transcoder::trimText(bool video) const {
  const double s = start_ + startTime_;
  QString t = QStringLiteral("%1trim=start=%2").arg(video ? "" : "a").arg(s, 0, 'f', 6);
  if (end_ > 0) t += QStringLiteral(":end=%1").arg(end_ + startTime_, 0, 'f', 6);
  t += video ? QStringLiteral(",setpts=PTS-STARTPTS") : QStringLiteral(",asetpts=PTS-STARTPTS");
  return t;
}

bool Transcoder::openEncoder(Lane& lane, Failure* failure) {
  // Must be set before the encoder opens, for containers that keep codec headers in the stream
  // parameters.
  if (output_->oformat->flags & AVFMT_GLOBALHEADER)
    lane.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(lane.encoder.get(), lane.encoder->codec, nullptr);
  if (rc < 0) {
    *failure = {rc, QStringLiteral("the %1 encoder cannot be opened: %2")
                        .arg(lane.encoder->codec->name, errorText(rc))};
    return false;
  }
  // The stream is made after the encoder opens so its parameters include what opening produced.
  lane.outStream = avformat_new_stream(output_.get(), nullptr);
  rc = lane.outStream ? avcodec_parameters_from_context(lane.outStream->codecpar,
                                                         lane.encoder.get())
                      : AVERROR(ENOMEM);
  if (rc < 0) {
    *failure = {rc, QStringLiteral("the target stream cannot be set up: %1").arg(errorText(rc))};
    return false;
  }
  // A request; the muxer may choose another time base when the header is written, which is why
  // encode() rescales every packet.
  lane.outStream->time_base = lane.encoder->time_base;
  return true;
}

bool Transcoder::setUpVideo(Lane& lane, const AVOutputFormat* format, Failure* failure) {
  AVStream* in = input_->streams[lane.inIndex];
  QString error;
  // Thread count 0 lets FFmpeg choose for video; audio decodes on one thread.
  lane.decoder = openDecoder(in, 0, &error);
  if (!lane.decoder) {
    *failure = {MediaConverter::BadSource, error};
    return false;
  }
  const AVCodec* codec = avcodec_find_encoder(format->video_codec);
  if (!codec) {
    *failure = {MediaConverter::NoEncoder, QStringLiteral("no %1 encoder is installed")
                                               .arg(avcodec_get_name(format->video_codec))};
    return false;
  }
  lane.encoder.reset(avcodec_alloc_context3(codec));
  AVCodecContext* enc = lane.encoder.get();
  enc->width = lane.decoder->width;
  enc->height = lane.decoder->height;
  enc->sample_aspect_ratio = lane.decoder->sample_aspect_ratio;
  // YUV420P when the encoder lists it or lists nothing; otherwise the encoder's first format.
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  if (codec->pix_fmts) {
    enc->pix_fmt = codec->pix_fmts[0];
    for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
      if (*p == AV_PIX_FMT_YUV420P) enc->pix_fmt = *p;
  }
  // A guessed rate, 25 fps when unknown, moved to the nearest rate the encoder lists when it has a
  // fixed set.
  AVRational rate = av_guess_frame_rate(input_.get(), in, nullptr);
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
  if (codec->supported_framerates)
    rate = codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
  enc->framerate = rate;
  // One tick per frame, so drainGraph can rescale filter timestamps straight into frame numbers.
  enc->time_base = av_inv_q(rate);
  enc->thread_count = 0;
  if (codec->id == AV_CODEC_ID_H264) {
    // H.264 gets a fast preset; the other codecs a fixed quantiser of 3.
    av_opt_set(enc->priv_data, "preset", "veryfast", 0);
  } else {
    // Fixed quality for the older codecs (their default bit rate is tiny).
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * 3;
  }
  if (!openEncoder(lane, failure)) return false;
  // Trims, then converts to the encoder's pixel format, for example ",format=yuv420p".
  const QString text = trimText(true) + QStringLiteral(",format=%1")
                                            .arg(QString::fromLatin1(av_get_pix_fmt_name(enc->pix_fmt)));
  if (!lane.graph.configureVideo(lane.decoder.get(), in, text, &error)) {
    *failure = {MediaConverter::BadSource, error};
    return false;
  }
  return true;
}

bool Transcoder::setUpAudio(Lane& lane, const AVOutputFormat* format, Failure* failure) {
  AVStream* in = input_->streams[lane.inIndex];
  QString error;
  lane.decoder = openDecoder(in, 1, &error);
  if (!lane.decoder) {
    *failure = {MediaConverter::BadSource, error};
    return false;
  }
  const AVCodec* codec = avcodec_find_encoder(format->audio_codec);
  if (!codec) {
    *failure = {MediaConverter::NoEncoder, QStringLiteral("no %1 encoder is installed")
                                               .arg(avcodec_get_name(format->audio_codec))};
    return false;
  }
  lane.encoder.reset(avcodec_alloc_context3(codec));
  AVCodecContext* enc = lane.encoder.get();
  // The encoder's first sample format, S16 when it lists none.
  enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  enc->sample_rate = lane.decoder->sample_rate;
  if (codec->supported_samplerates) {
    int best = codec->supported_samplerates[0];
    // Nearest listed rate; the list ends at 0. Example: source 22050, list 44100, 48000, 32000:
    // distances 22050, 25950, 9950, so 32000.
    for (const int* r = codec->supported_samplerates; *r; ++r)
      if (std::abs(*r - lane.decoder->sample_rate) < std::abs(best - lane.decoder->sample_rate))
        best = *r;
    enc->sample_rate = best;
  }
  // Stereo for sources of two or more channels, mono otherwise; replaced by the encoder's first
  // layout when it lists layouts and not this one.
  av_channel_layout_default(&enc->ch_layout, lane.decoder->ch_layout.nb_channels >= 2 ? 2 : 1);
  if (codec->ch_layouts) {
    bool supported = false;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
      supported = supported || av_channel_layout_compare(l, &enc->ch_layout) == 0;
    if (!supported) {
      av_channel_layout_uninit(&enc->ch_layout);
      av_channel_layout_copy(&enc->ch_layout, &codec->ch_layouts[0]);
    }
  }
  // Time base of one sample, so pts counts samples, as drainGraph's nextPts does.
  enc->time_base = AVRational{1, enc->sample_rate};
  enc->bit_rate = 128000;
  if (!openEncoder(lane, failure)) return false;
  char layout[128] = {};
  av_channel_layout_describe(&enc->ch_layout, layout, sizeof layout);
  // aformat converts to the encoder's sample format, rate and layout, for example
  // "aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=stereo".
  const QString text = trimText(false) +
                       QStringLiteral(",aformat=sample_fmts=%1:sample_rates=%2:channel_layouts=%3")
                           .arg(QString::fromLatin1(av_get_sample_fmt_name(enc->sample_fmt)))
                           .arg(enc->sample_rate)
                           .arg(QString::fromLatin1(layout));
  if (!lane.graph.configureAudio(lane.decoder.get(), in->time_base, text, &error)) {
    *failure = {MediaConverter::BadSource, error};
    return false;
  }
  // Encoders without variable frame size take exactly frame_size samples per frame; the sink
  // regroups the samples into frames of that size.
  if (!(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && enc->frame_size > 0)
    lane.graph.setOutputFrameSize(enc->frame_size);
  return true;
}

bool Transcoder::encode(Lane& lane, AVFrame* frame, Failure* failure) {
  AVCodecContext* enc = lane.encoder.get();
  // A null frame starts the encoder's flush; AVERROR_EOF, which a repeated flush gives, is not
  // treated as failure.
  int rc = avcodec_send_frame(enc, frame);
  if (rc < 0 && rc != AVERROR_EOF) {
    *failure = {rc, QStringLiteral("encoding failed: %1").arg(errorText(rc))};
    return false;
  }
  AVPacket* pkt = encoded_.get();
  // Ends on EAGAIN or EOF, both normal.
  while ((rc = avcodec_receive_packet(enc, pkt)) == 0) {
    // From the encoder's time base to the one the muxer settled on.
    av_packet_rescale_ts(pkt, enc->time_base, lane.outStream->time_base);
    pkt->stream_index = lane.outStream->index;
    rc = av_interleaved_write_frame(output_.get(), pkt);
    if (rc < 0) {
      *failure = {rc, QStringLiteral("the target cannot be written: %1").arg(errorText(rc))};
      return false;
    }
  }
  return true;
}

bool Transcoder::drainGraph(Lane& lane, Failure* failure) {
  AVFrame* out = filtered_.get();
  const AVRational tb = lane.graph.outputTimeBase();
  while (lane.graph.pull(out) == 0) {
    if (lane.video) {
      int64_t pts = av_rescale_q(out->pts, tb, lane.encoder->time_base);
      // Keeps video pts strictly increasing: two frames rescaling to 7 and 7 are given 7 and 8.
      if (pts <= lane.lastPts) pts = lane.lastPts + 1;
      lane.lastPts = pts;
      out->pts = pts;
      // Lets the encoder choose frame types instead of inheriting the decoder's.
      out->pict_type = AV_PICTURE_TYPE_NONE;
    } else {
      // Running sample count: frames of 1024 samples get 0, 1024, 2048.
      out->pts = lane.nextPts;
      lane.nextPts += out->nb_samples;
    }
    const bool ok = encode(lane, out, failure);
    av_frame_unref(out);
    if (!ok) return false;
  }
  return true;
}

bool Transcoder::feed(Lane& lane, AVFrame* decoded, Failure* failure) {
  if (decoded) {
    const AVRational tb = input_->streams[lane.inIndex]->time_base;
    // Seconds from the file's start. Reaching end_ marks the lane past its end, yet the frame is
    // still pushed; trim discards what lies beyond.
    const double t = toSeconds(decoded->best_effort_timestamp, tb) - startTime_;
    if (std::isfinite(t)) {
      if (end_ > 0 && t >= end_) lane.pastEnd = true;
      // Selection length, or the file's duration minus start when there is no end. Example: start
      // 10, end 70, frame at 40 gives 50. Only lanes of the first lane's kind report, clamped to
      // 0..99 so 100 waits for the trailer.
      const double span = (end_ > 0 ? end_ : double(input_->duration) / AV_TIME_BASE) - start_;
      if (span > 0 && lane.video == (lanes_.front()->video)) {
        const int percent = std::clamp(int((t - start_) / span * 100), 0, 99);
        if (percent != lastPercent_) progress_(lastPercent_ = percent);
      }
    }
  }
  // A refused frame is dropped alone; after a refused flush the graph is still drained.
  if (lane.graph.push(decoded) < 0 && decoded) return true;  // dropped frame
  return drainGraph(lane, failure);
}

bool Transcoder::run(const AVOutputFormat* format, Failure* failure) {
  QString error;
  input_ = openLocalMedia(source_, &error);
  if (!input_) {
    *failure = {MediaConverter::BadSource, error};
    return false;
  }
  // The file's start in seconds, 0 when unknown.
  startTime_ = input_->start_time != AV_NOPTS_VALUE ? double(input_->start_time) / AV_TIME_BASE : 0;

  AVFormatContext* out = nullptr;
  const QByteArray tempName = QFile::encodeName(temp_);
  // The format is given explicitly; the name only accompanies the context.
  int rc = avformat_alloc_output_context2(&out, format, nullptr, tempName.constData());
  if (rc < 0) {
    *failure = {rc, QStringLiteral("the target cannot be set up: %1").arg(errorText(rc))};
    return false;
  }
  output_.reset(out);

  const int v = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // A video lane needs a video codec in the target and a best video stream that is not a cover
  // picture; it is made first, so progress follows video when there is any.
  if (v >= 0 && format->video_codec != AV_CODEC_ID_NONE &&
      !(input_->streams[v]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    auto lane = std::make_unique<Lane>();
    lane->video = true;
    lane->inIndex = v;
    if (!setUpVideo(*lane, format, failure)) return false;
    lanes_.push_back(std::move(lane));
  }
  if (a >= 0 && format->audio_codec != AV_CODEC_ID_NONE) {
    auto lane = std::make_unique<Lane>();
    lane->inIndex = a;
    if (!setUpAudio(*lane, format, failure)) return false;
    lanes_.push_back(std::move(lane));
  }
  if (lanes_.empty()) {
    *failure = {MediaConverter::NoEncoder, QStringLiteral("nothing of the source fits the target type")};
    return false;
  }

  AVDictionary* options = localFileOptions();
  // Written through "file:" with the white list, like every local open.
  rc = avio_open2(&output_->pb, (QStringLiteral("file:") + temp_).toUtf8().constData(),
                  AVIO_FLAG_WRITE, nullptr, &options);
  av_dict_free(&options);
  if (rc >= 0) rc = avformat_write_header(output_.get(), nullptr);
  if (rc < 0) {
    *failure = {MediaConverter::WriteFailed,
                QStringLiteral("the target cannot be written: %1").arg(errorText(rc))};
    return false;
  }

  if (start_ > 0) {
    // max_ts equal to ts lands the seek at or before the start; the trim filter discards the
    // frames before it.
    const int64_t ts = int64_t(std::llround((start_ + startTime_) * AV_TIME_BASE));
    avformat_seek_file(input_.get(), -1, INT64_MIN, ts, ts, 0);
  }
  // Unused streams are discarded so the demuxer drops their packets.
  for (unsigned i = 0; i < input_->nb_streams; ++i) {
    bool used = false;
    for (auto& lane : lanes_) used = used || lane->inIndex == int(i);
    if (!used) input_->streams[i]->discard = AVDISCARD_ALL;
  }

  AVPacket* pkt = packet_.get();
  AVFrame* frame = frame_.get();
  auto allPastEnd = [this] {
    return std::all_of(lanes_.begin(), lanes_.end(), [](const auto& l) { return l->pastEnd; });
  };
  while (!allPastEnd()) {
    // Cancelling returns false with the failure left at code 0.
    if (*cancel_) return false;
    rc = av_read_frame(input_.get(), pkt);
    if (rc < 0) break;  // the end of the file (a damaged tail ends it as well)
    for (auto& lane : lanes_) {
      // A lane past its end ignores further packets.
      if (lane->inIndex != pkt->stream_index || lane->pastEnd) continue;
      if (avcodec_send_packet(lane->decoder.get(), pkt) < 0) continue;  // damaged packet
      while (avcodec_receive_frame(lane->decoder.get(), frame) == 0) {
        const bool ok = feed(*lane, frame, failure);
        av_frame_unref(frame);
        if (!ok) return false;
      }
    }
    av_packet_unref(pkt);
  }
  // Releases the packet still held when the loop ended through break.
  av_packet_unref(pkt);
  // Drains each decoder not yet past its end, then flushes every graph and encoder so the last
  // frames and packets are written.
  for (auto& lane : lanes_) {
    if (!lane->pastEnd) {
      avcodec_send_packet(lane->decoder.get(), nullptr);
      while (avcodec_receive_frame(lane->decoder.get(), frame) == 0) {
        const bool ok = feed(*lane, frame, failure);
        av_frame_unref(frame);
        if (!ok) return false;
      }
    }
    if (!feed(*lane, nullptr, failure) || !encode(*lane, nullptr, failure)) return false;
  }
  // A cancelled run never gets its trailer.
  if (*cancel_) return false;
  rc = av_write_trailer(output_.get());
  // Closing the file reports write errors too.
  if (rc >= 0) rc = avio_closep(&output_->pb);
  if (rc < 0) {
    *failure = {rc, QStringLiteral("the target cannot be written: %1").arg(errorText(rc))};
    return false;
  }
  progress_(100);
  return true;
}

}  // namespace

MediaConverter::MediaConverter(QObject* parent) : QObject(parent) {}

MediaConverter::~MediaConverter() { reset(); }

void MediaConverter::setSelection(double start, double end) {
  // Start becomes at least 0; a non-finite end becomes 0, which means the file's end.
  start_ = std::isfinite(start) ? std::max(0.0, start) : 0.0;
  end_ = std::isfinite(end) ? end : 0.0;
}

void MediaConverter::fail(int code, const QString& message) {
  // Queued, so failed() arrives after start() has returned false.
  QMetaObject::invokeMethod(
      this, [this, code, message] { emit failed(code, message); }, Qt::QueuedConnection);
}

void MediaConverter::finishThread() {
  if (thread_.joinable()) thread_.join();
  // running_ is cleared only here, after the join.
  running_ = false;
}

bool MediaConverter::start() {
  // Busy until the worker's result has been delivered or reset() has run.
  if (running_) {
    fail(Busy, QStringLiteral("a conversion is already running"));
    return false;
  }
  finishThread();
  QString error;
  if (localMediaUrl(source_, true, &error).isEmpty()) {
    fail(BadSource, error);
    return false;
  }
  if (localMediaUrl(target_, false, &error).isEmpty()) {
    fail(BadTarget, error);
    return false;
  }
  const QFileInfo target(target_);
  initFfmpeg();
  const AVOutputFormat* format =
      av_guess_format(nullptr, QFile::encodeName(target.fileName()).constData(), nullptr);
  // Needs an extension from which FFmpeg can guess a muxer.
  if (target.suffix().isEmpty() || !format) {
    fail(BadTarget, QStringLiteral("\"%1\" has no video file extension").arg(target_));
    return false;
  }
  // Compares inodes when both files exist; otherwise the source's canonical path with the target's
  // absolute path.
  if (isSameFile(source_, target_) ||
      QFileInfo(source_).canonicalFilePath() == target.absoluteFilePath()) {
    fail(TargetIsSource, QStringLiteral("\"%1\" is the source file itself").arg(target_));
    return false;
  }
  if (target.exists() && !target.isFile()) {
    fail(BadTarget, QStringLiteral("\"%1\" is not a file").arg(target_));
    return false;
  }
  // end 0 means the file's end, so only a positive end at or before start is empty.
  if (end_ > 0 && end_ <= start_) {
    fail(EmptySelection, QStringLiteral("the selection is empty"));
    return false;
  }
  // The temporary file sits beside the target, so the final rename stays
  // on one file system.
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                      QStringLiteral("-XXXXXX.part"));
  // Kept on close: the worker renames or removes it, and FFmpeg reopens it by name.
  temp.setAutoRemove(false);
  if (!temp.open()) {
    fail(WriteFailed, QStringLiteral("\"%1\" cannot be written: %2").arg(target_, temp.errorString()));
    return false;
  }
  const QString tempPath = temp.fileName();
  temp.close();

  running_ = true;
  // A new flag per run; the thread and its queued calls hold copies, so reset() silences them all.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  const QString source = source_, targetPath = target.absoluteFilePath();
  const double start = start_, end = end_;
  // The thread takes copies of the settings, so later changes leave the running conversion
  // untouched.
  thread_ = std::thread([this, cancel, source, targetPath, tempPath, start, end, format] {
    auto report = [this, cancel](int percent) {
      QMetaObject::invokeMethod(
          this, [this, cancel, percent] { if (!*cancel) emit this->progress(percent); },
          Qt::QueuedConnection);
    };
    Failure failure;
    bool ok;
    {
      Transcoder transcoder(source, tempPath, start, end, cancel, report);
      ok = transcoder.run(format, &failure);
    }
    // std::rename replaces an existing target.
    if (ok && std::rename(QFile::encodeName(tempPath).constData(),
                          QFile::encodeName(targetPath).constData()) != 0) {
      ok = false;
      failure = {WriteFailed, QStringLiteral("\"%1\" cannot be replaced").arg(targetPath)};
    }
    if (!ok) QFile::remove(tempPath);
    // Cancelled: nothing is delivered; reset() is joining this thread.
    if (*cancel) return;
    QMetaObject::invokeMethod(
        this,
        [this, cancel, ok, failure, targetPath] {
          // Checked again on the owner's thread, as reset() may run between posting and delivery;
          // finishThread joins the thread, which returns right after posting.
          if (*cancel) return;
          finishThread();
          if (ok)
            emit completed(targetPath);
          else
            emit failed(failure.code, failure.message);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void MediaConverter::reset() {
  // Stops the transcoder at its next packet and silences every queued report, then joins and
  // forgets source, target and selection.
  if (cancel_) *cancel_ = true;
  finishThread();
  cancel_.reset();
  source_.clear();
  target_.clear();
  start_ = end_ = 0;
}

}  // namespace lv::media
