/*
 * Runs the duty command-line tool as a separate process and checks its exit code, standard output,
 * standard error and the files it leaves behind. A parameterized table of bad inputs checks that
 * each is refused with exactly one prefixed error line, no output and an untouched days file. The
 * single tests cover the day, csv, ics, year, mark, marks, tally, trades and sync commands: writes
 * that fail under a file-size limit, page sizes taken from the locale, which shared libraries each
 * command loads, two processes marking at once, and whether the help text and the manual page
 * agree. Each test builds its own ToolHome and writes any settings or days file it needs before
 * calling Run, optionally with its own environment or a setup function.
 */
#include "tool_process.h"

#include <QDate>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Bad input: one line on standard error, nothing on standard output, exit 2 for usage and 1 for I/O.
struct BadInput {
    // Used both by PrintTo and by the name generator at the end of the instantiation, so each
    // value must be unique and contain only letters, digits and underscores, as googletest
    // requires of parameter names.
    const char* Name;
    // Lets googletest print a failing row by its name instead of dumping the struct's bytes.
    friend void PrintTo(const BadInput& row, std::ostream* out) { *out << row.Name; }
    // The command line after the program name; QStringList lets rows pass strings built at run
    // time, such as 201 copies of a non-ASCII character.
    QStringList Arguments;
    const char* Settings; // settings file contents; nullptr for none
    // The days file's path is only known once a ToolHome exists, so rows carry the placeholder and
    // the test substitutes the real path.
    const char* Message;  // {days} stands for the days file
    int ExitCode;
    // Defaulted so most rows can leave it out; when it is set, the test also requires the file's
    // bytes to be identical after the run.
    const char* Days = nullptr; // days file contents; nullptr for none
};

// Holds no state of its own; every case reads its row through GetParam and builds a fresh home.
class BadInputTest : public testing::TestWithParam<BadInput> {};

// Writes the row's settings and days file if given, runs the tool once, then checks the exit code,
// the exact error text, the empty standard output and the days file.
TEST_P(BadInputTest, OneLineAndTheExitCode) {
    // A new home for every row, so a days file written for one row can never be seen by the next.
    const ToolHome home;
    if (GetParam().Settings != nullptr)
        home.WriteSettings(GetParam().Settings);
    if (GetParam().Days != nullptr)
        home.WriteDays(GetParam().Days);
    // A single run per row; the error line is checked whole, not by prefix, so a second line or
    // missing newline fails.
    const ToolRun run = home.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    const QString message =
        QString::fromUtf8(GetParam().Message).replace(QStringLiteral("{days}"), home.DaysFile());
    // The expected text is the program prefix, the row's message and one newline: exactly one line
    // and nothing after it.
    EXPECT_EQ(run.Err.toStdString(), "varnok-duty: " + message.toStdString() + "\n");
    // Prints whatever was written to standard output, so a stray partial result shows in the
    // failure.
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    // Bad input never writes a days file, nor changes one.
    if (GetParam().Days != nullptr)
        EXPECT_EQ(home.DaysBytes(), QByteArray(GetParam().Days));
    else
        EXPECT_FALSE(QFile::exists(home.DaysFile()));
}

// Saves Group 3 as the assignment; the mark rows pass no -a, so they rely on it. The rows'
// messages show that for Group 3, 2027-01-15 is a duty day, 2027-01-12 an off-duty day and
// 2027-01-16 a regular day off.
constexpr const char* Group3 = "[Config]\nWorkAssign=Group 3\n";
constexpr const char* CutOffDays = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n";
// A days file with a mark on Group 3's duty day 2027-01-15 and another on its day off 2027-01-12.
constexpr const char* TwoMarks = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:mark-20270115@varnok.orvane.example\r\n"
                                 "CATEGORIES:Leave\r\nEND:VEVENT\r\n"
                                 "BEGIN:VEVENT\r\nUID:mark-20270112@varnok.orvane.example\r\n"
                                 "CATEGORIES:Note\r\nDESCRIPTION:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
// Shared by the four rows that put --with on leave, sick, a note or a hold-over, which each expect
// this same refusal.
constexpr const char* WithOnlyOnTrades =
    "--with goes with traded-away and extra-shift only: a colleague works your day, or you work theirs";

