// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion of a number typed or entered by the player.

#include <QString>
#include <optional>

namespace platform {

// Leading blanks; then an optional sign and decimal digits within the 32-bit
// signed range, or one of "$", "x", "X", "0x", "0X" and hexadecimal digits read
// as a 32-bit pattern. Anything else, a trailing blank included, is no number.
std::optional<qint32> numberEntry(const QString& text);

} // namespace platform
