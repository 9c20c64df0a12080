// The day menu's dialogs, driven by keys without running them modally: what each takes, what it
// refuses, and what it gives back.

#include "window/day_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Types text that QTest's keys cannot (it takes ASCII only) as key events that carry the text.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

bool OkEnabled(const QDialogButtonBox* buttons) {
    return buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

TEST(NoteDialog, TakesUpTo200CharactersAndEnterAcceptsWhileShiftEnterBreaksTheLine) {
    TNoteDialog dialog(nullptr, QStringLiteral("Friday, September 22, 2023"), QStringLiteral("court"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Note(), QStringLiteral("court"));
    QTest::keyClick(dialog.Editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(dialog.Editor(), QStringLiteral("room 3"));
    EXPECT_EQ(dialog.Note(), QStringLiteral("court\nroom 3"));
    EXPECT_TRUE(OkEnabled(dialog.Buttons()));
    EXPECT_TRUE(dialog.Count()->text().startsWith(QStringLiteral("12 of 200 characters")));

    // 200 characters, counted as a person counts them (one for an emoji, not two UTF-16 units).
    dialog.Editor()->setPlainText(QString(198, QLatin1Char('x')) + QStringLiteral("🚒🚒"));
    EXPECT_TRUE(OkEnabled(dialog.Buttons()));
    dialog.Editor()->setPlainText(QString(201, QLatin1Char('x')));
    EXPECT_FALSE(OkEnabled(dialog.Buttons()));
    EXPECT_EQ(dialog.Count()->text(), QStringLiteral("The note has 201 characters, more than 200"));
    // Enter does not take a note that is too long.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClick(dialog.Editor(), Qt::Key_Return);
    EXPECT_EQ(accepted.size(), 0);
    EXPECT_TRUE(dialog.isVisible());

    dialog.Editor()->setPlainText(QStringLiteral("a\x01") + QStringLiteral("b"));
    EXPECT_FALSE(OkEnabled(dialog.Buttons()));
    dialog.Editor()->setPlainText(QStringLiteral("swap with Dana"));
    QTest::keyClick(dialog.Editor(), Qt::Key_Enter);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Note(), QStringLiteral("swap with Dana"));
}

// An extra shift's colleague is optional and kept as typed between its blanks; its hours are a number
// above 0 and below 48, or none.
TEST(TradeDialog, TakesAColleagueOrNoneAndAnExtraShiftsHours) {
    TTradeDialog dialog(nullptr, MarkKind::ExtraShift, QStringLiteral("Monday, September 25, 2023"),
                        TTradeAnswer{QStringLiteral("Dana Smith"), 12.0}, {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Extra shift - Varnok® for Tolmere"));
    EXPECT_EQ(dialog.ColleagueEditor()->text(), QStringLiteral("Dana Smith"));
    ASSERT_NE(dialog.HoursEditor(), nullptr);
    EXPECT_EQ(dialog.HoursEditor()->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.Answer(), (TTradeAnswer{QStringLiteral("Dana Smith"), 12.0}));
    const struct {
        const char* colleague;
        const char* hours;
        std::optional<TTradeAnswer> answer; // nothing: not taken
        const char* problem;
    } rows[] = {
        {"", "", TTradeAnswer{}, "Up to 80 characters"},
        {"  dana   SMITH ", "7,5", TTradeAnswer{QStringLiteral("dana   SMITH"), 7.5}, "Up to 80 characters"},
        {"Kim", " 47.9 ", TTradeAnswer{QStringLiteral("Kim"), 47.9}, "Up to 80 characters"},
        {"Kim", "48", std::nullopt, "The hours are a number above 0 and below 48, or empty for none"},
        {"Kim", "0", std::nullopt, "The hours are a number above 0 and below 48, or empty for none"},
        {"Kim", "12h", std::nullopt, "The hours are a number above 0 and below 48, or empty for none"},
        {"Dana\x1b[2J", "", std::nullopt, "The name holds a control character"},
    };
    for (const auto& row : rows) {
        dialog.ColleagueEditor()->setText(QString::fromUtf8(row.colleague));
        dialog.HoursEditor()->setText(QLatin1String(row.hours));
        EXPECT_EQ(dialog.Answer(), row.answer) << row.colleague << " " << row.hours;
        EXPECT_EQ(OkEnabled(dialog.Buttons()), row.answer.has_value()) << row.colleague << " " << row.hours;
        EXPECT_EQ(dialog.Problem()->text().toStdString(), row.problem);
    }
    // 80 characters are a name, counted as a person counts them; 81 are not.
    dialog.HoursEditor()->clear();
    dialog.ColleagueEditor()->setText(QString(78, QChar(0x00F8)) + QStringLiteral("🚒🚒"));
    EXPECT_TRUE(OkEnabled(dialog.Buttons()));
    dialog.ColleagueEditor()->setText(QString(81, QChar(0x00F8)));
    EXPECT_FALSE(OkEnabled(dialog.Buttons()));
    EXPECT_EQ(dialog.Problem()->text(), QStringLiteral("The name has 81 characters, more than 80"));

    // A day traded away asks for the colleague alone.
    TTradeDialog traded(nullptr, MarkKind::TradedAway, QStringLiteral("Saturday, September 23, 2023"), {},
                        {});
    EXPECT_EQ(traded.windowTitle(), QStringLiteral("Traded away - Varnok® for Tolmere"));
    EXPECT_EQ(traded.HoursEditor(), nullptr);
    EXPECT_EQ(traded.Answer(), TTradeAnswer{});
    EXPECT_EQ(traded.ColleagueEditor()->placeholderText(), QStringLiteral("none"));
}

// The names used before are offered as a name is typed: those whose name or a word of it begins with
// the typed text, compared as colleagues are (without case, blanks collapsed, in NFC).
TEST(TradeDialog, OffersTheNamesUsedBeforeAsTheNameIsTyped) {
    const QStringList names{QStringLiteral("Dana Smith"), QStringLiteral("Alex Smithers"),
                            QStringLiteral("Søren Ødegård")};
    TTradeDialog dialog(nullptr, MarkKind::TradedAway, QStringLiteral("Saturday, September 23, 2023"), {},
                        names);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Problem()->text(), QStringLiteral("Names you used before are offered as you type"));
    QAbstractItemView* popup = dialog.Completer()->popup();
    const auto offered = [&] {
        QStringList shown;
        if (popup->isVisible()) {
            for (int row = 0; row < popup->model()->rowCount(); ++row)
                shown.append(popup->model()->index(row, 0).data().toString());
        }
        return shown;
    };
    QTest::keyClicks(dialog.ColleagueEditor(), QStringLiteral("SMI"));
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Dana Smith"), QStringLiteral("Alex Smithers")}));
    QTest::keyClicks(dialog.ColleagueEditor(), QStringLiteral("X"));
    EXPECT_EQ(offered(), QStringList()) << "nothing begins with smix";
    dialog.ColleagueEditor()->clear();
    TypeText(dialog.ColleagueEditor(), QString::fromUtf8("\u00F8dega\u030A"));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Søren Ødegård")});
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(dialog.ColleagueEditor()->text(), QStringLiteral("Søren Ødegård"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(dialog.Answer(), (TTradeAnswer{QStringLiteral("Søren Ødegård"), std::nullopt}));
    // A name typed but not chosen stays as typed.
    dialog.ColleagueEditor()->clear();
    QTest::keyClicks(dialog.ColleagueEditor(), QStringLiteral("dana"));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Dana Smith")});
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(dialog.Answer(), (TTradeAnswer{QStringLiteral("dana"), std::nullopt}));
}

TEST(HeldOverDialog, TakesHoursAbove0AndBelow24) {
    THeldOverDialog dialog(nullptr, QStringLiteral("Friday, September 22, 2023"), 3.0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Held over - Varnok® for Tolmere"));
    EXPECT_EQ(dialog.Editor()->text(), QStringLiteral("3"));
    const struct {
        const char* text;
        std::optional<double> hours; // nothing: not taken
    } rows[] = {{"1.5", 1.5},        {"1,5", 1.5},       {" 23.9 ", 23.9},     {"24", std::nullopt},
                {"0", std::nullopt}, {"", std::nullopt}, {"-2", std::nullopt}, {"3h", std::nullopt}};
    for (const auto& row : rows) {
        dialog.Editor()->setText(QLatin1String(row.text));
        EXPECT_EQ(dialog.Hours(), row.hours) << row.text;
        EXPECT_EQ(OkEnabled(dialog.Buttons()), row.hours.has_value()) << row.text;
    }
    THeldOverDialog none(nullptr, QStringLiteral("Friday, September 22, 2023"), std::nullopt);
    EXPECT_EQ(none.Editor()->text(), QString());
    EXPECT_FALSE(OkEnabled(none.Buttons()));
}

// A mark's hours come back into the editor in a form the dialog takes, as the same number: never as
// "1e-04", which it would refuse.
TEST(HoursDialogs, ShowAMarksHoursInAFormTheyTakeBack) {
    for (const double hours : {0.0001, 0.0009, 0.001, 1.0 / 3, 7.5, 23.99, 47.99, std::nextafter(48.0, 0.0)}) {
        const TTradeDialog extra(nullptr, MarkKind::ExtraShift, QStringLiteral("Monday, September 25, 2023"),
                                 {QString(), hours}, {});
        EXPECT_EQ(extra.Answer(), std::optional(TTradeAnswer{QString(), hours}))
            << extra.HoursEditor()->text().toStdString();
        EXPECT_TRUE(OkEnabled(extra.Buttons()));
        if (hours >= 24)
            continue;
        const THeldOverDialog heldOver(nullptr, QStringLiteral("Friday, September 22, 2023"), hours);
        EXPECT_EQ(heldOver.Hours(), std::optional(hours)) << heldOver.Editor()->text().toStdString();
        EXPECT_TRUE(OkEnabled(heldOver.Buttons()));
    }
    const TTradeDialog small(nullptr, MarkKind::ExtraShift, QStringLiteral("Monday"), {QString(), 0.0001}, {});
    EXPECT_EQ(small.HoursEditor()->text(), QStringLiteral("0.0001"));
}

} // namespace
