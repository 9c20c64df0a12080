#pragma once
// Where calendar sync keeps its files: beside the settings file, as the days file is. Nothing else of
// sync is written to disk; the password never is.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::string_view SyncSettingsFileName = "vnTolmere-sync.json";
inline constexpr std::string_view SyncStateFileName = "vnTolmere-sync-state.json";

struct SyncFiles {
    std::filesystem::path Settings; // what --save keeps: the URL, the user, the options
    std::filesystem::path State;    // per event: where it lies on the server, its ETag, what was sent
    std::filesystem::path Lock;     // held while a sync runs, so that two syncs never overlap
};

// The sync files in the folder of the settings file.
SyncFiles SyncFilesBeside(const std::filesystem::path& settingsFile);

// One of the sync files as read.
template <class T> struct SyncFileRead {
    enum class Status {
        Read,       // Value holds the file
        Missing,    // no file
        Unreadable, // Problem says why
    };
    Status State = Status::Missing;
    T Value;
    std::string Problem;
};
