#pragma once
// The results file is Windows-1251 text, as it was on the game's home system.

#include <QByteArray>
#include <QString>

namespace halloffame {

// Each character the code page cannot hold (a surrogate pair is one character) becomes one '?'.
QByteArray toCp1251(const QString& text);

// The one byte the code page leaves undefined (0x98) becomes U+FFFD.
QString fromCp1251(const QByteArray& bytes);

} // namespace halloffame
