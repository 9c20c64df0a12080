#include "atomic_file.h"

#include "file_error_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <type_traits>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TemporaryAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporarySuffixLength = 8;

fs::path FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

enum class OpenFailure { Missing, Exists, Other };

enum class Placement { Done, FailedOldKept, FailedOldLost };

// The platform seam: opening, telling what was opened, reading, writing, flushing and closing one
// file, and putting a written temporary file in the place of the target. The rest of the file is
// shared.
#ifdef _WIN32

using NativeHandle = HANDLE;
const NativeHandle NoHandle = INVALID_HANDLE_VALUE;

OpenFailure LastOpenFailure() {
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OpenFailure::Missing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return OpenFailure::Exists;
    default:
        return OpenFailure::Other;
    }
}

// Another instance may replace the file while this one reads it, hence FILE_SHARE_DELETE. Opening
// a device or a pipe returns at once; nothing is read before NotAFile has looked at the handle.
NativeHandle OpenForReading(const fs::path& file) {
    return ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Why the path could not be opened for reading: a folder fails to open as a file at all.
std::string OpenFailureText(const fs::path& file) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "it is a folder";
    ::SetLastError(error);
    return LastFileErrorText();
}

// What the handle stands for when it is no file on a disk; empty for one.
std::string NotAFile(NativeHandle handle) {
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information;
        if (::GetFileInformationByHandle(handle, &information) &&
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return "it is a folder";
        return {};
    }
    case FILE_TYPE_CHAR:
        return "it is a device, not a file";
    case FILE_TYPE_PIPE:
        return "it is a pipe, not a file";
    default:
        return "it is not a regular file";
    }
}

std::optional<std::uintmax_t> SizeOf(NativeHandle handle) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle, &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<std::uintmax_t>(size.QuadPart);
}

