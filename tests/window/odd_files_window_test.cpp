// The window with odd things in place of its files: a folder, a FIFO, a socket, a device, a file
// over the cap. At start-up and when the file watch sees the days file change, nothing hangs or
// aborts: the days file's error box names the file and what it is, and the settings file that cannot
// be read gives the defaults without a word, as a missing one does.

#include "app/application.h"
#include "member_days/days_store.h"
#include "odd_files.h"
#include "window/controls/day_sign.h"
#include "window_fixture.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Ends the test program with a message when it is not let go within the limit: the window's thread
// cannot be timed out from inside, and a hang must fail the run, not stall it.
class HangGuard {
public:
    explicit HangGuard(const char* what, std::chrono::seconds limit = std::chrono::seconds(30))
        : watcher_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "%s did not finish within %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

class OddFileWindowTest : public WindowTest, public testing::WithParamInterface<OddFile> {
protected:
    void SetUp() override {
        TApplication::SetErrorBox([this](const QString& message) { errorBoxes.append(message); });
        fs::create_directories(SettingsFile().parent_path());
    }
    void TearDown() override {
        form.reset();
        TApplication::SetErrorBox({});
    }

    fs::path DaysFile() const { return SettingsFile().parent_path() / "vnTolmere-days.ics"; }
    QString DaysBox() const {
        return QStringLiteral(
                   "The days file %1 cannot be read: %2. Marking is off until the file is fixed or "
                   "removed.")
            .arg(QString::fromStdU16String(DaysFile().u16string()),
                 QString::fromStdString(GetParam().Problem));
    }
    void OpenGuarded() {
        const HangGuard guard("the window's start-up");
        OpenWindow();
        QCoreApplication::processEvents();
    }

    QStringList errorBoxes;
};

std::vector<OddFile> OddDaysFiles() {
    return OddFiles(
        [](const fs::path& file) { return MakeLargeFile(file, "BEGIN:VCALENDAR\r\n", MaxDaysFileBytes + 1); },
        "64 MB");
}

using OddDaysFileWindowTest = OddFileWindowTest;

TEST_P(OddDaysFileWindowTest, StartUpAndTheFileWatchShowTheBoxNamingIt) {
    std::ofstream(SettingsFile(), std::ios::binary) << "[Config]\nWorkAssign=Group 3\n";
    if (!GetParam().Make(DaysFile()))
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    OpenGuarded();
    EXPECT_EQ(errorBoxes, QStringList{DaysBox()});
    EXPECT_EQ(form->cbPlt->currentIndex(), 3);

    // Put right, then the odd thing put back while the window runs.
    fs::remove_all(DaysFile());
    DaysStore writer(DaysFile());
    writer.Load();
    ASSERT_EQ(writer.SetMark(DateSerial(2023, 9, 23), {MarkKind::Leave, "", std::nullopt}, 'L').State,
              DaysStore::Outcome::Status::Written);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->gM[27] != nullptr && form->gM[27]->isVisible(); }, 5000));
    errorBoxes.clear();
    fs::remove_all(DaysFile());
    ASSERT_TRUE(GetParam().Make(DaysFile()));
    const HangGuard guard("the window's file watch");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errorBoxes.isEmpty(); }, 5000));
    EXPECT_EQ(errorBoxes, QStringList{DaysBox()});
    EXPECT_FALSE(form->gM[27]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddDaysFileWindowTest, testing::ValuesIn(OddDaysFiles()),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

std::vector<OddFile> OddSettingsFiles() {
    return OddFiles(
        [](const fs::path& file) {
            return MakeLargeFile(file, "[Config]\nWorkAssign=Group 3\n[Colors]\nBkGr=Navy\n",
                                 1024 * 1024 + 1);
        },
        "1 MB");
}

using OddSettingsFileWindowTest = OddFileWindowTest;

TEST_P(OddSettingsFileWindowTest, StartUpFallsBackToTheDefaultsWithoutABox) {
    if (!GetParam().Make(SettingsFile()))
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    OpenGuarded();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->cbPlt->currentIndex(), 0);
    EXPECT_EQ(form->frameGeometry().size(), QSize(360, 567));
    EXPECT_EQ(form->lblToolbar0->Text(), QStringLiteral("Tolmere Fire Department"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFileWindowTest, testing::ValuesIn(OddSettingsFiles()),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
