#pragma once
// Who owes whom: the trades of the member's marks, one account a colleague. A day traded away to a
// colleague (they work my duty day) puts me a shift in their debt; an extra shift worked for them
// puts them in mine, or pays a shift back. An extra shift without a colleague is overtime, and a
// trade without one is nobody's: neither is in the ledger. Every trade counts, also one that no
// longer fits its day under the assignment chosen since: it was a trade when it was made.

#include "member_days/day_mark.h"

#include <QString>
#include <optional>
#include <vector>

// A day of a trade, with the mark's hours when it has them.
struct TradeDay {
    TDateTime Date = 0;
    std::optional<double> Hours;

    friend bool operator==(const TradeDay&, const TradeDay&) = default;
};

struct ColleagueAccount {
    QString Name;                     // as on the colleague's earliest mark in the ledger
    std::vector<TradeDay> TradedAway; // days I traded away to them, in date order
    std::vector<TradeDay> WorkedFor;  // extra shifts I worked for them, in date order

    // Shifts they owe me: above 0 they owe me, below 0 I owe them, 0 we are even.
    int Balance() const { return static_cast<int>(WorkedFor.size()) - static_cast<int>(TradedAway.size()); }
};

// The accounts of the colleagues named on the marks of `span`, one a colleague (by ColleagueKey),
// sorted by that key.
std::vector<ColleagueAccount> TradeLedger(const DayMarks& marks, const DayRange& span);
