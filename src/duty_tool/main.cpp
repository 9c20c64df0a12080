// Entry of varnok-duty: day, csv and ics on Qt Core alone, so that a run loads no graphics library
// and needs no display. The year sheet and --open need Qt Gui, sync needs Qt Network and the keyring:
// those runs are handed, with the same arguments, to varnok-duty-gui and varnok-duty-sync.

#include "duty_tool/duty_command.h"
#include "duty_tool/helper_handoff.h"
#include "duty_tool/standard_streams.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>

#ifndef VARNOK_HELPER_FOLDER
#error "VARNOK_HELPER_FOLDER must name the folder the helpers are installed in"
#endif

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // The helper decides about the desktop itself; here only "needs more than Qt Core or not" counts.
    const ApplicationKind kind = ApplicationKindFor(arguments, true);
    if (kind != ApplicationKind::Core) {
        const char* helper = kind == ApplicationKind::Network ? "varnok-duty-sync" : "varnok-duty-gui";
        return HandOverTo(HelperExecutable(helper, std::filesystem::path(VARNOK_HELPER_FOLDER) / helper),
                          argv);
    }
    UseBinaryStandardStreams();
    QCoreApplication app(argc, argv);
    const SystemTodayClock clock;
    DutyToolEnvironment environment = SystemEnvironment(clock);
    const int code = RunDutyTool(QCoreApplication::arguments(), environment, CoreSubcommands());
    std::cout.flush();
    return code;
}
