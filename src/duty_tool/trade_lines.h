#pragma once
// varnok-duty trades in words: one line for each colleague's account, the balance first, then the
// dates of the trades, an extra shift's hours beside its date:
//   "Dana Smith: you owe 1 shift; traded away 2027-01-04"
//   "Alex Berg: owes you 2 shifts; worked for them 2027-02-09 (12 hours), 2027-03-01"
//   "Kim Lee: even; traded away 2027-01-10; worked for them 2027-01-20 (24 hours)"
// The colleague's name is the only text here that comes from the days file.

#include "colleagues/trade_ledger.h"

#include <QString>

QString TradeLine(const ColleagueAccount& account);
