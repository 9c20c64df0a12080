// The sync state file: what is written reads back as it was, pending events and odd ETags included;
// a file that is not one of ours is reported.

#include "sync_setup/sync_state.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Calendars are keyed by URL and events by UID. Each event gives an href first, then an ETag and a
// third text.
TEST(SyncStateFile, WhatIsWrittenReadsBack) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync-state.json";
    SyncState state;
    // operator[] creates the calendar entry in place, and later the event entries too.
    SyncedCalendar& calendar = state.Calendars[QStringLiteral("https://h/cal/")];
    calendar.Tag = QStringLiteral("http://radicale.org/ns/sync/e3b0c442");
    std::map<QString, SyncedEvent>& events = calendar.Events;
    events[QStringLiteral("group3-dutyday-0@varnok.orvane.example")] = {
        QStringLiteral("/cal/group3-dutyday-0%40varnok.orvane.example.ics"), QStringLiteral("\"6689fb\""),
        QStringLiteral("f5163d")};
    // A PUT about to go out, and an ETag with whatever a server may put in one.
    events[QStringLiteral("myday-20270804@varnok.orvane.example")] = {
        QStringLiteral("/cal/myday.ics"), {}, {}};
    // A UID with accents, quotes and a line break, and a weak ETag with an escaped quote and a
    // tab, must come back unchanged through the writer's quoting.
    events[QStringLiteral("\u00e9v\u00e9nement \"x\"\n")] = {
        QStringLiteral("/cal/x.ics"), QStringLiteral("W/\"a\\\"b\tc\u00e9\""), QStringLiteral("00")};
    state.Calendars[QStringLiteral("http://127.0.0.1:8080/other/")].Events[QStringLiteral("payday@v")] = {
        QStringLiteral("/other/p.ics"), QStringLiteral("\"1\""), QStringLiteral("ab")};
    // Samples are the empty state, the two calendars, and the same two with a Last outcome added.
    const SyncState samples[] = {
        SyncState{},
        state,
        [&] {
            SyncState withLast = state;
            withLast.Last =
                SyncOutcome{1799573400, false, QStringLiteral("cannot reach h: Connection refused")};
            return withLast;
        }(),
    };
    for (const SyncState& sample : samples) {
        ASSERT_TRUE(WriteSyncState(file, sample));
        const SyncStateFile read = ReadSyncState(file);
        ASSERT_EQ(read.State, SyncStateFile::Status::Read) << read.Problem;
        // Equality compares the whole state, every calendar and event included.
        EXPECT_EQ(read.Value, sample);
    }
}

// An empty href, an empty UID or an empty calendar URL each make the writer refuse the whole
// state.
TEST(SyncStateFile, WritesNothingItCannotReadBack) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync-state.json";
    SyncState noHref;
    noHref.Calendars[QStringLiteral("https://h/")].Events[QStringLiteral("uid")] = {};
    EXPECT_FALSE(WriteSyncState(file, noHref));
    SyncState noUid;
    noUid.Calendars[QStringLiteral("https://h/")].Events[QString()] = {QStringLiteral("/x.ics"), {}, {}};
    EXPECT_FALSE(WriteSyncState(file, noUid));
    SyncState noCalendar;
    noCalendar.Calendars[QString()].Events[QStringLiteral("uid")] = {QStringLiteral("/x.ics"), {}, {}};
    EXPECT_FALSE(WriteSyncState(file, noCalendar));
    // Checked once, after all three refusals: none of them made the file.
    EXPECT_FALSE(fs::exists(file));
}

TEST(SyncStateFile, MissingOrNotOurs) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync-state.json";
    EXPECT_EQ(ReadSyncState(file).State, SyncStateFile::Status::Missing);
    // An event with an ETag but no href, a Format other than 1, JSON cut off mid-object, and an
    // empty file are each Unreadable.
    for (const char* text :
         {"{\"Format\": 1, \"Calendars\": {\"https://h/\": {\"Events\": {\"u\": {\"ETag\": \"x\"}}}}}",
          "{\"Format\": 7}", "{\"Format\": 1,", ""}) {
        // Each text replaces the file's contents before the read.
        std::ofstream(file, std::ios::binary) << text;
        EXPECT_EQ(ReadSyncState(file).State, SyncStateFile::Status::Unreadable) << text;
    }
}

} // namespace
