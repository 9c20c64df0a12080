#pragma once
// Small whole-file helpers for the settings tests.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <string_view>

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `action` on a thread of its own and ends the test program with a message when it has not
// returned within `limit`: a read that hangs must fail the run, not stall it.
template <typename Action>
auto WithinTimeLimit(const char* what, Action action, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto result = std::async(std::launch::async, std::move(action));
    if (result.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return within %lld s\n", what,
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    return result.get();
}

// The line end of a file the program creates: CRLF on Windows, LF elsewhere.
#ifdef _WIN32
inline constexpr std::string_view NewFileLineEnd = "\r\n";
#else
inline constexpr std::string_view NewFileLineEnd = "\n";
#endif

// LF-ended text (a literal, or a file from tests/settings/data, whatever git did to its line ends)
// as a new file holds it on this platform.
inline std::string WithNewFileLineEnds(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += NewFileLineEnd;
        else
            out += text[i];
    }
    return out;
}

// The path as the program writes it into messages and SettingsState: UTF-8 on every platform.
inline std::string Utf8Text(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path Utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

#ifdef _WIN32
#include <windows.h>

// Wine stands in for Windows in the test command; where its file calls differ from Windows', a test
// asks this.
inline bool RunsUnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
#endif
