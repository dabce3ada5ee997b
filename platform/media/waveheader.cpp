// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the chunks of a RIFF WAVE header that the limits apply to.

#include "media/waveheader.h"

#include "media/riffchunks.h"
#include "system/regularfile.h"

#include <optional>

namespace platform {
namespace {

// Judges a wave file by its header alone, with nothing decoded, and hands its bytes on unchanged
// if they pass. readWaveFile reads the file under its size limit and gives the bytes to
// checkWaveHeader, which walks the chunks to gather the format fields and the data length and
// tests them after the walk. The first check that fails gives the reason returned.
constexpr qsizetype formatBytes = 16; // the fields every format chunk has

struct Format {
    quint16 channels;
    quint32 rate;
    quint16 bitsPerSample;
};

} // namespace

Result<void> checkWaveHeader(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return Failure(QStringLiteral("not a RIFF WAVE file"));
    std::optional<Format> format;
    std::optional<quint32> dataBytes;
    bool formatCut = false;
    // The first format and the first data chunk count, as for SDL's reader.
    walkRiffChunks(file, 12, file.size(), [&](const RiffChunk& chunk) {
        const QByteArray id = file.mid(chunk.at, 4);
        if (id == "fmt " && !format) {
            // Both the size the chunk states and the bytes the file has must cover the 16 read
            // from here: a body at offset 20 needs a file of at least 36 bytes.
            if (chunk.size < formatBytes || chunk.data + formatBytes > file.size()) {
                formatCut = true;
                return false;
            }
            format = Format{littleEndian<quint16>(file, chunk.data + 2), littleEndian<quint32>(file, chunk.data + 4),
                            littleEndian<quint16>(file, chunk.data + 14)};
        } else if (id == "data" && !dataBytes) {
            dataBytes = quint32(chunk.size);
        }
        // The two chunks may come in either order, so the limits wait until both are known.
        return !(format && dataBytes);
    });
    if (formatCut)
        return Failure(QStringLiteral("format chunk cut short"));
    if (!format)
        return Failure(QStringLiteral("no format chunk"));
    if (!dataBytes)
        return Failure(QStringLiteral("no data chunk"));
    // The three range checks also keep zero out of the division that gives the seconds.
    if (format->rate < minSampleRate || format->rate > maxSampleRate)
        return Failure(
            QStringLiteral("%1 Hz, outside %2 to %3 Hz").arg(format->rate).arg(minSampleRate).arg(maxSampleRate));
    if (format->channels < 1 || format->channels > maxChannels)
        return Failure(QStringLiteral("%1 channels, outside 1 to %2").arg(format->channels).arg(maxChannels));
    if (format->bitsPerSample < minBitsPerSample || format->bitsPerSample > maxBitsPerSample)
        return Failure(QStringLiteral("%1 bits a sample, outside %2 to %3")
                           .arg(format->bitsPerSample)
                           .arg(minBitsPerSample)
                           .arg(maxBitsPerSample));
    // Compressed samples take at least bitsPerSample each, so this is the most it can hold.
    const double seconds = double(*dataBytes) * 8 / (double(format->bitsPerSample) * format->channels) / format->rate;
    // One channel of 16 bits at 22050 Hz takes 44100 bytes a second, so 2646000 data bytes give
    // exactly 60 s and pass; one byte more fails.
    if (seconds > maxSoundSeconds)
        return Failure(
            QStringLiteral("data for %1 s of sound, more than %2 s").arg(seconds, 0, 'f', 1).arg(maxSoundSeconds));
    return {};
}

Result<QByteArray> readWaveFile(const QString& path)
{
    Result<QByteArray> file = readRegularFile(path, maxWaveFileBytes);
    if (!file)
        return file;
    if (const Result<void> header = checkWaveHeader(*file); !header)
        return header.failure();
    return file;
}

} // namespace platform
