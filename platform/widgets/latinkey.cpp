// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/latinkey.h"

#include "widgets/scancode.h"

#include <QKeyEvent>

namespace platform {

namespace {

// Finds the Latin key of a key press when the layout puts another script on the keys. latinKey
// keeps the event's own key if layoutGivesLatin accepts it; otherwise it looks for the scan code
// in usPlaces and picks the plain or the shifted column. A scan code that is not in the table
// leaves the key as it was.
struct KeyPlace {
    unsigned scanCode; // of a PC keyboard, set 1
    int plain;
    int shifted;
};

// The keys whose Latin meaning the game's fields and boxes need: the letters
// and the keys that give control characters with Ctrl.
constexpr KeyPlace usPlaces[] = {
    {0x07, Qt::Key_6, Qt::Key_AsciiCircum},
    {0x0C, Qt::Key_Minus, Qt::Key_Underscore},
    {0x10, Qt::Key_Q, Qt::Key_Q},
    {0x11, Qt::Key_W, Qt::Key_W},
    {0x12, Qt::Key_E, Qt::Key_E},
    {0x13, Qt::Key_R, Qt::Key_R},
    {0x14, Qt::Key_T, Qt::Key_T},
    {0x15, Qt::Key_Y, Qt::Key_Y},
    {0x16, Qt::Key_U, Qt::Key_U},
    {0x17, Qt::Key_I, Qt::Key_I},
    {0x18, Qt::Key_O, Qt::Key_O},
    {0x19, Qt::Key_P, Qt::Key_P},
    {0x1A, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {0x1B, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {0x1E, Qt::Key_A, Qt::Key_A},
    {0x1F, Qt::Key_S, Qt::Key_S},
    {0x20, Qt::Key_D, Qt::Key_D},
    {0x21, Qt::Key_F, Qt::Key_F},
    {0x22, Qt::Key_G, Qt::Key_G},
    {0x23, Qt::Key_H, Qt::Key_H},
    {0x24, Qt::Key_J, Qt::Key_J},
    {0x25, Qt::Key_K, Qt::Key_K},
    {0x26, Qt::Key_L, Qt::Key_L},
    {0x2B, Qt::Key_Backslash, Qt::Key_Bar},
    {0x2C, Qt::Key_Z, Qt::Key_Z},
    {0x2D, Qt::Key_X, Qt::Key_X},
    {0x2E, Qt::Key_C, Qt::Key_C},
    {0x2F, Qt::Key_V, Qt::Key_V},
    {0x30, Qt::Key_B, Qt::Key_B},
    {0x31, Qt::Key_N, Qt::Key_N},
    {0x32, Qt::Key_M, Qt::Key_M},
};

// Qt's codes below 0x80 are the ASCII characters, and keys without a character start at
// Key_Escape, 0x01000000. Cyrillic М, 0x41C, lies between the two and so goes to the table.
bool layoutGivesLatin(int key)
{
    return key < 0x80 || key >= Qt::Key_Escape;
}

} // namespace

int latinKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (layoutGivesLatin(key))
        return key;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Under the Russian layout М arrives with scan code 0x2F and gives Key_V. Letters have the
    // same code in both columns, as Qt does not tell their case by the key.
    for (const KeyPlace& place : usPlaces)
        if (place.scanCode == pcScanCode(event))
            return shift ? place.shifted : place.plain;
    return key;
}

} // namespace platform
