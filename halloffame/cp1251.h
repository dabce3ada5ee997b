// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file is Windows-1251 text, as it was on the game's home system.
// The system supplies the code page (codepage1251.h), read once; the
// conversions then cannot fail. A system without the code page throws std::system_error.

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
