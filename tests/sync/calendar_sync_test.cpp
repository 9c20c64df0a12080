// The sync against a fake CalDAV server in the test's own thread: what goes over the wire for a first
// sync, an unchanged one and a change; and the faults a real server will not produce on demand: a
// 412, 507 and 413, XML with entities or too deep, an answer too large, a server that stops
// answering halfway, redirects within and out of the server, a refused password, a URL that is not
// a calendar, a UID held by a resource of someone else, and TLS that does not verify.

#include "fake_dav_server.h"
#include "sync/calendar_sync.h"

#include <QSslKey>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages for the requests' texts.
inline void PrintTo(const QByteArray& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One VEVENT per UID, all with the same stamp and summary and no time zone. Events({}) gives a
// calendar with no events, which the sync takes as "delete all of ours".
std::string Events(const std::vector<std::string>& uids, const std::string& summary = "On duty") {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//Varnok for Tolmere//EN\r\n";
    for (const std::string& uid : uids)
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:" + summary +
                "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

class CalendarSyncTest : public testing::Test {
protected:
    // Runs one sync with the fixture's connection. SyncCalendar changes `state` in place and hands
    // each state to be saved to the callback, which `saved` records for the tests to check.
    SyncReport Sync(const std::string& calendar, const QUrl& url) {
        SyncRequest request;
        request.Calendar = url;
        request.Connection = connection;
        request.Resources = SplitCalendar(calendar);
        return SyncCalendar(request, state, [this](const SyncState& now) { saved.push_back(now); });
    }
    // The fake server's own calendar URL, whose path the tests expect to be /cal/.
    SyncReport Sync(const std::string& calendar) { return Sync(calendar, server.Url()); }

    // The message of the SyncError the sync ends with.
    std::string Failure(const std::string& calendar, const QUrl& url) {
        // Catches only SyncError; any other exception still fails the test.
        try {
            Sync(calendar, url);
        } catch (const SyncError& error) {
            return error.what();
        }
        return "no failure";
    }
    std::string Failure(const std::string& calendar) { return Failure(calendar, server.Url()); }

    // The events the state holds for the fake's calendar, keyed by UID. operator[] makes an empty
    // entry when the calendar is not yet known.
    const std::map<QString, SyncedEvent>& Known() {
        return state.Calendars[CalendarKey(server.Url())].Events;
    }

    // "METHOD path" for each request in the order the fake took them, with the path as it was
    // sent, percent-encoded.
    std::vector<QByteArray> Methods() const {
        std::vector<QByteArray> methods;
        for (const FakeRequest& request : server.Requests)
            methods.push_back(request.Method + ' ' + request.Path);
        return methods;
    }

    FakeDavServer server;
    // No user and no password, so no Authorization header goes out; 2000 is the timeout in
    // milliseconds.
    DavClientOptions connection{QString(), QString(), 2000};
    // Kept from one Sync to the next within a test; tests set it to {} to act as a lost or unsaved
    // state.
    SyncState state;
    std::vector<SyncState> saved;
};

TEST_F(CalendarSyncTest, FirstSyncUnchangedSyncAndAChange) {
    const SyncReport first = Sync(Events({"a@v", "b@v"}));
    // A first sync is a PROPFIND of depth 0, then one of depth 1, then one PUT per event.
    // If-None-Match "*" lets a PUT only create a resource.
    EXPECT_EQ(ReportText(first), QStringLiteral("2 added, 0 replaced, 0 deleted, 0 unchanged"));
    ASSERT_EQ(server.Requests.size(), 4u);
    for (const std::size_t propfind : {0u, 1u}) {
        EXPECT_EQ(server.Requests[propfind].Method, "PROPFIND");
        EXPECT_EQ(server.Requests[propfind].Headers.value("depth"), QByteArray::number(propfind));
    }
    for (const std::size_t put : {2u, 3u}) {
        EXPECT_EQ(server.Requests[put].Method, "PUT");
        EXPECT_EQ(server.Requests[put].Headers.value("if-none-match"), "*");
        EXPECT_EQ(server.Requests[put].Headers.value("content-type"), "text/calendar; charset=utf-8");
        EXPECT_FALSE(server.Requests[put].Headers.contains("authorization"));
    }
    EXPECT_EQ(server.Resources.at("/cal/a@v.ics").Body.toStdString(),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//Varnok for Tolmere//EN\r\nBEGIN:VEVENT\r\n"
              "UID:a@v\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:On duty\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The hrefs were on disk before the first PUT went out.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Calendars.at(CalendarKey(server.Url())).Events.at(QStringLiteral("a@v")),
              (SyncedEvent{QStringLiteral("/cal/a%40v.ics"), {}, {}}));
    // After the PUT, the state holds the ETag the fake gave back.
    EXPECT_EQ(Known().at(QStringLiteral("a@v")).ETag,
              QString::fromLatin1(server.Resources.at("/cal/a@v.ics").ETag));

    // Restamped, the same events: a listing finds nothing to do and notes the collection's tag; from
    // then on one PROPFIND of depth 0 is the whole sync, until the tag or an event changes.
    std::string restamped = Events({"a@v", "b@v"});
    // Only the first event's stamp changes; since the hash leaves the stamp out, nothing is sent.
    restamped.replace(restamped.find("20270101"), 8, "20300101");
    // The first pass still lists (two PROPFINDs); the second, with the collection's tag noted,
    // needs only the depth-0 one.
    for (const auto& expected : {std::vector<QByteArray>{"PROPFIND /cal/", "PROPFIND /cal/"},
                                 std::vector<QByteArray>{"PROPFIND /cal/"}}) {
        server.Requests.clear();
        EXPECT_EQ(ReportText(Sync(restamped)), QStringLiteral("0 added, 0 replaced, 0 deleted, 2 unchanged"));
        EXPECT_EQ(Methods(), expected);
    }
    // A new ETag and body on the server: the listing sees an ETag it does not know, and the PUT
    // that restores ours is made conditional on "theirs".
    server.Resources["/cal/a@v.ics"] = {"\"theirs\"", "changed by a phone"};
    server.Requests.clear();
    EXPECT_EQ(ReportText(Sync(restamped)), QStringLiteral("0 added, 1 replaced, 0 deleted, 1 unchanged"));
    EXPECT_EQ(Methods(), (std::vector<QByteArray>{"PROPFIND /cal/", "PROPFIND /cal/", "PUT /cal/a%40v.ics"}));
    EXPECT_EQ(server.Requests[2].Headers.value("if-match"), "\"theirs\"");

    server.Requests.clear();
    // Taken before the sync, to check that the DELETE and the PUT each name the ETag last known
    // for their resource.
    const QByteArray etagA = server.Resources.at("/cal/a@v.ics").ETag;
    const QByteArray etagB = server.Resources.at("/cal/b@v.ics").ETag;
    // a@v leaves, b@v gets a new summary and c@v is new: one of each.
    std::string changed = Events({"b@v", "c@v"}, "Leave");
    EXPECT_EQ(ReportText(Sync(changed)), QStringLiteral("1 added, 1 replaced, 1 deleted, 0 unchanged"));
    // Several requests are under way at once, so their order is the server's.
    std::vector<QByteArray> methods = Methods();
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<QByteArray>{"DELETE /cal/a%40v.ics", "PROPFIND /cal/", "PROPFIND /cal/",
                                                "PUT /cal/b%40v.ics", "PUT /cal/c%40v.ics"}));
    for (const FakeRequest& request : server.Requests) {
        if (request.Method == "DELETE") {
            EXPECT_EQ(request.Headers.value("if-match"), etagA);
        }
        if (request.Path == "/cal/b%40v.ics") {
            EXPECT_EQ(request.Headers.value("if-match"), etagB);
        }
    }
    // Only b@v and c@v remain, both on the server and in the state.
    EXPECT_EQ(server.Resources.size(), 2u);
    EXPECT_EQ(Known().size(), 2u);
}

