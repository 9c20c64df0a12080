/*
 * Checks the rules for one day's mark without any file: which kinds fit which duty code and why
 * not, the kinds' names and letters, the span of markable days, the limits MarkProblem sets on
 * notes, hours and colleague names, and how notes and hours are normalized, parsed and written as
 * text. Most checks are parameterized tables whose rows name their own tests. The hours tests
 * sweep every binary exponent to show that HoursText and HoursFromText undo each other over (0,
 * 48).
 */
#include "member_days/day_mark.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>

namespace {

// Every kind against every duty code: which fit, and the reason given when one does not.
struct KindOnCode {
    MarkKind Kind;
    char Code;
    const char* Reason; // empty: fits
};

class KindOnCodeTest : public testing::TestWithParam<KindOnCode> {};

TEST_P(KindOnCodeTest, FitsOrSaysWhyNot) {
    const KindOnCode& row = GetParam();
    // A kind fits exactly when its reason is empty, so each row checks that MarkFits and
    // MisfitReason agree; a fitting row also expects MisfitReason to return an empty string.
    EXPECT_EQ(MarkFits(row.Kind, row.Code), std::string_view(row.Reason).empty());
    EXPECT_EQ(MisfitReason(row.Kind, row.Code), row.Reason);
}

// Every kind but NoteOnly shares this one reason on code 'Z', so the five refusing 'Z' rows use
// the same text.
constexpr const char* OnlyNotes = "only a note fits a day without a schedule";

INSTANTIATE_TEST_SUITE_P(
    Table, KindOnCodeTest,
    testing::Values(
        KindOnCode{MarkKind::Leave, 'L', ""}, KindOnCode{MarkKind::Sick, 'L', ""},
        KindOnCode{MarkKind::TradedAway, 'L', ""}, KindOnCode{MarkKind::HeldOver, 'L', ""},
        KindOnCode{MarkKind::ExtraShift, 'L', "an extra shift needs a day off"},
        KindOnCode{MarkKind::NoteOnly, 'L', ""}, KindOnCode{MarkKind::Leave, 'K', "Leave needs a duty day"},
        KindOnCode{MarkKind::Sick, 'K', "Sick needs a duty day"},
        KindOnCode{MarkKind::TradedAway, 'K', "Traded away needs a duty day"},
        KindOnCode{MarkKind::HeldOver, 'K', "Held over needs a duty day"},
        KindOnCode{MarkKind::ExtraShift, 'K', ""}, KindOnCode{MarkKind::NoteOnly, 'K', ""},
        KindOnCode{MarkKind::Leave, 'Y', "Leave needs a duty day"},
        KindOnCode{MarkKind::Sick, 'Y', "Sick needs a duty day"},
        KindOnCode{MarkKind::TradedAway, 'Y', "Traded away needs a duty day"},
        KindOnCode{MarkKind::HeldOver, 'Y', "Held over needs a duty day"},
        KindOnCode{MarkKind::ExtraShift, 'Y', ""}, KindOnCode{MarkKind::NoteOnly, 'Y', ""},
        KindOnCode{MarkKind::Leave, 'Z', OnlyNotes}, KindOnCode{MarkKind::Sick, 'Z', OnlyNotes},
        KindOnCode{MarkKind::TradedAway, 'Z', OnlyNotes}, KindOnCode{MarkKind::HeldOver, 'Z', OnlyNotes},
        KindOnCode{MarkKind::ExtraShift, 'Z', OnlyNotes}, KindOnCode{MarkKind::NoteOnly, 'Z', ""}),
    [](const testing::TestParamInfo<KindOnCode>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so the spaces in a
        // kind's name are erased before "On" and the code letter are appended, as in a name ending
        // in OnK.
        std::string name(MarkKindName(info.param.Kind));
        std::erase(name, ' ');
        return name + "On" + info.param.Code;
    });

// Each list holds exactly the kinds whose row in the table above has an empty reason, in that row
// order; vectors compare element by element, so a reordered menu fails here too.
TEST(DayMark, TheMenuOffersTheKindsThatFitInOrder) {
    using enum MarkKind;
    EXPECT_EQ(KindsThatFit('L'), (std::vector<MarkKind>{Leave, Sick, TradedAway, HeldOver, NoteOnly}));
    EXPECT_EQ(KindsThatFit('K'), (std::vector<MarkKind>{ExtraShift, NoteOnly}));
    EXPECT_EQ(KindsThatFit('Y'), (std::vector<MarkKind>{ExtraShift, NoteOnly}));
    EXPECT_EQ(KindsThatFit('Z'), (std::vector<MarkKind>{NoteOnly}));
}

// Sets as large as MarkKinds show that no two kinds share a name or a letter, and the loop checks
// that each name maps back to its kind.
TEST(DayMark, NamesAndLettersTellTheKindsApart) {
    std::set<std::string_view> names;
    std::set<char> letters;
    for (const MarkKind kind : MarkKinds) {
        names.insert(MarkKindName(kind));
        letters.insert(MarkKindLetter(kind));
        EXPECT_EQ(MarkKindNamed(MarkKindName(kind)), kind);
    }
    EXPECT_EQ(names.size(), MarkKinds.size());
    EXPECT_EQ(letters.size(), MarkKinds.size());
    // Matching ignores letter case, but an unknown word or a trailing space gives no kind, so
    // names are not trimmed.
    EXPECT_EQ(MarkKindNamed("TRADED AWAY"), MarkKind::TradedAway);
    EXPECT_EQ(MarkKindNamed("Vacation"), std::nullopt);
    EXPECT_EQ(MarkKindNamed("Leave "), std::nullopt);
}

// The span runs from 2021-12-31 to 2100-12-31, both ends included; the last check adds 0.5 to a
// date inside it, so a value with a fraction is refused even within the span.
TEST(DayMark, TheMarkableDaysAreThePickersWholeDays) {
    EXPECT_TRUE(IsMarkableDay(DateSerial(2021, 12, 31)));
    EXPECT_TRUE(IsMarkableDay(DateSerial(2100, 12, 31)));
    EXPECT_FALSE(IsMarkableDay(DateSerial(2021, 12, 30)));
    EXPECT_FALSE(IsMarkableDay(DateSerial(2101, 1, 1)));
    EXPECT_FALSE(IsMarkableDay(DateSerial(2027, 1, 15) + 0.5));
}

struct MarkCheck {
    const char* Name;
    DayMark Mark;
    const char* Problem;
};

class MarkCheckTest : public testing::TestWithParam<MarkCheck> {};

// The rows set these limits: a note holds at most 200 code points and no control character other
// than tab and line feed. Only an extra shift (above 0, below 48) or a hold-over (required, above
// 0, below 24) has hours. Only traded away or an extra shift names a colleague, in at most 80 code
// points, not blank, with no control character, tab included.
TEST_P(MarkCheckTest, GivesTheProblem) {
    EXPECT_EQ(MarkProblem(GetParam().Mark), GetParam().Problem);
}

// Appends the piece byte for byte, so a multi-byte character repeated n times is n code points in
// more than n bytes; the rows use this to land exactly on and just past each limit.
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Lengths count code points: 200 emoji (800 bytes) are a full note.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkCheckTest,
    testing::Values(
        MarkCheck{"NoNote", {MarkKind::Leave, "", std::nullopt}, ""},
        MarkCheck{"TabsAndLineFeeds", {MarkKind::NoteOnly, "court\troom 3\nbring papers", std::nullopt}, ""},
        MarkCheck{"TwoHundredEmoji", {MarkKind::NoteOnly, Repeated("\U0001F692", 200), std::nullopt}, ""},
        MarkCheck{"TwoHundredAndOne",
                  {MarkKind::NoteOnly, Repeated("\u00E9", 201), std::nullopt},
                  "the note has 201 characters, more than 200"},
        MarkCheck{
            "CutSequence", {MarkKind::Sick, "flu \xE2\x82", std::nullopt}, "the note is not UTF-8 text"},
        MarkCheck{"OverlongSlash", {MarkKind::Sick, "a\xC0\xAF", std::nullopt}, "the note is not UTF-8 text"},
        MarkCheck{"OverlongThreeBytes",
                  {MarkKind::Sick, "\xE0\x80\xAF", std::nullopt},
                  "the note is not UTF-8 text"},
        MarkCheck{"Surrogate", {MarkKind::Sick, "\xED\xA0\x80", std::nullopt}, "the note is not UTF-8 text"},
        MarkCheck{
            "AboveUnicode", {MarkKind::Sick, "\xF4\x90\x80\x80", std::nullopt}, "the note is not UTF-8 text"},
        MarkCheck{"ControlCharacter",
                  {MarkKind::NoteOnly, "bell\a", std::nullopt},
                  "the note holds a control character"},
        MarkCheck{"CarriageReturn",
                  {MarkKind::NoteOnly, "a\rb", std::nullopt},
                  "the note holds a control character"},
        MarkCheck{"ExtraShiftHours", {MarkKind::ExtraShift, "", 47.5}, ""},
        MarkCheck{"HoursOnLeave", {MarkKind::Leave, "", 8.0}, "only an extra shift or a hold-over has hours"},
        MarkCheck{"HoldOverHours", {MarkKind::HeldOver, "late call", 23.5}, ""},
        MarkCheck{
            "HoldOverWithoutHours", {MarkKind::HeldOver, "", std::nullopt}, "a hold-over needs its hours"},
        MarkCheck{"HoldOverOfADay",
                  {MarkKind::HeldOver, "", 24.0},
                  "24 is not a number of hours above 0 and below 24"},
        MarkCheck{
            "ZeroHours", {MarkKind::ExtraShift, "", 0.0}, "0 is not a number of hours above 0 and below 48"},
        MarkCheck{"FortyEightHours",
                  {MarkKind::ExtraShift, "", 48.0},
                  "48 is not a number of hours above 0 and below 48"},
        MarkCheck{"NotANumber",
                  {MarkKind::ExtraShift, "", std::numeric_limits<double>::quiet_NaN()},
                  "nan is not a number of hours above 0 and below 48"},
        MarkCheck{"TradedAwayToAColleague", {MarkKind::TradedAway, "", std::nullopt, "Dana Smith"}, ""},
        MarkCheck{
            "ExtraShiftForAColleague", {MarkKind::ExtraShift, "", 12.0, "S\u00F8ren \u00D8deg\u00E5rd"}, ""},
        MarkCheck{"EightyGreekLetters", {MarkKind::TradedAway, "", std::nullopt, Repeated("\u03A3", 80)}, ""},
        MarkCheck{"EightyOneLetters",
                  {MarkKind::TradedAway, "", std::nullopt, Repeated("a", 81)},
                  "the name has 81 characters, more than 80"},
        MarkCheck{"ColleagueOnLeave",
                  {MarkKind::Leave, "", std::nullopt, "Dana"},
                  "only traded away and an extra shift name a colleague"},
        MarkCheck{"ColleagueOnAHoldOver",
                  {MarkKind::HeldOver, "", 2.0, "Dana"},
                  "only traded away and an extra shift name a colleague"},
        MarkCheck{"BlankName", {MarkKind::TradedAway, "", std::nullopt, "   "}, "the name is empty"},
        MarkCheck{"TabInName",
                  {MarkKind::TradedAway, "", std::nullopt, "Dana\tSmith"},
                  "the name holds a control character"},
        MarkCheck{"NextLineInName",
                  {MarkKind::TradedAway, "", std::nullopt, "Dana\u0085Smith"},
                  "the name holds a control character"},
        MarkCheck{"NameNotUtf8",
                  {MarkKind::TradedAway, "", std::nullopt, "Dana \xC3"},
                  "the name is not UTF-8 text"}),
    [](const testing::TestParamInfo<MarkCheck>& info) { return std::string(info.param.Name); });

