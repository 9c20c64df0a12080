#include "run_program.h"

#include "application.h"
#include "window/main_form.h"

#include <iostream>
#include <memory>

int RunProgram(const TodayClock& clock, const std::filesystem::path& settingsBase, const QLocale& locale) {
    std::unique_ptr<TMainForm> window;
    try {
        window = std::make_unique<TMainForm>(clock, settingsBase, locale);
    } catch (const std::exception& error) {
        // Also for a start from a terminal or a script, where a box may go unseen.
        std::cerr << "varnok: " << error.what() << ".\n";
        TApplication::ShowError(error);
        return 1;
    }
    MainForm = window.get();
    const int exitCode = TApplication::exec();
    MainForm = nullptr;
    return exitCode;
}
