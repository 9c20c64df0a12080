/*
 * Checks the main window that the WindowTest fixture provides as `form`: its caption, start size
 * and dates, the four tab pages and their change signal, the tags and parenting of named controls
 * and of the day grid, stored texts, the lists and the date edit, keyboard focus, which day cells
 * take clicks, and the About buttons' placement at a smaller size. Controls are found by object
 * name through Find, and tags are read through TagOf, so renaming a control or changing its tag
 * breaks these tables. Tests that need another page or size set it themselves.
 */
#include "schedule/date_serial.h"
#include "window/controls/dock_layout.h"
#include "window/controls/tag.h"
#include "window/main_form.h"
#include "window_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using MainFormTest = WindowTest;

// Builds a grid control's name from a prefix and a two-digit, zero-padded cell index:
// CellName("gT", 5) gives "gT05" and CellName("gX", 40) gives "gX40"; an index of 100 or more
// keeps all its digits.
QString CellName(const char* family, int cell) {
    return QLatin1String(family) + QStringLiteral("%1").arg(cell, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST_F(MainFormTest, OpensWithItsCaptionOnToday) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Varnok® for Tolmere"));
    EXPECT_TRUE(form->isVisible());
    // A first start takes the default outer size, frame included.
    EXPECT_EQ(form->frameGeometry().size(), QSize(360, 567));
    // Today is expected to be Friday 22 September 2023. The grid starts on the Sunday on or before
    // the 1st, and 1 September is a Friday, so cell 0 is 27 August and 1 September falls in cell
    // 5.
    EXPECT_EQ(form->State().CurrentDate, DateSerial(2023, 9, 22));
    EXPECT_EQ(form->State().GridDates[0], DateSerial(2023, 8, 27));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainFormTest, FourPagesInTabOrderWithMnemonics) {
    // This is asserted rather than expected because the loops below index pages and tabs 0 to 3.
    ASSERT_EQ(form->tabCtrl->Count(), 4);
    const char* pages[] = {"tabCalendar", "tabSettings", "tabHelp", "tabAbout"};
    const char* captions[] = {"&Calendar", "&Settings", "&Help", "&About"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form->tabCtrl->Page(i)->objectName(), QLatin1String(pages[i]));
        EXPECT_EQ(form->tabCtrl->TabBar()->tabText(i), QLatin1String(captions[i]));
    }
    // Start-up brings the Calendar page to the front; the strip is 49 high with four equal tabs.
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 0);
    EXPECT_EQ(form->tabCtrl->TabBar()->height(), 49);
    for (int i = 0; i < 4; ++i) {
        // The one-pixel tolerance lets a width that is not divisible by four round each tab either
        // way; at a width of 360, each tab is 90.
        EXPECT_NEAR(form->tabCtrl->TabBar()->tabRect(i).width(), form->width() / 4.0, 1.0);
    }
    // The About page takes the whole form below the 49-high strip, and the Calendar page must have
    // the same size even though it is hidden.
    EXPECT_EQ(form->tabAbout->geometry(), QRect(0, 49, form->width(), form->height() - 49));
    EXPECT_EQ(form->tabCalendar->size(), form->tabAbout->size());
}

