#pragma once
// How the page preview of the print window moves and sizes its picture: the
// scroll bars either size the picture or place it inside the panel that
// stands for the page.

#include <QRect>
#include <QSize>

namespace lv::print {

// The preview picture is never smaller than this (a zero or negative size
// would print mirrored or not at all).
inline constexpr int kMinPreviewSide = 8;

// FitPrintPreview: each side shrinks to the picture's when that is smaller,
// then the preview is centred in the panel.
QRect fitPreview(QRect preview, QSize picture, QSize panel);

// The horizontal bar at `value` (0..100) on a bar `barWidth` long: with
// `size` the preview's width, otherwise its x.
QRect horizontalBarMoved(QRect preview, int barWidth, int value, bool size);

// The vertical bar at `value` on a bar `barHeight` long: with `size` the
// preview's height, otherwise its y (both 25 less than the bar's share);
// then an x outside 12..panel width goes back to 20 and a y outside
// 4..panel height back to 44.
QRect verticalBarMoved(QRect preview, QSize panel, int barHeight, int value, bool size);

}  // namespace lv::print
