#pragma once
// A days file of `count` marks spread evenly over 2022 to 2100, as a long-serving member's file looks:
// on Group 3's duty days leave, hold-overs, sick days and trades, on its days off extra shifts (every
// other one with hours), every seventh a note only; every other mark with a short note; most trades
// with one of a dozen colleagues.

#include "member_days/mark_event.h"
#include "schedule/duty_rotation.h"

#include <array>
#include <string>

inline std::string DaysFileText(int count) {
    constexpr std::array<const char*, 12> Colleagues = {
        "Dana Smith", "Alex Berg", "Kim Lee",    "Søren Ødegård", "Σοφία Αθανασίου", "Lee Park",
        "Jo Brandt",  "Mia Novak", "Sam Okafor", "Ana Ruiz",      "Ben Cole",        "Eva Lind"};
    ScheduleState schedule;
    SelectAssignment(schedule, 3);
    const double first = DateSerial(2022, 1, 1);
    const double span = DateSerial(2100, 12, 31) - first;
    std::string events;
    for (int i = 0; i < count; ++i) {
        const double date = first + static_cast<double>(static_cast<long long>(span * i / count));
        DayMark mark;
        if (i % 7 == 6)
            mark.Kind = MarkKind::NoteOnly;
        else if (DutyCodeOf(schedule, date) == DutyOn)
            mark.Kind = i % 3 == 0   ? (i % 2 == 0 ? MarkKind::Leave : MarkKind::HeldOver)
                        : i % 3 == 1 ? MarkKind::Sick
                                     : MarkKind::TradedAway;
        else
            mark.Kind = MarkKind::ExtraShift;
        if (mark.Kind == MarkKind::ExtraShift && i % 2 == 0)
            mark.Hours = 12;
        if (mark.Kind == MarkKind::HeldOver)
            mark.Hours = 2.5;
        if (IsTradeKind(mark.Kind) && i % 5 != 0)
            mark.Colleague = Colleagues[static_cast<std::size_t>(i) % Colleagues.size()];
        if (i % 2 == 1)
            mark.Note = "court hearing, room 3";
        events += MarkEventText(date, mark, 1799573400);
    }
    std::string text = EmptyDaysCalendarText();
    text.insert(text.rfind("END:VCALENDAR"), events);
    return text;
}
