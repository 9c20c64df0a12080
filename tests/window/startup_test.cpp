// Start-up: what the window shows for a settings file (or none), and the end of the program when a
// color in the file cannot be read.

#include "app/application.h"
#include "app/run_program.h"
#include "schedule/duty_rotation.h"
#include "settings/alpha_color.h"
#include "window/main_form.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using StartupTest = WindowTest;

// Scans every top-level widget for a TMainForm, so a test can prove that a failed start-up or an
// ended run left no main window alive.
bool AnyMainWindowLeft() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TMainForm*>(window))
            return true;
    }
    return false;
}

// One row of SavedAssignmentTest: a name that becomes the test's name, the settings file's text,
// the drop-down item expected to be selected, and the expected title.
struct AssignmentCase {
    const char* name;
    const char* file;
    int item;
    const char* title;

    // Makes gtest print just the row's name in failure messages instead of the struct's raw bytes.
    friend void PrintTo(const AssignmentCase& row, std::ostream* out) { *out << row.name; }
};

class SavedAssignmentTest : public WindowTest, public testing::WithParamInterface<AssignmentCase> {
protected:
    // The value of the assignment key, whose name keeps the letter case the file gave it.
    QString SavedAssignment() const {
        // Reads the whole settings file back as text and splits it into lines, so the check sees
        // exactly what Save wrote rather than what a settings reader makes of it.
        for (const QString& line : QString::fromStdString(SettingsText()).split(QLatin1Char('\n'))) {
            // The key is matched in any letter case; mid(11) then skips the 11 characters of
            // "WorkAssign=", so "WORKASSIGN=Group 3" yields "Group 3".
            if (line.startsWith(QStringLiteral("WorkAssign="), Qt::CaseInsensitive))
                return line.mid(11);
        }
        // A marker that matches no item's text, so a missing key fails the comparison visibly.
        return QStringLiteral("(no key)");
    }
};

} // namespace

// The fixture has already opened the window on a fresh temporary folder, so no settings file
// exists here.
TEST_F(StartupTest, WithoutASettingsFileTheDefaultsShowAndNothingIsWritten) {
    EXPECT_EQ(form->frameGeometry().size(), QSize(360, 567));
    EXPECT_EQ(form->cbPlt->currentIndex(), 0);
    // Item 0 goes with base date 0, which is why DutyCodeOf reports DutyNone for the current date
    // further down.
    EXPECT_EQ(form->State().BaseDate, 0);
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Tolmere Fire Department"));
    EXPECT_EQ(form->lblToolbar0->FontSize(), form->State().TitleFontSize);
    EXPECT_FALSE(form->swPaydays->isChecked());
    EXPECT_EQ(form->edAgency->text(), QStringLiteral("Tolmere Fire Department"));
    EXPECT_FALSE(form->edAgency->font().bold());
    const auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(form->edAgency->graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    EXPECT_DOUBLE_EQ(opacity->opacity(), 0.5);
    // Pairs each role button with the default text color it must show when no file sets one.
    const std::pair<TButton*, ArgbColor> roleButtons[] = {
        {form->bWork, claBlue},   {form->bOff, claDarkgray}, {form->bMulti, claGoldenrod},
        {form->bLdTr, claSilver}, {form->bBkGr, claBlack},
    };
    for (const auto& [button, color] : roleButtons) {
        EXPECT_EQ(button->FontColorForState(TButtonState::Normal), color)
            << button->objectName().toStdString();
    }
    // Today is selected, marked and shown by the date edit; every day is without schedule.
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 0);
    // The fixture's fixed clock makes 22 September 2023 today.
    EXPECT_EQ(form->State().CurrentDate, DateSerial(2023, 9, 22));
    EXPECT_EQ(form->State().MarkDate, DateSerial(2023, 9, 22));
    EXPECT_EQ(form->deDate->date(), QDate(2023, 9, 22));
    EXPECT_EQ(form->lblMonthName->Text(), QStringLiteral("September"));
    EXPECT_EQ(DutyCodeOf(form->State(), form->State().CurrentDate), DutyNone);
    EXPECT_EQ(form->lblStatus->Text(), QString());
    // The folder is made; the file waits for Save or Reset.
    EXPECT_TRUE(std::filesystem::is_directory(SettingsFile().parent_path()));
    EXPECT_TRUE(std::filesystem::is_empty(SettingsFile().parent_path()));
}

