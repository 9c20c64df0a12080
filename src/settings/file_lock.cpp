/*
 * Implements FileLock over a small platform seam that opens or creates the lock file, tries an
 * exclusive lock once without waiting, and unlocks and closes. Acquire opens the file, then
 * retries the lock every PollInterval until it is taken, a real error occurs or the patience runs
 * out; every failing path closes the handle before returning. A FileLock alone owns its handle:
 * moves hand it over and leave NoHandle behind, and Release unlocks and closes it at most once.
 */
#include "file_lock.h"

#include "file_error_text.h"

#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Short enough that a waiting writer goes on soon after the holder lets go, long enough not to spin.
constexpr std::chrono::milliseconds PollInterval(2);

// Held means another holder has the lock, so waiting may help; Failed is any other error and ends
// Acquire at once.
enum class Try { Taken, Held, Failed };

// The platform seam: open (or create) the lock file, try the lock once without waiting, let go.
#ifdef _WIN32

using NativeHandle = HANDLE;
const NativeHandle NoHandle = INVALID_HANDLE_VALUE;

NativeHandle OpenLockFile(const std::filesystem::path& file) {
    return ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

Try TryLock(NativeHandle handle) {
    OVERLAPPED whole{};
    // A zeroed OVERLAPPED puts the one-byte range at offset 0, so every writer contends for the
    // same first byte.
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        return Try::Taken;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? Try::Held : Try::Failed;
}

void UnlockAndClose(NativeHandle handle) {
    OVERLAPPED whole{};
    ::UnlockFileEx(handle, 0, 1, 0, &whole);
    ::CloseHandle(handle);
}

#else

using NativeHandle = int;
constexpr NativeHandle NoHandle = -1;

NativeHandle OpenLockFile(const std::filesystem::path& file) {
    int fd;
    do {
        // A FIFO or a terminal put in its place must not make the writer wait or take a terminal.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Try TryLock(NativeHandle fd) {
    int result;
    do {
        // A whole-file exclusive lock; LOCK_NB makes a held lock fail with EWOULDBLOCK instead of
        // blocking, and EINTR is simply retried.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return Try::Taken;
    return errno == EWOULDBLOCK ? Try::Held : Try::Failed;
}

// Closing the descriptor lets go of the lock.
void UnlockAndClose(NativeHandle fd) {
    ::close(fd);
}

#endif

} // namespace

std::optional<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile,
                                          std::chrono::milliseconds patience, std::string* why) {
    // Prefixes "the lock file <path>" (UTF-8) to the problem, stores it only when the caller
    // asked, and yields the empty result.
    const auto fail = [&](std::string problem) {
        if (why != nullptr) {
            const std::u8string path = lockFile.u8string();
            *why = "the lock file " + std::string(path.begin(), path.end()) + problem;
        }
        return std::nullopt;
    };
    const NativeHandle handle = OpenLockFile(lockFile);
    if (handle == NoHandle)
        return fail(" cannot be opened: " + LastFileErrorText());
    // A steady clock keeps a wall-clock change from shortening or stretching the wait. With zero
    // patience a held lock fails after its first try.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (Try attempt = TryLock(handle); attempt != Try::Taken; attempt = TryLock(handle)) {
        if (attempt == Try::Failed) {
            // The error text is taken before closing, since the close could replace the last
            // error.
            std::string problem = " cannot be locked: " + LastFileErrorText();
            UnlockAndClose(handle);
            return fail(std::move(problem));
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            UnlockAndClose(handle);
            return fail(" is held by another program");
        }
        std::this_thread::sleep_for(PollInterval);
    }
    return FileLock(handle);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = NoHandle;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    // Without this guard a self-move would close its own handle and keep a closed one.
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = NoHandle;
    }
    return *this;
}

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (handle_ != NoHandle)
        UnlockAndClose(handle_);
    // Reset so that a later Release, or the destructor after a move-assignment, closes nothing
    // twice.
    handle_ = NoHandle;
}
