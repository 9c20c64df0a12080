// The days file's limits: odd things in its place are refused at once with what they are; a file a
// reader refuses is never written, and the writer says so with the reader's words; what is written
// reads back; a failed write says why.

#include "file_helpers.h"
#include "member_days/days_store.h"
#include "odd_files.h"
#include "settings/file_lock.h"
#include "temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t Stamp = 1799573400; // 2027-01-10 09:30:00 UTC
using Status = DaysStore::Outcome::Status;

const TDateTime DutyDay = DateSerial(2027, 1, 15); // a duty day of Group 3
const TDateTime OffDay = DateSerial(2027, 1, 16);  // a regular day off of Group 3

class DaysFileTest : public testing::Test {
protected:
    fs::path File() const { return folder_.Path() / "vnTolmere-days.ics"; }
    DaysStore Store() const {
        return DaysStore(File(), [] { return Stamp; });
    }

    TempFolder folder_;
};

std::vector<OddFile> OddDaysFiles() {
    return OddFiles(
        [](const fs::path& file) { return MakeLargeFile(file, "BEGIN:VCALENDAR\r\n", MaxDaysFileBytes + 1); },
        "64 MB");
}

class OddDaysFileTest : public DaysFileTest, public testing::WithParamInterface<OddFile> {};

// Every reader of the store: a whole read, a load of a month, and a change.
TEST_P(OddDaysFileTest, EveryReaderRefusesItAtOnceNamingItAndNothingReplacesIt) {
    if (!GetParam().Make(File()))
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    const fs::file_type type = fs::symlink_status(File()).type();
    const std::string message =
        "the days file " + Utf8Text(File()) + " cannot be read: " + GetParam().Problem;

    const DaysSnapshot snapshot = WithinTimeLimit("ReadDaysFile", [this] { return ReadDaysFile(File()); });
    EXPECT_EQ(snapshot.State, DaysSnapshot::Status::Unreadable);
    EXPECT_EQ(snapshot.Problem, GetParam().Problem);

    DaysStore store = Store();
    const DaysStore::LoadStatus loaded = WithinTimeLimit("Load", [&] {
        return store.Load(DayRange{DutyDay, DutyDay});
    });
    EXPECT_EQ(loaded, DaysStore::LoadStatus::Unreadable);
    EXPECT_EQ(store.ProblemMessage(), message);
    const DaysStore::Outcome outcome = WithinTimeLimit("SetMark", [&] {
        return store.SetMark(DutyDay, {MarkKind::Leave, "", std::nullopt}, 'L');
    });
    EXPECT_EQ(outcome.State, Status::Blocked);
    EXPECT_EQ(outcome.Message, message);

    // Changed into the odd thing after a good read: the writer reads it anew and leaves it.
    fs::remove_all(File());
    DaysStore writer = Store();
    ASSERT_EQ(writer.Load(), DaysStore::LoadStatus::Missing);
    ASSERT_TRUE(GetParam().Make(File()));
    const DaysStore::Outcome later = WithinTimeLimit("SetMark", [&] {
        return writer.SetMark(DutyDay, {MarkKind::Leave, "", std::nullopt}, 'L');
    });
    EXPECT_EQ(later.State, Status::NotWritten);
    EXPECT_EQ(later.Message, message);
    EXPECT_EQ(fs::symlink_status(File()).type(), type);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddDaysFileTest, testing::ValuesIn(OddDaysFiles()),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

// A mark another program wrote, or this one before hours were written plainly, that a reader refuses.
struct RefusedMark {
    const char* Name;
    std::string Properties; // between the UID and END:VEVENT
    std::string Problem;

    friend void PrintTo(const RefusedMark& row, std::ostream* out) { *out << row.Name; }
};

std::vector<RefusedMark> RefusedMarks() {
    return {
        {"NoKind", "CATEGORIES:Vacation\r\n",
         "it names no kind: CATEGORIES holds none of Leave, Sick, Traded away, Held over, Extra shift, Note"},
        {"TwoKinds", "CATEGORIES:Leave\r\nCATEGORIES:Sick\r\n", "it names two kinds, Leave and Sick"},
        {"TwoNotes", "CATEGORIES:Note\r\nDESCRIPTION:a\r\nDESCRIPTION:b\r\n",
         "it has two notes (DESCRIPTION)"},
        {"NoteNotUtf8", "CATEGORIES:Note\r\nDESCRIPTION:caf\xE9\r\n", "its note is not UTF-8 text"},
        {"HoursInExponentForm", "CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:1e-04\r\n",
         "its hours '1e-04' are not a number above 0 and below 48"},
        {"HoursNotANumber", "CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:NaN\r\n",
         "its hours 'NaN' are not a number above 0 and below 48"},
        {"NegativeHours", "CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:-5\r\n",
         "its hours '-5' are not a number above 0 and below 48"},
        {"HoursOnLeave", "CATEGORIES:Leave\r\nX-VARNOK-HOURS:8\r\n", "only an extra shift or a hold-over has hours"},
    };
}

class RefusedFileTest : public DaysFileTest, public testing::WithParamInterface<RefusedMark> {};

// The writer refuses wherever a reader of every day refuses, with the reader's own message; the mark
// it cannot read still comes off, and then the file is one every reader takes again.
TEST_P(RefusedFileTest, TheWriterRefusesItWithTheReadersMessageUntilTheMarkIsCleared) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nUID:mark-20270115@varnok.orvane.example\r\nCATEGORIES:Leave\r\n"
                             "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:mark-20270807@varnok.orvane.example\r\n" +
                             GetParam().Properties + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    WriteBytes(File(), text);
    const std::string problem = "line 7, the mark on 2027-08-07: " + GetParam().Problem;
    const DaysSnapshot whole = ReadDaysFile(File());
    ASSERT_EQ(whole.State, DaysSnapshot::Status::Unreadable);
    EXPECT_EQ(whole.Problem, problem);

    // A reader of other days takes the file; the writer does not.
    DaysStore store = Store();
    ASSERT_EQ(store.Load(DayRange{OffDay, OffDay}), DaysStore::LoadStatus::Read);
    const DaysStore::Outcome refused =
        store.SetMark(OffDay, {MarkKind::NoteOnly, "court", std::nullopt}, 'Y');
    EXPECT_EQ(refused.State, Status::NotWritten);
    EXPECT_EQ(refused.Message, "the days file " + Utf8Text(File()) + " cannot be read: " + problem);
    EXPECT_EQ(ReadBytes(File()), text);

    DaysStore clearing = Store();
    clearing.Load(DayRange{DateSerial(2027, 8, 7), DateSerial(2027, 8, 7)});
    EXPECT_EQ(clearing.UnreadableDay(), DateSerial(2027, 8, 7));
    const DaysStore::Outcome cleared = clearing.ClearMark(DateSerial(2027, 8, 7));
    ASSERT_EQ(cleared.State, Status::Written) << cleared.Message;
    const DaysSnapshot after = ReadDaysFile(File());
    ASSERT_EQ(after.State, DaysSnapshot::Status::Read) << after.Problem;
    EXPECT_EQ(after.Document.Marks(), (DayMarks{{DutyDay, {MarkKind::Leave, "", std::nullopt}}}));
}

