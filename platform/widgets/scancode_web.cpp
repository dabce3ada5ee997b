// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: Qt hears what a key typed, not where the key lies. The page
// notes the place of each key as it goes down (KeyboardEvent.code, named
// after the key of a US keyboard there), and a key event is taken to come
// from the key that went down last.
#include "widgets/scancode.h"

#include <emscripten.h>

namespace platform {
namespace {

// The PC scan code (set 1) of the last key pressed on the page; 0 for a key
// off the letters' block, or before any.
// clang-format off
EM_JS(unsigned, lastKeyScanCode, (), {
    if (!Module.taveliraKeys) {
        const row = (first, codes) => codes.map((code, i) => [code, first + i]);
        const places = new Map([].concat(
            row(0x02, ["Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
                       "Digit0", "Minus", "Equal"]),
            row(0x10, ["KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP",
                       "BracketLeft", "BracketRight"]),
            row(0x1E, ["KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", "Semicolon",
                       "Quote", "Backquote"]),
            row(0x2B, ["Backslash", "KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", "Comma", "Period",
                       "Slash"])));
        Module.taveliraKeys = {last: 0};
        window.addEventListener("keydown", e => { Module.taveliraKeys.last = places.get(e.code) || 0; }, true);
    }
    return Module.taveliraKeys.last;
});
// clang-format on

} // namespace

unsigned pcScanCode(const QKeyEvent*)
{
    return lastKeyScanCode();
}

} // namespace platform
