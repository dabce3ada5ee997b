// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Latin key of a key press: what a US PC keyboard carries on the key the
// player pressed. Control characters and access keys go by it, so that under
// the Russian layout Ctrl+М is Ctrl+V, as on the original desktop.

class QKeyEvent;

namespace platform {

// The event's own key where the layout gives a Latin (ASCII) character or a
// key with no character (Enter, the arrows); otherwise the key at the same
// place on a US PC keyboard, found from the key's scan code, with Shift
// taken into account. Where neither
// says more, the event's own key.
int latinKey(const QKeyEvent* event);

} // namespace platform
