/*
 * Cuts an iCalendar text into one resource per UID in three passes. ContentLines unfolds the text
 * into logical lines, each keeping a view of its raw span; SplitCalendar then tracks BEGIN and END
 * nesting to collect the top-level components and the calendar-level properties, and finally
 * assembles each UID's text and hash. ContentLine::Raw points into the caller's text and Component
 * holds pointers into the lines vector, so none of them outlives one SplitCalendar call. Texts are
 * rebuilt from raw lines joined by CRLF, with DTSTAMP lines left out of the hash.
 */
#include "calendar_resources.h"

#include <QCryptographicHash>
#include <QUrl>
#include <map>

namespace {

// One content line, unfolded for reading and kept as it was for writing.
struct ContentLine {
    QByteArray Name;      // upper case
    QByteArray Value;     // unfolded, after the first ':' outside quotes
    std::string_view Raw; // the physical lines, CRLF or LF between them, without the last line end
};

// For example "SUMMARY:Ab\r\n cd\r\n" gives one line whose Raw spans both physical lines and whose
// Value is "Abcd".
std::vector<ContentLine> ContentLines(std::string_view text) {
    std::vector<ContentLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // A logical line runs on over every physical line that begins with a blank.
        std::size_t end = start;
        for (;;) {
            end = text.find('\n', end);
            if (end == std::string_view::npos) {
                end = text.size();
                break;
            }
            // A newline followed by a blank or tab continues the logical line, so the search goes
            // on past it.
            if (end + 1 < text.size() && (text[end + 1] == ' ' || text[end + 1] == '\t')) {
                ++end;
                continue;
            }
            break;
        }
        std::string_view raw = text.substr(start, end - start);
        // Moves past the newline; at the end of the text this passes its size and ends the loop.
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        QByteArray unfolded;
        // Every CR inside the span is dropped, and each newline is dropped along with the one
        // blank that folds the line.
        for (std::size_t at = 0; at < raw.size(); ++at) {
            if (raw[at] == '\r')
                continue;
            if (raw[at] == '\n') {
                ++at; // and the blank that folds the line
                continue;
            }
            unfolded += raw[at];
        }
        // Blank lines are skipped, so they never reach a resource's text.
        if (unfolded.trimmed().isEmpty())
            continue;
        // The first colon outside double quotes ends the parameters, so in
        // ATTENDEE;CN="A:B":mailto:x the colon inside the quotes is passed over.
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype at = 0; at < unfolded.size() && colon < 0; ++at) {
            if (unfolded[at] == '"')
                quoted = !quoted;
            else if (unfolded[at] == ':' && !quoted)
                colon = at;
        }
        if (colon < 0)
            throw CalendarSplitError("a line without a value: " + unfolded.left(60).toStdString());
        // The name ends at the first ';' only when that comes before the value's colon; otherwise
        // at the colon.
        qsizetype nameEnd = unfolded.indexOf(';');
        if (nameEnd < 0 || nameEnd > colon)
            nameEnd = colon;
        // Names are upper-cased so that "begin" matches BEGIN; values keep their case and are
        // compared upper-cased where it matters.
        lines.push_back({unfolded.left(nameEnd).toUpper(), unfolded.mid(colon + 1), raw});
    }
    return lines;
}

struct Component {
    QByteArray Type;
    QString Uid;
    std::vector<const ContentLine*> Lines; // BEGIN to END
};

// Text gets the raw line and a CRLF; the hash gets the same bytes for every line but DTSTAMP, so a
// fresh stamp alone leaves the hash as it was.
void Append(QByteArray& text, QCryptographicHash& hash, const ContentLine& line) {
    const QByteArray bytes = QByteArray(line.Raw.data(), static_cast<qsizetype>(line.Raw.size())) + "\r\n";
    text += bytes;
    if (line.Name != "DTSTAMP")
        hash.addData(bytes);
}

} // namespace

