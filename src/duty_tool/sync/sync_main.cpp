// Entry of varnok-duty-sync, the part of varnok-duty that talks to the network and the keyring:
// varnok-duty hands sync runs over with the same arguments, so that its other runs never load Qt
// Network or the keyring.

#include "duty_tool/duty_command.h"
#include "duty_tool/standard_streams.h"
#include "sync_command.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char* argv[]) {
    UseBinaryStandardStreams();
    InstallQuietQtMessages();
    QCoreApplication app(argc, argv);
    const SystemTodayClock clock;
    const DutyToolEnvironment environment = SystemEnvironment(clock);
    std::vector<DutySubcommand> subcommands = CoreSubcommands();
    subcommands.push_back(SyncSubcommand());
    const int code = RunDutyTool(QCoreApplication::arguments(), environment, subcommands);
    std::cout.flush();
    return code;
}
