#pragma once
// Makes a CalDAV calendar collection hold exactly the given events, touching only resources of its
// own: those the sync state names for that calendar.
//
// A PROPFIND of depth 0 checks that the URL is a calendar that takes events. When nothing changed
// here and the collection's change tag is the one the state noted with the last listing that found
// nothing to change, that is all. Otherwise a PROPFIND of depth 1 lists the ETags there, and per UID:
//   - an event the state does not know is PUT with If-None-Match: * at the collection's path plus
//     ResourceName(uid), its href written to the state first (saveState) so that it is known as
//     ours even when the sync stops before the answer;
//   - a known event whose ETag and hash are those of the state is left alone: a sync with nothing
//     changed sends no PUT and no DELETE;
//   - a known event that changed here, or on the server since our last write, is replaced with
//     If-Match and the ETag listed now: ours wins; one deleted on the server is put again;
//   - a known event no longer among the given ones is deleted with If-Match.
// A 412 answer reads the resource again and retries once with its new ETag; a resource found at our
// href that the state does not know (after a sync stopped before it could save) is taken over only
// when it holds the same UID. The calendar's share of the state is updated in place as answers come,
// also when the sync fails; the caller writes it.

#include "calendar_resources.h"
#include "dav_client.h"
#include "sync_setup/sync_state.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <stdexcept>
#include <vector>

struct SyncRequest {
    QUrl Calendar; // the collection; a missing final slash is added
    DavClientOptions Connection;
    std::vector<CalendarResource> Resources; // one per UID
    int MaxInFlight = 4;                     // requests at once
};

struct SyncReport {
    int Added = 0;
    int Replaced = 0;
    int Deleted = 0;
    int Unchanged = 0;
};

// One line that says what failed; it names the host, and for a refused password the user and URL.
class SyncError : public std::runtime_error {
public:
    explicit SyncError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// `saveState` must write the state or throw (which stops the sync before the PUTs). Throws SyncError.
SyncReport SyncCalendar(const SyncRequest& request, SyncState& state,
                        const std::function<void(const SyncState&)>& saveState);

// The collection URL as the state names it: with a final slash, without user information.
QString CalendarKey(const QUrl& calendar);

// "3 added, 1 replaced, 2 deleted, 300 unchanged".
QString ReportText(const SyncReport& report);