// Foreign resources are never touched; one of ours changed or deleted on the server is put back.
TEST_F(CalendarSyncTest, OnlyOurOwnResourcesAreTouchedAndOursWins) {
    // Its path is no href of ours, so the sync must never send a request to it.
    server.Resources["/cal/foreign.ics"] = {"\"f\"", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"};
    Sync(Events({"a@v", "b@v"}));
    server.Resources["/cal/a@v.ics"] = {"\"theirs\"", "changed by a phone"};
    // b@v, deleted on the server, is counted as added when it is put back; a@v, changed there, is
    // counted as replaced.
    server.Resources.erase("/cal/b@v.ics");
    server.Requests.clear();
    EXPECT_EQ(ReportText(Sync(Events({"a@v", "b@v"}))),
              QStringLiteral("1 added, 1 replaced, 0 deleted, 0 unchanged"));
    for (const FakeRequest& request : server.Requests) {
        if (request.Method == "PUT" && request.Path == "/cal/a%40v.ics") {
            EXPECT_EQ(request.Headers.value("if-match"), "\"theirs\"");
        }
    }
    EXPECT_TRUE(server.Resources.at("/cal/a@v.ics").Body.contains("UID:a@v"));
    EXPECT_TRUE(server.Resources.contains("/cal/b@v.ics"));
    // An empty calendar deletes both of ours and leaves the foreign one with its ETag unchanged.
    Sync(Events({}));
    ASSERT_EQ(server.Resources.size(), 1u);
    EXPECT_EQ(server.Resources.at("/cal/foreign.ics").ETag, "\"f\"");
    for (const FakeRequest& request : server.Requests)
        EXPECT_NE(request.Path, "/cal/foreign.ics") << request.Method.toStdString();
}

TEST_F(CalendarSyncTest, A412ReadsTheResourceAgainAndRetriesOnce) {
    Sync(Events({"a@v"}));
    int refusals = 1;
    // A nullopt lets the fake answer on its own. Here the first PUT is refused with 412 after the
    // ETag is moved, as if another client had written in between.
    server.Intercept = [&](const FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.Method == "PUT" && refusals-- > 0) {
            server.Resources["/cal/a@v.ics"].ETag = "\"moved\"";
            return FakeAnswer{412, {}, {}};
        }
        return std::nullopt;
    };
    server.Requests.clear();
    EXPECT_EQ(ReportText(Sync(Events({"a@v"}, "Leave"))),
              QStringLiteral("0 added, 1 replaced, 0 deleted, 0 unchanged"));
    // After the 412 the resource is read again, and the one retry names the new ETag.
    EXPECT_EQ(Methods(), (std::vector<QByteArray>{"PROPFIND /cal/", "PROPFIND /cal/", "PUT /cal/a%40v.ics",
                                                  "GET /cal/a%40v.ics", "PUT /cal/a%40v.ics"}));
    EXPECT_EQ(server.Requests[4].Headers.value("if-match"), "\"moved\"");
    EXPECT_TRUE(server.Resources.at("/cal/a@v.ics").Body.contains("SUMMARY:Leave"));

    // With two refusals the retry is refused too: there is only one retry, and the sync ends with
    // an error.
    refusals = 2;
    EXPECT_EQ(Failure(Events({"a@v"}, "Sick")),
              "http://127.0.0.1:" + std::to_string(server.Url().port()) +
                  "/cal/a%40v.ics changed on the server again while this sync wrote it: sync once more");
}

