// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player: files read without waiting, checked against the limits,
// decoded by SDL and brought to the output's format once, at the open.

#include "media/mediaplayer.h"

#include "media/soundoutput.h"
#include "media/waveheader.h"
#include "system/errors.h"
#include "system/paths.h"

namespace platform {
namespace {

// Memory SDL allocated, given back to SDL.
class SdlFree {
public:
    explicit SdlFree(const SdlAudio* sdl) : sdl_(sdl) {}
    void operator()(void* memory) const { sdl_->free(memory); }

private:
    const SdlAudio* sdl_;
};
using SdlBuffer = std::unique_ptr<Uint8, SdlFree>;

} // namespace

// A sound in the output's format, ready to play; no samples at all where SDL
// is missing.
class Sound {
public:
    Sound(SoundOutput& playsOn, SdlBuffer bytes, std::size_t byteCount)
        : output(playsOn), bytes_(std::move(bytes)), count_(byteCount / sizeof(Sint16))
    {
    }

    const Sint16* samples() const { return reinterpret_cast<const Sint16*>(bytes_.get()); }
    std::size_t count() const { return count_; }

    SoundOutput& output;

private:
    SdlBuffer bytes_;
    std::size_t count_;
};

namespace {

// Decoded samples are handed to the converter this many bytes at a time,
// so that its work buffers stay small.
constexpr int conversionBlockBytes = 64 * 1024;
// Room for the few samples the resampler may give beyond the exact length.
constexpr std::size_t resamplerSlackSamples = 256;
constexpr std::size_t maxSoundSamples = std::size_t(maxSoundSeconds) * SoundOutput::rate * SoundOutput::channels;

bool hasOutputFormat(const SDL_AudioSpec& fileFormat)
{
    return fileFormat.freq == SoundOutput::rate && fileFormat.format == SoundOutput::format
           && fileFormat.channels == SoundOutput::channels;
}

// `decoded` brought to the output's format, cut at maxSoundSamples. Fails
// with SDL's text when SDL cannot convert it.
Result<std::unique_ptr<Sound>> convert(SoundOutput& output, const SdlAudio& sdl, const SDL_AudioSpec& fileFormat,
                                       const Uint8* decoded, Uint32 length)
{
    const auto freeStream = [&sdl](SDL_AudioStream* s) { sdl.FreeAudioStream(s); };
    const std::unique_ptr<SDL_AudioStream, decltype(freeStream)> stream(
        sdl.NewAudioStream(fileFormat.format, fileFormat.channels, fileFormat.freq, SoundOutput::format,
                           SoundOutput::channels, SoundOutput::rate),
        freeStream);
    const int frameBytes = SDL_AUDIO_BITSIZE(fileFormat.format) / 8 * fileFormat.channels;
    if (!stream || frameBytes <= 0)
        return sdl.lastFailure();
    const std::size_t frames = length / Uint32(frameBytes);
    const std::size_t capacity = std::min(
        (frames * SoundOutput::rate / std::size_t(fileFormat.freq) + resamplerSlackSamples) * SoundOutput::channels,
        maxSoundSamples);
    SdlBuffer converted(static_cast<Uint8*>(sdl.malloc(capacity * sizeof(Sint16))), SdlFree(&sdl));
    if (!converted)
        return Failure(QStringLiteral("Out of memory"));
    const int capacityBytes = int(capacity * sizeof(Sint16));
    int filled = 0;
    const auto take = [&] {
        int got = 0;
        while (filled < capacityBytes
               && (got = sdl.AudioStreamGet(stream.get(), converted.get() + filled, capacityBytes - filled)) > 0)
            filled += got;
        return got >= 0;
    };
    const Uint32 block = Uint32(conversionBlockBytes / frameBytes * frameBytes);
    for (Uint32 at = 0; at < length; at += block) {
        if (sdl.AudioStreamPut(stream.get(), decoded + at, int(std::min(block, length - at))) != 0 || !take())
            return sdl.lastFailure();
    }
    if (sdl.AudioStreamFlush(stream.get()) != 0 || !take())
        return sdl.lastFailure();
    return std::make_unique<Sound>(output, std::move(converted), std::size_t(filled));
}

// The WAV file `file` decoded into the output's format. Fails with SDL's
// text when SDL cannot read it.
Result<std::unique_ptr<Sound>> decode(SoundOutput& output, const SdlAudio& sdl, const QByteArray& file)
{
    sdl.ClearError();
    SDL_AudioSpec fileFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!sdl.LoadWAV_RW(sdl.RWFromConstMem(file.constData(), int(file.size())), 1, &fileFormat, &samples, &length))
        return sdl.lastFailure();
    SdlBuffer decoded(samples, SdlFree(&sdl));
    if (hasOutputFormat(fileFormat))
        return std::make_unique<Sound>(output, std::move(decoded), length);
    return convert(output, sdl, fileFormat, decoded.get(), length);
}

[[noreturn]] void fail(const QString& path, const QString& message, const Failure& why)
{
    qCInfo(lcSound).noquote() << "cannot open" << path << "-" << why.reason();
    throw EMCIDeviceError(message);
}

} // namespace

void startSoundOutput()
{
    SoundOutput::instance().start();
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
    const QString refused = QStringLiteral("Couldn't open %1").arg(path);
    const Result<QByteArray> file = readWaveFile(path);
    if (!file)
        fail(path, refused, file.failure());
    SoundOutput& output = SoundOutput::instance();
    output.start();
    // The back end's own text is what the player sees.
    if (const Result<void> usable = output.usable(); !usable)
        fail(path, usable.failure().reason(), usable.failure());
    const SdlAudio* sdl = output.sdl();
    if (!sdl) {
        sound_ = std::make_unique<Sound>(output, SdlBuffer(nullptr, SdlFree(nullptr)), 0);
        return;
    }
    Result<std::unique_ptr<Sound>> decoded = decode(output, *sdl, *file);
    if (!decoded)
        fail(path, decoded.failure().reason(), decoded.failure());
    sound_ = std::move(*decoded);
}

void TMediaPlayer::Play()
{
    if (!sound_)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));
    sound_->output.play(this, sound_->samples(), sound_->count());
}

void TMediaPlayer::Close()
{
    if (!sound_)
        return;
    sound_->output.stop(this);
    sound_.reset();
}

bool TMediaPlayer::isPlaying() const
{
    return sound_ && sound_->output.isPlaying(this);
}

} // namespace platform
