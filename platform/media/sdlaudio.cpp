// SPDX-License-Identifier: GPL-3.0-or-later
// Loading SDL 2 by its ABI name and resolving the sound player's functions.

#include "media/sdlaudio.h"

#include "system/dynamiclibrary.h"

#include <optional>
#include <type_traits>

namespace platform {

Result<const SdlAudio*> loadSdlAudio()
{
    static SdlAudio sdl;
    // Kept loaded for the rest of the program: SDL's audio thread runs its code.
    const Result<void*> library = openLibrary(sdlLibraryFile);
    if (!library)
        return library.failure();
    // The first function missing, after which no other is looked for.
    std::optional<Failure> missing;
    const auto resolve = [&](const char* name, auto& function) {
        if (missing)
            return;
        const Result<void*> symbol = librarySymbol(*library, name);
        if (symbol)
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(*symbol);
        else
            missing = symbol.failure();
    };
    resolve("SDL_SetHint", sdl.SetHint);
    resolve("SDL_SetHintWithPriority", sdl.SetHintWithPriority);
    resolve("SDL_InitSubSystem", sdl.InitSubSystem);
    resolve("SDL_QuitSubSystem", sdl.QuitSubSystem);
    resolve("SDL_GetError", sdl.GetError);
    resolve("SDL_ClearError", sdl.ClearError);
    resolve("SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver);
    resolve("SDL_OpenAudioDevice", sdl.OpenAudioDevice);
    resolve("SDL_CloseAudioDevice", sdl.CloseAudioDevice);
    resolve("SDL_PauseAudioDevice", sdl.PauseAudioDevice);
    resolve("SDL_RWFromConstMem", sdl.RWFromConstMem);
    resolve("SDL_LoadWAV_RW", sdl.LoadWAV_RW);
    resolve("SDL_NewAudioStream", sdl.NewAudioStream);
    resolve("SDL_AudioStreamPut", sdl.AudioStreamPut);
    resolve("SDL_AudioStreamGet", sdl.AudioStreamGet);
    resolve("SDL_AudioStreamFlush", sdl.AudioStreamFlush);
    resolve("SDL_FreeAudioStream", sdl.FreeAudioStream);
    resolve("SDL_malloc", sdl.malloc);
    resolve("SDL_free", sdl.free);
    if (missing) {
        closeLibrary(*library);
        return *missing;
    }
    return &sdl;
}

Failure SdlAudio::lastFailure() const
{
    const QString text = QString::fromUtf8(GetError());
    return Failure(text.isEmpty() ? QStringLiteral("Unknown error code") : text);
}

} // namespace platform
