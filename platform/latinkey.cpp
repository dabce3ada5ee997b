// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/latinkey.h"

#include <QKeyEvent>

namespace platform {

namespace {

// Finds the Latin key for a key press when the keyboard layout gives another script. A key that
// layoutGivesLatin accepts is returned as it is; otherwise latinKey looks up the pressed place by
// its scan code in a US layout table, with Shift choosing the column.
struct KeyPlace {
    quint32 keycode; // xkb keycode of a PC keyboard
    // Letters hold the same value in both, as Qt's key codes ignore case.
    int plain;
    int shifted;
};

// The keys whose Latin meaning the game's fields and boxes need: the letters
// and the keys that give control characters with Ctrl.
constexpr KeyPlace usPlaces[] = {
    {15, Qt::Key_6, Qt::Key_AsciiCircum},
    {20, Qt::Key_Minus, Qt::Key_Underscore},
    {24, Qt::Key_Q, Qt::Key_Q},
    {25, Qt::Key_W, Qt::Key_W},
    {26, Qt::Key_E, Qt::Key_E},
    {27, Qt::Key_R, Qt::Key_R},
    {28, Qt::Key_T, Qt::Key_T},
    {29, Qt::Key_Y, Qt::Key_Y},
    {30, Qt::Key_U, Qt::Key_U},
    {31, Qt::Key_I, Qt::Key_I},
    {32, Qt::Key_O, Qt::Key_O},
    {33, Qt::Key_P, Qt::Key_P},
    {34, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {35, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {38, Qt::Key_A, Qt::Key_A},
    {39, Qt::Key_S, Qt::Key_S},
    {40, Qt::Key_D, Qt::Key_D},
    {41, Qt::Key_F, Qt::Key_F},
    {42, Qt::Key_G, Qt::Key_G},
    {43, Qt::Key_H, Qt::Key_H},
    {44, Qt::Key_J, Qt::Key_J},
    {45, Qt::Key_K, Qt::Key_K},
    {46, Qt::Key_L, Qt::Key_L},
    {51, Qt::Key_Backslash, Qt::Key_Bar},
    {52, Qt::Key_Z, Qt::Key_Z},
    {53, Qt::Key_X, Qt::Key_X},
    {54, Qt::Key_C, Qt::Key_C},
    {55, Qt::Key_V, Qt::Key_V},
    {56, Qt::Key_B, Qt::Key_B},
    {57, Qt::Key_N, Qt::Key_N},
    {58, Qt::Key_M, Qt::Key_M},
};

bool layoutGivesLatin(int key)
{
    // ASCII lies below 0x80 and Qt's keys without a character start at Key_Escape; Cyrillic 0x0424
    // falls between, so at keycode 38 it becomes Key_A.
    return key < 0x80 || key >= Qt::Key_Escape;
}

} // namespace

int latinKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (layoutGivesLatin(key))
        return key;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    for (const KeyPlace& place : usPlaces)
        if (place.keycode == event->nativeScanCode())
            return shift ? place.shifted : place.plain;
    // A place outside the table keeps the layout's own key.
    return key;
}

} // namespace platform
