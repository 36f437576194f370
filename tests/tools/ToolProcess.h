#pragma once

#include "CommandOutcome.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// Runs oxatool in folder through the shell, so that its arguments can be bytes that are not
// text ("\377" in printf's words) and the shell can set limits first (prefix, such as
// "ulimit -f 4;"); arguments holds the words after the tool's name.
inline Outcome runTool(const QString &folder, const QString &arguments, const QString &prefix = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), prefix + QStringLiteral(" \"$0\" ") + arguments, QString::fromUtf8(OXATOOL_PATH)});
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
