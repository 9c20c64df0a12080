/*
 * Turns one day's mark into the text of one all-day iCalendar event through libical, and reads
 * such text back into a mark or names the first reason it holds none. Writing goes through
 * EventText: it either strips from a previous event only the properties written here and keeps the
 * rest, or starts a new event, then puts the UID first and adds the mark's properties after it.
 * MarkEventText reads that result back with ReadMarkEvent and writes the event afresh when it does
 * not give the same mark. Every parse goes through ParseEvent, which folds long lines before
 * libical sees them. UIDs are built from the day, and MatchMarkUid turns them back into it.
 */
#include "mark_event.h"

#include <algorithm>
#include <cstdio>
#include <libical/ical.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Prefix and domain wrap the eight date digits of each UID MarkUid builds; MatchMarkUid tests for
// both before it reads any digit.
constexpr std::string_view UidPrefix = "mark-";
constexpr std::string_view UidDomain = "@varnok.orvane.example";
// Name of the nonstandard hours property, matched by exact, case-sensitive comparison in
// HoursProperties.
constexpr const char* HoursProperty = "X-VARNOK-HOURS";

// Lets a unique_ptr own a parsed or new component, so the whole tree is freed on every return
// path.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Copies a string libical allocated for the caller and frees libical's buffer; a null pointer
// gives an empty string.
std::string TakeString(char* text) {
    std::string result(text == nullptr ? "" : text);
    icalmemory_free_buffer(text);
    return result;
}

// The day as eight zero-padded digits, year then month then day: 15 January 2027 gives 20270115.
std::string CompactDate(TDateTime date) {
    const std::chrono::year_month_day ymd = YearMonthDayOf(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

icaltimetype DateValue(TDateTime date) {
    const std::chrono::year_month_day ymd = YearMonthDayOf(date);
    // Starting from libical's null date keeps the value a date without a time; only year, month
    // and day are set over it.
    icaltimetype value = icaltime_null_date();
    value.year = static_cast<int>(ymd.year());
    value.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    value.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return value;
}

// libical's string reader looks for the end of the physical line for every 80 bytes it takes of it,
// so a line of n bytes costs n * n / 80: 8 MB on one line took seconds. Lines longer than 75 octets
// are folded as RFC 5545 folds them before libical sees them; unfolding gives back the same bytes.
std::string FoldedLines(std::string_view text) {
    constexpr std::size_t Piece = 75;
    std::string folded;
    // Each fold adds three bytes (CR, LF, space), and there is at most one fold per 75 bytes of
    // input.
    folded.reserve(text.size() + text.size() / Piece * 3);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // Each line keeps its own newline, or runs to the end of the text when the last line has
        // none.
        std::string_view line = text.substr(0, newline == std::string_view::npos ? text.size() : newline + 1);
        text.remove_prefix(line.size());
        // Folding stops once at most 77 bytes are left, so a 75-byte line with its CRLF stays
        // whole. A 202-byte line (200 bytes and CRLF) becomes 75 bytes, CRLF and a space, 75 more
        // bytes, CRLF and a space, then the last 52.
        while (line.size() > Piece + 2) {
            folded.append(line.substr(0, Piece));
            folded += "\r\n ";
            line.remove_prefix(Piece);
        }
        folded.append(line);
    }
    return folded;
}

// libical parses a NUL-terminated text; an event is small, so the copy costs little.
Component ParseEvent(std::string_view eventText) {
    const std::string text = FoldedLines(eventText);
    // A null result stays null, and a parsed component that is no VEVENT (a whole VCALENDAR, say)
    // is dropped too.
    Component component(icalparser_parse_string(text.c_str()));
    if (component && icalcomponent_isa(component.get()) != ICAL_VEVENT_COMPONENT)
        component.reset();
    return component;
}

// The first error libical noted while parsing, or empty.
std::string FirstParseError(icalcomponent* event) {
    // libical records problems as X-LIC-ERROR properties on the component where it met them; the
    // event's own are checked first, then each nested component's, depth first.
    icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY);
    if (error != nullptr)
        return icalproperty_get_xlicerror(error);
    for (icalcomponent* inner = icalcomponent_get_first_component(event, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(event, ICAL_ANY_COMPONENT)) {
        std::string text = FirstParseError(inner);
        if (!text.empty())
            return text;
    }
    return {};
}

// The matches are collected first, so callers can remove and free them afterwards without walking
// the component's own property iteration at the same time.
std::vector<icalproperty*> PropertiesOf(icalcomponent* event, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* property = icalcomponent_get_first_property(event, kind); property;
         property = icalcomponent_get_next_property(event, kind))
        found.push_back(property);
    return found;
}

