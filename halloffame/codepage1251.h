// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's own knowledge of Windows-1251: iconv on POSIX
// (codepage1251_posix.cpp), the code page itself on Windows
// (codepage1251_win.cpp).

#include <array>

namespace halloffame {

// The character of each byte, U+FFFD for a byte the code page leaves
// undefined. A system without the code page throws std::system_error.
std::array<char16_t, 256> charactersOf1251();

} // namespace halloffame
