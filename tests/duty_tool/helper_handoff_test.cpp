// Finding a helper executable and handing a run over to one that cannot start.

#include "duty_tool/helper_handoff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(HelperHandoff, AHelperNotBesideThisProgramIsLookedForWhereItIsInstalled) {
    const fs::path installed = fs::path("installed") / "varnok-duty-none";
    EXPECT_EQ(HelperExecutable("varnok-duty-none", installed), installed);
}

// A helper that is not there leaves this process as it was: one line naming the helper and why,
// in the same words on every platform, and exit code 1.
TEST(HelperHandoff, AHelperThatCannotStartIsNamedWithTheReason) {
    const fs::path missing = fs::temp_directory_path() / "varnok-duty-none.exe";
    fs::remove(missing);
    char program[] = "varnok-duty";
    char command[] = "year";
    char* argv[] = {program, command, nullptr};
    std::ostringstream said;
    std::streambuf* const standardError = std::cerr.rdbuf(said.rdbuf());
    const int code = HandOverTo(missing, argv);
    std::cerr.rdbuf(standardError);
    EXPECT_EQ(code, 1);
    const std::u8string path = missing.u8string();
    const std::string named = "varnok-duty: cannot start " + std::string(path.begin(), path.end()) + ": ";
    EXPECT_EQ(said.str(), named + "no such file or directory\n");
}
