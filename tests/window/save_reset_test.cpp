// Save and the size reset of the settings page, through real clicks, checked on the settings file's
// bytes; a failed write shows the error box once and the program goes on.

#include "app/application.h"
#include "file_helpers.h"
#include "list_clicks.h"
#include "schedule/duty_rotation.h"
#include "window/main_form.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fixture for the settings page's Save and Reset buttons. It records every error box in errorBoxes
// and starts each test on the settings page.
class SaveResetTest : public WindowTest {
protected:
    // The error box hook is set before the base SetUp opens the window, so a box raised while
    // opening is recorded instead of shown.
    void SetUp() override {
        TApplication::SetErrorBox([this](const QString& message) { errorBoxes.append(message); });
        WindowTest::SetUp();
        ShowSettings();
    }
    // Clears the hook, whose lambda captures this, so no later box appends to a fixture that is
    // gone.
    void TearDown() override { TApplication::SetErrorBox({}); }

    // Waits for the window to be active before switching to tab 1, the settings page. Tests call
    // it again after ReopenWith, because a reopened window starts on the calendar page.
    void ShowSettings() const {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->tabCtrl->SetCurrentIndex(1);
    }

    // Clicks the widget's centre with a real mouse click, so the control's own signal path runs.
    void Click(QWidget* widget) const { ClickAt(widget, widget->rect().center()); }

    // Sizes are the outer frame, decorations included, which is what Save writes; the default is
    // 360 by 567.
    std::string OuterWidth() const { return std::to_string(form->frameGeometry().width()); }
    std::string OuterHeight() const { return std::to_string(form->frameGeometry().height()); }

    // Each message the application would have shown, in order. Tests compare the whole list, so a
    // repeated box counts.
    QStringList errorBoxes;
};

} // namespace

// With no settings file, the first Save writes every key with its default, in a fixed order, and
// returns to the calendar page (index 0).
TEST_F(SaveResetTest, FirstSaveWritesEveryKeyInItsOrder) {
    ASSERT_FALSE(std::filesystem::exists(SettingsFile()));
    Click(form->bSave);
    EXPECT_EQ(SettingsText(), WithNewFileLineEnds("[Config]\n"
                                                  "Agency=Tolmere Fire Department\n"
                                                  "WorkAssign=TFD\n"
                                                  "ShowPaydays=0\n"
                                                  "Width=360\n"
                                                  "Height=567\n"
                                                  "[Colors]\n"
                                                  "Off-Duty=Darkgray\n"
                                                  "On-Duty=Blue\n"
                                                  "RDO=Goldenrod\n"
                                                  "LdTr=Silver\n"
                                                  "BkGr=White\n"));
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 0);
    EXPECT_TRUE(errorBoxes.isEmpty());
}

// Changes every control on the page by clicks, types the agency with surrounding spaces and
// shrinks the window below 567, so each written value differs from its default.
TEST_F(SaveResetTest, SaveWritesWhatThePageHoldsAndTitlesTheTrimmedAgency) {
    Click(form->cbPlt);
    ClickListItem(form->cbPlt, QStringLiteral("Group 5"));
    Click(form->swPaydays);
    Click(form->bOff);
    ClickListItem(form->ccbColor, QStringLiteral("Crimson"));
    Click(form->bBkGr);
    ClickListItem(form->ccbColor, QStringLiteral("Lightyellow"));
    Click(form->edAgency);
    form->edAgency->selectAll();
    QTest::keyClicks(form->edAgency, QStringLiteral("  Harbor Fire  "));
    form->resize(form->width() + 30, form->height() - 40);
    // The resize lands asynchronously through the window system, so the test waits until the frame
    // height actually changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().height() < 567; }));

    Click(form->bSave);
    // The expected size comes from the frame after the save, because the window system may not
    // grant exactly +30 and -40.
    const std::string size = "Width=" + OuterWidth() + "\nHeight=" + OuterHeight() + "\n";
    EXPECT_EQ(SettingsText(), WithNewFileLineEnds("[Config]\n"
                                                  "Agency=Harbor Fire\n"
                                                  "WorkAssign=Group 5\n"
                                                  "ShowPaydays=1\n" +
                                                  size +
                                                  "[Colors]\n"
                                                  "Off-Duty=Crimson\n"
                                                  "On-Duty=Blue\n"
                                                  "RDO=Goldenrod\n"
                                                  "LdTr=Silver\n"
                                                  "BkGr=Lightyellow\n"));
    // Back on the calendar, whose title takes the saved name; the edit still shows what was typed.
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 0);
    // The title joins the trimmed agency and the work assignment with " - ". With the default
    // assignment, TFD, the later tests show the agency alone.
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Harbor Fire - Group 5"));
    EXPECT_EQ(form->edAgency->text(), QStringLiteral("  Harbor Fire  "));

    // The next start reads it all back.
    ReopenWith(SettingsText());
    EXPECT_EQ(form->cbPlt->currentText(), QStringLiteral("Group 5"));
    EXPECT_TRUE(form->swPaydays->isChecked());
    // Named colours are read back as ARGB values: Crimson is 0xFFDC143C and Lightyellow is
    // 0xFFFFFFE0.
    EXPECT_EQ(form->State().OffDutyColor, 0xFFDC143Cu);
    EXPECT_EQ(form->State().BackgroundColor, 0xFFFFFFE0u);
    EXPECT_EQ(form->State().AgencyName, "Harbor Fire");
    EXPECT_EQ(std::to_string(form->frameGeometry().width()), OuterWidth());
}

