/*
 * Builds and runs a filter graph with one source and one sink. configureVideo and configureAudio
 * turn decoder parameters into a buffer-source argument string, and finish() allocates a fresh
 * graph, links source "in" and sink "out" around the parsed text, and configures it. push and pull
 * then move frames through it; both return EINVAL while nothing is configured, and every failed
 * configure leaves the object unconfigured.
 */
#include "platform/media/filter_graph.h"

namespace lv::media {

void FilterGraph::reset() {
  // Freeing the graph frees its filter contexts too, so the two pointers are cleared with it.
  avfilter_graph_free(&graph_);
  source_ = sink_ = nullptr;
}

bool FilterGraph::configureVideo(const AVCodecContext* decoder, const AVStream* stream,
                                 const QString& text, QString* error) {
  AVRational sar = decoder->sample_aspect_ratio;
  // An unset aspect ratio becomes square pixels and an unknown rate 25 fps, so the source never
  // receives zero or negative ratios.
  if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
  AVRational rate = stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
  // For example
  // "video_size=1280x720:pix_fmt=0:time_base=1/90000:pixel_aspect=1/1:frame_rate=25/1"; the pixel
  // format goes in as its numeric id.
  const QString args =
      QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7:frame_rate=%8/%9")
          .arg(decoder->width)
          .arg(decoder->height)
          .arg(int(decoder->pix_fmt))
          .arg(stream->time_base.num)
          .arg(stream->time_base.den)
          .arg(sar.num)
          .arg(sar.den)
          .arg(rate.num)
          .arg(rate.den);
  return finish("buffer", args, "buffersink", text, error);
}

bool FilterGraph::configureAudio(const AVCodecContext* decoder, AVRational timeBase,
                                 const QString& text, QString* error) {
  // A file may leave the channel layout unspecified ("1 channels"); the
  // buffer source needs a named one.
  AVChannelLayout layout{};
  // Unspecified order: the default layout for that channel count; otherwise a copy. The name is
  // written out before the layout is released, since the args string needs only the text.
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&layout, decoder->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&layout, &decoder->ch_layout);
  char layoutName[128] = {};
  av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
  av_channel_layout_uninit(&layout);
  const QString args =
      QStringLiteral("time_base=%1/%2:sample_rate=%3:sample_fmt=%4:channel_layout=%5")
          .arg(timeBase.num)
          .arg(timeBase.den)
          .arg(decoder->sample_rate)
          .arg(QString::fromLatin1(av_get_sample_fmt_name(decoder->sample_fmt)))
          .arg(QString::fromLatin1(layoutName));
  return finish("abuffer", args, "abuffersink", text, error);
}

bool FilterGraph::finish(const char* sourceName, const QString& args, const char* sinkName,
                         const QString& text, QString* error) {
  reset();
  graph_ = avfilter_graph_alloc();
  // One filtering thread.
  graph_->nb_threads = 1;
  int rc = avfilter_graph_create_filter(&source_, avfilter_get_by_name(sourceName), "in",
                                        args.toUtf8().constData(), nullptr, graph_);
  if (rc >= 0)
    rc = avfilter_graph_create_filter(&sink_, avfilter_get_by_name(sinkName), "out", nullptr,
                                      nullptr, graph_);
  if (rc >= 0) {
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    // outputs labels the source's output pad "in" and inputs labels the sink's input pad "out";
    // av_strdup because the lists free their names.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    outputs->pad_idx = 0;
    outputs->next = nullptr;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    inputs->pad_idx = 0;
    inputs->next = nullptr;
    // Blank text becomes the "null" pass-through filter, so an empty text still links source to
    // sink.
    const QByteArray graphText = (text.trimmed().isEmpty() ? QStringLiteral("null") : text).toUtf8();
    rc = avfilter_graph_parse_ptr(graph_, graphText.constData(), &inputs, &outputs, nullptr);
    // Frees whatever entries the parser left in the lists.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
  }
  if (rc >= 0) rc = avfilter_graph_config(graph_, nullptr);
  if (rc < 0) {
    *error = QStringLiteral("filter \"%1\" cannot be set up: %2").arg(text, errorText(rc));
    reset();
    return false;
  }
  return true;
}

void FilterGraph::setOutputFrameSize(int samples) {
  if (sink_) av_buffersink_set_frame_size(sink_, unsigned(samples));
}

int FilterGraph::push(AVFrame* frame) {
  if (!source_) return AVERROR(EINVAL);
  // KEEP_REF makes the source take its own reference, so the caller's frame stays valid and the
  // caller still unreferences it; a null frame is passed on as the flush.
  if (frame) frame->pts = frame->best_effort_timestamp;
  return av_buffersrc_add_frame_flags(source_, frame, frame ? AV_BUFFERSRC_FLAG_KEEP_REF : 0);
}

int FilterGraph::pull(AVFrame* frame) {
  if (!sink_) return AVERROR(EINVAL);
  return av_buffersink_get_frame(sink_, frame);
}

AVRational FilterGraph::outputTimeBase() const {
  // 1/1 while unconfigured.
  return sink_ ? av_buffersink_get_time_base(sink_) : AVRational{1, 1};
}

}  // namespace lv::media
