/*
 * Checks the colleague-name helpers through several properties. Two typed names must get equal
 * keys exactly when they should, across case, blanks and Unicode forms. A typed name must keep its
 * inner spacing. Names gathered from day marks must come out one per key. Completion must match
 * the start of the whole name or of a word in it. The key cases are rows of one parameterized
 * table, and each row states whether its two spellings must compare equal.
 */
#include "colleagues/colleague_name.h"

#include <gtest/gtest.h>

// Readable failure messages for QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// First and Second are compared through ColleagueKey, and Same is the expected result of that
// comparison.
struct NamePair {
    const char* Name;
    // Lets gtest label a failing row by its Name instead of dumping the struct's bytes.
    friend void PrintTo(const NamePair& row, std::ostream* out) { *out << row.Name; }
    const char* First;  // UTF-8
    const char* Second; // UTF-8
    bool Same;
};

class NamePairTest : public testing::TestWithParam<NamePair> {};

TEST_P(NamePairTest, NamesTheSameColleagueOrNot) {
    const NamePair& row = GetParam();
    const QString first = QString::fromUtf8(row.First);
    const QString second = QString::fromUtf8(row.Second);
    // On failure both keys are printed, so a mismatch shows the two normalized forms side by side.
    EXPECT_EQ(ColleagueKey(first) == ColleagueKey(second), row.Same)
        << ColleagueKey(first).toStdString() << " | " << ColleagueKey(second).toStdString();
}

// "\u00E5" is å composed, "a\u030A" the same letter decomposed; Greek capitals with their accents,
// and the final sigma that only case folding (not lowering) makes a sigma.
INSTANTIATE_TEST_SUITE_P(
    Table, NamePairTest,
    testing::Values(
        NamePair{"Case", "Dana Smith", "DANA SMITH", true},
        NamePair{"BlanksAroundAndInside", "Dana Smith", " dana   SMITH ", true},
        NamePair{"TabAndNoBreakSpaceInside", "Dana Smith", "Dana\t\u00A0Smith", true},
        NamePair{"NoBlankIsAnotherName", "Dana Smith", "DanaSmith", false},
        NamePair{"AnotherLetter", "Dana Smith", "Dana Smyth", false},
        NamePair{"OSlashInBothCases", "S\u00F8ren \u00D8deg\u00E5rd", "S\u00D8REN \u00F8DEG\u00C5RD", true},
        NamePair{"DecomposedRing", "S\u00F8ren \u00D8deg\u00E5rd", "s\u00F8ren \u00F8dega\u030Ard", true},
        NamePair{"OSlashIsNoO", "S\u00F8ren", "Soren", false},
        NamePair{"GreekCapitals",
                 "\u03A3\u03BF\u03C6\u03AF\u03B1 \u0391\u03B8\u03B1\u03BD\u03B1\u03C3\u03AF\u03BF\u03C5",
                 "\u03A3\u039F\u03A6\u038A\u0391 \u0391\u0398\u0391\u039D\u0391\u03A3\u038A\u039F\u03A5",
                 true},
        NamePair{"GreekFinalSigma", "\u039D\u0399\u039A\u039F\u03A3", "\u039D\u03B9\u03BA\u03BF\u03C2", true},
        NamePair{"GreekDecomposedTonos", "\u03A3\u03BF\u03C6\u03AF\u03B1",
                 "\u03C3\u03BF\u03C6\u03B9\u0301\u03B1", true},
        NamePair{"GreekWithoutTonos", "\u03A3\u03BF\u03C6\u03AF\u03B1", "\u03A3\u03BF\u03C6\u03B9\u03B1",
                 false}),
    [](const testing::TestParamInfo<NamePair>& info) { return std::string(info.param.Name); });

TEST(ColleagueName, IsKeptAsTypedBetweenItsBlanks) {
    // Outer blanks go and inner ones stay: two leading spaces and a trailing tab vanish, while the
    // three inner spaces remain. A name of only an ideographic space and a no-break space becomes
    // empty.
    EXPECT_EQ(TypedColleagueName(QStringLiteral("  dana   SMITH \t")), QStringLiteral("dana   SMITH"));
    EXPECT_EQ(TypedColleagueName(QString::fromUtf8("\u3000\u00A0")), QString());
}

// The names of the marks, one for each colleague, spelled as on the earliest mark, sorted without case.
TEST(ColleagueName, TheNamesUsedBeforeAreOneForEachColleagueAsFirstTyped) {
    DayMarks marks;
    const auto add = [&](unsigned day, MarkKind kind, const char* colleague) {
        // DayMarks is keyed by date, so each call uses its own day; a second mark on the same day
        // would not be added by emplace.
        marks.emplace(DateSerial(2027, 3, day), DayMark{kind, "", std::nullopt, colleague});
    };
    add(1, MarkKind::TradedAway, "dana SMITH");
    add(2, MarkKind::ExtraShift, "Dana Smith");
    add(3, MarkKind::ExtraShift, "\u00D8ystein");
    add(4, MarkKind::TradedAway, "alex Berg");
    add(5, MarkKind::Leave, "");
    add(6, MarkKind::ExtraShift, " ALEX  BERG");
    // Days 1 and 2 share a key and day 1 is earlier, so its spelling wins; days 4 and 6 likewise.
    // Day 5's empty name adds nothing. Sorting without case puts the a-name first.
    EXPECT_EQ(ColleagueNames(marks), (QStringList{QStringLiteral("alex Berg"), QStringLiteral("dana SMITH"),
                                                  QString::fromUtf8("\u00D8ystein")}));
    EXPECT_EQ(ColleagueNames({}), QStringList());
}

TEST(ColleagueName, CompletionFindsABeginningOfTheNameOrOfAWordInIt) {
    const QStringList names{QStringLiteral("Dana Smith"), QStringLiteral("Alex Smithers"),
                            QString::fromUtf8("S\u00F8ren \u00D8deg\u00E5rd")};
    // The leading blank is ignored and a match may begin at any word. Both names with a word
    // starting "smi" match, kept in the list's order.
    EXPECT_EQ(ColleagueNamesMatching(names, QStringLiteral(" SMI")),
              (QStringList{QStringLiteral("Dana Smith"), QStringLiteral("Alex Smithers")}));
    EXPECT_EQ(ColleagueNamesMatching(names, QStringLiteral("dana  s")),
              QStringList{QStringLiteral("Dana Smith")});
    // A decomposed query matches the composed spelling at the start of the second word.
    EXPECT_EQ(ColleagueNamesMatching(names, QString::fromUtf8("\u00F8dega\u030A")), QStringList{names.at(2)});
    // A match inside a word does not count.
    EXPECT_EQ(ColleagueNamesMatching(names, QStringLiteral("mith")), QStringList());
    // An empty query returns every name unchanged.
    EXPECT_EQ(ColleagueNamesMatching(names, QString()), names);
}

} // namespace
