#include "TempHome.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Core tests need fonts and images but no widgets: a headless GUI application.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test leaves behind, settings Qt keeps on its own included (the file dialogs'
    // history), goes to a temporary home, not the user's.
    const TempHome home;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