// Usage errors expect exit 2 and read or write failures exit 1. Points worth noting: 2027-02-30 is
// refused as no real date; marks accept a range one day wider at the start than the schedule
// (2021-12-31 against 2022-01-01); hold-over hours must stay below 24 but extra-shift hours below
// 48; DayCorruptDaysFile stores settings text as the days file, so it fails the BEGIN:VCALENDAR
// check; blank-only names include an ideographic space. The lambda turns each row's Name into the
// test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    testing::Values(
        BadInput{"NoCommand", {}, nullptr, "no command given: try varnok-duty --help", 2},
        BadInput{"UnknownCommand", {"night"}, nullptr, "unknown command 'night': try varnok-duty --help", 2},
        BadInput{"UnknownOption", {"day", "--bogus"}, nullptr, "Unknown option 'bogus'.", 2},
        BadInput{"UnknownAssignment",
                 {"day", "--assignment", "Group 9"},
                 nullptr,
                 "unknown assignment 'Group 9': use 1 to 7 or \"Group 1\" to \"Group 7\"",
                 2},
        BadInput{"DepartmentGiven",
                 {"day", "-a", "TFD"},
                 nullptr,
                 "TFD has no duty rotation: choose a group, 1 to 7",
                 2},
        BadInput{"DepartmentSaved",
                 {"day"},
                 "[Config]\nWorkAssign=TFD\n",
                 "the saved assignment is TFD, which has no duty rotation: choose a group with --assignment",
                 2},
        BadInput{"NothingSaved",
                 {"day"},
                 nullptr,
                 "the saved assignment is TFD, which has no duty rotation: choose a group with --assignment",
                 2},
        BadInput{"MalformedDate",
                 {"day", "2027-02-30", "-a", "3"},
                 nullptr,
                 "'2027-02-30' is not a date: use YYYY-MM-DD, today or tomorrow",
                 2},
        BadInput{"TwoDates",
                 {"day", "2027-01-15", "2027-01-16", "-a", "3"},
                 nullptr,
                 "unexpected argument '2027-01-16'",
                 2},
        BadInput{"FromAfterTo",
                 {"csv", "-a", "3", "--from", "2027-02-01", "--to", "2027-01-31"},
                 nullptr,
                 "--from 2027-02-01 is after --to 2027-01-31",
                 2},
        BadInput{"MalformedFrom",
                 {"csv", "-a", "3", "--from", "15.01.2027"},
                 nullptr,
                 "'15.01.2027' is not a date: use YYYY-MM-DD, today or tomorrow",
                 2},
        BadInput{"CsvTakesNoOperand", {"csv", "-a", "3", "2027"}, nullptr, "unexpected argument '2027'", 2},
        BadInput{"DateBeforeYearOne",
                 {"day", "-0001-01-01", "-a", "3"},
                 nullptr,
                 "'-0001-01-01' is not a date: use YYYY-MM-DD, today or tomorrow",
                 2},
        BadInput{"MarkDateBeforeYearOne",
                 {"mark", "-0001-01-01", "leave"},
                 Group3,
                 "'-0001-01-01' is not a date: use YYYY-MM-DD, today or tomorrow",
                 2},
        BadInput{"TallyNegativeYear",
                 {"tally", "-2027", "-a", "3"},
                 nullptr,
                 "-2027 lies outside the duty schedule's years, 2022 to 2100",
                 2},
        BadInput{"UnwritableCsv",
                 {"csv", "-a", "3", "-o", "no-such-folder/duty.csv"},
                 nullptr,
                 "cannot write no-such-folder/duty.csv: its folder does not exist",
                 1},
        BadInput{"IcsBeforeTheSchedule",
                 {"ics", "-a", "3", "--from", "2021-12-31"},
                 nullptr,
                 "2021-12-31 lies outside the duty schedule, 2022-01-01 to 2100-12-31",
                 2},
        BadInput{"IcsAfterTheSchedule",
                 {"ics", "-a", "3", "--to", "2101-01-01"},
                 nullptr,
                 "2101-01-01 lies outside the duty schedule, 2022-01-01 to 2100-12-31",
                 2},
        BadInput{"IcsDepartment",
                 {"ics", "--assignment", "tfd"},
                 nullptr,
                 "TFD has no duty rotation: choose a group, 1 to 7",
                 2},
        BadInput{"ShiftStartAlone",
                 {"ics", "-a", "3", "--shift-start", "07:00"},
                 nullptr,
                 "--shift-start and --shift-hours go together",
                 2},
        BadInput{"ShiftStartNoTime",
                 {"ics", "-a", "3", "--shift-start", "24:00", "--shift-hours", "24"},
                 nullptr,
                 "'24:00' is not a time of day: use HH:MM, 00:00 to 23:59",
                 2},
        BadInput{"ShiftTooLong",
                 {"ics", "-a", "3", "--shift-start", "07:00", "--shift-hours", "25"},
                 nullptr,
                 "'25' is not a shift length: use a whole number of hours, 1 to 24",
                 2},
        BadInput{"RemindNoTime",
                 {"ics", "-a", "3", "--remind", "6pm"},
                 nullptr,
                 "'6pm' is not a reminder: use HH:MM for the evening before, or a time before the start "
                 "such as 90m, 2h or 1h30m, at most 7d",
                 2},
        BadInput{"RemindTooEarly",
                 {"ics", "-a", "3", "--remind", "8d"},
                 nullptr,
                 "'8d' is not a reminder: use HH:MM for the evening before, or a time before the start "
                 "such as 90m, 2h or 1h30m, at most 7d",
                 2},
        BadInput{"RemindEmpty",
                 {"ics", "-a", "3", "--remind", ""},
                 nullptr,
                 "'' is not a reminder: use HH:MM for the evening before, or a time before the start "
                 "such as 90m, 2h or 1h30m, at most 7d",
                 2},
        BadInput{"RunsWithShifts",
                 {"ics", "-a", "3", "--runs", "--shift-start", "07:00", "--shift-hours", "24"},
                 nullptr,
                 "--runs and --shift-start exclude each other: a shift is one event a day",
                 2},
        BadInput{"OpenWithOutput",
                 {"ics", "-a", "3", "--open", "-o", "x.ics"},
                 nullptr,
                 "--open and --output exclude each other",
                 2},
        BadInput{"UnwritableIcs",
                 {"ics", "-a", "3", "-o", "no-such-folder/varnok.ics"},
                 nullptr,
                 "cannot write no-such-folder/varnok.ics: its folder does not exist",
                 1},
        BadInput{"YearBeforeTheSchedule",
                 {"year", "2021", "-a", "3"},
                 nullptr,
                 "2021 lies outside the duty schedule's years, 2022 to 2100",
                 2},
        BadInput{"YearAfterTheSchedule",
                 {"year", "2101", "-a", "3"},
                 nullptr,
                 "2101 lies outside the duty schedule's years, 2022 to 2100",
                 2},
        BadInput{"YearNotANumber", {"year", "MMXXVII", "-a", "3"}, nullptr, "'MMXXVII' is not a year", 2},
        BadInput{"YearOtherFormat",
                 {"year", "2027", "-a", "3", "-o", "sheet.jpg"},
                 nullptr,
                 "sheet.jpg: the year sheet is written as a .pdf or a .png file",
                 2},
        BadInput{"UnknownPageSize",
                 {"year", "2027", "-a", "3", "--page-size", "Napkin"},
                 nullptr,
                 "unknown page size 'Napkin': use A4, Letter, Legal, A3 or another standard name",
                 2},
        BadInput{"YearDepartmentSaved",
                 {"year", "2027"},
                 "[Config]\nWorkAssign=TFD\n",
                 "the saved assignment is TFD, which has no duty rotation: choose a group with --assignment",
                 2},
        BadInput{"UnwritableYear",
                 {"year", "2027", "-a", "3", "-o", "no-such-folder/sheet.pdf"},
                 nullptr,
                 "cannot write no-such-folder/sheet.pdf: its folder does not exist",
                 1},
        BadInput{"AllWithAssignment",
                 {"day", "--all", "-a", "3"},
                 nullptr,
                 "--all and --assignment exclude each other",
                 2},
        BadInput{"MarkUnknownKind",
                 {"mark", "2027-01-15", "vacation"},
                 Group3,
                 "unknown kind 'vacation': use leave, sick, traded-away, held-over, extra-shift or note",
                 2},
        BadInput{"MarkNoKind",
                 {"mark", "2027-01-15"},
                 Group3,
                 "no kind given: leave, sick, traded-away, held-over, extra-shift or note; or --clear",
                 2},
        BadInput{"MarkBeforeTheCalendar",
                 {"mark", "2021-12-30", "note"},
                 Group3,
                 "2021-12-30 lies outside the calendar, 2021-12-31 to 2100-12-31",
                 2},
        BadInput{"MarkAfterTheCalendar",
                 {"mark", "2101-01-01", "note"},
                 Group3,
                 "2101-01-01 lies outside the calendar, 2021-12-31 to 2100-12-31",
                 2},
        BadInput{"MarkEmptyNote",
                 {"mark", "2027-01-15", "leave", "--note", ""},
                 Group3,
                 "the note is empty: leave out --note for a mark without one",
                 2},
        BadInput{"MarkLongNote",
                 {"mark", "2027-01-15", "note", "--note", QString(201, QChar(0x00E9))},
                 Group3,
                 "the note has 201 characters, more than 200",
                 2},
        BadInput{"MarkZeroHours",
                 {"mark", "2027-01-16", "extra-shift", "--hours", "0"},
                 Group3,
                 "'0' is not a number of hours: use a number above 0 and below 48",
                 2},
        BadInput{"MarkTooManyHours",
                 {"mark", "2027-01-16", "extra-shift", "--hours", "48"},
                 Group3,
                 "'48' is not a number of hours: use a number above 0 and below 48",
                 2},
        BadInput{"MarkHoursNoNumber",
                 {"mark", "2027-01-16", "extra-shift", "--hours", "twelve"},
                 Group3,
                 "'twelve' is not a number of hours: use a number above 0 and below 48",
                 2},
        BadInput{"MarkHoursOnLeave",
                 {"mark", "2027-01-15", "leave", "--hours", "8"},
                 Group3,
                 "--hours goes with extra-shift and held-over only",
                 2},
        BadInput{"MarkClearWithKind",
                 {"mark", "2027-01-15", "leave", "--clear"},
                 Group3,
                 "--clear takes no kind, --note, --hours or --with",
                 2},
        // Hold-overs and colleagues, over a days file that stays as it was.
        BadInput{"HoldOverOnADayOff",
                 {"mark", "2027-01-12", "held-over", "--hours", "3"},
                 Group3,
                 "2027-01-12 is an off-duty day for Group 3: Held over needs a duty day",
                 2,
                 TwoMarks},
        BadInput{"HoldOverOnARegularDayOff",
                 {"mark", "2027-01-16", "held-over", "--hours", "3"},
                 Group3,
                 "2027-01-16 is a regular day off for Group 3: Held over needs a duty day",
                 2,
                 TwoMarks},
        BadInput{"HoldOverWithoutHours",
                 {"mark", "2027-01-15", "held-over"},
                 Group3,
                 "a hold-over needs its hours: --hours N, above 0 and below 24",
                 2,
                 TwoMarks},
        BadInput{"HoldOverOfADay",
                 {"mark", "2027-01-15", "held-over", "--hours", "24"},
                 Group3,
                 "'24' is not a number of hours: use a number above 0 and below 24",
                 2,
                 TwoMarks},
        BadInput{"HoldOverOfMore",
                 {"mark", "2027-01-15", "held-over", "--hours", "30"},
                 Group3,
                 "'30' is not a number of hours: use a number above 0 and below 24",
                 2,
                 TwoMarks},
        BadInput{"HoldOverOfNone",
                 {"mark", "2027-01-15", "held-over", "--hours", "0"},
                 Group3,
                 "'0' is not a number of hours: use a number above 0 and below 24",
                 2,
                 TwoMarks},
        BadInput{"WithOnLeave",
                 {"mark", "2027-01-15", "leave", "--with", "Dana"},
                 Group3,
                 WithOnlyOnTrades,
                 2,
                 TwoMarks},
        BadInput{"WithOnSick",
                 {"mark", "2027-01-15", "sick", "--with", "Dana"},
                 Group3,
                 WithOnlyOnTrades,
                 2,
                 TwoMarks},
        BadInput{"WithOnANote",
                 {"mark", "2027-01-12", "note", "--note", "y", "--with", "Dana"},
                 Group3,
                 WithOnlyOnTrades,
                 2,
                 TwoMarks},
        BadInput{"WithOnAHoldOver",
                 {"mark", "2027-01-15", "held-over", "--hours", "2", "--with", "Dana"},
                 Group3,
                 WithOnlyOnTrades,
                 2,
                 TwoMarks},
        BadInput{"WithAnEmptyName",
                 {"mark", "2027-01-15", "traded-away", "--with", ""},
                 Group3,
                 "--with: the name is empty",
                 2,
                 TwoMarks},
        BadInput{"WithBlanksOnly",
                 {"mark", "2027-01-12", "extra-shift", "--with", " \u3000 "},
                 Group3,
                 "--with: the name is empty",
                 2,
                 TwoMarks},
        BadInput{"WithALongName",
                 {"mark", "2027-01-15", "traded-away", "--with", QString(81, QChar(0x00F8))},
                 Group3,
                 "--with: the name has 81 characters, more than 80",
                 2,
                 TwoMarks},
        BadInput{"WithAControlCharacter",
                 {"mark", "2027-01-15", "traded-away", "--with", "Dana\x1b[2JSmith"},
                 Group3,
                 "--with: the name holds a control character",
                 2,
                 TwoMarks},
        BadInput{"ClearWithAColleague",
                 {"mark", "2027-01-15", "--clear", "--with", "Dana"},
                 Group3,
                 "--clear takes no kind, --note, --hours or --with",
                 2,
                 TwoMarks},
        BadInput{"MarkDoesNotFit",
                 {"mark", "2027-01-16", "leave"},
                 Group3,
                 "2027-01-16 is a regular day off for Group 3: Leave needs a duty day",
                 2},
        BadInput{"MarkCorruptDaysFile",
                 {"mark", "2027-01-15", "leave"},
                 Group3,
                 "the days file {days} cannot be read: it ends inside "
                 "BEGIN:VEVENT of line 3",
                 1,
                 CutOffDays},
        BadInput{"DayCorruptDaysFile",
                 {"day", "2027-01-15"},
                 Group3,
                 "the days file {days} cannot be read: it is not an "
                 "iCalendar file: it does not begin with BEGIN:VCALENDAR",
                 1,
                 "[Config]\nWorkAssign=Group 3\n"},
        BadInput{"MarksCorruptDaysFile",
                 {"marks"},
                 Group3,
                 "the days file {days} cannot be read: it ends inside "
                 "BEGIN:VEVENT of line 3",
                 1,
                 CutOffDays},
        BadInput{"IcsCorruptDaysFile",
                 {"ics", "--rdo"},
                 Group3,
                 "the days file {days} cannot be read: it ends inside "
                 "BEGIN:VEVENT of line 3",
                 1,
                 CutOffDays},
        BadInput{"TallyCorruptDaysFile",
                 {"tally", "2027"},
                 Group3,
                 "the days file {days} cannot be read: it ends inside "
                 "BEGIN:VEVENT of line 3",
                 1,
                 CutOffDays},
        BadInput{"TallyYearAndFrom",
                 {"tally", "2027", "--from", "2027-02-01"},
                 Group3,
                 "a YEAR and --from or --to exclude each other",
                 2},
        BadInput{"TallyBeforeTheSchedule",
                 {"tally", "--from", "2021-12-31", "--to", "2022-01-31"},
                 Group3,
                 "2021-12-31 lies outside the duty schedule, 2022-01-01 to 2100-12-31",
                 2},
        BadInput{"TallyYearOutside",
                 {"tally", "2101"},
                 Group3,
                 "2101 lies outside the duty schedule's years, 2022 to 2100",
                 2},
        BadInput{"TallyShiftHours",
                 {"tally", "--shift-hours", "50"},
                 Group3,
                 "'50' is not a shift length: use a number of hours above 0 and below 48",
                 2},
        BadInput{"TallyLagAlone",
                 {"tally", "2027", "--lag", "3"},
                 Group3,
                 "--lag and --csv go with --by-payday",
                 2},
        BadInput{
            "TallyCsvAlone", {"tally", "2027", "--csv"}, Group3, "--lag and --csv go with --by-payday", 2},
        BadInput{"TallyLongLag",
                 {"tally", "2027", "--by-payday", "--lag", "61"},
                 Group3,
                 "'61' is not a lag: use a whole number of days, 0 to 60",
                 2},
        BadInput{"TallyNegativeLag",
                 {"tally", "2027", "--by-payday", "--lag", "-1"},
                 Group3,
                 "'-1' is not a lag: use a whole number of days, 0 to 60",
                 2},
        BadInput{"TradesCorruptDaysFile",
                 {"trades"},
                 nullptr,
                 "the days file {days} cannot be read: it ends inside "
                 "BEGIN:VEVENT of line 3",
                 1,
                 CutOffDays},
        BadInput{"TradesTakeNoOperand", {"trades", "2027"}, nullptr, "unexpected argument '2027'", 2},
        BadInput{"TallyDepartment",
                 {"tally", "2027"},
                 "[Config]\nWorkAssign=TFD\n",
                 "the saved assignment is TFD, which has no duty rotation: choose a group with --assignment",
                 2},
        BadInput{"SyncNotSetUp",
                 {"sync"},
                 Group3,
                 "calendar sync is not set up: varnok-duty sync URL [options] --save",
                 2},
        BadInput{"SyncOptionsWithoutUrl",
                 {"sync", "--rdo"},
                 Group3,
                 "without a URL, sync runs as saved: name the URL to change what it syncs",
                 2},
        BadInput{"SyncNotAUrl",
                 {"sync", "dav.example.org/cal"},
                 Group3,
                 "'dav.example.org/cal' is not the URL of a calendar: use https://HOST/PATH",
                 2},
        BadInput{"SyncUserInTheUrl",
                 {"sync", "https://alice:pw@dav.example.org/cal/"},
                 Group3,
                 "give the user name with --user, not in the URL",
                 2},
        BadInput{
            "SyncPasswordOverPlainHttp",
            {"sync", "http://dav.example.org/cal/", "--user", "alice"},
            Group3,
            "http://dav.example.org/cal/ is plain http: the password would cross the network unencrypted. "
            "Use https://, or --allow-http if you trust every network between here and dav.example.org",
            2},
        BadInput{
            "SyncForgetWithMore", {"sync", "--forget", "--rdo"}, Group3, "--forget takes nothing else", 2},
        BadInput{
            "SyncBadCalendarOption",
            {"sync", "https://dav.example.org/cal/", "--remind", "soon"},
            Group3,
            "'soon' is not a reminder: use HH:MM for the evening before, or a time before the start such as "
            "90m, 2h or 1h30m, at most 7d",
            2},
        BadInput{"SyncDepartment",
                 {"sync", "https://dav.example.org/cal/"},
                 "[Config]\nWorkAssign=TFD\n",
                 "the saved assignment is TFD, which has no duty rotation: choose a group with --assignment",
                 2}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.Name); });

