/*
 * Builds the ledger in one pass over the marks from span.First to span.Last, both ends included.
 * Trade marks that name a colleague are grouped by ColleagueKey in an ordered map, which gives the
 * result its key order. A TradedAway mark's day goes to TradedAway, and any other trade kind's day
 * goes to WorkedFor.
 */
#include "trade_ledger.h"

#include "colleague_name.h"

#include <map>

std::vector<ColleagueAccount> TradeLedger(const DayMarks& marks, const DayRange& span) {
    std::map<QString, ColleagueAccount> accounts;
    for (auto entry = marks.lower_bound(span.First); entry != marks.end() && entry->first <= span.Last;
         ++entry) {
        const auto& [date, mark] = *entry;
        if (mark.Colleague.empty() || !IsTradeKind(mark.Kind))
            continue;
        const QString name = QString::fromStdString(mark.Colleague);
        // Marks come in date order: the first mark of a colleague names the account.
        ColleagueAccount& account =
            accounts.try_emplace(ColleagueKey(name), ColleagueAccount{name, {}, {}}).first->second;
        (mark.Kind == MarkKind::TradedAway ? account.TradedAway : account.WorkedFor)
            .push_back({date, mark.Hours});
    }
    std::vector<ColleagueAccount> ledger;
    ledger.reserve(accounts.size());
    for (auto& [key, account] : accounts)
        ledger.push_back(std::move(account));
    return ledger;
}
