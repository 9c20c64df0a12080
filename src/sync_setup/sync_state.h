#pragma once
// What calendar sync knows of the calendars it keeps (SyncFiles::State): for each calendar, and each
// event UID it put there, the resource's href, the ETag the server gave it and a hash of what was
// sent; and how the last sync went, which the window shows. A JSON file, replaced whole by the atomic
// writer. A sync into another calendar (a one-off run with another URL) leaves what the state knows
// of the first one as it is.
//
// A calendar's tag is the collection's change tag (getctag or sync-token) as read together with a
// listing that found nothing to change: while the server still gives that tag and nothing changed
// here, the next sync needs no listing.
//
// An event whose ETag is empty is one a sync was about to put: its href is recorded before the PUT
// goes out, so that a sync stopped before it could record the answer still knows the resource as its
// own (and a later sync replaces or deletes it instead of leaving it behind).

#include "sync_files.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct SyncedEvent {
    QString Href; // the resource's path on the server, as sent
    QString ETag; // empty while the PUT's answer is not known
    QString Hash; // of what was sent (see calendar_resources.h); empty with an empty ETag

    bool operator==(const SyncedEvent&) const = default;
};

struct SyncOutcome {
    std::int64_t Time = 0; // when the sync ended, seconds since 1970 (UTC)
    bool Succeeded = false;
    QString Message; // what changed, or why it failed: one line

    bool operator==(const SyncOutcome&) const = default;
};

struct SyncedCalendar {
    QString Tag;                           // empty when unknown
    std::map<QString, SyncedEvent> Events; // by UID

    bool operator==(const SyncedCalendar&) const = default;
};

struct SyncState {
    std::map<QString, SyncedCalendar> Calendars; // by the collection's URL (see CalendarKey)
    std::optional<SyncOutcome> Last;

    bool operator==(const SyncState&) const = default;
};

// Missing: nothing synced yet.
using SyncStateFile = SyncFileRead<SyncState>;

SyncStateFile ReadSyncState(const std::filesystem::path& file);

// Replaces the file whole. Writes only what ReadSyncState reads back as the same state; false when
// the state is not such (a calendar without a URL, an event without a UID or href) or the file cannot
// be written.
bool WriteSyncState(const std::filesystem::path& file, const SyncState& state);
