// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL's audio functions, loaded at run time rather than linked: SDL and the
// sound libraries it pulls in are mapped only once the first sound is near,
// never during the program's start.

#include "system/result.h"

#include <SDL.h>

namespace platform {

// The functions of SDL that the sound player uses, named as SDL names them.
struct SdlAudio {
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_ClearError) ClearError;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&::SDL_NewAudioStream) NewAudioStream;
    decltype(&::SDL_AudioStreamPut) AudioStreamPut;
    decltype(&::SDL_AudioStreamGet) AudioStreamGet;
    decltype(&::SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&::SDL_FreeAudioStream) FreeAudioStream;
    decltype(&::SDL_malloc) malloc;
    decltype(&::SDL_free) free;

    // SDL's last failure, in its own text, or "Unknown error code" where it gives none.
    Failure lastFailure() const;
};

// Loads SDL 2 and resolves its functions. Fails with the loader's text; the
// library then stays unloaded. Not thread-safe: the sound output calls it once.
Result<const SdlAudio*> loadSdlAudio();

} // namespace platform
