/*
 * Runs the four commands over the member's own days. Each Run function builds its own
 * QCommandLineParser and checks every option and operand before ReadToolSettings is called. It
 * then reads marks through ReadDayMarks over a range of days and prints lines; only RunMark
 * writes, through a DaysStore loaded for its one date. Whether a mark fits is judged by the duty
 * code CodeOf gives for the chosen assignment and date, so mark and marks call it per day. Usage
 * errors go through FailUsage, which ends the command, and read or write failures are thrown as
 * ToolFailure with IoError.
 */
#include "mark_commands.h"

#include "assignment_text.h"
#include "colleagues/colleague_name.h"
#include "colleagues/trade_ledger.h"
#include "command_parts.h"
#include "date_argument.h"
#include "mark_parts.h"
#include "member_days/days_store.h"
#include "member_days/mark_tally.h"
#include "pay_period_table.h"
#include "schedule/duty_rotation.h"
#include "trade_lines.h"

namespace {

// Inclusive bounds of tally's YEAR operand, checked by TallyYear: 2022 and 2100 pass, while 2021
// and 2101 are usage errors.
constexpr int FirstTallyYear = 2022;
constexpr int LastTallyYear = 2100;
// Inclusive upper bound of --lag; PayLag also refuses negatives, so 0 and 60 pass and 61 fails.
constexpr int MaxPayLag = 60;

// Builds a fresh ScheduleState on each call, so no rotation state carries over between dates or
// assignments; RunMarks calls it once for each listed mark.
char CodeOf(int assignment, TDateTime date) {
    ScheduleState schedule;
    SelectAssignment(schedule, assignment);
    return DutyCodeOf(schedule, date);
}

// "a duty day", "an off-duty day", "a regular day off".
QString DayWords(char code) {
    // Any code other than DutyOn and DutyOff reads as a regular day off. FailMisfit gives DutyNone
    // its own message first, so that code does not reach here from there.
    switch (code) {
    case DutyOn:
        return QStringLiteral("a duty day");
    case DutyOff:
        return QStringLiteral("an off-duty day");
    default:
        return QStringLiteral("a regular day off");
    }
}

// Why the tool cannot take a mark of `kind` on `date`, as one line.
[[noreturn]] void FailMisfit(MarkKind kind, char code, TDateTime date, int assignment) {
    const QString reason = QString::fromStdString(MisfitReason(kind, code));
    // FailUsage does not return, since this function is [[noreturn]] and ends in it; a day without
    // a schedule gets only the first message.
    if (code == DutyNone)
        FailUsage(QStringLiteral("%1 has no schedule for %2: %3")
                      .arg(IsoDateText(date), AssignmentName(assignment), reason));
    FailUsage(QStringLiteral("%1 is %2 for %3: %4")
                  .arg(IsoDateText(date), DayWords(code), AssignmentName(assignment), reason));
}

// Turns DATE into a day and refuses one outside MarkableDays, so the store is only loaded and
// changed for days from MarkableDays.First to MarkableDays.Last.
TDateTime MarkableDate(const QString& text, const DutyToolEnvironment& env) {
    const TDateTime date = DateOperand(text, env);
    if (!IsMarkableDay(date))
        FailUsage(
            QStringLiteral("%1 lies outside the calendar, %2 to %3")
                .arg(IsoDateText(date), IsoDateText(MarkableDays.First), IsoDateText(MarkableDays.Last)));
    return date;
}

// --hours for a mark of `kind`: a number in the kind's (0, HoursLimit).
double MarkHours(const QString& text, MarkKind kind) {
    // HoursFromText gives nothing for text it does not take as hours. The kind's limit is then an
    // exclusive ceiling, so with a limit of 24 the text 24 fails and 23.5 is kept.
    const std::optional<double> hours = HoursFromText(text.trimmed().toStdString());
    if (!hours || *hours >= HoursLimit(kind))
        FailUsage(QStringLiteral("'%1' is not a number of hours: use a number above 0 and below %2")
                      .arg(text, QString::fromStdString(HoursText(HoursLimit(kind)))));
    return *hours;
}

// Checks the request in a fixed order: the date, then either --clear alone or a kind with its
// note, hours and colleague, then MarkProblem on the whole mark. Only after that are the settings
// read, because the assignment they give decides the day's duty code and whether the mark fits.
int RunMark(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser, "Put a mark on a day of your own calendar, or take it off.");
    parser.addPositionalArgument(QStringLiteral("DATE"), QStringLiteral("YYYY-MM-DD, today or tomorrow."));
    parser.addPositionalArgument(
        QStringLiteral("KIND"),
        QStringLiteral("leave, sick, traded-away or held-over (on a duty day), extra-shift (on a day off) "
                       "or note (any day)."),
        QStringLiteral("[KIND]"));
    const QCommandLineOption note(QStringLiteral("note"), QStringLiteral("A note of up to 200 characters."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption hours(
        QStringLiteral("hours"),
        QStringLiteral("The hours of an extra shift, above 0 and below 48; of a hold-over (needed), above 0 "
                       "and below 24."),
        QStringLiteral("N"));
    const QCommandLineOption with(
        QStringLiteral("with"),
        QStringLiteral("The colleague of a trade, 1 to 80 characters: who works your traded-away day, or "
                       "whom you work an extra shift for."),
        QStringLiteral("NAME"));
    const QCommandLineOption clear(QStringLiteral("clear"), QStringLiteral("Take the day's mark off."));
    parser.addOptions({AssignmentOption(), note, hours, with, clear});
    // When ParseSubcommand returns false, the command ends with exit 0 and changes nothing;
    // CheckDateOperand is handed in as its operand check.
    if (!ParseSubcommand(parser, "mark", arguments, env, CheckDateOperand))
        return 0;
    // At most two operands, DATE and KIND; an empty list means no date was given at all.
    const QStringList operands = Operands(parser, 2);
    if (operands.isEmpty())
        FailUsage(QStringLiteral("no date given: varnok-duty mark DATE KIND, or DATE --clear"));
    const TDateTime date = MarkableDate(operands.front(), env);

    // Empty for --clear, otherwise the mark to set; the later steps tell the two cases apart by
    // this alone.
    std::optional<DayMark> mark;
    if (parser.isSet(clear)) {
        // --clear refuses every other part of a mark, a kind operand included, rather than
        // ignoring it.
        if (operands.size() > 1 || parser.isSet(note) || parser.isSet(hours) || parser.isSet(with))
            FailUsage(QStringLiteral("--clear takes no kind, --note, --hours or --with"));
    } else {
        const QString kinds = QStringLiteral("leave, sick, traded-away, held-over, extra-shift or note");
        if (operands.size() < 2)
            FailUsage(QStringLiteral("no kind given: %1; or --clear").arg(kinds));
        const std::optional<MarkKind> kind = MarkKindFromArgument(operands.at(1));
        if (!kind)
            FailUsage(QStringLiteral("unknown kind '%1': use %2").arg(operands.at(1), kinds));
        // Starts with no note and no hours; each option below fills in its part after its own
        // check.
        mark = DayMark{*kind, {}, std::nullopt};
        if (parser.isSet(note)) {
            mark->Note = NormalizedNote(parser.value(note).toStdString());
            // The note is tested after NormalizedNote, so text that normalizes to nothing is
            // refused just like an empty note.
            if (mark->Note.empty())
                FailUsage(QStringLiteral("the note is empty: leave out --note for a mark without one"));
        }
        if (parser.isSet(hours)) {
            // A limit of 0 marks a kind that carries no hours; for the other kinds, MarkHours
            // checks the value against that kind's own limit.
            if (HoursLimit(*kind) == 0)
                FailUsage(QStringLiteral("--hours goes with extra-shift and held-over only"));
            mark->Hours = MarkHours(parser.value(hours), *kind);
        } else if (*kind == MarkKind::HeldOver) {
            FailUsage(QStringLiteral("a hold-over needs its hours: --hours N, above 0 and below 24"));
        }
        if (parser.isSet(with)) {
            if (!IsTradeKind(*kind))
                FailUsage(QStringLiteral("--with goes with traded-away and extra-shift only: a colleague "
                                         "works your day, or you work theirs"));
            // The name is checked after TypedColleagueName has changed it, so ColleagueProblem
            // judges the exact text that is stored.
            mark->Colleague = TypedColleagueName(parser.value(with)).toStdString();
            if (const std::string problem = ColleagueProblem(mark->Colleague); !problem.empty())
                FailUsage(QStringLiteral("--with: ") + QString::fromStdString(problem));
        }
        // A last check of the mark as a whole, made after each part has passed its own check.
        if (const std::string problem = MarkProblem(*mark); !problem.empty())
            FailUsage(QString::fromStdString(problem));
    }

    const ToolSettings settings = ReadToolSettings(env, false);
    const int assignment = AnyAssignmentFor(parser, settings.Loaded);
    const char code = CodeOf(assignment, date);
    // A clear skips the fit check, so a mark that no longer fits its day can still be taken off.
    if (mark && !MarkFits(mark->Kind, code))
        FailMisfit(mark->Kind, code, date, assignment);

    // A file that cannot be read blocks the change, but for the clear of a mark that cannot be read.
    DaysStore store(DaysFileOf(settings), [&env] { return env.StampTime; });
    // Only the one day is loaded, and that day is all SetMark and ClearMark are given.
    store.Load(DayRange{date, date});
    const DaysStore::Outcome outcome = mark ? store.SetMark(date, *mark, code) : store.ClearMark(date);
    // Written ends with 0. Refused is a usage error, and because FailUsage does not return it
    // never falls into the I/O failure below. Blocked and NotWritten leave the switch and end with
    // IoError and the store's message.
    switch (outcome.State) {
    case DaysStore::Outcome::Status::Written:
        return 0;
    case DaysStore::Outcome::Status::Refused:
        FailUsage(QString::fromStdString(outcome.Message));
    case DaysStore::Outcome::Status::Blocked:
    case DaysStore::Outcome::Status::NotWritten:
        break;
    }
    throw ToolFailure{IoError, QString::fromStdString(outcome.Message)};
}

// Lists marks from the first to the last markable day unless --from or --to narrows the range.
// Each mark is described with the duty code of its own date, so a mark that no longer fits says
// so.
int RunMarks(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser, "List the marks of your own calendar, one line a mark.");
    parser.addOptions({AssignmentOption(), FromOption(), ToOption()});
    if (!ParseSubcommand(parser, "marks", arguments, env))
        return 0;
    // Called only for its check: any operand is a usage error.
    Operands(parser, 0);
    const DayRange range = RangeOptions(parser, env, MarkableDays.First, MarkableDays.Last);
    const ToolSettings settings = ReadToolSettings(env, false);
    const int assignment = AnyAssignmentFor(parser, settings.Loaded);
    QString lines;
    for (const auto& [date, mark] : ReadDayMarks(settings, range))
        lines += IsoDateText(date) + QLatin1Char(' ') + MarkSummary(mark, CodeOf(assignment, date)) +
                 QLatin1Char('\n');
    PrintLines(*env.Out, lines);
    return 0;
}

TDateTime FirstOfYear(int year) {
    return DateSerial(year, 1, 1);
}

TDateTime LastOfYear(int year) {
    return DateSerial(year, 12, 31);
}

// RunTally also hands this to ParseSubcommand, so a bad YEAR operand is refused there. Text such
// as 2025.0 fails toInt and is not a year.
int TallyYear(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok)
        FailUsage(QStringLiteral("'%1' is not a year").arg(text));
    if (year < FirstTallyYear || year > LastTallyYear)
        FailUsage(QStringLiteral("%1 lies outside the duty schedule's years, %2 to %3")
                      .arg(year)
                      .arg(FirstTallyYear)
                      .arg(LastTallyYear));
    return year;
}

