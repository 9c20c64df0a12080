#pragma once
// Hands a run of varnok-duty over to one of its helper executables (varnok-duty-gui), so that the
// runs that need no more than Qt Core never load the helper's libraries. The helper gets the same
// arguments, the same standard streams and the same environment; its exit code is the run's.

#include <filesystem>
#include <string_view>

// The helper `name` beside this executable (a build tree; the Windows install), else `installed`
// (where the Linux package puts it).
std::filesystem::path HelperExecutable(std::string_view name, const std::filesystem::path& installed);

// Runs `helper` in place of this run with this run's arguments after the program name. POSIX: the
// process becomes the helper (execv) and this returns only when that fails. Windows: the helper runs
// as a child with the original command line's arguments as they were typed, and this returns its
// exit code. On failure, says so on standard error and returns 1.
int HandOverTo(const std::filesystem::path& helper, char* argv[]);
