// varnok-duty sync as a child process against real CalDAV servers started on the loopback by the
// tests (Radicale with htpasswd authentication, Xandikos), read back by a real client: vdirsyncer
// copies the calendar into a folder that khal lists. A first sync, an unchanged one, leave then
// clear, a foreign event, a resource changed behind our back, a wrong password, a dead server, a
// server and a sync killed halfway, and the password in a real keyring.

#include "caldav_server.h"
#include "schedule/date_serial.h"
#include "schedule/duty_rotation.h"
#include "schedule/payday.h"
#include "sync/dav_client.h"
#include "sync/dav_xml.h"
#include "tool_process.h"

#include <QDate>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Readable failure messages for QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Kind = CalDavServer::Kind;

// Used both as the argument of mark and as the day that Expected labels as leave.
const QString LeaveDay = QStringLiteral("2027-08-04"); // a duty day of Group 3

// Parameterized by server kind, so each TEST_P runs once against each server, each time with a
// freshly started server and a home whose settings select Group 3.
class SyncServerTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override { Open(GetParam()); }

    // Open is kept apart from SetUp so that RadicaleSyncTest can fix the kind instead of taking
    // the parameter.
    void Open(Kind kind) {
        server = std::make_unique<CalDavServer>(kind);
        home.WriteSettings("[Config]\nWorkAssign=Group 3\n");
    }

    // The tool sees no keyring here: the password comes from a command.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = home.Environment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    QStringList Credentials(const QString& password) const {
        // A server without authentication has an empty user, and then no credential options are
        // passed at all.
        if (server->User().isEmpty())
            return {};
        // printf with '%s' prints the password without a trailing newline, so the tool gets the
        // password as it is.
        return {QStringLiteral("--user"), server->User(), QStringLiteral("--password-command"),
                QStringLiteral("printf '%s' '%1'").arg(password)};
    }

    QStringList SyncArguments(const QStringList& options = {}) const {
        // Every sync carries --rdo and --paydays, the same options that EventCount passes to ics,
        // so its counts can be compared one to one.
        return QStringList{QStringLiteral("sync"), server->Calendar().toString(), QStringLiteral("--rdo"),
                           QStringLiteral("--paydays")} +
               options + Credentials(server->Password());
    }

    ToolRun Sync(const QStringList& options = {}) const {
        return home.Run(SyncArguments(options), Environment());
    }
    ToolRun Tool(const QStringList& arguments) const { return home.Run(arguments, Environment()); }

    // What the server holds now: ETags by decoded path, the collection itself left out.
    std::map<QString, QString> Listing() const {
        // The server is read with the library's own client rather than through the tool, so the
        // listing does not depend on the sync under test.
        DavClient client({server->User(), server->Password(), 10000});
        const DavAnswer answer = client.Send({"PROPFIND",
                                              server->Calendar(),
                                              {{"Depth", "1"}, {"Content-Type", "application/xml"}},
                                              "<propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>"});
        // EXPECT, not ASSERT, because gtest allows ASSERT only in functions returning void; on
        // failure the listing simply comes back empty or partial.
        EXPECT_EQ(answer.Status, 207) << answer.Failure.toStdString();
        std::map<QString, QString> listing;
        for (const DavResource& resource : ReadMultistatus(answer.Body)) {
            const QString path = QUrl(resource.Href).path(QUrl::FullyDecoded);
            if (path != server->Calendar().path())
                listing[path] = resource.ETag;
        }
        return listing;
    }

    DavAnswer Request(const QByteArray& method, const QString& name, const QByteArray& body = {},
                      QList<std::pair<QByteArray, QByteArray>> headers = {}) const {
        DavClient client({server->User(), server->Password(), 10000});
        // Only PUT gets a calendar content type; GET and the other methods go without one.
        if (method == "PUT")
            headers.emplace_back("Content-Type", "text/calendar; charset=utf-8");
        // The name resolves against the collection URL, so "dentist.ics" becomes a member of the
        // test calendar.
        return client.Send({method, server->Calendar().resolved(QUrl(name)), headers, body});
    }

    // The events of the year as a real client sees them: vdirsyncer copies the calendar into a folder
    // that khal lists; one line "YYYY-MM-DD Title" per event and day, sorted.
    QStringList ReadBack(int year) const {
        // Everything is written into a temporary folder that is removed on return, and HOME points
        // there below, so neither tool reads a configuration of the machine's user.
        const QTemporaryDir folder;
        const auto path = [&](const char* name) { return folder.filePath(QLatin1String(name)); };
        QDir().mkpath(path("events"));
        QFile vdirsyncer(path("vdirsyncer.conf"));
        EXPECT_TRUE(vdirsyncer.open(QIODevice::WriteOnly));
        // read_only keeps the client from writing anything back to the server it checks.
        QString remote = QStringLiteral("type = \"caldav\"\nurl = \"%1\"\nread_only = true\n")
                             .arg(server->Calendar().toString());
        if (!server->User().isEmpty())
            remote += QStringLiteral("username = \"%1\"\npassword = \"%2\"\n")
                          .arg(server->User(), server->Password());
        // collections = null makes the pair the single calendar at that URL, with the local side a
        // folder of .ics files.
        vdirsyncer.write(
            QStringLiteral("[general]\nstatus_path = \"%1\"\n\n[pair duty]\na = \"remote\"\nb = \"local\"\n"
                           "collections = null\n\n[storage remote]\n%2\n[storage local]\n"
                           "type = \"filesystem\"\npath = \"%3\"\nfileext = \".ics\"\n")
                .arg(path("status"), remote, path("events"))
                .toUtf8());
        vdirsyncer.close();
        QFile khal(path("khal.conf"));
        EXPECT_TRUE(khal.open(QIODevice::WriteOnly));
        // Every date format is ISO, so each listed line begins "YYYY-MM-DD" as Expected writes it
        // and the year filter below can match it.
        khal.write(QStringLiteral("[calendars]\n[[duty]]\npath = %1\ntype = calendar\n[locale]\n"
                                  "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                                  "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                                  "[sqlite]\npath = %2\n")
                       .arg(path("events"), path("khal.db"))
                       .toUtf8());
        khal.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder.path());
        // A fixed UTF-8 locale keeps the output stable and the en dash in the titles intact.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // Standard input is closed at once so a program that prompts ends instead of waiting; each
        // run may take up to two minutes and must exit with 0, and its standard output is
        // returned.
        const auto run = [&](const QString& program, const QStringList& arguments) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            process.closeWriteChannel();
            EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
            EXPECT_EQ(process.exitCode(), 0)
                << program.toStdString() << ": " << process.readAllStandardError().toStdString();
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        // discover has to run before the first sync of the pair.
        run(QStringLiteral("vdirsyncer"), {QStringLiteral("-c"), path("vdirsyncer.conf"),
                                           QStringLiteral("discover"), QStringLiteral("duty")});
        run(QStringLiteral("vdirsyncer"),
            {QStringLiteral("-c"), path("vdirsyncer.conf"), QStringLiteral("sync"), QStringLiteral("duty")});
        // The range runs from 1 January of the year to 1 January of the next, and the empty day
        // format drops the day headings, so each event is one line "{start-date} {title}".
        const QString listed =
            run(QStringLiteral("khal"),
                {QStringLiteral("-c"), path("khal.conf"), QStringLiteral("list"), QStringLiteral("--format"),
                 QStringLiteral("{start-date} {title}"), QStringLiteral("--day-format"), QString(),
                 QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-01-01").arg(year + 1)});
        QStringList lines;
        // Only lines starting with the year and a dash are kept, which drops any other line the
        // listing prints.
        for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QString::number(year) + QLatin1Char('-')))
                lines << line;
        }
        // Sorted so that the order in which events of one day are listed does not matter.
        lines.sort();
        return lines;
    }

    // Every duty day, regular day off and payday of Group 3 in the year, the leave day as leave.
    static QStringList Expected(int year, bool withLeave) {
        ScheduleState schedule;
        // Group 3, as in the settings that Open writes.
        SelectAssignment(schedule, 3);
        QStringList lines;
        // Walks every date of the year, 365 of them in 2027.
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const TDateTime date = DateSerial(day.year(), day.month(), day.day());
            const QString iso = day.toString(Qt::ISODate) + QLatin1Char(' ');
            const char code = DutyCodeOf(schedule, date);
            // The leave day replaces its duty or day-off line, but a payday falling on it still
            // gets its own line.
            if (withLeave && day.toString(Qt::ISODate) == LeaveDay)
                lines << iso + QStringLiteral("Leave \u2013 Group 3");
            else if (code == DutyOn)
                lines << iso + QStringLiteral("On duty \u2013 Group 3");
            else if (code == DutyRdo)
                lines << iso + QStringLiteral("Regular day off \u2013 Group 3");
            if (IsPayday(date))
                lines << iso + QStringLiteral("Payday");
        }
        lines.sort();
        return lines;
    }

    // The tool's one-line report, e.g. Summary(5, 0, 0, 0) for a first sync that adds five events
    // to an empty calendar.
    QString Summary(int added, int replaced, int deleted, int unchanged) const {
        return QStringLiteral("%1: %2 added, %3 replaced, %4 deleted, %5 unchanged\n")
            .arg(server->Calendar().toString())
            .arg(added)
            .arg(replaced)
            .arg(deleted)
            .arg(unchanged);
    }

    // The number of events `varnok-duty ics` writes with the same options: one resource each.
    int EventCount(const QStringList& options = {}) const {
        // The options must match those of the sync being compared, e.g. --runs in
        // KilledHalfwayThenACompleteSync.
        const ToolRun ics =
            Tool(QStringList{QStringLiteral("ics"), QStringLiteral("--rdo"), QStringLiteral("--paydays")} +
                 options);
        return static_cast<int>(ics.Out.count("BEGIN:VEVENT"));
    }

    ToolHome home;
    std::unique_ptr<CalDavServer> server;
};