TEST_P(SavedAssignmentTest, SelectsTheItemAndTitlesIt) {
    const AssignmentCase& row = GetParam();
    // Closes the fixture's window, writes the row's file and opens a new window on it.
    ReopenWith(row.file);
    EXPECT_EQ(form->cbPlt->currentIndex(), row.item);
    // The base date is looked up by the selected item, so "group 3" gives AssignmentBaseDates[3].
    EXPECT_EQ(form->State().BaseDate, AssignmentBaseDates[std::size_t(row.item)]);
    EXPECT_EQ(form->lblToolbar0->Text(), QString::fromUtf8(row.title));
    // A selected group lengthens the title, and the test expects the smaller title size for it;
    // item 0 keeps the normal size.
    EXPECT_EQ(form->lblToolbar0->FontSize(),
              row.item > 0 ? form->State().TitleFontSizeSmall : form->State().TitleFontSize);
    if (row.item > 0) {
        // The status shows the date, a carriage return, then the item's text.
        EXPECT_EQ(form->lblStatus->Text(), QStringLiteral("9/22/2023\r") + form->cbPlt->currentText());
    }
    // Save writes the item's own text, whatever the file held.
    form->tabCtrl->SetCurrentIndex(1);
    // Save sits on page 1, so the tab is switched first; the click goes through the window as a
    // user's would.
    ClickAt(form->bSave, form->bSave->rect().center());
    EXPECT_EQ(SavedAssignment(), form->cbPlt->currentText());
}

// The rows check that key and value match in any letter case, that unknown, empty or misspelt
// groups fall back to item 0 and the plain title, and that an empty Agency leaves the title as
// just " - Group 2" or empty.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedAssignmentTest,
    testing::Values(
        AssignmentCase{"LowerCase", "[Config]\nWorkAssign=group 3\n", 3, "Tolmere Fire Department - Group 3"},
        AssignmentCase{"UpperCase", "[config]\nWORKASSIGN=GROUP 3\n", 3, "Tolmere Fire Department - Group 3"},
        AssignmentCase{"NoSuchGroup", "[Config]\nWorkAssign=Group 9\n", 0, "Tolmere Fire Department"},
        AssignmentCase{"Empty", "[Config]\nWorkAssign=\n", 0, "Tolmere Fire Department"},
        AssignmentCase{"Misspelt", "[Config]\nWorkAssign=Grup 3\n", 0, "Tolmere Fire Department"},
        AssignmentCase{"EmptyAgency", "[Config]\nAgency=\n", 0, ""},
        AssignmentCase{"EmptyAgencyWithAGroup", "[Config]\nAgency=\nWorkAssign=Group 2\n", 2, " - Group 2"}),
    [](const testing::TestParamInfo<AssignmentCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, SavedValuesReachTheControls) {
    // Width is given in hex (0x1F4 is 500), and the colors are given as a plain name, as
    // $AARRGGBB, with a cl prefix and as #AARRGGBB.
    ReopenWith("[Config]\nAgency=Harbor Fire\nShowPaydays=2\nWidth=0x1F4\nHeight=600\n"
               "[Colors]\nOn-Duty=Teal\nOff-Duty=$FF123456\nRDO=clOrange\nLdTr=#FF808080\nBkGr=Navy\n");
    EXPECT_EQ(form->State().AgencyName, "Harbor Fire");
    EXPECT_EQ(form->edAgency->text(), QStringLiteral("Harbor Fire"));
    EXPECT_TRUE(form->swPaydays->isChecked());
    // 500 is above the widest window: the limits clamp it.
    EXPECT_EQ(form->frameGeometry().size(), QSize(480, 600));
    // Teal reads as 0xFF008080.
    EXPECT_EQ(form->bWork->FontColorForState(TButtonState::Normal), 0xFF008080u);
    EXPECT_EQ(form->bOff->FontColorForState(TButtonState::Normal), 0xFF123456u);
    EXPECT_EQ(form->bMulti->FontColorForState(TButtonState::Normal), 0xFFFFA500u);
    EXPECT_EQ(form->bLdTr->FontColorForState(TButtonState::Normal), 0xFF808080u);
    // The BkGr button's text stays black; the Navy value goes to State().BackgroundColor instead.
    EXPECT_EQ(form->bBkGr->FontColorForState(TButtonState::Normal), claBlack);
    EXPECT_EQ(form->State().BackgroundColor, claNavy);
}

