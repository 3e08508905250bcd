#pragma once
// The merge tool: a second picture (the merge source) on which the user
// marks an area, and the stamping of that area onto the working picture,
// scaled smoothly into a box 50 pixels wider and higher than the area whose
// top-left corner lies 50 pixels left of and above the click.
//
// The source is kept twice: the picture the area is marked on (its frames
// become part of its pixels) and a clean copy that restores it.

#include "core/app_state.h"
#include "editor/rubber_band.h"
#include "editor/tool_switches.h"
#include "platform/imaging/canvas.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace lv::editor {

// The open dialog of the "Open" button: its caption and its nine-entry filter.
QString mergeOpenTitle();
QString mergeOpenFilter();

class MergeSource {
 public:
  MergeSource(core::AppState& s, ToolLamps& lamps);

  // After the open dialog was confirmed: reads `path`; the source and its
  // clean copy become it and HLDFILTER_INDEX2 the dialog's filter entry. A
  // file that cannot be read changes nothing and returns false with the
  // reader's message, which names the file.
  bool open(const QString& path, int filterIndex, QString* error = nullptr);

  const QImage& picture() const { return picture_; }  // shown marked (Image8)
  const QImage& clean() const { return clean_; }      // the clean copy (Image9)

  // The source's pointer handlers; points are the source's pixels.
  // The right button switches marking off; another starts an area while
  // marking is on.
  void press(Qt::MouseButton button, QPointF at);
  // During an area drag: the new area and the frame to paint over the
  // source (a view overlay). The first move of a drag puts the clean copy
  // back, removing older frames: `restored` then says the picture changed.
  struct Drag {
    RubberBand frame;
    bool restored = false;
  };
  std::optional<Drag> move(QPointF at);
  // The end of an area drag: the frame is drawn into the source's pixels.
  // Returns whether it was.
  bool release(QPointF at);

  // A click zooms the source's view in by 0.01; a double click switches
  // between stretched and own size; a double click on the clean copy puts
  // it back into the source (false when there is none).
  double click();
  bool toggleStretch();
  bool restore();
  double scale() const { return scale_; }
  bool stretched() const { return stretched_; }

  // The frame of an area: on the area's own border pixels, so a merged
  // copy carries it on all four edges.
  static imaging::Figure frameOf(const QRectF& area);
  // The box an area is stamped into for a click at `at`.
  static QRectF mergeBox(const QRectF& area, QPointF at);

  // The press with the merge tool: WKRECT from the marked area.
  void pressMerge(QPointF at);
  // The release: the marked area (cut to the source) scaled smoothly into
  // WKRECT. An area without width or height draws nothing. The canvas must
  // be in a scene.
  void drawMerge(imaging::Canvas& canvas) const;

 private:
  core::AppState& s_;
  ToolLamps& lamps_;
  QImage picture_, clean_;
  imaging::Canvas canvas_;  // the source's own pen: opaque black, 1 pixel
  bool moved_ = false;
  double scale_ = 1;
  bool stretched_ = false;
};

}  // namespace lv::editor