// The year, --from and --to as csv takes them (--to defaults to the end of --from's year), or this year.
DayRange TallySpan(const QCommandLineParser& parser, const QStringList& operands,
                   const DutyToolEnvironment& env) {
    const bool fromOrTo = parser.isSet(FromOption()) || parser.isSet(ToOption());
    // A YEAR operand and the range options exclude each other. The YEAR path skips
    // RequireScheduledRange, since TallyYear already bounds the year.
    if (!operands.isEmpty()) {
        if (fromOrTo)
            FailUsage(QStringLiteral("a YEAR and --from or --to exclude each other"));
        const int year = TallyYear(operands.front());
        return {FirstOfYear(year), LastOfYear(year)};
    }
    // Without a YEAR, --from defaults to January 1 of the clock's current year, and the span the
    // range options give is then checked against the scheduled range.
    const int thisYear = static_cast<int>(YearMonthDayOf(env.Clock->Today()).year());
    const DayRange span = RangeOptions(parser, env, FirstOfYear(thisYear), std::nullopt);
    RequireScheduledRange(span);
    return span;
}

// Days(1) gives 1 day, and Days(0) or Days(3) take the plural.
QString Days(int count) {
    return count == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(count);
}

// The number goes through RoundedHours and HoursText, while the singular "hour" is chosen only
// when the unrounded value is exactly 1.
QString HoursWords(double hours) {
    return QString::fromStdString(HoursText(RoundedHours(hours))) +
           (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
}

// Printed even when the count is 0, which takes the plural: "Left out: 0 marks that no longer fit
// their days".
QString LeftOutLine(int count) {
    return count == 1 ? QStringLiteral("Left out: 1 mark that no longer fits its day\n")
                      : QStringLiteral("Left out: %1 marks that no longer fit their days\n").arg(count);
}

// --lag: whole days, 0 to 60.
int PayLag(const QString& text) {
    bool ok = false;
    const int lag = text.trimmed().toInt(&ok);
    // toInt refuses fractions and words, so 7.5 fails just as -1 and 61 do.
    if (!ok || lag < 0 || lag > MaxPayLag)
        FailUsage(QStringLiteral("'%1' is not a lag: use a whole number of days, 0 to %2")
                      .arg(text)
                      .arg(MaxPayLag));
    return lag;
}

// The figures of the span, one line each; with a shift length, days and hours.
QString TallyText(const MarkTally& tally, std::optional<double> shift) {
    // Each line is a label and a day count, with hours added only when an hours value is given.
    const auto line = [&](const QString& label, int days, std::optional<double> hours) {
        QString text = label + QStringLiteral(": ") + Days(days);
        if (hours)
            text += QStringLiteral(", ") + HoursWords(*hours);
        return text + QLatin1Char('\n');
    };
    // Hours for a day count at the shift length, or none without --shift-hours: 20 days at 12
    // hours gives 240.
    const auto at = [&](int days) { return shift ? std::optional(days * *shift) : std::nullopt; };
    QString text =
        line(QStringLiteral("Scheduled duty"), tally.ScheduledDutyDays, at(tally.ScheduledDutyDays));
    // Leave, sick and traded-away days are each counted at the full shift length.
    for (const MarkKind kind : {MarkKind::Leave, MarkKind::Sick, MarkKind::TradedAway})
        text += line(QString::fromStdString(std::string(MarkKindName(kind))), tally.Count(kind),
                     at(tally.Count(kind)));
    // A hold-over always has its hours, which are worked on top of the day's shift.
    text += line(QString::fromStdString(std::string(MarkKindName(MarkKind::HeldOver))),
                 tally.Count(MarkKind::HeldOver), tally.HeldOverHours);
    // Extra shifts add their recorded hours plus one shift length for each extra shift recorded
    // without hours: 10 recorded hours and 2 shifts without hours at 12 give 34.
    const int extra = tally.Count(MarkKind::ExtraShift);
    text += line(QStringLiteral("Extra shifts"), extra,
                 shift ? std::optional(tally.ExtraShiftHours + tally.ExtraShiftsWithoutHours * *shift)
                       : std::nullopt);
    // Notes carry no days or hours, only their count.
    text += QStringLiteral("Notes: %1\n").arg(tally.Count(MarkKind::NoteOnly));
    // The days and hours worked come from MarkTally itself, not from the sums of the lines above.
    text += line(QStringLiteral("Worked"), tally.DaysWorked(),
                 shift ? std::optional(tally.HoursWorked(*shift)) : std::nullopt);
    return text + LeftOutLine(tally.LeftOut);
}

// Checks YEAR, --shift-hours and the pairing of options before the settings are read. It then
// counts the whole span once, or with --by-payday passes the span and lag to TallyPayPeriods.
int RunTally(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser,
                  "Count a year or a span against the rotation: the duty days, each kind of mark, the\n"
                  "days worked; or, with --by-payday, each pay period of the span's paydays.");
    parser.addPositionalArgument(QStringLiteral("YEAR"), QStringLiteral("2022 to 2100. Default: this year."),
                                 QStringLiteral("[YEAR]"));
    const QCommandLineOption shiftHours(
        QStringLiteral("shift-hours"),
        QStringLiteral("Count hours too, a duty day's shift being HOURS long (above 0, below 48)."),
        QStringLiteral("HOURS"));
    const QCommandLineOption byPayday(
        QStringLiteral("by-payday"),
        QStringLiteral("One row for each payday in the span: the figures of its pay period, the 14 days "
                       "that end --lag days before it."));
    const QCommandLineOption lag(
        QStringLiteral("lag"),
        QStringLiteral("With --by-payday: the days from a period's last day to its payday, 0 to 60. "
                       "Default: 6, the Saturday before the Friday payday."),
        QStringLiteral("DAYS"));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("With --by-payday: the rows as CSV, with a header line."));
    parser.addOptions({AssignmentOption(), FromOption(), ToOption(), shiftHours, byPayday, lag, csv});
    if (!ParseSubcommand(parser, "tally", arguments, env,
                         [](const QString& text, const DutyToolEnvironment&) { TallyYear(text); }))
        return 0;
    const QStringList operands = Operands(parser, 1);
    const DayRange span = TallySpan(parser, operands, env);
    std::optional<double> shift;
    if (parser.isSet(shiftHours)) {
        // Only HoursFromText judges the shift length; a value it gives nothing for is a usage
        // error.
        shift = HoursFromText(parser.value(shiftHours).trimmed().toStdString());
        if (!shift)
            FailUsage(QStringLiteral("'%1' is not a shift length: use a number of hours above 0 and below 48")
                          .arg(parser.value(shiftHours)));
    }
    // --lag and --csv are refused without --by-payday rather than ignored.
    if (!parser.isSet(byPayday) && (parser.isSet(lag) || parser.isSet(csv)))
        FailUsage(QStringLiteral("--lag and --csv go with --by-payday"));
    // DefaultPayLag applies whenever --lag is absent.
    const int payLag = parser.isSet(lag) ? PayLag(parser.value(lag)) : DefaultPayLag;
    const ToolSettings settings = ReadToolSettings(env, false);
    const int group = GroupFor(parser, settings.Loaded);

    if (parser.isSet(byPayday)) {
        // A period ends --lag days before its payday, so its days can lie before span.First. For
        // that reason the marks are read over PayPeriodsReach, not over the span itself.
        const std::vector<PayPeriodTally> periods =
            TallyPayPeriods(ReadDayMarks(settings, PayPeriodsReach(span, payLag)), group, span, payLag);
        if (parser.isSet(csv)) {
            // The CSV is printed as it is, without the heading sentence or the left-out line.
            Print(*env.Out, PayPeriodCsv(periods, shift));
            return 0;
        }
        QString text =
            QStringLiteral("%1, paydays %2 to %3, each period the 14 days that end %4 before it")
                .arg(AssignmentName(group), IsoDateText(span.First), IsoDateText(span.Last), Days(payLag));
        if (shift)
            text += QStringLiteral(", shifts of ") + HoursWords(*shift);
        text += QLatin1Char('\n') + PayPeriodTable(periods, shift);
        // The left-out marks of all periods are summed into the one closing line.
        int leftOut = 0;
        for (const PayPeriodTally& period : periods)
            leftOut += period.Tally.LeftOut;
        PrintLines(*env.Out, text + LeftOutLine(leftOut));
        return 0;
    }

    // Without --by-payday, the marks are read and counted over the span alone.
    const MarkTally tally = TallyMarks(ReadDayMarks(settings, span), group, span);
    QString text = AssignmentName(group) + QStringLiteral(", ") + IsoDateText(span.First) +
                   QStringLiteral(" to ") + IsoDateText(span.Last);
    if (shift)
        text += QStringLiteral(", shifts of ") + HoursWords(*shift);
    PrintLines(*env.Out, text + QLatin1Char('\n') + TallyText(tally, shift));
    return 0;
}

// Takes no --assignment: the ledger is built from the marks alone, over the markable days unless
// --from or --to narrows them.
int RunTrades(const QStringList& arguments, const DutyToolEnvironment& env) {
    QCommandLineParser parser;
    PrepareParser(parser, "Who owes whom: one line for each colleague you traded with, sorted by name, with\n"
                          "the balance of shifts and the dates traded away and worked for them.");
    parser.addOptions({FromOption(), ToOption()});
    if (!ParseSubcommand(parser, "trades", arguments, env))
        return 0;
    Operands(parser, 0);
    const DayRange range = RangeOptions(parser, env, MarkableDays.First, MarkableDays.Last);
    const ToolSettings settings = ReadToolSettings(env, false);
    QString lines;
    for (const ColleagueAccount& account : TradeLedger(ReadDayMarks(settings, range), range))
        lines += TradeLine(account) + QLatin1Char('\n');
    PrintLines(*env.Out, lines);
    return 0;
}

} // namespace

// The names the dispatcher matches, each paired with the function that runs it.
std::vector<DutySubcommand> MarkSubcommands() {
    return {{"mark", &RunMark}, {"marks", &RunMarks}, {"tally", &RunTally}, {"trades", &RunTrades}};
}
