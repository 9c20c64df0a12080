// Entry of varnok-duty: day, csv and ics on Qt Core alone, so that a run loads no graphics library
// and needs no display. The year sheet and --open need Qt Gui: those runs are handed, with the same
// arguments, to varnok-duty-gui.

#include "duty_tool/duty_command.h"
#include "duty_tool/helper_handoff.h"
#include "duty_tool/standard_streams.h"

#include <QCoreApplication>
#include <iostream>

#ifndef VARNOK_DUTY_GUI_INSTALLED
#error "VARNOK_DUTY_GUI_INSTALLED must name the installed varnok-duty-gui"
#endif

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // The helper decides about the desktop itself; here only "needs Qt Gui or not" counts.
    if (ApplicationKindFor(arguments, true) != ApplicationKind::Core)
        return HandOverTo(HelperExecutable("varnok-duty-gui", VARNOK_DUTY_GUI_INSTALLED), argv);
    UseBinaryStandardStreams();
    QCoreApplication app(argc, argv);
    const SystemTodayClock clock;
    DutyToolEnvironment environment = SystemEnvironment(clock);
    const int code = RunDutyTool(QCoreApplication::arguments(), environment, CoreSubcommands());
    std::cout.flush();
    return code;
}
