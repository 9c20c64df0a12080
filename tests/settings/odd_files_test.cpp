// Whatever stands at the path of a file the program reads may be odd: a folder, a FIFO, a device, a
// socket, a file far too large. Each is refused at once, saying what it is, without blocking or
// filling the memory, and is never replaced; the settings then read as their defaults. Writes and
// the lock say why they fail, and two paths of one file are known as one.

#include "file_helpers.h"
#include "odd_files.h"
#include "settings/atomic_file.h"
#include "settings/file_lock.h"
#include "settings/ini_store.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The over-the-cap maker writes a file that begins with a [Config] section naming Group 3 and then
// grows it to IniStore::MaxFileBytes + 1 bytes. A reader that ignored the cap would find Group 3
// instead of the default TFD. The text "1 MB" becomes part of the expected problem, so it must
// match how the store names its cap.
std::vector<OddFile> OddSettingsFiles() {
    return OddFiles(
        [](const fs::path& file) {
            return MakeLargeFile(file, "[Config]\nWorkAssign=Group 3\n", IniStore::MaxFileBytes + 1);
        },
        "1 MB");
}

// symlink_status does not follow links, so a link to /dev/zero reports as a symlink; a save that
// replaced the link with a regular file would then show as a changed type.
fs::file_type TypeAt(const fs::path& file) {
    return fs::symlink_status(file).type();
}

// Each parameter makes its odd thing at the settings path inside a fresh temporary folder, and
// state_ names that path for the load and save.
class OddSettingsFileTest : public testing::TestWithParam<OddFile> {
protected:
    // The file name is set before the odd thing is made; a maker that returns false skips the test
    // under the parameter's name instead of failing it.
    void SetUp() override {
        state_.IniFileName = Utf8Text(File());
        if (!GetParam().Make(File()))
            GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    }
    fs::path File() const { return folder_.Path() / "vnTolmere.ini"; }

    TempFolder folder_;
    SettingsState state_;
};