// After a sync stopped before it could save (or a lost state), a resource at our own href is taken
// over when it holds our UID, and left alone when it does not.
TEST_F(CalendarSyncTest, AResourceAtOurHrefIsTakenOverOnlyWithOurUid) {
    Sync(Events({"a@v"}));
    // Without state, the event's href already holds a@v: it is overwritten and counted as
    // replaced, not doubled.
    state = {};
    server.Requests.clear();
    EXPECT_EQ(ReportText(Sync(Events({"a@v"}))),
              QStringLiteral("0 added, 1 replaced, 0 deleted, 0 unchanged"));
    EXPECT_EQ(server.Resources.size(), 1u);
    state = {};
    // Now the resource at that href holds another UID, so the sync refuses it and leaves the body
    // as it was.
    server.Resources["/cal/a@v.ics"].Body = QByteArray::fromStdString(Events({"someone-else"}));
    EXPECT_EQ(Failure(Events({"a@v"})),
              "http://127.0.0.1:" + std::to_string(server.Url().port()) +
                  "/cal/a%40v.ics holds an event that this program did not put there; "
                  "it is left as it is");
    EXPECT_TRUE(server.Resources.at("/cal/a@v.ics").Body.contains("someone-else"));
}

TEST_F(CalendarSyncTest, RefusedPutsEndTheSyncAndKeepWhatWasDone) {
    const std::string port = std::to_string(server.Url().port());
    const struct {
        int Status;
        QByteArray Body;
        std::string Message;
    } cases[] = {
        {507, {}, "the server has no room left for http://127.0.0.1:" + port + "/cal/c%40v.ics (507 Status)"},
        {413, {}, "the server refuses http://127.0.0.1:" + port + "/cal/c%40v.ics as too large (413 Status)"},
        {409, "<error xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><C:no-uid-conflict/></error>",
         "http://127.0.0.1:" + port +
             "/cal/ already holds the event c@v under another name, perhaps from an "
             "imported file: delete that event there, or sync into another calendar"},
    };
    for (const auto& entry : cases) {
        // Each case starts from an empty server and an empty state.
        state = {};
        server.Resources.clear();
        server.Intercept = [&](const FakeRequest& request) -> std::optional<FakeAnswer> {
            if (request.Method == "PUT" && request.Path.contains("c%40v"))
                return FakeAnswer{entry.Status, {}, entry.Body};
            return std::nullopt;
        };
        connection.TimeoutMs = 2000;
        SyncRequest request;
        request.Calendar = server.Url();
        request.Resources = SplitCalendar(Events({"a@v", "b@v", "c@v"}));
        // One request at a time, so a@v is written before the PUT of c@v is refused.
        request.MaxInFlight = 1;
        try {
            SyncCalendar(request, state, [](const SyncState&) {});
            ADD_FAILURE() << entry.Status << " went through";
        } catch (const SyncError& error) {
            EXPECT_EQ(error.what(), entry.Message);
        }
        // What was written before stays known; the refused one is known by its href only.
        EXPECT_EQ(Known().at(QStringLiteral("a@v")).ETag,
                  QString::fromLatin1(server.Resources.at("/cal/a@v.ics").ETag));
        // c@v's href was saved before its PUT, so the next sync knows where it may land; the empty
        // ETag marks it as not written.
        EXPECT_EQ(Known().at(QStringLiteral("c@v")).ETag, QString());
        EXPECT_FALSE(server.Resources.contains("/cal/c@v.ics"));
    }
}

