// SPDX-License-Identifier: GPL-3.0-or-later
// Loading SDL 2 by its ABI name and resolving the sound player's functions.

#include "platform/sdlaudio.h"

#include "platform/dynamiclibrary.h"

namespace platform {
namespace {

// Fills a table of SDL function pointers from a library opened at run time. loadSdlAudio has
// resolve look up each name and store it as the type of its field, and hands the table out only
// when every name is found; otherwise the caller gets null and a text in error. errorText reads
// SDL's message through the filled table.
template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(librarySymbol(library, name));
    return function != nullptr;
}

} // namespace

const SdlAudio* loadSdlAudio(QString& error)
{
    // One table for the whole program, so the pointer returned stays valid; a further call fills
    // it again.
    static SdlAudio sdl;
    // Kept loaded for the rest of the program: SDL's audio thread runs its code.
    void* library = openLibrary(sdlLibraryFile);
    if (!library) {
        error = libraryError();
        return nullptr;
    }
    // Stops at the first name not found, so no later lookup comes before libraryError() is asked.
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
        error = libraryError();
        // The table may still hold pointers into the library closed here, so null is returned
        // instead.
        closeLibrary(library);
        return nullptr;
    }
    return &sdl;
}

QString SdlAudio::errorText() const
{
    // Copied at once, as a later SDL error may overwrite the text. SDL keeps it per thread, so ask
    // on the thread whose call failed.
    const QString text = QString::fromUtf8(GetError());
    return text.isEmpty() ? QStringLiteral("Unknown error code") : text;
}

} // namespace platform
