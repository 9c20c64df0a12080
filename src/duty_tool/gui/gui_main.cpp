// Entry of varnok-duty-gui, the part of varnok-duty that needs Qt Gui: the year sheet, and --open
// for any file. varnok-duty hands these runs over with the same arguments, so that its other runs
// never load Qt Gui and its libraries.

#include "duty_tool/duty_command.h"
#include "duty_tool/standard_streams.h"
#include "year_command.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <iostream>

namespace {

// Windows always has a desktop, and its platform plugin draws without showing a window; elsewhere a
// display or a Wayland session is needed, or a platform the caller chose.
bool HasDesktopSession() {
#ifdef _WIN32
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#endif
}

// Drawing alone takes the offscreen platform where connecting to a display would cost time or fail
// (it finds its fonts through fontconfig there). On Windows the offscreen platform finds no fonts
// unless told where they are, and the native one connects to nothing, so that one is kept.
void DrawWithoutDisplay() {
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    UseBinaryStandardStreams();
    InstallQuietQtMessages();
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // Drawing needs no display; only opening the result does. Without a desktop session the command
    // still checks its arguments and writes the file, then says why it cannot open it.
    const bool desktopSession = HasDesktopSession();
    if (ApplicationKindFor(arguments, desktopSession) != ApplicationKind::DesktopGui)
        DrawWithoutDisplay();
    QGuiApplication app(argc, argv);
    const SystemTodayClock clock;
    DutyToolEnvironment environment = SystemEnvironment(clock);
    environment.Open = [desktopSession](const QUrl& url) {
        if (!desktopSession)
            return QStringLiteral("no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return QDesktopServices::openUrl(url) ? QString()
                                              : QStringLiteral("the desktop has no program for it");
    };
    std::vector<DutySubcommand> subcommands = CoreSubcommands();
    subcommands.push_back(YearSubcommand());
    const int code = RunDutyTool(QCoreApplication::arguments(), environment, subcommands);
    std::cout.flush();
    return code;
}
