#pragma once
// Whole-file reads and writes that never leave a half-written file behind.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct FileContents {
    enum class Status {
        Read,    // Bytes holds the whole file
        Missing, // no file at the path (or a path through a regular file)
        Failed,  // something stands at the path but was not read: Problem says what or why
    };
    Status State = Status::Missing;
    std::string Bytes;
    // When Failed: "it is a folder", "it is a FIFO (named pipe), not a file", "it is a device, not a
    // file", "it is a socket, not a file" (Windows: "it is a pipe, not a file"), "it is larger than
    // 1 MB", or why it could not be opened or read ("permission denied").
    std::string Problem;
};

// Reads a regular file whole. Only a regular file is read: anything else at the path (a folder, a
// FIFO, a device, a socket; on Windows whatever GetFileType does not call a disk file, such as NUL,
// CON or COM1) fails at once, without blocking and without a byte read. A file larger than `maxBytes`
// fails before anything is allocated for it (and one that grows past it while read fails too).
FileContents ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Replaces the file's contents: a temporary file ".<name>.tmp-" + 8 of [a-z0-9] in the same folder is
// written in full, flushed to disk and put in the file's place, keeping the old file's permissions
// and owner (POSIX: rename) or its attributes and access rights (Windows: ReplaceFileW; MoveFileExW
// when there is no old file). New files get the default ones. A symbolic link at the path stays a
// link; its target is replaced. Something other than a regular file at the path, and on Windows a
// read-only file, is not replaced. On Windows, another process holding the file open for its own
// replace is waited for, up to about a second. Returns false on any failure, after removing the
// temporary file; the old file is then as it was. (Only if Windows reports the old file removed and
// the new one cannot be moved in, the temporary file is kept: it then holds the only copy.) On failure
// `why`, when given, gets the reason in a few words: "it is a folder", "permission denied", "no space
// left on the disk", "its folder does not exist".
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                           std::string* why = nullptr);

// Whether the two paths name one file, so that ReplaceFileAtomically on either replaces the other's
// contents: symbolic links at the paths are followed as ReplaceFileAtomically follows them (also to a
// target that does not exist yet), two names of one existing file (a hard link; on Windows another
// letter case or short name) count. Paths of files that do not exist compare as full paths with the
// existing folders' links resolved, on Windows ignoring letter case.
bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// Removes the temporary files ReplaceFileAtomically leaves for this file when its process dies before
// the rename: only regular files with exactly that name pattern, last written at least minimumAge
// ago, so that a write in progress in another instance is never touched. Failures are ignored.
void RemoveStaleTemporaryFiles(const std::filesystem::path& file,
                               std::chrono::seconds minimumAge = std::chrono::minutes(1));
