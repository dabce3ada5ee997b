// SPDX-License-Identifier: GPL-3.0-or-later
// Loading SDL 2 by its ABI name and resolving the sound player's functions.

#include "platform/sdlaudio.h"

#include <dlfcn.h>

namespace platform {
namespace {

// The name every SDL 2 release answers to.
constexpr char sdlLibrary[] = "libSDL2-2.0.so.0";

template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

QString loaderError()
{
    const char* text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown error code");
}

} // namespace

const SdlAudio* loadSdlAudio(QString& error)
{
    static SdlAudio sdl;
    // Kept loaded for the rest of the program: SDL's audio thread runs its code.
    void* library = ::dlopen(sdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = loaderError();
        return nullptr;
    }
    const bool resolved = resolve(library, "SDL_SetHint", sdl.SetHint)
                          && resolve(library, "SDL_SetHintWithPriority", sdl.SetHintWithPriority)
                          && resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem)
                          && resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem)
                          && resolve(library, "SDL_GetError", sdl.GetError)
                          && resolve(library, "SDL_ClearError", sdl.ClearError)
                          && resolve(library, "SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver)
                          && resolve(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice)
                          && resolve(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice)
                          && resolve(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice)
                          && resolve(library, "SDL_RWFromConstMem", sdl.RWFromConstMem)
                          && resolve(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW)
                          && resolve(library, "SDL_NewAudioStream", sdl.NewAudioStream)
                          && resolve(library, "SDL_AudioStreamPut", sdl.AudioStreamPut)
                          && resolve(library, "SDL_AudioStreamGet", sdl.AudioStreamGet)
                          && resolve(library, "SDL_AudioStreamFlush", sdl.AudioStreamFlush)
                          && resolve(library, "SDL_FreeAudioStream", sdl.FreeAudioStream)
                          && resolve(library, "SDL_malloc", sdl.malloc) && resolve(library, "SDL_free", sdl.free);
    if (!resolved) {
        error = loaderError();
        ::dlclose(library);
        return nullptr;
    }
    return &sdl;
}

QString SdlAudio::errorText() const
{
    const QString text = QString::fromUtf8(GetError());
    return text.isEmpty() ? QStringLiteral("Unknown error code") : text;
}

} // namespace platform
