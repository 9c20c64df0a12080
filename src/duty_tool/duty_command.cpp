/*
 * Runs the varnok-duty command line. RunDutyTool wraps RunTopLevel and turns a ToolFailure into
 * one error line and its exit code. RunTopLevel handles only help, version and the command name,
 * then passes the program name and the words after the command to the chosen DutySubcommand. The
 * day, csv and ics runners each build their own QCommandLineParser, read the settings and the day
 * marks, and print or write the result through the environment's streams. ApplicationKindFor reads
 * the same arguments before any of this, to pick the Qt application object the run needs, and
 * SystemEnvironment supplies the real clock, locale, streams, documents folder and stamp time.
 */
#include "duty_command.h"

#include "assignment_text.h"
#include "command_parts.h"
#include "date_argument.h"
#include "day_answer.h"
#include "duty_calendar.h"
#include "duty_csv.h"
#include "ics_options.h"
#include "mark_commands.h"
#include "mark_parts.h"
#include "schedule/duty_rotation.h"
#include "settings_location/settings_folder.h"

#include <QDateTime>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <utility>

#ifndef VARNOK_VERSION
#error "VARNOK_VERSION must be defined by the build"
#endif

namespace {

// January 1 of the date's year. For example, 2027-06-15 gives 2027-01-01. csv uses it as the start
// of its default range.
TDateTime FirstOfYear(TDateTime date) {
    return DateSerial(YearMonthDayOf(date).year() / std::chrono::January / 1);
}

QString OutputFile(const QCommandLineParser& parser) {
    // "-" stands for standard output, which is where WriteOutput sends the result when -o is not
    // given.
    return parser.isSet(OutputOption()) ? parser.value(OutputOption()) : QStringLiteral("-");
}

// The file --open writes: "Group 3 duty 2027.ics" in the documents folder, or "... 2022-2100.ics"
// for several years.
QString OpenFileName(int group, TDateTime from, TDateTime to, const char* extension) {
    const int firstYear = static_cast<int>(YearMonthDayOf(from).year());
    const int lastYear = static_cast<int>(YearMonthDayOf(to).year());
    const QString years = firstYear == lastYear ? QString::number(firstYear)
                                                : QStringLiteral("%1-%2").arg(firstYear).arg(lastYear);
    return QStringLiteral("%1 duty %2.%3").arg(AssignmentName(group), years, QLatin1String(extension));
}

// ics calls this before it builds anything, so a run that names both options fails before any file
// is written.
void RejectOutputWithOpen(const QCommandLineParser& parser) {
    if (parser.isSet(OpenOption()) && parser.isSet(OutputOption()))
        FailUsage(QStringLiteral("--open and --output exclude each other"));
}

int RunDay(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser, "Tell whether a group is on duty on a day, and whether it is a payday.");
    parser.addPositionalArgument(QStringLiteral("DATE"),
                                 QStringLiteral("YYYY-MM-DD, today or tomorrow. Default: today."),
                                 QStringLiteral("[DATE]"));
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("One line for each of the seven groups."));
    parser.addOptions({AssignmentOption(), all});
    // CheckDateOperand checks the DATE operand while the arguments are parsed. When
    // ParseSubcommand returns false, the run ends with exit code 0 and prints no answer.
    if (!ParseSubcommand(parser, "day", arguments, env, CheckDateOperand))
        return 0;
    const QStringList operands = Operands(parser, 1);
    // Without a DATE, the environment's clock decides the day, which lets callers fix "today" by
    // passing their own clock.
    const TDateTime date = operands.isEmpty() ? env.Clock->Today() : DateOperand(operands.front(), env);
    QString lines;
    if (parser.isSet(all)) {
        // --all answers for every group, so naming one group as well is a usage error.
        if (parser.isSet(AssignmentOption()))
            FailUsage(QStringLiteral("--all and --assignment exclude each other"));
        // Groups are numbered from 1 up to AssignmentCount - 1, so group 0 is never listed. In
        // this branch neither the settings nor the marks are read.
        for (int group = 1; group < AssignmentCount; ++group)
            lines += DayAnswer(group, date, env.Locale) + QLatin1Char('\n');
    } else {
        const ToolSettings settings = ReadToolSettings(env, false);
        const int group = GroupFor(parser, settings.Loaded);
        lines = DayAnswer(group, date, env.Locale);
        // Marks are read only for the one day asked about. When that day has a mark, a summary is
        // added after "; ".
        const DayMarks marks = ReadDayMarks(settings, DayRange{date, date});
        if (const auto mark = marks.find(date); mark != marks.end()) {
            // A fresh schedule with the group selected gives that day's duty code, which
            // MarkSummary needs to judge the mark against the group's duty.
            ScheduleState schedule;
            SelectAssignment(schedule, group);
            lines += QStringLiteral("; ") + MarkSummary(mark->second, DutyCodeOf(schedule, date));
        }
        // The newline is added only after the optional mark summary, so the whole answer stays on
        // one line.
        lines += QLatin1Char('\n');
    }
    PrintLines(*env.Out, lines);
    return 0;
}

