// mark, marks, tally, trades and the marks in day and csv, run in process against a days file in a
// temporary settings folder.

#include "duty_tool/duty_command.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Runs the tool in process against a fresh temporary folder, with today fixed and English names,
// so every test sees the same calendar and the same words.
class MarkCommandsTest : public testing::Test {
protected:
    MarkCommandsTest() {
        // The environment holds only pointers to the clock and the two streams; these members are
        // declared before environment_, so they exist when the constructor body runs and live as
        // long as the fixture.
        environment_.Clock = &clock_;
        // As the platform names it, so that the messages name the days file with one kind of separator.
        environment_.SettingsBase = std::filesystem::path(folder_.path().toStdU16String()).make_preferred();
        // Fixed so that weekday and month names read as in the expected text, such as "Friday,
        // January 15, 2027", whatever the machine's own locale.
        environment_.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
        environment_.Out = &out_;
        environment_.Err = &err_;
        environment_.StampTime = 1799573400;
        // QFile does not create folders, so without this the open in SaveAssignment would fail and
        // the days file would have no folder to go in.
        QDir(folder_.path()).mkpath(QStringLiteral("Orvane/Varnok"));
    }

    // Native separators, to match the path the tool prints in its messages and to check with
    // QFile::exists.
    QString DaysFile() const {
        return QDir::toNativeSeparators(folder_.filePath(QStringLiteral("Orvane/Varnok/vnTolmere-days.ics")));
    }

