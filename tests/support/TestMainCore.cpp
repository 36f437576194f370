#include <QGuiApplication>

#include <gtest/gtest.h>

// Core tests need fonts and images but no widgets: a headless GUI application.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
