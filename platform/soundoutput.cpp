// SPDX-License-Identifier: GPL-3.0-or-later
// The shared sound output: its start, in the background or on demand, and the
// mixing of the sounds that play on it.

#include "platform/soundoutput.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "tavelira.media.sound", QtWarningMsg)

// Opened once for the whole program; closed at its end, after a start still
// running in the background has finished.
struct SoundStart {
    std::once_flag opened;
    std::unique_ptr<SoundOutput> output;
    QString error;
    std::thread background;

    ~SoundStart()
    {
        if (background.joinable())
            background.join();
    }

    void open()
    {
        const SdlAudio* sdl = loadSdlAudio(error);
        if (!sdl) {
            qCInfo(lcSound).noquote() << "SDL could not be loaded:" << error;
            return;
        }
        std::unique_ptr<SoundOutput> opening(new SoundOutput(*sdl));
        if (opening->openDevice(error))
            output = std::move(opening);
    }

    SoundOutput* get(QString& why)
    {
        std::call_once(opened, [this] { open(); });
        why = error;
        return output.get();
    }

    static SoundStart& instance()
    {
        static SoundStart start;
        return start;
    }
};

namespace {

// Samples per channel that the device asks for at a time: about 46 ms.
constexpr Uint16 deviceBufferSamples = 1024;

class DeviceLock {
public:
    DeviceLock(const SdlAudio& sdl, SDL_AudioDeviceID device) : sdl_(sdl), device_(device)
    {
        sdl_.LockAudioDevice(device_);
    }
    ~DeviceLock() { sdl_.UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    const SdlAudio& sdl_;
    SDL_AudioDeviceID device_;
};

} // namespace

SoundOutput* SoundOutput::get(QString& error)
{
    return SoundStart::instance().get(error);
}

void SoundOutput::openInBackground()
{
    SoundStart& start = SoundStart::instance();
    if (start.background.joinable())
        return;
    start.background = std::thread([&start] {
        QString ignored; // the first sound reports it
        start.get(ignored);
    });
}

SoundOutput::~SoundOutput()
{
    sdl_.CloseAudioDevice(device_);
    sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::openDevice(QString& error)
{
    // SDL would otherwise take over SIGINT and SIGTERM, and the game could
    // no longer be ended by them.
    sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = format;
    wanted.channels = channels;
    wanted.samples = deviceBufferSamples;
    wanted.callback = &SoundOutput::mix;
    wanted.userdata = this;
    const auto open = [&] {
        sdl_.ClearError();
        if (sdl_.InitSubSystem(SDL_INIT_AUDIO) == 0) {
            // No format changes allowed: SDL converts for the hardware itself.
            device_ = sdl_.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            if (device_ != 0)
                return true;
        }
        error = sdl_.errorText();
        sdl_.QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!open()) {
        qCInfo(lcSound).noquote() << "no sound device:" << error << "- playing on SDL's silent driver";
        sdl_.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!open()) {
            qCInfo(lcSound).noquote() << "not even SDL's silent driver opens:" << error;
            return false;
        }
    }
    qCInfo(lcSound).noquote() << "sound device open on SDL's driver" << sdl_.GetCurrentAudioDriver();
    error.clear();
    voices_.reserve(4);
    pause(false);
    return true;
}

void SoundOutput::pause(bool paused)
{
    sdl_.PauseAudioDevice(device_, paused ? 1 : 0);
}

void SoundOutput::play(const void* owner, const Sint16* samples, std::size_t count)
{
    const DeviceLock lock(sdl_, device_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
    if (count > 0)
        voices_.push_back({owner, samples, count, 0});
}

void SoundOutput::stop(const void* owner)
{
    const DeviceLock lock(sdl_, device_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

bool SoundOutput::isPlaying(const void* owner) const
{
    const DeviceLock lock(sdl_, device_);
    return std::any_of(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; });
}

// On SDL's audio thread, with the device locked. Never frees a sound: a
// player stops its voice before it lets go of the samples.
void SoundOutput::mix(void* output, Uint8* stream, int bytes)
{
    std::vector<Voice>& voices = static_cast<SoundOutput*>(output)->voices_;
    Sint16* out = reinterpret_cast<Sint16*>(stream);
    const std::size_t count = std::size_t(bytes) / sizeof(Sint16);
    std::fill_n(out, count, Sint16(0));
    for (Voice& voice : voices) {
        const std::size_t n = std::min(count, voice.count - voice.position);
        const Sint16* in = voice.samples + voice.position;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Sint16(std::clamp(int(out[i]) + int(in[i]), int(std::numeric_limits<Sint16>::min()),
                                       int(std::numeric_limits<Sint16>::max())));
        voice.position += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.position == v.count; });
}

} // namespace platform