TEST_P(SyncServerTest, FirstSyncThenNothingChanged) {
    ASSERT_EQ(Tool({QStringLiteral("mark"), LeaveDay, QStringLiteral("leave")}).ExitCode, 0);
    // Counted after the mark, so the leave event is included.
    const int events = EventCount();
    ToolRun run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // On an empty calendar the first sync adds every event.
    EXPECT_EQ(QString::fromUtf8(run.Out), Summary(events, 0, 0, 0));
    const std::map<QString, QString> listing = Listing();
    EXPECT_EQ(static_cast<int>(listing.size()), events);
    // Every duty day, day off, payday and the mark of a sample year, each exactly once.
    EXPECT_EQ(ReadBack(2027), Expected(2027, true));

    // A second sync with nothing changed reports every event unchanged and leaves every ETag as it
    // was, so no resource was rewritten.
    run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.Out), Summary(0, 0, 0, events));
    EXPECT_EQ(Listing(), listing);
}

// Leave takes the day out of the duty series and adds its own event; clearing it deletes that event
// and the duty day comes back.
TEST_P(SyncServerTest, LeaveThenClear) {
    // The first sync runs before any mark, and the events counted then have no leave.
    ASSERT_EQ(Sync().ExitCode, 0);
    const int events = EventCount();
    ASSERT_EQ(Tool({QStringLiteral("mark"), LeaveDay, QStringLiteral("leave"), QStringLiteral("--note"),
                    QStringLiteral("summer")})
                  .ExitCode,
              0);
    ToolRun run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The leave adds one event and replaces one resource, the duty series the day is taken out of,
    // leaving the other events - 1 unchanged.
    EXPECT_EQ(QString::fromUtf8(run.Out), Summary(1, 1, 0, events - 1));
    // The leave event has a resource of its own, named after its date.
    const DavAnswer leave = Request("GET", QStringLiteral("myday-20270804%40varnok.orvane.example.ics"));
    EXPECT_EQ(leave.Status, 200);
    EXPECT_TRUE(leave.Body.contains("DESCRIPTION:summer")) << leave.Body.toStdString();

    ASSERT_EQ(Tool({QStringLiteral("mark"), LeaveDay, QStringLiteral("--clear")}).ExitCode, 0);
    run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Clearing replaces the series again and deletes the leave resource, so the count goes back to
    // events.
    EXPECT_EQ(QString::fromUtf8(run.Out), Summary(0, 1, 1, events - 1));
    EXPECT_EQ(Request("GET", QStringLiteral("myday-20270804%40varnok.orvane.example.ics")).Status, 404);
    EXPECT_EQ(static_cast<int>(Listing().size()), events);
    EXPECT_EQ(ReadBack(2027), Expected(2027, false));
}

