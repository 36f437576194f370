#include "TempHome.h"

#include <ActiveWindowKeeper.h>
#include <CommandIcons.h>
#include <FontFaces.h>

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run offscreen; the application is created once for the whole executable. When
// they take pictures for a person, the application gets the faces and the icon theme the
// programs install, so that the pictures show the windows as the programs draw them.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test leaves behind, settings Qt keeps on its own included (the file dialogs'
    // history), goes to a temporary home, not the user's.
    const TempHome home;
    QApplication app(argc, argv);
    // The activation follows the focused window as in the programs.
    ActiveWindowKeeper keeper;
    app.installEventFilter(&keeper);
    if (!qEnvironmentVariableIsEmpty("OXA_SCREENSHOT_DIR")) {
        InstallFontFaces();
        InstallIconTheme();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
