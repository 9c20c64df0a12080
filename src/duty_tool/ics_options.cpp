/*
 * Defines the options of the ics command and turns them into a DutyCalendarRequest. Each option is
 * a function-local static, so the same QCommandLineOption is added to the parser and later asked
 * with isSet. CalendarOptions fixes one order, which CalendarArgumentsOf also uses to rebuild the
 * arguments. CalendarRequestFrom checks values and combinations with usage errors before it reads
 * the settings and marks.
 */
#include "ics_options.h"

#include "mark_parts.h"
#include "schedule/duty_rotation.h"

#include <QRegularExpression>

namespace {

// The option is built on the first call and lives for the rest of the program, so the returned
// reference stays valid.
const QCommandLineOption& RdoOption() {
    static const QCommandLineOption option(QStringLiteral("rdo"),
                                           QStringLiteral("Add the regular days off."));
    return option;
}

const QCommandLineOption& PaydaysOption() {
    static const QCommandLineOption option(QStringLiteral("paydays"), QStringLiteral("Add the paydays."));
    return option;
}

const QCommandLineOption& ShiftStartOption() {
    static const QCommandLineOption option(
        QStringLiteral("shift-start"),
        QStringLiteral("Duty days become shifts starting at TIME (HH:MM, local time)."),
        QStringLiteral("TIME"));
    return option;
}

const QCommandLineOption& ShiftHoursOption() {
    static const QCommandLineOption option(
        QStringLiteral("shift-hours"),
        QStringLiteral("The length of a shift, 1 to 24 hours; needs --shift-start."),
        QStringLiteral("HOURS"));
    return option;
}

const QCommandLineOption& RunsOption() {
    static const QCommandLineOption option(
        QStringLiteral("runs"),
        QStringLiteral("One event for each run of consecutive days instead of one for "
                       "each day (some calendars then draw a run as one bar)."));
    return option;
}

const QCommandLineOption& RemindOption() {
    static const QCommandLineOption option(
        QStringLiteral("remind"),
        QStringLiteral("Add a reminder to every duty event and extra shift: HH:MM on the evening before, or "
                       "a time before "
                       "the start such as 90m, 2h or 1h30m (up to 7d): before the shift with --shift-start, "
                       "else before the duty day begins at midnight."),
        QStringLiteral("WHEN"));
    return option;
}

const QCommandLineOption& NoMarksOption() {
    static const QCommandLineOption option(
        QStringLiteral("no-marks"),
        QStringLiteral("Leave your own days out: the group's plain schedule, to share."));
    return option;
}

// "HH:MM", 00:00 to 23:59, as minutes after midnight.
int ShiftStartMinute(const QString& text) {
    // Hours may have one or two digits. "7:05" gives 425 and "23:59" gives 1439, while "24:00" and
    // "7:5" are rejected.
    static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):([0-5]\\d)$"));
    const QRegularExpressionMatch match = time.match(text.trimmed());
    if (!match.hasMatch())
        FailUsage(QStringLiteral("'%1' is not a time of day: use HH:MM, 00:00 to 23:59").arg(text));
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

// --remind: "HH:MM" on the evening before, or a time before the start such as "90m", "2h", "1h30m"
// or "1d", up to a week.
DutyReminder ReminderOf(const QString& text) {
    static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):([0-5]\\d)$"));
    // Days, hours and minutes are each optional, up to five digits, and must come in that order.
    // Case is ignored, so "2H" is accepted. Because every part is optional, the empty text also
    // matches, which is why emptiness is checked separately.
    static const QRegularExpression duration(
        QStringLiteral("^(?:(\\d{1,5})d)?(?:(\\d{1,5})h)?(?:(\\d{1,5})m)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    // The clock form is tried first, so "21:30" means 1290 minutes on the evening before, not a
    // duration.
    const QRegularExpressionMatch clock = time.match(trimmed);
    if (clock.hasMatch())
        return {DutyReminder::Kind::EveningBefore,
                clock.captured(1).toInt() * 60 + clock.captured(2).toInt()};
    const QRegularExpressionMatch before = duration.match(trimmed);
    if (!trimmed.isEmpty() && before.hasMatch()) {
        // For example, "1h30m" gives 60 + 30 = 90, and "1d" gives 1440.
        const int minutes =
            before.captured(1).toInt() * 1440 + before.captured(2).toInt() * 60 + before.captured(3).toInt();
        // The limit is 7 × 1440 = 10080 minutes. "7d" passes, while "8d", at 11520, fails.
        if (minutes <= 7 * 1440)
            return {DutyReminder::Kind::Before, minutes};
    }
    FailUsage(QStringLiteral("'%1' is not a reminder: use HH:MM for the evening before, or a time before the "
                             "start such as 90m, 2h or 1h30m, at most 7d")
                  .arg(text));
}

int ShiftHours(const QString& text) {
    bool ok = false;
    const int hours = text.trimmed().toInt(&ok);
    // "0", "25" and "8.5" are all rejected.
    if (!ok || hours < 1 || hours > 24)
        FailUsage(
            QStringLiteral("'%1' is not a shift length: use a whole number of hours, 1 to 24").arg(text));
    return hours;
}

} // namespace

const QList<QCommandLineOption>& CalendarOptions() {
    static const QList<QCommandLineOption> options{
        AssignmentOption(), FromOption(),       ToOption(),         RdoOption(),    PaydaysOption(),
        RunsOption(),       ShiftStartOption(), ShiftHoursOption(), RemindOption(), NoMarksOption()};
    return options;
}

DutyCalendarRequest CalendarRequestFrom(const QCommandLineParser& parser, const DutyToolEnvironment& env) {
    DutyCalendarRequest request;
    // The default range runs from the day after ScheduleCutoff to PickerMaxDate.
    // RequireScheduledRange then rejects ranges the schedule does not cover.
    const DayRange range = RangeOptions(parser, env, ScheduleCutoff + 1, PickerMaxDate);
    RequireScheduledRange(range);
    // The two options are valid only together: setting just one of them is a usage error.
    if (parser.isSet(ShiftStartOption()) != parser.isSet(ShiftHoursOption()))
        FailUsage(QStringLiteral("--shift-start and --shift-hours go together"));
    if (parser.isSet(ShiftStartOption()))
        request.Shift = ShiftTimes{ShiftStartMinute(parser.value(ShiftStartOption())),
                                   ShiftHours(parser.value(ShiftHoursOption()))};
    // --runs conflicts only with shifts. Plain all-day events can still be merged into runs.
    if (parser.isSet(RunsOption()) && request.Shift)
        FailUsage(QStringLiteral("--runs and --shift-start exclude each other: a shift is one event a day"));
    if (parser.isSet(RemindOption()))
        request.Remind = ReminderOf(parser.value(RemindOption()));
    const ToolSettings settings = ReadToolSettings(env, false);
    request.Assignment = GroupFor(parser, settings.Loaded);
    request.From = range.First;
    request.To = range.Last;
    request.RegularDaysOff = parser.isSet(RdoOption());
    request.Paydays = parser.isSet(PaydaysOption());
    request.Runs = parser.isSet(RunsOption());
    request.StampTime = env.StampTime;
    // With --no-marks, Marks keeps its default. The settings are still read for the group.
    if (!parser.isSet(NoMarksOption()))
        request.Marks = ReadDayMarks(settings, range);
    return request;
}

// Rebuilds "--name" for each flag that is set and "--name=value" for each set option that takes a
// value, using the option's last name. For example, "--shift-start 06:00" becomes
// "--shift-start=06:00". The order follows CalendarOptions, not the command line.
QStringList CalendarArgumentsOf(const QCommandLineParser& parser) {
    QStringList arguments;
    for (const QCommandLineOption& option : CalendarOptions()) {
        if (!parser.isSet(option))
            continue;
        const QString name = QStringLiteral("--") + option.names().constLast();
        arguments << (option.valueName().isEmpty() ? name : name + QLatin1Char('=') + parser.value(option));
    }
    return arguments;
}
