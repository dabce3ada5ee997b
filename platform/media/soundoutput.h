// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one sound output: SDL loaded and its device opened at the
// format of the game's cues, shared by every sound player, the sounds
// started on it mixed together. The device lives on a sound thread of its
// own, started after the window's first paint (soundstart.h) or by the first
// sound that comes earlier: it is opened while a sound plays and closed
// again once none has played for a second, so that an idle game wakes no
// thread of the sound path. No call here waits for the device or for the
// sound server, however long they take.

#include "media/sdlaudio.h"
#include "system/result.h"

#include <QLoggingCategory>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

// Why a sound could not be opened, or plays in silence. Silent unless
// switched on, e.g. with QT_LOGGING_RULES="tavelira.media.sound.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcSound)

class SoundOutput {
public:
    // The device's format, the shipped cues' own, so that they play as
    // they are read.
    static constexpr int rate = 22050;
    static constexpr SDL_AudioFormat format = AUDIO_S16SYS;
    static constexpr int channels = 1;

    // The one output. It is never destroyed: when the application object
    // goes, its sound thread is stopped, or left to the system while it is
    // opening or closing the device, and an open device is left to the
    // system too, so that the program ends at once. Start,
    // play, stop and hold are called on the application's thread only.
    static SoundOutput& instance();

    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Starts the sound thread, which loads SDL and opens the device; nothing
    // happens once it runs.
    void start();
    // SDL's functions, loaded on the first call (waiting, at most, for the
    // sound thread to finish loading the library, never for the device).
    // Null when SDL cannot be loaded: the program then plays in silence, and
    // lcSound says why, once.
    const SdlAudio* sdl();
    // Fails, with SDL's text, once not even SDL's silent driver opened; fine
    // while the device opens, while it is open and while it is closed for
    // want of a sound.
    Result<void> usable() const;

    // Starts `count` samples in the device's format from the start for
    // `owner`, in place of whatever `owner` played. The samples must stay
    // until `stop(owner)`. A sound started before the device is open plays
    // once it is, and is dropped if the device fails to open.
    void play(const void* owner, const Sint16* samples, std::size_t count);
    // Stops what `owner` plays; nothing happens if it plays nothing.
    void stop(const void* owner);
    // Until the sound `owner` started has played to its end.
    bool isPlaying(const void* owner) const;
    // While held, the output plays silence and every sound started on it
    // stays where it is.
    void hold(bool held);

private:
    struct Voice {
        const void* owner;
        const Sint16* samples;
        std::size_t count;
        std::size_t position;
    };

    SoundOutput() = default;
    void loadLibrary();
    void run();
    bool openDevice(std::unique_lock<std::mutex>& lock);
    Result<SDL_AudioDeviceID> openOnSomeDriver();
    void closeDevice(std::unique_lock<std::mutex>& lock);
    void finish();
    void log(const QString& message);
    static void mix(void* output, Uint8* stream, int bytes);

    std::once_flag loaded_;
    const SdlAudio* sdl_ = nullptr;

    // Only the sound thread touches these.
    bool initialised_ = false;
    bool announced_ = false;

    // Guarded by mutex_, which is never held across a call into SDL's device
    // functions (SDL's audio thread takes its own lock, then this one).
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Voice> voices_;
    SDL_AudioDeviceID device_ = 0;
    std::optional<Failure> failure_;
    bool held_ = false;
    bool inSdl_ = false;     // the sound thread is opening or closing the device
    bool finishing_ = false; // the program is ending
    std::thread thread_;
};

} // namespace platform