int RunCsv(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser, "Write a group's duty days as a CSV table, one row a day.");
    parser.addOptions({AssignmentOption(), FromOption(), ToOption(), OutputOption()});
    if (!ParseSubcommand(parser, "csv", arguments, env))
        return 0;
    Operands(parser, 0);
    // The range starts by default on January 1 of the current year and has no default end.
    const DayRange range = RangeOptions(parser, env, FirstOfYear(env.Clock->Today()), std::nullopt);
    const ToolSettings settings = ReadToolSettings(env, false);
    const int group = GroupFor(parser, settings.Loaded);
    // Marks are read only for the chosen range, so the table can show them beside the duty days.
    const DayMarks marks = ReadDayMarks(settings, range);
    WriteOutput(DutyCsv(group, range.First, range.Last, marks), OutputFile(parser), env);
    return 0;
}

int RunIcs(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser,
                  "Write a group's duty days as an iCalendar file for a calendar program.\n\n"
                  "Your own days from the days file go in too, where they fit the group's days as tally\n"
                  "counts them: leave, sick and traded-away days leave the duty events and become events\n"
                  "of their own, extra shifts (worked days, with the reminder) and notes are added, and a\n"
                  "hold-over keeps its duty day's event and adds its hours as an event of its own (after\n"
                  "the shift with --shift-start).\n\n"
                  "Reminders are alarms in the file; whether a calendar program keeps them on import is up\n"
                  "to it. By their documentation, Outlook for Windows takes the alarm as the event's\n"
                  "reminder; calcurse marks a shift (--shift-start) with an alarm as important and warns\n"
                  "at its own notice time, but keeps no alarm on all-day events. Other programs'\n"
                  "documentation does not say: try one event before relying on it.");
    parser.addOptions(CalendarOptions());
    parser.addOptions({OutputOption(), OpenOption()});
    if (!ParseSubcommand(parser, "ics", arguments, env))
        return 0;
    Operands(parser, 0);
    // Checked before CalendarRequestFrom reads settings or marks.
    RejectOutputWithOpen(parser);
    const DutyCalendarRequest request = CalendarRequestFrom(parser, env);
    const std::string calendar = DutyCalendar(request);
    // With --open, the calendar goes to a file named after the group and the years of the request,
    // for example "Group 3 duty 2022-2100.ics". Otherwise it goes to -o or to standard output.
    if (parser.isSet(OpenOption()))
        WriteAndOpen(calendar, OpenFileName(request.Assignment, request.From, request.To, "ics"), env);
    else
        WriteOutput(calendar, OutputFile(parser), env);
    return 0;
}

} // namespace

// The order is day, csv and ics, followed by the mark subcommands in their own order. year is
// absent here; the GUI helper appends it to this list.
std::vector<DutySubcommand> CoreSubcommands() {
    std::vector<DutySubcommand> subcommands{{"day", &RunDay}, {"csv", &RunCsv}, {"ics", &RunIcs}};
    for (const DutySubcommand& subcommand : MarkSubcommands())
        subcommands.push_back(subcommand);
    return subcommands;
}

