#pragma once
// One FFmpeg filter graph with a single input and a single output:
//   video: buffer  -> <text> -> buffersink
//   audio: abuffer -> <text> -> abuffersink
// The text is given to avfilter_graph_parse_ptr as it is. Rebuilding the
// graph (configure again) is how it is reset after a seek or a new text.

#include <QString>

#include "platform/media/ffmpeg.h"

namespace lv::media {

class FilterGraph {
 public:
  FilterGraph() = default;
  ~FilterGraph() { reset(); }
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // For frames from `decoder` of `stream`.
  bool configureVideo(const AVCodecContext* decoder, const AVStream* stream, const QString& text,
                      QString* error);
  bool configureAudio(const AVCodecContext* decoder, AVRational timeBase, const QString& text,
                      QString* error);
  void reset();
  bool isConfigured() const { return graph_ != nullptr; }

  // Audio sinks only: every output frame holds exactly `samples` samples
  // (the last one may be shorter).
  void setOutputFrameSize(int samples);

  // Feeds a frame (its pts taken from best_effort_timestamp); null flushes.
  int push(AVFrame* frame);
  // 0 with a frame, AVERROR(EAGAIN) when more input is needed, AVERROR_EOF
  // after the flush has drained.
  int pull(AVFrame* frame);

  AVRational outputTimeBase() const;

 private:
  bool finish(const char* sourceName, const QString& args, const char* sinkName,
              const QString& text, QString* error);
  AVFilterGraph* graph_ = nullptr;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
};

}  // namespace lv::media
