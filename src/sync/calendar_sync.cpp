/*
 * Uploads a set of calendar resources into one CalDAV collection and keeps SyncState's record of
 * what was sent there. SyncRun::Run makes a Depth 0 PROPFIND that checks the collection and can
 * end the run when tag and state agree; otherwise a Depth 1 PROPFIND lists member ETags, Plan
 * turns the differences into PUT and DELETE changes, Pump keeps up to MaxInFlight of them going,
 * and Answered and ReadAgain handle each answer, retrying once after a 412 from a fresh GET. The
 * first failure stops new requests and is thrown once WaitForAll returns. synced_ edits the state
 * in place, and saveState runs only when Plan chose new hrefs.
 */
#include "calendar_sync.h"

#include "dav_xml.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

// The same body serves both the Depth 0 check of the collection and the Depth 1 listing of its
// members.
const QByteArray PropfindBody = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
    "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop><d:resourcetype/><d:getetag/>"
    "<c:supported-calendar-component-set/><cs:getctag/><d:sync-token/></d:prop></d:propfind>\n");

// The encoded path is set in tolerant mode, so existing percent escapes are kept rather than
// encoded twice.
QUrl WithFinalSlash(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path(QUrl::FullyEncoded) + QLatin1Char('/'), QUrl::TolerantMode);
    return url;
}

