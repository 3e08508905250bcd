/*
 * Loads the merge source, handles the pointer events that mark an area on it, and stamps that area
 * onto the working picture. Area coordinates live in the shared AppState: the WK...2 fields and
 * WKRECT2 hold the source area, and WKRECT holds the stamp box. Press, move and release therefore
 * work in that order, with MOUSEDOWN_FLG2 gating move and release. `picture_` collects drawn
 * frames while `clean_` keeps the loaded picture. A drag's first move copies `clean_` back, and
 * release draws the new frame into `picture_` with the class's own canvas.
 */
#include "editor/merge_source.h"

#include "editor/draw_status.h"
#include "platform/imaging/picture_io.h"

namespace lv::editor {

QString mergeOpenTitle() { return QStringLiteral("Open Pictures To Merge with Picture Above"); }

QString mergeOpenFilter() {
  return QStringLiteral(
      "Bitmap Format Files | *.bmp;|Icon Files| *.ico;|Jpg Files| *.jpg;|Jpeg Files| *.jpeg;|"
      "Portable Network Graphics Format Files| *.png;|Graphic Interchange Format Files| *.gif;|"
      "TIFF Format Files| *.tif;|Windows Media Format Files| *.wmf;|"
      "All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");
}

MergeSource::MergeSource(core::AppState& s, ToolLamps& lamps) : s_(s), lamps_(lamps) {}

bool MergeSource::open(const QString& path, int filterIndex, QString* error) {
  // On failure neither picture nor the filter index changes.
  const imaging::LoadResult r = imaging::readPicture(path);
  if (!r.ok()) {
    if (error) *error = r.message;
    return false;
  }
  picture_ = clean_ = r.image;
  s_.filters.HLDFILTER_INDEX2 = filterIndex;
  return true;
}

void MergeSource::press(Qt::MouseButton button, QPointF at) {
  if (button == Qt::RightButton) {
    // The right button ends marking through the tool switches instead of starting an area.
    switchAreaMarkingOff(s_, lamps_);
    return;
  }
  // Areas start only while marking (DRAW3_FLG) is on.
  if (!s_.DRAW3_FLG) return;
  at = pixelOf(at);
  s_.MOUSEDOWN_FLG2 = true;
  s_.WKBGNREG2_X = s_.WKENDREG2_X = float(at.x());
  s_.WKBGNREG2_Y = s_.WKENDREG2_Y = float(at.y());
  // A 1x1 area at the pressed pixel, so a click without moves still has an area.
  s_.WKRECT2 = QRectF(at, QSizeF(1, 1));
  moved_ = false;
}

std::optional<MergeSource::Drag> MergeSource::move(QPointF at) {
  if (!s_.DRAW3_FLG || !s_.MOUSEDOWN_FLG2) return std::nullopt;
  at = pixelOf(at);
  s_.WKENDREG2_X = float(at.x());
  s_.WKENDREG2_Y = float(at.y());
  Drag drag;
  // Only the first move of each drag restores the picture. `restored` tells the view to repaint
  // the source.
  if (!moved_ && !clean_.isNull()) {
    picture_ = clean_;
    drag.restored = true;
  }
  moved_ = true;
  // Normalized, so a drag in any direction gives a positive-size area.
  s_.WKRECT2 = QRectF(QPointF(s_.WKBGNREG2_X, s_.WKBGNREG2_Y), at).normalized();
  drag.frame = RubberBand{frameOf(s_.WKRECT2), canvas_.strokeColor(), canvas_.strokeWidth()};
  return drag;
}

bool MergeSource::release(QPointF at) {
  if (!s_.DRAW3_FLG || !s_.MOUSEDOWN_FLG2) return false;
  at = pixelOf(at);
  s_.WKENDREG2_X = float(at.x());
  s_.WKENDREG2_Y = float(at.y());
  s_.MOUSEDOWN_FLG2 = false;
  // MOUSEDOWN_FLG2 is already cleared here, so a scene that cannot begin still ends the drag.
  if (!canvas_.beginScene(picture_)) return false;
  const imaging::Figure frame = frameOf(s_.WKRECT2);
  // The press's 1x1 area yields a zero-size frame, which is drawn as a one-point line so the pixel
  // still shows.
  if (frame.rect.width() == 0 && frame.rect.height() == 0)
    canvas_.drawLine(frame.rect.topLeft(), frame.rect.topLeft());
  else
    canvas_.drawFigure(frame);
  canvas_.endScene();
  return true;
}

// Each click adds 0.01 and returns the new scale: 1.01, then 1.02, and so on.
double MergeSource::click() { return scale_ += 0.01; }

bool MergeSource::toggleStretch() { return stretched_ = !stretched_; }

bool MergeSource::restore() {
  if (clean_.isNull()) return false;
  picture_ = clean_;
  return true;
}

imaging::Figure MergeSource::frameOf(const QRectF& area) {
  const QRectF a = area.normalized();
  // Pixel centres of the area's first and last columns and rows.
  const QPointF last(std::max(a.left(), a.right() - 1), std::max(a.top(), a.bottom() - 1));
  return {imaging::FigureKind::Rectangle, QRectF(a.topLeft(), last)};
}

QRectF MergeSource::mergeBox(const QRectF& area, QPointF at) {
  const QRectF a = area.normalized();
  // For example, a 100x60 area clicked at (200,200) gives (150,150)-(300,260), which is 150x110.
  return QRectF(QPointF(at.x() - 50, at.y() - 50), QPointF(at.x() + a.width(), at.y() + a.height()));
}

void MergeSource::pressMerge(QPointF at) { s_.WKRECT = mergeBox(s_.WKRECT2, at); }

void MergeSource::drawMerge(imaging::Canvas& canvas) const {
  const QRectF area = s_.WKRECT2.normalized();
  if (area.width() <= 0 || area.height() <= 0) return;  // the all-zero area of the start
  // Draws from `picture_`, so frames already drawn into the source are stamped along with the
  // area.
  canvas.drawPicture(picture_, area, s_.WKRECT);
}

}  // namespace lv::editor
