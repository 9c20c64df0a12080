/*
 * Tests IniStore's reads and writes of one settings file inside a temporary folder that each test
 * gets from the fixture. Tests seed the file with raw bytes through WriteBytes, read and write
 * through a fresh IniStore, then check the exact bytes on disk and count the folder's entries to
 * show no temporary file was left behind. Failed writes must throw SettingsWriteError whose
 * message is "Unable to write to " plus the path in UTF-8. Platform branches check permission bits
 * and symlinks on POSIX, attributes and read-only files on Windows, and, in a forked child, a
 * write blocked by a file-size limit.
 */
#include "file_helpers.h"
#include "settings/atomic_file.h"
#include "settings/ini_store.h"
#include "temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for every test, so each test has its own empty folder, and every file
// it touches lies inside that folder.
class IniStoreTest : public testing::Test {
protected:
    fs::path File() const { return folder_.Path() / "vnTolmere.ini"; }
    // Builds a new IniStore over the same path on each call, so a test can write through one store
    // and read through another.
    IniStore Store() const { return IniStore(File()); }

    // Only the settings file itself: a leftover temporary file would show here.
    std::size_t EntriesInFolder() const {
        // Counts files and folders alike, so a folder standing at the settings path also counts as
        // one entry.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_.Path()), {}));
    }

    TempFolder folder_;
};

// Reading a missing file gives back each default, and reading alone must not create the file.
TEST_F(IniStoreTest, MissingFileGivesEveryDefault) {
    const IniStore store = Store();
    EXPECT_EQ(store.ReadString("Config", "Agency", "Fallback"), "Fallback");
    EXPECT_EQ(store.ReadInteger("Config", "Width", 360), 360);
    EXPECT_TRUE(store.ReadBool("Config", "ShowPaydays", true));
    EXPECT_FALSE(fs::exists(File()));
}

// A folder at the file's path is treated like a missing file: reads give the default instead of
// failing.
TEST_F(IniStoreTest, FolderAtTheFilesPathReadsAsDefaults) {
    fs::create_directory(File());
    EXPECT_EQ(Store().ReadString("Config", "Agency", "Fallback"), "Fallback");
}

struct IntegerValueCase {
    const char* Name;
    // Prints only Name, so a failing case is shown by its name instead of by its bytes.
    friend void PrintTo(const IntegerValueCase& row, std::ostream* out) { *out << row.Name; }
    std::string_view Stored;
    std::int32_t Expected;
};

class ReadIntegerTest : public IniStoreTest, public testing::WithParamInterface<IntegerValueCase> {};

TEST_P(ReadIntegerTest, ReadsTheStoredTextOrTheDefault) {
    // The stored text goes verbatim after "Width=", so blanks and quotes reach the parser as
    // written.
    WriteBytes(File(), "[Config]\nWidth=" + std::string(GetParam().Stored) + "\n");
    EXPECT_EQ(Store().ReadInteger("Config", "Width", 360), GetParam().Expected);
}

// Hex is accepted with a "0x", "$" or "x" prefix (1F4 = 256 + 240 + 4 = 500). Surrounding quotes
// and blanks are stripped. Trailing text or an empty value gives the default 360. "$FFFFFFFF"
// wraps to -1 as a 32-bit value, while decimal 2147483648 is out of range and gives the default.
INSTANTIATE_TEST_SUITE_P(
    StoredTexts, ReadIntegerTest,
    testing::Values(IntegerValueCase{"Decimal", "500", 500}, IntegerValueCase{"ZeroX", "0x1F4", 500},
                    IntegerValueCase{"Dollar", "$1F4", 500}, IntegerValueCase{"LowerX", "x1F4", 500},
                    IntegerValueCase{"Quoted", "\"500\"", 500}, IntegerValueCase{"Blanks", "  500  ", 500},
                    IntegerValueCase{"Unit", "500px", 360}, IntegerValueCase{"Nothing", "", 360},
                    IntegerValueCase{"HexAllOnes", "$FFFFFFFF", -1},
                    IntegerValueCase{"Max", "2147483647", 2147483647},
                    IntegerValueCase{"PastMax", "2147483648", 360}),
    [](const testing::TestParamInfo<IntegerValueCase>& info) { return std::string(info.param.Name); });

