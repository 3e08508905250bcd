#pragma once

#include <QMetaType>

namespace lv::media {

// Player states, numbered as the program's players report them (3 is
// playing, 1 is stopped or at the end).
enum class PlayerState { Closed = 0, Stopped = 1, Paused = 2, Playing = 3 };

}  // namespace lv::media

Q_DECLARE_METATYPE(lv::media::PlayerState)
