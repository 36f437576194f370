#pragma once

#include <QString>

#include <gtest/gtest.h>

// The folder OXA_SCREENSHOT_DIR names, made if missing, with "<name>.png" appended; empty
// when the variable is not set, so the galleries write pictures only when asked to.
QString screenshotPath(const QString &name);

// Saves the picture shoot() makes as the screenshot name; shoot runs only when screenshots are
// asked for, so a test without them never grabs a widget.
template<typename Shoot>
void saveScreenshot(const QString &name, Shoot &&shoot)
{
    const QString path = screenshotPath(name);
    if (!path.isEmpty()) {
        EXPECT_TRUE(shoot().save(path));
    }
}
