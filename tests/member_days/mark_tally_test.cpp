#include "member_days/mark_tally.h"

#include <gtest/gtest.h>

namespace {

// The same marks for each group in 2027 (and one either side of the year): each group's duty days
// decide which of them count. The expected figures were worked out from the rotation pattern by hand
// (a separate script), not by this code.
DayMarks MarksOf2027() {
    using enum MarkKind;
    DayMarks marks;
    const auto add = [&](int year, unsigned month, unsigned day, MarkKind kind, std::optional<double> hours) {
        marks.emplace(DateSerial(year, month, day), DayMark{kind, "", hours});
    };
    add(2027, 1, 4, Leave, {});
    add(2027, 2, 14, Leave, {});
    add(2027, 3, 21, Leave, {});
    add(2027, 5, 5, Leave, {});
    add(2027, 6, 1, Sick, {});
    add(2027, 7, 19, Sick, {});
    add(2027, 8, 8, TradedAway, {});
    add(2027, 9, 9, ExtraShift, 12.0);
    add(2027, 10, 10, ExtraShift, {});
    add(2027, 11, 11, ExtraShift, 7.5);
    add(2027, 12, 24, NoteOnly, {});
    add(2027, 12, 31, NoteOnly, {});
    add(2026, 12, 31, Leave, {});
    add(2028, 1, 1, Leave, {});
    return marks;
}

struct GroupYear {
    int Group;
    int Scheduled;
    int Leave, Sick, TradedAway, ExtraShift, Notes;
    int LeftOut;
    int Worked;
    double HoursAt24;
};

class TallyTest : public testing::TestWithParam<GroupYear> {};

TEST_P(TallyTest, CountsTheYearAgainstTheRotation) {
    const GroupYear& row = GetParam();
    const MarkTally tally =
        TallyMarks(MarksOf2027(), row.Group, DayRange{DateSerial(2027, 1, 1), DateSerial(2027, 12, 31)});
    EXPECT_EQ(tally.ScheduledDutyDays, row.Scheduled);
    EXPECT_EQ(tally.Count(MarkKind::Leave), row.Leave);
    EXPECT_EQ(tally.Count(MarkKind::Sick), row.Sick);
    EXPECT_EQ(tally.Count(MarkKind::TradedAway), row.TradedAway);
    EXPECT_EQ(tally.Count(MarkKind::ExtraShift), row.ExtraShift);
    EXPECT_EQ(tally.Count(MarkKind::NoteOnly), row.Notes);
    EXPECT_EQ(tally.LeftOut, row.LeftOut);
    EXPECT_EQ(tally.DaysWorked(), row.Worked);
    EXPECT_DOUBLE_EQ(tally.HoursWorked(24), row.HoursAt24);
}

INSTANTIATE_TEST_SUITE_P(Table, TallyTest,
                         testing::Values(GroupYear{1, 155, 4, 2, 0, 3, 2, 1, 152, 3619.5},
                                         GroupYear{2, 155, 1, 1, 0, 2, 2, 6, 155, 3691.5},
                                         GroupYear{3, 156, 0, 1, 1, 1, 2, 7, 155, 3708},
                                         GroupYear{4, 156, 0, 0, 1, 0, 2, 9, 155, 3720},
                                         GroupYear{5, 156, 0, 0, 1, 1, 2, 8, 156, 3744},
                                         GroupYear{6, 158, 3, 1, 0, 2, 2, 4, 156, 3727.5},
                                         GroupYear{7, 159, 4, 1, 0, 3, 2, 2, 157, 3739.5}),
                         [](const testing::TestParamInfo<GroupYear>& info) {
                             return "Group" + std::to_string(info.param.Group);
                         });

TEST(Tally, ADaySpanCountsItsOwnDaysOnly) {
    const MarkTally day =
        TallyMarks(MarksOf2027(), 1, DayRange{DateSerial(2027, 1, 4), DateSerial(2027, 1, 4)});
    EXPECT_EQ(day.ScheduledDutyDays, 1);
    EXPECT_EQ(day.Count(MarkKind::Leave), 1);
    EXPECT_EQ(day.DaysWorked(), 0);
    EXPECT_EQ(day.HoursWorked(24), 0);
}

} // namespace

