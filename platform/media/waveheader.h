// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The limits a sound file is held to before anything is decoded: what sound
// cards play, and a length that the player converts within a few
// milliseconds into a few megabytes.

#include "system/result.h"

#include <QByteArray>

namespace platform {

// A sound file larger than this is not read.
constexpr qint64 maxWaveFileBytes = 4 * 1024 * 1024;
constexpr quint32 minSampleRate = 4000;
constexpr quint32 maxSampleRate = 384000;
constexpr quint16 maxChannels = 8;
// From 4-bit ADPCM to 64-bit floating point.
constexpr quint16 minBitsPerSample = 4;
constexpr quint16 maxBitsPerSample = 64;
constexpr quint32 maxSoundSeconds = 60;

// Whether the RIFF WAVE file `file` keeps to the limits above. Fails, saying
// why, when it has no format or data chunk, its rate, channel count or sample
// size is out of the limits, or its data chunk says it holds more than
// maxSoundSeconds of sound.
Result<void> checkWaveHeader(const QByteArray& file);

// The sound file at `path` (already resolved), read whole once it is a regular
// file within maxWaveFileBytes whose header keeps to the limits above. Fails
// with the reason of readRegularFile or of checkWaveHeader.
Result<QByteArray> readWaveFile(const QString& path);

} // namespace platform