// The member's other events in the same calendar stay exactly as they are, whatever the syncs do.
TEST_P(SyncServerTest, AForeignEventSurvivesByteForByte) {
    // An event with a UID of the test's own, as another client would store it.
    const QByteArray foreign =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
        "UID:dentist-1@phone.example\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20270804\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // If-None-Match: * lets the PUT only create; /100 == 2 accepts any 2xx, since servers answer
    // 201 or 204.
    ASSERT_EQ(Request("PUT", QStringLiteral("dentist.ics"), foreign, {{"If-None-Match", "*"}}).Status / 100,
              2);
    const DavAnswer before = Request("GET", QStringLiteral("dentist.ics"));
    ASSERT_EQ(before.Status, 200);
    ASSERT_EQ(Sync().ExitCode, 0);
    ASSERT_EQ(Tool({QStringLiteral("mark"), LeaveDay, QStringLiteral("leave")}).ExitCode, 0);
    ASSERT_EQ(Sync().ExitCode, 0);
    ASSERT_EQ(Tool({QStringLiteral("mark"), LeaveDay, QStringLiteral("--clear")}).ExitCode, 0);
    ASSERT_EQ(Sync().ExitCode, 0);
    const DavAnswer after = Request("GET", QStringLiteral("dentist.ics"));
    EXPECT_EQ(after.Body, before.Body);
    // An equal ETag shows the resource was never rewritten, not merely rewritten with the same
    // bytes.
    EXPECT_EQ(after.ETag, before.ETag);
    // The foreign event is the one resource more than the tool's own.
    EXPECT_EQ(static_cast<int>(Listing().size()), EventCount() + 1);
}

