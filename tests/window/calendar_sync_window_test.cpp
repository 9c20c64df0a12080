// Calendar sync through the real window, offscreen, against a real CalDAV server on the loopback:
// set up in the dialog of the day menu, a mark changed and the server gets it, a failure told once
// on the status line, Forget, a window without sync set up that starts no sync; and, where the test
// runs in a private D-Bus session with an unlocked keyring, a password typed into the dialog.

#include "app/application.h"
#include "caldav_server.h"
#include "sync/dav_client.h"
#include "sync_setup/sync_files.h"
#include "sync_setup/sync_settings.h"
#include "window/sync_dialog.h"
#include "window/sync_runner.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int OnDutyCell = 27;  // Saturday 23 September 2023, on duty for Group 3
constexpr int OnDutyCell2 = 30; // Tuesday 26 September
constexpr int SyncPatienceMs = 60000;

class CalendarSyncWindowTest : public WindowTest {
protected:
    void SetUp() override {
        TApplication::SetErrorBox([this](const QString& message) { errorBoxes.append(message); });
        ReopenWith("[Config]\nWorkAssign=Group 3\n");
    }
    void TearDown() override {
        form.reset();
        TApplication::SetErrorBox({});
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    }

    SyncFiles Files() const { return SyncFilesBeside(SettingsFile()); }
    TRectangle* Cell(int cell) const { return form->gR[std::size_t(cell)]; }
    bool MenuOpen() const { return form->pmDay != nullptr && form->pmDay->isVisible(); }

    void RightClick(int cell) const {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                          Cell(cell)->mapTo(form.get(), Cell(cell)->rect().center()));
    }

    void Choose(QAction* action) const {
        ASSERT_TRUE(MenuOpen());
        ASSERT_TRUE(action->isVisible()) << action->text().toStdString();
        const QPoint centre = form->pmDay->actionGeometry(action).center();
        QTest::mouseMove(form->pmDay, centre);
        QTest::mouseClick(form->pmDay, Qt::LeftButton, {}, centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !MenuOpen(); }));
    }

    TSyncDialog* OpenDialog() {
        RightClick(OnDutyCell);
        Choose(form->miCalendarSync);
        EXPECT_TRUE(form->dlgCalendarSync != nullptr && form->dlgCalendarSync->isVisible());
        return form->dlgCalendarSync;
    }

    void Mark(int cell) {
        RightClick(cell);
        Choose(form->miLeave);
    }

    // Waits for the next run of the dialog, or in the background, to end; its message.
    QString RunEnded(QSignalSpy& finished, bool background) {
        for (qsizetype seen = seen_;;) {
            for (; seen < finished.size(); ++seen) {
                if (finished[seen][2].toBool() == background) {
                    seen_ = seen + 1;
                    return finished[seen][1].toString();
                }
            }
            if (!finished.wait(SyncPatienceMs)) {
                ADD_FAILURE() << "the run did not end";
                return {};
            }
        }
    }
    QString DialogRun(QSignalSpy& finished) { return RunEnded(finished, false); }

    // Whether the server comes to hold the resource of the UID within the patience.
    bool ServerGets(const CalDavServer& server, const QString& uid) const {
        return QTest::qWaitFor(
            [&] {
                DavClient client({server.User(), server.Password(), 10000});
                const QUrl url = server.Calendar().resolved(
                    QUrl(QString::fromLatin1(QUrl::toPercentEncoding(uid) + ".ics")));
                return client.Send({"GET", url, {}, {}}).Status == 200;
            },
            SyncPatienceMs);
    }

    QStringList errorBoxes;
    qsizetype seen_ = 0; // the runs RunEnded has looked at
};