INSTANTIATE_TEST_SUITE_P(Marks, RefusedFileTest, testing::ValuesIn(RefusedMarks()),
                         [](const testing::TestParamInfo<RefusedMark>& info) {
                             return std::string(info.param.Name);
                         });

// What the store writes, a reader of the whole file reads: every kind, and hours at their edges.
TEST_F(DaysFileTest, WhatIsWrittenReadsBackForEveryKindAndHoursAtTheEdges) {
    DaysStore store = Store();
    store.Load();
    DayMarks written;
    TDateTime day = DateSerial(2027, 1, 1);
    // The store takes the day's duty code from its caller.
    const auto mark = [&](const DayMark& given, char code) {
        const DaysStore::Outcome outcome = store.SetMark(day, given, code);
        ASSERT_EQ(outcome.State, Status::Written) << outcome.Message;
        written.emplace(day, given);
        day += 1;
    };
    for (const MarkKind kind : {MarkKind::Leave, MarkKind::Sick, MarkKind::TradedAway})
        mark({kind, "", std::nullopt}, 'L');
    mark({MarkKind::NoteOnly, "court", std::nullopt}, 'Z');
    mark({MarkKind::ExtraShift, "", std::nullopt}, 'K');
    for (const double hours : {0.0001, 0.0009, 0.001, 0.1 + 0.2, 1.0 / 3, 7.5, 12.0, 47.99, 47.999999999999,
                               std::nextafter(48.0, 0.0)})
        mark({MarkKind::ExtraShift, "", hours}, 'Y');
    const DaysSnapshot read = ReadDaysFile(File());
    ASSERT_EQ(read.State, DaysSnapshot::Status::Read) << read.Problem;
    EXPECT_EQ(read.Document.Marks(), written);
    const std::string text = ReadBytes(File());
    EXPECT_NE(text.find("X-VARNOK-HOURS:0.0001\r\n"), std::string::npos);
    EXPECT_EQ(text.find("e-"), std::string::npos);
}

TEST_F(DaysFileTest, AWriteAnotherProgramKeepsLockedSaysSo) {
    DaysStore store = Store();
    store.Load();
    const std::optional<FileLock> held =
        FileLock::Acquire(DaysLockFileOf(File()), std::chrono::milliseconds(0));
    ASSERT_TRUE(held.has_value());
    const DaysStore::Outcome outcome = store.SetMark(DutyDay, {MarkKind::Leave, "", std::nullopt}, 'L');
    EXPECT_EQ(outcome.State, Status::NotWritten);
    EXPECT_EQ(outcome.Message, "cannot write " + Utf8Text(File()) + ": the lock file " +
                                   Utf8Text(DaysLockFileOf(File())) + " is held by another program");
    EXPECT_FALSE(fs::exists(File()));
}

} // namespace