TEST_F(CalendarSyncTest, AnswersThatAreNotReadEndTheSyncBeforeAnyChange) {
    // Forty nested elements go past the 32 the reader takes. The entity case has a DOCTYPE, which
    // is refused before any expansion. The large case is 4096 spaces, over MaxAnswerBytes.
    const QByteArray deep =
        "<d:multistatus xmlns:d=\"DAV:\">" + QByteArray("<d:x>").repeated(40) + "</d:multistatus>";
    const QByteArray entities =
        "<!DOCTYPE m [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&b;</d:href></d:response>"
        "</d:multistatus>";
    const QByteArray large = "<d:multistatus xmlns:d=\"DAV:\">" + QByteArray(4096, ' ') + "</d:multistatus>";
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Url().port()) + "/cal/";
    const struct {
        int Status;
        QByteArray Body;
        std::string Message;
    } cases[] = {
        {207, deep, url + ": the answer nests deeper than 32 elements"},
        {207, entities, url + ": the answer declares a document type, which is not read"},
        {207, large, "the answer of 127.0.0.1 to PROPFIND /cal/ is larger than 2 KiB"},
        {200, "<html><body>It works!</body></html>", url + " is a web page, not a CalDAV calendar"},
        {404, {}, url + " does not exist (404 Not Found)"},
        {405, {}, url + " is not a CalDAV calendar: the server does not take PROPFIND there (405)"},
        {401, {}, url + " asks for a user and a password (401 Status)"},
    };
    // 2048 bytes, shown in the message as 2 KiB; it applies to every case.
    connection.MaxAnswerBytes = 2048;
    for (const auto& entry : cases) {
        // Every request gets the same answer, so the first PROPFIND already fails.
        server.Intercept = [&](const FakeRequest&) {
            return std::optional(FakeAnswer{entry.Status, {}, entry.Body});
        };
        std::string message = Failure(Events({"a@v"}));
        // Qt gives "Not Found" only where the server's own phrase is the standard one.
        if (const std::size_t at = message.find("(404 Status)"); at != std::string::npos)
            message.replace(at, 12, "(404 Not Found)");
        EXPECT_EQ(message, entry.Message) << entry.Status;
    }
    // No case got as far as writing.
    EXPECT_EQ(server.Count("PUT"), 0);
}

