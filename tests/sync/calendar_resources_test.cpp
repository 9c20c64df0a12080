// The calendar cut into one resource per UID: what each resource holds, folded lines, alarms inside
// events, time zones shared, METHOD left out, and a hash that ignores the stamp alone.

#include "sync/calendar_resources.h"

#include <gtest/gtest.h>

namespace {

// Hands the text straight to SplitCalendar, so each test sees the same results and the same
// CalendarSplitError throws that the function itself gives.
std::vector<CalendarResource> Split(const std::string& text) {
    return SplitCalendar(text);
}

// Holds a METHOD line, a time zone, an event whose SUMMARY is folded (CRLF then a space), an alarm
// inside that event with a UID of its own, a second event, and an override of the first event
// whose UID line has a quoted parameter with a colon in it.
const std::string Calendar = "BEGIN:VCALENDAR\r\n"
                             "VERSION:2.0\r\n"
                             "PRODID:-//Orvane//Varnok for Tolmere//EN\r\n"
                             "METHOD:PUBLISH\r\n"
                             "BEGIN:VTIMEZONE\r\nTZID:Zone\r\nEND:VTIMEZONE\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID:group3-dutyday-0@v\r\n"
                             "DTSTAMP:20270101T000000Z\r\n"
                             "SUMMARY:On duty – Gro\r\n up 3\r\n"
                             "BEGIN:VALARM\r\nUID:alarm-not-the-event\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
                             "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID:myday-20270804@v\r\n"
                             "DTSTAMP:20270101T000000Z\r\n"
                             "SUMMARY:Leave\r\n"
                             "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID;X-P=\"a:b\":group3-dutyday-0@v\r\n"
                             "RECURRENCE-ID;VALUE=DATE:20270105\r\n"
                             "END:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

TEST(SplitCalendar, OneResourcePerUidWithTheCalendarsPropertiesAndTimeZones) {
    const std::vector<CalendarResource> resources = Split(Calendar);
    // Two resources, not three or four: the alarm's UID starts no resource, and the override joins
    // the first event because its UID value is read after the quoted "a:b".
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].Uid, QStringLiteral("group3-dutyday-0@v"));
    // METHOD is dropped, VERSION, PRODID and the time zone are copied into the resource, the fold
    // stays as it was, and the override follows the first event in input order.
    EXPECT_EQ(resources[0].Text.toStdString(),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//Varnok for Tolmere//EN\r\n"
              "BEGIN:VTIMEZONE\r\nTZID:Zone\r\nEND:VTIMEZONE\r\n"
              "BEGIN:VEVENT\r\nUID:group3-dutyday-0@v\r\nDTSTAMP:20270101T000000Z\r\n"
              "SUMMARY:On duty – Gro\r\n up 3\r\n"
              "BEGIN:VALARM\r\nUID:alarm-not-the-event\r\nACTION:DISPLAY\r\nEND:VALARM\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID;X-P=\"a:b\":group3-dutyday-0@v\r\nRECURRENCE-ID;VALUE=DATE:20270105\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // The second UID gets the same calendar header and time zone, with only its own event.
    EXPECT_EQ(resources[1].Uid, QStringLiteral("myday-20270804@v"));
    EXPECT_EQ(resources[1].Text.toStdString(),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//Varnok for Tolmere//EN\r\n"
              "BEGIN:VTIMEZONE\r\nTZID:Zone\r\nEND:VTIMEZONE\r\n"
              "BEGIN:VEVENT\r\nUID:myday-20270804@v\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Leave\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// With bare LF endings, the Uid is unfolded to "long-uid". The Text ends each logical line with
// CRLF but keeps the fold's own "\n\t" as it came.
TEST(SplitCalendar, LineFeedsAloneAndFoldedUids) {
    const std::vector<CalendarResource> resources =
        Split("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:long-\n\tuid\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Uid, QStringLiteral("long-uid"));
    EXPECT_EQ(resources[0].Text.toStdString(), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long-"
                                               "\n\tuid\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

TEST(SplitCalendar, TheHashIgnoresTheStampAndNothingElse) {
    const std::string restamped = [] {
        // Both events carry the stamp; the replacement has the same 16 characters, so searching on
        // from the same spot finds the next one.
        std::string text = Calendar;
        for (std::size_t at = text.find("20270101T000000Z"); at != std::string::npos;
             at = text.find("20270101T000000Z", at))
            text.replace(at, 16, "20301231T235959Z");
        return text;
    }();
    std::string retitled = Calendar;
    // Changes only the second event; "Sick " keeps the 13 characters of "SUMMARY:Leave".
    retitled.replace(retitled.find("SUMMARY:Leave"), 13, "SUMMARY:Sick ");
    const std::vector<CalendarResource> first = Split(Calendar);
    const std::vector<CalendarResource> stamped = Split(restamped);
    const std::vector<CalendarResource> changed = Split(retitled);
    // The texts differ, so the stamp is kept in Text and is left out only when the hash is taken.
    EXPECT_NE(first[1].Text, stamped[1].Text);
    EXPECT_EQ(first[1].Hash, stamped[1].Hash);
    // The first resource is untouched by the new title, so its hash stays; the second's hash
    // changes, and each hash is 64 characters long.
    EXPECT_EQ(first[0].Hash, changed[0].Hash);
    EXPECT_NE(first[1].Hash, changed[1].Hash);
    EXPECT_EQ(first[1].Hash.size(), 64);
}

TEST(SplitCalendar, RefusesWhatIsNotOneCalendar) {
    // In order: empty text, an event with no VCALENDAR around it, an event without UID, an END
    // that does not match its BEGIN, an unclosed event, an END with no BEGIN, and a line without a
    // colon. Printing the text names the case that did not throw.
    for (const char* text : {
             "",
             "BEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\n",
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:no uid\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VCALENDAR\r\n",
             "BEGIN:VCALENDAR\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
             "BEGIN:VCALENDAR\r\nVERSION 2.0\r\nEND:VCALENDAR\r\n",
         })
        EXPECT_THROW(Split(text), CalendarSplitError) << text;
}

// Everything but letters, digits and "-._~" is percent-encoded byte by byte in UTF-8, and ".ics"
// is added. For example, "@" becomes %40, a space %20, and "é" %C3%A9.
TEST(ResourceName, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(ResourceName(QStringLiteral("group3-dutyday-12@varnok.orvane.example")),
              QStringLiteral("group3-dutyday-12%40varnok.orvane.example.ics"));
    EXPECT_EQ(ResourceName(QStringLiteral("a/b ?#\u00e9~_")), QStringLiteral("a%2Fb%20%3F%23%C3%A9~_.ics"));
}

} // namespace
