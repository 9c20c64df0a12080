/*
 * Applies the rules for day marks: kind names and letters, which kinds fit which duty code, the
 * text shown for a mark, and the checks on notes, hours and colleague names. MarkFits alone
 * decides fit, and MisfitReason and KindsThatFit are built on it. MarkProblem runs its checks in a
 * fixed order and returns the first problem it finds, using CodePointCount (on top of the UTF-8
 * test in SequenceLength), HoursLimit and ColleagueProblem. HoursText writes hours in a form that
 * HoursFromText reads back.
 */
#include "day_mark.h"

#include "schedule/duty_rotation.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Lowers ASCII letters only, so MarkKindNamed ignores case just for ASCII. Bytes of multi-byte
// UTF-8 pass through unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool NeedsDutyDay(MarkKind kind) {
    return kind == MarkKind::Leave || kind == MarkKind::Sick || kind == MarkKind::TradedAway ||
           kind == MarkKind::HeldOver;
}

// 1 gives "1 hour" and 7.5 gives "7.5 hours".
std::string HoursWords(double hours) {
    return HoursText(hours) + (hours == 1 ? " hour" : " hours");
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does (an overlong form, a
// surrogate, a value above U+10FFFF or a cut sequence).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    char32_t value;
    // Lead bytes C0 and C1 are left out because they could only start overlong two-byte forms, so
    // two-byte sequences need no value check further down.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text returns 0 here, before any byte past the end is
    // read.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Only three- and four-byte forms are checked for overlong values. For example, E0 80 80
    // decodes to 0, which is below 0x800, and is refused.
    const char32_t smallest = length == 3 ? 0x800 : 0x10000;
    if ((length > 2 && value < smallest) || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// The round trip through std::int64_t drops any fractional part, so only a value equal to its own
// truncation passes as a whole day.
bool IsMarkableDay(TDateTime date) {
    return MarkableDays.Contains(date) && date == static_cast<TDateTime>(static_cast<std::int64_t>(date));
}

std::string_view MarkKindName(MarkKind kind) {
    switch (kind) {
    case MarkKind::Leave:
        return "Leave";
    case MarkKind::Sick:
        return "Sick";
    case MarkKind::TradedAway:
        return "Traded away";
    case MarkKind::HeldOver:
        return "Held over";
    case MarkKind::ExtraShift:
        return "Extra shift";
    case MarkKind::NoteOnly:
        break;
    }
    return "Note";
}

// Tries the six names in MarkKinds order, so "note" or "NOTE" gives NoteOnly.
std::optional<MarkKind> MarkKindNamed(std::string_view text) {
    for (const MarkKind kind : MarkKinds) {
        if (EqualIgnoringCase(text, MarkKindName(kind)))
            return kind;
    }
    return std::nullopt;
}

char MarkKindLetter(MarkKind kind) {
    switch (kind) {
    case MarkKind::Leave:
        return 'L';
    case MarkKind::Sick:
        return 'S';
    case MarkKind::TradedAway:
        return 'T';
    case MarkKind::HeldOver:
        return 'H';
    case MarkKind::ExtraShift:
        return 'E';
    case MarkKind::NoteOnly:
        break;
    }
    return 'N';
}

// A code other than DutyOn, DutyOff and DutyRdo fits no kind but NoteOnly, because both later
// branches compare only against those codes.
bool MarkFits(MarkKind kind, char code) {
    if (kind == MarkKind::NoteOnly)
        return true;
    if (NeedsDutyDay(kind))
        return code == DutyOn;
    return code == DutyOff || code == DutyRdo;
}

std::string MisfitReason(MarkKind kind, char code) {
    if (MarkFits(kind, code))
        return {};
    // This is checked before the kind-specific reasons, so a day without a schedule gets this
    // message even for Leave.
    if (code != DutyOn && code != DutyOff && code != DutyRdo)
        return "only a note fits a day without a schedule";
    if (NeedsDutyDay(kind))
        return std::string(MarkKindName(kind)) + " needs a duty day";
    // Only ExtraShift on a DutyOn day gets here, because every kind that needs a duty day has
    // already returned.
    return "an extra shift needs a day off";
}

std::vector<MarkKind> KindsThatFit(char code) {
    std::vector<MarkKind> kinds;
    for (const MarkKind kind : MarkKinds) {
        if (MarkFits(kind, code))
            kinds.push_back(kind);
    }
    return kinds;
}

// The count rises once per sequence, so empty text gives 0 and "é" (C3 A9) gives 1. One bad
// sequence anywhere makes the whole text invalid.
std::optional<std::size_t> CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return std::nullopt;
        at += length;
    }
    return count;
}

std::string NormalizedNote(std::string_view note) {
    // A calendar file does not keep blanks at the start or end of a value: libical drops them.
    const std::size_t first = note.find_first_not_of(" \t");
    // Trims only spaces and tabs, before the line breaks are changed. A note made only of blanks
    // becomes empty. For example, "  a\r\nb\r " trims to "a\r\nb\r" and ends as "a\nb\n".
    note = first == std::string_view::npos ? std::string_view()
                                           : note.substr(first, note.find_last_not_of(" \t") + 1 - first);
    std::string normalized;
    normalized.reserve(note.size());
    for (std::size_t i = 0; i < note.size(); ++i) {
        if (note[i] != '\r') {
            normalized += note[i];
            continue;
        }
        normalized += '\n';
        // A CR LF pair becomes one LF, and a lone CR also becomes LF.
        if (i + 1 < note.size() && note[i + 1] == '\n')
            ++i;
    }
    return normalized;
}

bool IsTradeKind(MarkKind kind) {
    return kind == MarkKind::TradedAway || kind == MarkKind::ExtraShift;
}

double HoursLimit(MarkKind kind) {
    switch (kind) {
    case MarkKind::ExtraShift:
        return MaxShiftHours;
    case MarkKind::HeldOver:
        return MaxHeldOverHours;
    default:
        return 0;
    }
}

std::string KindWithColleague(const DayMark& mark) {
    std::string text(MarkKindName(mark.Kind));
    if (!mark.Colleague.empty())
        text += (mark.Kind == MarkKind::TradedAway ? " to " : " for ") + mark.Colleague;
    return text;
}

std::string MarkText(const DayMark& mark) {
    std::string text = KindWithColleague(mark);
    // A hold-over joins its hours with a space ("Held over 3 hours"). Every other kind joins them
    // with a comma.
    if (mark.Hours)
        text += (mark.Kind == MarkKind::HeldOver ? " " : ", ") + HoursWords(*mark.Hours);
    return text;
}

std::string MarkInWords(const DayMark& mark, char code) {
    std::string words = MarkText(mark);
    // The not-counted reason comes before the note, so the note stays last in the text.
    if (std::string reason = MisfitReason(mark.Kind, code); !reason.empty())
        words += " (not counted: " + reason + ")";
    if (!mark.Note.empty())
        words += ": " + mark.Note;
    return words;
}

std::string MarkProblem(const DayMark& mark) {
    // Invalid UTF-8 is reported before length, since the count exists only for valid text.
    const std::optional<std::size_t> length = CodePointCount(mark.Note);
    if (!length)
        return "the note is not UTF-8 text";
    if (*length > MaxNoteLength)
        return "the note has " + std::to_string(*length) + " characters, more than " +
               std::to_string(MaxNoteLength);
    for (const char c : mark.Note) {
        const auto code = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above are left to the UTF-8 check, so this refuses only DEL and the C0
        // controls other than tab and LF.
        if ((code < 0x20 && c != '\t' && c != '\n') || code == 0x7F)
            return "the note holds a control character";
    }
    const double limit = HoursLimit(mark.Kind);
    if (mark.Hours) {
        if (limit == 0)
            return "only an extra shift or a hold-over has hours";
        // AreShiftHours sets the (0, 48) bounds, and the limit then narrows them. For example, a
        // hold-over of 30 passes AreShiftHours but fails the check against 24. The negated form
        // also refuses NaN.
        if (!(AreShiftHours(*mark.Hours) && *mark.Hours < limit))
            return HoursText(*mark.Hours) + " is not a number of hours above 0 and below " + HoursText(limit);
    } else if (mark.Kind == MarkKind::HeldOver) {
        return "a hold-over needs its hours";
    }
    if (!mark.Colleague.empty()) {
        if (!IsTradeKind(mark.Kind))
            return "only traded away and an extra shift name a colleague";
        // The name's own problem, or empty, is the mark's result, since no check follows it.
        return ColleagueProblem(mark.Colleague);
    }
    return {};
}

std::string ColleagueProblem(std::string_view name) {
    const std::optional<std::size_t> length = CodePointCount(name);
    if (!length)
        return "the name is not UTF-8 text";
    // A name of only spaces counts as empty, and so does the empty string.
    if (name.find_first_not_of(' ') == std::string_view::npos)
        return "the name is empty";
    if (*length > MaxColleagueLength)
        return "the name has " + std::to_string(*length) + " characters, more than " +
               std::to_string(MaxColleagueLength);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto code = static_cast<unsigned char>(name[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in valid UTF-8.
        const bool c1 =
            code == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (code < 0x20 || code == 0x7F || c1)
            return "the name holds a control character";
    }
    return {};
}

bool AreShiftHours(double hours) {
    // std::isfinite refuses NaN and the infinities, which the two comparisons alone would not all
    // catch.
    return std::isfinite(hours) && hours > 0 && hours < MaxShiftHours;
}

std::string HoursText(double hours) {
    // Fixed notation, never "1e-04", which HoursFromText does not take: the shortest digits that read
    // back as the same number. Even the smallest double fits the buffer.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, hours, std::chars_format::fixed);
    // If the conversion fails, the result is an empty string.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::optional<double> HoursFromText(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // std::from_chars alone would take "1e1", "inf" and "nan" as well.
    std::size_t at = 0;
    // Accepts digits, then an optional point that must have digits after it. ".5" passes, while
    // "5." and "." are refused.
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fractionStart = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        if (at == fractionStart)
            return std::nullopt;
    }
    // The digit search refuses empty text, which the scan above lets through.
    if (at != text.size() || text.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    double hours = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), hours);
    // The range is checked again after parsing, so "0" and "48" are well-formed text but still
    // give nothing.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !AreShiftHours(hours))
        return std::nullopt;
    return hours;
}
