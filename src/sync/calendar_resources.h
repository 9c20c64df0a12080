#pragma once
// A calendar cut into the resources a CalDAV server stores: one iCalendar object per UID, as CalDAV
// requires (every component of a UID in one resource, one UID per resource). Each resource holds the
// calendar's own properties except METHOD, which a stored calendar object must not have, every time
// zone of the calendar, and the components of its UID with their lines as they were.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <string_view>
#include <vector>

struct CalendarResource {
    QString Uid;
    QByteArray Text; // CRLF line ends
    // Hex SHA-256 of Text without its DTSTAMP lines: an event stamped anew but otherwise the same is
    // the same event, and needs no new PUT.
    QString Hash;
};

// Text that is not one VCALENDAR of balanced components, each but a time zone with a UID.
class CalendarSplitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The resources in the order their UIDs first appear. Lines may end in CRLF or LF, and may be folded.
std::vector<CalendarResource> SplitCalendar(std::string_view calendar);

// The resource's name in the collection: the UID with every character but ASCII letters, digits and
// "-._~" percent-encoded, and ".ics".
QString ResourceName(const QString& uid);
