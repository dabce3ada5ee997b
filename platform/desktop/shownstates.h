// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen reader told of each control's visibility as it changes. Orca 43
// keeps the states it first read of a control and then changes only those it
// is told of; Qt 6.4 tells of "showing" when a control is shown but never of
// "visible", so a control made hidden stayed invisible to Orca's flat review
// ("read the whole window") however it was shown later. Where Qt has no such
// gap, or no reader listens, this does nothing.

namespace platform {

// From now on every widget's visibility is told as it is shown or hidden.
void tellShownStates();

} // namespace platform
