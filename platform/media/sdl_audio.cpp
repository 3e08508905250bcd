#include "platform/media/sdl_audio.h"

#include <cstdlib>
#include <mutex>

namespace lv::media {

namespace {
std::mutex& sdlMutex() {
  static std::mutex m;
  return m;
}
bool initialised = false;

bool initLocked(QString* error) {
  if (initialised) return true;
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Some drivers fail already here; the dummy one never does.
    if (SDL_AudioInit("dummy") != 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *error = QStringLiteral("sound output cannot be started: %1").arg(SDL_GetError());
      return false;
    }
  }
  initialised = true;
  // SDL keeps driver state until its audio subsystem quits: at the end of
  // the process (every device is closed by then).
  std::atexit([] {
    std::lock_guard lock(sdlMutex());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  return true;
}

bool fallBackLocked(QString* error) {
  const char* current = SDL_GetCurrentAudioDriver();
  if (current && qstrcmp(current, "dummy") == 0) return true;
  // Re-initialises the audio driver by name, whatever the environment asks.
  if (SDL_AudioInit("dummy") != 0) {
    *error = QStringLiteral("sound output cannot be started: %1").arg(SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

bool initSdlAudio(QString* error) {
  std::lock_guard lock(sdlMutex());
  return initLocked(error);
}

bool fallBackToDummyAudio(QString* error) {
  std::lock_guard lock(sdlMutex());
  return initLocked(error) && fallBackLocked(error);
}

void closeSdlAudioDevice(SDL_AudioDeviceID device) {
  std::lock_guard lock(sdlMutex());
  if (device != 0) SDL_CloseAudioDevice(device);
}

SDL_AudioDeviceID openSdlAudioDevice(const SDL_AudioSpec& wanted, QString* error) {
  std::lock_guard lock(sdlMutex());
  if (!initLocked(error)) return 0;
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (dev != 0) return dev;
  if (!fallBackLocked(error)) return 0;
  dev = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (dev == 0) *error = QStringLiteral("sound output cannot be opened: %1").arg(SDL_GetError());
  return dev;
}

void releaseSdlThreadState() { SDL_TLSCleanup(); }

QString sdlAudioDriver() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? QString::fromLatin1(name) : QString();
}

}  // namespace lv::media
