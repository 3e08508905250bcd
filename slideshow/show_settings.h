#pragma once
// What a player takes from the slide-show panel when "Run Show" opens it.

#include "core/app_state.h"
#include "slideshow/show_tables.h"

#include <QString>

namespace lv::slideshow {

struct ShowSettings {
  QString show;  // CURRENT_SLIDESHOW
  int pcntScreen = 0;
  core::Argb background = 0xFF000000;  // BACKGRND_CLR
  core::Argb innerColour = 0xFF8A2BE2;
  core::Argb outerColour = 0xFF2E8B57;
  int innerWidth = 0;  // SSINNSPINF
  int outerWidth = 0;  // SSOUTSPINF
  bool stretch = false;
  Solid solid = Solid::Flat;
};

}  // namespace lv::slideshow