// A resource of ours changed on the server since our last write is replaced by ours.
TEST_P(SyncServerTest, AResourceChangedBehindOurBackIsReplaced) {
    ASSERT_EQ(Sync().ExitCode, 0);
    const QString payday = QStringLiteral("payday%40varnok.orvane.example.ics");
    const DavAnswer ours = Request("GET", payday);
    ASSERT_EQ(ours.Status, 200);
    QByteArray theirs = ours.Body;
    theirs.replace("SUMMARY:Payday", "SUMMARY:Payday (moved by a phone)");
    // If-Match with the ETag just read replaces exactly that version, and the server then holds a
    // body and an ETag the tool did not write.
    ASSERT_EQ(Request("PUT", payday, theirs, {{"If-Match", ours.ETag}}).Status / 100, 2);
    const ToolRun run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Only the changed resource is replaced; every other event stays unchanged.
    EXPECT_EQ(QString::fromUtf8(run.Out), Summary(0, 1, 0, EventCount() - 1));
    const DavAnswer now = Request("GET", payday);
    // Either line ending is accepted, as the server may store the body with its own line endings.
    EXPECT_TRUE(now.Body.contains("SUMMARY:Payday\r\n") || now.Body.contains("SUMMARY:Payday\n"))
        << now.Body.toStdString();
}

TEST_P(SyncServerTest, ADeadServerIsNamed) {
    // With the server killed its port refuses connections: the sync must fail with exit code 1 and
    // one line naming the host and the system's error.
    server->Kill();
    const ToolRun run = Sync();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(), "varnok-duty: cannot reach 127.0.0.1: Connection refused\n");
}

// The name generator gives test names such as
// Servers/SyncServerTest.FirstSyncThenNothingChanged/Radicale.
INSTANTIATE_TEST_SUITE_P(Servers, SyncServerTest, testing::Values(Kind::Radicale, Kind::Xandikos),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Radicale ? "Radicale" : "Xandikos";
                         });

