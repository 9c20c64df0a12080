// Entry of the year sheet tests: one QGuiApplication for the whole run, offscreen unless the caller
// chose a platform, as the duty tool paints its sheet without a display.

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    // The sheet's texts and signs mean nothing where Qt draws boxes for want of fonts.
    if (!GTEST_FLAG_GET(list_tests) && QFontDatabase::families().isEmpty()) {
        std::fputs("year_sheet_tests: Qt finds no fonts (where fontconfig is absent, QT_QPA_FONTDIR names "
                   "their folder)\n",
                   stderr);
        return 1;
    }
    return RUN_ALL_TESTS();
}
