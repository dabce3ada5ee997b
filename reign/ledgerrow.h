// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the kingdom ledger, as the grid shows them from the top: the
// index into the window's kol, cena and stoim tables and the grid's row.

namespace reign {

enum LedgerRow : int {
    Money = 1, // the treasury
    Gold,
    Land,
    Food,
    Peasants,
    Soldiers,
    // The three yearly investments, bought at 1 and turned into their
    // bonuses at the year's end.
    Social,
    Production,
    Science,
};

} // namespace reign
