// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the code page as the system itself holds it.
#include "halloffame/codepage1251.h"

#include <system_error>
#include <windows.h>

namespace halloffame {

std::array<char16_t, 256> charactersOf1251()
{
    std::array<char16_t, 256> characterOf{};
    for (std::size_t b = 0; b < characterOf.size(); ++b) {
        const char in = char(b);
        wchar_t out = 0;
        // The system fills the one hole of the code page (0x98) with the C1
        // control of the same number, which no other byte of it gives.
        if (::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1) {
            characterOf[b] = out >= 0x80 && out <= 0x9F ? u'\uFFFD' : char16_t(out);
            continue;
        }
        if (::GetLastError() != ERROR_NO_UNICODE_TRANSLATION)
            throw std::system_error(int(::GetLastError()), std::system_category(), "MultiByteToWideChar");
        characterOf[b] = u'\uFFFD';
    }
    return characterOf;
}

} // namespace halloffame