TEST_F(CalendarSyncWindowTest, SetUpInTheDialogThenMarkADay) {
    CalDavServer server(CalDavServer::Kind::Xandikos);
    TSyncDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lblLastSync->text(), QStringLiteral("Not synced yet."));
    EXPECT_EQ(dialog->edUrl->text(), QString());
    QTest::keyClicks(dialog->edUrl, server.Calendar().toString());
    dialog->cbDaysOff->setChecked(true);
    QTest::keyClicks(dialog->edRemind, QStringLiteral("18:00"));
    QSignalSpy finished(form->SyncRunner(), &TSyncRunner::finished);
    QTest::mouseClick(dialog->bSyncNow, Qt::LeftButton);
    EXPECT_FALSE(dialog->bSyncNow->isEnabled()) << "one run at a time";
    EXPECT_EQ(dialog->lblLastSync->text(), QStringLiteral("Syncing…"));
    const QString message = DialogRun(finished);
    EXPECT_TRUE(message.endsWith(QStringLiteral(" replaced, 0 deleted, 0 unchanged")))
        << message.toStdString();
    EXPECT_TRUE(dialog->bSyncNow->isEnabled());
    EXPECT_TRUE(dialog->lblLastSync->text().startsWith(QStringLiteral("Last sync: ")));
    EXPECT_TRUE(dialog->lblLastSync->text().endsWith(QStringLiteral(" replaced, 0 deleted, 0 unchanged.")))
        << dialog->lblLastSync->text().toStdString();
    const SyncSettingsFile saved = ReadSyncSettings(Files().Settings);
    ASSERT_EQ(saved.State, SyncSettingsFile::Status::Read);
    EXPECT_EQ(saved.Value.Url, server.Calendar().toString());
    EXPECT_EQ(saved.Value.CalendarOptions,
              (QStringList{QStringLiteral("--rdo"), QStringLiteral("--remind=18:00")}));
    EXPECT_TRUE(ServerGets(server, QStringLiteral("group3-rdoday-16@varnok.orvane.example")));
    // The sync soon after start-up finds sync set up now and runs too.
    EXPECT_TRUE(RunEnded(finished, true).endsWith(QStringLiteral(" unchanged")));

    // A day marked in the window reaches the server by itself.
    Mark(OnDutyCell);
    EXPECT_TRUE(ServerGets(server, QStringLiteral("myday-20230923@varnok.orvane.example")));

    // The dialog opened again shows what was saved.
    dialog->close();
    OpenDialog();
    EXPECT_EQ(dialog->edUrl->text(), server.Calendar().toString());
    EXPECT_TRUE(dialog->cbDaysOff->isChecked());
    EXPECT_FALSE(dialog->cbPaydays->isChecked());
    EXPECT_EQ(dialog->edRemind->text(), QStringLiteral("18:00"));

    // Forget removes the settings; a later mark starts no sync.
    QTest::mouseClick(dialog->bForget, Qt::LeftButton);
    EXPECT_EQ(DialogRun(finished),
              QStringLiteral("Calendar sync is forgotten; its events stay in the calendar."));
    EXPECT_FALSE(fs::exists(Files().Settings));
    EXPECT_FALSE(fs::exists(Files().State));
    EXPECT_EQ(dialog->edUrl->text(), QString());
    EXPECT_EQ(dialog->lblLastSync->text(),
              QStringLiteral("Calendar sync is forgotten; its events stay in the calendar."));
    dialog->close();
    Mark(OnDutyCell2);
    EXPECT_FALSE(form->SyncRunner()->IsRunning());
}

TEST_F(CalendarSyncWindowTest, ADialogRunThatIsRefusedSaysWhyAndSavesNothing) {
    TSyncDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->bSyncNow, Qt::LeftButton);
    EXPECT_EQ(
        dialog->lblLastSync->text(),
        QStringLiteral("Enter the calendar's URL, as your calendar server shows it for other programs."));
    QTest::keyClicks(dialog->edUrl, QStringLiteral("http://dav.example.org/cal/"));
    QTest::keyClicks(dialog->edUser, QStringLiteral("alice"));
    QTest::keyClicks(dialog->edPassword, QStringLiteral("pw"));
    QSignalSpy finished(form->SyncRunner(), &TSyncRunner::finished);
    QTest::mouseClick(dialog->bSyncNow, Qt::LeftButton);
    DialogRun(finished);
    EXPECT_EQ(
        dialog->lblLastSync->text(),
        QStringLiteral("Not synced: http://dav.example.org/cal/ is plain http: the password would cross the "
                       "network unencrypted. Use https://, or --allow-http if you trust every network "
                       "between here and dav.example.org"));
    EXPECT_FALSE(fs::exists(Files().Settings));
    EXPECT_EQ(dialog->edPassword->text(), QStringLiteral("pw")) << "kept for another try";
}

