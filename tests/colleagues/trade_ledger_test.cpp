#include "colleagues/trade_ledger.h"

#include <gtest/gtest.h>

namespace {

TDateTime Day(unsigned month, unsigned day, int year = 2027) {
    return DateSerial(year, month, day);
}

// A year of trades, worked out by hand: Dana is owed one day; Alex owes two shifts; Kim's trade was
// paid back within the month; Lee's three days away are paid back one shift at a time by September;
// overtime (an extra shift without a colleague) and other marks are nobody's trade.
DayMarks TradesOf2027() {
    using enum MarkKind;
    DayMarks marks;
    const auto add = [&](TDateTime date, MarkKind kind, const char* colleague,
                         std::optional<double> hours = std::nullopt) {
        marks.emplace(date, DayMark{kind, "", hours, colleague});
    };
    add(Day(1, 4), TradedAway, "Dana Smith");
    add(Day(1, 10), TradedAway, "Kim Lee");
    add(Day(1, 20), ExtraShift, "KIM LEE", 24.0);
    add(Day(1, 25), TradedAway, "lee park");
    add(Day(2, 9), ExtraShift, "Alex Berg", 12.0);
    add(Day(2, 14), TradedAway, "Lee Park");
    add(Day(3, 1), ExtraShift, " alex  berg");
    add(Day(3, 21), TradedAway, "Lee Park");
    add(Day(4, 11), ExtraShift, "Lee Park", 7.5);
    add(Day(4, 12), ExtraShift, "");
    add(Day(5, 5), Leave, "");
    add(Day(6, 30), ExtraShift, "LEE PARK");
    add(Day(9, 9), ExtraShift, "Lee Park", 24.0);
    return marks;
}

struct Account {
    const char* Name;
    int Balance;
    std::vector<TradeDay> TradedAway;
    std::vector<TradeDay> WorkedFor;
};

struct LedgerCase {
    const char* Name;
    friend void PrintTo(const LedgerCase& row, std::ostream* out) { *out << row.Name; }
    DayRange Span;
    std::vector<Account> Accounts;
};

class LedgerTest : public testing::TestWithParam<LedgerCase> {};

TEST_P(LedgerTest, MatchesTheHandWorkedAccounts) {
    const std::vector<ColleagueAccount> ledger = TradeLedger(TradesOf2027(), GetParam().Span);
    const std::vector<Account>& expected = GetParam().Accounts;
    ASSERT_EQ(ledger.size(), expected.size());
    for (std::size_t i = 0; i < ledger.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(ledger[i].Name.toStdString(), expected[i].Name);
        EXPECT_EQ(ledger[i].Balance(), expected[i].Balance);
        EXPECT_EQ(ledger[i].TradedAway, expected[i].TradedAway);
        EXPECT_EQ(ledger[i].WorkedFor, expected[i].WorkedFor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LedgerTest,
    testing::Values(
        LedgerCase{"EveryMark",
                   MarkableDays,
                   {{"Alex Berg", 2, {}, {{Day(2, 9), 12.0}, {Day(3, 1), {}}}},
                    {"Dana Smith", -1, {{Day(1, 4), {}}}, {}},
                    {"Kim Lee", 0, {{Day(1, 10), {}}}, {{Day(1, 20), 24.0}}},
                    {"lee park",
                     0,
                     {{Day(1, 25), {}}, {Day(2, 14), {}}, {Day(3, 21), {}}},
                     {{Day(4, 11), 7.5}, {Day(6, 30), {}}, {Day(9, 9), 24.0}}}}},
        // Lee's days away before the paying back began: three owed.
        LedgerCase{"FirstQuarter",
                   {Day(1, 1), Day(3, 31)},
                   {{"Alex Berg", 2, {}, {{Day(2, 9), 12.0}, {Day(3, 1), {}}}},
                    {"Dana Smith", -1, {{Day(1, 4), {}}}, {}},
                    {"Kim Lee", 0, {{Day(1, 10), {}}}, {{Day(1, 20), 24.0}}},
                    {"lee park", -3, {{Day(1, 25), {}}, {Day(2, 14), {}}, {Day(3, 21), {}}}, {}}}},
        // Half paid back by the end of June; the span's first mark of a colleague spells the name.
        LedgerCase{
            "FromFebruaryToJune",
            {Day(2, 1), Day(6, 30)},
            {{"Alex Berg", 2, {}, {{Day(2, 9), 12.0}, {Day(3, 1), {}}}},
             {"Lee Park", 0, {{Day(2, 14), {}}, {Day(3, 21), {}}}, {{Day(4, 11), 7.5}, {Day(6, 30), {}}}}}},
        LedgerCase{"NoTradeInTheSpan", {Day(10, 1), Day(12, 31)}, {}}),
    [](const testing::TestParamInfo<LedgerCase>& info) { return std::string(info.param.Name); });

} // namespace