// Tests that need a user and password, or the server's storage folder, and so run against Radicale
// alone.
class RadicaleSyncTest : public SyncServerTest {
protected:
    void SetUp() override { Open(Kind::Radicale); }
};

TEST_F(RadicaleSyncTest, AWrongPasswordNamesTheUserAndTheUrlAndChangesNothing) {
    // Only the wrong password differs from a normal sync; the report options are left out because
    // the sync is not expected to get that far.
    const ToolRun run = home.Run(QStringList{QStringLiteral("sync"), server->Calendar().toString()} +
                                     Credentials(QStringLiteral("wrong")),
                                 Environment());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(), "varnok-duty: the server refused the user alice at " +
                                         server->Calendar().toString().toStdString() +
                                         ": check the user and the password (401 Unauthorized)\n");
    // The refused sync wrote nothing to the server.
    EXPECT_TRUE(Listing().empty());
    // The password given appears nowhere in the error output.
    EXPECT_FALSE(run.Err.contains("wrong"));
}

// A server killed after about half the PUTs, then a sync killed halfway through a change of form
// (every event replaced by one of another UID): each time the next sync completes the work, with
// nothing doubled and nothing left behind.
TEST_F(RadicaleSyncTest, KilledHalfwayThenACompleteSync) {
    const QStringList runs{QStringLiteral("--runs")};
    const int days = EventCount();
    const int runEvents = EventCount(runs);
    // Enough events that stopping halfway leaves some work undone in both rounds.
    ASSERT_GT(days, 40);
    ASSERT_GT(runEvents, 20);
    // Counts the .ics files in the server's folder directly, so polling sees each PUT as it lands
    // without sending a request of its own.
    const auto storedItems = [&] {
        return static_cast<int>(
            QDir(server->CalendarFolder()).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
    };
    // Runs a sync and ends the server, or the sync itself, once the server holds `items` resources.
    const auto interruptedSync = [&](const QStringList& options, int items, bool killTheSync) {
        QProcess sync;
        sync.setProcessEnvironment(Environment());
        // The sync runs as a child process so that it can be killed while under way.
        sync.start(QStringLiteral(VARNOK_DUTY_EXECUTABLE), SyncArguments(options));
        ASSERT_TRUE(sync.waitForStarted());
        // Polls every 5 ms until the server holds `items` resources or the sync ends by itself.
        while (sync.state() != QProcess::NotRunning && storedItems() < items)
            sync.waitForFinished(5);
        // A sync that finished first was never interrupted, and the round would prove nothing.
        ASSERT_NE(sync.state(), QProcess::NotRunning) << "the sync ended before it could be interrupted";
        if (killTheSync)
            sync.kill();
        else
            server->Kill();
        ASSERT_TRUE(sync.waitForFinished(60000));
        if (!killTheSync) {
            // The connection under way is cut, or the next one is refused.
            EXPECT_EQ(sync.exitCode(), 1);
            const QByteArray error = sync.readAllStandardError();
            EXPECT_TRUE(error == "varnok-duty: 127.0.0.1 closed the connection before it answered\n" ||
                        error == "varnok-duty: cannot reach 127.0.0.1: Connection refused\n")
                << error.toStdString();
            // The server is started again so that the next sync can reach it.
            server->Start();
        }
    };
    // First round: the server dies after about half of the day events.
    interruptedSync({}, days / 2, false);
    EXPECT_LT(storedItems(), days);
    ToolRun run = Sync();
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The complete sync that follows leaves exactly one resource per event, nothing doubled, and
    // the calendar reads back right.
    EXPECT_EQ(static_cast<int>(Listing().size()), days);
    EXPECT_EQ(ReadBack(2027), Expected(2027, false));

    // Second round: --runs gives every event a different UID, and the sync is killed once old and
    // new resources stand side by side.
    interruptedSync(runs, days + runEvents / 2, true);
    // More than days resources shows that both forms are stored at once.
    EXPECT_GT(storedItems(), days);
    run = Sync(runs);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const std::map<QString, QString> listing = Listing();
    // The complete sync leaves only the run events, and no href with "day-" from the day form
    // remains.
    EXPECT_EQ(static_cast<int>(listing.size()), runEvents);
    for (const auto& [href, etag] : listing)
        EXPECT_FALSE(href.contains(QStringLiteral("day-"))) << "left behind: " << href.toStdString();
}

// The password typed once goes into the keyring with --save; later syncs take it from there, and
// --forget removes it. gnome-keyring runs in a private D-Bus session, unlocked for the test.
TEST_F(RadicaleSyncTest, ThePasswordInARealKeyring) {
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"}) {
        // Without these programs the test is skipped, not failed.
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed (Debian dbus, gnome-keyring, libsecret-tools)";
    }
    const QTemporaryDir keyringHome;
    QFile script(keyringHome.filePath(QStringLiteral("keyring.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script echoes each step's exit status after it, so standard output is a transcript of
    // the whole sequence; exit 90 means the keyring could not be unlocked and is checked below.
    script.write("printf unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 90\n"
                 "printf '%s\\n' \"$PASSWORD\" | \"$TOOL\" sync \"$URL\" --user alice --password-stdin --rdo "
                 "--paydays "
                 "--save\n"
                 "echo \"save=$?\"\n"
                 "\"$TOOL\" sync\n"
                 "echo \"again=$?\"\n"
                 "secret-tool lookup server 'Varnok for Tolmere calendar sync' user \"alice@$URL\"\n"
                 "echo \" lookup=$?\"\n"
                 "\"$TOOL\" sync --forget\n"
                 "echo \"forget=$?\"\n"
                 "secret-tool lookup server 'Varnok for Tolmere calendar sync' user \"alice@$URL\"\n"
                 "echo \"gone=$?\"\n"
                 "\"$TOOL\" sync \"$URL\" --user alice </dev/null\n"
                 "echo \"none=$?\"\n");
    script.close();
    QProcessEnvironment environment = Environment();
    // With HOME in a temporary folder, the keyring's files are private to this run, and
    // dbus-run-session supplies the session bus that Environment removed.
    environment.insert(QStringLiteral("HOME"), keyringHome.path());
    environment.insert(QStringLiteral("TOOL"), QStringLiteral(VARNOK_DUTY_EXECUTABLE));
    environment.insert(QStringLiteral("URL"), server->Calendar().toString());
    // The script reads the password from this variable and feeds it to the tool's standard input.
    environment.insert(QStringLiteral("PASSWORD"), server->Password());
    QProcess session;
    session.setProcessEnvironment(environment);
    session.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("sh"), script.fileName()});
    ASSERT_TRUE(session.waitForFinished(120000));
    const QString out = QString::fromUtf8(session.readAllStandardOutput());
    const QString err = QString::fromUtf8(session.readAllStandardError());
    if (session.exitCode() == 90)
        GTEST_SKIP() << "gnome-keyring-daemon does not start here: " << err.toStdString();
    // secret-tool prints the stored password without a newline, so " lookup=0" follows it on the
    // same line; the last sync, with no password anywhere, exits with 1.
    EXPECT_EQ(out, QStringLiteral("%1: %2 added, 0 replaced, 0 deleted, 0 unchanged\nsave=0\n"
                                  "%1: 0 added, 0 replaced, 0 deleted, %2 unchanged\nagain=0\n"
                                  "%3 lookup=0\n"
                                  "Calendar sync is forgotten; its events stay in the calendar.\nforget=0\n"
                                  "gone=1\nnone=1\n")
                       .arg(server->Calendar().toString())
                       .arg(EventCount())
                       .arg(server->Password()))
        << err.toStdString();
    // The last sync names the user and the URL it had no password for.
    EXPECT_TRUE(
        err.contains(QStringLiteral("varnok-duty: no password for alice at %1: none is in the keyring")
                         .arg(server->Calendar().toString())))
        << err.toStdString();
    // --forget also removes the sync's settings file from the home.
    EXPECT_FALSE(QFile::exists(home.ConfigHome() + QStringLiteral("/Orvane/Varnok/vnTolmere-sync.json")));
}

} // namespace
