// The Windows executables carry the program icon and their version information, which Explorer, the
// Start menu and the installer show.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// One parameter row: Name becomes the test-name suffix, Path the built executable, Description the
// FileDescription it must carry.
struct Executable {
    const char* Name;
    const wchar_t* Path;
    const wchar_t* Description;
};

std::wstring StringValue(const std::vector<char>& block, const wchar_t* name) {
    // Looks in one fixed string table of the version block; a value stored under another table
    // reads as missing.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    // A missing or zero-length value comes back empty, so the comparisons below fail showing an
    // empty actual value.
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    // For string values the reported length counts the terminating null in wide characters, so a
    // 6-character value reports 7 and one is dropped.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

class WindowsResourcesTest : public testing::TestWithParam<Executable> {};

TEST_P(WindowsResourcesTest, CarriesTheIconAndTheVersion) {
    const Executable& executable = GetParam();
    ASSERT_TRUE(std::filesystem::is_regular_file(executable.Path));

    // An index of -1 makes the call return the number of icons in the file instead of extracting
    // any.
    EXPECT_GE(ExtractIconExW(executable.Path, -1, nullptr, nullptr, 0), 1u) << "no icon";

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(executable.Path, &handle);
    ASSERT_GT(size, 0u) << "no version information";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(executable.Path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path yields the fixed part. Major and minor sit in the high and low words of
    // dwFileVersionMS, and patch in the high word of dwFileVersionLS.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VARNOK_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VARNOK_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), VARNOK_VERSION_PATCH);
    EXPECT_EQ(StringValue(block, L"ProductName"), L"Varnok for Tolmere");
    EXPECT_EQ(StringValue(block, L"CompanyName"), L"Orvane");
    EXPECT_EQ(StringValue(block, L"FileDescription"), executable.Description);
    EXPECT_EQ(StringValue(block, L"LegalCopyright"), L"Copyright \u00A9 2026 Orvane");
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsResourcesTest,
                         testing::Values(Executable{"Window", VARNOK_EXECUTABLE, L"Varnok for Tolmere"},
                                         Executable{"DutyCommand", VARNOK_DUTY_EXECUTABLE,
                                                    L"Varnok for Tolmere duty command"}),
                         [](const testing::TestParamInfo<Executable>& info) { return info.param.Name; });

} // namespace
