/*
 * Writes and reads the sync state as a JSON object of format 1. It holds calendars keyed by URL,
 * each with its tag and its events keyed by UID, and an optional outcome of the last sync.
 * WriteSyncState writes only bytes that Parsed turns back into an equal state. So whatever the
 * reader rejects, such as an empty calendar URL or an event with no UID or href, also stops a
 * write.
 */
#include "sync_state.h"

#include "json_file.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int Format = 1;

QByteArray Serialized(const SyncState& state) {
    QJsonObject calendars;
    for (const auto& [url, calendar] : state.Calendars) {
        QJsonObject byUid;
        for (const auto& [uid, event] : calendar.Events)
            byUid.insert(uid, QJsonObject{{QStringLiteral("Href"), event.Href},
                                          {QStringLiteral("ETag"), event.ETag},
                                          {QStringLiteral("Hash"), event.Hash}});
        // A calendar with no events is still written, so its tag survives.
        calendars.insert(
            url, QJsonObject{{QStringLiteral("Tag"), calendar.Tag}, {QStringLiteral("Events"), byUid}});
    }
    QJsonObject object{{QStringLiteral("Format"), Format}, {QStringLiteral("Calendars"), calendars}};
    // With no outcome, "Last" is left out, and the reader's contains test turns that back into no
    // outcome.
    if (state.Last)
        object.insert(QStringLiteral("Last"),
                      QJsonObject{{QStringLiteral("Time"), static_cast<qint64>(state.Last->Time)},
                                  {QStringLiteral("Succeeded"), state.Last->Succeeded},
                                  {QStringLiteral("Message"), state.Last->Message}});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<SyncState> Parsed(const QByteArray& bytes, std::string& problem) {
    const std::optional<QJsonObject> file = JsonObjectOf(bytes, Format, "sync state file", problem);
    if (!file)
        return std::nullopt;
    const QJsonObject& object = *file;
    SyncState state;
    // Parts of the wrong JSON type read as empty objects instead of failing; only empty keys and
    // hrefs reject the file.
    const QJsonObject calendars = object.value(QStringLiteral("Calendars")).toObject();
    for (auto calendar = calendars.begin(); calendar != calendars.end(); ++calendar) {
        if (calendar.key().isEmpty()) {
            problem = "a calendar without its URL";
            return std::nullopt;
        }
        // The calendar is created before its events are read, so a calendar with a tag and no
        // events reads back as it was written.
        SyncedCalendar& synced = state.Calendars[calendar.key()];
        synced.Tag = calendar.value().toObject().value(QStringLiteral("Tag")).toString();
        const QJsonObject byUid = calendar.value().toObject().value(QStringLiteral("Events")).toObject();
        for (auto entry = byUid.begin(); entry != byUid.end(); ++entry) {
            const QJsonObject event = entry.value().toObject();
            // ETag and Hash may be empty, for an event whose PUT answer was never recorded.
            const SyncedEvent known{event.value(QStringLiteral("Href")).toString(),
                                    event.value(QStringLiteral("ETag")).toString(),
                                    event.value(QStringLiteral("Hash")).toString()};
            if (entry.key().isEmpty() || known.Href.isEmpty()) {
                problem = "an event without its UID or href";
                return std::nullopt;
            }
            synced.Events.emplace(entry.key(), known);
        }
    }
    if (object.contains(QStringLiteral("Last"))) {
        const QJsonObject last = object.value(QStringLiteral("Last")).toObject();
        // Missing fields read as 0, false and an empty message.
        state.Last = SyncOutcome{last.value(QStringLiteral("Time")).toInteger(),
                                 last.value(QStringLiteral("Succeeded")).toBool(),
                                 last.value(QStringLiteral("Message")).toString()};
    }
    return state;
}

} // namespace

SyncStateFile ReadSyncState(const std::filesystem::path& file) {
    return ReadJsonFile<SyncState>(file, Parsed);
}

bool WriteSyncState(const std::filesystem::path& file, const SyncState& state) {
    return WriteJsonFile<SyncState>(file, state, Serialized(state), Parsed);
}
