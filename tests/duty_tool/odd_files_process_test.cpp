// The real varnok-duty against odd files and odd values: things other than a file in place of the
// days file or the settings file, a days file that a reader refuses, -o onto the program's own files,
// what mark writes and marks reads back, and text from the file on a terminal. Each run ends within
// ToolHome's time limit (a hang fails it) with one line that names the file.

#include "odd_files.h"
#include "tool_process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Group3 = "[Config]\nWorkAssign=Group 3\n";

fs::path PathOf(const QString& file) {
    return fs::path(file.toStdU16String());
}

// A symbolic link, as the writer follows it; false where the system will not make one (Windows without
// the right to).
bool MakeLink(const QString& target, const QString& link) {
    std::error_code error;
    fs::remove(PathOf(link), error);
    fs::create_symlink(PathOf(target), PathOf(link), error);
    return !error;
}

// The days file's readers: a listing, a day's answer and a change.
const QList<QStringList> DaysReaders = {
    {"marks"},
    {"day", "2027-01-15"},
    {"mark", "2027-01-16", "note", "--note", "court"},
};

class OddDaysFileTest : public testing::TestWithParam<OddFile> {};

TEST_P(OddDaysFileTest, EveryReaderEndsWithALineNamingTheFileAndWhatItIs) {
    const ToolHome home;
    home.WriteSettings(Group3);
    if (!GetParam().Make(PathOf(home.DaysFile())))
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    const fs::file_type type = fs::symlink_status(PathOf(home.DaysFile())).type();
    for (const QStringList& arguments : DaysReaders) {
        const ToolRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.Err.toStdString(), "varnok-duty: the days file " + home.DaysFile().toStdString() +
                                             " cannot be read: " + GetParam().Problem + "\n");
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_EQ(fs::symlink_status(PathOf(home.DaysFile())).type(), type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddDaysFileTest,
    testing::ValuesIn(OddFiles(
        [](const fs::path& file) { return MakeLargeFile(file, "BEGIN:VCALENDAR\r\n", 64 * 1024 * 1024 + 1); },
        "64 MB")),
    [](const testing::TestParamInfo<OddFile>& info) { return std::string(info.param.Name); });

class OddSettingsFileTest : public testing::TestWithParam<OddFile> {};

// The defaults stand in, said once; the window's fallback, with a word to the terminal.
TEST_P(OddSettingsFileTest, EveryReaderSaysOnceThatTheDefaultsAreUsed) {
    const ToolHome home;
    QDir().mkpath(home.ConfigHome() + QStringLiteral("/Orvane/Varnok"));
    if (!GetParam().Make(PathOf(home.SettingsFile())))
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    const std::string warning = "varnok-duty: the settings file " + home.SettingsFile().toStdString() +
                                " cannot be read: " + GetParam().Problem + "; the defaults are used\n";
    const struct {
        QStringList Arguments;
        int ExitCode;
        std::string Then; // on the error stream after the warning
    } runs[] = {
        {{"day", "2027-01-15"},
         2,
         "varnok-duty: the saved assignment is TFD, which has no duty rotation: choose a group with "
         "--assignment\n"},
        {{"marks"}, 0, ""},
        {{"mark", "2027-01-15", "note", "--note", "court"}, 0, ""},
    };
    for (const auto& row : runs) {
        const ToolRun run = home.Run(row.Arguments);
        EXPECT_EQ(run.ExitCode, row.ExitCode) << row.Arguments.join(' ').toStdString();
        EXPECT_EQ(run.Err.toStdString(), warning + row.Then);
    }
    EXPECT_EQ(home.Run({"marks"}).Out.toStdString(), "2027-01-15 Note: court\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFileTest,
                         testing::ValuesIn(OddFiles(
                             [](const fs::path& file) {
                                 return MakeLargeFile(file, "[Config]\nWorkAssign=Group 3\n",
                                                      1024 * 1024 + 1);
                             },
                             "1 MB")),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

// Marks a reader refuses, in a file beside a good one: mark refuses wherever marks refuses, with the
// same message and exit 1, and the mark it cannot read can still be cleared.
TEST(OddValues, MarkRefusesWhereverMarksRefusesAndTheBadMarkCanBeCleared) {
    const struct {
        const char* Properties;
        const char* Problem;
    } rows[] = {
        {"CATEGORIES:Vacation\r\n",
         "it names no kind: CATEGORIES holds none of Leave, Sick, Traded away, Held over, Extra shift, Note"},
        {"CATEGORIES:Note\r\nDESCRIPTION:caf\xE9\r\n", "its note is not UTF-8 text"},
        {"CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:NaN\r\n",
         "its hours 'NaN' are not a number above 0 and below 48"},
        {"CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:-5\r\n",
         "its hours '-5' are not a number above 0 and below 48"},
        {"CATEGORIES:Extra shift\r\nX-VARNOK-HOURS:1e-04\r\n",
         "its hours '1e-04' are not a number above 0 and below 48"},
        {"CATEGORIES:Leave\r\nCATEGORIES:Sick\r\n", "it names two kinds, Leave and Sick"},
        {"CATEGORIES:Note\r\nDESCRIPTION:a\r\nDESCRIPTION:b\r\n", "it has two notes (DESCRIPTION)"},
    };
    for (const auto& row : rows) {
        const ToolHome home;
        home.WriteSettings(Group3);
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                           "BEGIN:VEVENT\r\nUID:mark-20270115@varnok.orvane.example\r\n"
                                           "CATEGORIES:Leave\r\nEND:VEVENT\r\n"
                                           "BEGIN:VEVENT\r\nUID:mark-20270112@varnok.orvane.example\r\n") +
                                row.Properties + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        home.WriteDays(text);
        const std::string message = "varnok-duty: the days file " + home.DaysFile().toStdString() +
                                    " cannot be read: line 7, the mark on 2027-01-12: " + row.Problem + "\n";
        const ToolRun marks = home.Run({"marks"});
        EXPECT_EQ(marks.ExitCode, 1) << row.Problem;
        EXPECT_EQ(marks.Err.toStdString(), message);
        const ToolRun mark = home.Run({"mark", "2027-01-14", "sick"});
        EXPECT_EQ(mark.ExitCode, 1) << row.Problem;
        EXPECT_EQ(mark.Err.toStdString(), message);
        EXPECT_EQ(home.DaysBytes(), text);

        const ToolRun cleared = home.Run({"mark", "2027-01-12", "--clear"});
        EXPECT_EQ(cleared.ExitCode, 0) << cleared.Err.toStdString();
        const ToolRun after = home.Run({"marks"});
        EXPECT_EQ(after.ExitCode, 0) << after.Err.toStdString();
        EXPECT_EQ(after.Out.toStdString(), "2027-01-15 Leave\n");
    }
}

// Every kind, and hours at their edges: what mark writes, marks reads, in plain decimals.
TEST(OddValues, WhatMarkWritesMarksReads) {
    const ToolHome home;
    home.WriteSettings(Group3);
    const struct {
        QStringList Arguments;
        const char* Line;
    } rows[] = {
        {{"2027-01-10", "leave"}, "2027-01-10 Leave"},
        {{"2027-01-11", "sick"}, "2027-01-11 Sick"},
        {{"2027-01-12", "extra-shift", "--hours", "0.0001"}, "2027-01-12 Extra shift, 0.0001 hours"},
        {{"2027-01-13", "extra-shift", "--hours", "0.0009"}, "2027-01-13 Extra shift, 0.0009 hours"},
        {{"2027-01-14", "traded-away", "--note", " with Dana "}, "2027-01-14 Traded away: with Dana"},
        {{"2027-01-15", "note", "--note", "court"}, "2027-01-15 Note: court"},
        {{"2027-01-16", "extra-shift", "--hours", "0.001"}, "2027-01-16 Extra shift, 0.001 hours"},
        {{"2027-01-17", "extra-shift", "--hours", "47.99"}, "2027-01-17 Extra shift, 47.99 hours"},
        {{"2027-01-18", "extra-shift", "--hours", "47.999999999999"},
         "2027-01-18 Extra shift, 47.999999999999 hours"},
        {{"2027-01-19", "extra-shift", "--hours", "1"}, "2027-01-19 Extra shift, 1 hour"},
        {{"2027-01-22", "extra-shift", "--hours", ".5"}, "2027-01-22 Extra shift, 0.5 hours"},
        {{"2027-01-23", "extra-shift"}, "2027-01-23 Extra shift"},
    };
    std::string expected;
    for (const auto& row : rows) {
        const ToolRun run = home.Run(QStringList{"mark"} + row.Arguments);
        ASSERT_EQ(run.ExitCode, 0) << row.Line << ": " << run.Err.toStdString();
        expected += std::string(row.Line) + "\n";
    }
    const ToolRun marks = home.Run({"marks"});
    EXPECT_EQ(marks.ExitCode, 0) << marks.Err.toStdString();
    EXPECT_EQ(marks.Out.toStdString(), expected);
    EXPECT_FALSE(home.DaysBytes().contains("e-")) << home.DaysBytes().toStdString();
}

struct OwnFile {
    QString File;
    const char* Role;
};

// The program's own files in `home`, each made as a mark and a sync leave it.
std::vector<OwnFile> MakeOwnFiles(const ToolHome& home) {
    home.WriteSettings(Group3);
    EXPECT_EQ(home.Run({"mark", "2027-01-15", "leave"}).ExitCode, 0);
    const QString folder = home.ConfigHome() + QStringLiteral("/Orvane/Varnok/");
    // The sync files' contents are no matter here.
    for (const char* name :
         {"vnTolmere-sync.json", "vnTolmere-sync-state.json", ".vnTolmere-sync-state.json.lock"}) {
        QFile file(folder + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("{}") == 2);
    }
    return {{home.SettingsFile(), "the settings file"},
            {home.DaysFile(), "the days file"},
            {folder + QStringLiteral(".vnTolmere-days.ics.lock"), "the lock file of the days file"},
            {folder + QStringLiteral("vnTolmere-sync.json"), "the sync settings file"},
            {folder + QStringLiteral("vnTolmere-sync-state.json"), "the sync state file"},
            {folder + QStringLiteral(".vnTolmere-sync-state.json.lock"), "the lock file of the sync state"}};
}

QByteArray Contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Each run is refused as a usage error naming the file and its role, and leaves the file as it was.
void ExpectRefused(const ToolHome& home, const OwnFile& own, const QList<QStringList>& runs) {
    const QByteArray before = Contents(own.File);
    for (const QStringList& arguments : runs) {
        const ToolRun run = home.Run(arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.Err.toStdString(), "varnok-duty: " + arguments.last().toStdString() + " is " +
                                             own.Role + " (" +
                                             QDir::toNativeSeparators(own.File).toStdString() +
                                             "): write the output to another file\n");
        EXPECT_EQ(Contents(own.File), before) << arguments.join(' ').toStdString();
    }
}

// -o onto the settings file, the days file or its lock, or the sync files, is refused as a usage
// error and leaves the file as it was.
TEST(OddValues, OutputNeverReplacesTheProgramsOwnFiles) {
    const ToolHome home;
    for (const OwnFile& own : MakeOwnFiles(home))
        ExpectRefused(home, own,
                      {{"ics", "-a", "3", "-o", own.File}, {"csv", "-a", "3", "--output", own.File}});
}

// The same through a symbolic link, also to a days file not made yet.
TEST(OddValues, OutputThroughALinkNeverReplacesTheProgramsOwnFiles) {
    {
        const ToolHome home;
        for (const OwnFile& own : MakeOwnFiles(home)) {
            const QString link = home.Path() + QStringLiteral("/link.pdf");
            if (!MakeLink(own.File, link))
                GTEST_SKIP() << "this system makes no symbolic links here";
            ExpectRefused(home, own,
                          {{"ics", "-a", "3", "-o", link}, {"year", "2027", "-a", "3", "-o", link}});
        }
    }
    const ToolHome fresh;
    fresh.WriteSettings(Group3);
    const QString link = fresh.Path() + QStringLiteral("/days-link.ics");
    ASSERT_TRUE(MakeLink(fresh.DaysFile(), link));
    const ToolRun run = fresh.Run({"ics", "-a", "3", "-o", link});
    EXPECT_EQ(run.ExitCode, 2) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(fresh.DaysFile()));
}

// A note another program wrote with terminal escapes, a bell and C1 controls: marks and day print
// them as visible escapes, to a pipe as to a terminal, and nothing else changes.
TEST(OddValues, ControlCharactersFromTheFileNeverReachTheTerminalRaw) {
    const ToolHome home;
    home.WriteSettings(Group3);
    home.WriteDays("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
                   "UID:mark-20270115@varnok.orvane.example\r\nCATEGORIES:Leave\r\n"
                   "DESCRIPTION:red \x1b[31mALERT\x1b[0m\x07 \xC2\x9B"
                   "2J back\\\\slash\\nline\ttab\r\n"
                   "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const std::string note = "red \\x1b[31mALERT\\x1b[0m\\x07 \\u009b2J back\\\\slash\\nline\ttab";
    const ToolRun marks = home.Run({"marks"});
    EXPECT_EQ(marks.ExitCode, 0) << marks.Err.toStdString();
    EXPECT_EQ(marks.Out.toStdString(), "2027-01-15 Leave: " + note + "\n");
    const ToolRun day = home.Run({"day", "2027-01-15"});
    EXPECT_EQ(day.ExitCode, 0) << day.Err.toStdString();
    EXPECT_TRUE(day.Out.endsWith(QByteArray("; Leave: ") + note.c_str() + "\n")) << day.Out.toStdString();
    for (const QByteArray& out : {marks.Out, day.Out}) {
        for (const char byte : out)
            EXPECT_FALSE((static_cast<unsigned char>(byte) < 0x20 && byte != '\n' && byte != '\t') ||
                         byte == 0x7f)
                << "a raw control character " << int(byte);
    }
}

} // namespace