// Offline is normal for a laptop: a failed sync is told once on the status line, no box; after a
// sync that went through, the next failure is told again.
TEST_F(CalendarSyncWindowTest, AFailureIsToldOnceQuietly) {
    CalDavServer server(CalDavServer::Kind::Xandikos);
    server.Kill();
    SyncSettings settings;
    settings.Url = server.Calendar().toString();
    ASSERT_TRUE(WriteSyncSettings(Files().Settings, settings));
    ReopenWith("[Config]\nWorkAssign=Group 3\n");
    const QString failed = QStringLiteral("Calendar sync failed");
    // The sync soon after start-up fails; why is in the status line's tooltip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->lblStatus->Text().endsWith(failed); }, SyncPatienceMs))
        << form->lblStatus->Text().toStdString();
    EXPECT_EQ(form->lblStatus->Text(), QStringLiteral("9/22/2023\rGroup 3\r") + failed);
    EXPECT_EQ(form->lblStatus->toolTip(),
              QStringLiteral("Calendar sync failed: cannot reach 127.0.0.1: Connection refused"));
    // The next refresh takes it away; the next failure says nothing.
    QSignalSpy finished(form->SyncRunner(), &TSyncRunner::finished);
    Mark(OnDutyCell);
    ASSERT_TRUE(finished.wait(SyncPatienceMs));
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(form->lblStatus->Text(), QStringLiteral("9/23/2023\rGroup 3\rLeave"));
    EXPECT_EQ(form->lblStatus->toolTip(), QString());

    server.Start();
    Mark(OnDutyCell2);
    ASSERT_TRUE(finished.wait(SyncPatienceMs));
    EXPECT_TRUE(finished[1][0].toBool()) << finished[1][1].toString().toStdString();
    server.Kill();
    RightClick(OnDutyCell);
    Choose(form->miClear);
    ASSERT_TRUE(finished.wait(SyncPatienceMs));
    EXPECT_EQ(form->lblStatus->Text(), QStringLiteral("9/23/2023\rGroup 3\r") + failed);
}

// A window without sync set up starts no sync and writes no sync file.
TEST_F(CalendarSyncWindowTest, WithoutSyncSetUpNothingRuns) {
    Mark(OnDutyCell);
    QTest::qWait(2500);
    EXPECT_TRUE(form->SyncRunner() == nullptr || !form->SyncRunner()->IsRunning());
    for (const fs::path& file : {Files().Settings, Files().State, Files().Lock})
        EXPECT_FALSE(fs::exists(file)) << file;
}

// Run by ctest in a private D-Bus session with gnome-keyring unlocked (VARNOK_TEST_KEYRING set):
// the password typed into the dialog goes to the keyring, and the syncs after a mark take it there.
TEST_F(CalendarSyncWindowTest, APasswordTypedIntoTheDialogGoesToTheKeyring) {
    if (qEnvironmentVariableIsEmpty("VARNOK_TEST_KEYRING"))
        GTEST_SKIP() << "needs a keyring: ctest runs it as CalendarSyncWindow.InAKeyring";
    CalDavServer server(CalDavServer::Kind::Radicale);
    TSyncDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->edUrl, server.Calendar().toString());
    QTest::keyClicks(dialog->edUser, server.User());
    QTest::keyClicks(dialog->edPassword, server.Password());
    dialog->cbPaydays->setChecked(true);
    QSignalSpy finished(form->SyncRunner(), &TSyncRunner::finished);
    QTest::mouseClick(dialog->bSyncNow, Qt::LeftButton);
    const QString message = DialogRun(finished);
    EXPECT_TRUE(message.endsWith(QStringLiteral(" 0 replaced, 0 deleted, 0 unchanged")))
        << message.toStdString();
    EXPECT_EQ(dialog->edPassword->text(), QString());
    EXPECT_EQ(dialog->edPassword->placeholderText(), QStringLiteral("kept in the keyring"));
    EXPECT_TRUE(ServerGets(server, QStringLiteral("payday@varnok.orvane.example")));
    Mark(OnDutyCell);
    EXPECT_TRUE(ServerGets(server, QStringLiteral("myday-20230923@varnok.orvane.example")));
}

} // namespace