// Only integers count: "true" is not one, so the default wins, as the two calls on Word show with
// opposite defaults.
TEST_F(IniStoreTest, ReadBoolIsTrueForAnyNonZeroInteger) {
    WriteBytes(File(), "[Config]\nTwo=2\nZero=0\nWord=true\nMinus=-1\n");
    const IniStore store = Store();
    EXPECT_TRUE(store.ReadBool("Config", "Two", false));
    EXPECT_FALSE(store.ReadBool("Config", "Zero", true));
    EXPECT_FALSE(store.ReadBool("Config", "Word", false));
    EXPECT_TRUE(store.ReadBool("Config", "Word", true));
    EXPECT_TRUE(store.ReadBool("Config", "Minus", false));
}

// The limit counts characters, not bytes: Ascii keeps 2047 of its 3000, and Short at exactly 2047
// is kept whole.
TEST_F(IniStoreTest, ReadStringCutsAt2047CharactersWithoutSplittingOne) {
    WriteBytes(
        File(), "[Config]\nAscii=" + std::string(3000, 'a') + "\nWide=" + std::string(1500, 'x') +
                    [] {
                        std::string wide;
                        for (int i = 0; i < 1000; ++i)
                            wide += "\xC3\xA9"; // é
                        return wide;
                    }() +
                    "\nShort=" + std::string(2047, 'b') + "\n");
    const IniStore store = Store();
    EXPECT_EQ(store.ReadString("Config", "Ascii", ""), std::string(2047, 'a'));
    std::string expectedWide(1500, 'x');
    // 1500 'x' plus 547 two-byte é make 2047 characters (2594 bytes); cutting by bytes would have
    // split an é.
    for (int i = 0; i < 547; ++i)
        expectedWide += "\xC3\xA9";
    EXPECT_EQ(store.ReadString("Config", "Wide", ""), expectedWide);
    EXPECT_EQ(store.ReadString("Config", "Short", ""), std::string(2047, 'b'));
}