    // Opening write-only truncates, so each call leaves a settings file with only this assignment;
    // a failed ASSERT here returns from this helper only, and the test goes on.
    void SaveAssignment(const char* assignment) const {
        QFile file(folder_.filePath(QStringLiteral("Orvane/Varnok/vnTolmere.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Config]\nWorkAssign=") + assignment + "\n");
    }

    // Runs the command; its exit code, with standard output and error kept for the test.
    int Run(QStringList arguments) {
        // Emptied before each run, so a test's checks see only this run's output.
        out_.str({});
        err_.str({});
        // Taken as the program name; every error line starts with it.
        arguments.prepend(QStringLiteral("varnok-duty"));
        return RunDutyTool(arguments, environment_, CoreSubcommands());
    }

    // Removed with the fixture, so every test starts without a settings file or a days file.
    QTemporaryDir folder_;
    // Every "today" in a command resolves through this clock.
    FixedTodayClock clock_{46402}; // Friday 15 January 2027
    std::ostringstream out_;
    std::ostringstream err_;
    DutyToolEnvironment environment_;
};

TEST_F(MarkCommandsTest, MarkedDaysShowInMarksDayAndCsv) {
    SaveAssignment("Group 3");
    // "today" is the clock's day; mark prints nothing when it succeeds.
    ASSERT_EQ(Run({"mark", "today", "leave", "--note", "court, room 3"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
    ASSERT_EQ(Run({"mark", "2027-01-16", "extra-shift", "--hours", "12", "--note", "for Dana\nnight"}), 0)
        << err_.str();
    // Kind names are taken in any case, and with an underscore in place of the hyphen.
    ASSERT_EQ(Run({"mark", "2021-12-31", "Note", "--note", "back\\slash"}), 0) << err_.str();
    // Marked under Group 5, where it fits; listed later under the saved Group 3, it shows but is
    // not counted.
    ASSERT_EQ(Run({"mark", "2027-01-17", "TRADED_AWAY", "-a", "5"}), 0) << err_.str();
    ASSERT_EQ(Run({"mark", "2027-01-14", "held-over", "--hours", "3"}), 0) << err_.str();
    // Only the ends of the name are trimmed: the double space inside survives into marks and csv.
    ASSERT_EQ(Run({"mark", "2027-01-20", "traded-away", "--with", " Dana  Smith "}), 0) << err_.str();
    ASSERT_EQ(Run({"mark", "2027-01-22", "extra-shift", "--with", "Søren Ødegård", "--hours", "24"}), 0)
        << err_.str();

    ASSERT_EQ(Run({"marks"}), 0) << err_.str();
    // Marks list in date order, not the order they were made; a backslash in a note prints doubled
    // and a newline as \n, so each mark stays on one line.
    EXPECT_EQ(out_.str(), "2021-12-31 Note: back\\\\slash\n"
                          "2027-01-14 Held over 3 hours\n"
                          "2027-01-15 Leave: court, room 3\n"
                          "2027-01-16 Extra shift, 12 hours: for Dana\\nnight\n"
                          "2027-01-17 Traded away (not counted: Traded away needs a duty day)\n"
                          "2027-01-20 Traded away to Dana  Smith\n"
                          "2027-01-22 Extra shift for Søren Ødegård, 24 hours\n");
    ASSERT_EQ(Run({"marks", "--from", "2027-01-16", "--to", "2027-01-16"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "2027-01-16 Extra shift, 12 hours: for Dana\\nnight\n");

    ASSERT_EQ(Run({"day"}), 0) << err_.str();
    // Without a date, day answers for today; schedule, payday and mark are joined with "; ".
    EXPECT_EQ(out_.str(), "Friday, January 15, 2027: Group 3 on duty, payday; Leave: court, room 3\n");
    // The fit is judged against the assignment in use: under Group 4 the Saturday is a duty day,
    // so the extra shift shows but is not counted.
    ASSERT_EQ(Run({"day", "2027-01-16", "-a", "4"}), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "Saturday, January 16, 2027: Group 4 on duty; Extra shift, 12 hours (not counted: an "
              "extra shift needs a day off): for Dana\\nnight\n");
    ASSERT_EQ(Run({"day", "2027-01-18"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Monday, January 18, 2027: Group 3 regular day off\n");

    ASSERT_EQ(Run({"day", "2027-01-14"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Thursday, January 14, 2027: Group 3 on duty; Held over 3 hours\n");
    ASSERT_EQ(Run({"day", "2027-01-22"}), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "Friday, January 22, 2027: Group 3 off duty; Extra shift for Søren Ødegård, 24 hours\n");

    // CSV rows end in CRLF; a field holding a comma or a newline is quoted, and the note keeps its
    // real newline here rather than the \n escape of marks and day. The mark column holds the mark
    // without its note.
    ASSERT_EQ(Run({"csv", "--from", "2027-01-14", "--to", "2027-01-16"}), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "date,weekday,assignment,duty,payday,mark,note\r\n"
              "2027-01-14,Thursday,Group 3,on duty,no,Held over 3 hours,\r\n"
              "2027-01-15,Friday,Group 3,on duty,yes,Leave,\"court, room 3\"\r\n"
              "2027-01-16,Saturday,Group 3,regular day off,no,\"Extra shift, 12 hours\",\"for Dana\n"
              "night\"\r\n");
    ASSERT_EQ(Run({"csv", "--from", "2027-01-20", "--to", "2027-01-20"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "date,weekday,assignment,duty,payday,mark,note\r\n"
                          "2027-01-20,Wednesday,Group 3,on duty,no,Traded away to Dana  Smith,\r\n");

    // --clear removes the day's mark; the empty listing after it shows nothing is left for today.
    ASSERT_EQ(Run({"mark", "today", "--clear"}), 0) << err_.str();
    ASSERT_EQ(Run({"marks", "--from", "today", "--to", "today"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

TEST_F(MarkCommandsTest, TallyCountsTheYearInDaysOrHours) {
    SaveAssignment("Group 3");
    for (const QStringList& mark :
         {QStringList{"2027-01-15", "leave"}, QStringList{"2027-01-14", "sick"},
          QStringList{"2027-01-11", "traded-away"},
          QStringList{"2027-01-18", "extra-shift", "--hours", "7.5"},
          QStringList{"2027-01-19", "extra-shift"}, QStringList{"2027-01-22", "note"},
          QStringList{"2027-01-20", "held-over", "--hours", "2.5"},
          QStringList{"2027-01-17", "leave", "-a", "5"}, QStringList{"2028-01-01", "leave", "-a", "1"}})
        ASSERT_EQ(Run(QStringList{"mark"} + mark), 0) << err_.str();

    // Without a year the tally covers today's year. Worked is 156 scheduled − 1 leave − 1 sick − 1
    // traded + 2 extra = 155; the Group 5 leave on the 17th is the one mark left out, and the 2028
    // mark lies outside the year.
    ASSERT_EQ(Run({"tally"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Group 3, 2027-01-01 to 2027-12-31\n"
                          "Scheduled duty: 156 days\n"
                          "Leave: 1 day\n"
                          "Sick: 1 day\n"
                          "Traded away: 1 day\n"
                          "Held over: 1 day, 2.5 hours\n"
                          "Extra shifts: 2 days\n"
                          "Notes: 1\n"
                          "Worked: 155 days\n"
                          "Left out: 1 mark that no longer fits its day\n");
    // Hours follow the same sum: 3744 − 3 × 24 + 31.5 extra + 2.5 held over = 3706. The extra
    // shift without --hours counts a whole shift, so 7.5 + 24 = 31.5, while held-over hours stay
    // as marked.
    ASSERT_EQ(Run({"tally", "2027", "--shift-hours", "24"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Group 3, 2027-01-01 to 2027-12-31, shifts of 24 hours\n"
                          "Scheduled duty: 156 days, 3744 hours\n"
                          "Leave: 1 day, 24 hours\n"
                          "Sick: 1 day, 24 hours\n"
                          "Traded away: 1 day, 24 hours\n"
                          "Held over: 1 day, 2.5 hours\n"
                          "Extra shifts: 2 days, 31.5 hours\n"
                          "Notes: 1\n"
                          "Worked: 155 days, 3706 hours\n"
                          "Left out: 1 mark that no longer fits its day\n");
    // Under Group 1 from the 16th, the leave on 2028-01-01 counts (165 − 1 = 164 worked), the note
    // still fits, and the marks of the 17th to the 20th, made for other days' fit, are the four
    // left out.
    ASSERT_EQ(Run({"tally", "--from", "2027-01-16", "--to", "2028-01-31", "-a", "1"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Group 1, 2027-01-16 to 2028-01-31\n"
                          "Scheduled duty: 165 days\n"
                          "Leave: 1 day\n"
                          "Sick: 0 days\n"
                          "Traded away: 0 days\n"
                          "Held over: 0 days, 0 hours\n"
                          "Extra shifts: 0 days\n"
                          "Notes: 1\n"
                          "Worked: 164 days\n"
                          "Left out: 4 marks that no longer fit their days\n");
}

// One row a payday; each period the 14 days that end --lag days before it (6: the Saturday before).
// The marks lie on the last day of a period and the first of the next; the first payday's period
// begins before the span, and its marks count.
TEST_F(MarkCommandsTest, TallyByPaydayGivesEachPayPeriod) {
    SaveAssignment("Group 3");
    for (const QStringList& mark :
         {QStringList{"2026-12-28", "leave"}, QStringList{"2027-01-09", "extra-shift", "--hours", "12"},
          QStringList{"2027-01-10", "held-over", "--hours", "0.1"},
          QStringList{"2027-01-11", "held-over", "--hours", "0.2"}, QStringList{"2027-01-14", "sick"},
          QStringList{"2027-01-23", "extra-shift", "--with", "Dana"},
          QStringList{"2027-01-24", "traded-away", "--with", "Dana"}})
        ASSERT_EQ(Run(QStringList{"mark"} + mark), 0) << err_.str();

    // First row: the payday of the 15th minus 6 days ends the period on 2027-01-09, 14 days from
    // 2026-12-27; hours are 6 × 24 − 24 leave + 12 extra = 132. Second row: 144 − 24 sick + 24 for
    // the extra shift without hours + 0.3 held over = 144.3.
    ASSERT_EQ(
        Run({"tally", "--by-payday", "--from", "2027-01-15", "--to", "2027-02-12", "--shift-hours", "24"}), 0)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "Group 3, paydays 2027-01-15 to 2027-02-12, each period the 14 days that end 6 days before "
              "it, shifts of 24 hours\n"
              "Payday      Period                    Duty  Leave  Sick  Traded  Extra  Worked  Held over (h) "
              " Hours\n"
              "2027-01-15  2026-12-27 to 2027-01-09     6      1     0       0      1       6              0 "
              "   132\n"
              "2027-01-29  2027-01-10 to 2027-01-23     6      0     1       0      1       6            0.3 "
              " 144.3\n"
              "2027-02-12  2027-01-24 to 2027-02-06     6      0     0       1      0       5              0 "
              "   120\n"
              "Left out: 0 marks that no longer fit their days\n");
    // Without --shift-hours the hours column stays empty, while held-over hours are still summed.
    ASSERT_EQ(Run({"tally", "--by-payday", "--csv", "--from", "2027-01-15", "--to", "2027-02-12"}), 0)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "payday,period_start,period_end,scheduled,leave,sick,traded_away,extra_shifts,worked,"
              "held_over_hours,hours\r\n"
              "2027-01-15,2026-12-27,2027-01-09,6,1,0,0,1,6,0,\r\n"
              "2027-01-29,2027-01-10,2027-01-23,6,0,1,0,1,6,0.3,\r\n"
              "2027-02-12,2027-01-24,2027-02-06,6,0,0,1,0,5,0,\r\n");
    // Periods that end on the payday itself take the marks of the days after the Saturday.
    ASSERT_EQ(Run({"tally", "--by-payday", "--csv", "--lag", "0", "--from", "2027-01-15", "--to",
                   "2027-01-29", "--shift-hours", "12"}),
              0)
        << err_.str();
    // With lag 0 the first period runs 2027-01-02 to 2027-01-15: 8 duty days × 12 − 12 sick + 12
    // extra + 0.3 held over = 96.3, and the leave of 2026-12-28 falls outside both periods.
    EXPECT_EQ(out_.str(),
              "payday,period_start,period_end,scheduled,leave,sick,traded_away,extra_shifts,worked,"
              "held_over_hours,hours\r\n"
              "2027-01-15,2027-01-02,2027-01-15,8,0,1,0,1,8,0.3,96.3\r\n"
              "2027-01-29,2027-01-16,2027-01-29,6,0,0,1,1,6,0,72\r\n");
}

// Who owes whom: one line a colleague, by name, the name as first typed; the dates traded away and
// worked for them, hours beside a date that has them. Overtime is nobody's trade.
TEST_F(MarkCommandsTest, TradesTellWhoOwesWhom) {
    SaveAssignment("Group 3");
    // With no marks at all, trades prints nothing.
    ASSERT_EQ(Run({"trades"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
    // Two spellings of one colleague's name, differing only in case and inner spacing, count as
    // one person; the extra shift with no --with belongs to nobody and is left out.
    for (const QStringList& mark :
         {QStringList{"2027-01-10", "traded-away", "--with", "dana SMITH"},
          QStringList{"2027-01-12", "extra-shift", "--with", "Dana  Smith", "--hours", "12"},
          QStringList{"2027-01-14", "traded-away", "--with", "Kim Lee"},
          QStringList{"2027-01-15", "traded-away", "--with", "KIM LEE"},
          QStringList{"2027-01-16", "extra-shift", "--with", "Alex", "--hours", "1"},
          QStringList{"2027-01-17", "extra-shift"},
          QStringList{"2027-02-08", "extra-shift", "--with", "kim lee"}})
        ASSERT_EQ(Run(QStringList{"mark"} + mark), 0) << err_.str();
    ASSERT_EQ(Run({"trades"}), 0) << err_.str();
    // Lines sort by name regardless of case; the balance is shifts worked for them minus days
    // traded away, so 1 − 1 is even and 1 worked against 2 traded means you owe 1.
    EXPECT_EQ(out_.str(), "Alex: owes you 1 shift; worked for them 2027-01-16 (1 hour)\n"
                          "dana SMITH: even; traded away 2027-01-10; worked for them 2027-01-12 (12 hours)\n"
                          "Kim Lee: you owe 1 shift; traded away 2027-01-14, 2027-01-15; worked for them "
                          "2027-02-08\n");
    // The range limits which dates count: the trade of the 10th falls outside, so that colleague's
    // name shows as typed on the 12th and they owe you 1; the February shift drops out too,
    // leaving 2 owed.
    ASSERT_EQ(Run({"trades", "--from", "2027-01-11", "--to", "2027-01-31"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Alex: owes you 1 shift; worked for them 2027-01-16 (1 hour)\n"
                          "Dana  Smith: owes you 1 shift; worked for them 2027-01-12 (12 hours)\n"
                          "Kim Lee: you owe 2 shifts; traded away 2027-01-14, 2027-01-15\n");
}

// Under TFD, or without a saved assignment, only notes fit: the department has no rotation.
TEST_F(MarkCommandsTest, WithoutARotationOnlyNotesFit) {
    // With no settings file the message names TFD as the assignment in use, and a refused mark is
    // a usage error, exit 2.
    EXPECT_EQ(Run({"mark", "2027-01-15", "leave"}), 2);
    EXPECT_EQ(err_.str(), "varnok-duty: 2027-01-15 has no schedule for TFD: only a note fits a day without a "
                          "schedule\n");
    EXPECT_EQ(Run({"mark", "2027-01-15", "note", "--note", "training"}), 0) << err_.str();
    // Writing a note does not create the settings file.
    EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("Orvane/Varnok/vnTolmere.ini"))));
    ASSERT_EQ(Run({"marks"}), 0);
    EXPECT_EQ(out_.str(), "2027-01-15 Note: training\n");
}

TEST_F(MarkCommandsTest, AMarkThatDoesNotFitTheDayIsRefusedAndNothingIsWritten) {
    SaveAssignment("Group 3");
    const struct {
        QStringList Arguments;
        const char* Message;
    } rows[] = {
        {{"2027-01-16", "leave"}, "2027-01-16 is a regular day off for Group 3: Leave needs a duty day"},
        {{"2027-01-03", "sick", "-a", "1"},
         "2027-01-03 is an off-duty day for Group 1: Sick needs a duty day"},
        {{"2027-01-15", "extra-shift"},
         "2027-01-15 is a duty day for Group 3: an extra shift needs a day off"},
        {{"2021-12-31", "extra-shift"},
         "2021-12-31 has no schedule for Group 3: only a note fits a day without a schedule"},
    };
    for (const auto& row : rows) {
        // Each refusal is a usage error, exit 2, with exactly one line on the error stream.
        EXPECT_EQ(Run(QStringList{"mark"} + row.Arguments), 2);
        EXPECT_EQ(err_.str(), std::string("varnok-duty: ") + row.Message + "\n");
    }
    // No refusal creates the days file, not even an empty one.
    EXPECT_FALSE(QFile::exists(DaysFile()));
}

// ics finds the days file where day and csv do; --no-marks leaves it unread, even when it is broken.
TEST_F(MarkCommandsTest, IcsTakesTheMarksUnlessToldNot) {
    SaveAssignment("Group 3");
    // 2027-01-15 lies inside its series: its duty day becomes an EXDATE.
    const QStringList range{"ics", "--from", "2026-10-01", "--to", "2027-06-30"};
    // The output before any mark, kept to compare with the --no-marks run below.
    ASSERT_EQ(Run(range), 0) << err_.str();
    const std::string plain = out_.str();
    ASSERT_EQ(Run({"mark", "2027-01-15", "leave", "--note", "court"}), 0) << err_.str();
    ASSERT_EQ(Run({"mark", "2027-01-18", "extra-shift", "--hours", "12"}), 0) << err_.str();
    // After the range's end, so it must not appear in the output.
    ASSERT_EQ(Run({"mark", "2027-07-01", "note", "--note", "after the range"}), 0) << err_.str();

    ASSERT_EQ(Run(range), 0) << err_.str();
    const std::string marked = out_.str();
    // CRLF on both sides makes each check match a whole line rather than part of a longer one.
    for (const char* line :
         {"\r\nUID:myday-20270115@varnok.orvane.example\r\n", "\r\nSUMMARY:Leave \xe2\x80\x93 Group 3\r\n",
          "\r\nDESCRIPTION:court\r\n", "\r\nEXDATE;VALUE=DATE:20270115\r\n",
          "\r\nUID:myday-20270118@varnok.orvane.example\r\n",
          "\r\nSUMMARY:Extra shift \xe2\x80\x93 Group 3 (12 h)\r\n"})
        EXPECT_NE(marked.find(line), std::string::npos) << line;
    EXPECT_EQ(marked.find("myday-20270701"), std::string::npos);

    // A calendar that is begun and never ended, so reading the file fails.
    QFile days(DaysFile());
    ASSERT_TRUE(days.open(QIODevice::WriteOnly | QIODevice::Truncate));
    days.write("BEGIN:VCALENDAR\r\n");
    days.close();
    // The output matches the run from before any mark, byte for byte.
    ASSERT_EQ(Run(range + QStringList{"--no-marks"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), plain);
    // Reading the broken file is a runtime failure, exit 1, and nothing reaches standard output.
    EXPECT_EQ(Run(range), 1);
    EXPECT_EQ(err_.str(), "varnok-duty: the days file " + DaysFile().toStdString() +
                              " cannot be read: it ends inside BEGIN:VCALENDAR of line 1\n");
    EXPECT_EQ(out_.str(), "");
}

} // namespace