// User info is removed, so a password in the URL never reaches a message.
QString Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// A path as the server may write it (a path or a whole URL, encoded or not), decoded, without a final
// slash: the form two hrefs are compared in.
QString ComparablePath(const QUrl& base, const QString& href) {
    QString path = base.resolved(QUrl(href, QUrl::TolerantMode)).path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A body that does not split as a calendar counts as not holding the UID.
bool HoldsUid(const QByteArray& calendar, const QString& uid) {
    try {
        for (const CalendarResource& resource :
             SplitCalendar(std::string_view(calendar.constData(), calendar.size()))) {
            if (resource.Uid == uid)
                return true;
        }
    } catch (const CalendarSplitError&) {
    }
    return false;
}

struct Change {
    QString Uid;
    const CalendarResource* Resource = nullptr; // nullptr: a DELETE
    QString Href;                               // encoded path
    QByteArray IfMatch;                         // empty: the resource must not exist yet
    bool Adopt = false;   // not known as ours: after a 412, taken over only when it holds our UID
    bool Retried = false; // after a 412
};

// What a PROPFIND found: the collection itself, and the ETags of its members by comparable path.
struct Listing {
    std::optional<DavResource> Collection;
    std::map<QString, QByteArray> ETags;
};

class SyncRun {
public:
    // synced_ binds to this calendar's entry in the state, keyed by CalendarKey, so every change
    // below lands in state directly.
    SyncRun(const SyncRequest& request, SyncState& state,
            const std::function<void(const SyncState&)>& saveState)
        : request_(request), state_(state), synced_(state.Calendars[CalendarKey(request.Calendar)]),
          saveState_(saveState), client_(request.Connection), url_(WithFinalSlash(request.Calendar)) {}

    SyncReport Run() {
        const Listing described = Propfind("0");
        CheckCalendar(described.Collection);
        // A stored tag equal to the server's and every resource already sent with the same hash
        // let the run end after one request, counting all as unchanged.
        if (!synced_.Tag.isEmpty() && described.Collection->Tag == synced_.Tag && NothingChangedHere()) {
            report_.Unchanged = static_cast<int>(request_.Resources.size());
            return report_;
        }
        const Listing listing = Propfind("1");
        listing_ = listing.ETags;
        Plan();
        // Cleared before any request goes out, so a run that fails midway leaves no tag, and the
        // next run cannot take the shortcut above.
        if (!changes_.empty())
            synced_.Tag.clear();
        Pump();
        client_.WaitForAll();
        // Thrown only after WaitForAll, so the state already holds every answer received before
        // it.
        if (failure_)
            throw SyncError(*failure_);
        FillMissingETags();
        // Only a listing that found nothing to change vouches for the tag that came with it.
        if (changes_.empty() && listing.Collection)
            synced_.Tag = listing.Collection->Tag;
        return report_;
    }

private:
    // base_ is empty only on the first call; later listings go to the address the server answered
    // from after redirects.
    Listing Propfind(const char* depth) {
        const DavAnswer answer =
            client_.Send({"PROPFIND",
                          base_.isEmpty() ? url_ : base_,
                          {{"Depth", depth}, {"Content-Type", "application/xml; charset=utf-8"}},
                          PropfindBody});
        if (!answer.Failure.isEmpty())
            throw SyncError(answer.Failure);
        if (answer.Status != 207)
            throw SyncError(PropfindFailure(answer));
        base_ = WithFinalSlash(answer.Url);
        std::vector<DavResource> resources;
        try {
            resources = ReadMultistatus(answer.Body);
        } catch (const DavXmlError& error) {
            throw SyncError(QStringLiteral("%1: %2").arg(Shown(url_), QString::fromStdString(error.what())));
        }
        // The collection's own entry is found by comparing paths; every other entry, even one
        // without an ETag, goes into ETags.
        const QString self = ComparablePath(base_, base_.path(QUrl::FullyEncoded));
        Listing listing;
        for (const DavResource& resource : resources) {
            const QString path = ComparablePath(base_, resource.Href);
            if (path == self)
                listing.Collection = resource;
            else
                listing.ETags[path] = resource.ETag.toUtf8();
        }
        return listing;
    }

    // Every event is in the state as last sent, with its ETag, and the state knows no other.
    bool NothingChangedHere() const {
        // Resource UIDs are distinct, so equal sizes plus each UID found also means the state
        // knows no other event.
        if (synced_.Events.size() != request_.Resources.size())
            return false;
        return std::all_of(request_.Resources.begin(), request_.Resources.end(),
                           [&](const CalendarResource& resource) {
                               const auto known = synced_.Events.find(resource.Uid);
                               return known != synced_.Events.end() && !known->second.ETag.isEmpty() &&
                                      known->second.Hash == resource.Hash;
                           });
    }

    void CheckCalendar(const std::optional<DavResource>& collection) const {
        const QString url = Shown(url_);
        if (!collection || !collection->Calendar) {
            if (collection && collection->AddressBook)
                throw SyncError(QStringLiteral("%1 is an address book, not a calendar").arg(url));
            throw SyncError(QStringLiteral("%1 is not a calendar collection: give the URL of the calendar "
                                           "itself, as your calendar server shows it for other programs")
                                .arg(url));
        }
        // A server that names no component set is taken to accept events.
        if (collection->Components && !collection->Components->contains(QStringLiteral("VEVENT")))
            throw SyncError(QStringLiteral("%1 takes no events, only %2")
                                .arg(url, collection->Components->join(QStringLiteral(", "))));
    }

    QString PropfindFailure(const DavAnswer& answer) const {
        const QString url = Shown(url_);
        switch (answer.Status) {
        // A plain 200 means the server answered PROPFIND like a GET.
        case 200:
            return QStringLiteral("%1 is a web page, not a CalDAV calendar").arg(url);
        case 404:
            return QStringLiteral("%1 does not exist (404 Not Found)").arg(url);
        case 405:
        case 501:
            return QStringLiteral("%1 is not a CalDAV calendar: the server does not take PROPFIND there (%2)")
                .arg(url)
                .arg(answer.Status);
        default:
            return StatusFailure(answer, "PROPFIND", url_);
        }
    }

    QString StatusFailure(const DavAnswer& answer, const char* method, const QUrl& url) const {
        const QString shown = Shown(url);
        const QString status = QStringLiteral("%1 %2").arg(answer.Status).arg(answer.Reason).trimmed();
        const QString& user = request_.Connection.User;
        switch (answer.Status) {
        // A 401 without a user asks for credentials; with one it blames them, naming the
        // collection rather than the failing resource.
        case 401:
            return user.isEmpty()
                       ? QStringLiteral("%1 asks for a user and a password (%2)").arg(shown, status)
                       : QStringLiteral("the server refused the user %1 at %2: check the user and "
                                        "the password (%3)")
                             .arg(user, Shown(url_), status);
        case 403:
            return QStringLiteral("the server does not let %1 %2 %3 (%4)")
                .arg(user.isEmpty() ? QStringLiteral("anyone") : user, QString::fromLatin1(method), shown,
                     status);
        case 413:
            return QStringLiteral("the server refuses %1 as too large (%2)").arg(shown, status);
        case 507:
            return QStringLiteral("the server has no room left for %1 (%2)").arg(shown, status);
        default:
            return QStringLiteral("the server answered %1 %2 with %3")
                .arg(QString::fromLatin1(method), shown, status);
        }
    }

    // nullopt means the href was not listed; an empty array means it was listed without an ETag.
    std::optional<QByteArray> Listed(const QString& href) const {
        const auto entry = listing_.find(ComparablePath(base_, href));
        return entry == listing_.end() ? std::nullopt : std::optional(entry->second);
    }

    // Per resource: an unknown UID gets a new href and a create; a known one not listed is created
    // again; listed with the stored ETag and hash it is unchanged; otherwise it is replaced under
    // the listed ETag. UIDs in the state but not wanted are deleted when listed and dropped from
    // the state when not.
    void Plan() {
        const QString folder = base_.path(QUrl::FullyEncoded);
        std::set<QString> wanted;
        bool newHrefs = false;
        for (const CalendarResource& resource : request_.Resources) {
            wanted.insert(resource.Uid);
            const auto known = synced_.Events.find(resource.Uid);
            if (known == synced_.Events.end()) {
                const QString href = folder + ResourceName(resource.Uid);
                // Recorded with empty ETag and hash before anything is sent, and saved below, so a
                // run that stops still knows which href the UID was given.
                synced_.Events[resource.Uid] = {href, QString(), QString()};
                newHrefs = true;
                changes_.push_back({resource.Uid, &resource, href, {}, true});
                continue;
            }
            const SyncedEvent& event = known->second;
            const std::optional<QByteArray> listed = Listed(event.Href);
            if (!listed) {
                changes_.push_back({resource.Uid, &resource, event.Href, {}});
            } else if (event.ETag.toUtf8() == *listed && event.Hash == resource.Hash) {
                ++report_.Unchanged;
            } else {
                // The condition is the ETag just listed, so a server change made after the listing
                // gets a 412.
                changes_.push_back({resource.Uid, &resource, event.Href, *listed});
            }
        }
        for (auto event = synced_.Events.begin(); event != synced_.Events.end();) {
            if (wanted.contains(event->first)) {
                ++event;
                continue;
            }
            if (const std::optional<QByteArray> listed = Listed(event->second.Href)) {
                changes_.push_back({event->first, nullptr, event->second.Href, *listed});
                ++event;
            } else {
                event = synced_.Events.erase(event);
            }
        }
        if (newHrefs)
            saveState_(state_);
    }

    QUrl UrlOf(const QString& href) const { return base_.resolved(QUrl(href, QUrl::TolerantMode)); }

    void Pump() {
        // After a failure no new request starts; those in flight still finish.
        while (!failure_ && inFlight_ < request_.MaxInFlight && next_ < changes_.size()) {
            ++inFlight_;
            Send(next_++);
        }
    }

    void Send(std::size_t index) {
        const Change& change = changes_[index];
        // A create sends If-None-Match *, so an existing resource gets a 412 instead of being
        // overwritten.
        DavRequest request{change.Resource ? "PUT" : "DELETE", UrlOf(change.Href), {}, {}};
        // A DELETE of a resource listed without an ETag goes without a condition.
        if (!change.IfMatch.isEmpty())
            request.Headers.emplace_back("If-Match", change.IfMatch);
        else if (change.Resource)
            request.Headers.emplace_back("If-None-Match", "*");
        if (change.Resource) {
            request.Headers.emplace_back("Content-Type", "text/calendar; charset=utf-8");
            request.Body = change.Resource->Text;
        }
        // The callback keeps an index, not a reference; changes_ no longer grows once Plan is
        // done.
        client_.Start(std::move(request),
                      [this, index](const DavAnswer& answer) { Answered(index, answer); });
    }

    void Done() {
        --inFlight_;
        Pump();
    }

    // Only the first failure is kept; later ones are dropped.
    void Fail(const QString& message) {
        if (!failure_)
            failure_ = message;
    }

    void Answered(std::size_t index, const DavAnswer& answer) {
        Change& change = changes_[index];
        const char* method = change.Resource ? "PUT" : "DELETE";
        if (!answer.Failure.isEmpty()) {
            Fail(answer.Failure);
        } else if (answer.Status >= 200 && answer.Status < 300 && answer.Status != 207) {
            if (change.Resource) {
                // The answer's ETag may be empty; FillMissingETags fetches it from a new listing
                // after the run.
                synced_.Events[change.Uid] = {change.Href, QString::fromUtf8(answer.ETag),
                                              change.Resource->Hash};
                // What was there before, also a resource taken over, counts as replaced.
                ++(change.IfMatch.isEmpty() ? report_.Added : report_.Replaced);
            } else {
                synced_.Events.erase(change.Uid);
                ++report_.Deleted;
            }
        } else if (!change.Resource && answer.Status == 404) {
            synced_.Events.erase(change.Uid);
        } else if (NamesCondition(answer.Body, u"no-uid-conflict")) {
            Fail(UidConflict(change));
        } else if (answer.Status == 412 && !change.Retried) {
            change.Retried = true;
            // With a failure already set, no GET is sent and the change falls through to Done.
            if (!failure_) {
                client_.Start({"GET", UrlOf(change.Href), {}, {}},
                              [this, index](const DavAnswer& again) { ReadAgain(index, again); });
                return;
            }
        } else if (answer.Status == 412) {
            Fail(QStringLiteral("%1 changed on the server again while this sync wrote it: sync once more")
                     .arg(Shown(UrlOf(change.Href))));
        } else {
            Fail(StatusFailure(answer, method, UrlOf(change.Href)));
        }
        Done();
    }

    // After a 412: the resource as it is now, and the change once more on top of it.
    void ReadAgain(std::size_t index, const DavAnswer& answer) {
        // Cases: a 404 ends a DELETE, fails a create, and turns a replace into a create; a 200
        // with an ETag resends under that ETag, after checking the UID when adopting. Retried is
        // already set, so a second 412 fails.
        Change& change = changes_[index];
        if (!answer.Failure.isEmpty()) {
            Fail(answer.Failure);
        } else if (answer.Status == 404) {
            if (!change.Resource) {
                synced_.Events.erase(change.Uid);
            } else if (change.IfMatch.isEmpty()) {
                // Refused as existing, yet not there: the UID lives under another href.
                Fail(UidConflict(change));
            } else {
                change.IfMatch.clear();
                // Resent as a create, still holding the same slot.
                Send(index);
                return;
            }
        } else if (answer.Status != 200) {
            Fail(StatusFailure(answer, "GET", UrlOf(change.Href)));
        } else if (answer.ETag.isEmpty()) {
            Fail(QStringLiteral("the server gives no ETag for %1").arg(Shown(UrlOf(change.Href))));
        } else if (change.Adopt && !HoldsUid(answer.Body, change.Uid)) {
            Fail(QStringLiteral("%1 holds an event that this program did not put there; it is left as it is")
                     .arg(Shown(UrlOf(change.Href))));
        } else if (!failure_) {
            change.IfMatch = answer.ETag;
            Send(index);
            return;
        }
        Done();
    }

    QString UidConflict(const Change& change) const {
        return QStringLiteral(
                   "%1 already holds the event %2 under another name, perhaps from an imported file: "
                   "delete that event there, or sync into another calendar")
            .arg(Shown(url_), change.Uid);
    }

    // A server that changed what it stored sends no ETag with its answer; the listing has it.
    void FillMissingETags() {
        const bool missing = std::any_of(synced_.Events.begin(), synced_.Events.end(),
                                         [](const auto& entry) { return entry.second.ETag.isEmpty(); });
        if (!missing)
            return;
        // Runs after WaitForAll, so no change is still in flight. An event still unlisted keeps an
        // empty ETag, which makes NothingChangedHere false on the next run.
        listing_ = Propfind("1").ETags;
        for (auto& [uid, event] : synced_.Events) {
            if (event.ETag.isEmpty())
                event.ETag = QString::fromUtf8(Listed(event.Href).value_or(QByteArray()));
        }
    }

    // These references, like the state and saveState they point to, must outlive the SyncRun;
    // SyncCalendar keeps it only for one Run.
    const SyncRequest& request_;
    SyncState& state_;
    SyncedCalendar& synced_; // this calendar's share of state_
    const std::function<void(const SyncState&)>& saveState_;
    DavClient client_;
    const QUrl url_;
    QUrl base_; // the collection after redirects
    // Member ETags by comparable path, as Listed looks them up.
    std::map<QString, QByteArray> listing_;
    std::vector<Change> changes_;
    std::size_t next_ = 0;
    int inFlight_ = 0;
    std::optional<QString> failure_;
    SyncReport report_;
};

} // namespace

SyncReport SyncCalendar(const SyncRequest& request, SyncState& state,
                        const std::function<void(const SyncState&)>& saveState) {
    return SyncRun(request, state, saveState).Run();
}

QString CalendarKey(const QUrl& calendar) {
    // The final slash is added and the user info removed, so one calendar keeps one entry however
    // its URL is written and whatever user syncs it.
    return WithFinalSlash(calendar).toString(QUrl::RemoveUserInfo);
}

QString ReportText(const SyncReport& report) {
    return QStringLiteral("%1 added, %2 replaced, %3 deleted, %4 unchanged")
        .arg(report.Added)
        .arg(report.Replaced)
        .arg(report.Deleted)
        .arg(report.Unchanged);
}
