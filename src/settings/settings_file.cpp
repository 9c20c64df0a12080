/*
 * Decides where the settings file lives and moves values between that file and SettingsState, each
 * public function opening its own IniStore over the path held as UTF-8 text in IniFileName.
 * LocateSettingsFile or FindSettingsFile has to run first, because every load and save turns
 * IniFileName back into a path. Loading goes through ReadConfig, which puts the agency name into
 * the state and returns the other Config values with the read problem; LoadSettings then adds the
 * colors. Saving writes key by key, and each write rereads and replaces the whole file before the
 * stale temporary files are removed.
 */
#include "settings_file.h"

#include "atomic_file.h"
#include "color_roles.h"
#include "ini_store.h"

#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ConfigSection = "Config";
constexpr std::string_view ColorsSection = "Colors";

// The bytes are taken as char8_t, so the path is decoded from UTF-8 whatever the platform's native
// narrow encoding; Utf8Text is the inverse.
fs::path Utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Text(const fs::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

// On Windows the preferred separator is a backslash, yet a folder typed with '/' already ends in a
// separator too, so both count.
bool EndsWithSeparator(const fs::path::string_type& text) {
    if (text.empty())
        return false;
    return text.back() == fs::path::preferred_separator || text.back() == '/';
}

// The error_code overloads make every failure give false instead of throwing, for example a plain
// file lying at that path, so the caller can fall back to the next candidate.
bool IsFolderOrCreated(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
}

// Whether create_directories would plausibly succeed, judged without creating anything.
bool IsFolderOrCreatable(const fs::path& folder) {
    // Climbs to the nearest existing ancestor: for base/A/B where only base exists, existing ends
    // as base, and the result is whether base is a folder. A root is its own parent_path, which
    // ends the climb; a relative path with no existing part climbs to empty and counts as
    // creatable.
    std::error_code error;
    fs::path existing = folder;
    while (!existing.empty() && !fs::exists(existing, error)) {
        if (existing == existing.parent_path())
            break;
        existing = existing.parent_path();
    }
    return existing.empty() || fs::is_directory(existing, error);
}

// Bytes of code 32 and below, blanks and control characters alike; UTF-8 sequences are all above.
std::string TrimControlCharacters(std::string_view text) {
    // The cast keeps UTF-8 bytes, which are negative as a signed char, from counting as control
    // characters.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// SaveSettings passes only its fixed key list, so this throws only when that list names a key that
// ColorRoles lacks.
const ColorRole& RoleByKey(std::string_view key) {
    for (const ColorRole& role : ColorRoles) {
        if (role.Key == key)
            return role;
    }
    throw std::logic_error("unknown color role");
}

// Each read opens and parses the file again; the problem is asked for last and names both
// sections, so a file holding only [Colors] reports none.
LoadedSettings ReadConfig(const IniStore& store, SettingsState& state) {
    LoadedSettings loaded;
    state.AgencyName = store.ReadString(ConfigSection, "Agency", DefaultAgencyName);
    loaded.WorkAssign = store.ReadString(ConfigSection, "WorkAssign", DefaultWorkAssign);
    loaded.ShowPaydays = store.ReadBool(ConfigSection, "ShowPaydays", false);
    loaded.Width = store.ReadInteger(ConfigSection, "Width", DefaultWindowWidth);
    loaded.Height = store.ReadInteger(ConfigSection, "Height", DefaultWindowHeight);
    loaded.Problem = store.ReadProblem({ConfigSection, ColorsSection});
    return loaded;
}

} // namespace

// For example a folder "base/" and the name "x" give "base/x" with no doubled separator, while a
// rooted name such as "/x" comes back unchanged.
fs::path JoinPath(const fs::path& folder, const fs::path& name) {
    if (name.empty())
        return folder;
    if (folder.empty() || name.has_root_name() || name.has_root_directory())
        return name;
    fs::path::string_type joined = folder.native();
    if (!EndsWithSeparator(joined))
        joined += fs::path::preferred_separator;
    joined += name.native();
    return fs::path(joined);
}

void LocateSettingsFile(SettingsState& state, const fs::path& base) {
    // Tried in order: the nested folder, then the single one, then base itself, which is used even
    // when it cannot be created.
    fs::path folder = JoinPath(JoinPath(base, "Orvane"), "Varnok");
    if (!IsFolderOrCreated(folder)) {
        folder = JoinPath(base, "Varnok");
        if (!IsFolderOrCreated(folder))
            folder = base;
    }
    // Kept as UTF-8 text; every later operation turns it back into a path with Utf8Path.
    state.IniFileName = Utf8Text(JoinPath(folder, fs::path(SettingsFileName)));
}

void FindSettingsFile(SettingsState& state, const fs::path& base) {
    fs::path folder = JoinPath(JoinPath(base, "Orvane"), "Varnok");
    if (!IsFolderOrCreatable(folder)) {
        folder = JoinPath(base, "Varnok");
        if (!IsFolderOrCreatable(folder))
            folder = base;
    }
    state.IniFileName = Utf8Text(JoinPath(folder, fs::path(SettingsFileName)));
}

LoadedSettings LoadConfigSettings(SettingsState& state) {
    return ReadConfig(IniStore(Utf8Path(state.IniFileName)), state);
}

LoadedSettings LoadSettings(SettingsState& state) {
    const IniStore store(Utf8Path(state.IniFileName));
    const LoadedSettings loaded = ReadConfig(store, state);
    // Assigns through the role's pointer to member; ColorFromText can throw part way, after the
    // Config values and the earlier colors are already in the state.
    for (const ColorRole& role : ColorRoles)
        state.*role.Member = ColorFromText(store.ReadString(ColorsSection, role.Key, role.DefaultText));
    return loaded;
}

void SaveSettings(SettingsState& state, const SettingsPageValues& page) {
    IniStore store(Utf8Path(state.IniFileName));
    // An empty edit skips both the trimming into the state and the write, so the stored name stays
    // as it was.
    if (!page.AgencyEditText.empty()) {
        state.AgencyName = TrimControlCharacters(page.AgencyEditText);
        store.WriteString(ConfigSection, "Agency", state.AgencyName);
    }
    // Every write is a separate read and replace of the file; a throw leaves the keys written
    // before it on disk.
    store.WriteString(ConfigSection, "WorkAssign", page.WorkAssign);
    store.WriteBool(ConfigSection, "ShowPaydays", page.ShowPaydays);
    store.WriteInteger(ConfigSection, "Width", page.Width);
    store.WriteInteger(ConfigSection, "Height", page.Height);
    // Off-Duty comes first here, unlike the load order; the order of a new file's keys shows it.
    for (const std::string_view key : {"Off-Duty", "On-Duty", "RDO", "LdTr", "BkGr"}) {
        const ColorRole& role = RoleByKey(key);
        store.WriteString(ColorsSection, role.Key, ColorToText(state.*role.Member));
    }
    // Runs only after all writes succeed, since a throw above skips it.
    RemoveStaleTemporaryFiles(store.FileName());
}

void ResetWindowSize(const SettingsState& state) {
    IniStore store(Utf8Path(state.IniFileName));
    store.WriteInteger(ConfigSection, "Width", DefaultWindowWidth);
    store.WriteInteger(ConfigSection, "Height", DefaultWindowHeight);
    RemoveStaleTemporaryFiles(store.FileName());
}
