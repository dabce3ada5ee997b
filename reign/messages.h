// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warnings that more than one handler shows, each written once.

#include <QString>

namespace reign {

inline const QString notEnoughMoney = QStringLiteral("ВАШЕ      ВЕЛИЧЕСТВО !\r Не     хватает     денег !");

} // namespace reign
