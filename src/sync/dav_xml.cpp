/*
 * Reads WebDAV XML answers token by token with QXmlStreamReader. ReadMultistatus keeps a stack of
 * open elements plus the state of the current response, the current propstat and the current
 * element's text; a propstat's properties merge into its response only when the propstat
 * succeeded, and a response is kept only when its own status succeeded and it has an href.
 * NamesCondition only looks for a start element with a given local name. Both pass every token
 * through Guard, which throws DavXmlError on a DTD, an entity reference or too deep a nesting.
 */
#include "dav_xml.h"

#include <QXmlStreamReader>

namespace {

// Compared with each element's resolved namespace URI, so whatever prefix the server uses matches.
const QString Dav = QStringLiteral("DAV:");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString CardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");
const QString CalendarServer = QStringLiteral("http://calendarserver.org/ns/");

struct Element {
    QString Namespace;
    QString Name;
    bool Is(const QString& ns, QStringView name) const { return Namespace == ns && Name == name; }
};

// "HTTP/1.1 200 OK" as 200; 0 for anything else.
int StatusCode(const QString& line) {
    // simplified collapses runs of whitespace, so " HTTP/1.1   404 Not Found " gives 404; a second
    // word that is not a number gives 0 through toInt.
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// 0, no status element at all, counts as success, so a propstat or response without one is kept.
bool Succeeded(int status) {
    return status == 0 || (status >= 200 && status < 300);
}

// The guards every answer passes through: no DTD, no entity, a bounded depth.
void Guard(const QXmlStreamReader& reader, qsizetype depth) {
    // Runs on every token, so a DTD fails before any entity it declares could be referred to.
    if (reader.tokenType() == QXmlStreamReader::DTD)
        throw DavXmlError("the answer declares a document type, which is not read");
    if (reader.tokenType() == QXmlStreamReader::EntityReference)
        throw DavXmlError("the answer refers to an entity, which is not expanded");
    if (depth > MaxXmlDepth)
        throw DavXmlError("the answer nests deeper than " + std::to_string(MaxXmlDepth) + " elements");
}

[[noreturn]] void FailMalformed(const QXmlStreamReader& reader) {
    throw DavXmlError("the answer is not well-formed XML (line " + std::to_string(reader.lineNumber()) +
                      ": " + reader.errorString().toStdString() + ")");
}

} // namespace

std::vector<DavResource> ReadMultistatus(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    std::vector<DavResource> resources;
    DavResource response;
    int responseStatus = 0;
    DavResource found; // the properties of the current propstat
    int propstatStatus = 0;
    QString syncToken; // of the current response, the fallback of its getctag
    QString text;
    // open.back() is the current element, so the entry before it is its parent.
    const auto parentIs = [&](const QString& ns, QStringView name) {
        return open.size() >= 2 && open[open.size() - 2].Is(ns, name);
    };
    while (!reader.atEnd()) {
        reader.readNext();
        // Depth is measured before the push: a start element that would be the 33rd open one is
        // refused.
        Guard(reader, static_cast<qsizetype>(open.size()) + 1);
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            open.push_back({reader.namespaceUri().toString(), reader.name().toString()});
            text.clear();
            const Element& element = open.back();
            if (open.size() == 1 && !element.Is(Dav, u"multistatus"))
                throw DavXmlError("the answer is not a WebDAV multistatus");
            // Opening a response or propstat resets its state, so nothing carries over from the
            // previous one.
            if (element.Is(Dav, u"response")) {
                response = {};
                responseStatus = 0;
                syncToken.clear();
            } else if (element.Is(Dav, u"propstat")) {
                found = {};
                propstatStatus = 0;
            } else if (parentIs(Dav, u"resourcetype")) {
                // Flags accumulate over the children of resourcetype within one propstat.
                found.Collection = found.Collection || element.Is(Dav, u"collection");
                found.Calendar = found.Calendar || element.Is(CalDav, u"calendar");
                found.AddressBook = found.AddressBook || element.Is(CardDav, u"addressbook");
            } else if (element.Is(CalDav, u"supported-calendar-component-set")) {
                // An empty list means the property came with no comp; the optional stays unset
                // when the property is absent.
                found.Components.emplace();
            } else if (element.Is(CalDav, u"comp") && parentIs(CalDav, u"supported-calendar-component-set")) {
                // Upper-cased, so "vevent" and "VEVENT" both give VEVENT.
                found.Components->append(
                    reader.attributes().value(QStringLiteral("name")).toString().toUpper());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text may arrive in several Characters tokens; it is cleared at each start and end
            // tag so a parent never gets its children's text.
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            const Element& element = open.back();
            // Only the href that is a direct child of response names the resource; hrefs inside
            // properties are ignored.
            if (element.Is(Dav, u"href") && parentIs(Dav, u"response")) {
                response.Href = text.trimmed();
            } else if (element.Is(Dav, u"getetag")) {
                found.ETag = text.trimmed();
            } else if (element.Is(CalendarServer, u"getctag")) {
                found.Tag = text.trimmed();
            } else if (element.Is(Dav, u"sync-token")) {
                syncToken = text.trimmed();
            } else if (element.Is(Dav, u"status")) {
                if (parentIs(Dav, u"propstat"))
                    propstatStatus = StatusCode(text);
                else if (parentIs(Dav, u"response"))
                    responseStatus = StatusCode(text);
            } else if (element.Is(Dav, u"propstat") && Succeeded(propstatStatus)) {
                if (!found.ETag.isEmpty())
                    response.ETag = found.ETag;
                if (!found.Tag.isEmpty())
                    response.Tag = found.Tag;
                response.Collection = response.Collection || found.Collection;
                response.Calendar = response.Calendar || found.Calendar;
                response.AddressBook = response.AddressBook || found.AddressBook;
                if (found.Components)
                    response.Components = found.Components;
            } else if (element.Is(Dav, u"response") && Succeeded(responseStatus) &&
                       !response.Href.isEmpty()) {
                resources.push_back(response);
            }
            open.pop_back();
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // atEnd is also true after an error, so the error is checked once the loop ends; an empty body
    // fails here too.
    if (reader.hasError())
        FailMalformed(reader);
    return resources;
}

// Matches the local name in any namespace, anywhere in the document; a name found before a later
// syntax error still counts, and a Guard failure gives false instead of an exception.
bool NamesCondition(const QByteArray& xml, QStringView name) {
    QXmlStreamReader reader(xml);
    qsizetype depth = 0;
    try {
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                ++depth;
            else if (reader.isEndElement())
                --depth;
            Guard(reader, depth);
            if (reader.isStartElement() && reader.name() == name)
                return true;
        }
    } catch (const DavXmlError&) {
        return false;
    }
    return false;
}
