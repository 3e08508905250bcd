/*
 * Probes OpenGL by creating a context and making it current on an offscreen surface, and skips the
 * probe on the offscreen and minimal platforms.
 */
#include "slideshow/gl_probe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace lv::slideshow {

bool openGLAvailable() {
  // Computed on the first call only; every later call returns the cached result.
  static const bool available = [] {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
  }();
  return available;
}

}  // namespace lv::slideshow