TEST_F(CalendarSyncTest, ARefusedPasswordNamesTheUserAndTheUrl) {
    connection.User = QStringLiteral("alice");
    connection.Password = QStringLiteral("wrong");
    // Accepts only Basic alice:right, so the wrong password gets a 401 with a challenge, and no
    // PUT follows.
    server.Intercept = [](const FakeRequest& request) -> std::optional<FakeAnswer> {
        if (request.Headers.value("authorization") != "Basic " + QByteArray("alice:right").toBase64())
            return FakeAnswer{401, {{"WWW-Authenticate", "Basic realm=\"cal\""}}, {}};
        return std::nullopt;
    };
    EXPECT_EQ(Failure(Events({"a@v"})),
              "the server refused the user alice at http://127.0.0.1:" + std::to_string(server.Url().port()) +
                  "/cal/: check the user and the password (401 Status)");
    EXPECT_EQ(server.Count("PUT"), 0);
    connection.Password = QStringLiteral("right");
    // The same fixture with the right password syncs.
    EXPECT_EQ(Sync(Events({"a@v"})).Added, 1);
}

TEST_F(CalendarSyncTest, NotACalendarThatTakesEvents) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Url().port()) + "/cal/";
    const struct {
        QByteArray Type;
        std::string Message;
    } cases[] = {
        {"<d:collection/><card:addressbook xmlns:card=\"urn:ietf:params:xml:ns:carddav\"/>",
         url + " is an address book, not a calendar"},
        {"<d:collection/>", url +
                                " is not a calendar collection: give the URL of the calendar itself, as your "
                                "calendar server shows it for other programs"},
        {"<d:collection/><c:calendar/></d:resourcetype><c:supported-calendar-component-set><c:comp "
         "name=\"VTODO\"/></c:supported-calendar-component-set><d:resourcetype>",
         url + " takes no events, only VTODO"},
    };
    for (const auto& entry : cases) {
        server.CollectionType = entry.Type;
        EXPECT_EQ(Failure(Events({"a@v"})), entry.Message);
    }
    EXPECT_EQ(server.Count("PUT"), 0);
}

TEST_F(CalendarSyncTest, RedirectsAreFollowedWithinTheServerOnly) {
    server.Intercept = [&](const FakeRequest& request) -> std::optional<FakeAnswer> {
        // A permanent redirect to /cal/ on the same server is followed, and the event lands there.
        if (request.Path == "/old/")
            return FakeAnswer{301, {{"Location", "/cal/"}}, {}};
        return std::nullopt;
    };
    EXPECT_EQ(Sync(Events({"a@v"}), server.Url(QStringLiteral("/old"))).Added, 1);
    EXPECT_TRUE(server.Resources.contains("/cal/a@v.ics"));

    FakeDavServer other;
    // Every request is sent to a second fake server. The sync refuses to follow, and that server
    // sees no request.
    server.Intercept = [&](const FakeRequest&) {
        return std::optional(FakeAnswer{307, {{"Location", other.Url().toEncoded()}}, {}});
    };
    EXPECT_EQ(Failure(Events({"a@v"}), server.Url(QStringLiteral("/old/"))),
              server.Url(QStringLiteral("/old/")).toString().toStdString() +
                  " sends the request on to another server, " + other.Url().toString().toStdString() +
                  "; use that URL if it is the calendar you mean");
    EXPECT_TRUE(other.Requests.empty());
}