namespace {

// A hold-over is a duty day worked, with its hours on top of the shift.
TEST(Tally, AHoldOverIsWorkedAndAddsItsHours) {
    const TDateTime duty = DateSerial(2027, 1, 2); // Group 3 on duty
    const DayMarks marks{{duty, {MarkKind::HeldOver, "", 2.5}}, {duty + 1, {MarkKind::HeldOver, "", 0.25}}};
    const MarkTally tally = TallyMarks(marks, 3, DayRange{duty, duty + 1});
    EXPECT_EQ(tally.ScheduledDutyDays, 2);
    EXPECT_EQ(tally.Count(MarkKind::HeldOver), 2);
    EXPECT_EQ(tally.DaysWorked(), 2);
    EXPECT_DOUBLE_EQ(tally.HeldOverHours, 2.75);
    EXPECT_DOUBLE_EQ(tally.HoursWorked(24), 50.75);
    // On a day off (Group 3's 2027-01-04) a hold-over is left out.
    EXPECT_EQ(TallyMarks({{DateSerial(2027, 1, 4), {MarkKind::HeldOver, "", 3.0}}}, 3,
                         DayRange{DateSerial(2027, 1, 4), DateSerial(2027, 1, 4)})
                  .LeftOut,
              1);
    EXPECT_EQ(RoundedHours(0.1 + 0.2), 0.3);
}

// The paydays of 2027 are every second Friday from 1 January (27 of them); each period is the 14 days
// that end `lag` days before its payday. The duty days of each period for each group were counted from
// the rotation pattern by a separate script: with the default lag every period holds 6 duty days for
// every group (the pay periods follow the rotation), with a lag of 0 they vary.
TEST(PayPeriods, EveryPeriodOf2027ForEachGroupCountsTheRotationsDutyDays) {
    const DayRange year{DateSerial(2027, 1, 1), DateSerial(2027, 12, 31)};
    const char* const lagZero[] = {"646666864666686466668646666", "864666686466668646666864666",
                                   "686466668646666864666686466", "668646666864666686466668646",
                                   "666864666686466668646666864", "666686466668646666864666686",
                                   "466668646666864666686466668"};
    for (int group = 1; group <= 7; ++group) {
        for (const int lag : {DefaultPayLag, 0}) {
            SCOPED_TRACE(testing::Message() << "Group " << group << ", lag " << lag);
            const std::vector<PayPeriodTally> periods = TallyPayPeriods({}, group, year, lag);
            ASSERT_EQ(periods.size(), 27u);
            for (std::size_t i = 0; i < periods.size(); ++i) {
                const PayPeriodTally& period = periods[i];
                EXPECT_EQ(period.Payday, DateSerial(2027, 1, 1) + 14.0 * static_cast<double>(i));
                EXPECT_EQ(period.Period.Last, period.Payday - lag);
                EXPECT_EQ(period.Period.First, period.Payday - lag - 13);
                const int expected = lag == 0 ? lagZero[group - 1][i] - '0' : 6;
                EXPECT_EQ(period.Tally.ScheduledDutyDays, expected) << "payday " << i + 1;
                EXPECT_EQ(period.Tally.DaysWorked(), expected);
            }
        }
    }
    EXPECT_EQ(PayPeriodsReach(year, DefaultPayLag).First, DateSerial(2026, 12, 13));
    EXPECT_EQ(PayPeriodsReach(year, DefaultPayLag).Last, DateSerial(2027, 12, 25));
    const DayRange noPayday{DateSerial(2027, 1, 2), DateSerial(2027, 1, 14)};
    EXPECT_TRUE(TallyPayPeriods({}, 3, noPayday, 6).empty());
    EXPECT_EQ(PayPeriodsReach(noPayday, 6).First, noPayday.First);
}

// Group 3's marks on the first and last days of its early 2027 periods (with the default lag), worked
// out by hand from its days: a mark on a period's last day is that period's, the next day's the next
// period's. A lag of 0 moves every period's end onto its payday, and some marks with it. Hours at
// shifts of 24.
TEST(PayPeriods, MarksOnThePeriodsEdgesCountInTheirOwnPeriod) {
    using enum MarkKind;
    const DayMarks marks{
        {DateSerial(2026, 12, 26), {ExtraShift, "", std::nullopt}},        // K, last day of the first period
        {DateSerial(2027, 1, 9), {ExtraShift, "", 12.0}},                  // K, last day
        {DateSerial(2027, 1, 10), {Leave, "", std::nullopt}},              // L, first day
        {DateSerial(2027, 1, 23), {ExtraShift, "", std::nullopt}},         // K, last day
        {DateSerial(2027, 1, 24), {HeldOver, "", 2.5}},                    // L, first day
        {DateSerial(2027, 1, 29), {Sick, "", std::nullopt}},               // L, a payday
        {DateSerial(2027, 2, 6), {ExtraShift, "", 7.5, "Dana"}},           // Y, last day
        {DateSerial(2027, 2, 7), {ExtraShift, "", std::nullopt, "Kim"}},   // Y, first day
        {DateSerial(2027, 2, 11), {TradedAway, "", std::nullopt, "Dana"}}, // L
        {DateSerial(2027, 2, 20), {HeldOver, "", 0.5}},                    // L, last day
        {DateSerial(2027, 2, 21), {Leave, "", std::nullopt}},              // K, first day: left out
        {DateSerial(2027, 3, 6), {HeldOver, "", 1.0}},                     // L, last day
        {DateSerial(2027, 3, 7), {NoteOnly, "x", std::nullopt}},           // K, first day
    };
    struct Row {
        unsigned PaydayMonth, PaydayDay;
        int Scheduled, Leave, Sick, Traded, Extra, Worked;
        double HeldOver, Hours;
        int LeftOut;
    };
    const struct {
        int Lag;
        std::vector<Row> Rows;
    } cases[] = {
        {6,
         {{1, 1, 6, 0, 0, 0, 1, 7, 0, 168, 0},
          {1, 15, 6, 0, 0, 0, 1, 7, 0, 156, 0},
          {1, 29, 6, 1, 0, 0, 1, 6, 0, 144, 0},
          {2, 12, 6, 0, 1, 0, 1, 6, 2.5, 130, 0},
          {2, 26, 6, 0, 0, 1, 1, 6, 0.5, 144.5, 0},
          {3, 12, 6, 0, 0, 0, 0, 6, 1, 145, 1},
          {3, 26, 6, 0, 0, 0, 0, 6, 0, 144, 0}}},
        {0,
         {{1, 1, 6, 0, 0, 0, 1, 7, 0, 168, 0},
          {1, 15, 8, 1, 0, 0, 1, 8, 0, 180, 0},
          {1, 29, 6, 0, 1, 0, 1, 6, 2.5, 146.5, 0},
          {2, 12, 4, 0, 0, 1, 2, 5, 0, 103.5, 0},
          {2, 26, 6, 0, 0, 0, 0, 6, 0.5, 144.5, 1},
          {3, 12, 6, 0, 0, 0, 0, 6, 1, 145, 0}}},
    };
    for (const auto& entry : cases) {
        const DayRange paydays{DateSerial(2027, 1, 1),
                               DateSerial(2027, 1, 1) + 14.0 * (entry.Rows.size() - 1)};
        const std::vector<PayPeriodTally> periods = TallyPayPeriods(marks, 3, paydays, entry.Lag);
        ASSERT_EQ(periods.size(), entry.Rows.size());
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const Row& row = entry.Rows[i];
            const MarkTally& tally = periods[i].Tally;
            SCOPED_TRACE(testing::Message()
                         << "lag " << entry.Lag << ", payday " << row.PaydayMonth << "/" << row.PaydayDay);
            EXPECT_EQ(periods[i].Payday, DateSerial(2027, row.PaydayMonth, row.PaydayDay));
            EXPECT_EQ(tally.ScheduledDutyDays, row.Scheduled);
            EXPECT_EQ(tally.Count(Leave), row.Leave);
            EXPECT_EQ(tally.Count(Sick), row.Sick);
            EXPECT_EQ(tally.Count(TradedAway), row.Traded);
            EXPECT_EQ(tally.Count(ExtraShift), row.Extra);
            EXPECT_EQ(tally.DaysWorked(), row.Worked);
            EXPECT_DOUBLE_EQ(tally.HeldOverHours, row.HeldOver);
            EXPECT_DOUBLE_EQ(tally.HoursWorked(24), row.Hours);
            EXPECT_EQ(tally.LeftOut, row.LeftOut);
        }
    }
}

} // namespace
