// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/cp1251.h"

#include "halloffame/codepage1251.h"

namespace halloffame {

namespace {

constexpr char16_t undefined = 0xFFFD;

// The code page as the system knows it, read into tables once, so that
// converting a line is a look-up a character.
struct CodePage {
    std::array<char16_t, 256> characterOf = charactersOf1251(); // U+FFFD for the byte it leaves undefined
    std::array<char, 0x10000> byteOf{};                         // '?' for a character it lacks, and for surrogates

    CodePage()
    {
        byteOf.fill('?');
        for (std::size_t b = 0; b < characterOf.size(); ++b) {
            if (characterOf[b] != undefined)
                byteOf[characterOf[b]] = char(b);
        }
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