// An empty edit leaves the stored name as it was. An edit of spaces only trims to empty and writes
// "Agency=", an empty title and an empty name on reload.
TEST_F(SaveResetTest, EmptyAgencyEditKeepsTheNameAndBlanksSaveAnEmptyOne) {
    ReopenWith("[Config]\nAgency=Harbor Fire\n");
    ShowSettings();
    form->edAgency->clear();
    Click(form->bSave);
    EXPECT_EQ(form->State().AgencyName, "Harbor Fire");
    EXPECT_NE(SettingsText().find("Agency=Harbor Fire\n"), std::string::npos);
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Harbor Fire"));

    // Save moved to the calendar page, so the test goes back to the settings page before editing
    // again.
    form->tabCtrl->SetCurrentIndex(1);
    form->edAgency->setText(QStringLiteral("   "));
    Click(form->bSave);
    EXPECT_NE(SettingsText().find("Agency=\n"), std::string::npos);
    EXPECT_EQ(form->lblToolbar0->Text(), QString());
    ReopenWith(SettingsText());
    EXPECT_EQ(form->State().AgencyName, "");
}

// Reset writes only Width and Height. A later Save keeps those existing lines first and appends
// the remaining keys after them, which fixes the order checked below.
TEST_F(SaveResetTest, ResetWritesTheSizeAloneAndALaterSaveAppends) {
    form->resize(form->width() + 40, form->height() - 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().height() < 567; }));
    const QSize resized = form->frameGeometry().size();
    Click(form->sbReset);
    // Where the Windows view disables Reset, the click writes nothing and keeps the size.
    if (!ResetTakesClicks) {
        EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
        EXPECT_EQ(form->frameGeometry().size(), resized);
        return;
    }
    EXPECT_EQ(SettingsText(), WithNewFileLineEnds("[Config]\nWidth=360\nHeight=567\n"));
    EXPECT_EQ(form->frameGeometry().size(), QSize(360, 567));
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 1) << "Reset stays on the settings page";

    Click(form->bSave);
    EXPECT_EQ(SettingsText(), WithNewFileLineEnds("[Config]\n"
                                                  "Width=360\n"
                                                  "Height=567\n"
                                                  "Agency=Tolmere Fire Department\n"
                                                  "WorkAssign=TFD\n"
                                                  "ShowPaydays=0\n"
                                                  "[Colors]\n"
                                                  "Off-Duty=Darkgray\n"
                                                  "On-Duty=Blue\n"
                                                  "RDO=Goldenrod\n"
                                                  "LdTr=Silver\n"
                                                  "BkGr=White\n"));
}

// A directory at the settings path makes every write fail without any change to permissions.
TEST_F(SaveResetTest, FailedSaveShowsOneBoxStopsThereAndTheProgramGoesOn) {
    // A folder standing where the file should be makes every write fail.
    std::filesystem::create_directories(SettingsFile());
    // The box names the settings path in its native form, converted through UTF-16 so non-ASCII
    // paths compare exactly.
    const QString expected =
        QStringLiteral("Unable to write to %1.").arg(QString::fromStdU16String(SettingsFile().u16string()));
    form->edAgency->setText(QStringLiteral(" Harbor Fire "));
    QTest::keyClick(form->windowHandle(), Qt::Key_PageDown);
    Click(form->bSave);
    EXPECT_EQ(errorBoxes, QStringList{expected});
    // The steps after the failed write did not run: no page change, no title; the name was taken.
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 1);
    // The name is taken from the edit before the write fails, so it is trimmed and kept even
    // though the title is not updated.
    EXPECT_EQ(form->State().AgencyName, "Harbor Fire");
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Tolmere Fire Department"));

    // The window keeps working: the failed Reset (a click that does nothing where Reset is disabled)
    // leaves the size, and Save succeeds once it can.
    const QSize outer = form->frameGeometry().size();
    form->resize(form->width() + 20, form->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() != outer; }));
    const QSize resized = form->frameGeometry().size();
    Click(form->sbReset);
    // Where Reset takes clicks, its write fails too and adds a second identical box. Otherwise the
    // click does nothing and the list stays at one.
    const QStringList afterReset = ResetTakesClicks ? QStringList{expected, expected} : QStringList{expected};
    EXPECT_EQ(errorBoxes, afterReset);
    // A failed Reset leaves the window at its resized size instead of 360 by 567.
    EXPECT_EQ(form->frameGeometry().size(), resized);

    // With the directory removed, Save can write. The unchanged box list shows this success adds
    // no box.
    std::filesystem::remove(SettingsFile());
    Click(form->bSave);
    EXPECT_EQ(errorBoxes, afterReset);
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 0);
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Harbor Fire"));
    EXPECT_NE(SettingsText().find(WithNewFileLineEnds("Agency=Harbor Fire\n")), std::string::npos);
    // The date is the one the fixture's window shows at this point. A Right key press then moves
    // it one day, from 22 to 23 October, showing key handling still works.
    EXPECT_EQ(form->State().CurrentDate, DateSerial(2023, 10, 22));
    QTest::keyClick(form->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(form->State().CurrentDate, DateSerial(2023, 10, 23));
}