namespace {

// Every command of the tool, for the help; the drawing helper runs "year".
constexpr std::array<std::pair<const char*, const char*>, 9> CommandSummaries{{
    {"day", "Tell whether a group is on duty on a day (default today)."},
    {"csv", "Write a CSV table of a group's duty, one row a day (default this year)."},
    {"ics", "Write a group's duty days as an iCalendar file (default 2022 to 2100)."},
    {"year", "Draw a printable year of a group's duty as PDF or PNG (default this year)."},
    {"mark", "Mark a day of your own: leave, sick, traded away, held over, an extra shift or a note."},
    {"marks", "List your marks, one line a mark."},
    {"tally", "Count duty days, marks and days worked for a year or a span, or per pay period."},
    {"trades", "Tell who owes whom a shift: one line for each colleague you traded with."},
    {"sync", "Keep a CalDAV calendar holding what ics writes, on every device that shows it."},
}};

int RunTopLevel(const QStringList& arguments, const DutyToolEnvironment& env,
                const std::vector<DutySubcommand>& subcommands) {
    QCommandLineParser parser;
    QString description =
        QStringLiteral("The duty rotation of Varnok for Tolmere outside the window.\n\nCommands:\n");
    // A field width of -6 left-aligns each name padded to six characters, so "day" becomes "day"
    // plus three blanks. No name in the table is longer than six characters.
    for (const auto& [name, summary] : CommandSummaries)
        description += QStringLiteral("  %1  %2\n").arg(QLatin1String(name), -6).arg(QLatin1String(summary));
    description += QStringLiteral("\nSee varnok-duty COMMAND --help for the options of each command.");
    parser.setApplicationDescription(description);
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOptions({HelpOption(), version});
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("The command to run."),
                                 QStringLiteral("COMMAND [options]"));
    // Once COMMAND appears, every later word counts as positional, options included. "varnok-duty
    // day --help" therefore reaches the day parser and shows its help instead of the top-level
    // help.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // FailUsage does not return, so a failed parse stops here.
    if (!parser.parse(arguments))
        FailUsage(parser.errorText());
    if (parser.isSet(HelpOption())) {
        Print(*env.Out, HelpText(parser, QString()));
        return 0;
    }
    if (parser.isSet(version)) {
        Print(*env.Out, QStringLiteral("varnok-duty " VARNOK_VERSION "\n"));
        return 0;
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        FailUsage(QStringLiteral("no command given: try varnok-duty --help"));
    // The command name must match a subcommand's Name exactly, including case.
    const auto subcommand =
        std::find_if(subcommands.begin(), subcommands.end(),
                     [&](const DutySubcommand& entry) { return rest.front() == QLatin1String(entry.Name); });
    if (subcommand == subcommands.end())
        FailUsage(QStringLiteral("unknown command '%1': try varnok-duty --help").arg(rest.front()));
    // The subcommand gets argv[0] (or "varnok-duty" when there is none) followed by everything
    // after the command name. For example, ["varnok-duty","csv","--from","X"] becomes
    // ["varnok-duty","--from","X"].
    return subcommand->Run(QStringList{arguments.value(0, QStringLiteral("varnok-duty"))} + rest.mid(1), env);
}

} // namespace

int RunDutyTool(const QStringList& arguments, const DutyToolEnvironment& environment,
                const std::vector<DutySubcommand>& subcommands) {
    // Only ToolFailure is caught here. Its message goes to the error stream as a single
    // "varnok-duty: ..." line, and its ExitCode becomes the run's result.
    try {
        return RunTopLevel(arguments, environment, subcommands);
    } catch (const ToolFailure& failure) {
        PrintLines(*environment.Err, QStringLiteral("varnok-duty: ") + failure.Message + QLatin1Char('\n'));
        return failure.ExitCode;
    }
}
// The command is the first word after the program name that does not start with '-'. --open counts
// only as a whole word anywhere after the program name. For example, "year -o x.png" gives
// OffscreenGui, "year --open" with a desktop session gives DesktopGui, and "ics --open" without
// one gives Core. No command at all gives Core.
ApplicationKind ApplicationKindFor(const QStringList& arguments, bool desktopSession) {
    const QStringList rest = arguments.mid(1);
    const auto command = std::find_if(rest.begin(), rest.end(), [](const QString& argument) {
        return !argument.startsWith(QLatin1Char('-'));
    });
    if (command == rest.end())
        return ApplicationKind::Core;
    if (*command == QLatin1String("sync"))
        return ApplicationKind::Network;
    const bool open = desktopSession && rest.contains(QStringLiteral("--open"));
    if (*command == QLatin1String("year"))
        return open ? ApplicationKind::DesktopGui : ApplicationKind::OffscreenGui;
    // && binds tighter than ?:, so only ics together with --open in a desktop session gets
    // DesktopGui.
    return *command == QLatin1String("ics") && open ? ApplicationKind::DesktopGui : ApplicationKind::Core;
}

std::int64_t CalendarStampTime() {
    bool ok = false;
    // An empty or non-numeric SOURCE_DATE_EPOCH leaves ok false and falls back to the current
    // time. A numeric value makes the DTSTAMP repeatable between runs.
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? epoch : QDateTime::currentSecsSinceEpoch();
}

DutyToolEnvironment SystemEnvironment(const TodayClock& clock) {
    DutyToolEnvironment environment;
    // Only the address of clock is kept, so clock must outlive the returned environment and every
    // run that uses it.
    environment.Clock = &clock;
    environment.SettingsBase = DefaultSettingsBase();
    environment.Locale = QLocale::system();
    environment.Out = &std::cout;
    environment.Err = &std::cerr;
    environment.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    environment.StampTime = CalendarStampTime();
    return environment;
}

void InstallQuietQtMessages() {
    // Debug, info and warning messages are dropped. Critical and fatal messages are printed to
    // standard error, one per line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << message.toLocal8Bit().constData() << '\n';
    });
}
