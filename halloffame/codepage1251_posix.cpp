// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the code page as the system's iconv knows it.
#include "halloffame/codepage1251.h"

#include <QString>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace halloffame {

// Has iconv convert the 256 byte values one at a time through UTF-8, so a byte it rejects costs
// only its own entry.
std::array<char16_t, 256> charactersOf1251()
{
    const iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::system_error(errno, std::generic_category(), "iconv_open");
    std::array<char16_t, 256> characterOf{};
    for (std::size_t b = 0; b < characterOf.size(); ++b) {
        char in = char(b);
        char out[4] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        const bool known = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
        // The length is how far iconv moved outPtr, not a search for a NUL, so byte 0 still gives
        // one character. Byte 0xC0 gives D0 90, two bytes but one unit, U+0410.
        const QString character = QString::fromUtf8(out, outPtr - out);
        characterOf[b] = known && character.size() == 1 ? character[0].unicode() : u'\uFFFD';
    }
    iconv_close(cd);
    return characterOf;
}

} // namespace halloffame
