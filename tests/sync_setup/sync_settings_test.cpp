// The sync settings file: where the sync files lie, what is written reads back as it was, and a file
// that is not one of ours is reported, not taken.

#include "sync_setup/sync_files.h"
#include "sync_setup/sync_settings.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Writes the text byte for byte, with no line-ending translation, over whatever the file held. It
// plants files that the writer would never make.
void WriteText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any read that follows.
    std::ofstream(file, std::ios::binary) << text;
}

// The sync files share the settings file's folder and stem. Settings add "-sync.json" and state
// adds "-sync-state.json". The lock is the state file's name with a leading dot and ".lock" added.
TEST(SyncFiles, LieBesideTheSettingsFile) {
    const SyncFiles files = SyncFilesBeside(fs::path("/home/m/.config/Orvane/Varnok/vnTolmere.ini"));
    EXPECT_EQ(files.Settings, fs::path("/home/m/.config/Orvane/Varnok/vnTolmere-sync.json"));
    EXPECT_EQ(files.State, fs::path("/home/m/.config/Orvane/Varnok/vnTolmere-sync-state.json"));
    EXPECT_EQ(files.Lock, fs::path("/home/m/.config/Orvane/Varnok/.vnTolmere-sync-state.json.lock"));
}

// Whatever the writer writes, the reader takes back as it was: texts with quotes, backslashes, line
// breaks, blanks at either end and characters beyond ASCII included.
TEST(SyncSettingsFile, WhatIsWrittenReadsBack) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync.json";
    // The second sample puts quotes, backslashes, a tab, a line break, outer blanks and non-ASCII
    // text in its texts, with an empty option list. The first and third samples each leave one
    // text empty.
    const SyncSettings samples[] = {
        {QStringLiteral("https://dav.example.org/cal/duty/"),
         QStringLiteral("alice"),
         QString(),
         false,
         {QStringLiteral("--rdo"), QStringLiteral("--remind=18:00")}},
        {QStringLiteral("http://127.0.0.1:5232/m\u00fcller/\u65e5\u672c/"),
         QStringLiteral(" M\u00fcller \"q\" \\ "),
         QStringLiteral("\"C:\\Program Files\\pw.exe\" show\n\tcal "),
         true,
         {}},
        {QStringLiteral("https://h/"),
         QString(),
         QStringLiteral("pass show cal"),
         false,
         {QStringLiteral("--assignment=Group 3"), QStringLiteral("--from=today"),
          QStringLiteral("--no-marks")}},
    };
    // Each sample overwrites the same file, so each read must see only the latest write.
    for (const SyncSettings& settings : samples) {
        ASSERT_TRUE(WriteSyncSettings(file, settings));
        const SyncSettingsFile read = ReadSyncSettings(file);
        // Stops at the first failed read and shows the reader's Problem, rather than comparing a
        // value that was never read.
        ASSERT_EQ(read.State, SyncSettingsFile::Status::Read) << read.Problem;
        EXPECT_EQ(read.Value, settings);
    }
}

// The writer refuses what its reader would not take, and leaves the file as it was.
TEST(SyncSettingsFile, WritesNothingItCannotReadBack) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync.json";
    // Default settings have no URL, and the reader refuses a file with no URL, so the writer must
    // refuse too.
    EXPECT_FALSE(WriteSyncSettings(file, SyncSettings{}));
    EXPECT_FALSE(fs::exists(file));
    // "rdo" lacks the leading "--" that a calendar option needs.
    SyncSettings badOption{QStringLiteral("https://h/"), {}, {}, false, {QStringLiteral("rdo")}};
    EXPECT_FALSE(WriteSyncSettings(file, badOption));
    // Checking after each refusal shows that no file, not even a partial one, is left behind.
    EXPECT_FALSE(fs::exists(file));
}

// A path with nothing there is Missing. A file that is not ours, or a folder in its place, is
// Unreadable.
TEST(SyncSettingsFile, MissingOrNotOurs) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere-sync.json";
    EXPECT_EQ(ReadSyncSettings(file).State, SyncSettingsFile::Status::Missing);
    const struct {
        const char* Text;
        // The start of the reader's Problem expected for that text.
        const char* Problem;
    } cases[] = {
        {"[Sync]\nUrl=https://h/\n", "not JSON"},
        {"{\"Format\": 2, \"Url\": \"https://h/\"}", "not a sync settings file of this version"},
        {"{\"Format\": 1, \"User\": \"a\"}", "no URL"},
        {"{\"Format\": 1, \"Url\": \"https://h/\", \"CalendarOptions\": [\"--rdo\", 3]}",
         "a calendar option that is not --NAME or --NAME=VALUE"},
    };
    for (const auto& entry : cases) {
        WriteText(file, entry.Text);
        const SyncSettingsFile read = ReadSyncSettings(file);
        EXPECT_EQ(read.State, SyncSettingsFile::Status::Unreadable) << entry.Text;
        // rfind at position 0 only tests whether Problem starts with the expected text, so the
        // reader may add detail after it.
        EXPECT_EQ(read.Problem.rfind(entry.Problem, 0), 0u) << read.Problem;
    }
    // A directory at the path exists but cannot be read as a file, so it counts as Unreadable, not
    // Missing.
    fs::create_directory(folder.Path() / "folder.json");
    EXPECT_EQ(ReadSyncSettings(folder.Path() / "folder.json").State, SyncSettingsFile::Status::Unreadable);
}

// The window's dialog changes three options and keeps the others as they were saved.
TEST(SyncSettings, OptionsBySwitchAndValue) {
    SyncSettings settings;
    settings.CalendarOptions = {QStringLiteral("--shift-start=07:00"), QStringLiteral("--shift-hours=24"),
                                QStringLiteral("--rdo")};
    EXPECT_TRUE(settings.HasOption(QStringLiteral("rdo")));
    EXPECT_FALSE(settings.HasOption(QStringLiteral("runs")));
    // "shift" is only a prefix of "--shift-start=07:00". A name must match whole.
    EXPECT_FALSE(settings.HasOption(QStringLiteral("shift")));
    // The value is the text after "=". An absent option gives an empty QString.
    EXPECT_EQ(settings.OptionValue(QStringLiteral("shift-start")), QStringLiteral("07:00"));
    EXPECT_EQ(settings.OptionValue(QStringLiteral("remind")), QString());
    // Turning the switch off removes "--rdo". Turning "paydays" on twice adds "--paydays" only
    // once, at the end.
    settings.SetSwitch(QStringLiteral("rdo"), false);
    settings.SetSwitch(QStringLiteral("paydays"), true);
    settings.SetSwitch(QStringLiteral("paydays"), true);
    settings.SetValue(QStringLiteral("remind"), QStringLiteral("90m"));
    // The second SetValue replaces "--remind=90m", so only one --remind is left.
    settings.SetValue(QStringLiteral("remind"), QStringLiteral("18:00"));
    // An empty value removes the option rather than writing "--shift-hours=".
    settings.SetValue(QStringLiteral("shift-hours"), QString());
    EXPECT_EQ(settings.CalendarOptions,
              (QStringList{QStringLiteral("--shift-start=07:00"), QStringLiteral("--paydays"),
                           QStringLiteral("--remind=18:00")}));
}

} // namespace
