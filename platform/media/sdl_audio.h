#pragma once
// SDL2's audio subsystem, shared by everything in this library that makes a
// sound. When no device of the chosen driver can be opened (no sound card,
// no sound server), SDL is switched to its "dummy" driver, which paces
// playback in real time and stays silent; playback goes on instead of
// failing.

#include <SDL.h>

#include <QString>

namespace lv::media {

// Initialises SDL's audio subsystem once per process.
bool initSdlAudio(QString* error);

// Opens an output device for `wanted` (falling back to the dummy driver).
// 0 with `error` set when even that fails. `obtained` may differ from
// `wanted` only where SDL_AUDIO_ALLOW_* flags say so (none are passed).
SDL_AudioDeviceID openSdlAudioDevice(const SDL_AudioSpec& wanted, QString* error);

// Closes a device opened above (SDL's device calls are serialised here).
void closeSdlAudioDevice(SDL_AudioDeviceID device);

// Switches SDL to the dummy driver (used by SDL_mixer's opener too).
bool fallBackToDummyAudio(QString* error);

// Frees what SDL keeps for the calling thread (its error text); for
// threads of our own that called SDL, before they end.
void releaseSdlThreadState();

// The audio driver in use ("disk", "dummy", "alsa" ...).
QString sdlAudioDriver();

}  // namespace lv::media
