#include <CommandIcons.h>
#include <FontFaces.h>

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run offscreen; the application is created once for the whole executable, with the
// faces and the icon theme the programs install, so that the tests lay out and picture the
// windows as a person sees them.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontFaces();
    InstallIconTheme();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
