/*
 * Counts a member's marks against the duty rotation over a span of days, and per pay period.
 * TallyMarks first counts the span's scheduled duty days, then walks the span's marks in date
 * order; a mark that does not fit its day's duty code adds only to LeftOut. A pay period is the 14
 * days ending lag days before a payday, and each is tallied on its own.
 */
#include "mark_tally.h"

#include "schedule/duty_rotation.h"
#include "schedule/payday.h"

#include <cmath>

int MarkTally::DaysAway() const {
    return Count(MarkKind::Leave) + Count(MarkKind::Sick) + Count(MarkKind::TradedAway);
}

int MarkTally::DaysWorked() const {
    return ScheduledDutyDays - DaysAway() + Count(MarkKind::ExtraShift);
}

double MarkTally::HoursWorked(double shiftHours) const {
    // An extra shift without hours counts as a full shift. For 10 scheduled days, 2 away, one such
    // shift, 3.5 hours of other extra shifts and 2 held-over hours at 8-hour shifts: (10 - 2 + 1)
    // * 8 + 3.5 + 2 = 77.5.
    return (ScheduledDutyDays - DaysAway() + ExtraShiftsWithoutHours) * shiftHours + ExtraShiftHours +
           HeldOverHours;
}

MarkTally TallyMarks(const DayMarks& marks, int assignment, const DayRange& span) {
    ScheduleState schedule;
    SelectAssignment(schedule, assignment);
    MarkTally tally;
    for (TDateTime date = span.First; date <= span.Last; ++date) {
        if (DutyCodeOf(schedule, date) == DutyOn)
            ++tally.ScheduledDutyDays;
    }
    // lower_bound starts at the first mark on or after the span's first day, and the loop stops
    // past its last.
    for (auto mark = marks.lower_bound(span.First); mark != marks.end() && mark->first <= span.Last; ++mark) {
        const DayMark& day = mark->second;
        if (!MarkFits(day.Kind, DutyCodeOf(schedule, mark->first))) {
            ++tally.LeftOut;
            continue;
        }
        ++tally.Marks[static_cast<std::size_t>(day.Kind)];
        if (day.Kind == MarkKind::ExtraShift) {
            if (day.Hours)
                tally.ExtraShiftHours += *day.Hours;
            else
                ++tally.ExtraShiftsWithoutHours;
        } else if (day.Kind == MarkKind::HeldOver) {
            tally.HeldOverHours += day.Hours.value_or(0);
        }
    }
    return tally;
}

double RoundedHours(double hours) {
    // 0.1 + 0.2 gives 0.30000000000000004; times 1e6 that rounds to 300000, and dividing gives
    // 0.3.
    return std::round(hours * 1e6) / 1e6;
}

std::vector<TDateTime> PaydaysIn(const DayRange& span) {
    std::vector<TDateTime> paydays;
    for (TDateTime date = span.First; date <= span.Last; ++date) {
        if (IsPayday(date))
            paydays.push_back(date);
    }
    return paydays;
}

DayRange PayPeriodOf(TDateTime payday, int lag) {
    // With lag 6, a payday on day P gives the period P - 19 to P - 6, both ends included.
    const TDateTime last = payday - lag;
    return {last - (PayPeriodDays - 1), last};
}

std::vector<PayPeriodTally> TallyPayPeriods(const DayMarks& marks, int assignment, const DayRange& paydays,
                                            int lag) {
    std::vector<PayPeriodTally> periods;
    for (const TDateTime payday : PaydaysIn(paydays)) {
        const DayRange period = PayPeriodOf(payday, lag);
        periods.push_back({payday, period, TallyMarks(marks, assignment, period)});
    }
    return periods;
}

DayRange PayPeriodsReach(const DayRange& paydays, int lag) {
    const std::vector<TDateTime> days = PaydaysIn(paydays);
    if (days.empty())
        return paydays;
    return {PayPeriodOf(days.front(), lag).First, PayPeriodOf(days.back(), lag).Last};
}
