#pragma once
// A mark on one day of the member's own calendar: what they did instead of, or besides, what the
// rotation says. One mark a day, of one kind, with an optional note; an extra shift may carry its
// hours, a hold-over must; a trade (traded away, or an extra shift worked for someone) may name the
// colleague. Which kinds fit which duty code, and the limits of dates, notes, hours and names.

#include "schedule/date_serial.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MarkKind {
    Leave,      // the member does not work a duty day: leave
    Sick,       // ... is sick
    TradedAway, // ... gave the day to a colleague
    HeldOver,   // the member worked the duty day and was held past its end for some hours
    ExtraShift, // the member works a day the rotation gives off: a trade or overtime
    NoteOnly,   // a note on any day
};

// Every kind, in the order menus and legends list them (the order of the enum).
inline constexpr std::array<MarkKind, 6> MarkKinds = {MarkKind::Leave,      MarkKind::Sick,
                                                      MarkKind::TradedAway, MarkKind::HeldOver,
                                                      MarkKind::ExtraShift, MarkKind::NoteOnly};

inline constexpr std::size_t MaxNoteLength = 200;     // Unicode code points
inline constexpr std::size_t MaxColleagueLength = 80; // Unicode code points
inline constexpr double MaxShiftHours = 48;           // an extra shift's hours lie in (0, 48)
inline constexpr double MaxHeldOverHours = 24;        // a hold-over's in (0, 24)

struct DayMark {
    MarkKind Kind = MarkKind::NoteOnly;
    std::string Note;            // UTF-8, line breaks as LF; empty: no note
    std::optional<double> Hours; // an extra shift's hours, in (0, 48), or a hold-over's, in (0, 24)
    // The colleague of a trade, as first typed (UTF-8): whom a traded-away day went to, or whom an
    // extra shift was worked for. Empty: none, and always so for the other kinds.
    std::string Colleague = {};

    friend bool operator==(const DayMark&, const DayMark&) = default;
};

// Marks by whole-day serial.
using DayMarks = std::map<TDateTime, DayMark>;

// Whole days from First to Last, both included.
struct DayRange {
    TDateTime First = ScheduleCutoff;
    TDateTime Last = PickerMaxDate;

    bool Contains(TDateTime date) const { return date >= First && date <= Last; }
};

// The days that can be marked: 31 December 2021 (a day without a schedule: notes only) to
// 31 December 2100, the span of the window's date picker.
inline constexpr DayRange MarkableDays{ScheduleCutoff, PickerMaxDate};

// Whether `date` is a whole day in MarkableDays.
bool IsMarkableDay(TDateTime date);

// "Leave", "Sick", "Traded away", "Held over", "Extra shift", "Note": the kind's name in the window,
// in the tool's output and as the CATEGORIES value of its event.
std::string_view MarkKindName(MarkKind kind);

// The kind whose name `text` is, in any letter case.
std::optional<MarkKind> MarkKindNamed(std::string_view text);

// The letter that stands for the kind where there is room for one (a marker on a day, a legend):
// L, S, T, H, E and N.
char MarkKindLetter(MarkKind kind);

// Whether a mark of `kind` fits a day whose duty code is `code` (L, K, Y or Z): Leave, Sick, Traded
// away and Held over need a duty day (L), Extra shift a day off (K or Y), Note only fits every day.
bool MarkFits(MarkKind kind, char code);

// Why a mark of `kind` does not fit a day of `code`, such as "Leave needs a duty day"; empty when it
// fits.
std::string MisfitReason(MarkKind kind, char code);

// The kinds that fit a day of `code`, in the order of MarkKinds.
std::vector<MarkKind> KindsThatFit(char code);

// The number of Unicode code points of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::size_t> CodePointCount(std::string_view text);

// The note with its line breaks (CR LF, CR) made LF and without blanks and tabs at its start and end,
// which a calendar file does not keep.
std::string NormalizedNote(std::string_view note);

// Whether a mark of `kind` may name a colleague: Traded away and Extra shift.
bool IsTradeKind(MarkKind kind);

// The hours a mark of `kind` may have lie in (0, this): 48 for an extra shift, 24 for a hold-over, 0
// (none) for the other kinds.
double HoursLimit(MarkKind kind);

// The kind's name with the colleague: "Leave", "Traded away to Dana Smith", "Extra shift for Dana
// Smith".
std::string KindWithColleague(const DayMark& mark);

// The kind's name with the colleague and the hours: "Leave", "Traded away to Dana Smith",
// "Extra shift for Dana Smith, 24 hours", "Extra shift, 12 hours", "Held over 3 hours".
std::string MarkText(const DayMark& mark);

// The mark in words on a day of duty code `code`: its text, why it is not counted where it does not
// fit the code, and its note as it is: "Leave: court", "Extra shift, 12 hours",
// "Leave (not counted: Leave needs a duty day)".
std::string MarkInWords(const DayMark& mark, char code);

// What is wrong with a mark, or empty: a note that is not UTF-8, is longer than 200 code points or
// holds a control character other than tab and line feed; hours on a kind that has none, a hold-over
// without hours, hours outside the kind's (0, HoursLimit); a colleague on a kind other than a trade, or
// a colleague's name that ColleagueProblem finds wrong.
std::string MarkProblem(const DayMark& mark);

// What is wrong with a colleague's name, or empty: not UTF-8, empty or only spaces, more than 80 code
// points, or a control character (C0, DEL or C1). Names are compared elsewhere (colleagues/).
std::string ColleagueProblem(std::string_view name);

// Whether `hours` lies in (0, 48).
bool AreShiftHours(double hours);

// Hours as the shortest plain decimal text that reads back as the same number ("12", "7.5",
// "0.0001"; never an exponent): HoursFromText takes every such text of hours in (0, 48) back exactly.
std::string HoursText(double hours);

// Hours from a plain decimal text ("12", "7.5", ".5", "0.0001"; no sign, exponent or blanks, any
// number of digits, read to the nearest double), when it is one and lies in (0, 48).
std::optional<double> HoursFromText(std::string_view text);
