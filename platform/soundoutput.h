// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one sound output: SDL loaded and its device opened at the
// format of the game's cues, shared by every sound player, the sounds
// started on it mixed together. It is opened on a background thread after
// the window's first paint (soundstart.h), or by the first sound that
// comes earlier.

#include "platform/sdlaudio.h"

#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <vector>

namespace platform {

// Why a sound could not be opened. Silent unless switched on, e.g. with
// QT_LOGGING_RULES="tavelira.media.sound.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcSound)

class SoundOutput {
public:
    // The device's format, the shipped cues' own, so that they play as
    // they are read.
    static constexpr int rate = 22050;
    static constexpr SDL_AudioFormat format = AUDIO_S16SYS;
    static constexpr int channels = 1;

    // The output, opened on the first call, or waited for while the
    // background start is opening it. A machine without sound gets SDL's
    // silent driver. Null when SDL cannot be loaded or not even the silent
    // driver opens; `error` then says why, the same on every later call.
    static SoundOutput* get(QString& error);
    // Starts opening the output on a background thread, the first time it
    // is called from the UI thread; get() then waits for that.
    static void openInBackground();

    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    const SdlAudio& sdl() const { return sdl_; }

    // Starts `count` samples in the device's format from the start for
    // `owner`, in place of whatever `owner` played. The samples must stay
    // until `stop(owner)`.
    void play(const void* owner, const Sint16* samples, std::size_t count);
    // Stops what `owner` plays; nothing happens if it plays nothing.
    void stop(const void* owner);
    // Until the sound `owner` started has played to its end.
    bool isPlaying(const void* owner) const;

private:
    struct Voice {
        const void* owner;
        const Sint16* samples;
        std::size_t count;
        std::size_t position;
    };

    explicit SoundOutput(const SdlAudio& sdl) : sdl_(sdl) {}
    bool openDevice(QString& error);
    // A paused device plays silence and moves no sound on.
    void pause(bool paused);
    static void mix(void* output, Uint8* stream, int bytes);

    const SdlAudio& sdl_;
    SDL_AudioDeviceID device_ = 0;
    std::vector<Voice> voices_; // guarded by the device's lock

    friend struct SoundStart;
    friend class HeldSoundOutput;
};

} // namespace platform
