// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldsound.h"

#include "platform/soundoutput.h"

namespace platform {

// Switches the hold on the shared sound output on here, off in the destructor.
HeldSoundOutput::HeldSoundOutput()
{
    SoundOutput::instance().hold(true);
}

HeldSoundOutput::~HeldSoundOutput()
{
    SoundOutput::instance().hold(false);
}

} // namespace platform
