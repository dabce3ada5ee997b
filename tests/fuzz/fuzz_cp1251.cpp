// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1251 conversion both ways in memory, at full speed, against the
// code page's own chart. Input: bytes to read as Windows-1251, and the same
// bytes taken as UTF-16 to write into it.

#include "fuzzcheck.h"
#include "halloffame/cp1251.h"

#include <algorithm>
#include <array>

namespace {

// Each byte's character as the code page's chart gives it; U+FFFD for the one
// byte it leaves undefined (0x98). The bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

struct CodePageChart {
    std::array<char16_t, 256> character{};
    std::array<int, 0x10000> byte{}; // -1 where the code page has no byte for it

    CodePageChart()
    {
        byte.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = b < 0x80 ? char16_t(b) : upperHalf[size_t(b - 0x80)];
            character[size_t(b)] = c;
            if (c != 0xFFFD)
                byte[c] = b;
        }
    }
};

const CodePageChart& codePage()
{
    static const CodePageChart table;
    return table;
}

FUZZ_REFERENCE bool readAsTheChartReads(QByteArrayView bytes, const QString& read)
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

// Each character the chart's byte, else '?'; a surrogate pair is one character.
FUZZ_REFERENCE bool writtenAsTheChartWrites(QStringView text, QByteArrayView written)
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
    fuzz::require(readAsTheChartReads(bytes, halloffame::fromCp1251(bytes)), "the chart's characters");
    const QStringView units(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    fuzz::require(writtenAsTheChartWrites(units, halloffame::toCp1251(units)), "the chart's bytes, else '?'");
    return 0;
}