NativeHandle CreateNewForWriting(const fs::path& file) {
    return ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// -1 on an error, 0 at the end of the file.
std::ptrdiff_t ReadSome(NativeHandle handle, char* buffer, std::size_t size) {
    DWORD count = 0;
    if (!::ReadFile(handle, buffer, static_cast<DWORD>(size), &count, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(count);
}

bool WriteAll(NativeHandle handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool Flush(NativeHandle handle) {
    return ::FlushFileBuffers(handle) != 0;
}

bool CloseHandleOf(NativeHandle handle) {
    return ::CloseHandle(handle) != 0;
}

// What stands at the target now. ReplaceFileW carries the old file's attributes and access rights
// over to the new one, so nothing else is kept here.
struct TargetInfo {
    bool Exists = false;
    std::string NotReplaceable; // why the target is left as it is; empty when it can be replaced
};

TargetInfo InspectTarget(const fs::path& target) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        return {false, LastFileErrorText()};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {true, "it is a folder"};
    // A read-only file is one the user wants left as it is; Windows would not replace it either.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return {true, "it is read-only"};
    return {true, {}};
}

bool TakeOverOwnership(NativeHandle, const TargetInfo&) {
    return true;
}

bool MoveOver(const fs::path& temporary, const fs::path& target) {
    return ::MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Wine's ReplaceFileW fails on a bare file name; a full path suits every version.
fs::path Absolute(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    return error ? file : absolute;
}

Placement PutInPlaceOnce(const fs::path& temporary, const fs::path& target, bool targetExists, DWORD& error) {
    if (!targetExists) {
        if (MoveOver(temporary, target))
            return Placement::Done;
        error = ::GetLastError();
        return Placement::FailedOldKept;
    }
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr))
        return Placement::Done;
    error = ::GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        // Removed since it was looked at: there is nothing left to keep.
        return PutInPlaceOnce(temporary, target, false, error);
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        // The old file is already gone and the new contents exist only in the temporary file.
        if (MoveOver(temporary, target))
            return Placement::Done;
        error = ::GetLastError();
        return Placement::FailedOldLost;
    default:
        return Placement::FailedOldKept;
    }
}

// Another instance replacing the same file holds it open for a moment; such a clash is waited out
// (under a second in all) rather than reported as a failed write.
bool IsPassingClash(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// On failure the last error is the one that made it fail.
Placement PutInPlace(const fs::path& relativeTemporary, const fs::path& relativeTarget,
                     const TargetInfo& old) {
    const fs::path temporary = Absolute(relativeTemporary);
    const fs::path target = Absolute(relativeTarget);
    bool targetExists = old.Exists;
    bool oldLost = false;
    for (int attempt = 1;; ++attempt) {
        DWORD error = 0;
        const Placement placement = PutInPlaceOnce(temporary, target, targetExists, error);
        if (placement == Placement::Done)
            return placement;
        // Once the old file is gone, only the move is left to do, and the temporary file must stay.
        if (placement == Placement::FailedOldLost) {
            oldLost = true;
            targetExists = false;
        }
        if (attempt == 20 || !IsPassingClash(error)) {
            ::SetLastError(error);
            return oldLost ? Placement::FailedOldLost : placement;
        }
        ::Sleep(static_cast<DWORD>(5 * attempt));
    }
}

void RemoveFile(const fs::path& file) {
    ::DeleteFileW(file.c_str());
}

bool SamePathText(const fs::path& first, const fs::path& second) {
    const std::wstring& a = first.native();
    const std::wstring& b = second.native();
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

#else

using NativeHandle = int;
constexpr NativeHandle NoHandle = -1;

OpenFailure LastOpenFailure() {
    if (errno == ENOENT || errno == ENOTDIR)
        return OpenFailure::Missing;
    return errno == EEXIST ? OpenFailure::Exists : OpenFailure::Other;
}

// Non-blocking, so that a FIFO opens at once (with no writer it would wait for one); without a
// controlling terminal, should a terminal stand at the path. Nothing is read before NotAFile has
// looked at the descriptor.
NativeHandle OpenForReading(const fs::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What a file of this mode is when it is no regular file; empty for one.
std::string NotAFileOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO (named pipe), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

// Why the path could not be opened for reading: a socket, for one, cannot be opened at all.
std::string OpenFailureText(const fs::path& file) {
    const int error = errno;
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return NotAFileOfMode(status.st_mode);
    errno = error;
    return LastFileErrorText();
}

std::string NotAFile(NativeHandle fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return LastFileErrorText();
    return NotAFileOfMode(status.st_mode);
}

std::optional<std::uintmax_t> SizeOf(NativeHandle fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0)
        return std::nullopt;
    return static_cast<std::uintmax_t>(status.st_size);
}

NativeHandle CreateNewForWriting(const fs::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::ptrdiff_t ReadSome(NativeHandle fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

bool WriteAll(NativeHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool Flush(NativeHandle fd) {
    return ::fsync(fd) == 0;
}

bool CloseHandleOf(NativeHandle fd) {
    return ::close(fd) == 0;
}

struct TargetInfo {
    bool Exists = false;
    std::string NotReplaceable; // why the target is left as it is; empty when it can be replaced
    struct stat Old {};
};

TargetInfo InspectTarget(const fs::path& target) {
    TargetInfo info;
    info.Exists = ::stat(target.c_str(), &info.Old) == 0;
    if (info.Exists)
        info.NotReplaceable = NotAFileOfMode(info.Old.st_mode);
    return info;
}

bool TakeOverOwnership(NativeHandle fd, const TargetInfo& old) {
    if (!old.Exists)
        return true;
    if (::fchmod(fd, old.Old.st_mode & 07777) != 0)
        return false;
    // Only root can hand the file back to its owner; anyone else keeps their own file anyway.
    if (old.Old.st_uid != ::geteuid() || old.Old.st_gid != ::getegid())
        static_cast<void>(::fchown(fd, old.Old.st_uid, old.Old.st_gid));
    return true;
}

Placement PutInPlace(const fs::path& temporary, const fs::path& target, const TargetInfo&) {
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return Placement::FailedOldKept;
    // The rename itself reaches the disk with the folder's entry; losing that only loses this write.
    const int folderFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        static_cast<void>(::fsync(folderFd));
        ::close(folderFd);
    }
    return Placement::Done;
}

void RemoveFile(const fs::path& file) {
    ::unlink(file.c_str());
}

bool SamePathText(const fs::path& first, const fs::path& second) {
    return first.native() == second.native();
}

#endif

class NativeFile {
public:
    explicit NativeFile(NativeHandle handle) : handle_(handle) {}
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile() {
        if (handle_ != NoHandle)
            CloseHandleOf(handle_);
    }
    NativeHandle Get() const { return handle_; }
    // Close errors can report a failed delayed write, so they count.
    bool Close() {
        const NativeHandle handle = handle_;
        handle_ = NoHandle;
        return CloseHandleOf(handle);
    }

private:
    NativeHandle handle_;
};

// Follows a chain of links at the path itself so the rename replaces the target, not the link.
fs::path ResolveLinks(fs::path file) {
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(file, error)))
            break;
        const fs::path target = fs::read_symlink(file, error);
        if (error)
            break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// ".<name>.tmp-": built as a path so that a name outside ASCII keeps its characters on every platform.
fs::path::string_type TemporaryPrefix(const fs::path& target) {
    fs::path prefix(".");
    prefix += target.filename();
    prefix += ".tmp-";
    return prefix.native();
}

fs::path TemporaryPath(const fs::path& target) {
    // Per thread: two threads of one process may save at the same time.
    thread_local std::mt19937_64 generator(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, TemporaryAlphabet.size() - 1);
    fs::path::string_type name = TemporaryPrefix(target);
    for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
        name += static_cast<fs::path::value_type>(TemporaryAlphabet[pick(generator)]);
    return FolderOf(target) / fs::path(name);
}

// "it is larger than 64 MB": the cap in whole megabytes or kilobytes where it is one.
std::string LargerThan(std::uintmax_t maxBytes) {
    constexpr std::uintmax_t Kilobyte = 1024;
    const std::string size = maxBytes % (Kilobyte * Kilobyte) == 0
                                 ? std::to_string(maxBytes / Kilobyte / Kilobyte) + " MB"
                             : maxBytes % Kilobyte == 0 ? std::to_string(maxBytes / Kilobyte) + " kB"
                                                        : std::to_string(maxBytes) + " bytes";
    return "it is larger than " + size;
}

bool IsTemporaryNameOf(const fs::path::string_type& name, const fs::path::string_type& prefix) {
    if (name.size() != prefix.size() + TemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const auto code = static_cast<std::make_unsigned_t<fs::path::value_type>>(name[i]);
        if (code > 127 || TemporaryAlphabet.find(static_cast<char>(code)) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

FileContents ReadWholeFile(const fs::path& file, std::uintmax_t maxBytes) {
    FileContents contents;
    const auto fail = [&contents](std::string problem) {
        contents.State = FileContents::Status::Failed;
        contents.Bytes = std::string();
        contents.Problem = std::move(problem);
        return contents;
    };
    const NativeHandle handle = OpenForReading(file);
    if (handle == NoHandle) {
        if (LastOpenFailure() == OpenFailure::Missing)
            return contents;
        return fail(OpenFailureText(file));
    }
    NativeFile opened(handle);
    if (std::string notAFile = NotAFile(opened.Get()); !notAFile.empty())
        return fail(std::move(notAFile));
    // Room for the whole file at once, so that a large one (the days file) is not copied as it grows.
    if (const std::optional<std::uintmax_t> size = SizeOf(opened.Get())) {
        if (*size > maxBytes)
            return fail(LargerThan(maxBytes));
        contents.Bytes.reserve(static_cast<std::size_t>(*size));
    }
    std::array<char, 8192> buffer;
    for (;;) {
        const std::ptrdiff_t count = ReadSome(opened.Get(), buffer.data(), buffer.size());
        if (count < 0)
            return fail(LastFileErrorText());
        if (count == 0)
            break;
        if (contents.Bytes.size() + static_cast<std::size_t>(count) > maxBytes)
            return fail(LargerThan(maxBytes));
        contents.Bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    contents.State = FileContents::Status::Read;
    return contents;
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view bytes, std::string* why) {
    const auto fail = [why](std::string problem) {
        if (why != nullptr)
            *why = std::move(problem);
        return false;
    };
    const fs::path target = ResolveLinks(file);
    const TargetInfo old = InspectTarget(target);
    if (!old.NotReplaceable.empty())
        return fail(old.NotReplaceable);

    fs::path temporary;
    NativeHandle handle = NoHandle;
    for (int attempt = 0; attempt < 100 && handle == NoHandle; ++attempt) {
        temporary = TemporaryPath(target);
        handle = CreateNewForWriting(temporary);
        if (handle == NoHandle && LastOpenFailure() != OpenFailure::Exists) {
            std::string problem = LastFileErrorText();
            std::error_code error;
            return fail(fs::exists(FolderOf(target), error) ? std::move(problem) : "its folder does not exist");
        }
    }
    if (handle == NoHandle)
        return fail("no temporary file could be made beside it");
    NativeFile written(handle);

    // The reason is taken where the first step fails, before the clean-up can change it.
    std::string problem;
    bool ok = TakeOverOwnership(written.Get(), old) && WriteAll(written.Get(), bytes) && Flush(written.Get());
    if (!ok)
        problem = LastFileErrorText();
    if (!written.Close() && ok) {
        ok = false;
        problem = LastFileErrorText();
    }
    const Placement placement = ok ? PutInPlace(temporary, target, old) : Placement::FailedOldKept;
    if (ok && placement != Placement::Done)
        problem = LastFileErrorText();
    // When the old file is lost already, the temporary file holds the only copy of the settings.
    if (placement == Placement::FailedOldKept)
        RemoveFile(temporary);
    return placement == Placement::Done || fail(std::move(problem));
}

bool IsSameFile(const fs::path& first, const fs::path& second) {
    const fs::path a = ResolveLinks(first);
    const fs::path b = ResolveLinks(second);
    std::error_code error;
    const bool aExists = fs::exists(a, error);
    const bool bExists = fs::exists(b, error);
    if (aExists != bExists)
        return false;
    if (aExists)
        return fs::equivalent(a, b, error) && !error;
    const auto full = [](const fs::path& file) {
        std::error_code ignored;
        fs::path canonical = fs::weakly_canonical(fs::absolute(file, ignored), ignored);
        return canonical.empty() ? file.lexically_normal() : canonical;
    };
    return SamePathText(full(a), full(b));
}

void RemoveStaleTemporaryFiles(const fs::path& file, std::chrono::seconds minimumAge) {
    const fs::path target = ResolveLinks(file);
    const fs::path::string_type prefix = TemporaryPrefix(target);
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryNameOf(entry->path().filename().native(), prefix))
            continue;
        // A link or a folder under such a name is not one of ours.
        std::error_code statusError;
        if (!fs::is_regular_file(entry->symlink_status(statusError)) || statusError)
            continue;
        const fs::file_time_type written = entry->last_write_time(statusError);
        if (statusError || now - written < minimumAge)
            continue;
        RemoveFile(entry->path());
    }
}