TEST_P(OddSettingsFileTest, ReadsAsTheDefaultsSaysWhatItIsAndIsNeverReplaced) {
    // The type and size are taken before any load or save, so the last checks can show that
    // nothing was put in the odd thing's place.
    const fs::file_type type = TypeAt(File());
    // fs::file_size reports an error for anything that is not a regular file, so only a regular
    // file (the over-the-cap one) gets a size and the rest use 0.
    const std::uintmax_t size = fs::is_regular_file(File()) ? fs::file_size(File()) : 0;
    // A FIFO with no writer can block a read, so the load runs inside WithinTimeLimit with a name
    // for its message.
    const LoadedSettings loaded = WithinTimeLimit("LoadSettings", [this] { return LoadSettings(state_); });
    EXPECT_EQ(loaded.WorkAssign, "TFD");
    EXPECT_EQ(loaded.Width, DefaultWindowWidth);
    EXPECT_EQ(state_.AgencyName, DefaultAgencyName);
    // The problem text must equal the parameter's, e.g. "it is larger than 1 MB" for the
    // over-the-cap file.
    EXPECT_EQ(loaded.Problem, GetParam().Problem);

    // The lambda returns true only when SaveSettings throws SettingsWriteError; a save that
    // returns normally gives false and fails the check.
    const bool refused = WithinTimeLimit("SaveSettings", [this] {
        try {
            SaveSettings(state_, SettingsPageValues{"Station 9", "Group 4", true, 400, 600});
        } catch (const SettingsWriteError&) {
            return true;
        }
        return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(TypeAt(File()), type);
    // Only a regular file can be compared by size; an unchanged size shows the over-the-cap file
    // was neither truncated nor rewritten.
    if (type == fs::file_type::regular) {
        EXPECT_EQ(fs::file_size(File()), size);
    }
}

// Each test is named by the parameter's Name, so a skipped or failed kind shows as, e.g.,
// Kinds/OddSettingsFileTest.ReadsAsTheDefaultsSaysWhatItIsAndIsNeverReplaced/Fifo.
INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFileTest, testing::ValuesIn(OddSettingsFiles()),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

// The store writes only what it reads back: a value that would take the file past 1 MB is refused.
TEST(SettingsSizeTest, AWriteThatWouldPassTheCapFailsAndLeavesTheFile) {
    TempFolder folder;
    const fs::path file = folder.Path() / "vnTolmere.ini";
    // The header takes 42 bytes, the Blob takes 1024 * 1024 - 100 and the line end takes 1, so the
    // file is 58 bytes under 1024 * 1024. An Agency line of "Station 9" adds 17 bytes and still
    // fits. Replacing it with 200 A's adds 191 more and goes past.
    const std::string old =
        "[Config]\nWorkAssign=Group 3\n[Notes]\nBlob=" + std::string(1024 * 1024 - 100, 'x') + "\n";
    WriteBytes(file, old);
    IniStore store(file);
    EXPECT_NO_THROW(store.WriteString("Config", "Agency", "Station 9"));
    // What the file holds after the first write is the baseline; the refused write must leave
    // exactly these bytes.
    const std::string written = ReadBytes(file);
    EXPECT_THROW(store.WriteString("Config", "Agency", std::string(200, 'A')), SettingsWriteError);
    EXPECT_EQ(ReadBytes(file), written);
    // After the refusal, the store still reads the key it held before.
    EXPECT_EQ(store.ReadString("Config", "WorkAssign", "TFD"), "Group 3");
}

TEST(SettingsProblemTest, NamesAFileThatHoldsNothingTheProgramReads) {
    TempFolder folder;
    SettingsState state;
    state.IniFileName = Utf8Text(folder.Path() / "vnTolmere.ini");
    using namespace std::string_view_literals;
    // The rows use string_view literals so the embedded NUL bytes count as part of the file; a
    // plain const char* would end the bytes at the first NUL.
    const struct {
        std::string_view Bytes;
        const char* Problem;
    } cases[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR[x]\0"sv, "it holds no section [Config] or [Colors]"},
        {""sv, "it holds no section [Config] or [Colors]"},
        {"[colors]\nRDO=Navy\n"sv, ""},
        {"[Other]\n[CONFIG]\n"sv, ""},
    };
    // Each row overwrites the same file. Binary bytes and an empty file are both reported as
    // holding no known section. "[colors]" and "[CONFIG]" give no problem, so section names match
    // in any letter case.
    for (const auto& row : cases) {
        WriteBytes(Utf8Path(state.IniFileName), row.Bytes);
        EXPECT_EQ(LoadConfigSettings(state).Problem, row.Problem) << row.Bytes;
    }
    // A missing file differs from an empty one: the empty file is reported, the missing one is
    // not.
    fs::remove(Utf8Path(state.IniFileName));
    EXPECT_EQ(LoadConfigSettings(state).Problem, "") << "a missing file is no problem";
}

TEST(ReadWholeFileTest, ReadsUpToItsCapAndRefusesOneByteMore) {
    TempFolder folder;
    const fs::path file = folder.Path() / "data";
    const struct {
        std::size_t Size;
        std::uintmax_t Cap;
        const char* Problem; // empty: read
    } cases[] = {
        {0, 0, ""},
        {100, 100, ""},
        {101, 100, "it is larger than 100 bytes"},
        {2049, 2048, "it is larger than 2 kB"},
        {3 * 1024 * 1024 + 1, 3 * 1024 * 1024, "it is larger than 3 MB"},
    };
    for (const auto& row : cases) {
        const std::string bytes(row.Size, 'x');
        WriteBytes(file, bytes);
        const FileContents contents = ReadWholeFile(file, row.Cap);
        EXPECT_EQ(contents.Problem, row.Problem) << row.Size;
        // *row.Problem is true when the expected problem is non-empty, which selects Failed over
        // Read.
        EXPECT_EQ(contents.State, *row.Problem ? FileContents::Status::Failed : FileContents::Status::Read);
        // A refused read hands back no bytes at all, not a truncated prefix.
        EXPECT_EQ(contents.Bytes, *row.Problem ? std::string() : bytes);
    }
    // A missing file has its own state, Missing, rather than Failed with a reason.
    EXPECT_EQ(ReadWholeFile(folder.Path() / "missing", 10).State, FileContents::Status::Missing);
}

// Far larger than the memory a test may take: refused on its size alone.
TEST(ReadWholeFileTest, AHugeFileIsRefusedBeforeAByteIsRead) {
    TempFolder folder;
    const fs::path file = folder.Path() / "huge";
    WriteBytes(file, "");
    std::error_code error;
    // 64 shifted left by 30 is 68,719,476,736 bytes. The shift is done on uintmax_t because 64 <<
    // 30 overflows a 32-bit int. A file system without sparse files fails the resize, and the test
    // is skipped.
    fs::resize_file(file, std::uintmax_t(64) << 30, error);
    if (error)
        GTEST_SKIP() << "no sparse file of 64 GB here: " << error.message();
    const FileContents contents =
        WithinTimeLimit("ReadWholeFile", [&] { return ReadWholeFile(file, 64 * 1024 * 1024); });
    EXPECT_EQ(contents.State, FileContents::Status::Failed);
    EXPECT_EQ(contents.Problem, "it is larger than 64 MB");
}

#ifdef _WIN32
// Windows' own odd files: device names, which stand for the device in any folder, and a named pipe.
TEST(ReadWholeFileTest, WindowsDevicesAndPipesAreRefusedAtOnce) {
    TempFolder folder;
    // NUL is the device as a bare name, in the device namespace and even as a name inside an
    // ordinary folder.
    for (const fs::path& device : {fs::path(L"NUL"), fs::path(L"\\\\.\\NUL"), folder.Path() / L"NUL"}) {
        const FileContents contents =
            WithinTimeLimit("ReadWholeFile", [&] { return ReadWholeFile(device, 1024); });
        EXPECT_EQ(contents.State, FileContents::Status::Failed) << device.string();
        EXPECT_EQ(contents.Problem, "it is a device, not a file") << device.string();
    }
    // The process id in the pipe name keeps runs in parallel processes from meeting the same pipe.
    const std::wstring pipeName = L"\\\\.\\pipe\\varnok-odd-file-" + std::to_wstring(::GetCurrentProcessId());
    // The pipe is outbound only, with one instance and 4096-byte buffers; this end never writes,
    // so nothing ever arrives for a reader.
    const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // Nobody ever writes: a read of the pipe would wait for good.
    const FileContents contents =
        WithinTimeLimit("ReadWholeFile", [&] { return ReadWholeFile(fs::path(pipeName), 1024); });
    ::CloseHandle(pipe);
    EXPECT_EQ(contents.State, FileContents::Status::Failed);
    EXPECT_EQ(contents.Problem, "it is a pipe, not a file");

    // An IniStore on NUL reads the default for every key and names the device as its problem.
    const IniStore store(fs::path(L"NUL"));
    EXPECT_EQ(store.ReadString("Config", "WorkAssign", "TFD"), "TFD");
    EXPECT_EQ(store.ReadProblem({"Config"}), "it is a device, not a file");
}
#endif

// Target makes its obstacle inside the given folder and returns the path to write; Why is the
// exact reason ReplaceFileAtomically must give.
struct WriteFailure {
    const char* Name;
    std::function<fs::path(const fs::path& folder)> Target;
    std::string Why;

    friend void PrintTo(const WriteFailure& row, std::ostream* out) { *out << row.Name; }
};

std::vector<WriteFailure> WriteFailures() {
    return {
        {"FolderAtThePath",
         [](const fs::path& folder) {
             fs::create_directory(folder / "file");
             return folder / "file";
         },
         "it is a folder"},
        {"MissingFolder", [](const fs::path& folder) { return folder / "missing" / "file"; },
         "its folder does not exist"},
#ifdef _WIN32
        {"ReadOnlyFile",
         [](const fs::path& folder) {
             // The read-only attribute is cleared again after the write attempt, so the file can
             // be removed with the folder.
             WriteBytes(folder / "file", "old");
             ::SetFileAttributesW((folder / "file").c_str(), FILE_ATTRIBUTE_READONLY);
             return folder / "file";
         },
         "it is read-only"},
#else
        {"FileAsFolder",
         [](const fs::path& folder) {
             // A plain file stands where a folder is expected in the path.
             WriteBytes(folder / "plain", "x");
             return folder / "plain" / "file";
         },
         "a part of its path is not a folder"},
        {"Fifo",
         [](const fs::path& folder) {
             MakeFifo(folder / "file");
             return folder / "file";
         },
         "it is a FIFO (named pipe), not a file"},
#endif
    };
}

class WriteFailureTest : public testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailureTest, SaysWhyAndLeavesWhatIsThere) {
    TempFolder folder;
    const fs::path target = GetParam().Target(folder.Path());
    const fs::file_type before = TypeAt(target);
    // why starts as "unchanged" so the test can see that the failing write filled in a reason.
    std::string why = "unchanged";
    EXPECT_FALSE(ReplaceFileAtomically(target, "new", &why));
    EXPECT_EQ(why, GetParam().Why);
    // The obstacle's type must be the same after the failed write, e.g. the folder stays a folder.
    EXPECT_EQ(TypeAt(target), before);
#ifdef _WIN32
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    std::string untouched = "untouched";
    // A successful write to a fresh path must not touch the reason string it is given.
    EXPECT_TRUE(ReplaceFileAtomically(folder.Path() / "fine", "new", &untouched));
    EXPECT_EQ(untouched, "untouched") << "a write that works leaves the reason alone";
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureTest, testing::ValuesIn(WriteFailures()),
                         [](const testing::TestParamInfo<WriteFailure>& info) {
                             return std::string(info.param.Name);
                         });

TEST(FileLockReasonTest, SaysWhoHoldsItAndWhatStandsInItsPlace) {
    TempFolder folder;
    const fs::path lockFile = folder.Path() / ".data.lock";
    const std::string name = Utf8Text(lockFile);
    // A wait of 0ms must still succeed on a free lock; the held lock stays alive until the end of
    // the test.
    const std::optional<FileLock> held = FileLock::Acquire(lockFile, 0ms);
    ASSERT_TRUE(held.has_value());
    std::string why;
    // A second Acquire in the same process, waiting 20ms, is refused while the first is held, and
    // the reason names the lock file's path.
    EXPECT_FALSE(FileLock::Acquire(lockFile, 20ms, &why).has_value());
    EXPECT_EQ(why, "the lock file " + name + " is held by another program");

    const fs::path folderLock = folder.Path() / ".folder.lock";
    // With a folder at the lock path, the reason differs by platform: Windows reports permission
    // denied, other systems report a folder.
    fs::create_directory(folderLock);
    EXPECT_FALSE(FileLock::Acquire(folderLock, 0ms, &why).has_value());
#ifdef _WIN32
    EXPECT_EQ(why, "the lock file " + Utf8Text(folderLock) + " cannot be opened: permission denied");
#else
    EXPECT_EQ(why, "the lock file " + Utf8Text(folderLock) + " cannot be opened: it is a folder");
#endif
}

struct PathPair {
    const char* Name;
    // The two paths, made in the folder; nothing where this system cannot make them.
    std::function<std::optional<std::pair<fs::path, fs::path>>(const fs::path& folder)> Make;
    // Same is what IsSameFile must return for the pair in either order.
    bool Same;

    friend void PrintTo(const PathPair& row, std::ostream* out) { *out << row.Name; }
};

// Making a symbolic link can be refused by the system, e.g. on Windows without the right
// privilege, so an error is returned as false and the case is skipped.
bool Link(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error;
}

using Pair = std::optional<std::pair<fs::path, fs::path>>;

std::vector<PathPair> PathPairs() {
    return {
        {"OneFile",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             return std::pair{f / "days.ics", f / "days.ics"};
         },
         true},
        {"TwoFiles",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             WriteBytes(f / "out.ics", "x");
             return std::pair{f / "out.ics", f / "days.ics"};
         },
         false},
        {"DotsInThePath",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             fs::create_directory(f / "sub");
             return std::pair{f / "sub" / ".." / "." / "days.ics", f / "days.ics"};
         },
         true},
        {"MissingFileDotsInThePath",
         [](const fs::path& f) -> Pair {
             // Neither path exists here, yet both must be known as one by their spelling after
             // "sub/.." is removed.
             fs::create_directory(f / "sub");
             return std::pair{f / "sub" / ".." / "days.ics", f / "days.ics"};
         },
         true},
        {"MissingAndExisting",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             return std::pair{f / "other.ics", f / "days.ics"};
         },
         false},
        {"LinkToTheFile",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             if (!Link(f / "days.ics", f / "out.ics"))
                 return std::nullopt;
             return std::pair{f / "out.ics", f / "days.ics"};
         },
         true},
        {"RelativeLinkChain",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             // Both links are relative, so each resolves against its own folder: out.ics leads to
             // first, and first leads to days.ics.
             if (!Link("days.ics", f / "first") || !Link("first", f / "out.ics"))
                 return std::nullopt;
             return std::pair{f / "out.ics", f / "days.ics"};
         },
         true},
        {"LinkToAFileNotMadeYet",
         [](const fs::path& f) -> Pair {
             // The link dangles because days.ics is never made; it must still match the path it
             // points to.
             if (!Link(f / "days.ics", f / "out.ics"))
                 return std::nullopt;
             return std::pair{f / "out.ics", f / "days.ics"};
         },
         true},
        {"MissingFileThroughALinkedFolder",
         [](const fs::path& f) -> Pair {
             fs::create_directory(f / "real");
             if (!Link(f / "real", f / "linked"))
                 return std::nullopt;
             return std::pair{f / "linked" / "days.ics", f / "real" / "days.ics"};
         },
         true},
        {"HardLink",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             std::error_code error;
             // A hard link gives two names to one file without any link to follow, so the paths
             // can only be matched by the file itself.
             fs::create_hard_link(f / "days.ics", f / "out.ics", error);
             if (error)
                 return std::nullopt;
             return std::pair{f / "out.ics", f / "days.ics"};
         },
         true},
#ifdef _WIN32
        {"OtherLetterCase",
         [](const fs::path& f) -> Pair {
             WriteBytes(f / "days.ics", "x");
             return std::pair{f / "DAYS.ICS", f / "days.ics"};
         },
         true},
        {"MissingFileOtherLetterCase",
         [](const fs::path& f) -> Pair {
             return std::pair{f / "DAYS.ICS", f / "days.ics"};
         },
         true},
#endif
    };
}

class SameFileTest : public testing::TestWithParam<PathPair> {};

TEST_P(SameFileTest, KnowsTwoPathsOfOneFile) {
    TempFolder folder;
    const Pair paths = GetParam().Make(folder.Path());
    if (!paths)
        GTEST_SKIP() << "this system cannot make " << GetParam().Name;
    // Both orders are checked, so IsSameFile must give the same answer whichever path comes first.
    EXPECT_EQ(IsSameFile(paths->first, paths->second), GetParam().Same);
    EXPECT_EQ(IsSameFile(paths->second, paths->first), GetParam().Same);
}

INSTANTIATE_TEST_SUITE_P(Paths, SameFileTest, testing::ValuesIn(PathPairs()),
                         [](const testing::TestParamInfo<PathPair>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
