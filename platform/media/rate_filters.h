#pragma once
// Filter texts for a playback rate: the video text stretches the frame times
// ("setpts=2.0*PTS" plays at half speed), the audio text changes the tempo
// with the pitch kept ("atempo=0.5"). FFmpeg's atempo takes 0.5 to 100, so
// rates below 0.5 chain two ("atempo=0.5,atempo=0.5" for 0.25).

#include <QString>

namespace lv::media {

inline constexpr double kMinRate = 0.25;
inline constexpr double kMaxRate = 4.0;

bool isSupportedRate(double rate);
QString videoRateFilter(double rate);  // "setpts=<1/rate>*PTS"
QString audioRateFilter(double rate);  // "atempo=<rate>" or a chain of two

}  // namespace lv::media
