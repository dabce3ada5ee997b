// The Windows-1251 conversion both ways in memory, at full speed, against the
// system's own converter. Input: bytes to read as Windows-1251, and the same
// bytes taken as UTF-16 to write into it.

#include "fuzzcheck.h"
#include "halloffame/cp1251.h"

#include <algorithm>
#include <array>
#include <iconv.h>

namespace {

// Each byte's character as the system reads Windows-1251; U+FFFD where it has none.
struct SystemCodePage {
    std::array<char16_t, 256> character{};
    std::array<int, 0x10000> byte{}; // -1 where the code page has no byte for it

    SystemCodePage()
    {
        byte.fill(-1);
        const iconv_t cd = iconv_open("UTF-16LE", "CP1251");
        fuzz::require(cd != reinterpret_cast<iconv_t>(-1), "iconv_open");
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char16_t out = 0;
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(&out);
            size_t inLeft = 1, outLeft = sizeof out;
            const bool known = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            character[size_t(b)] = known ? out : char16_t(0xFFFD);
            if (known)
                byte[out] = b;
        }
        iconv_close(cd);
    }
};

const SystemCodePage& codePage()
{
    static const SystemCodePage table;
    return table;
}

FUZZ_REFERENCE bool readAsTheSystemReads(QByteArrayView bytes, const QString& read)
{
    if (read.size() != bytes.size())
        return false;
    const char16_t* got = reinterpret_cast<const char16_t*>(read.utf16());
    for (const char b : bytes) {
        if (*got++ != codePage().character[static_cast<unsigned char>(b)])
            return false;
    }
    return true;
}

// Each character the system's byte, else '?'; a surrogate pair is one character.
FUZZ_REFERENCE bool writtenAsTheSystemWrites(QStringView text, QByteArrayView written)
{
    const char* got = written.data();
    const char* const gotEnd = got + written.size();
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    for (; at != end; ++at, ++got) {
        if (got == gotEnd)
            return false;
        char expected = '?';
        if (QChar::isHighSurrogate(*at) && at + 1 != end && QChar::isLowSurrogate(at[1]))
            ++at;
        else if (!QChar::isSurrogate(*at) && codePage().byte[*at] >= 0)
            expected = char(codePage().byte[*at]);
        if (*got != expected)
            return false;
    }
    return got == gotEnd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A character is converted on its own: longer inputs try nothing more.
    const QByteArrayView bytes(data, qsizetype(std::min<size_t>(size, 256)));
    fuzz::require(readAsTheSystemReads(bytes, halloffame::fromCp1251(bytes)), "the system's characters");
    const QStringView units(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    fuzz::require(writtenAsTheSystemWrites(units, halloffame::toCp1251(units)), "the system's bytes, else '?'");
    return 0;
}
