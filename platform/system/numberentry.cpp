// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/numberentry.h"

namespace platform {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // Letters count as 10 to 15 whatever the base, so in base 10 an "a" is turned down only here.
    return v < base ? v : -1;
}

} // namespace

std::optional<qint32> numberEntry(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;

    int base = 10;
    bool negative = false;
    // Sign and prefix share one chain, so at most one is taken: in "-$10" the "$" then fails as a
    // digit.
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    if (i == n)
        return std::nullopt;
    // Decimal values may reach 2^31 in magnitude (for the minus sign);
    // hexadecimal ones fill all 32 bits.
    const quint64 limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    quint64 value = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * quint64(base) + quint64(d);
        // Checked after each digit, so the value fits 32 bits before the next step and the 64-bit
        // product cannot overflow, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    if (base == 16)
        return qint32(quint32(value));
    // Negated in 64 bits, because 2147483648, allowed after a minus, does not fit a qint32 until
    // the sign is applied.
    return negative ? qint32(-qint64(value)) : qint32(value);
}

} // namespace platform