TEST_F(MainFormTest, PageChangesSignalAlsoWhenTheProgramSetsThem) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy changes(form->tabCtrl, &TTabControl::currentChanged);
    form->tabCtrl->SetCurrentIndex(3);
    // The second call names the page already shown, so it must not signal again; only the first
    // change is counted.
    form->tabCtrl->SetCurrentIndex(3);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(form->tabAbout->isVisible());
    EXPECT_FALSE(form->tabCalendar->isVisible());
    // Alt+H picks the "&Help" mnemonic, which is page 2, and a change made by keyboard is counted
    // like one set by the program.
    QTest::keyClick(form->windowHandle(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(form->tabCtrl->CurrentIndex(), 2);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(MainFormTest, TagsFollowTheSharedScheme) {
    struct Expected {
        const char* name;
        std::optional<int> tag;
    };
    // An empty optional means the control must carry no tag at all, which is not the same as tag
    // 0.
    const Expected table[] = {
        {"rectToolbar0", -2}, {"lblToolbar0", -2},  {"loMonthName", -2},  {"rectMonthName", -2},
        {"lblMonthName", -2}, {"rectDOW", -2},      {"gloDOW", -2},       {"lblDOW1", -2},
        {"lblDOW7", -2},      {"lblStatus", -2},    {"loFooter", -1},     {"rectFooter", -1},
        {"bWork", 1},         {"bOff", 2},          {"bMulti", 5},        {"bLdTr", 6},
        {"bBkGr", 7},         {"tbCalendar", {}},   {"loCalendar", {}},   {"rectCal", {}},
        {"gloCal", {}},       {"loDaysOfWeek", {}}, {"bToday", {}},       {"deDate", {}},
        {"ccbColor", {}},     {"rectSettings", {}}, {"rectToolbar1", {}}, {"rectHelp", {}},
        {"rectAbout", {}},    {"bSave", {}},        {"cbPlt", {}},        {"tabCalendar", {}},
    };
    for (const Expected& row : table) {
        const QWidget* control = Find(QLatin1String(row.name));
        // The test stops at the first missing name, so TagOf is never called on null.
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(TagOf(control), row.tag) << row.name;
    }
    // Each cell is three nested widgets: the rectangle gR, its text gT and the corner text gX
    // inside gT. gR and gT carry the cell index as their tag and gX adds 100, so cell 7 has tags
    // 7, 7 and 107. Only cells below 40 wrap their text.
    for (int cell = 0; cell < GridCellCount; ++cell) {
        const auto index = static_cast<std::size_t>(cell);
        EXPECT_EQ(form->gR[index], Find(CellName("gR", cell)));
        EXPECT_EQ(form->gT[index], Find(CellName("gT", cell)));
        EXPECT_EQ(form->gX[index], Find(CellName("gX", cell)));
        EXPECT_EQ(TagOf(form->gR[index]), cell);
        EXPECT_EQ(TagOf(form->gT[index]), cell);
        EXPECT_EQ(TagOf(form->gX[index]), 100 + cell);
        EXPECT_EQ(form->gT[index]->parentWidget(), form->gR[index]);
        EXPECT_EQ(form->gX[index]->parentWidget(), form->gT[index]);
        EXPECT_EQ(form->gT[index]->WordWrap(), cell < 40) << cell;
    }
    // Every cell of the grid is its child, in order.
    EXPECT_EQ(form->gloCal->findChildren<TRectangle*>(Qt::FindDirectChildrenOnly).size(), GridCellCount);
}

TEST_F(MainFormTest, StoredTexts) {
    struct Expected {
        const char* name;
        const char* text;
    };
    // The texts that no painter or start-up step replaces.
    const Expected labels[] = {
        {"lblToolbar1", "Varnok®"}, {"lblToolbar2", "Varnok®"},   {"lblToolbar3", "Varnok®"},
        {"lblPaydays", "Paydays"},  {"lblPlatoon", "Assignment"}, {"lblAgency", "Agency Name"},
    };
    for (const Expected& row : labels) {
        // fromUtf8 is used here, not QLatin1String, because "Varnok®" holds a non-ASCII character
        // whose UTF-8 bytes Latin-1 would read as two characters.
        const auto* label = Find<TLabel>(QString::fromUtf8(row.name));
        ASSERT_NE(label, nullptr) << row.name;
        EXPECT_EQ(label->Text(), QString::fromUtf8(row.text)) << row.name;
    }
    const Expected buttons[] = {
        {"bToday", "Today"}, {"bSave", "&Save"},          {"bWork", "Work"},
        {"bOff", "Off"},     {"bMulti", "RDO"},           {"bLdTr", "Ld / Tr"},
        {"bBkGr", "BkGr"},   {"sbEmail", "Tech Support"}, {"sbTolmere", "Web Page"},
    };
    for (const Expected& row : buttons) {
        const auto* button = Find<TButton>(QLatin1String(row.name));
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->text(), QLatin1String(row.text)) << row.name;
    }
    EXPECT_TRUE(form->bSave->font().bold());
}

TEST_F(MainFormTest, ListsSwitchAndDateEdit) {
    ASSERT_EQ(form->cbPlt->count(), 8);
    EXPECT_EQ(form->cbPlt->itemText(0), QStringLiteral("TFD"));
    EXPECT_EQ(form->cbPlt->itemText(7), QStringLiteral("Group 7"));
    EXPECT_EQ(form->cbPlt->maxVisibleItems(), 15);

    // The colour list is hidden, takes no focus and lets mouse events through, so it is reached
    // only through bWork on the Settings page.
    EXPECT_FALSE(form->ccbColor->isVisible());
    EXPECT_EQ(form->ccbColor->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form->ccbColor->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(form->ccbColor->maxVisibleItems(), 24);
    ASSERT_EQ(form->ccbColor->count(), 148);
    EXPECT_EQ(form->ccbColor->itemText(0), QStringLiteral("Aliceblue"));
    EXPECT_EQ(form->ccbColor->itemText(147), QStringLiteral("Null"));
    // Each entry shows a swatch once the list opens.
    form->tabCtrl->SetCurrentIndex(1);
    // Icons are checked at a middle entry and at the last one; the list is then closed and pending
    // events are run so that later checks see it shut.
    ClickAt(form->bWork, form->bWork->rect().center());
    EXPECT_FALSE(form->ccbColor->itemIcon(9).isNull());
    EXPECT_FALSE(form->ccbColor->itemIcon(147).isNull());
    form->ccbColor->hidePopup();
    QCoreApplication::processEvents();

    EXPECT_TRUE(form->swPaydays->isCheckable());
    EXPECT_FALSE(form->swPaydays->isChecked());

    EXPECT_EQ(form->deDate->displayFormat(), QStringLiteral("MM/dd/yy"));
    EXPECT_TRUE(form->deDate->calendarPopup());
    EXPECT_EQ(form->deDate->FirstDayOfWeek(), Qt::Sunday);
    // The first day of the week is read from the edit itself and, after PreparePicker, from its
    // popup calendar, so both must be Sunday.
    form->deDate->PreparePicker();
    EXPECT_EQ(form->deDate->calendarWidget()->firstDayOfWeek(), Qt::Sunday);
#ifdef Q_OS_WIN
    // The Windows view: the size reset is shown but takes no clicks, and the window is filled with
    // the panel look.
    EXPECT_TRUE(form->sbReset->isVisibleTo(form.get()));
    EXPECT_FALSE(form->sbReset->isEnabled());
    EXPECT_TRUE(form->autoFillBackground());
    EXPECT_EQ(form->backgroundRole(), QPalette::Window);
#else
    EXPECT_TRUE(form->sbReset->isEnabled());
    EXPECT_FALSE(form->autoFillBackground());
#endif
}

TEST_F(MainFormTest, NoControlHasTheFocusAndKeysReachTheWindow) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* focused = QApplication::focusWidget();
    // The streamed name is built only when the check fails, and at that point focused is neither
    // null nor the form.
    EXPECT_TRUE(focused == nullptr || focused == form.get()) << focused->objectName().toStdString();

    // The calendar page brings the date edit and the Today button on screen; still no focus moves.
    form->tabCtrl->SetCurrentIndex(0);
    int keysAtWindow = 0;
    // Counts key presses delivered to the form itself and returns false, so each key still goes on
    // to the form's own handling.
    struct Counter : QObject {
        QObject* window;
        int* count;
        Counter(QObject* w, int* c) : window(w), count(c) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == window && event->type() == QEvent::KeyPress) {
                ++*count;
            }
            return false;
        }
    } counter(form.get(), &keysAtWindow);
    form->installEventFilter(&counter);
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Down, Qt::Key_Home}) {
        QTest::keyClick(form->windowHandle(), key);
    }
    // All four navigation keys must reach the form, and afterwards no control may hold the focus.
    EXPECT_EQ(keysAtWindow, 4);
    focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == nullptr || focused == form.get());

    // The arrows and the speed buttons never take the focus, even when clicked.
    for (QWidget* button :
         std::initializer_list<QWidget*>{form->bPrev, form->bNext, form->sbBack1, form->sbBack2,
                                         form->sbBack3, form->sbReset, form->sbEmail, form->sbTolmere}) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    }
    // A real click, and not just the focus policy, must also leave the focus unchanged.
    ClickAt(form->bNext, form->bNext->rect().center());
    focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == nullptr || focused == form.get());
}