// Tracing the first case, CR LF, a lone CR and a trailing CR each become one LF. Trimming removes
// only spaces and tabs at the ends, so a final LF survives while the blank after it goes, and text
// made only of blanks becomes empty.
TEST(DayMark, NotesKeepTheirLineBreaksAsLineFeedsAndLoseOuterBlanks) {
    EXPECT_EQ(NormalizedNote("a\r\nb\rc\nd\r"), "a\nb\nc\nd\n");
    EXPECT_EQ(NormalizedNote(" \t court \t"), "court");
    EXPECT_EQ(NormalizedNote("court\n "), "court\n");
    EXPECT_EQ(NormalizedNote(" \t "), "");
}

// Accepted text is digits with an optional point that a digit must follow, above 0 and below 48. A
// leading point passes and a trailing one does not; signs, exponents, spaces, units, commas, inf
// and nan are all refused.
TEST(DayMark, HoursAreReadFromPlainDecimalsOnly) {
    const struct {
        const char* Text;
        std::optional<double> Hours;
    } rows[] = {{"12", 12.0},          {"7.5", 7.5},          {".5", 0.5},           {"47.99", 47.99},
                {"0", std::nullopt},   {"48", std::nullopt},  {"-1", std::nullopt},  {"+1", std::nullopt},
                {"1e1", std::nullopt}, {"12.", std::nullopt}, {".", std::nullopt},   {"", std::nullopt},
                {" 12", std::nullopt}, {"12h", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
                {"1,5", std::nullopt}};
    for (const auto& row : rows)
        EXPECT_EQ(HoursFromText(row.Text), row.Hours) << row.Text;
    // Written in plain decimals only, so that every hours text reads back.
    for (const double hours : {0.0001, 0.25, 7.5, 12.0, 47.999, 1e-9})
        EXPECT_EQ(HoursFromText(HoursText(hours)), hours) << hours;
    // HoursFromText refuses exponent form (1e1 above), so even a small value must be written out
    // in plain digits.
    EXPECT_EQ(HoursText(0.0001), "0.0001");
}

// A colleague follows "to" for traded away and "for" for an extra shift, kept exactly as given.
// Hours follow a comma on an extra shift but not on a hold-over, with "hour" at exactly 1; the
// note never appears.
TEST(DayMark, InTextAMarkNamesItsColleagueAndItsHours) {
    const struct {
        DayMark Mark;
        const char* Text;
    } rows[] = {
        {{MarkKind::ExtraShift, "", 12.0}, "Extra shift, 12 hours"},
        {{MarkKind::ExtraShift, "", 1.0}, "Extra shift, 1 hour"},
        {{MarkKind::TradedAway, "x", std::nullopt}, "Traded away"},
        {{MarkKind::TradedAway, "x", std::nullopt, "Dana Smith"}, "Traded away to Dana Smith"},
        {{MarkKind::ExtraShift, "", 24.0, "Dana Smith"}, "Extra shift for Dana Smith, 24 hours"},
        {{MarkKind::ExtraShift, "", std::nullopt, "dana  SMITH"}, "Extra shift for dana  SMITH"},
        {{MarkKind::HeldOver, "late call", 3.0}, "Held over 3 hours"},
        {{MarkKind::HeldOver, "", 1.0}, "Held over 1 hour"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MarkText(row.Mark), row.Text);
}

// Every double in (0, 48) is the nearest double of some decimal text, so each is hours the dialog or
// --hours can give: each is written as a plain decimal that reads back as itself. A sweep over every
// binary exponent, with spread mantissas, and the edges.
TEST(DayMark, EveryNumberOfHoursIsWrittenAsAPlainDecimalThatReadsBack) {
    // Hand-picked edges include sums that have no short decimal, the largest double below 48, and
    // the smallest normal and subnormal doubles, whose plain decimals run to hundreds of digits.
    std::vector<double> hours = {0.0001,
                                 0.0009,
                                 0.001,
                                 1.0 / 3,
                                 0.1 + 0.2,
                                 47.99,
                                 47.999999999999,
                                 std::nextafter(48.0, 0.0),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    // ldexp of a mantissa in [1, 2) with exponent e lies in [2^e, 2^(e+1)). Exponents from -1074,
    // the subnormal bottom, up to 5, whose [32, 64) spans 48, cover every binade that meets (0,
    // 48), with 40 samples each.
    for (int exponent = -1074; exponent <= 5; ++exponent) {
        for (int i = 0; i < 40; ++i) {
            const double value = std::ldexp(mantissa(random), exponent);
            if (value > 0 && value < 48)
                hours.push_back(value);
        }
    }
    for (const double value : hours) {
        const std::string text = HoursText(value);
        // ASSERT stops at the first bad value, so a sweep of over forty thousand values does not
        // flood the log.
        ASSERT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        ASSERT_EQ(HoursFromText(text), value) << text;
    }
    EXPECT_EQ(HoursText(0.0001), "0.0001");
    EXPECT_EQ(HoursText(12), "12");
    // 1e6 lies outside the hours range, so HoursText itself is not limited to it.
    EXPECT_EQ(HoursText(1e6), "1000000") << "a tally's sum, too, stays plain";
}

// The words are the mark's text, then " (not counted: reason)" when the kind does not fit the
// code, then ": note" when there is a note. NoteOnly reads as "Note". The fourth row shows all
// three parts: 7.5 hours of extra shift on code 'L' gets the day-off reason and then its two-line
// note, unchanged.
TEST(DayMark, InWordsAMarkSaysWhyItIsNotCountedAndEndsWithItsNote) {
    const struct {
        DayMark Mark;
        char Code;
        const char* Words;
    } rows[] = {
        {{MarkKind::Leave, "court", std::nullopt}, 'L', "Leave: court"},
        {{MarkKind::ExtraShift, "", 12.0}, 'K', "Extra shift, 12 hours"},
        {{MarkKind::Leave, "", std::nullopt}, 'K', "Leave (not counted: Leave needs a duty day)"},
        {{MarkKind::ExtraShift, "for Dana\nnights", 7.5},
         'L',
         "Extra shift, 7.5 hours (not counted: an extra shift needs a day off): for Dana\nnights"},
        {{MarkKind::Sick, "", std::nullopt},
         'Z',
         "Sick (not counted: only a note fits a day without a schedule)"},
        {{MarkKind::NoteOnly, "swap", std::nullopt}, 'Z', "Note: swap"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MarkInWords(row.Mark, row.Code), row.Words);
}

} // namespace
