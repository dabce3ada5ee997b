// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While one exists (one at a time), the sound output stands still: it plays
// silence and every sound started on it stays where it is, so that a sound
// just started still plays when a test looks, however slow the machine.

namespace platform {

class HeldSoundOutput {
public:
    HeldSoundOutput();
    ~HeldSoundOutput();
    HeldSoundOutput(const HeldSoundOutput&) = delete;
    HeldSoundOutput& operator=(const HeldSoundOutput&) = delete;
};

} // namespace platform