std::vector<icalproperty*> HoursProperties(icalcomponent* event) {
    std::vector<icalproperty*> found;
    // Only X-properties with exactly the hours name count; any other X-property stays with whoever
    // wrote it.
    for (icalproperty* property : PropertiesOf(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        if (name != nullptr && std::string_view(name) == HoursProperty)
            found.push_back(property);
    }
    return found;
}

// The CATEGORIES properties that name a kind, with the kind each names.
std::vector<std::pair<icalproperty*, MarkKind>> KindCategories(icalcomponent* event) {
    std::vector<std::pair<icalproperty*, MarkKind>> found;
    for (icalproperty* property : PropertiesOf(event, ICAL_CATEGORIES_PROPERTY)) {
        const char* value = icalproperty_get_categories(property);
        if (const std::optional<MarkKind> kind = MarkKindNamed(value == nullptr ? "" : value))
            found.emplace_back(property, *kind);
    }
    return found;
}

// Used on the previous event's categories to tell whether its CONTACT was written here.
bool NamesATrade(const std::vector<std::pair<icalproperty*, MarkKind>>& categories) {
    return std::any_of(categories.begin(), categories.end(),
                       [](const auto& category) { return IsTradeKind(category.second); });
}

// Each property is detached from the event before it is freed, so the component never holds a
// freed pointer.
void RemoveProperties(icalcomponent* event, const std::vector<icalproperty*>& properties) {
    for (icalproperty* property : properties) {
        icalcomponent_remove_property(event, property);
        icalproperty_free(property);
    }
}

void Add(icalcomponent* event, icalproperty* property) {
    icalcomponent_add_property(event, property);
}

// The mark in words, then the note's first line when there is one: a note of Dentist, a line
// break, then at nine adds ": Dentist", and a note that starts with a line break adds nothing.
std::string Summary(const DayMark& mark) {
    std::string summary = MarkText(mark);
    const std::string_view firstLine = std::string_view(mark.Note).substr(0, mark.Note.find('\n'));
    if (!firstLine.empty())
        summary += ": " + std::string(firstLine);
    return summary;
}

// Only these kinds are written OPAQUE; every other kind is written TRANSPARENT.
bool MeansWork(MarkKind kind) {
    return kind == MarkKind::ExtraShift || kind == MarkKind::HeldOver;
}

std::string EventText(TDateTime date, const DayMark& mark, std::int64_t stampTime,
                      std::string_view previousEventText) {
    // With no previous text, or with text that does not parse as a VEVENT, the else branch below
    // builds a new event.
    Component event = previousEventText.empty() ? nullptr : ParseEvent(previousEventText);
    if (event) {
        // Only what this program writes is replaced; the kind's category goes, other categories stay.
        for (const icalproperty_kind kind :
             {ICAL_UID_PROPERTY, ICAL_DTSTAMP_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY,
              ICAL_DURATION_PROPERTY, ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_TRANSP_PROPERTY})
            RemoveProperties(event.get(), PropertiesOf(event.get(), kind));
        RemoveProperties(event.get(), HoursProperties(event.get()));
        // Read before the CONTACT decision, which needs to know whether the previous event named a
        // trade.
        const std::vector<std::pair<icalproperty*, MarkKind>> categories = KindCategories(event.get());
        // A trade's CONTACT is ours; on another kind it is another program's and stays, unless the
        // mark becomes a trade, whose colleague it would otherwise name.
        if (NamesATrade(categories) || IsTradeKind(mark.Kind))
            RemoveProperties(event.get(), PropertiesOf(event.get(), ICAL_CONTACT_PROPERTY));
        std::vector<icalproperty*> kindCategories;
        for (const auto& [property, kind] : categories)
            kindCategories.push_back(property);
        RemoveProperties(event.get(), kindCategories);
    } else {
        event.reset(icalcomponent_new_vevent());
    }
    icalcomponent* target = event.get();
    // The UID is written anew, in the form the file's scan finds (libical reads some odd UID lines
    // differently), and first, before what the other program keeps.
    const std::vector<icalproperty*> others = PropertiesOf(target, ICAL_ANY_PROPERTY);
    // Detached but not freed: each one is added back after the UID, so the component owns it again
    // and only the order changes.
    for (icalproperty* property : others)
        icalcomponent_remove_property(target, property);
    Add(target, icalproperty_new_uid(MarkUid(date).c_str()));
    for (icalproperty* property : others)
        Add(target, property);
    Add(target, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(static_cast<time_t>(stampTime), 0,
                                                                       icaltimezone_get_utc_timezone())));
    Add(target, icalproperty_new_dtstart(DateValue(date)));
    // DTEND is exclusive, so an event starting 20270115 ends on 20270116 and covers exactly one
    // day.
    Add(target, icalproperty_new_dtend(DateValue(date + 1)));
    Add(target, icalproperty_new_summary(Summary(mark).c_str()));
    // Only the kind's name is written here; the other categories kept from the previous event stay
    // as their own properties.
    Add(target, icalproperty_new_categories(std::string(MarkKindName(mark.Kind)).c_str()));
    if (!mark.Note.empty())
        Add(target, icalproperty_new_description(mark.Note.c_str()));
    if (!mark.Colleague.empty())
        Add(target, icalproperty_new_contact(mark.Colleague.c_str()));
    if (mark.Hours) {
        icalproperty* hours = icalproperty_new_x(HoursText(*mark.Hours).c_str());
        icalproperty_set_x_name(hours, HoursProperty);
        Add(target, hours);
    }
    Add(target, icalproperty_new_transp(MeansWork(mark.Kind) ? ICAL_TRANSP_OPAQUE : ICAL_TRANSP_TRANSPARENT));
    // Serialises the event alone, not wrapped in a VCALENDAR; the _r call hands its buffer to the
    // caller, and TakeString frees it.
    return TakeString(icalcomponent_as_ical_string_r(target));
}

} // namespace

