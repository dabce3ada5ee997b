// SPDX-License-Identifier: GPL-3.0-or-later
// The shared sound output: its sound thread, which opens the device while a
// sound plays and closes it when none does, and the mixing of the sounds that
// play on it.

#include "media/soundoutput.h"

#include "media/alsamessages.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <limits>

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "tavelira.media.sound", QtWarningMsg)

namespace {

// Samples per channel that the device asks for at a time: about 46 ms.
constexpr Uint16 deviceBufferSamples = 1024;
// How long the device stays open with nothing to play: long enough for the
// end of the last sound to leave the sound server, and for the next cue of a
// step to find the device still open.
constexpr std::chrono::seconds idleBeforeClose{1};

} // namespace

// The players and the window live on the application's thread, and so do
// their calls here.
void assertOnApplicationThread()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

SoundOutput& SoundOutput::instance()
{
    // The category first, so that it outlives the output's end.
    lcSound();
    static SoundOutput* const output = new SoundOutput;
    return *output;
}

void SoundOutput::start()
{
    assertOnApplicationThread();
    const std::lock_guard lock(mutex_);
    if (thread_.joinable() || finishing_)
        return;
    thread_ = std::thread(&SoundOutput::run, this);
    // Ended with the application object that main owns, before the
    // program's static objects go.
    qAddPostRoutine([] { instance().finish(); });
}

const SdlAudio* SoundOutput::sdl()
{
    loadLibrary();
    return sdl_;
}

void SoundOutput::loadLibrary()
{
    std::call_once(loaded_, [this] {
        const Result<const SdlAudio*> sdl = loadSdlAudio();
        if (sdl) {
            sdl_ = *sdl;
            // Through log(), which says nothing once the program begins to end.
            routeAlsaMessages([](const QString& message) { instance().log(message); });
        } else {
            log(QStringLiteral("SDL could not be loaded: %1 - playing in silence").arg(sdl.failure().reason()));
        }
    });
}

Result<void> SoundOutput::usable() const
{
    const std::lock_guard lock(mutex_);
    if (failure_)
        return *failure_;
    return {};
}

void SoundOutput::play(const void* owner, const Sint16* samples, std::size_t count)
{
    assertOnApplicationThread();
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
    if (count > 0 && !failure_)
        voices_.push_back({owner, samples, count, 0});
    changed_.notify_one();
}

void SoundOutput::stop(const void* owner)
{
    assertOnApplicationThread();
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
    changed_.notify_one();
}

bool SoundOutput::isPlaying(const void* owner) const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; });
}

void SoundOutput::hold(bool held)
{
    assertOnApplicationThread();
    const std::lock_guard lock(mutex_);
    held_ = held;
}

// The sound thread: the device open exactly while there is a sound to play,
// give or take the second before it closes.
void SoundOutput::run()
{
    std::unique_lock lock(mutex_);
    if (finishing_ || !openDevice(lock) || !sdl_)
        return; // the program has ended, or without SDL every sound is silent
    while (!finishing_) {
        if (device_ == 0) {
            changed_.wait(lock, [this] { return finishing_ || (!voices_.empty() && !failure_); });
            if (!finishing_ && !openDevice(lock))
                return;
        } else if (voices_.empty()) {
            if (!changed_.wait_for(lock, idleBeforeClose, [this] { return finishing_ || !voices_.empty(); }))
                closeDevice(lock);
        } else {
            changed_.wait(lock, [this] { return finishing_ || voices_.empty(); });
        }
    }
    // An open device is left to the system as the program ends: closing it
    // waits on SDL's audio thread and the sound server, for as long as they
    // take.
}

// Called and left with `lock` held; lets go of it while SDL opens, which can
// take as long as the sound server takes to answer. False when the program
// has ended meanwhile: the device is then left to the system.
bool SoundOutput::openDevice(std::unique_lock<std::mutex>& lock)
{
    inSdl_ = true;
    lock.unlock();
    loadLibrary();
    // Without SDL no device opens, and every sound is silent.
    const Result<SDL_AudioDeviceID> device = sdl_ ? openOnSomeDriver() : Result<SDL_AudioDeviceID>(0);
    lock.lock();
    inSdl_ = false;
    if (finishing_)
        return false;
    if (device) {
        device_ = *device;
    } else {
        failure_ = device.failure();
        voices_.clear();
    }
    return true;
}

