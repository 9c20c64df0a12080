// Entry of varnok-duty: day, csv and ics on Qt Core alone, so that a run loads no graphics library
// and needs no display. The year sheet and --open need Qt Gui, sync needs Qt Network and the keyring:
// those runs are handed, with the same arguments, to varnok-duty-gui and varnok-duty-sync.

#include "duty_tool/duty_command.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#ifndef VARNOK_HELPER_FOLDER
#error "VARNOK_HELPER_FOLDER must name the folder the helpers are installed in"
#endif

namespace {

// Beside this executable in a build tree, else where the package installs it.
std::filesystem::path Helper(const char* name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / name;
        if (std::filesystem::is_regular_file(beside, error))
            return beside;
    }
    return std::filesystem::path(VARNOK_HELPER_FOLDER) / name;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // The helper decides about the desktop itself; here only "needs more than Qt Core or not" counts.
    const ApplicationKind kind = ApplicationKindFor(arguments, true);
    if (kind != ApplicationKind::Core) {
        const std::string helper =
            Helper(kind == ApplicationKind::Network ? "varnok-duty-sync" : "varnok-duty-gui").string();
        ::execv(helper.c_str(), argv);
        std::cerr << "varnok-duty: cannot start " << helper << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    QCoreApplication app(argc, argv);
    const SystemTodayClock clock;
    DutyToolEnvironment environment = SystemEnvironment(clock);
    const int code = RunDutyTool(QCoreApplication::arguments(), environment, CoreSubcommands());
    std::cout.flush();
    return code;
}
