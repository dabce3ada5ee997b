#pragma once
// The results file is Windows-1251 text, as it was on the game's home system.
// Both conversions go through the system's iconv and cannot fail once it has
// the code page (without it they throw std::system_error).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace halloffame {

// Each character the code page cannot hold (a surrogate pair is one character,
// a lone surrogate is one too) becomes one '?'.
QByteArray toCp1251(QStringView text);

// The one byte the code page leaves undefined (0x98) becomes U+FFFD.
QString fromCp1251(QByteArrayView bytes);

} // namespace halloffame