std::vector<CalendarResource> SplitCalendar(std::string_view calendar) {
    const std::vector<ContentLine> lines = ContentLines(calendar);
    // Upper-casing the value accepts "begin:vcalendar" as well.
    if (lines.size() < 2 || lines.front().Name != "BEGIN" || lines.front().Value.toUpper() != "VCALENDAR" ||
        lines.back().Name != "END" || lines.back().Value.toUpper() != "VCALENDAR")
        throw CalendarSplitError("not one VCALENDAR");
    std::vector<const ContentLine*> properties;
    std::vector<Component> components;
    std::vector<QByteArray> open; // the components open inside the calendar, innermost last
    // Index 0 and the last index are the outer BEGIN and END, checked above and appended
    // separately to each resource.
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        const ContentLine& line = lines[index];
        // A BEGIN is pushed before the empty check below, so the BEGIN line itself goes into its
        // component.
        if (line.Name == "BEGIN") {
            if (open.empty())
                components.push_back({line.Value.toUpper(), QString(), {}});
            open.push_back(line.Value.toUpper());
        }
        if (open.empty()) {
            if (line.Name == "END")
                throw CalendarSplitError("END:" + line.Value.toStdString() + " closes nothing");
            // A stored calendar object must not carry METHOD.
            if (line.Name != "METHOD")
                properties.push_back(&line);
            continue;
        }
        Component& component = components.back();
        component.Lines.push_back(&line);
        // Only a UID at depth one counts, so the UID of a nested component such as an alarm does
        // not; a second UID at that depth replaces the first.
        if (line.Name == "UID" && open.size() == 1)
            component.Uid = QString::fromUtf8(line.Value);
        // The END line is appended before it closes its level, so each component runs from its
        // BEGIN to its END.
        if (line.Name == "END") {
            if (line.Value.toUpper() != open.back())
                throw CalendarSplitError("END:" + line.Value.toStdString() +
                                         " closes BEGIN:" + open.back().toStdString());
            open.pop_back();
        }
    }
    if (!open.empty())
        throw CalendarSplitError("BEGIN:" + open.back().toStdString() + " is never closed");

    std::vector<const Component*> timeZones;
    std::vector<std::vector<const Component*>> byUid;
    std::map<QString, std::size_t> uidIndex;
    // Time zones go into every resource; every other component joins the group of its UID, so an
    // event and its overrides sharing a UID land in one resource.
    for (const Component& component : components) {
        if (component.Type == "VTIMEZONE") {
            timeZones.push_back(&component);
            continue;
        }
        if (component.Uid.isEmpty())
            throw CalendarSplitError("a " + component.Type.toStdString() + " without a UID");
        // emplace keeps the first index for a UID, which makes the group order the order of first
        // appearance.
        const auto [entry, added] = uidIndex.emplace(component.Uid, byUid.size());
        if (added)
            byUid.emplace_back();
        byUid[entry->second].push_back(&component);
    }

    std::vector<CalendarResource> resources;
    resources.reserve(byUid.size());
    for (const std::vector<const Component*>& group : byUid) {
        CalendarResource resource;
        resource.Uid = group.front()->Uid;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Each text runs: calendar BEGIN, calendar properties, all time zones, the group's
        // components, calendar END.
        Append(resource.Text, hash, lines.front());
        for (const ContentLine* property : properties)
            Append(resource.Text, hash, *property);
        const auto appendAll = [&](const std::vector<const Component*>& parts) {
            for (const Component* component : parts) {
                for (const ContentLine* line : component->Lines)
                    Append(resource.Text, hash, *line);
            }
        };
        appendAll(timeZones);
        appendAll(group);
        Append(resource.Text, hash, lines.back());
        // toHex gives lower-case hex digits.
        resource.Hash = QString::fromLatin1(hash.result().toHex());
        resources.push_back(std::move(resource));
    }
    return resources;
}

QString ResourceName(const QString& uid) {
    // QUrl::toPercentEncoding works on the UID's UTF-8 bytes and leaves only the unreserved
    // characters unencoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QStringLiteral(".ics");
}
