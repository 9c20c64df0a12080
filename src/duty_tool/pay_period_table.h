#pragma once
// The rows of tally --by-payday: one a payday, with its period and the period's figures.
//
// As a table for the terminal, a header line and one row a payday, the numbers right-aligned under
// their headings: Payday, Period, Duty (scheduled duty days), Leave, Sick, Traded, Extra (extra
// shifts), Worked (days), Held over (hours) and, with a shift length, Hours (worked).
//
// As CSV (RFC 4180, CRLF line ends), the header
// "payday,period_start,period_end,scheduled,leave,sick,traded_away,extra_shifts,worked,held_over_hours,hours"
// and one row a payday, dates YYYY-MM-DD and numbers plain ("7.5", never an exponent); hours is empty
// without a shift length.

#include "member_days/mark_tally.h"

#include <QString>
#include <optional>
#include <vector>

QString PayPeriodTable(const std::vector<PayPeriodTally>& periods, std::optional<double> shiftHours);

QString PayPeriodCsv(const std::vector<PayPeriodTally>& periods, std::optional<double> shiftHours);
