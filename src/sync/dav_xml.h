#pragma once
// The XML answers of a WebDAV server: the multistatus a PROPFIND gets, and the precondition a refused
// PUT names. Read with a streaming reader that refuses a document type declaration, so no entity is
// ever declared or expanded, and stops at a nesting deeper than MaxXmlDepth; the client bounds the
// size of an answer before it gets here.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

inline constexpr int MaxXmlDepth = 32;

// What the server said of one resource, from the properties it answered with success.
struct DavResource {
    QString Href; // as the server wrote it: a path or a full URL, percent-encoded or not
    QString ETag; // empty when not given
    // A collection's change tag: CalendarServer's getctag, else the sync-token; empty when not given.
    QString Tag;
    bool Collection = false;
    bool Calendar = false;    // the resource type holds CALDAV:calendar
    bool AddressBook = false; // the resource type holds CARDDAV:addressbook
    // The component types the calendar takes (VEVENT, VTODO…), when the server told.
    std::optional<QStringList> Components;
};

// An answer that is not a well-formed multistatus, holds a DTD or an entity, or nests too deep.
class DavXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The resources of a multistatus answer, those with a failed status left out.
std::vector<DavResource> ReadMultistatus(const QByteArray& xml);

// Whether an error answer (a DAV:error body, or a multistatus) names the precondition or
// postcondition element `name`, such as "no-uid-conflict"; false for anything it cannot read.
bool NamesCondition(const QByteArray& xml, QStringView name);
