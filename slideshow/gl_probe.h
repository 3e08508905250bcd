#pragma once
// Whether this process can draw with OpenGL. A shown OpenGL widget takes the
// process down where it cannot (the offscreen and minimal platforms, a
// display without a usable driver), so the 3-D player asks first.

namespace lv::slideshow {

// Decided once per process: false on the offscreen and minimal platforms and
// when no OpenGL context can be made current.
bool openGLAvailable();

}  // namespace lv::slideshow