// A server that stops answering halfway: the sync gives up after the timeout, and the next one
// completes the work with nothing doubled and nothing left behind.
TEST_F(CalendarSyncTest, AServerThatStopsAnsweringHalfway) {
    Sync(Events({"old@v"}));
    // After three answered requests, the fake leaves every later one unanswered, so the sync stops
    // at the timeout partway through the six new events.
    connection.TimeoutMs = 500;
    int answered = 0;
    server.Intercept = [&](const FakeRequest&) -> std::optional<FakeAnswer> {
        if (++answered > 3)
            return FakeAnswer{0, {}, {}, true};
        return std::nullopt;
    };
    const std::vector<std::string> uids{"a@v", "b@v", "c@v", "d@v", "e@v", "f@v"};
    EXPECT_EQ(Failure(Events(uids)), "127.0.0.1 did not answer within 1 s");
    EXPECT_LT(server.Resources.size(), 7u);
    server.Intercept = nullptr;
    const SyncReport report = Sync(Events(uids));
    // With six resources left, this holds only if the second sync reports one deletion, that of
    // old@v.
    EXPECT_EQ(report.Deleted + static_cast<int>(server.Resources.size()), 7);
    EXPECT_EQ(server.Resources.size(), 6u);
    // The fake keys resources by the decoded path, hence "@" here.
    for (const std::string& uid : uids)
        EXPECT_TRUE(server.Resources.contains(QByteArray::fromStdString("/cal/" + uid + ".ics"))) << uid;
    EXPECT_EQ(Known().size(), 6u);
}

// A self-signed certificate for 127.0.0.1 (valid until 2126), made once with
// openssl req -x509 -newkey rsa:2048 -nodes -days 36500 -subj /CN=127.0.0.1.
TEST_F(CalendarSyncTest, ACertificateThatDoesNotVerifyNamesTheHostAndWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "the test's own TLS server needs the server side of Schannel, which Wine's lacks; "
                    "scripts/check-windows-install syncs with a Radicale whose certificate does not verify";
#endif
    // The folder holding the test's PEM files, given at build time.
    const QString data = QStringLiteral(SYNC_TEST_DATA_DIR);
    QSslConfiguration tls;
    tls.setLocalCertificateChain(QSslCertificate::fromPath(data + QStringLiteral("/self-signed-cert.pem")));
    QFile key(data + QStringLiteral("/self-signed-key.pem"));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    ASSERT_FALSE(tls.localCertificateChain().isEmpty());
    ASSERT_FALSE(tls.privateKey().isNull());
    // The fake serves TLS with that self-signed chain. The client refuses it during the handshake,
    // so no request arrives.
    FakeDavServer secure(tls);
    EXPECT_EQ(
        Failure(Events({"a@v"}), secure.Url()),
        "the TLS certificate of 127.0.0.1 does not verify: The certificate is self-signed, and untrusted");
    EXPECT_TRUE(secure.Requests.empty());
}

TEST(PasswordMayGoTo, HttpsTheLoopbackOrWhenAllowed) {
    // Plain http is allowed only to loopback addresses, localhost and names under .localhost.
    // https goes anywhere, and the second argument true allows plain http too.
    for (const char* url : {"https://dav.example.org/", "http://127.0.0.1:5232/", "http://127.8.9.1/",
                            "http://localhost/", "http://[::1]:8080/", "http://cal.localhost/"})
        EXPECT_TRUE(PasswordMayGoTo(QUrl(QString::fromLatin1(url)), false)) << url;
    for (const char* url :
         {"http://dav.example.org/", "http://192.168.1.2/", "http://localhost.example.org/", "http://[::2]/"})
        EXPECT_FALSE(PasswordMayGoTo(QUrl(QString::fromLatin1(url)), false)) << url;
    EXPECT_TRUE(PasswordMayGoTo(QUrl(QStringLiteral("http://dav.example.org/")), true));
}

} // namespace
