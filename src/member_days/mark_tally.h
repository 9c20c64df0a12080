#pragma once
// The figures a member checks against their pay: for a group and a span of days, the duty days the
// rotation schedules, the marks of each kind that fit their days, and the days (and hours) actually
// worked. A mark that does not fit its day's code under the group (after a change of assignment) is
// left out of every figure and counted as left out. A hold-over is a duty day worked, and its hours
// are worked on top of the shift. The same figures per pay period: the 14 days that end some days
// before each payday.

#include "day_mark.h"

#include <array>
#include <optional>
#include <vector>

struct MarkTally {
    int ScheduledDutyDays = 0;
    std::array<int, MarkKinds.size()> Marks{}; // counted marks, indexed like MarkKinds
    int LeftOut = 0;                           // marks in the span that do not fit their days
    double ExtraShiftHours = 0;                // hours of the extra shifts that give theirs
    int ExtraShiftsWithoutHours = 0;
    double HeldOverHours = 0; // of the hold-overs

    int Count(MarkKind kind) const { return Marks[static_cast<std::size_t>(kind)]; }
    // Duty days not worked: leave, sick and traded away.
    int DaysAway() const;
    // Scheduled duty days less those away, plus the extra shifts.
    int DaysWorked() const;
    // DaysWorked in hours for shifts of `shiftHours`: the duty days worked at `shiftHours` each, each
    // extra shift at its own hours, or at `shiftHours` when it gives none, and the hold-overs' hours.
    double HoursWorked(double shiftHours) const;
};

// The tally of `marks` for `assignment` (1 to 7) over the whole days of `span`.
MarkTally TallyMarks(const DayMarks& marks, int assignment, const DayRange& span);

// A sum of hours rounded to a millionth, so that it prints as the decimal its parts add up to (0.1 and
// 0.2 make 0.3, not 0.30000000000000004).
double RoundedHours(double hours);

inline constexpr int PayPeriodDays = 14;
inline constexpr int DefaultPayLag = 6; // a Friday payday's period ends on the Saturday before it

// The paydays (IsPayday) among the whole days of `span`, in date order.
std::vector<TDateTime> PaydaysIn(const DayRange& span);

// The pay period of `payday`: the 14 whole days that end `lag` (>= 0) days before it.
DayRange PayPeriodOf(TDateTime payday, int lag);

// One pay period: a payday and the tally of its period.
struct PayPeriodTally {
    TDateTime Payday = 0;
    DayRange Period;
    MarkTally Tally;
};

// The pay periods of the paydays in `paydays`, in date order, each counted as TallyMarks counts. The
// periods may reach before `paydays`: `marks` should hold the marks of PayPeriodsReach.
std::vector<PayPeriodTally> TallyPayPeriods(const DayMarks& marks, int assignment, const DayRange& paydays,
                                            int lag);

// The days the pay periods of the paydays in `paydays` cover, from the first one's first day to the
// last one's last day; `paydays` itself when it holds no payday.
DayRange PayPeriodsReach(const DayRange& paydays, int lag);
