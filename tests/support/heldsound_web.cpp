// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: a page nobody has clicked or typed on keeps its audio context
// silent, and every sound started on it stays where it is: the output stands
// still already.
#include "heldsound.h"

namespace platform {

HeldSoundOutput::HeldSoundOutput() = default;

HeldSoundOutput::~HeldSoundOutput() = default;

} // namespace platform
