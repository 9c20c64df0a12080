/*
 * Finds a helper executable and gives the run to it. HelperExecutable prefers a file named `name`
 * beside this executable, found through GetModuleFileNameW or /proc/self/exe, and falls back to
 * the given path. HandOverTo then replaces the process with the helper on POSIX, or starts it as a
 * child and waits for it on Windows.
 */
#include "helper_handoff.h"

#include "settings/file_error_text.h"

#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path ThisExecutable() {
#ifdef _WIN32
    // The buffer is doubled each time the returned length fills it, since that signals a cut-off
    // path. For example, 260 characters become 520. A length of 0 gives an empty path.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    // If the link cannot be read, the path is empty and HelperExecutable falls back to the
    // installed path.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
#endif
}

#ifdef _WIN32
// The arguments of this run's command line after the program name, exactly as typed: Windows hands
// a program one string, and passing it on keeps every quote as the user wrote it. The program name
// ends at its closing quote when it starts with one, else at the first blank.
std::wstring ArgumentsAsTyped() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    // The result keeps the blank before the first argument. For example, "\"C:\\a
    // b\\varnok-duty.exe\" year 2027" gives " year 2027", so it can be appended directly after the
    // quoted helper path.
    return line;
}
#endif

} // namespace

std::filesystem::path HelperExecutable(std::string_view name, const std::filesystem::path& installed) {
    const std::filesystem::path self = ThisExecutable();
    if (!self.empty()) {
        std::filesystem::path beside = self.parent_path() / std::filesystem::path(name);
#ifdef _WIN32
        beside += L".exe";
#endif
        std::error_code error;
        // The error_code overload turns a failed check into "not a regular file", which leads to
        // the fallback.
        if (std::filesystem::is_regular_file(beside, error))
            return beside;
    }
    return installed;
}

int HandOverTo(const std::filesystem::path& helper, [[maybe_unused]] char* argv[]) {
#ifdef _WIN32
    std::wstring commandLine = L"\"" + helper.wstring() + L"\"" + ArgumentsAsTyped();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Handle inheritance is on, so the child can use this process's standard handles.
    if (!CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        const std::u8string path = helper.u8string();
        std::cerr << "varnok-duty: cannot start " << std::string(path.begin(), path.end()) << ": "
                  << LastFileErrorText() << '\n';
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    // If GetExitCodeProcess fails, code stays 1.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
#else
    const std::string path = helper.string();
    ::execv(path.c_str(), argv);
    std::cerr << "varnok-duty: cannot start " << path << ": " << LastFileErrorText() << '\n';
    return 1;
#endif
}
