// varnok-duty sync from process start to exit against Radicale on the loopback (htpasswd
// authentication, the password from --password-command), Group 3 to 2100 with the regular days off,
// the paydays and a days file of 200 marks:
//   Sync/first      into an empty calendar (a new one each time): every event PUT
//   Sync/unchanged  nothing changed since the last sync: one PROPFIND, no PUT and no DELETE
//   Sync/one-leave  one day of leave marked since the last sync: its event and the series it takes
//                   the day from, 2 PUTs
// Each run's own summary line is checked, so a run that sends more than it should fails the
// benchmark. Radicale and the settings live in temporary folders, removed at the end.

#include "caldav_server.h"
#include "days_file_text.h"
#include "settings_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>

namespace {

const QString LeaveDay = QStringLiteral("2027-08-04"); // a duty day of Group 3 without a mark

struct Fixture {
    std::unique_ptr<CalDavServer> Server;
    std::filesystem::path ConfigHome;
    int Calendars = 0;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

struct Run {
    int ExitCode = -1;
    QString Out;
    double Seconds = 0;
};

Run Tool(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(Shared().ConfigHome.string()));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(VARNOK_DUTY_EXECUTABLE), arguments);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return run;
}

Run Sync(const QUrl& calendar) {
    const CalDavServer& server = *Shared().Server;
    return Tool({QStringLiteral("sync"), calendar.toString(), QStringLiteral("--rdo"),
                 QStringLiteral("--paydays"), QStringLiteral("--user"), server.User(),
                 QStringLiteral("--password-command"),
                 QStringLiteral("printf '%s' '%1'").arg(server.Password())});
}

bool Mark(bool leave) {
    return Tool(leave ? QStringList{QStringLiteral("mark"), LeaveDay, QStringLiteral("leave")}
                      : QStringList{QStringLiteral("mark"), LeaveDay, QStringLiteral("--clear")})
               .ExitCode == 0;
}

// Times one sync; fails the benchmark unless its summary ends with `changes`.
void TimeSync(benchmark::State& state, const QUrl& calendar, const QString& changes) {
    const Run run = Sync(calendar);
    if (run.ExitCode != 0 || !run.Out.contains(changes)) {
        state.SkipWithError(("unexpected sync: " + run.Out.toStdString()).c_str());
        return;
    }
    state.SetIterationTime(run.Seconds);
}

void FirstSync(benchmark::State& state) {
    for (auto _ : state) {
        const QUrl calendar =
            Shared().Server->NewCalendar(QStringLiteral("first-%1").arg(++Shared().Calendars));
        TimeSync(state, calendar, QStringLiteral("0 replaced, 0 deleted, 0 unchanged"));
    }
}

void UnchangedSync(benchmark::State& state) {
    const QUrl calendar = Shared().Server->Calendar();
    Sync(calendar);
    for (auto _ : state)
        TimeSync(state, calendar, QStringLiteral("0 added, 0 replaced, 0 deleted"));
}

void OneLeaveSync(benchmark::State& state) {
    const QUrl calendar = Shared().Server->Calendar();
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = Mark(false) && Sync(calendar).ExitCode == 0 && Mark(true);
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the leave could not be marked");
            break;
        }
        TimeSync(state, calendar, QStringLiteral("1 added, 1 replaced, 0 deleted"));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Shared().ConfigHome = MakeSettingsHome("varnok-sync-bench", "[Config]\nWorkAssign=Group 3\n");
    std::ofstream(Shared().ConfigHome / "Orvane" / "Varnok" / "vnTolmere-days.ics", std::ios::binary)
        << DaysFileText(200);
    Shared().Server = std::make_unique<CalDavServer>(CalDavServer::Kind::Radicale);
    const auto add = [](const char* name, void (*function)(benchmark::State&), int repetitions) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("Sync/first", FirstSync, 5);
    add("Sync/unchanged", UnchangedSync, 20);
    add("Sync/one-leave", OneLeaveSync, 10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shared().Server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Shared().ConfigHome, ignored);
    return 0;
}