// On the sound thread, without the lock. A machine without sound gets SDL's
// silent driver.
Result<SDL_AudioDeviceID> SoundOutput::openOnSomeDriver()
{
    const SdlAudio& sdl = *sdl_;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = format;
    wanted.channels = channels;
    wanted.samples = deviceBufferSamples;
    wanted.callback = &SoundOutput::mix;
    wanted.userdata = this;
    const auto open = [&]() -> Result<SDL_AudioDeviceID> {
        sdl.ClearError();
        if (initialised_ || sdl.InitSubSystem(SDL_INIT_AUDIO) == 0) {
            initialised_ = true;
            // No format changes allowed: SDL converts for the hardware itself.
            if (const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0); device != 0)
                return device;
        }
        const Failure failure = sdl.lastFailure();
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
        return failure;
    };
    // SDL would otherwise take over SIGINT and SIGTERM, and the game could
    // no longer be ended by them.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Result<SDL_AudioDeviceID> device = open();
    if (!device) {
        log(QStringLiteral("no sound device: %1 - playing on SDL's silent driver").arg(device.failure().reason()));
        sdl.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device = open();
        if (!device) {
            log(QStringLiteral("not even SDL's silent driver opens: %1").arg(device.failure().reason()));
            return device;
        }
    }
    if (!announced_) {
        announced_ = true;
        log(QStringLiteral("sound device open on SDL's driver %1").arg(QString::fromUtf8(sdl.GetCurrentAudioDriver())));
    }
    sdl.PauseAudioDevice(*device, 0);
    return device;
}

// Called and left with `lock` held; lets go of it while SDL stops its audio
// thread, which may be waiting for the lock in mix(), and lets go of the
// sound server.
void SoundOutput::closeDevice(std::unique_lock<std::mutex>& lock)
{
    const SDL_AudioDeviceID device = device_;
    device_ = 0;
    inSdl_ = true;
    lock.unlock();
    sdl_->CloseAudioDevice(device);
    lock.lock();
    inSdl_ = false;
}

// Written only while the program has not begun to end, when the logging
// category may already be gone.
void SoundOutput::log(const QString& message)
{
    const std::lock_guard lock(mutex_);
    if (!finishing_)
        qCInfo(lcSound).noquote() << message;
}

void SoundOutput::finish()
{
    std::unique_lock lock(mutex_);
    finishing_ = true;
    changed_.notify_one();
    if (!thread_.joinable())
        return;
    if (inSdl_) {
        // Waiting on SDL or the sound server, perhaps for good: the system
        // ends it.
        thread_.detach();
        return;
    }
    lock.unlock();
    thread_.join();
}

// On SDL's audio thread. Never frees a sound: a player stops its voice
// before it lets go of the samples.
void SoundOutput::mix(void* output, Uint8* stream, int bytes)
{
    SoundOutput& self = *static_cast<SoundOutput*>(output);
    Sint16* out = reinterpret_cast<Sint16*>(stream);
    const std::size_t count = std::size_t(bytes) / sizeof(Sint16);
    std::fill_n(out, count, Sint16(0));
    const std::lock_guard lock(self.mutex_);
    if (self.held_)
        return;
    for (Voice& voice : self.voices_) {
        const std::size_t n = std::min(count, voice.count - voice.position);
        const Sint16* in = voice.samples + voice.position;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Sint16(std::clamp(int(out[i]) + int(in[i]), int(std::numeric_limits<Sint16>::min()),
                                       int(std::numeric_limits<Sint16>::max())));
        voice.position += n;
    }
    const bool ended = std::erase_if(self.voices_, [](const Voice& v) { return v.position == v.count; }) > 0;
    if (ended && self.voices_.empty())
        self.changed_.notify_one(); // the device may close
}

} // namespace platform
