#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run offscreen; the application is created once for the whole executable.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
