// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldsound.h"

#include "media/soundoutput.h"

namespace platform {

// Ties the hold on the shared sound output to this object's lifetime through its constructor and
// destructor.
HeldSoundOutput::HeldSoundOutput()
{
    SoundOutput::instance().hold(true);
}

HeldSoundOutput::~HeldSoundOutput()
{
    SoundOutput::instance().hold(false);
}

} // namespace platform
