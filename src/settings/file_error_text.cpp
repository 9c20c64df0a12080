/*
 * Turns the calling thread's last file error into a short lowercase phrase that ends a message,
 * from GetLastError() on Windows and errno elsewhere. Common codes get fixed wording shared by
 * both platforms, so one failure reads the same on either. Any other code falls back to "Windows
 * error " plus the decimal code, or to the strerror text with its first letter lowered.
 */
#include "file_error_text.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

#ifdef _WIN32

std::string LastFileErrorText() {
    // Read first, before any other call can overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "no space left on the disk";
    case ERROR_FILE_NOT_FOUND:
        return "no such file or directory";
    case ERROR_PATH_NOT_FOUND:
        return "a folder on its path does not exist";
    case ERROR_DIRECTORY:
        return "a part of its path is not a folder";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program has it open";
    default:
        return "Windows error " + std::to_string(error);
    }
}

#else

std::string LastFileErrorText() {
    // Copied at once, since the std::string work below may change errno.
    const int error = errno;
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "no space left on the disk";
    case ENOTDIR:
        return "a part of its path is not a folder";
    case EISDIR:
        return "it is a folder";
    case EROFS:
        return "the file system is read-only";
    case EFBIG:
        return "the file would pass the file-size limit";
    default: {
        std::string text = std::strerror(error);
        // Lowers only an initial ASCII capital so the phrase fits after "cannot write <path>: ",
        // e.g. "Bad file descriptor" becomes "bad file descriptor"; an empty text is returned as
        // it is.
        if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
            text.front() = static_cast<char>(text.front() - 'A' + 'a');
        return text;
    }
    }
}

#endif