TEST_F(MainFormTest, DayCellsOneToThirtySixTakeClicksThroughTheirTexts) {
    form->tabCtrl->SetCurrentIndex(0);
    // Keeps one spy per cell rectangle. clickedCells lists the cells whose spy fired since the
    // last call and then empties every spy, so each check sees only its own click.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (TRectangle* cell : form->gR) {
        spies.push_back(std::make_unique<QSignalSpy>(cell, &TRectangle::clicked));
    }
    auto clickedCells = [&] {
        std::vector<int> cells;
        for (std::size_t i = 0; i < spies.size(); ++i) {
            if (!spies[i]->isEmpty()) {
                cells.push_back(static_cast<int>(i));
            }
            spies[i]->clear();
        }
        return cells;
    };

    // The middle of cell 05 lies on its number and its corner text.
    ClickAt(form->gT[5], form->gT[5]->rect().center());
    EXPECT_EQ(clickedCells(), std::vector<int>{5});
    // The corner text's bottom right.
    const QRect corner = form->gX[12]->rect();
    // QRect::bottomRight is the last pixel inside the rectangle, so stepping one more in keeps the
    // click inside: a 20 by 10 rectangle at the origin is clicked at 18, 8.
    ClickAt(form->gX[12], corner.bottomRight() - QPoint(1, 1));
    EXPECT_EQ(clickedCells(), std::vector<int>{12});
    ClickAt(form->gR[36], form->gR[36]->rect().center());
    EXPECT_EQ(clickedCells(), std::vector<int>{36});
    for (int inert : {37, 38, 40, 41}) {
        const auto index = static_cast<std::size_t>(inert);
        ClickAt(form->gR[index], form->gR[index]->rect().center());
        EXPECT_EQ(clickedCells(), std::vector<int>{}) << inert;
    }
}

TEST_F(MainFormTest, AboutButtonsKeepTheirCentreFractions) {
    // A size other than the default ensures that the fractions, not fixed offsets, are what is
    // checked.
    form->resize(200, 400);
    for (const auto& [button, fraction] :
         {std::pair{form->sbEmail, 76.34 / 330}, std::pair{form->sbTolmere, 250.82 / 330}}) {
        const QRectF placed = TDockLayout::Of(form->loAbout)->ExactGeometry(button);
        EXPECT_EQ(placed.size(), QSizeF(113, 42));
        EXPECT_NEAR(placed.center().x(), fraction * ExactSizeOf(form->loAbout).width(), 1e-6);
        EXPECT_NEAR(placed.center().y(), 35.0 / 470 * ExactSizeOf(form->loAbout).height(), 1e-6);
    }
}
