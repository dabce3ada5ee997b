// SPDX-License-Identifier: GPL-3.0-or-later
// Any text at all through the number entry: it never crashes, and whatever it
// accepts agrees with an independent reading of the same text.

#include "system/numberentry.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The size limits in reference count significant digits, so zeros in front go first: "00ff"
// becomes "ff". Text made of zeros comes back empty, which the callers read as 0.
QString withoutLeadingZeros(QString digits)
{
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

// The same rules, read again in a plainer way over ASCII text.
std::optional<long long> reference(const QString& text)
{
    QString t = text;
    while (t.startsWith(u' '))
        t.remove(0, 1);
    // A prefix settles the reading: a bad digit after it refuses the text instead of falling
    // through to decimal. A sign before a prefix is refused too, since "-0x5" matches no prefix
    // and then fails on the x.
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (t.startsWith(QLatin1String(prefix))) {
            const QString digits = t.mid(qsizetype(qstrlen(prefix)));
            if (digits.isEmpty())
                return std::nullopt;
            for (const QChar c : digits)
                if (!QByteArrayView("0123456789abcdefABCDEF").contains(char(c.unicode())))
                    return std::nullopt;
            const QString significant = withoutLeadingZeros(digits);
            if (significant.size() > 8)
                return std::nullopt;
            const qulonglong v = significant.isEmpty() ? 0 : significant.toULongLong(nullptr, 16);
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
            // Hex is read as a 32-bit pattern, so FFFFFFFF gives -1 and 80000000 gives
            // -2147483648.
            return static_cast<long long>(static_cast<qint32>(static_cast<quint32>(v)));
        }
    }
    const QString digits = t.startsWith(u'+') || t.startsWith(u'-') ? t.mid(1) : t;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const QString significant = withoutLeadingZeros(digits);
    // Ten digits fit easily in 64 bits, so the conversion cannot overflow. The range is tested
    // after the sign is applied: -2147483648 passes, 2147483648 does not.
    if (significant.size() > 10)
        return std::nullopt;
    const long long magnitude = significant.isEmpty() ? 0 : significant.toLongLong();
    const long long v = t.startsWith(u'-') ? -magnitude : magnitude;
    if (v < -2147483648LL || v > 2147483647LL)
        return std::nullopt;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<qint32> value = platform::numberEntry(text);

    bool ascii = true;
    // Printable ASCII, 32 to 126, is what the reference can judge; other text skips the
    // comparison.
    for (const QChar c : text)
        ascii = ascii && c.unicode() > 32 - 1 && c.unicode() < 127;
    if (ascii && text.size() < 40) {
        const std::optional<long long> expected = reference(text);
        // Checked first, so that a value on one side means there is one to read on the other.
        require(value.has_value() == expected.has_value(), "accepts what the reference accepts");
        if (value)
            require(*value == *expected, "the value agrees with the reference");
    }
    if (value) {
        // Holds for whatever was accepted, including the long or non-ASCII text the reference did
        // not see.
        require(platform::numberEntry(QString::number(*value)) == value, "its decimal form reads back");
    }
    return 0;
}
