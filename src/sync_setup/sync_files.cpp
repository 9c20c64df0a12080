/*
 * Places the settings and state files beside the settings file. The lock is named like the state
 * file, with a leading dot and ".lock" after.
 */
#include "sync_files.h"

namespace fs = std::filesystem;

SyncFiles SyncFilesBeside(const fs::path& settingsFile) {
    const fs::path folder = settingsFile.parent_path();
    fs::path lockName(".");
    lockName += fs::path(SyncStateFileName);
    lockName += ".lock";
    return {folder / fs::path(SyncSettingsFileName), folder / fs::path(SyncStateFileName), folder / lockName};
}
