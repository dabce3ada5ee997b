// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the sound player over Web Audio. Each file is read and checked
// as on the desktop, decoded by the browser once, at the open, and played on
// the page's one audio context. The browser keeps that context silent until
// the player's first click or key on the page; a sound started before then
// waits in it and plays from its start as soon as the context runs.

#include "media/mediaplayer.h"

#include "media/waveheader.h"
#include "system/errors.h"
#include "system/paths.h"

#include <QLoggingCategory>

#include <emscripten.h>

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "tavelira.media.sound", QtWarningMsg)

namespace {

// The page's sounds, kept by number on the JavaScript side: the decoded
// buffers, the source each plays on, and the one audio context, made once and
// woken by every click and key (capturing, so that the click that asks for a
// sound has woken it before the sound starts).
// clang-format off
EM_JS(void, startSoundContext, (), {
    if (Module.taveliraSounds)
        return;
    const sounds = {buffers: new Map(), playing: new Map(), next: 1, error: ""};
    Module.taveliraSounds = sounds;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
        return;
    sounds.context = new Context();
    const wake = () => { if (sounds.context.state === "suspended") sounds.context.resume(); };
    for (const kind of ["pointerdown", "mousedown", "keydown", "touchend"])
        window.addEventListener(kind, wake, true);
});
// clang-format on

// The number of the decoded sound, or 0 with the browser's reason kept for
// soundError(). Without Web Audio a sound has no buffer and plays in silence.
// clang-format off
EM_ASYNC_JS(int, decodeSound, (const char* bytes, int size), {
    const sounds = Module.taveliraSounds;
    const id = sounds.next++;
    if (!sounds.context) {
        sounds.buffers.set(id, null);
        return id;
    }
    try {
        const copy = HEAPU8.slice(bytes, bytes + size).buffer;
        sounds.buffers.set(id, await sounds.context.decodeAudioData(copy));
        return id;
    } catch (e) {
        sounds.error = (e && e.message) || "Unknown error code";
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, soundError, (char* text, int size), { stringToUTF8(Module.taveliraSounds.error, text, size); });
// clang-format on

// clang-format off
EM_JS(void, stopSound, (int id), {
    const sounds = Module.taveliraSounds;
    const source = sounds.playing.get(id);
    if (!source)
        return;
    sounds.playing.delete(id);
    source.onended = null;
    source.stop();
});
// clang-format on

// clang-format off
EM_JS(void, playSound, (int id), {
    const sounds = Module.taveliraSounds;
    const buffer = sounds.buffers.get(id);
    if (!buffer)
        return;
    const source = sounds.context.createBufferSource();
    source.buffer = buffer;
    source.connect(sounds.context.destination);
    source.onended = () => { if (sounds.playing.get(id) === source) sounds.playing.delete(id); };
    sounds.playing.set(id, source);
    source.start();
});
// clang-format on

// clang-format off
EM_JS(void, freeSound, (int id), { Module.taveliraSounds.buffers.delete(id); });
// clang-format on

// clang-format off
EM_JS(bool, isSoundPlaying, (int id), { return Module.taveliraSounds.playing.has(id); });
// clang-format on

[[noreturn]] void fail(const QString& path, const QString& message, const Failure& why)
{
    qCInfo(lcSound).noquote() << "cannot open" << path << "-" << why.reason();
    throw EMCIDeviceError(message);
}

} // namespace

// A sound decoded by the browser, known to the page by its number.
class Sound {
public:
    explicit Sound(int number) : id(number) {}
    ~Sound()
    {
        stopSound(id);
        freeSound(id);
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const int id;
};

void startSoundOutput()
{
    startSoundContext();
}

TMediaPlayer::TMediaPlayer() = default;

TMediaPlayer::~TMediaPlayer()
{
    Close();
}

void TMediaPlayer::Open()
{
    Close();
    const QString path = resolvePath(fileName_);
    const Result<QByteArray> file = readWaveFile(path);
    if (!file)
        fail(path, QStringLiteral("Couldn't open %1").arg(path), file.failure());
    startSoundContext();
    const int id = decodeSound(file->constData(), int(file->size()));
    if (id == 0) {
        char text[256];
        soundError(text, sizeof text);
        // The browser's own text is what the player sees.
        const Failure why(QString::fromUtf8(text));
        fail(path, why.reason(), why);
    }
    sound_ = std::make_unique<Sound>(id);
}

void TMediaPlayer::Play()
{
    if (!sound_)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));
    stopSound(sound_->id);
    playSound(sound_->id);
}

void TMediaPlayer::Close()
{
    sound_.reset();
}

bool TMediaPlayer::isPlaying() const
{
    return sound_ && isSoundPlaying(sound_->id);
}

} // namespace platform