// Each case writes a file whose RDO color cannot be read, then builds the window directly; the
// constructor must throw ColorConversionError with the exact message.
TEST_F(StartupTest, UnreadableColorEndsTheStartUpWithoutAWindow) {
    const struct {
        const char* value;
        const char* message;
    } cases[] = {{"Bluish", "'Bluish' is not a valid integer value"},
                 {"", "'' is not a valid integer value"}};
    for (const auto& row : cases) {
        // The fixture's window is dropped first, so AnyMainWindowLeft judges only the window built
        // in this case.
        form.reset();
        ASSERT_FALSE(AnyMainWindowLeft());
        std::filesystem::create_directories(SettingsFile().parent_path());
        std::ofstream(SettingsFile(), std::ios::binary) << "[Colors]\nRDO=" << row.value << "\n";
        try {
            TMainForm window(clock, ConfigBase(), QLocale(QLocale::English, QLocale::UnitedStates));
            // This is reached only when the constructor did not throw.
            ADD_FAILURE() << "the window opened for " << row.value;
        } catch (const ColorConversionError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        // After the throw, no TMainForm is left among the top-level widgets and the global
        // MainForm is back to null.
        EXPECT_FALSE(AnyMainWindowLeft());
        EXPECT_EQ(MainForm, nullptr);
    }
}

// SetUp is overridden without calling the base, so the fixture opens no window and RunProgram
// makes its own.
class RunProgramTest : public WindowTest {
protected:
    void SetUp() override {
        // Error boxes are collected into errorBoxes instead of being shown, so the test never
        // waits for a click on OK.
        TApplication::SetErrorBox([this](const QString& message) { errorBoxes.append(message); });
        // The program makes its own window.
        std::filesystem::create_directories(SettingsFile().parent_path());
    }
    // Clears the hook, so later tests cannot append to this fixture's list after it is destroyed.
    void TearDown() override { TApplication::SetErrorBox({}); }

    // Uses the fixture's clock, settings base and locale, just as the fixture's own window does.
    int Run() const {
        return RunProgram(clock, ConfigBase(), QLocale(QLocale::English, QLocale::UnitedStates));
    }

    QStringList errorBoxes;
};

// The box goes through the seam, so the test never waits for its OK; the error stream gets the same
// words, for a start from a terminal.
TEST_F(RunProgramTest, BadColorShowsOneBoxWithAFullStopSaysItOnStderrAndExitsWithOne) {
    std::ofstream(SettingsFile(), std::ios::binary) << "[Colors]\nBkGr=Bluish\n";
    // Should a window open after all, close it so that the event loop ends.
    QTimer closer;
    // Every 10 ms the timer closes all windows, so that if a window does open, the event loop
    // still ends and Run() returns.
    QObject::connect(&closer, &QTimer::timeout, [] { QApplication::closeAllWindows(); });
    closer.start(10);
    std::ostringstream stderrText;
    // Redirects std::cerr into stderrText; the old buffer must be restored before stderrText is
    // destroyed, or cerr would be left writing into a freed buffer.
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(stderrText.rdbuf());
    const int exitCode = Run();
    std::cerr.rdbuf(stderrBuffer);
    EXPECT_EQ(exitCode, 1);
    // The stderr line gets a "varnok: " prefix and a newline, while the box gets the bare message;
    // both end in a full stop.
    EXPECT_EQ(stderrText.str(), "varnok: 'Bluish' is not a valid integer value.\n");
    EXPECT_EQ(errorBoxes, QStringList{QStringLiteral("'Bluish' is not a valid integer value.")});
    EXPECT_FALSE(AnyMainWindowLeft());
    EXPECT_EQ(MainForm, nullptr);
}

// No settings file is written here, so the program starts with its defaults.
TEST_F(RunProgramTest, ClosingTheWindowEndsTheLoopAndWritesNothing) {
    bool shown = false;
    QTimer closer;
    // Polls every 10 ms until the window exists, then records what it saw and closes it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (MainForm == nullptr)
            return; // still in the window's construction
        shown = MainForm->isVisible() && MainForm->tabCtrl->CurrentIndex() == 0;
        // The timer is stopped before the close, so the close happens only once.
        closer.stop();
        MainForm->close();
    });
    closer.start(10);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(errorBoxes.isEmpty());
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_FALSE(AnyMainWindowLeft());
    // Closing the window does not save, so the settings file is still absent.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// The title is sized for the saved window size, not the size the window first showed at.