// A bool is stored as "1". UTF-8 text round-trips unchanged. Exactly one folder entry shows the
// temporary file is gone.
TEST_F(IniStoreTest, WritesCreateTheFileAndReadBack) {
    IniStore store = Store();
    store.WriteString("Config", "Agency", "Feuerwehr Zürich – 消防局 🚒");
    store.WriteInteger("Config", "Width", -5);
    store.WriteBool("Config", "ShowPaydays", true);
    EXPECT_EQ(ReadBytes(File()),
              WithNewFileLineEnds("[Config]\nAgency=Feuerwehr Zürich – 消防局 🚒\nWidth=-5\nShowPaydays=1\n"));
    EXPECT_EQ(store.ReadString("Config", "Agency", ""), "Feuerwehr Zürich – 消防局 🚒");
    EXPECT_EQ(store.ReadInteger("Config", "Width", 0), -5);
    EXPECT_TRUE(store.ReadBool("Config", "ShowPaydays", false));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// Without an application-data folder the settings path is relative, down to a bare file name.
TEST_F(IniStoreTest, ABareFileNameIsReplacedInTheCurrentFolder) {
    // The working folder is restored before any check, so later tests do not run inside this
    // test's folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder_.Path());
    IniStore store(fs::path("vnTolmere.ini"));
    // The second write must replace a file named only by a relative path that has no folder part.
    store.WriteInteger("Config", "Width", 400);
    store.WriteInteger("Config", "Width", 410);
    const int width = store.ReadInteger("Config", "Width", 0);
    fs::current_path(before);
    EXPECT_EQ(width, 410);
    EXPECT_EQ(ReadBytes(File()), WithNewFileLineEnds("[Config]\nWidth=410\n"));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(IniStoreTest, PastedLineBreaksCannotAddKeys) {
    IniStore store = Store();
    store.WriteString("Config", "Agency", "Station 4\r\n[Config]\nWidth=1");
    // "\r\n" becomes two spaces and "\n" one, so "[Config]" and "Width=1" stay inside Agency's
    // value, and Width keeps its default 360.
    EXPECT_EQ(store.ReadString("Config", "Agency", ""), "Station 4  [Config] Width=1");
    EXPECT_EQ(store.ReadInteger("Config", "Width", 360), 360);
}

// A new file is CRLF on Windows, as the Windows profile functions write it, and LF elsewhere.
TEST_F(IniStoreTest, ANewFileHasThePlatformsLineEnds) {
    // Sections appear in the order they were first written.
    IniStore store = Store();
    store.WriteInteger("Config", "Width", 400);
    store.WriteString("Colors", "RDO", "Navy");
#ifdef _WIN32
    EXPECT_EQ(ReadBytes(File()), "[Config]\r\nWidth=400\r\n[Colors]\r\nRDO=Navy\r\n");
#else
    EXPECT_EQ(ReadBytes(File()), "[Config]\nWidth=400\n[Colors]\nRDO=Navy\n");
#endif
}

TEST_F(IniStoreTest, AnUnchangedWriteLeavesTheFileAlone) {
    WriteBytes(File(), "[Config]\nWidth=360\n");
    // Moving the time a day back makes any rewrite visible even with coarse timestamps.
    const auto longAgo = fs::last_write_time(File()) - std::chrono::hours(24);
    fs::last_write_time(File(), longAgo);
#ifndef _WIN32
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
#endif
    Store().WriteInteger("Config", "Width", 360);
    EXPECT_EQ(fs::last_write_time(File()), longAgo);

    // A changed value must rewrite the file. On POSIX the new inode shows the file was replaced by
    // a new one.
    Store().WriteInteger("Config", "Width", 361);
    EXPECT_NE(fs::last_write_time(File()), longAgo);
    EXPECT_EQ(ReadBytes(File()), "[Config]\nWidth=361\n");
#ifndef _WIN32
    // Replaced by a new file, not rewritten in place.
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
#endif
}

#ifndef _WIN32
// Windows has no such permission bits; its attributes and access rights are kept by ReplaceFileW.
TEST_F(IniStoreTest, AReplacedFileKeepsItsPermissions) {
    WriteBytes(File(), "[Config]\nWidth=360\n");
    // Mode 0640 must survive the replacement, not be reset to the mode a new file would get.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Store().WriteInteger("Config", "Width", 400);
    EXPECT_EQ(fs::status(File()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadBytes(File()), "[Config]\nWidth=400\n");
}

TEST_F(IniStoreTest, ASymlinkedFileStaysALink) {
    const fs::path target = folder_.Path() / "real.ini";
    WriteBytes(target, "[Config]\nWidth=360\n");
    // The relative target "real.ini" resolves against the link's own folder, so the write must
    // land in real.ini and keep File() a link.
    fs::create_symlink("real.ini", File());
    Store().WriteInteger("Config", "Width", 400);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(target), "[Config]\nWidth=400\n");
}

TEST_F(IniStoreTest, ADanglingSymlinkCreatesItsTarget) {
    fs::create_symlink("real.ini", File());
    Store().WriteInteger("Config", "Width", 400);
    EXPECT_TRUE(fs::is_symlink(File()));
    // The created target gets a new file's line ends.
    EXPECT_EQ(ReadBytes(folder_.Path() / "real.ini"), WithNewFileLineEnds("[Config]\nWidth=400\n"));
}
#endif

// FAIL() only returns from this helper, which is enough because nothing follows it. The message
// must match exactly, path in UTF-8.
void ExpectWriteError(IniStore& store, const fs::path& file) {
    try {
        store.WriteString("Config", "Agency", "New");
        FAIL() << "the write did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + Utf8Text(file));
    }
}

TEST_F(IniStoreTest, WriteFailsWhenTheParentIsARegularFile) {
    WriteBytes(folder_.Path() / "plain", "not a folder");
    const fs::path file = folder_.Path() / "plain" / "vnTolmere.ini";
    IniStore store(file);
    ExpectWriteError(store, file);
    // The regular file standing where the folder should be is left unchanged, and no temporary
    // file appears beside it.
    EXPECT_EQ(ReadBytes(folder_.Path() / "plain"), "not a folder");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(IniStoreTest, WriteFailsWhenAFolderStandsAtTheFilesPath) {
    fs::create_directory(File());
    WriteBytes(File() / "inside", "kept");
    IniStore store = Store();
    ExpectWriteError(store, File());
    // The folder and its contents survive the failed write.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(ReadBytes(File() / "inside"), "kept");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(IniStoreTest, WriteFailsWhenTheFolderIsMissing) {
    const fs::path file = folder_.Path() / "missing" / "vnTolmere.ini";
    IniStore store(file);
    ExpectWriteError(store, file);
    // A write never creates missing parent folders.
    EXPECT_FALSE(fs::exists(folder_.Path() / "missing"));
}

#ifdef _WIN32
// ReplaceFileW carries the old file's attributes over, as the permissions are kept elsewhere.
TEST_F(IniStoreTest, AReplacedFileKeepsItsAttributes) {
    // Skipped because Wine's ReplaceFileW does not carry attributes over.
    if (RunsUnderWine())
        GTEST_SKIP() << "Wine's ReplaceFileW gives the new file its own attributes";
    WriteBytes(File(), "[Config]\r\nWidth=360\r\n");
    ASSERT_NE(::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    Store().WriteInteger("Config", "Width", 400);
    EXPECT_EQ(ReadBytes(File()), "[Config]\r\nWidth=400\r\n");
    EXPECT_NE(::GetFileAttributesW(File().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// Unlike root on Linux, nobody replaces a read-only file on Windows: the write fails, nothing changes.
TEST_F(IniStoreTest, AReadOnlyFileIsNotReplaced) {
    const std::string old = "[Config]\r\nAgency=Old name\r\n";
    WriteBytes(File(), old);
    ASSERT_NE(::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY), 0);
    IniStore store = Store();
    ExpectWriteError(store, File());
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_NE(::GetFileAttributesW(File().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(EntriesInFolder(), 1u);
    ::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
// Root ignores permission bits, but not a file-size limit: the child writes past it and must fail
// cleanly with the old file untouched, and the atomic writer names the limit. Windows has no
// per-process file-size limit to inject this.
TEST_F(IniStoreTest, WriteFailsPastAFileSizeLimitAndKeepsTheOldFile) {
    // The old file is 35 bytes, under the child's 64-byte limit, while 200 bytes of 'x' exceed it.
    // The limit applies only to the forked child, so the parent can still read and check the file.
    const std::string old = "[Config]\nAgency=Old name\nWidth=360\n";
    WriteBytes(File(), old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ would otherwise kill the child. Ignoring it makes the oversized write fail with
        // an error the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        std::string why;
        // The atomic writer is checked directly first: it must fail and give this exact reason.
        if (ReplaceFileAtomically(File(), std::string(200, 'x'), &why) ||
            why != "the file would pass the file-size limit")
            ::_exit(5);
        try {
            IniStore(File()).WriteString("Config", "Agency", std::string(200, 'x'));
        } catch (const SettingsWriteError& error) {
            ::_exit(std::string(error.what()) == "Unable to write to " + File().string() ? 0 : 2);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal is not an exit, so the exit code is read only after WIFEXITED
    // holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: no error, 2: wrong message, 3: no limit, 4: other error, 5: the writer's reason";
    // The failed replacement must leave the old bytes in place and no temporary file behind.
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(EntriesInFolder(), 1u);
}
#endif

} // namespace
