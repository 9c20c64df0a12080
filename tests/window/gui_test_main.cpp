// Entry of the window tests: one application object for the whole run, which shows errors that
// escape a handler the way the program does.

#include "app/application.h"

#include <QFont>
#include <QFontDatabase>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Window tests never need a display; discovery runs this binary without the test environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
#ifdef _WIN32
    // Offscreen on Windows, Qt reads the fonts of one folder and knows no generic families: "Sans
    // Serif" would fall to the folder's first face. Name the face fontconfig gives it on Debian, so
    // that both platforms measure and draw the same font.
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
#endif
    // Widths, font sizes and pixels mean nothing where Qt draws boxes for want of fonts.
    if (!GTEST_FLAG_GET(list_tests) && QFontDatabase::families().isEmpty()) {
        std::fputs("window_tests: Qt finds no fonts (where fontconfig is absent, QT_QPA_FONTDIR names "
                   "their folder)\n",
                   stderr);
        return 1;
    }
    return RUN_ALL_TESTS();
}