// The saved settings carry an On-Duty color that is not a color, yet day still succeeds, because
// day uses no color; compare the year test below, where a bad color stops the command.
TEST(DutyToolProcess, DayAnswersForTheSavedGroupAndTheGivenOne) {
    const ToolHome home;
    home.WriteSettings("[Config]\nWorkAssign=Group 5\n[Colors]\nOn-Duty=not a color\n");
    // No -a here, so the answer comes from the saved Group 5; 2027-01-15 being a payday is
    // appended after the duty status.
    ToolRun run = home.Run({"day", "2027-01-15"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "Friday, January 15, 2027: Group 5 off duty, payday\n");

    // The same date for a given assignment: the lowercase "group 3" is accepted and overrides the
    // saved group for this run only.
    run = home.Run({"day", "2027-01-15", "--assignment", "group 3"});
    EXPECT_EQ(run.Out.toStdString(), "Friday, January 15, 2027: Group 3 on duty, payday\n");
}

// --all prints one line per group, Groups 1 to 7 in order, for the date given. On 2022-01-01, the
// schedule's first day, Groups 1, 2 and 7 are on duty, Group 3 has its regular day off and the
// rest are off; no payday is added for that date.
TEST(DutyToolProcess, AllGivesOneLinePerGroup) {
    const ToolHome home;
    const ToolRun run = home.Run({"day", "2022-01-01", "--all"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "Saturday, January 1, 2022: Group 1 on duty\n"
                                     "Saturday, January 1, 2022: Group 2 on duty\n"
                                     "Saturday, January 1, 2022: Group 3 regular day off\n"
                                     "Saturday, January 1, 2022: Group 4 off duty\n"
                                     "Saturday, January 1, 2022: Group 5 off duty\n"
                                     "Saturday, January 1, 2022: Group 6 off duty\n"
                                     "Saturday, January 1, 2022: Group 7 on duty\n");
}

// The same table must come out byte for byte whether it goes to standard output or to a file: a
// header row, one row per day, CRLF line endings, and the payday column following the same payday
// as the day test.
TEST(DutyToolProcess, CsvGoesToTheFileOrToStandardOutput) {
    const ToolHome home;
    const QStringList arguments = {"csv", "-a", "4", "--from", "2027-01-14", "--to", "2027-01-15"};
    const std::string table = "date,weekday,assignment,duty,payday,mark,note\r\n"
                              "2027-01-14,Thursday,Group 4,regular day off,no,,\r\n"
                              "2027-01-15,Friday,Group 4,regular day off,yes,,\r\n";
    // Without -o the table goes to standard output.
    ToolRun run = home.Run(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), table);

    // With -o the file gets the table and standard output stays empty; the relative name lands in
    // the home's folder.
    run = home.Run(arguments + QStringList{"-o", "duty.csv"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
    // The file is looked for under the home's path, which shows that the run's working directory
    // is that folder.
    QFile file(home.Path() + QStringLiteral("/duty.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), table);
}

// With no --from or --to, csv covers the current calendar year: its first and last days must
// appear and January 1 of the next year must not.
TEST(DutyToolProcess, CsvCoversThisYearByDefault) {
    const ToolHome home;
    const ToolRun run = home.Run({"csv", "-a", "1"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Each date is matched after a CRLF, so it only matches the start of a row and never text
    // inside a note column.
    const QByteArray year = QByteArray::number(QDate::currentDate().year());
    EXPECT_TRUE(run.Out.contains("\r\n" + year + "-01-01,")) << run.Out.left(200).toStdString();
    EXPECT_TRUE(run.Out.contains("\r\n" + year + "-12-31,"));
    EXPECT_FALSE(run.Out.contains("\r\n" + QByteArray::number(QDate::currentDate().year() + 1) + "-01-01,"));
}

// Windows always has a desktop to open files on.
#ifndef _WIN32
TEST(DutyToolProcess, OpenWithoutADesktopWritesTheFileAndSaysWhyItCannotOpenIt) {
    // The home's environment sets neither DISPLAY nor WAYLAND_DISPLAY, so --open still writes the
    // file, into Documents under the home with a name built from group, year and type, and then
    // exits 1 with the reason it cannot open it.
    const ToolHome home;
    // One row per command that takes --open: ics with a full-year range, and the year sheet, which
    // defaults to PDF.
    const struct {
        QStringList Arguments;
        const char* Name;
    } rows[] = {
        {{"ics", "-a", "3", "--open", "--from", "2027-01-01", "--to", "2027-12-31"}, "Group 3 duty 2027.ics"},
        {{"year", "2027", "-a", "3", "--open"}, "Group 3 duty 2027.pdf"}};
    // The same home serves both rows; each row writes a different file name, so the second cannot
    // be confused with the first.
    for (const auto& row : rows) {
        const ToolRun run = home.Run(row.Arguments);
        // The expected path of the written file; it also appears verbatim in the expected error
        // line.
        const QString file = home.Path() + QStringLiteral("/Documents/") + QString::fromUtf8(row.Name);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err.toStdString(),
                  "varnok-duty: cannot open " + file.toStdString() +
                      ": no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        // The file must exist even though the command failed: only the opening step is refused.
        EXPECT_TRUE(QFile::exists(file)) << row.Name;
    }
}
#endif

// SOURCE_DATE_EPOCH replaces the current time, so two runs must give identical calendars; the
// expected DTSTAMP is that epoch second written in UTC.
TEST(DutyToolProcess, IcsBytesRepeatWithSourceDateEpoch) {
    const ToolHome home;
    home.WriteSettings("[Config]\nWorkAssign=Group 2\n");
    // A copy of the home's environment, so the extra variable affects only these two runs.
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    // Both runs take Group 2 from the saved settings, since no -a is given.
    const ToolRun first = home.Run({"ics", "--rdo", "--paydays"}, environment);
    const ToolRun second = home.Run({"ics", "--rdo", "--paydays"}, environment);
    EXPECT_EQ(first.ExitCode, 0) << first.Err.toStdString();
    EXPECT_TRUE(first.Out.contains("\r\nDTSTAMP:20231114T221320Z\r\n"));
    // Out is a byte array, so the summary is matched as raw UTF-8 bytes, not as decoded text.
    EXPECT_TRUE(first.Out.contains("\r\nSUMMARY:On duty \xe2\x80\x93 Group 2\r\n"));
    // The whole output is compared, so any varying field, not only DTSTAMP, would make the runs
    // differ.
    EXPECT_EQ(first.Out, second.Out);
}

// The options reach the file: one series per day unless --runs, and the reminder's trigger.
TEST(DutyToolProcess, IcsFormAndReminderFollowTheOptions) {
    // Each row adds options to one January range for Group 3 and names the UID prefix its events
    // must carry, plus the alarm trigger expected, or nullptr for no alarm. The UID prefix shows
    // the form: dutyday for a series per day, duty with --runs, shift with --shift-start.
    const ToolHome home;
    const QStringList january = {"ics", "-a", "3", "--from", "2027-01-01", "--to", "2027-01-31"};
    const struct {
        QStringList Extra;
        const char* Uid;
        // The 18:00 row expects -PT6H: a reminder at 18:00 the evening before is six hours before
        // the day starts at midnight. 90M and 1h30m both give -PT1H30M, so the minutes are folded
        // into hours and the unit's case does not matter.
        const char* Trigger;
    } rows[] = {
        {{}, "\r\nUID:group3-dutyday-", nullptr},
        {{"--runs"}, "\r\nUID:group3-duty-", nullptr},
        {{"--remind", "18:00"}, "\r\nUID:group3-dutyday-", "\r\nTRIGGER:-PT6H\r\n"},
        {{"--runs", "--remind", "1h30m"}, "\r\nUID:group3-duty-", "\r\nTRIGGER:-PT1H30M\r\n"},
        {{"--shift-start", "07:00", "--shift-hours", "24", "--remind", "90M"},
         "\r\nUID:group3-shift-",
         "\r\nTRIGGER:-PT1H30M\r\n"},
    };
    // Each row is a separate run over the same home.
    for (const auto& row : rows) {
        const ToolRun run = home.Run(january + row.Extra);
        // The added options, joined for the failure messages below.
        const std::string arguments = row.Extra.join(' ').toStdString();
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(row.Uid)) << arguments;
        // An alarm block must appear exactly when the row expects a trigger, and never otherwise.
        EXPECT_EQ(run.Out.contains("BEGIN:VALARM\r\nACTION:DISPLAY\r\n"), row.Trigger != nullptr)
            << arguments;
        if (row.Trigger != nullptr) {
            // Equal counts mean every alarm in the file carries the row's trigger, not just one of
            // them.
            EXPECT_EQ(run.Out.count("BEGIN:VALARM"), run.Out.count(row.Trigger)) << arguments;
        }
    }
}

#ifndef _WIN32
// Root ignores permission bits but not a file-size limit: the calendar cannot be written whole, so the
// command must fail and leave the old file as it was, with no temporary file beside it.
TEST(DutyToolProcess, AFailedWriteLeavesTheOldFile) {
    // An existing target holding "old calendar" is the file that must survive the failed write.
    const ToolHome home;
    QDir(home.Path()).mkdir(QStringLiteral("out"));
    const QString target = home.Path() + QStringLiteral("/out/duty.ics");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old calendar");
    old.close();
    // The lambda caps file size at 1024 bytes, which the calendar exceeds. It also ignores
    // SIGXFSZ: by default that signal would kill the process at the limit, leaving no exit code 1
    // and no error line to check.
    const ToolRun run = home.Run({"ics", "-a", "3", "-o", target}, home.Environment(), [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The expected message names the size limit, so the tool has to tell this failure apart from a
    // generic write error.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(), "varnok-duty: cannot write " + target.toStdString() +
                                         ": the file would pass the file-size limit\n");
    // The old file is reopened and must still hold exactly its original bytes.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old calendar"));
    // Hidden entries are listed too, so a dot-named temporary file left beside the target would
    // show up as a second entry.
    EXPECT_EQ(QDir(home.Path() + QStringLiteral("/out"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("duty.ics")});
}
#endif

// Root may write into a read-only folder, but nobody can replace a folder by a file: the failed write
// must leave the folder as it was and no temporary file beside it.
TEST(DutyToolProcess, AFailedWriteLeavesNoTemporaryFile) {
    // The target path is made a folder holding a subfolder, so writing the CSV there can never
    // succeed.
    const ToolHome home;
    QDir(home.Path()).mkpath(QStringLiteral("out/duty.csv/inside"));
    const QString target = home.Path() + QStringLiteral("/out/duty.csv");
    // A CSV is written to the folder's path; the tool must refuse, not write inside it or remove
    // it.
    const ToolRun run = home.Run({"csv", "-a", "3", "-o", target});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(),
              "varnok-duty: cannot write " + target.toStdString() + ": it is a folder\n");
    // Only the folder itself may remain in out: no temporary file, hidden or not, beside it.
    EXPECT_EQ(QDir(home.Path() + QStringLiteral("/out"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("duty.csv")});
    // The folder's content must survive, so the failed write did not replace or empty it.
    EXPECT_TRUE(QDir(target + QStringLiteral("/inside")).exists());
}

// The RDO color cannot be read as a number, so the settings error is reported with the settings
// file's path and exit 1, and the year sheet is never created. Compare the day test, where a bad
// color did not matter.
TEST(DutyToolProcess, ABadColorStopsTheYearSheetBeforeAnyFileIsWritten) {
    const ToolHome home;
    home.WriteSettings("[Config]\nWorkAssign=Group 3\n[Colors]\nRDO=Golden Rod\n");
    const ToolRun run = home.Run({"year", "2027", "-o", "sheet.pdf"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(), "varnok-duty: settings file " + home.SettingsFile().toStdString() +
                                         ": 'Golden Rod' is not a valid integer value\n");
    EXPECT_FALSE(QFile::exists(home.Path() + QStringLiteral("/sheet.pdf")));
    // The other commands use no color and still work.
    EXPECT_EQ(home.Run({"day", "2027-01-15"}).ExitCode, 0);
}

// The page's size in whole points, from the PDF's MediaBox.
QSize PdfPageSize(const QString& file) {
    // Returns an empty QSize when the file cannot be read or has no matching MediaBox, which never
    // equals a real page size, so the comparison in the test fails.
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    // Compiled once and reused; it only matches a box whose origin is 0 0 and reads the first
    // match in the file.
    static const QRegularExpression mediaBox(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF survive and the
    // regular expression can scan the whole file.
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(pdf.readAll()));
    if (!match.hasMatch())
        return {};
    // The box is given in points and rounded to whole points: A3 is 297 mm, about 841.89 points,
    // which rounds to 842.
    return QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
}

// A size named with --page-size wins over the locale; without it the locale picks it. The home's
// own environment gives Letter, and en_GB gives A4.
TEST(DutyToolProcess, YearPageSizeFollowsTheLocaleUnlessNamed) {
    const ToolHome home;
    const QString sheet = home.Path() + QStringLiteral("/sheet.pdf");
    // A British locale, used to show that a named size overrides it and that, unnamed, it yields
    // A4.
    QProcessEnvironment british = home.Environment();
    british.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    struct Row {
        QStringList Extra;
        QProcessEnvironment Environment;
        QSize PageSize;
    };
    // Letter is 8.5 by 11 inches at 72 points per inch, 612 by 792; Legal is 8.5 by 14, 612 by
    // 1008; A3 is 842 by 1191 and A4 595 by 842.
    std::vector<Row> rows = {{{"--page-size", "a3"}, home.Environment(), QSize(842, 1191)},
                             {{"--page-size", "Legal"}, british, QSize(612, 1008)}};
#ifndef _WIN32
    // Windows takes the locale from the user's settings, not from a program's environment.
    rows.push_back({{}, home.Environment(), QSize(612, 792)}); // Letter
    rows.push_back({{}, british, QSize(595, 842)});            // A4
#endif
    // Every row writes the same sheet path, so each check reads the file its own run just wrote.
    for (const auto& row : rows) {
        const ToolRun run =
            home.Run(QStringList{"year", "2027", "-a", "3", "-o", sheet} + row.Extra, row.Environment);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(PdfPageSize(sheet), row.PageSize) << row.Extra.join(' ').toStdString();
    }
}

// Without -o the year sheet is a PDF on standard output, even when DISPLAY and WAYLAND_DISPLAY
// point at displays that do not exist; with -o the extension picks the format, in either letter
// case.
TEST(DutyToolProcess, YearWritesPdfToStandardOutputAndPngByExtension) {
    const ToolHome home;
    // Display variables naming nothing, so any attempt to reach a display would produce an error
    // on standard error.
    QProcessEnvironment unreachable = home.Environment();
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    unreachable.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("varnok-no-such-display"));
    const ToolRun pdf = home.Run({"year", "2030", "-a", "6"}, unreachable);
    EXPECT_EQ(pdf.ExitCode, 0) << pdf.Err.toStdString();
    // Standard error must be empty, not just the exit code 0, so a warning about the display would
    // also fail the test.
    EXPECT_TRUE(pdf.Err.isEmpty()) << pdf.Err.toStdString();
    EXPECT_TRUE(pdf.Out.startsWith("%PDF-")) << pdf.Out.left(16).toStdString();

    // sheet.PNG in capitals: the extension is matched whatever its case.
    const ToolRun png = home.Run({"year", "2030", "-a", "6", "-o", "sheet.PNG"});
    EXPECT_EQ(png.ExitCode, 0) << png.Err.toStdString();
    EXPECT_TRUE(png.Out.isEmpty());
    QFile file(home.Path() + QStringLiteral("/sheet.PNG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must begin with the eight-byte PNG signature.
    EXPECT_TRUE(file.readAll().startsWith("\x89PNG\r\n\x1a\n"));
}

// The payday marks come from --paydays or from the saved switch: the pictures show which (a PDF
// holds its time of making, a PNG only its pixels).
TEST(DutyToolProcess, YearUnderlinesPaydaysWhenAskedOrSaved) {
    const ToolHome home;
    // Writes the sheet as PNG with the given extra options and returns its bytes, or an empty
    // array if the file cannot be opened; each call overwrites the previous sheet.
    const auto sheet = [&](const QStringList& extra) {
        const ToolRun run = home.Run(QStringList{"year", "2027", "-a", "3", "-o", "sheet.png"} + extra);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        QFile file(home.Path() + QStringLiteral("/sheet.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // ShowPaydays=0 gives a plain sheet and, with --paydays, the marked one.
    home.WriteSettings("[Config]\nShowPaydays=0\n");
    const QByteArray plain = sheet({});
    const QByteArray asked = sheet({"--paydays"});
    // Rewriting the settings switches the saved value on; the next run, without --paydays, must
    // draw the same pixels as the asked-for run.
    home.WriteSettings("[Config]\nShowPaydays=1\n");
    const QByteArray saved = sheet({});
    // Guards the comparisons: if no file were written, every call would return an empty array and
    // two of them would compare equal.
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NE(plain, asked);
    EXPECT_EQ(saved, asked);
}

// Every file and folder under the given folder, hidden ones included, as sorted paths, so two
// listings compare equal whatever order the directory iterator returns.
QStringList Listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// day with no assignment given and none saved fails with exit 2; the listing before and after must
// match, so only reading the settings creates no file or folder.
TEST(DutyToolProcess, ReadingTheSettingsCreatesNothing) {
    const ToolHome home;
    const QStringList before = Listing(home.Path());
    const ToolRun run = home.Run({"day", "today"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(Listing(home.Path()), before);
}

// With a display named that does not exist, a program that tried to connect would fail.
TEST(DutyToolProcess, RunsWithoutADisplayAndNeverConnectsToOne) {
    // Runs once with the home's environment and once with display variables that name nothing;
    // both must answer on standard output with nothing on standard error.
    const ToolHome home;
    QProcessEnvironment unreachable = home.Environment();
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    unreachable.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("varnok-no-such-display"));
    for (const QProcessEnvironment& environment : {home.Environment(), unreachable}) {
        // "tomorrow" is a relative date, so the check only looks for the group, not for a fixed
        // date or status.
        const ToolRun run = home.Run({"day", "tomorrow", "-a", "2"}, environment);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        // The space after the group number keeps "Group 2" from matching a longer number.
        EXPECT_TRUE(run.Out.contains(": Group 2 ")) << run.Out.toStdString();
    }
}

// Qt Gui and the graphics libraries behind it cost more start-up time than the whole answer; only
// the year sheet and --open may load them. Qt Network and the keyring are for sync alone. Linux: the
// loader's trace names every library it loads.
#ifndef _WIN32
TEST(DutyToolProcess, DayCsvAndIcsLoadQtCoreOnly) {
    // LD_DEBUG=libs makes the glibc dynamic loader print each library it looks for and loads on
    // standard error, so Err shows what every run loaded.
    const ToolHome home;
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    for (const QStringList& arguments : {QStringList{"day", "-a", "3"}, QStringList{"csv", "-a", "3"},
                                         QStringList{"ics", "-a", "3", "--rdo", "--paydays"}}) {
        const ToolRun run = home.Run(arguments, environment);
        EXPECT_EQ(run.ExitCode, 0) << arguments.join(' ').toStdString();
        // Without this check, a loader that printed no trace would make every absence test below
        // pass with nothing proved.
        EXPECT_TRUE(run.Err.contains("libQt6Core.so")) << "the loader's trace is missing";
        // None of these may appear for day, csv or ics.
        for (const char* library : {"libQt6Gui.so", "libQt6Network.so", "libqt6keychain.so", "libQt6DBus.so"})
            EXPECT_FALSE(run.Err.contains(library)) << arguments.join(' ').toStdString() << ": " << library;
    }
    // The year sheet needs Qt Gui but still not Qt Network.
    const ToolRun year = home.Run({"year", "2027", "-a", "3", "-o", "sheet.pdf"}, environment);
    EXPECT_EQ(year.ExitCode, 0);
    EXPECT_TRUE(year.Err.contains("libQt6Gui.so")) << "the year sheet is drawn by the helper, with Qt Gui";
    EXPECT_FALSE(year.Err.contains("libQt6Network.so"));
    // sync --help is enough to start the sync helper: it must load Qt Network and not Qt Gui.
    const ToolRun sync = home.Run({"sync", "--help"}, environment);
    EXPECT_EQ(sync.ExitCode, 0);
    EXPECT_TRUE(sync.Err.contains("libQt6Network.so")) << "sync runs in its helper, with Qt Network";
    EXPECT_FALSE(sync.Err.contains("libQt6Gui.so"));
}
#else
// Windows: varnok-duty.exe beside Qt Core and the compiler's runtime alone answers; a program that
// needed more would not start there. The helpers of the year sheet and of sync need Qt Gui and Qt
// Network.
TEST(DutyToolProcess, DayCsvAndIcsLoadQtCoreOnly) {
    // The executable and its helpers are copied into a folder holding only Qt Core and the runtime
    // DLLs. Windows looks for DLLs beside the program, so a command that needs anything else fails
    // to start there.
    const ToolHome home;
    // The build's path to the executable; its folder is where the copied files come from.
    const QString beside = QFileInfo(QStringLiteral(VARNOK_DUTY_EXECUTABLE)).absolutePath();
    const QString alone = home.Path() + QStringLiteral("/alone");
    ASSERT_TRUE(QDir().mkpath(alone));
    // Copies one file from the build folder into the bare folder and reports whether it worked.
    const auto copy = [&](const char* file) {
        return QFile::copy(beside + QLatin1Char('/') + QLatin1String(file),
                           alone + QLatin1Char('/') + QLatin1String(file));
    };
    for (const char* file : {"varnok-duty.exe", "varnok-duty-gui.exe", "varnok-duty-sync.exe", "Qt6Core.dll",
                             "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"})
        ASSERT_TRUE(copy(file)) << file;
    const QString program = alone + QStringLiteral("/varnok-duty.exe");
    for (const QStringList& arguments : {QStringList{"day", "-a", "3"}, QStringList{"csv", "-a", "3"},
                                         QStringList{"ics", "-a", "3", "--rdo", "--paydays"}}) {
        // day, csv and ics must all succeed with only these files present.
        const ToolRun run = home.RunExecutable(program, arguments);
        EXPECT_EQ(run.ExitCode, 0) << arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
    }
    // Without Qt Gui the year sheet must fail and must leave no PDF behind.
    const ToolRun year = home.RunExecutable(program, {"year", "2027", "-a", "3", "-o", "sheet.pdf"});
    EXPECT_NE(year.ExitCode, 0) << "the year sheet is drawn by the helper, with Qt Gui";
    EXPECT_FALSE(QFile::exists(home.Path() + QStringLiteral("/sheet.pdf")));
    // sync fails while Qt Network is missing.
    EXPECT_NE(home.RunExecutable(program, {"sync", "--help"}).ExitCode, 0)
        << "sync runs in its helper, with Qt Network";
    // Adding Qt Network alone is enough for sync, showing it needs no Qt Gui.
    ASSERT_TRUE(copy("Qt6Network.dll"));
    EXPECT_EQ(home.RunExecutable(program, {"sync", "--help"}).ExitCode, 0) << "and without Qt Gui";
}
#endif

// The version line joins the program name with the build's version string as one literal. The main
// help must list each command on its own line, indented two spaces and followed by a space; day
// --help must mention --all.
TEST(DutyToolProcess, HelpAndVersion) {
    const ToolHome home;
    ToolRun run = home.Run({"--version"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out.toStdString(), "varnok-duty " VARNOK_VERSION "\n");
    run = home.Run({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.startsWith("Usage: varnok-duty [options] COMMAND [options]\n"))
        << run.Out.toStdString();
    for (const char* command : {"day", "csv", "ics", "year", "mark", "marks", "tally", "sync"})
        EXPECT_TRUE(run.Out.contains(QByteArray("\n  ") + command + " ")) << command;
    run = home.Run({"day", "--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.startsWith("Usage: varnok-duty day [options] [DATE]\n")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("--all")) << run.Out.toStdString();
}

#ifndef _WIN32
// A write past a file-size limit fails even for root: the mark is not written, the old days file
// stays as it was, and the command says so with exit 1. The shell ignores the limit's signal for it.
TEST(DutyToolProcess, AMarkThatCannotBeWrittenLeavesTheDaysFile) {
    // The 150-character note makes the days file larger than 512 bytes. ulimit -f counts in
    // 512-byte blocks, so with a limit of 1 any rewrite of the whole file passes the limit.
    const ToolHome home;
    home.WriteSettings("[Config]\nWorkAssign=Group 3\n");
    ASSERT_EQ(home.Run({"mark", "2027-01-15", "leave", "--note", QString(150, QLatin1Char('x'))}).ExitCode,
              0);
    const QByteArray old = home.DaysBytes();
    ASSERT_GT(old.size(), 512);
    // The tool runs through sh so the shell can set the limit and ignore SIGXFSZ before exec; a
    // signal ignored this way stays ignored in the program that exec starts.
    QProcess shell;
    shell.setProcessEnvironment(home.Environment());
    // In sh -c the first argument after the script becomes $0, here the tool's executable, and the
    // rest become "$@".
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""),
                 QStringLiteral(VARNOK_DUTY_EXECUTABLE), QStringLiteral("mark"), QStringLiteral("2027-01-14"),
                 QStringLiteral("sick")});
    // Waits at most 60 seconds for the shell and the tool to finish.
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_EQ(shell.readAllStandardError().toStdString(), "varnok-duty: cannot write " +
                                                              home.DaysFile().toStdString() +
                                                              ": the file would pass the file-size limit\n");
    // The old file must keep exactly its bytes after the failed mark.
    EXPECT_EQ(home.DaysBytes(), old);
    // Only the lock file, the days file and the settings file may remain, sorted by name, so no
    // hidden or temporary file is left beside them.
    EXPECT_EQ(QDir(home.ConfigHome() + QStringLiteral("/Orvane/Varnok"))
                  .entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".vnTolmere-days.ics.lock", "vnTolmere-days.ics", "vnTolmere.ini"}));
}
#endif

// Two threads, each running varnok-duty mark for its own days one after another, at the same time:
// every process reads, changes and replaces the file under the lock, so no mark is lost.
TEST(DutyToolProcess, TwoProcessesMarkingDifferentDaysLoseNeither) {
    // Writer 0 marks even offsets from 2027-03-01 and writer 1 odd ones, 20 each, covering 40 days
    // in all: for example i = 3 for writer 1 is offset 7, 2027-03-08, and offset 39 is 2027-04-09.
    constexpr int MarksEach = 20;
    const ToolHome home;
    home.WriteSettings("[Config]\nWorkAssign=Group 3\n");
    // Each thread records failures in its own vector, so the two threads never write to the same
    // container.
    std::vector<std::string> failures[2];
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 2; ++writer) {
        // Each thread waits for every run to finish before starting the next, so each writer has
        // at most one process at a time, racing only against the other writer.
        writers.emplace_back([&home, &failures, writer] {
            for (int i = 0; i < MarksEach; ++i) {
                const QString day = QDate(2027, 3, 1).addDays(2 * i + writer).toString(Qt::ISODate);
                const ToolRun run =
                    home.Run({"mark", day, "note", "--note", QStringLiteral("writer %1").arg(writer)});
                if (run.ExitCode != 0)
                    failures[writer].push_back(day.toStdString() + ": " + run.Err.toStdString());
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // On failure, prints the first failure of whichever writer has one.
    EXPECT_TRUE(failures[0].empty() && failures[1].empty())
        << (failures[0].empty() ? failures[1] : failures[0]).front();
    // The expected listing: one line per day in date order, each note naming the writer that
    // marked it, since the day's offset modulo 2 is that writer's number.
    QString expected;
    for (int day = 0; day < 2 * MarksEach; ++day)
        expected += QDate(2027, 3, 1).addDays(day).toString(Qt::ISODate) +
                    QStringLiteral(" Note: writer %1\n").arg(day % 2);
    // The marks command lists every mark; a mark lost to an unlocked read-change-replace would
    // leave a gap in the alternating lines.
    const ToolRun marks = home.Run({"marks"});
    EXPECT_EQ(marks.ExitCode, 0);
    EXPECT_EQ(marks.Out.toStdString(), expected.toStdString());
}

// The manual page describes exactly the options the commands take.
TEST(DutyToolProcess, ManualPageNamesEveryOptionAndNoOther) {
    // Collects the option names from the main help and each command's help, then compares them as
    // sets with the options found in the manual page.
    const ToolHome home;
    QFile page(QStringLiteral(VARNOK_DUTY_MANUAL_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    // Takes every --name in the help text, with the dashes left out.
    const QRegularExpression helpOption(QStringLiteral("--([a-z][a-z-]*)"));
    // Written for the manual page's source, where each dash is escaped as backslash-dash. The name
    // must end with a letter, so an escaped dash at its end is not taken as part of it.
    const QRegularExpression manualOption(QStringLiteral("\\\\-\\\\-([a-z][a-z\\\\-]*[a-z])"));
    QSet<QString> inHelp;
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"day", "--help"}, QStringList{"csv", "--help"},
          QStringList{"ics", "--help"}, QStringList{"year", "--help"}, QStringList{"mark", "--help"},
          QStringList{"marks", "--help"}, QStringList{"tally", "--help"}, QStringList{"trades", "--help"},
          QStringList{"sync", "--help"}}) {
        // Every help must exit 0; ASSERT stops at once, since a missing help would make the set
        // comparison meaningless.
        const ToolRun run = home.Run(arguments);
        ASSERT_EQ(run.ExitCode, 0);
        for (const QRegularExpressionMatch& match : helpOption.globalMatch(QString::fromUtf8(run.Out)))
            inHelp.insert(match.captured(1));
    }
    QSet<QString> inManual;
    for (const QRegularExpressionMatch& match : manualOption.globalMatch(manual))
        inManual.insert(match.captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")));
    // On a mismatch, both sets are printed so the extra or missing options can be seen.
    EXPECT_EQ(inManual, inHelp) << "manual: " << QStringList(inManual.values()).join(' ').toStdString()
                                << "\nhelp: " << QStringList(inHelp.values()).join(' ').toStdString();
    // Guards against both searches finding nothing, in which case two empty sets would compare
    // equal.
    EXPECT_GT(inHelp.size(), 10);
}

} // namespace