TEST_F(StartupTest, TitleTakesTheScaledSizeOfTheSavedWindow) {
    ReopenWith("[Config]\nWorkAssign=Group 2\nWidth=480\nHeight=640\n");
    EXPECT_EQ(form->frameGeometry().size(), QSize(480, 640));
    // With a group selected the factor is 0.32, and the test expects 0.32 × 640 / 16 = 12.8.
    EXPECT_FLOAT_EQ(form->lblToolbar0->FontSize(), 0.32f * 640 / 16);
    ReopenWith("[Config]\nWidth=200\nHeight=400\n");
    // Without a group the factor is 0.4, and the test expects 0.4 × 400 / 16 = 10.
    EXPECT_FLOAT_EQ(form->lblToolbar0->FontSize(), 0.4f * 400 / 16);
}

// The window shows once, and when it does the saved size, the assignment, the colors and the title
// are already in place, on the calendar page.
TEST_F(StartupTest, TheWindowShowsWithTheSavedStateInPlace) {
    // An event filter that counts Show events of any TMainForm and copies the window's state at
    // the first one.
    struct AtFirstShow : QObject {
        int shows = 0;
        QSize outerSize;
        int page = -1;
        int assignment = -1;
        QString title;
        qreal titleSize = 0;
        ArgbColor titleBarFill = 0;
        QString status;

        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* window = qobject_cast<TMainForm*>(watched);
            // Every Show of a TMainForm is counted, but the state is copied only on the first, so
            // a count above one reveals a repeated show.
            if (window && event->type() == QEvent::Show && ++shows == 1) {
                outerSize = window->frameGeometry().size();
                page = window->tabCtrl->CurrentIndex();
                assignment = window->cbPlt->currentIndex();
                title = window->lblToolbar0->Text();
                titleSize = window->lblToolbar0->FontSize();
                titleBarFill = window->rectToolbar0->FillColor();
                status = window->lblStatus->Text();
            }
            // Returns false so the event still reaches the window.
            return false;
        }
    } watcher;
    // Installed on the application, the filter sees the Show of the window created inside
    // ReopenWith; it is removed before the watcher goes out of scope.
    QApplication::instance()->installEventFilter(&watcher);
    ReopenWith("[Config]\nWorkAssign=Group 3\nWidth=400\nHeight=600\n[Colors]\nBkGr=Navy\n");
    QApplication::instance()->removeEventFilter(&watcher);

    EXPECT_EQ(watcher.shows, 1);
    EXPECT_EQ(watcher.outerSize, QSize(400, 600));
    EXPECT_EQ(form->frameGeometry().size(), QSize(400, 600));
    EXPECT_EQ(watcher.page, 0);
    EXPECT_EQ(watcher.assignment, 3);
    EXPECT_EQ(watcher.title, QStringLiteral("Tolmere Fire Department - Group 3"));
    // 0.32 × 600 / 16 = 12, computed from the saved height rather than the height the window first
    // showed at.
    EXPECT_FLOAT_EQ(watcher.titleSize, 0.32f * 600 / 16);
    EXPECT_EQ(watcher.titleBarFill, claNavy);
    EXPECT_EQ(watcher.status, QStringLiteral("9/22/2023\rGroup 3"));
}
