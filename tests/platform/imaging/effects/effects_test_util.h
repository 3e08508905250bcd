#pragma once

#include <QImage>
#include <QString>

namespace lv::imaging::effects::testing {

// A deterministic picture with varied colours (and varied alpha when asked),
// premultiplied ARGB32.
QImage pattern(int w, int h, int seed, bool varyAlpha = false);
// Largest per-channel difference between two same-sized pictures (-1 when the
// sizes differ).
int maxDiff(const QImage& a, const QImage& b);
// True when every colour channel is <= alpha.
bool validPremultiplied(const QImage& img);

}  // namespace lv::imaging::effects::testing