// Depends on the date alone, so writing the same day again gives the same UID.
std::string MarkUid(TDateTime date) {
    return std::string(UidPrefix) + CompactDate(date) + std::string(UidDomain);
}

MarkUidMatch MatchMarkUid(std::string_view uid) {
    MarkUidMatch match;
    if (!uid.starts_with(UidPrefix) || !uid.ends_with(UidDomain))
        return match;
    // From here on Ours holds even when no day can be read, so such a UID counts as written here
    // yet names no day.
    match.Ours = true;
    const std::string_view digits =
        uid.substr(UidPrefix.size(), uid.size() - UidPrefix.size() - UidDomain.size());
    if (digits.size() != 8 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return match;
    // Reads a run of digits as a decimal: for 20270115, number(0, 4) is 2027, number(4, 2) is 1
    // and number(6, 2) is 15.
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (digits[i] - '0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year(number(0, 4)),
                                           std::chrono::month(static_cast<unsigned>(number(4, 2))),
                                           std::chrono::day(static_cast<unsigned>(number(6, 2)))};
    // Rejects a month or day out of range, such as 20270230 (30 February).
    if (!date.ok())
        return match;
    const TDateTime serial = DateSerial(date);
    // A real date outside MarkableDays is still ours but gets no Date.
    if (MarkableDays.Contains(serial))
        match.Date = serial;
    return match;
}

MarkEventRead ReadMarkEvent(std::string_view eventText) {
    MarkEventRead read;
    const Component event = ParseEvent(eventText);
    if (!event) {
        read.Problem = "it is no event libical can read";
        return read;
    }
    // An event that parsed but carries an error libical noted is refused with the first such
    // error.
    if (std::string error = FirstParseError(event.get()); !error.empty()) {
        read.Problem = error;
        return read;
    }
    std::optional<MarkKind> kind;
    for (const auto& [property, named] : KindCategories(event.get())) {
        // The same kind named twice reads as that kind; only two different kinds are refused.
        if (kind && *kind != named) {
            read.Problem = "it names two kinds, " + std::string(MarkKindName(*kind)) + " and " +
                           std::string(MarkKindName(named));
            return read;
        }
        kind = named;
    }
    if (!kind) {
        read.Problem = "it names no kind: CATEGORIES holds none of Leave, Sick, Traded away, Held over, "
                       "Extra shift, Note";
        return read;
    }
    DayMark mark;
    mark.Kind = *kind;
    const std::vector<icalproperty*> descriptions = PropertiesOf(event.get(), ICAL_DESCRIPTION_PROPERTY);
    if (descriptions.size() > 1) {
        read.Problem = "it has two notes (DESCRIPTION)";
        return read;
    }
    if (!descriptions.empty()) {
        const char* note = icalproperty_get_description(descriptions.front());
        mark.Note = note == nullptr ? "" : note;
        if (!CodePointCount(mark.Note)) {
            read.Problem = "its note is not UTF-8 text";
            return read;
        }
    }
    const std::vector<icalproperty*> hours = HoursProperties(event.get());
    if (hours.size() > 1) {
        read.Problem = std::string("it has two ") + HoursProperty;
        return read;
    }
    // A limit of 0 marks a kind that takes no hours; a positive limit is the exclusive top of that
    // kind's hours.
    const double limit = HoursLimit(mark.Kind);
    if (!hours.empty()) {
        const char* text = icalproperty_get_x(hours.front());
        mark.Hours = HoursFromText(text == nullptr ? "" : text);
        // On a kind with limit 0, hours that parse pass this test and are refused just below;
        // hours that do not parse are reported against MaxShiftHours.
        if (!mark.Hours || (limit > 0 && *mark.Hours >= limit)) {
            read.Problem = std::string("its hours '") + (text == nullptr ? "" : text) +
                           "' are not a number above 0 and below " +
                           HoursText(limit > 0 ? limit : MaxShiftHours);
            return read;
        }
        if (limit == 0) {
            read.Problem = "only an extra shift or a hold-over has hours";
            return read;
        }
    } else if (mark.Kind == MarkKind::HeldOver) {
        read.Problem = std::string("a hold-over needs its hours (") + HoursProperty + ")";
        return read;
    }
    // CONTACT is read only on a trade; on any other kind it is ignored. A trade without CONTACT
    // reads with no colleague.
    if (IsTradeKind(mark.Kind)) {
        const std::vector<icalproperty*> contacts = PropertiesOf(event.get(), ICAL_CONTACT_PROPERTY);
        if (contacts.size() > 1) {
            read.Problem = "it names two colleagues (CONTACT)";
            return read;
        }
        if (!contacts.empty()) {
            const char* name = icalproperty_get_contact(contacts.front());
            mark.Colleague = name == nullptr ? "" : name;
            if (std::string problem = ColleagueProblem(mark.Colleague); !problem.empty()) {
                read.Problem = "its colleague (CONTACT): " + problem;
                return read;
            }
        }
    }
    read.Mark = std::move(mark);
    return read;
}

std::string MarkEventText(TDateTime date, const DayMark& mark, std::int64_t stampTime,
                          std::string_view previousEventText) {
    std::string text = EventText(date, mark, stampTime, previousEventText);
    // libical writes some values it cannot read back (a category list with empty items, for one):
    // an event that would not read back as the mark is written afresh, without the other program's
    // additions to it.
    if (!previousEventText.empty() && ReadMarkEvent(text).Mark != mark)
        text = EventText(date, mark, stampTime, {});
    return text;
}

// A VCALENDAR with no events, holding a 2.0 VERSION, a PRODID and an X-WR-CALNAME calendar name.
std::string EmptyDaysCalendarText() {
    const Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Orvane//Varnok for Tolmere//EN"));
    icalproperty* name = icalproperty_new_x("My days");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    return TakeString(icalcomponent_as_ical_string_r(calendar.get()));
}
