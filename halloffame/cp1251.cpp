// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/cp1251.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace halloffame {

namespace {

constexpr char16_t undefined = 0xFFFD;

// The code page as the system's iconv knows it, read into tables once, so
// that converting a line is a look-up a character.
struct CodePage {
    std::array<char16_t, 256> characterOf{}; // U+FFFD for the byte it leaves undefined
    std::array<char, 0x10000> byteOf{};      // '?' for a character it lacks, and for surrogates

    CodePage()
    {
        const iconv_t cd = iconv_open("UTF-8", "CP1251");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(), "iconv_open");
        byteOf.fill('?');
        for (std::size_t b = 0; b < characterOf.size(); ++b) {
            char in = char(b);
            char out[4] = {};
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            const bool known = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            const QString character = QString::fromUtf8(out, outPtr - out);
            characterOf[b] = known && character.size() == 1 ? character[0].unicode() : undefined;
            if (characterOf[b] != undefined)
                byteOf[characterOf[b]] = char(b);
        }
        iconv_close(cd);
    }
};

const CodePage& codePage()
{
    static const CodePage tables;
    return tables;
}

} // namespace

QByteArray toCp1251(QStringView text)
{
    const CodePage& page = codePage();
    QByteArray out(text.size(), Qt::Uninitialized); // never more bytes than UTF-16 units
    char* to = out.data();
    const char16_t* const end = text.utf16() + text.size();
    for (const char16_t* at = text.utf16(); at != end; ++at) {
        if (QChar::isHighSurrogate(*at) && at + 1 != end && QChar::isLowSurrogate(at[1]))
            ++at; // a character beyond the code page, whichever it is
        *to++ = page.byteOf[*at];
    }
    out.truncate(to - out.data());
    return out;
}

QString fromCp1251(QByteArrayView bytes)
{
    const CodePage& page = codePage();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (const char b : bytes)
        *to++ = page.characterOf[static_cast<unsigned char>(b)];
    return out;
}

} // namespace halloffame
