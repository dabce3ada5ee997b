#include "platform/mediaplayer.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

namespace platform {
namespace {

bool deviceOpen()
{
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

bool openDevice()
{
    // SDL would otherwise take over SIGINT and SIGTERM, and the game could
    // no longer be ended by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0
        && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void closeDevice()
{
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Sounds can only be loaded with a device open. A machine without sound
// still gets one, the silent driver, so every file is still checked.
void ensureDevice()
{
    if (deviceOpen())
        return;
    if (!openDevice()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice())
            return; // loading then reports why
    }
    [[maybe_unused]] static const bool closedAtExit = std::atexit(closeDevice) == 0;
}

QString lastError()
{
    const QString text = QString::fromUtf8(SDL_GetError());
    return text.isEmpty() ? QStringLiteral("Unknown error code") : text;
}

} // namespace

TMediaPlayer::~TMediaPlayer()
{
    Close();
}

void TMediaPlayer::Open()
{
    Close();
    ensureDevice();
    SDL_ClearError();
    // Opening the file on its own names a missing file in the error text.
    SDL_RWops* file = SDL_RWFromFile(QFile::encodeName(resolvePath(fileName_)).constData(), "rb");
    chunk_ = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk_)
        throw EMCIDeviceError(lastError());
}

void TMediaPlayer::Play()
{
    if (!chunk_)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));
    channel_ = Mix_PlayChannel(ownsChannel() ? channel_ : -1, chunk_, 0);
}

void TMediaPlayer::Close()
{
    if (!chunk_)
        return;
    if (ownsChannel())
        Mix_HaltChannel(channel_);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    channel_ = -1;
}

bool TMediaPlayer::isPlaying() const
{
    return ownsChannel() && Mix_Playing(channel_) != 0;
}

// Once our sound has ended, its channel may carry another player's sound.
bool TMediaPlayer::ownsChannel() const
{
    return chunk_ && channel_ >= 0 && deviceOpen() && Mix_GetChunk(channel_) == chunk_;
}

} // namespace platform
