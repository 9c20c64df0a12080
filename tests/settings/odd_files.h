#pragma once
// Odd things to put where a program expects a file: a folder, a FIFO, a socket, a link to a device, a
// file larger than a reader's cap. Each maker returns false where this system cannot make it.

#include "file_helpers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// Something other than a readable file, made at a path, and what a read says it is.
struct OddFile {
    const char* Name;
    std::function<bool(const std::filesystem::path&)> Make;
    std::string Problem;

    friend void PrintTo(const OddFile& odd, std::ostream* out) { *out << odd.Name; }
};

inline bool MakeFolder(const std::filesystem::path& file) {
    return std::filesystem::create_directory(file);
}

// A file of `bytes` bytes that begins like a file the reader knows; sparse where the file system can.
inline bool MakeLargeFile(const std::filesystem::path& file, std::string_view start, std::uintmax_t bytes) {
    WriteBytes(file, start);
    std::error_code error;
    std::filesystem::resize_file(file, bytes, error);
    return !error;
}

#ifndef _WIN32
inline bool MakeFifo(const std::filesystem::path& file) {
    return ::mkfifo(file.c_str(), 0600) == 0;
}

// The socket's file stays when the descriptor is closed.
inline bool MakeSocket(const std::filesystem::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (file.native().size() >= sizeof address.sun_path)
        return false;
    file.native().copy(address.sun_path, file.native().size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

inline bool LinkToDevZero(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_symlink("/dev/zero", file, error);
    return !error;
}
#endif

// The odd things every platform can make, and those of this one; `overTheCap` makes a file one byte
// larger than the reader's cap, which it names as `capText` ("1 MB").
inline std::vector<OddFile> OddFiles(std::function<bool(const std::filesystem::path&)> overTheCap,
                                     const std::string& capText) {
    return {
        {"Folder", MakeFolder, "it is a folder"},
        {"OverTheCap", std::move(overTheCap), "it is larger than " + capText},
#ifndef _WIN32
        {"Fifo", MakeFifo, "it is a FIFO (named pipe), not a file"},
        {"Socket", MakeSocket, "it is a socket, not a file"},
        {"LinkToDevZero", LinkToDevZero, "it is a device, not a file"},
#endif
    };
}
