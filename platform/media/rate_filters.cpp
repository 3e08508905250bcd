/*
 * Builds FFmpeg filter texts for a playback rate, writing every number with at least one decimal.
 */
#include "platform/media/rate_filters.h"

#include <cmath>

namespace lv::media {

namespace {
// At least one decimal ("2.0", "0.5", "0.333333").
QString number(double v) {
  QString s = QString::number(v, 'g', 6);
  if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
  return s;
}
}  // namespace

bool isSupportedRate(double rate) {
  return std::isfinite(rate) && rate >= kMinRate - 1e-9 && rate <= kMaxRate + 1e-9;
}

QString videoRateFilter(double rate) {
  return QStringLiteral("setpts=%1*PTS").arg(number(1.0 / rate));
}

QString audioRateFilter(double rate) {
  if (rate >= 0.5) return QStringLiteral("atempo=%1").arg(number(rate));
  // For example, rate 0.3 gives two steps of 0.547723, and 0.25 gives "atempo=0.5,atempo=0.5".
  const double half = std::sqrt(rate);  // two equal steps, each within 0.5..1
  return QStringLiteral("atempo=%1,atempo=%1").arg(number(half));
}

}  // namespace lv::media
